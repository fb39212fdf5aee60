#!/usr/bin/env bash
# The page that converts in the browser: builds the core and the command line road as
# WebAssembly with Debian's emscripten (build-web/), then lays out the site in
# build-web/site/: one index.html holding the page, its worker and the module. Installs
# emscripten when missing.
#   scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh emscripten nodejs libstb-dev nlohmann-json3-dev cmake ninja-build
# Debian's emscripten finds its node modules only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The core raises and catches C++ exceptions, which emscripten leaves out unless asked.
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_WERROR=ON \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_GUI=OFF -DQM_SYSTEM_DECODERS=OFF \
  -DCMAKE_CXX_FLAGS="-fexceptions" -DCMAKE_EXE_LINKER_FLAGS="-fexceptions" \
  "${launcher[@]}" >/dev/null
nice cmake --build build-web -j "${QM_JOBS:-2}" --target duvoduvo_page
site=build-web/site
rm -rf "$site"
mkdir -p "$site"
node web/assemble-page.mjs web/site build-web/web/duvoduvo.js "$site/index.html"
echo "build-web: the page is $site/index.html ($(gzip -9c "$site/index.html" | wc -c) bytes gzipped)"
