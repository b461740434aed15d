// The one time factor of the tests. Every wait of a test program (an event-loop pump, a deadline
// for a condition, a child scenario's limit, the acceptance walk's waits) is scaled by it, so that
// a busy machine or a slow build is not taken for a fault.
//
// The factor follows the machine's load at the moment a wait starts: the build's own factor (1, or
// 3 in a build with the sanitizers, which runs about three times slower) times 1 plus the load per
// processor, the load being the larger of the 1-minute load average and the processes running
// right now besides this one (the average lags a minute behind work just started). So work that
// starts while the tests run is seen by the waits that start after it.
// TESSARY_TEST_TIME_SCALE (a positive number), when set, is the least the factor is: scripts/test.sh
// sets it from the load it measures just before each tree's tests, and anyone may set it higher.
//
// Use:
//   PumpEvents(300) and the like scale their span themselves;
//   test_time::WaitUntil(cond, 5s, step) waits for cond, at most 5 s times the factor;
//   test_time::Scaled(limit) for any other limit (a socket's timeout, a promise's bound);
//   test_time::HangGuard(limit) for a limit that only stops a hang (a child scenario's): generous,
//   as the load may rise after it is set, and ctest's own limit is the backstop.
// A limit that guards a promise of the program (a freeze, a hang) is measured against what the
// test takes unloaded and scaled the same way.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace test_time {

// The factor of the build itself, unloaded.
inline double BuildScale() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return 3.0;
#else
  return 1.0;
#endif
}

// TESSARY_TEST_TIME_SCALE, or 0 when it is not set to a positive number.
inline double SetScale() {
  if (const char* text = std::getenv("TESSARY_TEST_TIME_SCALE")) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end != text && value > 0) return value;
  }
  return 0;
}

// The factor for a load of loadPerProcessor: the build's factor grows by one for each
// processor's worth of load; set (the environment's factor) is the least it is.
inline double ScaleFor(double set, double build, double loadPerProcessor) {
  return std::max(set, build * (1.0 + std::max(0.0, loadPerProcessor)));
}

// The load per processor that /proc/loadavg shows now (0 where it cannot be read): the larger of
// the 1-minute average and the running processes other than this one.
inline double LoadPerProcessor() {
  double average = 0;
  int running = 0, all = 0;
  FILE* file = std::fopen("/proc/loadavg", "r");
  if (file == nullptr) return 0;
  const int read = std::fscanf(file, "%lf %*f %*f %d/%d", &average, &running, &all);
  std::fclose(file);
  if (read < 1) return 0;
  const double load = std::max(average, read == 3 ? running - 1.0 : 0.0);
  const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
  return load / static_cast<double>(processors > 0 ? processors : 1);
}

namespace detail {
struct ScaleState {
  std::atomic<double> scale{0};
  std::atomic<std::chrono::steady_clock::rep> readAt{0};
  // The least factor a test of the factor itself has set (negative: the environment's).
  std::atomic<double> least{-1};
};
inline ScaleState& State() {
  static ScaleState state;
  return state;
}
}  // namespace detail

// For the tests of the factor itself: least stands for TESSARY_TEST_TIME_SCALE from now on (a
// negative one gives the environment's back), and the next Scale() reads the load afresh.
inline void SetLeastScaleForTests(double least) {
  detail::State().least = least;
  detail::State().scale = 0;
}

inline double Scale() {
  // Read afresh at most a few times a second: pumps ask for it in their loops. No lock: a program
  // may fork while another thread asks (two threads reading at once only read twice).
  detail::ScaleState& state = detail::State();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto since = now - std::chrono::steady_clock::duration(state.readAt.load());
  if (state.scale.load() == 0 || since > std::chrono::milliseconds(200)) {
    const double least = state.least.load();
    state.scale = ScaleFor(least >= 0 ? least : SetScale(), BuildScale(), LoadPerProcessor());
    state.readAt = now.count();
  }
  return state.scale.load();
}

template <class Rep, class Period>
std::chrono::milliseconds Scaled(std::chrono::duration<Rep, Period> span) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
  return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(ms) * Scale()));
}

inline int ScaledMs(int ms) { return static_cast<int>(ms * Scale()); }
inline int ScaledSeconds(int seconds) { return static_cast<int>(seconds * Scale() + 0.5); }

// How many times a hang guard's limit exceeds the scaled span.
constexpr int kHangMargin = 4;

template <class Rep, class Period>
std::chrono::milliseconds HangGuard(std::chrono::duration<Rep, Period> span) {
  return Scaled(span) * kHangMargin;
}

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
