#!/usr/bin/env bash
# Crash during a purchase: buys gallery pieces in a loop on one data folder
# and kills the buyer with SIGKILL at a random moment, KILLS times. After each
# kill a start of the game settles the folder and the purse must match the
# pieces exactly (every payment has its piece, every piece its payment).
# Prints the counts; exits 1 at the first purse that does not match.
#
#   scripts/soak-purchase.sh [BUYER] [ASSETS] [KILLS] [MAX_DELAY_MS]
set -uo pipefail

buyer=${1:-build/skyhop_purchase_soak}
assets=${2:-build/assets}
kills=${3:-1000}
max_delay_ms=${4:-400}

if [[ ! -x $buyer ]]; then
    echo "soak-purchase: no buyer at $buyer (make build first)" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/skyhop-soak-purchase-XXXXXX")
trap 'rm -rf "$work"' EXIT
data=$work/data

fund() {
    rm -rf "$data"
    mkdir -p "$data"
    "$buyer" --assets "$assets" --data-dir "$data" --fund >/dev/null || {
        echo "soak-purchase: the purse could not be filled" >&2
        exit 2
    }
}

pieces_of() { sed -n 's/^pieces \([0-9]*\) .*/\1/p' <<<"$1"; }

fund
pieces=0 bought=0 killed=0 early=0 open=0 rounds=1
for ((i = 1; i <= kills; ++i)); do
    "$buyer" --assets "$assets" --data-dir "$data" --buy >/dev/null 2>&1 &
    pid=$!
    delay_ms=$(((RANDOM * 32768 + RANDOM) % max_delay_ms + 1))
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then
        killed=$((killed + 1))
    else
        early=$((early + 1))
    fi
    wait "$pid" 2>/dev/null
    code=$?

    # A kill between the payment and its piece leaves the purchase's record.
    grep -q '"Reg_PiecePurchase"' "$data/prefs.json" 2>/dev/null && open=$((open + 1))
    report=$("$buyer" --assets "$assets" --data-dir "$data" --check 2>&1)
    if [[ $? -ne 0 ]]; then
        echo "soak-purchase: after kill $i (at ${delay_ms} ms) the purse does not match the pieces:" >&2
        echo "$report" >&2
        exit 1
    fi
    now=$(pieces_of "$report")
    bought=$((bought + now - pieces))
    pieces=$now
    if [[ $code -eq 3 ]] || grep -q 'every piece' <<<"$report"; then
        fund
        pieces=0 rounds=$((rounds + 1))
    fi
done

echo "soak-purchase: $kills starts, $killed killed mid-purchase loop, $early ended before the kill;" \
    "$bought pieces bought over $rounds folder(s), $open kills fell inside a purchase and were settled;" \
    "the purse matched the pieces after every kill"
