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
tsan=build/tsan
cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROWMERE_TSAN=ON \
  -DHARROWMERE_BENCH=OFF > /dev/null
cmake --build "$tsan" -j "$jobs" --target test_online test_script test_audio test_engine_core test_game harrowmere
# The hall-of-fame sender's worker, also as the scripts start and poll it; the audio thread; the frame
# loop, whose engine runs the audio thread; the single-instance signal and closing, in the real program.
(cd "$tsan/tests" &&
  timeout 600 ./test_online &&
  timeout 600 ./test_script --gtest_filter='HallOfFameFunctions.*' &&
  timeout 600 ./test_audio &&
  timeout 600 ./test_engine_core --gtest_filter='FrameLoop.*:EngineMisc.*' &&
  timeout 600 ./test_game --gtest_filter='GameInstance.*:GameExit.*:-GameExit.NormalRunStaysFlat*')

echo "== normal build =="
run_suite build/release

echo "== all done in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s =="
