#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it on the demo data.
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

# The game shows its window on a desktop: without one it would end at once, so
# say so now, not after the build.
if [ -z "${SDL_VIDEODRIVER:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "tools/play.sh: no display to open the game's window on: neither DISPLAY nor" \
       "WAYLAND_DISPLAY is set. Run it from a desktop; to run the game without a window" \
       "on purpose, set SDL_VIDEODRIVER=offscreen." >&2
  exit 1
fi

tools/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target harrowmere
exec build/release/src/harrowmere "$@"
