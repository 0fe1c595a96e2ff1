#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it on the demo data.
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of build jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

# The game shows its window on a desktop: without one it would end at once,
# so say so now, not after the build. SDL_VIDEODRIVER names the way on purpose
# (offscreen: no window at all).
if [ -z "${SDL_VIDEODRIVER:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "tools/play.sh: no display to open the game's window on: neither DISPLAY nor" \
       "WAYLAND_DISPLAY is set. Run it from a desktop; to run the game without a window" \
       "on purpose, set SDL_VIDEODRIVER=offscreen." >&2
  exit 1
fi

# A display named must also answer (a desktop closed since, an ssh login's
# forwarding gone): the game opens its window on the first that does.
x_answers() {
  [ -n "${DISPLAY:-}" ] && timeout 10 xdpyinfo > /dev/null 2>&1
}
wayland_answers() {
  [ -n "${WAYLAND_DISPLAY:-}" ] || return 1
  local socket=$WAYLAND_DISPLAY
  case $socket in
    /*) ;;
    *) socket=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket ;;
  esac
  if command -v python3 > /dev/null; then
    python3 -c 'import socket, sys
s = socket.socket(socket.AF_UNIX)
s.settimeout(10)
s.connect(sys.argv[1])' "$socket" 2> /dev/null
  else
    [ -S "$socket" ]
  fi
}
display_checked=""
check_display() {
  display_checked=1
  [ -n "${SDL_VIDEODRIVER:-}" ] && return 0
  x_answers && return 0
  wayland_answers && return 0
  local named=""
  [ -n "${DISPLAY:-}" ] && named="DISPLAY=$DISPLAY"
  [ -n "${WAYLAND_DISPLAY:-}" ] && named="${named:+$named, }WAYLAND_DISPLAY=$WAYLAND_DISPLAY"
  echo "tools/play.sh: the display does not answer ($named): the game could not" \
       "open its window there. Run it from a desktop session; to run the game without a" \
       "window on purpose, set SDL_VIDEODRIVER=offscreen." >&2
  exit 1
}
# xdpyinfo (x11-utils) comes with the packages below: on a machine that has
# it already the check comes before they are looked at.
if [ -z "${DISPLAY:-}" ] || command -v xdpyinfo > /dev/null; then check_display; fi

tools/setup.sh
[ -n "$display_checked" ] || check_display
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build/release -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target harrowmere
exec build/release/src/harrowmere "$@"
