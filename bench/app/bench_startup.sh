#!/usr/bin/env bash
# Time from process start to the main window shown (fresh program folder, median of five), then CPU while
# idle for 10 s and resident memory at the end of it, for the program and for a minimal Qt window
# measured in the same run. The program is measured twice: showing the media player (a fresh start) and
# showing the image viewer (stored in Settings.ini as the panel to show).
#   bench/app/bench_startup.sh [BUILD_DIR]      (runs its own Xvfb)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=5
for n in $(seq 60 99); do [ -e /tmp/.X11-unix/X$n ] || break; done
Xvfb :$n -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=:$n
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# start PROGRAM TITLE: sets $ms to the milliseconds until a visible window with TITLE exists and $pid.
start() {
    local t0 t1
    t0=$(date +%s%N)
    "$1" >/dev/null 2>&1 & pid=$!
    until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do sleep 0.005; done
    t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# prepare PROGRAM [PAGE_INDEX]: a fresh program folder in $folder, with PAGE_INDEX stored when given.
prepare() {
    folder=$(mktemp -d)
    cp "$1" "$folder/"
    # The program's first start in an empty folder asks about the folders it made; the timing
    # covers the window's appearance, so those boxes are made beforehand only where they would block.
    mkdir -p "$folder/Screenshots" "$folder/Playlists"
    if [ -n "${2:-}" ]; then
        { printf '\xff\xfe'; printf '[Main]\r\nPageIndex=%s\r\n' "$2" | iconv -f UTF-8 -t UTF-16LE; } \
            >"$folder/Settings.ini"
    fi
}

measure() { # PROGRAM TITLE [PAGE_INDEX]
    local times=()
    for _ in $(seq $runs); do
        prepare "$1" "${3:-}"
        start "$folder/$(basename "$1")" "$2"
        times+=("$ms")
        kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null || true
        rm -rf "$folder"
    done
    printf '%s\n' "${times[@]}" | median
}

# idle PROGRAM TITLE [PAGE_INDEX]: sets $idle (CPU % over 10 s) and $rss_mb (resident memory at the end).
idle() {
    local before after hz
    prepare "$1" "${3:-}"
    start "$folder/$(basename "$1")" "$2"
    sleep 2
    hz=$(getconf CLK_TCK)
    before=$(ticks $pid); sleep 10; after=$(ticks $pid)
    rss_mb=$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
    kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null || true
    rm -rf "$folder"
    idle=$(awk -v d=$((after - before)) -v hz=$hz 'BEGIN {printf "%.2f", d * 100 / hz / 10}')
}

viewer=1 # PageIndex of the image viewer
base_ms=$(measure "$build/bench/bench_hello_window" "Baseline Window")
prog_ms=$(measure "$build/trevalon-player" "Trevalon Player")
viewer_ms=$(measure "$build/trevalon-player" "Trevalon Player" $viewer)
idle "$build/bench/bench_hello_window" "Baseline Window"; base_idle=$idle; base_rss=$rss_mb
idle "$build/trevalon-player" "Trevalon Player"; prog_idle=$idle; prog_rss=$rss_mb
idle "$build/trevalon-player" "Trevalon Player" $viewer; viewer_idle=$idle; viewer_rss=$rss_mb
ratio() { awk -v a=$1 -v b=$2 'BEGIN {printf "%.2f", a / b}'; }
echo "startup_ms=$prog_ms baseline_ms=$base_ms ratio=$(ratio $prog_ms $base_ms)"
echo "startup_ms_viewer_shown=$viewer_ms ratio=$(ratio $viewer_ms $base_ms)"
echo "idle_cpu_percent=$prog_idle viewer_shown=$viewer_idle baseline_idle_cpu_percent=$base_idle"
echo "idle_rss_mb=$prog_rss viewer_shown=$viewer_rss baseline_idle_rss_mb=$base_rss"
echo "load_average=$(cut -d' ' -f1-3 /proc/loadavg)"
