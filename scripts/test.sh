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
# Class and file names may go beyond ASCII, as a user's do; a desktop session's locale is UTF-8,
# a bare CI shell's may be plain C, in which javac and the toolkit cannot name such files.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then export LC_ALL=C.UTF-8; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"

# The acceptance walk starts its own Xvfb and openbox, and ctest shows it as skipped where it cannot.
# Where they are installed (always after deps.sh, and in CI) a skipped step fails the walk instead.
if [ "${CI:-}" = true ] || { command -v Xvfb && command -v openbox; } >/dev/null 2>&1; then
  export TESSARY_ACCEPTANCE_REQUIRED=1
fi

# The tests' time factor (tests/support/TestTime.h): every wait of a test, every limit of a child
# and of the walk, grows with it. Each test program follows the load itself as its waits start;
# this measures it once more just before each tree's tests (after its build, so that work started
# meanwhile is seen) for ctest's own limits and as the least factor: 1 on an idle machine, plus one
# for each processor's worth of load (the larger of the 1-minute load average and the processes
# running now, which show work just started); the sanitizer tree runs about three times slower.
# TESSARY_TEST_TIME_SCALE, when set, is taken as the optimised tree's factor instead, and tripled
# for the sanitizer tree.
cpus=$(nproc)
time_factor() {  # $1: the build's own factor
  local running=0 r average
  for _ in 1 2 3 4 5; do
    r=$(awk '{ split($4, a, "/"); print a[1] - 1 }' /proc/loadavg)
    running=$((running + r))
    sleep 0.2
  done
  read -r average _ < /proc/loadavg
  awk -v l="$average" -v r="$running" -v n="$cpus" -v b="$1" -v set="${TESSARY_TEST_TIME_SCALE_SET:-}" \
    'BEGIN { r /= 5; load = (l > r ? l : r); f = (set != "" ? set : 1 + load / n); printf "%.1f", b * f }'
}
TESSARY_TEST_TIME_SCALE_SET=${TESSARY_TEST_TIME_SCALE:-}
unset TESSARY_TEST_TIME_SCALE

# Builds a tree and runs its tests. $1: the build folder, $2: the build's own factor, then the
# configure options.
build_and_test() {
  local tree=$1 own=$2
  shift 2
  cmake -S . -B "$tree" "$@"
  cmake --build "$tree" -j"$jobs"
  TESSARY_TEST_TIME_SCALE=$(time_factor "$own")
  export TESSARY_TEST_TIME_SCALE
  echo "the tests' time factor for $tree: $TESSARY_TEST_TIME_SCALE"
  # Configured again: ctest's own limits (tests/CMakeLists.txt) take the factor just measured.
  cmake -S . -B "$tree" "$@" > /dev/null
  (cd "$tree" && "${display[@]}" ctest --output-on-failure -j"$jobs")
  unset TESSARY_TEST_TIME_SCALE
}

# A walk killed on the way (SIGKILL at ctest's limit) leaves files with the immutable attribute in
# its folder: a walk that no longer runs gets its folder cleared here (the walk's start does it too).
for dir in /tmp/tessary-acceptance-*; do
  [ -d "$dir" ] || continue
  if [ -f "$dir/walk.pid" ]; then
    pid=$(cat "$dir/walk.pid" 2>/dev/null || echo 0)
    if [ "${pid:-0}" -gt 0 ] && kill -0 "$pid" 2>/dev/null; then continue; fi
  elif [ -z "$(find "$dir" -maxdepth 0 -mmin +120)" ]; then
    continue  # a walk too old to write walk.pid may still be running
  fi
  chattr -R -i "$dir" 2>/dev/null || true
  rm -rf "$dir" || true
done

build_and_test build-asan 3 -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_BENCH=OFF
build_and_test build 1 -DCMAKE_BUILD_TYPE=RelWithDebInfo
