#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite twice:
# a normal build and a build with AddressSanitizer and UBSan; in between, each
# libFuzzer target runs for a bounded time and the hall-of-fame client's tests
# run under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
jobs=$(nproc)

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

echo "== sanitized build =="
run_suite build/asan -DHARROWMERE_SANITIZE=ON -DHARROWMERE_BENCH=OFF
echo "== fuzzing (about a minute) =="
tools/fuzz.sh 60
echo "== online tests under ThreadSanitizer =="
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROWMERE_THREAD_SANITIZE=ON \
  -DHARROWMERE_BENCH=OFF > /dev/null
cmake --build build/tsan -j "$jobs" --target test_online
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/test_online
echo "== normal build =="
run_suite build/release
