#!/usr/bin/env bash
# Crash during saving: plays autoplay runs on one data folder and kills the
# game with SIGKILL at a random moment, KILLS times. After each kill every
# save file and the preference store must still load (nothing damaged,
# nothing kept aside) and gold, best score and finished runs must never go
# backwards. Prints the counts; exits 1 at the first broken promise.
#
#   scripts/soak.sh [SKYHOP] [KILLS] [MAX_DELAY_MS]
set -uo pipefail

bin=${1:-build/skyhop}
kills=${2:-200}
max_delay_ms=${3:-1500}

if [[ ! -x $bin ]]; then
    echo "soak: no game at $bin (make build first)" >&2
    exit 2
fi

data=$(mktemp -d "${TMPDIR:-/tmp}/skyhop-soak-XXXXXX")
trap 'rm -rf "$data"' EXIT

# The value a line "  Reg_Key = 123" of the save dump gives, or 0 while the
# key is not written yet.
value_of() {
    local key=$1 dump=$2 line
    line=$(grep -E "^  $key = " <<<"$dump" || true)
    if [[ -z $line ]]; then
        echo 0
    else
        echo "${line##* = }"
    fi
}

gold=0 best=0 runs=0 killed=0 early=0
for ((i = 1; i <= kills; ++i)); do
    "$bin" --headless --autoplay --runs 1000000 --seed "$i" --data-dir "$data" >/dev/null 2>&1 &
    pid=$!
    delay_ms=$((RANDOM * 32768 + RANDOM))
    delay_ms=$((delay_ms % max_delay_ms + 1))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then
        killed=$((killed + 1))
    else
        early=$((early + 1))
    fi
    wait "$pid" 2>/dev/null

    dump=$("$bin" save dump --data-dir "$data" 2>&1)
    if grep -q "cannot be read\|kept aside\|\.bad" <<<"$dump"; then
        echo "soak: after kill $i (at ${delay_ms} ms) a file does not load:" >&2
        echo "$dump" >&2
        exit 1
    fi
    ls "$data" | grep -q '\.bad$' && { echo "soak: after kill $i a file was kept aside as damaged" >&2; ls -l "$data" >&2; exit 1; }

    new_gold=$(value_of Reg_Gold "$dump")
    new_best=$(value_of Reg_BestScore "$dump")
    new_runs=$(value_of Reg_InGameCount "$dump")
    for number in "$new_gold" "$new_best" "$new_runs"; do
        if ! [[ $number =~ ^-?[0-9]+$ ]]; then
            echo "soak: after kill $i a counter is not a number:" >&2
            echo "$dump" >&2
            exit 1
        fi
    done
    if ((new_gold < gold || new_best < best || new_runs < runs)); then
        echo "soak: after kill $i (at ${delay_ms} ms) a counter went backwards:" \
            "gold $gold -> $new_gold, best $best -> $new_best, runs $runs -> $new_runs" >&2
        exit 1
    fi
    gold=$new_gold best=$new_best runs=$new_runs
done

echo "soak: $kills starts, $killed killed mid-play, $early ended before the kill;" \
    "every file loaded after each; runs $runs, gold $gold, best score $best, never backwards"
