#!/usr/bin/env bash
# The Windows program: cross-builds the core, its tests and duvoduvo.exe with MinGW-w64
# (build-windows/), runs the tests under Wine, then runs duvoduvo.exe end to end on the
# bundled example and compares what it writes with the Linux program's (build-windows-ref/,
# the command line alone). Installs what is missing first. Exits non-zero on any failure.
#   scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# ---- What it needs ------------------------------------------------------------------------
packages=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix wine64 googletest libstb-dev locales
  groff unzip)
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
# The German run needs the de_DE.UTF-8 locale, which Wine takes its user locale from.
need_locale=false
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || need_locale=true
if ((${#missing[@]} > 0)) || $need_locale; then
  as_root=()
  if ((EUID != 0)); then
    command -v sudo >/dev/null || { echo "test-windows: needs root to install ${missing[*]:-the de_DE.UTF-8 locale}" >&2; exit 1; }
    as_root=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ((${#missing[@]} > 0)); then
    echo "Installing missing packages: ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  if $need_locale; then
    "${as_root[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen ||
      echo 'de_DE.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen
  fi
fi

jobs=${QM_JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# ---- Builds -------------------------------------------------------------------------------
echo "== cross build (build-windows/)"
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DQM_BUILD_GUI=OFF -DQM_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build-windows -j "$jobs"
echo "== Linux command line for comparison (build-windows-ref/)"
cmake -S . -B build-windows-ref -G Ninja -DQM_BUILD_GUI=OFF -DQM_BUILD_TESTS=OFF \
  -DQM_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build-windows-ref -j "$jobs" --target duvoduvo

# ---- Wine ---------------------------------------------------------------------------------
# A prefix of its own, kept between runs; no window driver, no Mono or Gecko prompts.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$root/build-windows/wine-prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# The tests and runs see none of the caller's settings.
while IFS= read -r name; do unset "$name"; done < <(compgen -e | grep '^DUVODUVO_' || true)
export LC_ALL=C.UTF-8
"$wine" cmd /c exit 2>/dev/null || true  # makes the prefix on the first run
"$wineserver" -p 2>/dev/null || true        # stays up between the runs below (or is already)
trap '"$wineserver" -k 2>/dev/null || true' EXIT

failed=()
fail() {
  echo "!! $*" >&2
  failed+=("$1")
}

echo "== core tests under Wine"
for test in build-windows/tests/quillmate_*_tests.exe; do
  name=$(basename "$test" .exe)
  if ! timeout 600 "$wine" "$test" --gtest_brief=1 >"build-windows/$name.log" 2>&1; then
    tail -n 40 "build-windows/$name.log"
    fail "$name"
  fi
  summary=$(grep -E '^\[  (PASSED|SKIPPED|FAILED) ' "build-windows/$name.log" | tr '\n' ' ')
  echo "   $name: $summary"
done

# ---- End to end ---------------------------------------------------------------------------
exe="$root/build-windows/src/duvoduvo.exe"
linux="$root/build-windows-ref/src/duvoduvo"
work="$root/build-windows/e2e"
rm -rf "$work"
mkdir -p "$work"

# fresh FOLDER: the example's database, definition, data file and pictures in it.
fresh() {
  rm -rf "$1"
  mkdir -p "$1"
  cp examples/notes.pdb examples/notes.xdf examples/notes.txt "$1/"
  cp -r examples/pictures "$1/"
}
# windows_path PATH: the Wine drive Z: form of a Linux path.
windows_path() {
  local path=${1//\//\\}
  echo "Z:$path"
}
# run_windows FOLDER EXPECTED_STATUS ARG...: duvoduvo.exe in FOLDER, standard error kept.
run_windows() {
  local folder=$1 expected=$2 status=0
  shift 2
  (cd "$folder" && timeout 120 "$wine" "$exe" "$@" 2>"$folder/stderr.txt" </dev/null) || status=$?
  [[ $status == "$expected" ]] || fail "windows $* in ${folder#"$work"/}: exit $status, not $expected"
}
run_linux() {
  local folder=$1 expected=$2 status=0
  shift 2
  (cd "$folder" && timeout 120 "$linux" "$@" 2>"$folder/stderr.txt" </dev/null) || status=$?
  [[ $status == "$expected" ]] || fail "linux $* in ${folder#"$work"/}: exit $status, not $expected"
}
# same WHAT FILE_A FILE_B: byte for byte.
same() {
  if cmp -s "$2" "$3"; then echo "   same: $1"; else fail "$1: $2 and $3 differ"; fi
}
# same_pictures FOLDER_A FOLDER_B: every written picture, byte for byte.
same_pictures() {
  local a b count=0
  for a in "$1"/*-Pict-*.bmp; do
    b="$2/$(basename "$a")"
    cmp -s "$a" "$b" || fail "picture $(basename "$a") differs"
    count=$((count + 1))
  done
  ((count == 3)) || fail "$count pictures in $1, not 3"
}

echo "== end to end: import, both ways of writing switches"
fresh "$work/lin-import"
run_linux "$work/lin-import" 0 -i notes.pdb
for switch in -i /i /I; do
  folder="$work/win-import${switch//\//slash}"
  fresh "$folder"
  run_windows "$folder" 0 "$switch" notes.pdb
  same "import with $switch" "$work/lin-import/notes.txt" "$folder/notes.txt"
  same_pictures "$work/lin-import" "$folder"
done

echo "== end to end: import through the definition"
fresh "$work/lin-xdf"
run_linux "$work/lin-xdf" 0 -i notes.xdf
fresh "$work/win-xdf"
run_windows "$work/win-xdf" 0 /i notes.xdf
same "import with /i notes.xdf" "$work/lin-xdf/notes.txt" "$work/win-xdf/notes.txt"

echo "== end to end: export, and each program reads the other's database"
fresh "$work/lin-export"
run_linux "$work/lin-export" 0 -e notes.xdf
fresh "$work/win-export"
run_windows "$work/win-export" 0 /e notes.xdf
# A database stamps its time of making, so the two are compared by what they hold.
fresh "$work/cross-a"
cp "$work/win-export/notes.pdb" "$work/cross-a/notes.pdb"
run_linux "$work/cross-a" 0 -i notes.pdb
fresh "$work/cross-b"
cp "$work/lin-export/notes.pdb" "$work/cross-b/notes.pdb"
run_windows "$work/cross-b" 0 -i notes.pdb
fresh "$work/cross-c"
cp "$work/lin-export/notes.pdb" "$work/cross-c/notes.pdb"
run_linux "$work/cross-c" 0 -i notes.pdb
same "Windows export read on Linux" "$work/cross-c/notes.txt" "$work/cross-a/notes.txt"
same "Linux export read on Windows" "$work/cross-c/notes.txt" "$work/cross-b/notes.txt"
same_pictures "$work/cross-c" "$work/cross-a"
same_pictures "$work/cross-c" "$work/cross-b"

echo "== end to end: a quoted path with blanks"
fresh "$work/My Palm Data"
# The definition names its files relative to the current folder, as on Linux.
run_windows "$work/My Palm Data" 0 -e "$(windows_path "$work/My Palm Data/notes.xdf")"
[[ -s "$work/My Palm Data/notes.pdb" ]] || fail "no database written beside the quoted definition"
run_windows "$work" 0 /i "$(windows_path "$work/My Palm Data/notes.pdb")"
fresh "$work/My Palm Data (Linux)"
cp "$work/My Palm Data/notes.pdb" "$work/My Palm Data (Linux)/"
run_linux "$work" 0 -i "$work/My Palm Data (Linux)/notes.pdb"
# The text holds the pictures' full paths: the folder's own form is the one change.
FOLDER="$(windows_path "$work/My Palm Data")\\" perl -pe 's/\Q$ENV{FOLDER}\E/FOLDER\//g' \
  "$work/My Palm Data/notes.txt" >"$work/quoted-windows.txt"
FOLDER="$work/My Palm Data (Linux)/" perl -pe 's/\Q$ENV{FOLDER}\E/FOLDER\//g' \
  "$work/My Palm Data (Linux)/notes.txt" >"$work/quoted-linux.txt"
grep -q 'FOLDER/notes-Pict-00001.bmp' "$work/quoted-windows.txt" ||
  fail "quoted path: the pictures' paths do not lead to the database's folder"
same "import and export through a quoted path with blanks" "$work/quoted-linux.txt" \
  "$work/quoted-windows.txt"
same_pictures "$work/My Palm Data (Linux)" "$work/My Palm Data"

echo "== end to end: folders with non-ASCII names"
# Within the ANSI code page: the text is the Linux program's, the separator aside.
fresh "$work/Grüße Müller"
run_windows "$work" 0 -i "Grüße Müller\\notes.pdb"
fresh "$work/lin-grüße/Grüße Müller"
run_linux "$work/lin-grüße" 0 -i "Grüße Müller/notes.pdb"
sed 's|Gr\xfc\xdfe M\xfcller\\|Gr\xfc\xdfe M\xfcller/|g' "$work/Grüße Müller/notes.txt" \
  >"$work/umlaut-windows.txt"
same "import in a folder with umlauts" "$work/lin-grüße/Grüße Müller/notes.txt" \
  "$work/umlaut-windows.txt"
same_pictures "$work/lin-grüße/Grüße Müller" "$work/Grüße Müller"
# Beyond it: the files are made under their real names.
fresh "$work/日本 データ"
run_windows "$work/日本 データ" 0 -e notes.xdf
run_windows "$work" 0 -i "$(windows_path "$work/日本 データ/notes.pdb")"
same_pictures "$work/lin-import" "$work/日本 データ"

echo "== end to end: German user locale"
fresh "$work/de"
LC_ALL=de_DE.UTF-8 run_windows "$work/de" 0 -i notes.pdb
# Day and month with or without leading zeros, as the Wine release's German locale has it.
german=$(grep -o '"14\.0\?3\.2024","09:30:00"' "$work/de/notes.txt" || true)
[[ -n "$german" ]] ||
  fail "German locale: dates not written as 14.03.2024 09:30:00: $(head -1 "$work/de/notes.txt")"
short_date=dd.MM.yyyy
[[ "$german" == '"14.3.2024"'* ]] && short_date=d.M.yyyy
echo "   German short date: $short_date"
fresh "$work/de-lin"
DUVODUVO_SHORT_DATE=$short_date DUVODUVO_LONG_TIME=HH:mm:ss run_linux "$work/de-lin" 0 -i notes.pdb
same "German dates as Linux writes them with the same patterns" "$work/de-lin/notes.txt" \
  "$work/de/notes.txt"
# The German text reads back on Windows under the same locale, and the database holds the same.
LC_ALL=de_DE.UTF-8 run_windows "$work/de" 0 -e notes.xdf
fresh "$work/de-back"
cp "$work/de/notes.pdb" "$work/de-back/"
run_linux "$work/de-back" 0 -i notes.pdb
same "German round trip" "$work/lin-import/notes.txt" "$work/de-back/notes.txt"
# The environment overrides the locale on Windows too.
fresh "$work/de-iso"
LC_ALL=de_DE.UTF-8 DUVODUVO_SHORT_DATE=yyyy-MM-dd run_windows "$work/de-iso" 0 -i notes.pdb
grep -q '"2024-03-14","09:30:00"' "$work/de-iso/notes.txt" ||
  fail "DUVODUVO_SHORT_DATE not used under the German locale: $(head -1 "$work/de-iso/notes.txt")"

echo "== end to end: messages and exit statuses"
fresh "$work/usage-win"
fresh "$work/usage-lin"
for args in "-x" "/?" "-i" "-e"; do
  run_windows "$work/usage-win" 2 "$args"
  # POSIX reads only '-' as a switch; the Linux program is asked the same with '-'.
  run_linux "$work/usage-lin" 2 "${args//\//-}"
  # Text written to standard error ends its lines with CR LF on Windows.
  tr -d '\r' <"$work/usage-win/stderr.txt" >"$work/usage-win/stderr-lf.txt"
  same "standard error of $args" "$work/usage-lin/stderr.txt" "$work/usage-win/stderr-lf.txt"
done
run_windows "$work/usage-win" 1 -i missing.pdb
run_linux "$work/usage-lin" 1 -i missing.pdb
grep -q "missing.pdb" "$work/usage-win/stderr.txt" || fail "no message naming missing.pdb"

echo "== end to end: long options"
# A command line with long options is split by the system's rules and read as on Linux.
# long_both NAME STATUS ARG...: each program in a fresh copy of the example (long-win-NAME
# and long-lin-NAME), with the same arguments ('\' becomes '/' for Linux); both must exit
# with STATUS and write the same standard output and error, carriage returns aside, and
# the same files (names, and the text in them, with '\' read as '/'). PREPARE, when set, is
# run in each folder first.
# slashes: the text with each '\' (and each '\\' of JSON) as '/'.
slashes() {
  sed -e 's|\\\\|/|g' -e 's|\\|/|g'
}
long_both() {
  local name=$1 expected=$2 status side before=${#failed[@]}
  shift 2
  local win="$work/long-win-$name" lin="$work/long-lin-$name"
  for side in "$win" "$lin"; do
    fresh "$side"
    [[ -z "${prepare:-}" ]] || (cd "$side" && eval "$prepare") || fail "$name: preparing"
  done
  status=0
  (cd "$win" && timeout 120 "$wine" "$exe" "$@" >../stdout-win.txt 2>../stderr-win.txt \
    </dev/null) || status=$?
  [[ $status == "$expected" ]] || fail "windows $*: exit $status, not $expected"
  status=0
  (cd "$lin" && timeout 120 "$linux" "${@//\\//}" >../stdout-lin.txt 2>../stderr-lin.txt \
    </dev/null) || status=$?
  [[ $status == "$expected" ]] || fail "linux ${*//\\//}: exit $status, not $expected"
  for stream in stdout stderr; do
    tr -d '\r' <"$work/$stream-win.txt" | slashes >"$win/$stream.txt"
    slashes <"$work/$stream-lin.txt" >"$lin/$stream.txt"
  done
  local file listing_win listing_lin
  listing_win=$(cd "$win" && find . -type f | sort)
  listing_lin=$(cd "$lin" && find . -type f | sort)
  [[ "$listing_win" == "$listing_lin" ]] ||
    fail "$name: other files written: $(diff <(echo "$listing_lin") <(echo "$listing_win") | tr '\n' ' ')"
  while IFS= read -r file; do
    [[ -f "$win/$file" ]] || continue
    case $file in
      *.txt | *.csv | *.json | *.xdf)
        cmp -s <(slashes <"$lin/$file") <(slashes <"$win/$file") ||
          fail "$name: $file differs" ;;
      *.pdb) ;; # a database stamps its time of making; compared by what it holds below
      *) cmp -s "$lin/$file" "$win/$file" || fail "$name: $file differs" ;;
    esac
  done <<<"$listing_lin"
  ((${#failed[@]} > before)) || echo "   same: $name"
}
long_both version 0 --version
long_both check 0 --check notes.pdb
long_both info 0 --info notes.pdb
grep -qx 'Convertible:  yes' "$work/long-win-info/stdout.txt" ||
  fail "windows --info does not call the example convertible"
long_both info-json 0 --info --json notes.pdb
long_both csv 0 -i notes.pdb --format=csv
prepare='mkdir folder && cp notes.pdb folder/ && cp notes.pdb folder/second.pdb' \
  long_both batch 0 --batch --jobs 2 -o "out dir" folder
prepare='mkdir "Grüße Müller" && cp notes.pdb "Grüße Müller/"' \
  long_both json-png 0 -i "Grüße Müller\\notes.pdb" --format=json --pictures=png
# The last record cut short: it is left out, the others are converted.
prepare='head -c -6 notes.pdb >damaged.pdb' long_both salvage 3 --salvage -i damaged.pdb
grep -q 'left out' "$work/long-win-salvage/stderr.txt" || fail "windows --salvage lists nothing"
prepare='sed "s/notes\.txt/notes.csv/" notes.xdf >csv.xdf && cp ../long-lin-csv/notes.csv ../long-lin-csv/notes-Pict-*.bmp .' \
  long_both export-csv 0 -e csv.xdf --format=csv
for side in win lin; do
  fresh "$work/read-$side"
  cp "$work/long-$side-export-csv/notes.pdb" "$work/read-$side/"
  run_linux "$work/read-$side" 0 -i notes.pdb
done
same "the databases of -e --format=csv" "$work/read-lin/notes.txt" "$work/read-win/notes.txt"
same "the example read back from CSV" "$work/lin-import/notes.txt" "$work/read-win/notes.txt"
# Without arguments and without a window program: the same advice, the same failure.
long_both no-arguments 1

echo "== the zip"
cmake --build build-windows --target package >/dev/null
zip=$(ls build-windows/duvoduvo-*-win64.zip)
listing=$(unzip -Z1 "$zip")
for file in duvoduvo.exe DUVODuvo.pdf README.md licences-windows.txt; do
  grep -q "/$file\$" <<<"$listing" || fail "$zip holds no $file"
done
echo "   $zip: $(unzip -l "$zip" | tail -1)"

if ((${#failed[@]} > 0)); then
  echo "Windows tests failed: ${failed[*]}" >&2
  exit 1
fi
echo "All Windows tests passed."
