#!/usr/bin/env bash
# Times a run of CI on this machine: a fresh clone of the current commit, in a temporary folder,
# runs the test command as CI does (CI=true bash .ci/run) while scripts/busy.sh keeps N loops
# running (from DELAY seconds after the start, as other work would), and the time of each part is
# printed: packages, each tree's configure, build and tests, and each tree's acceptance walk. It
# prints figures; it passes or fails on none of them (its status is the run's).
#   scripts/ci_bench.sh [N [DELAY]]    N: busy loops (default one per processor), DELAY: 45 s
# The run's output and each tree's ctest log stay in the temporary folder it names; the clone and
# its builds are removed unless TESSARY_BENCH_KEEP is set.
set -euo pipefail
n=${1:-$(nproc)}
delay=${2:-45}
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)
work=$(mktemp -d /tmp/tessary-ci-bench-XXXXXX)
clone=$work/clone
git clone -q --no-checkout "$repo" "$clone"
git -C "$clone" checkout -q --detach "$commit"
echo "ci_bench: commit $commit in $clone, $n busy loops from ${delay} s after the start, on $(nproc) processors"
[ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ] && echo "ci_bench: (changes not committed are not in the run)"

start=$(date +%s)
(sleep "$delay" && exec bash "$clone/scripts/busy.sh" "$n") 2>/dev/null &
busy=$!
status=0
(cd "$clone" && CI=true bash .ci/run) > "$work/run.log" 2>&1 < /dev/null || status=$?
end=$(date +%s)
kill "$busy" 2>/dev/null || true
wait "$busy" 2>/dev/null || true
for tree in build-asan build; do
  [ -f "$clone/$tree/ctest.log" ] && cp "$clone/$tree/ctest.log" "$work/$tree-ctest.log"
done

# The parts, from the test command's lines "test.sh: HH:MM:SS <part> start|end".
echo
printf '%-28s %8s\n' part seconds
awk '
  function secs(t,   a) { split(t, a, ":"); return a[1] * 3600 + a[2] * 60 + a[3] }
  $1 == "test.sh:" {
    t = secs($2); part = $3; what = $4
    if (what == "configure" || what == "build" || what == "tests") { part = $3 " " $4; what = $5 }
    if (what == "start") began[part] = t
    else if (what == "end" && part in began) {
      d = t - began[part]; if (d < 0) d += 86400
      printf "%-28s %8d\n", part, d
    }
  }' "$work/run.log"
# Each walk as ctest timed it, and each tree's time factor.
for tree in build-asan build; do
  log=$work/$tree-ctest.log
  [ -f "$log" ] || continue
  walk=$(sed -n 's/.*acceptance\.session .* \([0-9][0-9.]*\) sec$/\1/p' "$log" | tail -n 1)
  printf '%-28s %8s\n' "$tree walk" "${walk:-?}"
done
printf '%-28s %8d\n' "whole run" $((end - start))
grep -h "the tests' time factor" "$work/run.log" | sed 's/^/ci_bench: /' || true
echo "ci_bench: the run ended with status $status; its output is in $work/run.log"
if [ -z "${TESSARY_BENCH_KEEP:-}" ]; then
  chattr -R -i "$clone" 2>/dev/null || true
  rm -rf "$clone"
fi
exit "$status"
