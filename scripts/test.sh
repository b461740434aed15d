#!/usr/bin/env bash
# Builds Tessary and runs every test twice: first the whole program under AddressSanitizer and
# UndefinedBehaviorSanitizer (libraries, programs, display-free, GUI and acceptance tests), then
# the optimised build that scripts/run.sh starts. GUI tests run under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

# TESSARY_JOBS: how many compilers and tests run at once (default: one per processor).
jobs=${TESSARY_JOBS:-$(nproc)}
# -noreset: an X server resets when its last client leaves and drops connections made meanwhile;
# with one test program after another that made a test's display start fail now and then.
display=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

# Any report fails the program that makes it, also a program a test starts (tessary, tolvex).
# Leaks inside the toolkit's own libraries are not ours: tests/sanitizer/lsan.supp names them.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"

# The acceptance walk starts its own Xvfb and openbox, and ctest shows it as skipped where it cannot.
# Where they are installed (always after deps.sh, and in CI) a skipped step fails the walk instead.
if [ "${CI:-}" = true ] || { command -v Xvfb && command -v openbox; } >/dev/null 2>&1; then
  export TESSARY_ACCEPTANCE_REQUIRED=1
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && "${display[@]}" ctest --output-on-failure -j"$jobs")

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
(cd build && "${display[@]}" ctest --output-on-failure -j"$jobs")
