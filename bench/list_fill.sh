#!/usr/bin/env bash
# Choosing the Music node of large simulated devices, first into empty lists and then again
# (a refill): the program's list against two floors and the stock wxDataViewListCtrl.
#   floor:       bare virtual-model lists doing the same work (every text, a full row copy);
#   precomputed: the same lists painting texts made beforehand (the toolkit alone);
#   stock:       wxDataViewListCtrl, rows appended one by one.
# In-process times until painted; refill is the median of the later choices; peak resident
# memory of each process, the device's music list included. The last line is the ratio of
# ours to the precomputed floor at the largest size (100,000 items by default).
#   bench/list_fill.sh [BUILD_DIR] [ITEMS...]     (default: build, 30000 100000)
set -euo pipefail
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(30000 100000)
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # mode list repeat -> "first_ms refill_ms peak_mib"
    local cmd=("$bin/list_fill_bench" --list "$2" --mode "$1" --repeat "$3")
    if [ -z "${DISPLAY:-}" ]; then cmd=(xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "${cmd[@]}"); fi
    "${cmd[@]}" | awk '/ first / {f = $3} / refill / {r = $3} / peak / {m = $3} END {print f, r, m}'
}

last=""
for n in "${sizes[@]}"; do
    "$bin/make-sim-device" --large "$work/r$n" --items "$n" --albums 3000 --artists 900 --genres 40 >/dev/null
    list=$(ls "$work/r$n"/*/lists/music.plist)
    read -r ours_f ours_r ours_m < <(run ours "$list" 6)
    read -r floor_f floor_r floor_m < <(run floor "$list" 6)
    read -r pre_f pre_r pre_m < <(run precomputed "$list" 6)
    read -r stock_f stock_r stock_m < <(run stock "$list" 2)  # quadratic: one refill is plenty
    printf '%s items            first fill    refill   peak memory\n' "$n"
    printf '  %-22s %8s ms %8s ms %8s MiB\n' \
        ours "$ours_f" "$ours_r" "$ours_m" \
        "floor (same work)" "$floor_f" "$floor_r" "$floor_m" \
        "floor (precomputed)" "$pre_f" "$pre_r" "$pre_m" \
        "stock list" "$stock_f" "$stock_r" "$stock_m"
    last=$(awk -v n="$n" -v of="$ours_f" -v or="$ours_r" -v pf="$pre_f" -v pr="$pre_r" \
        'BEGIN {printf "ours/precomputed floor at %s items: first fill %.2f, refill %.2f", n, of / pf, or / pr}')
done
echo "$last"
