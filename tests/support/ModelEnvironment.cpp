// Test programs of the model start with its headless services installed; a test installs its
// fakes over them with ScopedModelServices.
#include <gtest/gtest.h>

#include "model/ModelServices.h"

namespace {
class HeadlessModelEnvironment : public ::testing::Environment {
public:
  void SetUp() override { GetModelServices() = HeadlessModelServices(); }
  void TearDown() override { GetModelServices() = ModelServices(); }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new HeadlessModelEnvironment);
}  // namespace
