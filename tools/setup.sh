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
  clang libclang-rt-14-dev
  xvfb xauth x11-utils
  python3-pil fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
