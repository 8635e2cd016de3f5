#!/usr/bin/env bash
# Makes the Debian package of a build and runs the command line program from
# it, unpacked into a scratch root: the package holds what it must and runs.
# Usage: scripts/deb-check.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tavrin_*_amd64.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tavrin usr/bin/tavrin-cli usr/bin/update usr/share/applications/tavrin.desktop \
            usr/share/icons/hicolor/scalable/apps/tavrin.svg; do
  [ -e "$root/$file" ] || { echo "deb-check: $file is missing from $deb" >&2; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libcurl || { echo "deb-check: $deb declares no library dependencies" >&2; exit 1; }
help=$(TAVRIN_HOME=$root/home "$root/usr/bin/tavrin-cli" --help)
grep -q backup <<<"$help"
echo "deb-check: $(basename "$deb") installs and runs"
