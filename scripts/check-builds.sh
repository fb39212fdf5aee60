#!/usr/bin/env bash
# Builds the programs the way users and packagers do: GCC Release (-O3) and Debug, Clang
# Release, and GCC with Debian's hardening flags. Warnings are errors here (QM_WERROR), so
# the code stays quiet under every optimiser; a packager's build never turns them on. Only
# the programs are built, not the tests.
#   scripts/check-builds.sh [BUILD_ROOT]      (default: build-check/)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build-options.sh
root=${1:-build-check}
jobs=${QM_JOBS:-$(nproc)}
hardening="-D_FORTIFY_SOURCE=2 -O2 -fstack-protector-strong -Wformat -Werror=format-security"

build() {
  local name=$1
  shift
  echo "== $name"
  cmake -S . -B "$root/$name" "${qm_cmake_options[@]}" -DQM_BUILD_TESTS=OFF "$@" >/dev/null
  local targets=(duvoduvo)
  # The window program too, where Qt is installed.
  if grep -q 'duvoduvo-window' "$root/$name/build.ninja"; then targets+=(duvoduvo-window); fi
  cmake --build "$root/$name" -j "$jobs" --target "${targets[@]}"
}

build gcc-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
build gcc-debug -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
build clang-release -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang
build gcc-hardened -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
  "-DCMAKE_CXX_FLAGS=$hardening" "-DCMAKE_C_FLAGS=$hardening"
echo "All builds succeeded."
