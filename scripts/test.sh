#!/usr/bin/env bash
# Builds Tessary and runs every test of two trees: the whole program under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan: libraries, programs, display-free, GUI and acceptance
# tests) and the optimised build that scripts/run.sh starts (build). GUI tests run under a virtual
# display. The sanitizer tree, whose tests take longest, is built first and its tests run while the
# optimised tree builds and tests; each tree's longest test, the acceptance walk, starts first.
# Each part's start and end is a line "test.sh: <time> <part> start|end", for scripts/ci_bench.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

stamp() { echo "test.sh: $(date -u +%H:%M:%S) $*"; }

stamp "packages start"
bash scripts/deps.sh
stamp "packages end"

# TESSARY_JOBS: how many compilers and tests run at once, in each tree (default: one per processor).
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
# and of the walk, grows with it. Each test program follows the load itself as its waits start, and
# ctest's own limits take the factor as ctest starts (tests/TestLimits.cmake); this measures it
# once more just before each tree's tests (after its build, so that work started meanwhile is
# seen) as the least factor: 1 on an idle machine, plus one for each processor's worth of load (the
# larger of the 1-minute load average and the processes running now, which show work just
# started); the sanitizer tree runs about three times slower.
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

# Configures and builds a tree. $1: the build folder, then the configure options.
build() {
  local tree=$1
  shift
  stamp "$tree configure start"
  cmake -S . -B "$tree" "$@" || return
  stamp "$tree configure end"
  stamp "$tree build start"
  cmake --build "$tree" -j"$jobs" || return
  stamp "$tree build end"
}

# Runs a tree's tests, each line of their output marked with the tree, and keeps the output in
# $tree/ctest.log. $1: the build folder, $2: the build's own factor.
run_tests() {
  local tree=$1 factor status codes
  factor=$(time_factor "$2")
  echo "the tests' time factor for $tree: $factor"
  stamp "$tree tests start"
  (cd "$tree" && TESSARY_TEST_TIME_SCALE=$factor "${display[@]}" ctest --output-on-failure -j"$jobs") 2>&1 |
    tee "$tree/ctest.log" | sed -u "s/^/[$tree] /" && codes=("${PIPESTATUS[@]}") || codes=("${PIPESTATUS[@]}")
  status=${codes[0]}
  stamp "$tree tests end (status $status)"
  return "$status"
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

# The sanitizer tree's tests run in the background while the optimised tree builds and tests.
build build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_BENCH=OFF
run_tests build-asan 3 &
asan_tests=$!
status=0
if build build -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
  run_tests build 1 || status=$?
else
  status=$?
  echo "the optimised tree did not build"
fi
asan_status=0
wait "$asan_tests" || asan_status=$?

# Each tree's closing lines (the counts, the failed tests, the times by label) once more, together.
for tree in build-asan build; do
  [ -f "$tree/ctest.log" ] || continue
  echo "== the tests of $tree"
  sed -n '/tests passed\|tests failed/,$p' "$tree/ctest.log"
done
[ "$status" -eq 0 ] && [ "$asan_status" -eq 0 ]
