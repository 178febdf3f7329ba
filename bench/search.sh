#!/usr/bin/env bash
# A search keystroke and Check All in the content list of large simulated music devices:
# the program's main frame against a bare virtual-model list that shows the same matching
# rows from texts made beforehand (the floor), timed in turn in one process; medians until
# painted. Then the peak resident memory before and after 1,000 searches. The last line is
# the worst ratio of ours to the floor over all sizes.
#   bench/search.sh [BUILD_DIR] [ITEMS...]     (default: build, 30000 100000)
set -euo pipefail
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(30000 100000)
bin=$build/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program writes its options and work folders under the home folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

run() {
    local cmd=("$bin/search_bench" "$@")
    if [ -z "${DISPLAY:-}" ]; then cmd=(xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "${cmd[@]}"); fi
    "${cmd[@]}" 2>/dev/null
}

worst=0
worst_what=""
for n in "${sizes[@]}"; do
    root=$work/r$n
    # The devices of the list benchmark (bench/list_fill.sh).
    "$bin/make-sim-device" --large "$root" --items "$n" --albums 3000 --artists 900 --genres 40 >/dev/null
    # Only the music list: detection then reads what the benchmark shows.
    find "$root" -path '*/lists/*.plist' ! -name music.plist -delete
    list=$(ls "$root"/*/lists/music.plist)
    echo "$n items"
    run --root "$root" --list "$list" --repeat 9 >"$work/out"
    run --root "$root" --mode memory --searches 1000 >>"$work/out"
    grep -v '^worst' "$work/out" | sed 's/^/  /'
    line=$(grep '^worst ours/floor' "$work/out")
    ratio=$(awk '{print $3}' <<<"$line")
    if awk -v r="$ratio" -v w="$worst" 'BEGIN {exit !(r > w)}'; then
        worst=$ratio
        worst_what="$(sed 's/.*(\(.*\))/\1/' <<<"$line") at $n items"
    fi
done
echo "worst ours/floor: $worst ($worst_what)"
