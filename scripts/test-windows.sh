#!/usr/bin/env bash
# The Windows programs: cross-builds the core, its tests, duvoduvo.exe and the window
# duvoduvo-window.exe with MinGW-w64 (build-windows/), runs the tests under Wine, then runs
# duvoduvo.exe end to end on the bundled example and compares what it writes with the Linux
# program's (build-windows-ref/, the command line alone), and uses the window from the zip
# on a virtual X display as a person would. Installs what is missing first. Exits non-zero
# on any failure.
#   scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# ---- What it needs ------------------------------------------------------------------------
packages=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix wine64 googletest libstb-dev locales
  groff unzip xvfb xdotool imagemagick)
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
source scripts/lib/build-options.sh  # ccache's settings
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# ---- Builds -------------------------------------------------------------------------------
echo "== cross build (build-windows/)"
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DQM_WERROR=ON "${launcher[@]}" >/dev/null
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

echo "== end to end: an unquoted hyphen starts a switch, a quoted one does not"
# Wine quotes an argument only when it holds a blank: the first path reaches the program
# unquoted, the second quoted.
fresh "$work/hyphen/2024-03"
rm "$work/hyphen/2024-03/notes.txt"
status=0
(cd "$work" && timeout 120 "$wine" "$exe" -i "$(windows_path "$work/hyphen/2024-03/notes.pdb")" \
  2>"$work/stderr.txt" </dev/null) || status=$?
[[ $status != 0 ]] || fail "an unquoted path with a hyphen: exit 0"
[[ ! -e "$work/hyphen/2024-03/notes.txt" ]] || fail "an unquoted path with a hyphen converted"
grep -q 'Command Line Parameters' "$work/stderr.txt" || fail "no usage for an unquoted hyphen"
fresh "$work/hyphen/2024-03 quoted"
rm "$work/hyphen/2024-03 quoted/notes.txt"
run_windows "$work" 0 -i "$(windows_path "$work/hyphen/2024-03 quoted/notes.pdb")"
[[ -s "$work/hyphen/2024-03 quoted/notes.txt" ]] || fail "a quoted path with a hyphen did not convert"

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
# Without arguments and without a window program beside it: the same advice, the same
# failure.
alone="$work/alone"
mkdir -p "$alone"
cp "$exe" "$alone/"
exe="$alone/duvoduvo.exe" long_both no-arguments 1

echo "== the zip"
cmake --build build-windows --target package >/dev/null
zip=$(ls build-windows/duvoduvo-*-win64.zip)
listing=$(unzip -Z1 "$zip")
for file in duvoduvo.exe duvoduvo-window.exe DUVODuvo.pdf README.md licences-windows.txt; do
  grep -q "/$file\$" <<<"$listing" || fail "$zip holds no $file"
done
echo "   $zip: $(unzip -l "$zip" | tail -1)"

# ---- The window -----------------------------------------------------------------------------
# The window program from the zip on a virtual X display, driven by window_driver.exe as a
# person would use it: it presses the buttons, picks files through the pickers and answers
# the boxes. Both run in a Wine virtual desktop, which draws the windows' frames; the
# screenshots of the steps are in build-windows/e2e/screenshots/.
echo "== the window, used as a person would"
window_started=$SECONDS
unzipped="$work/unzipped"
mkdir -p "$unzipped"
unzip -q "$zip" -d "$unzipped"
program_folder=$(echo "$unzipped"/duvoduvo-*)
# Help's answer when the manual is missing is one of the flows.
rm -f "$program_folder/DUVODuvo.pdf"
window_program="$program_folder/duvoduvo-window.exe"
driver="$root/build-windows/tests/window_driver.exe"
shots="$work/screenshots"
mkdir -p "$shots"
title="Quillmate File Conversion Utility"
for app in duvoduvo-window.exe window_driver.exe quillmate_win32_tests.exe; do
  "$wine" reg add "HKCU\\Software\\Wine\\AppDefaults\\$app\\Explorer" /v Desktop /d Quillmate \
    /f >/dev/null 2>&1
done
"$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Quillmate /d 760x500 /f >/dev/null 2>&1
display=:$((100 + $$ % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap '"$wineserver" -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
# Wine makes no window until the display answers.
for _ in $(seq 100); do
  DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

# drive STEP...: window_driver.exe's steps (see tests/window_driver/window_driver.cpp).
drive() {
  DISPLAY=$display timeout 180 "$wine" "$driver" "$@" || fail "window steps: $*"
}
# start_window FOLDER [ARG]: the window program, started in FOLDER (with ARG).
start_window() {
  local folder=$1
  shift
  (cd "$folder" && DISPLAY=$display exec timeout 300 "$wine" "$window_program" "$@" \
    >/dev/null 2>&1 </dev/null) &
  window_pid=$!
}
# end_window HOW...: the last steps, which close the window; the program must end with 0.
end_window() {
  local status=0
  drive "window|$title" "$@" "gone|$title"
  wait "$window_pid" || status=$?
  [[ $status == 0 ]] || fail "the window program ended with $status"
}
# shot NAME: the virtual desktop cut to the windows shown, as shots/NAME.png.
shot() {
  local id
  id=$(DISPLAY=$display xdotool search --name 'Wine desktop' | head -1)
  DISPLAY=$display import -window "$id" -trim +repage "$shots/$1.png" || fail "screenshot $1"
}
# to_folder LIST FOLDER: the steps that open FOLDER in a picker's folder LIST from Z:\.
to_folder() {
  local part parts
  echo "open|$1|Z:\\"
  IFS=/ read -ra parts <<<"${2#/}"
  for part in "${parts[@]}"; do echo "open|$1|$part"; done
}
# windows_text FILE FOLDER: the text with FOLDER's Windows form read as FOLDER/.
windows_text() {
  FOLDER="$(windows_path "$2")\\" perl -pe 's/\Q$ENV{FOLDER}\E/FOLDER\//g' "$1"
}
linux_text() {
  FOLDER="$2/" perl -pe 's/\Q$ENV{FOLDER}\E/FOLDER\//g' "$1"
}

echo "   the pickers' lists over real list boxes"
# Wine's first window on a new display may fail while its desktop starts (on a loaded
# machine), which the list boxes' test reports as a skip: it is given three tries.
display_log=build-windows/quillmate_win32_tests-display.log
for try in 1 2 3; do
  status=0
  DISPLAY=$display timeout 600 "$wine" build-windows/tests/quillmate_win32_tests.exe \
    --gtest_brief=1 >"$display_log" 2>&1 || status=$?
  ((status != 0)) || ! grep -q '^\[  SKIPPED \]' "$display_log" && break
  sleep 2
done
if ((status != 0)) || grep -q '^\[  SKIPPED \]' "$display_log"; then
  tail -n 40 "$display_log"
  fail "quillmate_win32_tests on the display (try $try)"
fi

echo "   start, and Import through the picker, Convert Now, the definition saved"
data="$work/window-import"
fresh "$data"
rm "$data/notes.xdf" "$data/notes.txt"
mapfile -t to_data < <(to_folder Dir1 "$data")
start_window "$data"
drive "window|$title" "state|OptExp|disabled" "state|ComConvert|enabled" \
  "expect|txtInstructions|Open an existing Definition file"
shot start
drive "window|$title" "click|OptImport" "state|OptImport|checked" "click|cmdInputSelect" \
  "window|Select PDB File" "open|Drive1|Z:" "${to_data[@]}"
shot picker
drive "window|Select PDB File" "open|File1|notes.pdb" "window|$title" \
  "expect|txtInputFilename|notes.pdb" "expect|txtDestFilename|notes.txt"
shot import
end_window "click|ComConvert" "answer|sucessfully converted|OK" "answer|will be nessessary|Yes" \
  "answer|created successfully|OK" "expect|TxtStatus|XDF file created: notes.xdf" \
  "state|OptImport|unchecked" "click|CmdEnd"
fresh "$work/lin-window-import"
run_linux "$work" 0 -i "$work/lin-window-import/notes.pdb"
same "the window's import" <(linux_text "$work/lin-window-import/notes.txt" \
  "$work/lin-window-import") <(windows_text "$data/notes.txt" "$data")
same_pictures "$work/lin-window-import" "$data"
grep -q 'notes\.txt"' "$data/notes.xdf" || fail "the window saved no definition naming notes.txt"

echo "   a definition opened: its fields, About, Help without a manual, Export"
data="$work/window-export"
fresh "$data"
rm "$data/notes.pdb"
mapfile -t to_data < <(to_folder Dir1 "$data")
start_window "$data"
drive "window|$title" "click|cmdXdfSelect" "window|Select XDF File" "${to_data[@]}" \
  "open|File1|notes.xdf" "window|$title" "expect|LabDBName|Trip Notes" \
  "expect|LabNumFields|7" "click|OptExp" "state|OptExp|checked" \
  "expect|txtDestFilename|notes.pdb" "click|CmdViewFields" "window|Field Structure"
shot fields
drive "window|Field Structure" "click|OK" "gone|Field Structure" "window|$title" "click|cmdAbout" \
  "window|About DUVODuvoert" "expect|lblVersion|Version 6.0 build 40"
shot about
drive "window|About DUVODuvoert" "click|OK" "gone|About DUVODuvoert" "window|$title" \
  "click|cmdHelp" "answer|DUVODuvo.pdf was not found|OK" "window|$title" "click|ComConvert" \
  "answer|File Export Complete|OK" "expect|TxtStatus|File Export Complete!"
end_window "click|CmdEnd"
fresh "$work/window-export-read"
cp "$data/notes.pdb" "$work/window-export-read/"
run_linux "$work/window-export-read" 0 -i notes.pdb
same "the window's export read on Linux" "$work/cross-c/notes.txt" \
  "$work/window-export-read/notes.txt"

echo "   a definition dropped on the program's icon: opened as if dropped on the window"
data="$work/window-argument"
fresh "$data"
start_window "$work" "$(windows_path "$data/notes.xdf")"
end_window "expect|txtXdfFilename|window-argument\\notes.xdf" "expect|LabDBName|Trip Notes" \
  "state|OptImport|checked" "expect|txtDestFilename|notes.txt" "click|CmdEnd"

echo "   a failed run: a damaged database, nothing offered, the definition unchanged"
data="$work/window-damaged"
fresh "$data"
head -c 120 "$data/notes.pdb" >"$data/damaged.pdb"
sed 's/notes\.pdb/damaged.pdb/; s/notes\.txt/damaged.txt/' "$data/notes.xdf" >"$data/damaged.xdf"
cp "$data/damaged.xdf" "$work/damaged-before.xdf"
mapfile -t to_data < <(to_folder Dir1 "$data")
start_window "$data"
drive "window|$title" "click|cmdXdfSelect" "window|Select XDF File" "${to_data[@]}" \
  "open|File1|damaged.xdf" "window|$title" "state|OptImport|checked" "click|ComConvert" \
  "answer|Error|OK" "state|OptImport|unchecked" "nobox"
end_window "click|CmdEnd"
same "the definition after a failed run" "$work/damaged-before.xdf" "$data/damaged.xdf"

echo "   a folder and a file with non-ASCII names; the folder picker makes the destination"
data="$work/window-日本 データ"
fresh "$data"
mv "$data/notes.pdb" "$data/メモ.pdb"
mapfile -t to_data < <(to_folder Dir1 "$data")
mapfile -t to_data_folders < <(to_folder dirFolders "$data")
start_window "$work"
drive "window|$title" "click|OptImport" "click|cmdInputSelect" "window|Select PDB File" \
  "${to_data[@]}" "open|File1|メモ.pdb" "window|$title" "expect|txtDestFilename|メモ.txt" \
  "click|cmdDestSelect" "window|Select Destination Folder" "${to_data_folders[@]}" \
  "expect|txtPath|$(windows_path "$data")" "click|cmdCreate" "window|Create Folder" \
  "type|PromptValue|出力 Ü" "click|OK" "window|Select Destination Folder" \
  "expect|txtPath|$(windows_path "$data")\\出力 Ü" "click|cmdOK" "window|$title" \
  "expect|txtDestFilename|出力 Ü\\メモ.txt"
end_window "click|ComConvert" "answer|sucessfully converted|OK" "answer|will be nessessary|No" \
  "state|OptImport|unchecked" "click|CmdEnd"
output="$data/出力 Ü"
[[ -s "$output/メモ.txt" ]] || fail "no メモ.txt written in the folder made in the picker"
for picture in "$work/lin-window-import"/notes-Pict-*.bmp; do
  name=$(basename "$picture")
  cmp -s "$picture" "$output/メモ${name#notes}" || fail "picture メモ${name#notes} differs"
done
[[ ! -e "$output/メモ.xdf" ]] || fail "a definition was saved though No was answered"

echo "   duvoduvo.exe without arguments opens the window"
# It runs in the virtual desktop from the start, so the window it starts shows there too.
(cd "$work" && DISPLAY=$display exec timeout 300 "$wine" explorer /desktop=Quillmate,760x500 \
  "$(windows_path "$program_folder/duvoduvo.exe")" >/dev/null 2>&1 </dev/null) &
window_pid=$!
end_window "close"
echo "   the window's flows took $((SECONDS - window_started)) s"
du -b "$program_folder/duvoduvo.exe" "$program_folder/duvoduvo-window.exe" "$zip" |
  sed 's|^|   size: |; s|\t.*/|  |'

if ((${#failed[@]} > 0)); then
  echo "Windows tests failed: ${failed[*]}" >&2
  exit 1
fi
echo "All Windows tests passed."
