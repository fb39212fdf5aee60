#!/usr/bin/env bash
# The page that converts in the browser, tested in the system's Chromium: builds the page
# (scripts/build-web.sh) and the native program, makes the inputs (the example, databases
# in windows-1251 and CP932, the benchmark's largest database, bad inputs), then runs
# web/test/page.test.mjs, which serves the page on 127.0.0.1 and compares every download
# with the native program's output. Installs what is missing (emscripten, Chromium, node,
# npm, unzip) and the pinned test packages (npm ci; playwright-core downloads no browser;
# its version is one that runs on Debian 12's node 18).
#   scripts/test-web.sh                 (QM_SCREENSHOTS=DIR also saves the screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/install-deps.sh emscripten chromium unzip cmake ninja-build g++ \
  libstb-dev nlohmann-json3-dev libpng-dev libjpeg62-turbo-dev libbenchmark-dev
# Node and npm: Debian's packages, unless another node (one that brings its own npm) is
# there already.
command -v node >/dev/null || scripts/install-deps.sh nodejs
command -v npm >/dev/null || scripts/install-deps.sh npm
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}

started=$SECONDS
scripts/build-web.sh
echo "test-web: page built in $((SECONDS - started)) s"

started=$SECONDS
# scripts/test.sh's build (build/), where continuous integration has made both already.
source scripts/lib/build-options.sh
cmake -S . -B build "${qm_cmake_options[@]}" -DQM_BUILD_BENCH=ON >/dev/null
nice cmake --build build -j "${QM_JOBS:-2}" --target duvoduvo make_bench_inputs
program=$root/build/src/duvoduvo
echo "test-web: native program built in $((SECONDS - started)) s"

started=$SECONDS
(cd web/test && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
echo "test-web: test packages installed in $((SECONDS - started)) s"

# ---- Inputs -----------------------------------------------------------------------------
inputs=$(mktemp -d "${TMPDIR:-/tmp}/qm-web-inputs.XXXXXX")
trap 'rm -rf "$inputs"' EXIT
unset DUVODUVO_CODEPAGE DUVODUVO_SHORT_DATE DUVODUVO_LONG_TIME
cp examples/notes.pdb "$inputs/"
# The example cut short: two of its four records read whole, for salvage.
head -c 2300 examples/notes.pdb >"$inputs/cut.pdb"
mkdir "$inputs/example"
cp -r examples/notes.txt examples/notes.xdf examples/pictures "$inputs/example/"

# Text in other code pages, a character in each that the code page lacks ('?' in the
# database).
mkdir "$inputs/cyrillic" "$inputs/japanese"
printf 'Name,Done,Note\r\nПривет,TRUE,"Съешь же ещё этих мягких французских булок, да выпей чаю"\r\nЁлка,FALSE,"не в странице: 日"\r\n' \
  >"$inputs/cyrillic/cyrillic.csv"
printf '"cyrillic.csv"\r\n"cyrillic.pdb"\r\n"Cyrillic","DATA","QMex",3\r\n"Name",0,"Done",1,"Note",0\r\n' \
  >"$inputs/cyrillic/cyrillic.xdf"
printf 'Name,Note\r\n日本語,"ひらがな カタカナ 漢字、全角ＡＢＣ"\r\nテスト,"ユーロ € は無い"\r\n' \
  >"$inputs/japanese/japanese.csv"
printf '"japanese.csv"\r\n"japanese.pdb"\r\n"Japanese","DATA","QMex",2\r\n"Name",0,"Note",0\r\n' \
  >"$inputs/japanese/japanese.xdf"
# The program names the character it cannot carry across and ends partial (exit 3).
for page in cyrillic:windows-1251 japanese:CP932; do
  name=${page%%:*}
  status=0
  (cd "$inputs/$name" && "$program" -e "$name.xdf" --format=csv --codepage "${page#*:}") || status=$?
  ((status == 0 || status == 3)) || exit 1
  mv "$inputs/$name/$name.pdb" "$inputs/"
done

# Data files the export refuses.
mkdir "$inputs/short-line" "$inputs/not-a-picture"
printf '"data.txt"\r\n"out.pdb"\r\n"D","DATA","test",2\r\n"A",0,"B",0\r\n' >"$inputs/short-line/d.xdf"
printf '"a","b"\r\n"c"\r\n' >"$inputs/short-line/data.txt"
printf '"data.txt"\r\n"out.pdb"\r\n"D","DATA","test",1\r\n"P",5\r\n' >"$inputs/not-a-picture/d.xdf"
printf '"p.bmp"\r\n' >"$inputs/not-a-picture/data.txt"
printf 'not a picture\n' >"$inputs/not-a-picture/p.bmp"
mkdir "$inputs/definition-cut" "$inputs/unknown-type"
printf '"data.txt"\r\n"out.pdb"\r\n"D","DA' >"$inputs/definition-cut/d.xdf"
printf '"data.txt"\r\n"out.pdb"\r\n"D","DATA","test",1\r\n"A",9\r\n' >"$inputs/unknown-type/d.xdf"
printf '"a"\r\n' | tee "$inputs/definition-cut/data.txt" >"$inputs/unknown-type/data.txt"

# The benchmark's largest database (scripts/bench-e2e.sh makes it the same way).
mkdir "$inputs/large"
build/bench/make_bench_inputs large "$inputs/large" "$inputs/large.pdb" 32767
"$program" -e "$inputs/large/large.xdf"
rm -rf "$inputs/large"

# ---- The tests ----------------------------------------------------------------------------
started=$SECONDS
QM_NATIVE_PROGRAM=$program QM_SITE=$root/build-web/site QM_INPUTS=$inputs \
  timeout 1800 node --test --test-concurrency=1 web/test/page.test.mjs
echo "test-web: browser tests ran in $((SECONDS - started)) s"
