#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it. With arguments they go to the
# program (scripts/run.sh -i file.pdb); without, it shows the command line road.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=${QM_JOBS:-$(nproc)}
cmake -S . -B build -G Ninja
cmake --build build -j "$jobs" --target duvoduvo
program=build/src/duvoduvo

if (($# > 0)); then
  exec "$program" "$@"
fi

echo "== duvoduvo -?   (an unknown switch shows how to call the program)"
status=0
"$program" "-?" || status=$?
echo "== exit status $status (2: no conversion was requested)"
if ((status != 2)); then
  exit 1
fi
