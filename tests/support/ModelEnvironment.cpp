// Test programs of the model start with its headless services installed; a test installs its
// fakes over them with ScopedModelServices. Every test starts from the model's fresh state.
#include <gtest/gtest.h>

#include "model/ModelHeadless.h"

namespace {
class HeadlessModelEnvironment : public ::testing::Environment {
public:
  void SetUp() override { GetModelServices() = HeadlessModelServices(); }
  void TearDown() override { GetModelServices() = ModelServices(); }
};

class FreshModelState : public ::testing::EmptyTestEventListener {
public:
  void OnTestStart(const ::testing::TestInfo&) override { ResetModelState(); }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new HeadlessModelEnvironment);
[[maybe_unused]] const bool listening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshModelState);
  return true;
}();
}  // namespace
