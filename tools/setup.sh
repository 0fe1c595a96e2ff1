#!/usr/bin/env bash
# Installs every Debian package the project needs; skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  liblua5.1-0-dev libboost-dev
  libsdl2-dev libsdl2-image-dev libpng-dev libx11-dev libzip-dev zip
  libopenal-dev libsndfile1-dev libogg-dev libtheora-dev libvorbis-dev
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  clang
  xvfb xauth x11-utils
  python3-pil fonts-dejavu-core
)

updated=""
install_missing() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  ((${#missing[@]})) || return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  if [ -z "$updated" ]; then
    $sudo apt-get update -qq
    updated=1
  fi
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing "${PACKAGES[@]}"
# The fuzz targets link clang's sanitizer runtimes, packaged per compiler version
# (libclang-rt-14-dev beside clang 14 on Debian 12): take the one of the clang installed.
clang_major=$(clang -dumpversion)
install_missing "libclang-rt-${clang_major%%.*}-dev"
