// The tests' time factor follows the machine's load as it is when a wait starts, also load that
// began after the test program did.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/TestTime.h"

namespace {

TEST(TestTime, TheFactorGrowsWithTheLoadPerProcessorAndNeverFallsBelowTheSetOne) {
  struct Case {
    double set, build, load, factor;
  };
  const Case cases[] = {
      {0, 1, 0, 1},     {0, 3, 0, 3},   {0, 1, 1, 2},   {0, 3, 2.5, 10.5},
      {4, 1, 1, 4},     {2, 3, 0, 3},   {1.5, 1, 3, 4}, {0, 1, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "set " << c.set << ", build " << c.build << ", load " << c.load);
    EXPECT_DOUBLE_EQ(test_time::ScaleFor(c.set, c.build, c.load), c.factor);
  }
}

// Twice as many busy threads as processors, started after the program: the factor the next waits
// get rises with them (the running processes show at once, the load average a minute later).
// The least factor the environment sets (3 or more where the tests run loaded) is put aside, so
// that only the load can raise the factor above the build's.
TEST(TestTime, LoadStartedDuringTheTestsRaisesTheFactor) {
  struct NoLeastFactor {
    NoLeastFactor() { test_time::SetLeastScaleForTests(0); }
    ~NoLeastFactor() { test_time::SetLeastScaleForTests(-1); }
  } noLeast;
  const double before = test_time::Scale();
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  const unsigned n = 2 * std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < n; ++i)
    busy.emplace_back([&stop] {
      while (!stop.load(std::memory_order_relaxed)) {
      }
    });
  // Two processors' worth of load from these threads alone (less a little for one not counted).
  const double raised = 2.5 * test_time::BuildScale();
  const bool rose =
      test_time::WaitUntil([&] { return test_time::Scale() >= raised; }, std::chrono::seconds(10),
                           [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
  const double during = test_time::Scale();
  stop = true;
  for (std::thread& t : busy) t.join();
  EXPECT_TRUE(rose) << "the factor was " << before << " before the load and " << during << " during it";
}

}  // namespace
