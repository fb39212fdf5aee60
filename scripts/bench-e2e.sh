#!/usr/bin/env bash
# shellcheck disable=SC2154  # wall_, cpu_ and mem_ figures are set by name
# End-to-end timing of whole conversions, beside baselines measured in the same run.
#
# Makes its inputs with the program itself: a text data file of 32767 records with 12 fields
# of every non-picture type, and one of 2000 records each with a 180 x 180 picture, both
# turned into databases by `duvoduvo -e`. Then times, as whole processes, `duvoduvo -e` and
# `duvoduvo -i` on them beside:
#   - one shell that cats the database and copies the produced text file (the plain file
#     work, with one process start as the program has);
#   - netpbm's pnmtopalm and palmtopnm on all the pictures as one image (the same pixels).
# The same pictures again as netpbm's compressed bitmaps (scan line, RLE, PackBits), one
# database each (scripts/lib/compressed-pictures-pdb.pl), imported beside palmtopnm on the
# one image compressed the same way.
# Each command gets one warm-up, then RUNS rounds run every command once in turn (A B C ...
# A B C ...), so load swings of a shared machine do not bias the ratios. Each command's
# fastest wall time, its median wall time and its median CPU time (user + sys) are shown;
# the targets are judged on the fastest runs, the stable figure on a shared machine. Peak
# memory comes from /usr/bin/time -v. Every run writes new files (the previous run's output
# is removed first).
# Prints a Markdown table and the verdict on each target.
#
# With BEFORE_PROGRAM set to another build of duvoduvo (an older commit, say), its -i and -e
# are timed on the same inputs in the same rounds, each right after ours, and both rows are
# printed, with the targets against it (picture runs no slower, peak memory no higher).
# Then both programs convert the same files in the same folders once more, one after the
# other, and every output is compared with cmp: the data files and pictures as they are, the
# databases with the bytes that depend on the clock blanked (the unique-ID seed at offset 68
# and the unique IDs of the record list's entries).
#
# Usage: scripts/bench-e2e.sh [RUNS]     (default 11)
# Environment: BUILD_DIR (default build-bench), WORK_DIR (default a temporary folder),
#              RECORDS (default 32767), PICTURES (default 2000), BEFORE_PROGRAM (unset).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-11}
build=${BUILD_DIR:-$root/build-bench}
records=${RECORDS:-32767}
pictures=${PICTURES:-2000}
work=${WORK_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/qm-bench.XXXXXX")}
[[ -n "${WORK_DIR:-}" ]] || trap 'rm -rf "$work"' EXIT

before=${BEFORE_PROGRAM:-}
if [[ -n "$before" && ! -x "$before" ]]; then
  echo "bench-e2e: BEFORE_PROGRAM $before is not a program" >&2
  exit 1
fi

for tool in /usr/bin/time pnmtopalm palmtopnm cmake ninja perl; do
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
# The same pictures compressed by netpbm: a database of them, and netpbm's bitmap of them.
compressions=(scanline rle packbits)
for c in "${compressions[@]}"; do
  perl "$root/scripts/lib/compressed-pictures-pdb.pl" "$in/pictures.ppm" 180 "$pictures" "$c" \
    "$out/pictures.pdb" "$out/pictures-$c.pdb"
  pnmtopalm -depth 8 "-${c}_compression" "$in/pictures.ppm" >"$work/pictures-$c.palm"
done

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
cmd_shell_baseline=(sh -c 'cat "$1" >/dev/null && cp "$2" "$3"' sh "$out/large.pdb" "$out/large.txt" "$work/shell-copy.txt")
clean_shell_baseline="$work/shell-copy.txt"
cmd_import_pictures=("$program" -i "$out/pictures.pdb")
clean_import_pictures="$out/pictures.txt $out/pictures-*.bmp"
cmd_export_pictures=("$program" -e "$in/pictures.xdf")
clean_export_pictures="$out/pictures.pdb"
cmd_pnmtopalm=(sh -c 'exec pnmtopalm -depth 8 "$1" >"$2"' sh "$in/pictures.ppm" "$work/netpbm.palm")
clean_pnmtopalm="$work/netpbm.palm"
cmd_palmtopnm=(sh -c 'exec palmtopnm "$1" >"$2"' sh "$work/pictures.palm" "$work/netpbm.ppm")
clean_palmtopnm="$work/netpbm.ppm"
}
# shellcheck disable=SC2034,SC2016
{
cmd_import_scanline=("$program" -i "$out/pictures-scanline.pdb")
clean_import_scanline="$out/pictures-scanline.txt $out/pictures-scanline-*.bmp"
cmd_import_rle=("$program" -i "$out/pictures-rle.pdb")
clean_import_rle="$out/pictures-rle.txt $out/pictures-rle-*.bmp"
cmd_import_packbits=("$program" -i "$out/pictures-packbits.pdb")
clean_import_packbits="$out/pictures-packbits.txt $out/pictures-packbits-*.bmp"
cmd_palmtopnm_scanline=(sh -c 'exec palmtopnm "$1" >"$2"' sh "$work/pictures-scanline.palm" "$work/netpbm-scanline.ppm")
clean_palmtopnm_scanline="$work/netpbm-scanline.ppm"
cmd_palmtopnm_rle=(sh -c 'exec palmtopnm "$1" >"$2"' sh "$work/pictures-rle.palm" "$work/netpbm-rle.ppm")
clean_palmtopnm_rle="$work/netpbm-rle.ppm"
cmd_palmtopnm_packbits=(sh -c 'exec palmtopnm "$1" >"$2"' sh "$work/pictures-packbits.palm" "$work/netpbm-packbits.ppm")
clean_palmtopnm_packbits="$work/netpbm-packbits.ppm"
}
compressed_names=(import_scanline palmtopnm_scanline import_rle palmtopnm_rle import_packbits
                  palmtopnm_packbits)
names=(import_large export_large shell_baseline cp_text cat_pdb import_pictures export_pictures pnmtopalm palmtopnm
       "${compressed_names[@]}")

# The other program works on copies of the inputs in a folder of its own, so that neither
# removes or reads what the other wrote; each of its runs follows the same run of ours.
if [[ -n "$before" ]]; then
  old="$work/before"
  mkdir -p "$old/in" "$old/out"
  cp "$in"/* "$old/in/"
  for xdf in "$old/in/large.xdf" "$old/in/pictures.xdf"; do
    sed -i "s|$in/|$old/in/|g; s|$out/|$old/out/|g" "$xdf"
  done
  cp "$out/large.pdb" "$out/pictures.pdb" "$old/out/"
  # shellcheck disable=SC2034
  {
  cmd_import_large_before=("$before" -i "$old/out/large.pdb")
  clean_import_large_before="$old/out/large.txt"
  cmd_export_large_before=("$before" -e "$old/in/large.xdf")
  clean_export_large_before="$old/out/large.pdb"
  cmd_import_pictures_before=("$before" -i "$old/out/pictures.pdb")
  clean_import_pictures_before="$old/out/pictures.txt $old/out/pictures-*.bmp"
  cmd_export_pictures_before=("$before" -e "$old/in/pictures.xdf")
  clean_export_pictures_before="$old/out/pictures.pdb"
  }
  names=(import_large import_large_before export_large export_large_before shell_baseline cp_text cat_pdb
         import_pictures import_pictures_before export_pictures export_pictures_before pnmtopalm
         palmtopnm "${compressed_names[@]}")
fi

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
  printf -v "fast_$name" '%s' "$(printf '%s\n' "${all_walls[@]}" | sort -g | head -1)"
  unset -n all_walls all_cpus
done

size_of() { du -cb "$@" | tail -1 | cut -f1; }
large_io=$(size_of "$out/large.pdb" "$out/large.txt")
picture_io=$(size_of "$out/pictures.pdb" "$out/pictures.txt" "$out"/pictures-PICT-*.bmp)
mib() { awk -v b="$1" 'BEGIN {printf "%.1f", b / 1048576}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "inf"}'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN {print (v <= limit) ? "met" : "NOT met"}'; }

baseline=$fast_shell_baseline
memory_limit_large=$((3 * large_io / 1024 + 30 * 1024))
memory_limit_pictures=$((3 * picture_io / 1024 + 30 * 1024))

cat <<EOF
Machine: $(nproc) cores, $(uname -sr); $runs interleaved runs per command, RelWithDebInfo (-O2) build; targets judged on the fastest runs.
Large database: $records records x 12 fields, $(mib "$(size_of "$out/large.pdb")") MiB; its text $(mib "$(size_of "$out/large.txt")") MiB.
Picture database: $pictures records x one 8-bit 180 x 180 picture, $(mib "$(size_of "$out/pictures.pdb")") MiB; $((pictures * 180 * 180)) pixels.

| Run | Fastest wall (s) | Median wall (s) | Median CPU user+sys (s) | Peak memory (MiB) |
|---|---|---|---|---|
| duvoduvo -i large.pdb | $fast_import_large | $wall_import_large | $cpu_import_large | $(mib $((mem_import_large * 1024))) |
| duvoduvo -e large.xdf | $fast_export_large | $wall_export_large | $cpu_export_large | $(mib $((mem_export_large * 1024))) |
| sh -c 'cat large.pdb >/dev/null && cp large.txt copy.txt' (baseline) | $fast_shell_baseline | $wall_shell_baseline | $cpu_shell_baseline | $(mib $((mem_shell_baseline * 1024))) |
| cp large.txt | $fast_cp_text | $wall_cp_text | $cpu_cp_text | $(mib $((mem_cp_text * 1024))) |
| cat large.pdb | $fast_cat_pdb | $wall_cat_pdb | $cpu_cat_pdb | $(mib $((mem_cat_pdb * 1024))) |
| duvoduvo -i pictures.pdb (decode + BMP files) | $fast_import_pictures | $wall_import_pictures | $cpu_import_pictures | $(mib $((mem_import_pictures * 1024))) |
| duvoduvo -e pictures.xdf (BMP files + encode) | $fast_export_pictures | $wall_export_pictures | $cpu_export_pictures | $(mib $((mem_export_pictures * 1024))) |
| pnmtopalm -depth 8, same pixels | $fast_pnmtopalm | $wall_pnmtopalm | $cpu_pnmtopalm | $(mib $((mem_pnmtopalm * 1024))) |
| palmtopnm, same pixels | $fast_palmtopnm | $wall_palmtopnm | $cpu_palmtopnm | $(mib $((mem_palmtopnm * 1024))) |
| duvoduvo -i pictures-scanline.pdb (scan-line compressed) | $fast_import_scanline | $wall_import_scanline | $cpu_import_scanline | $(mib $((mem_import_scanline * 1024))) |
| palmtopnm, scan-line compressed, same pixels | $fast_palmtopnm_scanline | $wall_palmtopnm_scanline | $cpu_palmtopnm_scanline | $(mib $((mem_palmtopnm_scanline * 1024))) |
| duvoduvo -i pictures-rle.pdb (RLE compressed) | $fast_import_rle | $wall_import_rle | $cpu_import_rle | $(mib $((mem_import_rle * 1024))) |
| palmtopnm, RLE compressed, same pixels | $fast_palmtopnm_rle | $wall_palmtopnm_rle | $cpu_palmtopnm_rle | $(mib $((mem_palmtopnm_rle * 1024))) |
| duvoduvo -i pictures-packbits.pdb (PackBits compressed) | $fast_import_packbits | $wall_import_packbits | $cpu_import_packbits | $(mib $((mem_import_packbits * 1024))) |
| palmtopnm, PackBits compressed, same pixels | $fast_palmtopnm_packbits | $wall_palmtopnm_packbits | $cpu_palmtopnm_packbits | $(mib $((mem_palmtopnm_packbits * 1024))) |

| Target | Figure | Verdict |
|---|---|---|
| import <= 3 x the baseline | $(ratio "$fast_import_large" "$baseline") x of $baseline s | $(verdict "$(ratio "$fast_import_large" "$baseline")" 3) |
| export <= 4 x the baseline | $(ratio "$fast_export_large" "$baseline") x of $baseline s | $(verdict "$(ratio "$fast_export_large" "$baseline")" 4) |
| picture export <= 1/3 of pnmtopalm | $(ratio "$fast_export_pictures" "$fast_pnmtopalm") x its time | $(verdict "$(ratio "$fast_export_pictures" "$fast_pnmtopalm")" 0.3333) |
| picture import <= 1/3 of palmtopnm | $(ratio "$fast_import_pictures" "$fast_palmtopnm") x its time | $(verdict "$(ratio "$fast_import_pictures" "$fast_palmtopnm")" 0.3333) |
| scan-line picture import faster than palmtopnm | $(ratio "$fast_import_scanline" "$fast_palmtopnm_scanline") x its time | $(verdict "$(ratio "$fast_import_scanline" "$fast_palmtopnm_scanline")" 1) |
| RLE picture import faster than palmtopnm | $(ratio "$fast_import_rle" "$fast_palmtopnm_rle") x its time | $(verdict "$(ratio "$fast_import_rle" "$fast_palmtopnm_rle")" 1) |
| PackBits picture import faster than palmtopnm | $(ratio "$fast_import_packbits" "$fast_palmtopnm_packbits") x its time | $(verdict "$(ratio "$fast_import_packbits" "$fast_palmtopnm_packbits")" 1) |
| import memory <= 3 x files + 30 MiB | $(mib $((mem_import_large * 1024))) of $(mib $((memory_limit_large * 1024))) MiB | $(verdict "$mem_import_large" "$memory_limit_large") |
| export memory <= 3 x files + 30 MiB | $(mib $((mem_export_large * 1024))) of $(mib $((memory_limit_large * 1024))) MiB | $(verdict "$mem_export_large" "$memory_limit_large") |
| picture import memory | $(mib $((mem_import_pictures * 1024))) of $(mib $((memory_limit_pictures * 1024))) MiB | $(verdict "$mem_import_pictures" "$memory_limit_pictures") |
| picture export memory | $(mib $((mem_export_pictures * 1024))) of $(mib $((memory_limit_pictures * 1024))) MiB | $(verdict "$mem_export_pictures" "$memory_limit_pictures") |
EOF

[[ -n "$before" ]] || exit 0

row() {
  local label=$1 name=$2
  local -n f="fast_$name" w="wall_$name" c="cpu_$name" m="mem_$name"
  echo "| $label | $f | $w | $c | $(mib $((m * 1024))) |"
}
no_higher() { awk -v a="$1" -v b="$2" 'BEGIN {print (a <= b) ? "met" : "NOT met"}'; }

cat <<EOF

Side by side with $before (the same inputs, interleaved in the same rounds):

| Run | Fastest wall (s) | Median wall (s) | Median CPU user+sys (s) | Peak memory (MiB) |
|---|---|---|---|---|
$(row "duvoduvo -i large.pdb" import_large)
$(row "before: duvoduvo -i large.pdb" import_large_before)
$(row "duvoduvo -e large.xdf" export_large)
$(row "before: duvoduvo -e large.xdf" export_large_before)
$(row "duvoduvo -i pictures.pdb" import_pictures)
$(row "before: duvoduvo -i pictures.pdb" import_pictures_before)
$(row "duvoduvo -e pictures.xdf" export_pictures)
$(row "before: duvoduvo -e pictures.xdf" export_pictures_before)

| Target against before | Figure | Verdict |
|---|---|---|
| large import no slower | $(ratio "$fast_import_large" "$fast_import_large_before") x its time (before: $(ratio "$fast_import_large_before" "$baseline") x the baseline) | $(verdict "$(ratio "$fast_import_large" "$fast_import_large_before")" 1) |
| large export no slower | $(ratio "$fast_export_large" "$fast_export_large_before") x its time (before: $(ratio "$fast_export_large_before" "$baseline") x the baseline) | $(verdict "$(ratio "$fast_export_large" "$fast_export_large_before")" 1) |
| picture import no slower | $(ratio "$fast_import_pictures" "$fast_import_pictures_before") x its time | $(verdict "$(ratio "$fast_import_pictures" "$fast_import_pictures_before")" 1) |
| picture export no slower | $(ratio "$fast_export_pictures" "$fast_export_pictures_before") x its time | $(verdict "$(ratio "$fast_export_pictures" "$fast_export_pictures_before")" 1) |
| large import memory no higher | $(mib $((mem_import_large * 1024))) vs $(mib $((mem_import_large_before * 1024))) MiB | $(no_higher "$mem_import_large" "$mem_import_large_before") |
| large export memory no higher | $(mib $((mem_export_large * 1024))) vs $(mib $((mem_export_large_before * 1024))) MiB | $(no_higher "$mem_export_large" "$mem_export_large_before") |
| picture import memory no higher | $(mib $((mem_import_pictures * 1024))) vs $(mib $((mem_import_pictures_before * 1024))) MiB | $(no_higher "$mem_import_pictures" "$mem_import_pictures_before") |
| picture export memory no higher | $(mib $((mem_export_pictures * 1024))) vs $(mib $((mem_export_pictures_before * 1024))) MiB | $(no_higher "$mem_export_pictures" "$mem_export_pictures_before") |
EOF

# The outputs, byte for byte: each program converts the same files in the same folders in
# turn (so the picture paths inside the data files agree), and its outputs are set aside.
# A database's seed and unique IDs come from the clock and are blanked before cmp.
blank_ids() {
  perl -e 'local $/; open(my $f, "<:raw", $ARGV[0]) or die "$ARGV[0]: $!"; my $b = <$f>;
    substr($b, 68, 4) = "\0" x 4;
    my $n = unpack("n", substr($b, 76, 2));
    substr($b, 78 + 8 * $_ + 4, 4) = "\0" x 4 for 0 .. $n - 1;
    binmode STDOUT; print $b' "$1"
}
for who in before ours; do
  prog=$program
  [[ $who == before ]] && prog=$before
  rm -f "$out/large.txt" "$out/pictures.txt" "$out"/pictures-*.bmp "$out/large.pdb" "$out/pictures.pdb"
  "$prog" -e "$in/large.xdf"
  "$prog" -e "$in/pictures.xdf"
  "$prog" -i "$out/large.pdb"
  "$prog" -i "$out/pictures.pdb"
  mkdir -p "$work/cmp-$who"
  cp "$out/large.txt" "$out/pictures.txt" "$out"/pictures-*.bmp "$work/cmp-$who/"
  blank_ids "$out/large.pdb" >"$work/cmp-$who/large.pdb"
  blank_ids "$out/pictures.pdb" >"$work/cmp-$who/pictures.pdb"
done
compared=0
differ=0
for file in "$work/cmp-before"/*; do
  compared=$((compared + 1))
  if ! cmp -s "$file" "$work/cmp-ours/$(basename "$file")"; then
    differ=$((differ + 1))
    echo "differs: $(basename "$file")"
  fi
done
made=$(find "$work/cmp-ours" -type f | wc -l)
echo
echo "Outputs compared with cmp (the .PDB files of -e with their clock bytes blanked, the data files and pictures of -i on them): $compared files of before, $made of ours, $differ differ."
[[ $differ -eq 0 && $made -eq $compared ]]
