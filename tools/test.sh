#!/usr/bin/env bash
# Installs what is needed, checks that includes keep the README's layer table,
# then builds and runs the whole test suite twice:
# a build with AddressSanitizer, LeakSanitizer and UBSan, and a normal build.
# In between, every libFuzzer target runs for a share of a few minutes, and
# the tests that start threads run under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
echo "== layers =="
python3 tools/check_layers.py
python3 tools/check_layers_test.py
jobs=$(nproc)
started=$SECONDS

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# What the system libraries that our code never calls leak is suppressed by the build itself
# (cmake/sanitizer_defaults.cpp); every other leak fails its test.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

echo "== sanitized build =="
run_suite build/asan -DHARROWMERE_SANITIZE=ON -DHARROWMERE_BENCH=OFF

echo "== fuzzing (about three minutes in all) =="
FUZZ_TOTAL=180 tools/fuzz.sh

echo "== thread sanitizer: the tests that start threads =="
# They carry the CTest label "threads" (tests/CMakeLists.txt names them); the target
# thread_tests builds their programs and the game they start.
tsan=build/tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROWMERE_TSAN=ON \
  -DHARROWMERE_BENCH=OFF > /dev/null
cmake --build "$tsan" -j "$jobs" --target thread_tests
ctest --test-dir "$tsan" -L threads -j "$jobs" --output-on-failure --timeout 600

echo "== normal build =="
run_suite build/release

echo "== all done in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s =="
