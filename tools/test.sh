#!/usr/bin/env bash
# Installs what is needed, checks that includes keep the README's layer table, then builds and
# tests the game in the forms that catch what the others cannot:
# - the sanitized build (build/asan): clang with AddressSanitizer, LeakSanitizer and UBSan, and
#   libFuzzer's coverage, so that it builds the fuzz targets too; every library and program is
#   one unity batch (all its sources compiled as one), so a name local to a file that another
#   file of the same target repeats does not compile. The whole suite runs in it, then every
#   fuzz target for a share of three minutes.
# - the ThreadSanitizer build (build/tsan), which no other sanitizer may share: the tests that
#   start threads and what they run.
# - the normal build (build/normal): the game exactly as tools/play.sh builds it (the compiler,
#   build type and flags a plain configure gives, each source compiled on its own, so a missing
#   include fails here), and the whole suite in it. Benchmarks are left out: nothing here runs
#   them.
# The sanitizer builds take line tables (-g1) for debug information, enough for their reports;
# every build compiles the test programs' own sources and helpers without optimization (-O0)
# and with line tables only, as the code they test is built as the game ships and they build
# several times faster so.
# Each stage prints its minutes. CMAKE_BUILD_PARALLEL_LEVEL sets the number of build and test
# jobs (default: every core).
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

# The sanitizer builds: quick to build, line tables for debug information.
sanitized=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON
           "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
           "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
           -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
           -DHARROWMERE_TEST_CODE_FLAGS=-O0 -DHARROWMERE_BENCH=OFF)

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" > /dev/null
}

stage "sanitized build"
configure build/asan "${sanitized[@]}" -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
  -DHARROWMERE_SANITIZE=ON -DHARROWMERE_FUZZ=ON
cmake --build build/asan -j "$jobs"
stage "sanitized tests"
ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 300

stage "fuzzing (about three minutes in all)"
FUZZ_TOTAL=180 FUZZ_BUILD_DIR=build/asan tools/fuzz.sh

stage "thread sanitizer: the tests that start threads"
# They carry the CTest label "threads" (tests/CMakeLists.txt names them); the target
# thread_tests builds their programs and the game they start.
configure build/tsan "${sanitized[@]}" -DHARROWMERE_TSAN=ON
cmake --build build/tsan -j "$jobs" --target thread_tests
ctest --test-dir build/tsan -L threads -j "$jobs" --output-on-failure --timeout 600

stage "normal build"
# tools/play.sh's configure; the options only leave out the benchmarks and build the test
# programs' own sources quicker, neither of which changes how the game is built.
configure build/normal -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROWMERE_BENCH=OFF \
  "-DHARROWMERE_TEST_CODE_FLAGS=-O0 -g1"
cmake --build build/normal -j "$jobs"
stage "normal tests"
ctest --test-dir build/normal -j "$jobs" --output-on-failure --timeout 300

stage
echo "== all done in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s =="
