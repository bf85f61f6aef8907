#!/usr/bin/env bash
# Keeps each platform's code in its own folder under engine/platform/:
#  - no SDL, EGL, OpenGL ES, OpenAL or Emscripten header is included anywhere else
#    but in the platforms' own tests (tests/unit/platform_*);
#  - the engine outside engine/platform/ uses none of the system interfaces only
#    a desktop has (processes, file locks, the account database, network
#    interfaces, signals, libraries opened at run time). Plain file calls
#    (open, fstat, fsync) stay allowed: every target, the browser's file
#    system included, has them.
# Prints each offending line and exits 1; exits 0 when the layers hold.
#
#   scripts/check-platform-layers.sh [SOURCE_DIR]
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

status=0
report() {
    local what="$1" hits="$2"
    if [[ -n "$hits" ]]; then
        echo "$what:"
        echo "$hits"
        status=1
    fi
}

sources=(engine game content app tools tests bench)
platform_headers='#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_.]|EGL/|GLES[0-9]*/|AL/|emscripten[/.])'
hits=$(grep -rnE --include='*.c' --include='*.cpp' --include='*.h' "$platform_headers" "${sources[@]}" |
    grep -vE '^(engine/platform/|tests/unit/platform_)' || true)
report "platform headers outside engine/platform/ and its tests" "$hits"

desktop_headers='#[[:space:]]*include[[:space:]]*<(spawn|pwd|grp|ifaddrs|dlfcn|signal|poll|termios)\.h>|#[[:space:]]*include[[:space:]]*<(sys/(wait|file|socket|mman|ioctl)|net/|netinet/|arpa/)'
desktop_calls='(^|[^[:alnum:]_.>])(::)?(posix_spawnp?|fork|execv[pe]?|waitpid|flock|getpwuid(_r)?|getifaddrs|dlopen|sigaction|kill)[[:space:]]*\('
hits=$(grep -rnE --include='*.c' --include='*.cpp' --include='*.h' "$desktop_headers|$desktop_calls" engine |
    grep -v '^engine/platform/' || true)
report "desktop-only system calls in engine/ outside engine/platform/" "$hits"

exit $status
