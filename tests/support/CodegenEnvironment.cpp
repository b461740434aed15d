// Test programs of the code-engineering library start with its headless services installed;
// a test installs its fakes over them with ScopedCodegenServices. Every test starts from the
// library's fresh state.
#include <gtest/gtest.h>

#include "codegen/CodegenHeadless.h"

namespace {
class HeadlessCodegenEnvironment : public ::testing::Environment {
public:
  void SetUp() override { GetCodegenServices() = HeadlessCodegenServices(); }
  void TearDown() override { GetCodegenServices() = CodegenServices(); }
};

class FreshCodegenState : public ::testing::EmptyTestEventListener {
public:
  void OnTestStart(const ::testing::TestInfo&) override { ResetCodegenState(); }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new HeadlessCodegenEnvironment);
[[maybe_unused]] const bool listening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshCodegenState);
  return true;
}();
}  // namespace
