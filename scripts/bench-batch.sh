#!/usr/bin/env bash
# The batch (--batch --jobs N) beside the same imports run one by one, with hyperfine.
#
# Makes its inputs with the program itself: the example database is imported once with
# --save-definition, and its definition exported COUNT times (default 200) into databases
# gen/db001.pdb ... (4 records, 3 pictures each). Then hyperfine times, side by side:
#   - duvoduvo --batch --jobs 2 -o out gen
#   - duvoduvo --batch --jobs 1 -o out gen
#   - a shell loop running duvoduvo -i "$f" -o out once per database
# Each run writes into a fresh output folder (hyperfine --prepare removes the last one).
#
# Usage: scripts/bench-batch.sh [RUNS]   (default 10)
# Environment: PROGRAM (default build/src/duvoduvo), COUNT (default 200),
#              WORK_DIR (default a temporary folder, removed at the end).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
program=$(realpath "${PROGRAM:-$root/build/src/duvoduvo}")
count=${COUNT:-200}
work=${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/qm-batch.XXXXXX")}
[[ -n "${WORK_DIR:-}" ]] || trap 'rm -rf "$work"' EXIT
command -v hyperfine >/dev/null || { echo "bench-batch: hyperfine is missing" >&2; exit 1; }

cd "$work"
mkdir -p gen seed
cp "$root/examples/notes.pdb" seed/notes.pdb
"$program" -i seed/notes.pdb --save-definition -o seed/text
for n in $(seq -f %03g 1 "$count"); do
  # The definition's second line names the database to write.
  sed "2s|.*|\"gen/db$n.pdb\"|" seed/text/notes.xdf >seed/db.xdf
  "$program" -e seed/db.xdf
done
echo "$(ls gen | wc -l) databases in $work/gen" >&2

hyperfine --warmup 1 --runs "$runs" --prepare 'rm -rf out' \
  -n "batch --jobs 2" "$program --batch --jobs 2 -o out gen" \
  -n "batch --jobs 1" "$program --batch --jobs 1 -o out gen" \
  -n "one by one" "for f in gen/*.pdb; do $program -i \"\$f\" -o out || exit 1; done" \
  --export-markdown "$work/batch.md"
cat "$work/batch.md"
