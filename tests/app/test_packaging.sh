#!/bin/sh
# Installs the build into a scratch prefix and checks what the desktop reads from it.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/trevalon-player.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.trevalon.player.metainfo.xml"
test -s "$prefix/share/icons/hicolor/scalable/apps/trevalon-player.svg"
test -x "$prefix/bin/trevalon-player"
test "$(readlink -f "$prefix/bin/trevalon-player")" = "$(readlink -f "$prefix/libexec/trevalon-player/trevalon-player")"
for type in audio/mpeg audio/flac video/mp4 image/jpeg image/png text/plain; do
    grep -q "^MimeType=.*$type;" "$prefix/share/applications/trevalon-player.desktop" || {
        echo "MIME type $type missing"
        exit 1
    }
done
echo "installed and valid"
