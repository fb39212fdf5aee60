#!/usr/bin/env bash
# Builds the program and the app tests with ThreadSanitizer in build-tsan/ and runs the
# tests that run several imports at once (the batch) and the long options. Any data race
# makes the program exit with 66 and print a report, which fails the tests.
#   scripts/tsan.sh [GTEST_FILTER]
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-Batch.*:LongOptions.*}"
source scripts/lib/build-options.sh
build=build-tsan
cmake -S . -B "$build" "${qm_cmake_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TSAN=ON \
  -DQM_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j "${QM_JOBS:-2}" --target duvoduvo quillmate_app_tests
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:exitcode=66:second_deadlock_stack=1}" \
  "$build/tests/quillmate_app_tests" --gtest_filter="$filter"
