#!/usr/bin/env bash
# Installs the Debian packages the build, the asset pipeline and the tests need.
# Quick and silent when everything is already there; safe to run again.
#
#   scripts/bootstrap.sh        the desktop build and its tests
#   scripts/bootstrap.sh web    also the browser build: Emscripten, Node and
#                               Chromium from Debian, Debian's source packages
#                               of the libraries (built for WebAssembly by
#                               scripts/web-deps.sh) and the browser test
#                               driver, pinned by tests/web/package-lock.json;
#                               the WebP and Ogg encoders of the site
set -euo pipefail

WEB=0
[ "${1:-}" = web ] && WEB=1

PACKAGES=(
  build-essential cmake pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri xvfb xauth x11-apps xdotool
  libstb-dev libbox2d-dev nlohmann-json3-dev libssl-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin python3-fonttools fonts-noto-cjk libvorbis-dev libopusfile-dev liblz4-dev
  clang libclang-rt-14-dev
)
if [ $WEB = 1 ]; then
  # webp, libavif-bin, pngquant, vorbis-tools and opus-tools: the site's pictures (their
  # palettes) and sounds (scripts/web-site.mjs).
  PACKAGES+=(emscripten chromium dpkg-dev webp libavif-bin pngquant vorbis-tools opus-tools)
  # Any Node 18 or newer will do; Debian's when there is none.
  command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
  command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "bootstrap: this needs root; run as root: $*" >&2
    exit 1
  fi
}

# The web libraries are built from Debian's own sources: apt needs the source
# lines of the archives it already uses.
web_sources() {
  if [ -n "$(apt-get source --print-uris -qq libsdl2 2>/dev/null)" ]; then
    return
  fi
  local list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$list" ]; then
    echo "bootstrap: adding the source lines of $list"
    sed 's/^Types: deb$/Types: deb-src/' "$list" | as_root tee /etc/apt/sources.list.d/skyhop-deb-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    echo "bootstrap: adding the source lines of /etc/apt/sources.list"
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/skyhop-deb-src.list >/dev/null
  fi
  as_root apt-get update -qq
}

web_driver() {
  local dir
  dir="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if [ ! -f "$dir/node_modules/.package-lock.json" ] || ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.lock-installed"; then
    echo "bootstrap: installing the browser test driver (tests/web/package-lock.json)"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$dir/node_modules/.lock-installed"
  fi
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  if [ $WEB = 1 ]; then
    web_sources
    web_driver
  fi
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
if [ $WEB = 1 ]; then
  web_sources
  web_driver
fi
