#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*.cpp) with clang and AddressSanitizer
# and runs each for a bounded time over its seeds (fuzz/<name>.seeds lists the
# seed folders). A crash fails the run; its input is kept in build/fuzz/artifacts.
#   tools/fuzz.sh [seconds per target, default 60] [target name ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
dir=build/fuzz
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHARROWMERE_FUZZ=ON -DHARROWMERE_TESTS=OFF -DHARROWMERE_BENCH=OFF > /dev/null

if (($#)); then
  targets=("$@")
else
  targets=()
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

for t in "${targets[@]}"; do
  cmake --build "$dir" --target "fuzz_$t" -j "$jobs"
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus" "$dir/artifacts"
  seeds=()
  if [ -f "fuzz/$t.seeds" ]; then
    while read -r folder; do
      if [ -n "$folder" ] && [ -d "$folder" ]; then seeds+=("$folder"); fi
    done < "fuzz/$t.seeds"
  fi
  options=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1
           -artifact_prefix="$dir/artifacts/$t-")
  if [ -f "fuzz/$t.dict" ]; then options+=(-dict="fuzz/$t.dict"); fi
  echo "== fuzzing $t for ${seconds}s =="
  ASAN_OPTIONS=detect_leaks=1 "$dir/fuzz/fuzz_$t" "${options[@]}" "$corpus" "${seeds[@]}"
done
