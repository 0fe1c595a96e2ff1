#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*.cpp) with clang and AddressSanitizer
# and runs each for a bounded time over its seeds (fuzz/<name>.seeds lists the
# seed folders, fuzz/<name>.max_len a longer input limit than 4096 bytes; an
# input that once failed is kept in fuzz/seeds/<name>). A crash,
# a leak or a hang fails the run; its input is kept in the
# build's artifacts folder (build/fuzz/artifacts).
#   tools/fuzz.sh [seconds per target, default 60] [target name ...]
#   FUZZ_TOTAL=S tools/fuzz.sh   shares S seconds among all targets (at least 10 each)
#   FUZZ_BUILD_DIR=D tools/fuzz.sh   builds and runs them in the build D, configured with
#     -DHARROWMERE_FUZZ=ON (tools/test.sh's sanitized build), instead of build/fuzz
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
if [ -n "${FUZZ_TOTAL:-}" ]; then
  count=$(ls fuzz/*.cpp | wc -l)
  seconds=$((FUZZ_TOTAL / count))
  if ((seconds < 10)); then seconds=10; fi
fi
dir=${FUZZ_BUILD_DIR:-build/fuzz}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# Line tables are all a crash report needs, and build much faster than full debug information.
if [ -z "${FUZZ_BUILD_DIR:-}" ]; then
  cmake -S . -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DHARROWMERE_FUZZ=ON -DHARROWMERE_TESTS=OFF -DHARROWMERE_BENCH=OFF > /dev/null
fi

if (($#)); then
  targets=("$@")
else
  targets=()
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

fuzzers=()
for t in "${targets[@]}"; do fuzzers+=("fuzz_$t"); done
cmake --build "$dir" --target "${fuzzers[@]}" -j "$jobs"

for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus" "$dir/artifacts"
  seeds=()
  if [ -d "fuzz/seeds/$t" ]; then seeds+=("fuzz/seeds/$t"); fi
  if [ -f "fuzz/$t.seeds" ]; then
    while read -r folder; do
      if [ -n "$folder" ] && [ -d "$folder" ]; then seeds+=("$folder"); fi
    done < "fuzz/$t.seeds"
  fi
  max_len=4096
  if [ -f "fuzz/$t.max_len" ]; then max_len=$(cat "fuzz/$t.max_len"); fi
  options=(-max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=2048
           -print_final_stats=1 -artifact_prefix="$dir/artifacts/$t-")
  if [ -f "fuzz/$t.dict" ]; then options+=(-dict="fuzz/$t.dict"); fi
  echo "== fuzzing $t for ${seconds}s =="
  # Damaged inputs print their error texts by the thousand: the full output
  # goes to a log, shown when the target fails.
  log="$dir/$t.log"
  if ! ASAN_OPTIONS=detect_leaks=1 "$dir/fuzz/fuzz_$t" "${options[@]}" "$corpus" "${seeds[@]}" \
      > "$log" 2>&1; then
    grep -v '^src\\' "$log" | tail -n 120
    echo "fuzz_$t failed: input kept in $dir/artifacts, full output in $log"
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE|^Done ' "$log" || true
done
