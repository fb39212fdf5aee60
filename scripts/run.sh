#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it. With arguments they go to the
# program (scripts/run.sh -i file.pdb); without, it converts the sample database in
# examples/ to text in out/example/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
source scripts/lib/build-options.sh

jobs=${QM_JOBS:-$(nproc)}
cmake -S . -B build "${qm_cmake_options[@]}"
targets=(duvoduvo)
# The window is a program of its own, started by duvoduvo without arguments.
if grep -q 'duvoduvo-window' build/build.ninja; then targets+=(duvoduvo-window); fi
cmake --build build -j "$jobs" --target "${targets[@]}"
program=build/src/duvoduvo

if (($# > 0)); then
  exec "$program" "$@"
fi

# Without arguments: convert the bundled sample database to text in a folder of its own.
out=out/example
rm -rf "$out"
mkdir -p "$out"
cp examples/notes.pdb "$out/"
echo "== $program -i $out/notes.pdb"
"$program" -i "$out/notes.pdb"
echo "== done: the text data file is $out/notes.txt, its pictures are $out/notes-Pict-*.bmp"
ls -l "$out"
