// The walk's entry: gtest's own, except that a walk with skipped steps does not end as passed.
// ctest shows it as skipped (the exit status kSkipped), or, where the walk must run
// (TESSARY_ACCEPTANCE_REQUIRED set), as failed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr int kSkipped = 77;  // the acceptance test's SKIP_RETURN_CODE

bool WalkRequired() {
  const char* required = std::getenv("TESSARY_ACCEPTANCE_REQUIRED");
  return required != nullptr && *required != '\0' && std::string(required) != "0";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  if (failed != 0) return failed;
  const int skipped = ::testing::UnitTest::GetInstance()->skipped_test_count();
  if (skipped == 0) return 0;
  if (WalkRequired()) {
    std::cerr << skipped << " step(s) of the walk were skipped on a machine where it must run "
              << "(TESSARY_ACCEPTANCE_REQUIRED is set): see the SKIPPED lines above\n";
    return 1;
  }
  std::cerr << skipped << " step(s) of the walk were skipped: see the SKIPPED lines above\n";
  return kSkipped;
}
