#!/usr/bin/env bash
# Installs what is missing, builds the program and every test twice (the normal build in
# build/, the core under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/)
# and runs all tests. The normal build builds every benchmark program too, so one that no
# longer compiles fails here. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
source scripts/lib/build-options.sh

jobs=${QM_JOBS:-$(nproc)}
failed=()

echo "== normal build (build/)"
cmake -S . -B build "${qm_cmake_options[@]}" -DQM_BUILD_BENCH=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --timeout "$qm_test_timeout" -j "$jobs" || failed+=("normal build")

echo "== sanitizer build (build-asan/)"
cmake -S . -B build-asan "${qm_cmake_options[@]}" -DQM_SANITIZE=ON -DQM_BUILD_GUI=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  ctest --test-dir build-asan --output-on-failure --timeout "$qm_test_timeout" -j "$jobs" || failed+=("sanitizer build")

if ((${#failed[@]} > 0)); then
  echo "Tests failed in: ${failed[*]}" >&2
  exit 1
fi
echo "All tests passed."
