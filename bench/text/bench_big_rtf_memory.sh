#!/usr/bin/env bash
# A 60 MB RTF (paragraphs of words with bold, italic and coloured runs) opened from the command line: the
# program's peak resident memory until it settles, against the file's size and against the same program
# with no file in the same run.
#   bench/text/bench_big_rtf_memory.sh [BUILD_DIR]      (runs its own Xvfb)
set -euo pipefail
build=$(realpath "${1:-build}")
for n in $(seq 60 99); do [ -e /tmp/.X11-unix/X$n ] || break; done
Xvfb :$n -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=:$n
sleep 1

rtf="$work/big.rtf"
python3 - "$rtf" <<'EOF'
import random, sys
random.seed(3)
words = ["alpha", "beta", "gamma", "delta", "word", "text", "caf\\'e9", "river", "stone", "light", "paper"]
out = [r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green0\blue0;}" "\n"]
size = 0
while size < 60 << 20:
    parts = [r"\pard\ql\f0\fs22 "]
    for _ in range(random.randint(3, 8)):
        sentence = " ".join(random.choice(words) for _ in range(random.randint(5, 14)))
        r = random.random()
        if r < 0.15:
            sentence = r"{\b " + sentence + "}"
        elif r < 0.25:
            sentence = r"{\i\cf1 " + sentence + "}"
        parts.append(sentence + ". ")
    parts.append(r"\par" + "\n")
    paragraph = "".join(parts)
    out.append(paragraph)
    size += len(paragraph)
out.append("}")
open(sys.argv[1], "w").write("".join(out))
EOF
file_mb=$(( $(stat -c %s "$rtf") / 1048576 ))

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# peak ARGS...: the program's peak resident memory in MB once it has settled (no processor time for 2 s).
peak() {
    local folder last idle_since t
    folder=$(mktemp -d -p "$work")
    mkdir -p "$folder/Screenshots" "$folder/Playlists"
    cp "$build/trevalon-player" "$folder/"
    "$folder/trevalon-player" "$@" >/dev/null 2>&1 & pid=$!
    until xdotool search --onlyvisible --pid $pid >/dev/null 2>&1; do sleep 0.05; done
    last=$(ticks $pid); idle_since=$(now_ms)
    while [ $(( $(now_ms) - idle_since )) -lt 2000 ]; do
        sleep 0.2
        t=$(ticks $pid)
        if [ "$t" != "$last" ]; then last=$t; idle_since=$(now_ms); fi
    done
    awk '/^VmHWM:/ {printf "%d", $2 / 1024}' "/proc/$pid/status"
    kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null || true
}

empty=$(peak)
with_rtf=$(peak "$rtf")
awk -v e=$empty -v r=$with_rtf -v f=$file_mb 'BEGIN {
    printf "peak memory: %d MB with a %d MB RTF, %d MB without a file; the document takes %d MB, %.1f x the file (target about 8)\n", r, f, e, r - e, (r - e) / f
}'
echo "load_average=$(cut -d' ' -f1-3 /proc/loadavg)"
