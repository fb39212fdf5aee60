#!/usr/bin/env bash
# shellcheck disable=SC2154  # wall_, cpu_ and mem_ figures are set by name
# End-to-end timing of whole conversions, beside baselines measured in the same run.
#
# Makes its inputs with the program itself: a text data file of 32767 records with 12 fields
# of every non-picture type, and one of 2000 records each with a 180 x 180 picture, both
# turned into databases by `duvoduvo -e`. Then times, as whole processes, `duvoduvo -e` and
# `duvoduvo -i` on them beside:
#   - cp of the produced text file plus cat of the database (the plain file work);
#   - netpbm's pnmtopalm and palmtopnm on all the pictures as one image (the same pixels).
# Each command gets one warm-up, then RUNS rounds run every command once in turn (A B C ...
# A B C ...), so load swings of a shared machine do not bias the ratios. Each figure is the
# median wall time and the median CPU time (user + sys); peak memory comes from
# /usr/bin/time -v. Every run writes new files (the previous run's output is removed first).
# Prints a Markdown table and the verdict on each target.
#
# Usage: scripts/bench-e2e.sh [RUNS]     (default 5)
# Environment: BUILD_DIR (default build-bench), WORK_DIR (default a temporary folder),
#              RECORDS (default 32767), PICTURES (default 2000).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build=${BUILD_DIR:-$root/build-bench}
records=${RECORDS:-32767}
pictures=${PICTURES:-2000}
work=${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/qm-bench.XXXXXX")}
[[ -n "${WORK_DIR:-}" ]] || trap 'rm -rf "$work"' EXIT

for tool in /usr/bin/time pnmtopalm palmtopnm cmake ninja; do
  if ! command -v "$tool" >/dev/null; then
    echo "bench-e2e: $tool is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
done

echo "Building (optimised) in $build ..." >&2
cmake -S "$root" -B "$build" -G Ninja -DQM_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BUILD_GUI=OFF \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=ON >/dev/null
ninja -C "$build" -j2 duvoduvo make_bench_inputs >/dev/null
program="$build/src/duvoduvo"
maker="$build/bench/make_bench_inputs"

in="$work/in"
out="$work/out"
mkdir -p "$in" "$out"

echo "Making the inputs in $work ..." >&2
"$maker" large "$in" "$out/large.pdb" "$records"
"$maker" pictures "$in" "$out/pictures.pdb" "$pictures"
"$program" -e "$in/large.xdf"
"$program" -e "$in/pictures.xdf"
"$program" -i "$out/large.pdb"
"$program" -i "$out/pictures.pdb"
for file in "$out/large.pdb" "$out/pictures.pdb" "$out/large.txt" "$out/pictures.txt"; do
  [[ -s "$file" ]] || { echo "bench-e2e: $file was not made" >&2; exit 1; }
done
# netpbm's own 8-bit bitmap of the same pixels, for the decoding baseline.
pnmtopalm -depth 8 "$in/pictures.ppm" >"$work/pictures.palm"

# Each timed command: cmd_NAME (an array) and clean_NAME (files the previous run wrote, removed
# before every run so every tool writes new files as cp does). They are reached by name.
# shellcheck disable=SC2034,SC2016
{
cmd_import_large=("$program" -i "$out/large.pdb")
clean_import_large="$out/large.txt"
cmd_export_large=("$program" -e "$in/large.xdf")
clean_export_large="$out/large.pdb"
cmd_cp_text=(cp "$out/large.txt" "$work/copy.txt")
clean_cp_text="$work/copy.txt"
cmd_cat_pdb=(cat "$out/large.pdb")
clean_cat_pdb=""
cmd_import_pictures=("$program" -i "$out/pictures.pdb")
clean_import_pictures="$out/pictures.txt $out/pictures-*.bmp"
cmd_export_pictures=("$program" -e "$in/pictures.xdf")
clean_export_pictures="$out/pictures.pdb"
cmd_pnmtopalm=(sh -c 'exec pnmtopalm -depth 8 "$1" >"$2"' sh "$in/pictures.ppm" "$work/netpbm.palm")
clean_pnmtopalm="$work/netpbm.palm"
cmd_palmtopnm=(sh -c 'exec palmtopnm "$1" >"$2"' sh "$work/pictures.palm" "$work/netpbm.ppm")
clean_palmtopnm="$work/netpbm.ppm"
}
names=(import_large export_large cp_text cat_pdb import_pictures export_pictures pnmtopalm palmtopnm)

# run_once NAME: one timed run; appends its wall and CPU seconds to walls_NAME and cpus_NAME
# and keeps the largest peak resident size (KiB) in mem_NAME.
run_once() {
  local name=$1 log="$work/time.log" start end kib cpu
  local -n cmd="cmd_$name" clean="clean_$name" walls="walls_$name" cpus="cpus_$name"
  local -n peak="mem_$name"
  # shellcheck disable=SC2086
  rm -f $clean
  start=$EPOCHREALTIME
  /usr/bin/time -v -o "$log" "${cmd[@]}" >/dev/null 2>&1
  end=$EPOCHREALTIME
  walls+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.4f", b - a}')")
  cpu=$(awk -F': ' '/User time|System time/ {s += $2} END {printf "%.4f", s}' "$log")
  cpus+=("$cpu")
  kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$log")
  ((kib > peak)) && peak=$kib
  return 0
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {
    if (NR % 2) print a[(NR + 1) / 2]; else printf "%.4f\n", (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

# One warm-up of each, then $runs rounds that run every command once in turn (A B C ... A B C
# ...), so a change of the machine's load between rounds moves all figures alike instead of
# biasing the ratios. Sets wall_NAME and cpu_NAME (median seconds) and mem_NAME (KiB).
echo "Timing, $runs interleaved rounds ..." >&2
for name in "${names[@]}"; do
  declare -a "walls_$name" "cpus_$name"
  declare "mem_$name=0"
  declare -n warm="cmd_$name" warm_clean="clean_$name"
  # shellcheck disable=SC2086
  rm -f $warm_clean
  "${warm[@]}" >/dev/null 2>&1
  unset -n warm warm_clean
done
for ((r = 0; r < runs; r++)); do
  for name in "${names[@]}"; do run_once "$name"; done
done
for name in "${names[@]}"; do
  declare -n all_walls="walls_$name" all_cpus="cpus_$name"
  printf -v "wall_$name" '%s' "$(median "${all_walls[@]}")"
  printf -v "cpu_$name" '%s' "$(median "${all_cpus[@]}")"
  unset -n all_walls all_cpus
done

size_of() { du -cb "$@" | tail -1 | cut -f1; }
large_io=$(size_of "$out/large.pdb" "$out/large.txt")
picture_io=$(size_of "$out/pictures.pdb" "$out/pictures.txt" "$out"/pictures-*.bmp)
mib() { awk -v b="$1" 'BEGIN {printf "%.1f", b / 1048576}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "inf"}'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit) ? "met" : "NOT met"}'; }

baseline=$(awk -v a="$wall_cp_text" -v b="$wall_cat_pdb" 'BEGIN {printf "%.4f", a + b}')
memory_limit_large=$((3 * large_io / 1024 + 30 * 1024))
memory_limit_pictures=$((3 * picture_io / 1024 + 30 * 1024))

cat <<EOF
Machine: $(nproc) cores, $(uname -sr); $runs interleaved runs per figure (medians), RelWithDebInfo (-O2) build.
Large database: $records records x 12 fields, $(mib "$(size_of "$out/large.pdb")") MiB; its text $(mib "$(size_of "$out/large.txt")") MiB.
Picture database: $pictures records x one 8-bit 180 x 180 picture, $(mib "$(size_of "$out/pictures.pdb")") MiB; $((pictures * 180 * 180)) pixels.

| Run | Wall (s) | CPU user+sys (s) | Peak memory (MiB) |
|---|---|---|---|
| duvoduvo -i large.pdb | $wall_import_large | $cpu_import_large | $(mib $((mem_import_large * 1024))) |
| duvoduvo -e large.xdf | $wall_export_large | $cpu_export_large | $(mib $((mem_export_large * 1024))) |
| cp large.txt | $wall_cp_text | $cpu_cp_text | $(mib $((mem_cp_text * 1024))) |
| cat large.pdb | $wall_cat_pdb | $cpu_cat_pdb | $(mib $((mem_cat_pdb * 1024))) |
| duvoduvo -i pictures.pdb (decode + BMP files) | $wall_import_pictures | $cpu_import_pictures | $(mib $((mem_import_pictures * 1024))) |
| duvoduvo -e pictures.xdf (BMP files + encode) | $wall_export_pictures | $cpu_export_pictures | $(mib $((mem_export_pictures * 1024))) |
| pnmtopalm -depth 8, same pixels | $wall_pnmtopalm | $cpu_pnmtopalm | $(mib $((mem_pnmtopalm * 1024))) |
| palmtopnm, same pixels | $wall_palmtopnm | $cpu_palmtopnm | $(mib $((mem_palmtopnm * 1024))) |

| Target | Figure | Verdict |
|---|---|---|
| import <= 5 x (cp + cat) | $(ratio "$wall_import_large" "$baseline") x of $baseline s | $(verdict "$(ratio "$wall_import_large" "$baseline")" 5) |
| export <= 8 x (cp + cat) | $(ratio "$wall_export_large" "$baseline") x of $baseline s | $(verdict "$(ratio "$wall_export_large" "$baseline")" 8) |
| picture export faster than pnmtopalm | $(ratio "$wall_export_pictures" "$wall_pnmtopalm") x its time | $(verdict "$(ratio "$wall_export_pictures" "$wall_pnmtopalm")" 1) |
| picture import faster than palmtopnm | $(ratio "$wall_import_pictures" "$wall_palmtopnm") x its time | $(verdict "$(ratio "$wall_import_pictures" "$wall_palmtopnm")" 1) |
| import memory <= 3 x files + 30 MiB | $(mib $((mem_import_large * 1024))) of $(mib $((memory_limit_large * 1024))) MiB | $(verdict "$mem_import_large" "$memory_limit_large") |
| export memory <= 3 x files + 30 MiB | $(mib $((mem_export_large * 1024))) of $(mib $((memory_limit_large * 1024))) MiB | $(verdict "$mem_export_large" "$memory_limit_large") |
| picture import memory | $(mib $((mem_import_pictures * 1024))) of $(mib $((memory_limit_pictures * 1024))) MiB | $(verdict "$mem_import_pictures" "$memory_limit_pictures") |
| picture export memory | $(mib $((mem_export_pictures * 1024))) of $(mib $((memory_limit_pictures * 1024))) MiB | $(verdict "$mem_export_pictures" "$memory_limit_pictures") |
EOF
