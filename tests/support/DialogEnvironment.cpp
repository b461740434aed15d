// Test programs of the application start with the dialogs' headless services installed; a test
// installs its fakes over them with ScopedDialogServices.
#include <gtest/gtest.h>

#include "app/dialogs/DialogServices.h"

namespace {
class HeadlessDialogEnvironment : public ::testing::Environment {
public:
  void SetUp() override { GetDialogServices() = HeadlessDialogServices(); }
  void TearDown() override { GetDialogServices() = DialogServices(); }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new HeadlessDialogEnvironment);
}  // namespace
