// Test programs of the code-engineering library start with its headless services installed;
// a test installs its fakes over them with ScopedCodegenServices.
#include <gtest/gtest.h>

#include "codegen/CodegenHeadless.h"

namespace {
class HeadlessCodegenEnvironment : public ::testing::Environment {
public:
  void SetUp() override { GetCodegenServices() = HeadlessCodegenServices(); }
  void TearDown() override { GetCodegenServices() = CodegenServices(); }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new HeadlessCodegenEnvironment);
}  // namespace
