#!/usr/bin/env bash
# Start-up of the command line road, side by side: `duvoduvo -x` (prints the usage, converts
# nothing) of a build with the window and of a build without it, timed with hyperfine.
# Any further arguments are other programs to time the same way (an older build, say).
#   scripts/bench-startup.sh [RUNS] [PROGRAM ...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build-options.sh
runs=${1:-200}
shift || true
command -v hyperfine >/dev/null || scripts/install-deps.sh hyperfine

cmake -S . -B build-bench-full "${qm_cmake_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_GUI=ON >/dev/null
cmake --build build-bench-full --target duvoduvo duvoduvo-window >/dev/null
cmake -S . -B build-bench-core "${qm_cmake_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_GUI=OFF >/dev/null
cmake --build build-bench-core --target duvoduvo >/dev/null

commands=("build-bench-full/src/duvoduvo -x" "build-bench-core/src/duvoduvo -x")
for program in "$@"; do commands+=("$program -x"); done
echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
# -x prints the usage and exits 2: the status is expected.
hyperfine -N -i --warmup 10 --runs "$runs" --export-markdown /dev/stdout "${commands[@]}" 2>/dev/null |
  sed -n '/^| Command/,$p'
