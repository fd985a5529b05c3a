#!/usr/bin/env bash
# A 20 MB plain text opened from the command line, in the program and in FeatherPad (a Qt plain-text
# editor, `apt-get install featherpad`) in the same run: the time until the window is shown, the time
# until the process settles (no processor time for 1.5 s), the processor time used until then and the
# peak resident memory. Each program runs three times; the medians are reported, with the ratios.
#   bench/text/bench_big_text_vs_featherpad.sh [BUILD_DIR]      (runs its own Xvfb)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=3
command -v featherpad >/dev/null || { echo "featherpad is not installed (apt-get install featherpad)"; exit 2; }
for n in $(seq 60 99); do [ -e /tmp/.X11-unix/X$n ] || break; done
Xvfb :$n -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=:$n
sleep 1

# Lines of 4 to 15 random lower-case words, as a log or a book would have them.
text="$work/big.txt"
python3 - "$text" <<'EOF'
import random, sys
random.seed(7)
out = []
size = 0
while size < 20 << 20:
    line = " ".join("".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(2, 9)))
                    for _ in range(random.randint(4, 15))) + "\n"
    out.append(line)
    size += len(line)
open(sys.argv[1], "w").write("".join(out))
EOF

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# run COMMAND...: starts it, sets $shown_ms, $settled_ms, $cpu_ms and $peak_mb.
run() {
    local t0 last idle_since t
    t0=$(now_ms)
    "$@" >/dev/null 2>&1 & pid=$!
    until xdotool search --onlyvisible --pid $pid >/dev/null 2>&1; do sleep 0.01; done
    shown_ms=$(( $(now_ms) - t0 ))
    last=$(ticks $pid); idle_since=$(now_ms)
    while :; do
        sleep 0.1
        t=$(ticks $pid)
        if [ "$t" != "$last" ]; then last=$t; idle_since=$(now_ms); fi
        [ $(( $(now_ms) - idle_since )) -ge 1500 ] && break
    done
    settled_ms=$(( idle_since - t0 ))
    cpu_ms=$(( last * 1000 / hz ))
    peak_mb=$(awk '/^VmHWM:/ {printf "%d", $2 / 1024}' "/proc/$pid/status")
    kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null || true
}

# measure NAME COMMAND...: runs it $runs times and prints the medians as NAME_shown_ms=... .
measure() {
    local name=$1; shift
    local shown=() settled=() cpu=() peak=()
    for _ in $(seq $runs); do
        run "$@"
        shown+=("$shown_ms"); settled+=("$settled_ms"); cpu+=("$cpu_ms"); peak+=("$peak_mb")
    done
    eval "${name}_shown=$(printf '%s\n' "${shown[@]}" | median)"
    eval "${name}_settled=$(printf '%s\n' "${settled[@]}" | median)"
    eval "${name}_cpu=$(printf '%s\n' "${cpu[@]}" | median)"
    eval "${name}_peak=$(printf '%s\n' "${peak[@]}" | median)"
}

# The program in a fresh folder of its own (it keeps its files beside itself); the first start's boxes
# about the folders it makes are avoided by making them first.
folder="$work/program"
mkdir -p "$folder/Screenshots" "$folder/Playlists"
cp "$build/trevalon-player" "$folder/"
measure ours "$folder/trevalon-player" "$text"
# FeatherPad with a configuration of its own, so a session it restores does not add files.
export XDG_CONFIG_HOME="$work/config"
measure feather featherpad --standalone "$text"

ratio() { awk -v a=$1 -v b=$2 'BEGIN {printf "%.2f", a / b}'; }
echo "window shown: ours ${ours_shown} ms, featherpad ${feather_shown} ms"
echo "settled: ours ${ours_settled} ms, featherpad ${feather_settled} ms, ratio $(ratio $ours_settled $feather_settled)"
echo "cpu: ours ${ours_cpu} ms, featherpad ${feather_cpu} ms, ratio $(ratio $ours_cpu $feather_cpu) (target <= 1.5)"
echo "peak memory: ours ${ours_peak} MB, featherpad ${feather_peak} MB, ratio $(ratio $ours_peak $feather_peak) (target <= 1.2)"
echo "load_average=$(cut -d' ' -f1-3 /proc/loadavg)"
