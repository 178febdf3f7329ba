#!/usr/bin/env bash
# Choosing the Music node of large simulated devices: the program's list against a bare
# virtual-model list (the floor) and the stock wxDataViewListCtrl. Medians of in-process
# times; the last line is the ratio of ours to the floor.
#   bench/list_fill.sh [BUILD_DIR] [ITEMS...]     (default: build, 30000 100000)
set -euo pipefail
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(30000 100000)
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # mode list repeat -> "median_ms peak_mib"
    local cmd=("$bin/list_fill_bench" --list "$2" --mode "$1" --repeat "$3")
    if [ -z "${DISPLAY:-}" ]; then cmd=(xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "${cmd[@]}"); fi
    "${cmd[@]}" | awk '/median/ {t = $3} /peak/ {m = $3} END {print t, m}'
}

ratios=()
for n in "${sizes[@]}"; do
    "$bin/make-sim-device" --large "$work/r$n" --items "$n" --albums 3000 --artists 900 --genres 40 >/dev/null
    list=$(ls "$work/r$n"/*/lists/music.plist)
    read -r floor floor_mem < <(run floor "$list" 5)
    read -r ours ours_mem < <(run ours "$list" 5)
    read -r stock stock_mem < <(run stock "$list" 1)  # quadratic: one run is plenty
    echo "$n items: floor $floor ms, ours $ours ms, stock wxDataViewListCtrl $stock ms"
    echo "$n items, peak memory: floor $floor_mem MiB, ours $ours_mem MiB, stock $stock_mem MiB"
    ratios+=("$(awk -v a="$ours" -v b="$floor" 'BEGIN {printf "%.2f (%s items)", a / b, "'"$n"'"}')")
done
echo "ours/floor: ${ratios[*]}"
