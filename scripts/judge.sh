#!/usr/bin/env bash
# A long campaign of the judge (tests/judge): random seeds of random user steps through the
# program, javac after each, for a number of minutes in the optimised tree. Prints the figures
# (sequences, steps, javac runs, failures by area) and writes every failure, with its seed and the
# shortest sequence of steps found, to build/judge-report.txt.
# Usage: scripts/judge.sh [minutes, default 30] [steps per sequence, default 50] [plain] [jobs]
#   plain: only texts Java takes where they go, so that the walk gets past what odd texts find
#          ("-" for the full tables).
#   jobs: judges run side by side, each with its own display and seeds (default 1).
# A failure is replayed with TESSARY_JUDGE_SEEDS=<seed> (and TESSARY_JUDGE_TRACE=1 to follow it).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-30}"
steps="${2:-50}"
jobs="${4:-1}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target judge_tests
report="$PWD/build/judge-report.txt"
: >"$report"
export TESSARY_JUDGE_MINUTES="$minutes" TESSARY_JUDGE_STEPS="$steps"
if [[ "${3:-}" == plain ]]; then export TESSARY_JUDGE_PLAIN=1; fi
# Names go beyond ASCII: javac and the program read and write UTF-8.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then export LC_ALL=C.UTF-8; fi
pids=()
for ((j = 1; j <= jobs; ++j)); do
  : >"$report.$j"
  TESSARY_JUDGE_REPORT="$report.$j" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" build/bin/judge_tests \
    >"build/judge.$j.log" 2>&1 &
  pids+=($!)
  # xvfb-run -a picks a free display: the next one looks after this one has taken its own.
  sleep 3
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=$?; done
for ((j = 1; j <= jobs; ++j)); do cat "$report.$j" >>"$report" && rm -f "$report.$j"; done
# One line of figures per judge, then their sum.
grep -E "^judge: " "$report" || echo "judge: no figures, see build/judge.*.log"
grep -E "^judge: " "$report" | awk '{s += $2; t += $4; r += $6; f += $9}
  END {if (NR > 1) printf "judge: all %d judges: %d sequences, %d steps, %d javac runs, %d failures\n", NR, s, t, r, f}'
grep -E "^seed [0-9]+ \[[^]]*\]: " "$report" | cut -c1-300 || true
exit "$status"
