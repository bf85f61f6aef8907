#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from Debian's own source
# packages: the same versions the desktop build links, compiled by Emscripten.
# Emscripten's ports would download their sources at build time, which a build
# here must never do.
#
#   scripts/web-deps.sh DEPS_DIR
#
# Sources land in DEPS_DIR/src, installs in DEPS_DIR/prefix. Each library leaves
# a stamp, so a second run (and every web build after the first) takes a
# second; remove DEPS_DIR to start over.
set -euo pipefail

DEPS_DIR=$(realpath -m "${1:?usage: web-deps.sh DEPS_DIR}")
SRC="$DEPS_DIR/src"
PREFIX="$DEPS_DIR/prefix"
JOBS=${JOBS:-8}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$SRC" "$PREFIX"

# Everything the libraries are built with; a change here rebuilds them all.
COMMON_FLAGS="-O2"
RECIPE_ID="1 $COMMON_FLAGS $(emcc --version | head -1)"

log() { echo "web-deps: $*"; }

# Unpacks a Debian source package (with Debian's patches applied) once and
# prints its folder.
fetch() {
  local pkg=$1
  local dir
  dir=$(find "$SRC" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    log "fetching the source of $pkg" >&2
    (cd "$SRC" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "web-deps: apt-get source $pkg failed (is there a deb-src line? run scripts/bootstrap.sh web)" >&2
      exit 1
    }
    dir=$(find "$SRC" -mindepth 1 -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  fi
  echo "$dir"
}

# cmake_dep NAME SOURCE_SUBDIR [cmake options...]: configure, build and install
# one library unless its stamp says it is there already.
cmake_dep() {
  local name=$1 srcdir=$2
  shift 2
  local stamp="$DEPS_DIR/stamps/$name"
  if [ -n "${WEB_DEPS_ONLY:-}" ] && [[ " $WEB_DEPS_ONLY " != *" $name "* ]]; then
    return
  fi
  # A library's own options are part of its stamp: changing them rebuilds it.
  local recipe="$RECIPE_ID $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
    return
  fi
  log "building $name"
  local build="$DEPS_DIR/build/$name"
  rm -rf "$build"
  emcmake cmake -S "$srcdir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_C_FLAGS="$COMMON_FLAGS" -DCMAKE_CXX_FLAGS="$COMMON_FLAGS" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$DEPS_DIR/$name.log" 2>&1 ||
    { tail -30 "$DEPS_DIR/$name.log"; exit 1; }
  cmake --build "$build" -j "$JOBS" >>"$DEPS_DIR/$name.log" 2>&1 || { tail -30 "$DEPS_DIR/$name.log"; exit 1; }
  cmake --install "$build" >>"$DEPS_DIR/$name.log" 2>&1 || { tail -30 "$DEPS_DIR/$name.log"; exit 1; }
  mkdir -p "$DEPS_DIR/stamps"
  echo "$recipe" >"$stamp"
}

# autotools_dep NAME SOURCE_DIR [configure options...]: the same for a library
# that Debian's source builds only with its configure script.
autotools_dep() {
  local name=$1 srcdir=$2
  shift 2
  local stamp="$DEPS_DIR/stamps/$name"
  if [ -n "${WEB_DEPS_ONLY:-}" ] && [[ " $WEB_DEPS_ONLY " != *" $name "* ]]; then
    return
  fi
  local recipe="$RECIPE_ID $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
    return
  fi
  log "building $name"
  local build="$DEPS_DIR/build/$name"
  rm -rf "$build"
  mkdir -p "$build"
  # Their config.sub predates WebAssembly: the build says it crosses to a
  # 32-bit machine like it, so that configure runs nothing it compiled.
  # emconfigure points pkg-config at its own folders and adds EM_PKG_CONFIG_PATH.
  (cd "$build" && CFLAGS="$COMMON_FLAGS" EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" emconfigure "$srcdir/configure" --prefix="$PREFIX" \
    --host=i686-pc-linux-gnu --disable-shared --enable-static "$@") >"$DEPS_DIR/$name.log" 2>&1 ||
    { tail -30 "$DEPS_DIR/$name.log"; exit 1; }
  emmake make -C "$build" -j "$JOBS" >>"$DEPS_DIR/$name.log" 2>&1 || { tail -30 "$DEPS_DIR/$name.log"; exit 1; }
  make -C "$build" install >>"$DEPS_DIR/$name.log" 2>&1 || { tail -30 "$DEPS_DIR/$name.log"; exit 1; }
  mkdir -p "$DEPS_DIR/stamps"
  echo "$recipe" >"$stamp"
}

cmake_dep sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
# FreeType with only the modules the game's faces need (web-ftmodule.h); a
# change of that list builds it again.
FREETYPE_SRC=$(fetch freetype)
FREETYPE_MODULES="$(dirname "$(realpath "$0")")/web-ftmodule.h"
cmp -s "$FREETYPE_MODULES" "$FREETYPE_SRC/include/freetype/config/ftmodule.h" ||
  cp "$FREETYPE_MODULES" "$FREETYPE_SRC/include/freetype/config/ftmodule.h"
RECIPE_ID="$RECIPE_ID modules $(sha256sum <"$FREETYPE_MODULES" | cut -c1-12)" \
  cmake_dep freetype "$FREETYPE_SRC" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_dep sdl2_ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Most of the libraries below only ask the compiler whether headers exist:
# their checks need no linking, which is most of each check's time here.
QUICK=(-DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY)
# libogg sizes its integer types by reading them out of a compiled object,
# which CMake cannot do with a WebAssembly one: WebAssembly's sizes, given.
OGG_SIZES=()
for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
  OGG_SIZES+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
done
cmake_dep ogg "$(fetch libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${OGG_SIZES[@]}"
# The web's music is Ogg Opus: libopus decodes it (in floating point, which
# WebAssembly does at full speed; no x86 extensions), opusfile reads the Ogg
# pages, trims the encoder's delay and seeks (without its network streaming,
# which the page never uses). The web's Vorbis, the effects, is stb's, in the
# mixer: no libvorbis.
# (Debian's opus source lacks a file its CMake build includes: its configure.)
autotools_dep opus "$(fetch opus)" --disable-doc --disable-extra-programs --disable-intrinsics --disable-rtcd \
  --disable-asm --disable-stack-protector
autotools_dep opusfile "$(fetch opusfile)" --disable-http --disable-examples --disable-doc
# The mixer decodes the effects (Ogg Vorbis through stb, and Opus, should an
# effect be one, through the opusfile above); the game streams the music itself.
cmake_dep sdl2_mixer "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=ON -DSDL2MIXER_OPUS_SHARED=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
cmake_dep lz4 "$(fetch lz4)/build/cmake" "${QUICK[@]}" -DLZ4_BUILD_CLI=OFF -DLZ4_BUILD_LEGACY_LZ4C=OFF -DBUILD_STATIC_LIBS=ON
cmake_dep box2d "$(fetch box2d)" "${QUICK[@]}" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# fmt reports bad formats by throwing, which the game builds with.
cmake_dep fmt "$(fetch fmtlib)" "${QUICK[@]}" -DFMT_TEST=OFF -DFMT_DOC=OFF "-DCMAKE_CXX_FLAGS=$COMMON_FLAGS -fexceptions"
cmake_dep nlohmann_json "$(fetch nlohmann-json3)" "${QUICK[@]}" -DJSON_BuildTests=OFF -DJSON_Install=ON
cmake_dep cli11 "$(fetch cli11)" "${QUICK[@]}" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF

# stb ships headers only: the build compiles the image coder from them.
stb=$(fetch libstb)
if [ ! -f "$PREFIX/include/stb/stb_image.h" ]; then
  mkdir -p "$PREFIX/include/stb"
  cp "$stb"/stb_image.h "$stb"/stb_image_write.h "$stb"/stb_vorbis.c "$PREFIX/include/stb/"
fi
# What the engine asks pkg-config for, as the browser has it: stb's headers
# (the web platform compiles the coders), and OpenGL ES 3.0, which Emscripten
# itself provides as WebGL 2.
mkdir -p "$PREFIX/lib/pkgconfig"
cat >"$PREFIX/lib/pkgconfig/stb.pc" <<PC
Name: stb
Description: stb single-file libraries (headers)
Version: 0
Cflags: -I$PREFIX/include/stb
PC
cat >"$PREFIX/lib/pkgconfig/glesv2.pc" <<PC
Name: glesv2
Description: OpenGL ES 3.0 as Emscripten's WebGL 2
Version: 3.0
Cflags:
Libs:
PC
log "ready in $PREFIX"
