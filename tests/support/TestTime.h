// The one time factor of the tests. Every wait of a test program (an event-loop pump, a deadline
// for a condition, a child scenario's limit, the acceptance walk's waits) is scaled by it, so that
// a busy machine or a slow build is not taken for a fault.
//
// TESSARY_TEST_TIME_SCALE (a positive number) sets it; scripts/test.sh sets it from the load of the
// machine and the build (the sanitizer tree runs several times slower). Unset, it is 1, or 3 in a
// build with the sanitizers.
//
// Use:
//   PumpEvents(300) and the like scale their span themselves;
//   test_time::WaitUntil(cond, 5s, step) waits for cond, at most 5 s times the factor;
//   test_time::Scaled(limit) for any other limit (a child's time limit, a socket's timeout).
// A limit that guards a promise of the program (a freeze, a hang) is measured against what the
// test takes unloaded and scaled the same way.
#pragma once

#include <chrono>
#include <cstdlib>

namespace test_time {

inline double Scale() {
  static const double scale = [] {
    if (const char* text = std::getenv("TESSARY_TEST_TIME_SCALE")) {
      char* end = nullptr;
      const double value = std::strtod(text, &end);
      if (end != text && value > 0) return value;
    }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return 3.0;
#else
    return 1.0;
#endif
  }();
  return scale;
}

template <class Rep, class Period>
std::chrono::milliseconds Scaled(std::chrono::duration<Rep, Period> span) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
  return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(ms) * Scale()));
}

inline int ScaledMs(int ms) { return static_cast<int>(ms * Scale()); }
inline int ScaledSeconds(int seconds) { return static_cast<int>(seconds * Scale() + 0.5); }

// Calls step() until done() holds or the scaled limit has passed; answers done().
template <class Done, class Step, class Rep, class Period>
bool WaitUntil(Done done, std::chrono::duration<Rep, Period> limit, Step step) {
  const auto end = std::chrono::steady_clock::now() + Scaled(limit);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return done();
    step();
  }
  return true;
}

}  // namespace test_time
