#!/usr/bin/env bash
# The picture views and their thumbnails on large simulated devices:
#  - choosing a device with N camera-roll and N photo items, then opening Camera Roll and
#    Photos, each until painted: ours, and wxListView with one bitmap per item (baseline);
#  - the first screen of a 1,000-picture camera roll of 4032x3024 JPEGs after opening it;
#  - the memory of 30,000 loaded thumbnails;
#  - one 4032x3024 JPEG turned into its thumbnail, ours against ImageMagick's
#    convert -thumbnail 100x100 (with and without the size hint).
# Medians of in-process times; the last line is the per-picture ratio of ours to convert.
#   bench/picture_views.sh [BUILD_DIR] [ITEMS...]     (default: build, 30000 100000)
# The baseline runs once and only up to STOCK_MAX_ITEMS (default 30000): it holds every
# bitmap, some 5 GB for 30,000 items per view.
set -euo pipefail
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(30000 100000)
stock_max=${STOCK_MAX_ITEMS:-30000}
bin=$build/bin
convert=$(command -v /usr/bin/convert || command -v convert || true)
[ -n "$convert" ] || { echo "ImageMagick's convert is needed (apt-get install imagemagick)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's folders go to a home of the benchmark's own.
export HOME=$work/home
mkdir -p "$HOME"

run() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$@"
    else
        "$@"
    fi
}
# The number on the last line holding $1 (before its unit, if any).
pick() { awk -v key="$1" '$0 ~ key {v = $NF ~ /^[0-9.]+$/ ? $NF : $(NF - 1)} END {print v}'; }

for n in "${sizes[@]}"; do
    "$bin/make-sim-device" --large "$work/r$n" --items "$n" >/dev/null
    out=$(HV_DEVICE_SIM_ROOT=$work/r$n run "$bin/picture_view_bench" --mode ours --repeat 5)
    echo "$n + $n pictures, ours: choose $(echo "$out" | pick 'median choose') ms," \
        "open Camera Roll $(echo "$out" | pick 'median camera-roll') ms," \
        "open Photos $(echo "$out" | pick 'median photos') ms, peak $(echo "$out" | pick 'peak') MiB"
    if [ "$n" -le "$stock_max" ]; then
        out=$(run "$bin/picture_view_bench" --mode stock --device "$work/r$n/large-device" --repeat 1)
        echo "$n + $n pictures, stock wxListView: choose $(echo "$out" | pick 'median choose') ms," \
            "open Camera Roll $(echo "$out" | pick 'median camera-roll') ms," \
            "open Photos $(echo "$out" | pick 'median photos') ms, peak $(echo "$out" | pick 'peak') MiB"
    else
        echo "$n + $n pictures, stock wxListView: not run above $stock_max items (memory)"
    fi
    rm -rf "$work/r$n"
done

# A camera-sized picture, and a device whose 1,000 pictures per category are all it.
"$convert" -size 4032x3024 plasma:fractal -quality 90 "$work/big.jpg"
"$convert" -size 1600x1200 plasma:fractal "$work/big.png"
"$bin/make-sim-device" --large "$work/fs" --items 1000 >/dev/null
media=$work/fs/large-device/media
for folder in DCIM Photos; do
    for ((i = 0; i < 1000; i++)); do
        dir=$media/$folder/$(printf '%03d' $((100 + i / 1000)))APPLE
        mkdir -p "$dir"
        if ((i % 10 == 9)); then
            ln "$work/big.png" "$dir/$(printf 'IMG_%06d.PNG' "$i")"
        else
            ln "$work/big.jpg" "$dir/$(printf 'IMG_%06d.JPG' "$i")"
        fi
    done
done
out=$(HV_DEVICE_SIM_ROOT=$work/fs run "$bin/picture_view_bench" --mode first-screen --repeat 3)
echo "$out" | grep '^first-screen: ' | tail -1
echo "first screen of a 1000-picture camera roll: $(echo "$out" | pick 'first-screen median') ms"

out=$(run "$bin/picture_view_bench" --mode memory --items 30000)
echo "$out" | grep '^memory: '
echo "30000 loaded thumbnails: peak $(echo "$out" | pick 'peak') MiB"

out=$(run "$bin/picture_view_bench" --mode thumbnail --picture "$work/big.jpg" --repeat 9)
echo "$out" | grep '^thumbnail '
ours=$(echo "$out" | awk '/^thumbnail median/ {print $3}')
median_convert() {  # extra convert options -> median milliseconds of 9 runs
    for ((i = 0; i < 9; i++)); do
        start=$(date +%s%N)
        "$convert" "$@" "$work/big.jpg" -thumbnail 100x100 "$work/thumb.png"
        echo $((($(date +%s%N) - start) / 1000000))
    done | sort -n | sed -n 5p
}
plain=$(median_convert)
hinted=$(median_convert -define jpeg:size=200x200)
echo "convert -thumbnail 100x100: $plain ms; with -define jpeg:size=200x200: $hinted ms"
awk -v a="$ours" -v b="$plain" 'BEGIN {printf "thumbnail ours/convert: %.2f\n", a / b}'
