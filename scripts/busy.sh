#!/usr/bin/env bash
# Keeps the machine busy, as other work on a developer's machine does: starts N CPU-bound loops
# (default: one per processor) and stops them when it ends (a signal, Ctrl+C, or COMMAND ending).
#   scripts/busy.sh [N]                 busy until stopped
#   scripts/busy.sh N COMMAND [ARG...]  busy while COMMAND runs; ends with COMMAND's status
# e.g. scripts/busy.sh "$(nproc)" bash scripts/test.sh
set -euo pipefail
n=${1:-$(nproc)}
[ $# -gt 0 ] && shift
pids=()
stop() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait "${pids[@]}" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT TERM HUP
for ((i = 0; i < n; i++)); do
  (trap - EXIT INT TERM HUP; while :; do :; done) &
  pids+=($!)
done
echo "busy.sh: $n busy loops (pids ${pids[*]})" >&2
if [ $# -gt 0 ]; then
  status=0
  "$@" || status=$?
  exit "$status"
fi
wait
