#!/usr/bin/env bash
# Installs the Debian packages the build, the asset pipeline and the tests need.
# Quick and silent when everything is already there; safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri xvfb xauth x11-apps
  libstb-dev libbox2d-dev nlohmann-json3-dev libssl-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin python3-fonttools fonts-noto-cjk libvorbis-dev liblz4-dev
  clang libclang-rt-14-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  echo "bootstrap: this needs root; asking sudo"
  SUDO=(sudo)
else
  echo "bootstrap: missing packages and no sudo; install as root: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
