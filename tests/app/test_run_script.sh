#!/bin/sh
# Runs ./run as a new user does, with cmake and the program replaced by recorders, and asks ninja what
# the build it requested would make in the real build tree: the program and the browser plugin, and
# none of the tests or benchmarks.
set -eu
source=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/tree/scripts" "$scratch/tree/build" "$scratch/bin"
cp "$source/run" "$scratch/tree/run"
# Installing packages is not what this test looks at.
printf '#!/bin/sh\n' >"$scratch/tree/scripts/install-deps"
cat >"$scratch/bin/cmake" <<EOF
#!/bin/sh
echo "\$*" >>"$scratch/cmake.log"
EOF
cat >"$scratch/tree/build/trevalon-player" <<EOF
#!/bin/sh
echo "\$*" >"$scratch/started"
EOF
chmod +x "$scratch/tree/scripts/install-deps" "$scratch/bin/cmake" "$scratch/tree/build/trevalon-player"

PATH="$scratch/bin:$PATH" "$scratch/tree/run" song.mp3

test "$(cat "$scratch/started")" = "song.mp3" || { echo "./run did not start the program with its files"; exit 1; }
build_line=$(grep -- '--build' "$scratch/cmake.log") || { echo "./run did not build"; exit 1; }

# The targets as cmake --build takes them; none named means every target.
targets=$(echo "$build_line" | awk '{ t = 0; for (i = 1; i <= NF; i++) { if ($i == "--target" || $i == "-t") { t = 1; continue } if ($i ~ /^-/) t = 0; else if (t) printf "%s ", $i } }')
[ -n "$targets" ] || targets=all
# shellcheck disable=SC2086 # one word per target
commands=$(ninja -C "$build" -t commands $targets)

echo "$commands" | grep -q -- '-o trevalon-player ' || { echo "the program is not built"; exit 1; }
echo "$commands" | grep -q -- '-o trevalon-browser.so ' || { echo "the browser plugin is not built"; exit 1; }
extra=$(echo "$commands" | grep -E -- '-o (tests|bench|fuzz)/' || true)
if [ -n "$extra" ]; then
    echo "./run also builds tests or benchmarks:"
    echo "$extra" | grep -oE -- '-o (tests|bench|fuzz)/[^ ]+' | head -5
    exit 1
fi
echo "./run builds $(echo "$commands" | grep -c -- ' -c ') objects: the program and its browser plugin"
