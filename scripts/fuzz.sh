#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 30), starting from the seed corpora in fuzz/corpus/<target>/. The picture fuzzer
# runs twice: with the system's decoders (build-fuzz/) and with the decoders and pre-checks
# of the Windows build (build-fuzz-stb/, -DQM_SYSTEM_DECODERS=OFF).
#   scripts/fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
source scripts/lib/build-options.sh
fuzz_options=("${qm_cmake_options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_BUILD_FUZZ=ON
  -DQM_SANITIZE=ON -DQM_BUILD_GUI=OFF -DQM_BUILD_TESTS=OFF)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzzer.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${fuzz_options[@]}" >/dev/null
ninja -C build-fuzz "${targets[@]}"
runs=()
for t in "${targets[@]}"; do runs+=("build-fuzz $t"); done
if [[ " ${targets[*]} " == *" picture_file_fuzzer "* ]]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz-stb "${fuzz_options[@]}" \
    -DQM_SYSTEM_DECODERS=OFF >/dev/null
  ninja -C build-fuzz-stb picture_file_fuzzer
  runs+=("build-fuzz-stb picture_file_fuzzer")
fi
status=0
for run in "${runs[@]}"; do
  read -r build t <<<"$run"
  work="$build/corpus/$t"
  mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  echo "== $t ($build): ${seconds}s"
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$build/$t-" \
      "$work" "${seeds[@]}" 2>"$build/$t.log"; then
    echo "!! $t found a problem; see $build/$t.log and $build/$t-*"
    tail -n 40 "$build/$t.log"
    status=1
  fi
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$build/$t.log" | sed "s/^/   /"
done
exit $status
