#!/usr/bin/env bash
# Builds Tessary and starts it; any arguments (a project file) are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/bin/tessary ]; then
  exec build/bin/tessary "$@"
fi
echo "Built the libraries and tests; the tessary program is not part of this build yet."
