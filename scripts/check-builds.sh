#!/usr/bin/env bash
# Builds the programs the way users and packagers do: GCC Release and Debug, Clang Release,
# and GCC with Debian's hardening flags, each with warnings as errors (QM_WERROR) and
# without (what a packager gets). Only the programs are built, not the tests.
#   scripts/check-builds.sh [BUILD_ROOT]      (default: build-check/)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build-options.sh
root=${1:-build-check}
jobs=${QM_JOBS:-$(nproc)}
hardening="-D_FORTIFY_SOURCE=2 -O2 -fstack-protector-strong -Wformat -Werror=format-security"

targets=(duvoduvo)
if cmake --find-package -DNAME=Qt6 -DCOMPILER_ID=GNU -DLANGUAGE=CXX -DMODE=EXIST >/dev/null 2>&1 ||
    [[ -d /usr/lib/x86_64-linux-gnu/cmake/Qt6 ]]; then
  targets+=(duvoduvo-window)
fi

build() {
  local name=$1
  shift
  echo "== $name"
  cmake -S . -B "$root/$name" "${qm_cmake_options[@]}" -DQM_BUILD_TESTS=OFF "$@" >/dev/null
  cmake --build "$root/$name" -j "$jobs" --target "${targets[@]}"
}

build gcc-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
build gcc-debug -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
build clang-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang
build gcc-hardened -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
  "-DCMAKE_CXX_FLAGS=$hardening" "-DCMAKE_C_FLAGS=$hardening"
# -O3 everywhere: the optimiser's extra inlining must not bring warnings either.
build gcc-o3 -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
  -DCMAKE_CXX_FLAGS_RELEASE=-O3
echo "All builds succeeded."
