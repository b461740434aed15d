#!/usr/bin/env bash
# Runs every fuzz entry point under libFuzzer for a while (clang build with TESSARY_FUZZ).
# Usage: scripts/fuzz.sh [seconds per target, default 600] [parallel runs, default 2]
# Crashes are written to build-fuzz/crashes/<target>/; copy each into fuzz/corpus/<target>/
# once it is fixed, so that the test command keeps running it. The project and diagram entry
# points work in folders of their own, so the crashes' folder is named in full.
# The project, diagram and member clipboard entry points paint what they read with the diagram
# fonts, which need a display: every target runs under its own virtual display (xvfb-run), as
# the test command's tests do. Leaks inside the toolkit's libraries are not ours (the same
# suppressions as the test command's).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
parallel="${2:-2}"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSARY_FUZZ=ON -DTESSARY_GUI=OFF -DTESSARY_TESTS=OFF -DTESSARY_BENCH=OFF >/dev/null
# The entry points are listed once, in fuzz/CMakeLists.txt, which writes their names here.
mapfile -t targets <build-fuzz/fuzz_targets.txt
cmake --build build-fuzz -j"$parallel" --target "${targets[@]/#/fuzz_}"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
run() {
  local t="$1"
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/crashes/$t"
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "build-fuzz/bin/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 \
    -artifact_prefix="$PWD/build-fuzz/crashes/$t/" "build-fuzz/corpus/$t" "fuzz/corpus/$t" \
    >"build-fuzz/$t.log" 2>&1 || echo "$t: see build-fuzz/$t.log"
  grep -E "^#[0-9]+.*(DONE|pulse)|Done [0-9]+ runs" "build-fuzz/$t.log" | tail -1 | sed "s/^/$t: /"
}
export -f run
export seconds
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run {}'
