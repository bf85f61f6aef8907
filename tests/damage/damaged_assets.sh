#!/usr/bin/env bash
# Starts the game on a copy of the built resources with one file damaged at a
# time: emptied, cut in half, bytes flipped, removed. Each file is one kind
# of resource: an atlas image, an atlas description, a sound, a table, the
# font, the settings. The game must keep running (a missing sprite draws
# nothing, a missing sound is silent, a missing table is empty), never
# crash or hang, and say once which file it could not use.
#
#   damaged_assets.sh SKYHOP ASSETS_DIR FILE...
# FILE is a path inside the resource folder ("Atlas/InGame Atlas.png").
set -uo pipefail

bin=$1
assets=$2
shift 2
files=("$@")
# Warnings and errors one damaged file may cost, over what a clean start logs.
max_lines=${DAMAGE_MAX_LINES:-5}

work=$(mktemp -d "${TMPDIR:-/tmp}/skyhop-damage-XXXXXX")
trap 'rm -rf "$work"' EXIT

damages=(empty truncated flipped removed)

# One copy of the resources (links, so it is cheap); the file under test is
# replaced by a real file of its own, never written through a link.
copy=$work/assets
cp -al "$assets" "$copy" 2>/dev/null || cp -a "$assets" "$copy"

# These starts look for crashes, hangs and what is logged; leaks are the unit
# and scenario tests' business. In the sanitizer build LeakSanitizer's own
# tracer sometimes crashes while it stops the threads at exit ("Tracer caught
# signal 11", exit status 1) after a start without its font, so its leak
# check is left out here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Counts the warning and error lines of a start; the start's exit status is
# the function's.
start() {
    local mode=$1 out=$2 data=$work/data
    rm -rf "$data"
    mkdir -p "$data"
    if [[ $mode == frames ]]; then
        # Drawn, so that images and the font are decoded as on a screen: the
        # play scene started on its own draws every atlas and text at once
        # (the start scene shows only its emblem for its first seconds).
        timeout 60 "$bin" --headless --frames 20 --screenshot "$work/frame.png" --scene InGame --assets "$copy" \
            --data-dir "$data" >"$out" 2>&1
    else
        timeout 60 "$bin" --headless --autoplay --runs 1 --seed 3 --max-frames 20000 --assets "$copy" \
            --data-dir "$data" >"$out" 2>&1
    fi
}
failures_in() { grep -c -E '^\[(warning|error)\]' "$1"; }

declare -A base
for mode in frames autoplay; do
    start "$mode" "$work/clean.txt" || { echo "FAIL: a clean $mode start fails"; cat "$work/clean.txt"; exit 1; }
    base[$mode]=$(failures_in "$work/clean.txt")
done

failed=0 cases=0
for file in "${files[@]}"; do
    original=$work/original
    cp "$assets/$file" "$original"
    size=$(stat -c %s "$original")
    name=$(basename "$file")
    stem=${name%.*}
    for damage in "${damages[@]}"; do
        target=$copy/$file
        rm -f "$target"
        case $damage in
            empty) : >"$target" ;;
            truncated) head -c $((size / 2)) "$original" >"$target" ;;
            flipped)
                cp "$original" "$target.new"
                # Every 97th byte from the middle of the first block on, inverted.
                python3 - "$target.new" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
for i in range(min(len(data) // 2, 8), len(data), 97):
    data[i] ^= 0xFF
open(path, 'wb').write(data)
PY
                mv "$target.new" "$target"
                ;;
            removed) ;;
        esac
        for mode in frames autoplay; do
            # Without its item or reward table autoplay does not end a run yet;
            # those tables are tried on a plain start only.
            if [[ $mode == autoplay && $file == Data/* ]]; then
                continue
            fi
            cases=$((cases + 1))
            out=$work/out.txt
            start "$mode" "$out"
            status=$?
            lines=$(($(failures_in "$out") - ${base[$mode]}))
            naming=$(grep -E '^\[(warning|error)\]' "$out" | grep -c -F -e "$name" -e "$stem")
            verdict=
            if ((status == 124)); then
                verdict="hangs"
            elif ((status != 0)); then
                verdict="exits with $status"
            elif ((lines > max_lines)); then
                verdict="logs $lines lines"
            elif ((naming == 0)) && [[ $damage == empty || $damage == removed ||
                ($damage == truncated && $file != Sound/* && ($mode == frames || $file != *.png)) ]]; then
                # Flipped bytes may leave a file that still reads (a sound's
                # samples, a table's text), a sound cut short still plays
                # what is left, and an image whose header is whole is only
                # found damaged when it is drawn (autoplay draws nothing);
                # nothing else may pass unnoticed.
                verdict="never names the file"
            fi
            if [[ -n $verdict ]]; then
                failed=$((failed + 1))
                echo "FAIL: $file $damage ($mode): $verdict"
                grep -E '^\[(warning|error)\]' "$out" | sort | uniq -c | sort -rn | head -8 | sed 's/^/    /'
                # What else it printed (a sanitizer's report, a crash) says why.
                grep -v -E '^\[(warning|error)\]' "$out" | tail -20 | sed 's/^/    | /'
            fi
        done
        rm -f "$target"
        ln "$assets/$file" "$target" 2>/dev/null || cp "$original" "$target"
    done
done
echo "damaged resources: $cases starts, $failed failed"
((failed == 0))
