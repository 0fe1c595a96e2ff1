#!/usr/bin/env bash
# Installs what is needed, checks that includes keep the README's layer table,
# then builds and runs the whole test suite twice:
# a build with AddressSanitizer, LeakSanitizer and UBSan, and a normal build.
# In between, every libFuzzer target runs for a share of a few minutes, and
# the tests that start threads run under ThreadSanitizer.
#
# Its builds are its own (build/asan, build/fuzz, build/tsan, build/normal) and made to build
# fast on few cores: clang for the sanitizer builds, unity builds (a target's files compiled a
# batch at a time), and line tables for debug information, enough for sanitizer reports and
# stack traces; the test programs' own code is built without optimization (-O0), the code they
# test as the game ships. The normal build is the game's own compiler and optimization.
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of build and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
stage_name=""
stage_started=$SECONDS
# Ends the stage running (printing its time) and starts the next, if one is named.
stage() {
  if [ -n "$stage_name" ]; then
    local took=$((SECONDS - stage_started))
    echo "== $stage_name: $((took / 60)) min $((took % 60)) s =="
  fi
  stage_name=${1:-}
  stage_started=$SECONDS
  if [ -n "$stage_name" ]; then echo "== $stage_name =="; fi
}

stage "set-up"
tools/setup.sh
stage "layers"
python3 tools/check_layers.py
python3 tools/check_layers_test.py
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# What the system libraries that our code never calls leak is suppressed by the build itself
# (cmake/sanitizer_defaults.cpp); every other leak fails its test.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"

quick=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON
       "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
       "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
       -DHARROWMERE_TEST_CODE_FLAGS=-O0)
clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" "${quick[@]}" "$@" > /dev/null
}

stage "sanitized build"
configure build/asan "${clang[@]}" -DHARROWMERE_SANITIZE=ON -DHARROWMERE_BENCH=OFF
cmake --build build/asan -j "$jobs"
stage "sanitized tests"
ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 300

stage "fuzzing (about three minutes in all)"
FUZZ_TOTAL=180 tools/fuzz.sh

stage "thread sanitizer: the tests that start threads"
# They carry the CTest label "threads" (tests/CMakeLists.txt names them); the target
# thread_tests builds their programs and the game they start.
configure build/tsan "${clang[@]}" -DHARROWMERE_TSAN=ON -DHARROWMERE_BENCH=OFF
cmake --build build/tsan -j "$jobs" --target thread_tests
ctest --test-dir build/tsan -L threads -j "$jobs" --output-on-failure --timeout 600

stage "normal build"
configure build/normal
cmake --build build/normal -j "$jobs"
stage "normal tests"
ctest --test-dir build/normal -j "$jobs" --output-on-failure --timeout 300

stage
echo "== all done in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s =="
