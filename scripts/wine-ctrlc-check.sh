#!/usr/bin/env bash
# Checks Ctrl-C of the Windows command line program under Wine: a backup of
# the sample blog into a home whose path holds Korean letters and a blank, then
# the same backup again, read anew and stopped by Ctrl-C half-way (Wine turns
# the signal into the console's Ctrl-C), must end with status 130 and leave the
# first backup as it was, with no working file beside it.
# Usage: bash scripts/wine-ctrlc-check.sh [windows-build] [linux-build]
#        (defaults build-windows and build: the zip's programs of the first,
#        the sample blog's stand-in of the second)
set -euo pipefail
cd "$(dirname "$0")/.."

windows_build=$(cd "${1:-build-windows}" && pwd)
build=${2:-build}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
cli=$windows_build/zip/tavrin-$version-windows-x64/tavrin-cli.exe
for file in "$cli" "$build/testsites/tavrin-testsite"; do
  [ -e "$file" ] || { echo "wine-ctrlc-check: $file is missing" >&2; exit 1; }
done

# Slowed, so that the second run can be caught mid-way.
sample_site_options=(--answer-delay 200 --older-posts 20)
# shellcheck source=scripts/sample-site.sh
source scripts/sample-site.sh
export WINEPREFIX=$windows_build/wine-window
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh
work=$windows_build/ctrlc-check
export TAVRIN_HOME="$work/백업 폴더"
finish() {
  rm -rf "${work:?}"
  stop_sample_site
}
trap finish EXIT
rm -rf "${work:?}"
mkdir -p "$TAVRIN_HOME"

backup=$TAVRIN_HOME/webroot/blog/naver-now_$BLOG_ID.xml
wine "$cli" backup --site naver-now --blog "$BLOG_ID" >"$work/first.out" 2>&1 ||
  { cat "$work/first.out" >&2; echo "wine-ctrlc-check: the first backup failed" >&2; exit 1; }
[ -f "$backup" ] || { echo "wine-ctrlc-check: the first backup wrote no file" >&2; exit 1; }
cp "$backup" "$work/first.xml"

wine "$cli" backup --site naver-now --blog "$BLOG_ID" --refresh >"$work/second.out" 2>&1 &
run=$!
# Half-way: a few posts reported done.
for _ in $(seq 1 600); do
  [ "$(grep -c '완료하였습니다' "$work/second.out" 2>/dev/null || true)" -ge 5 ] && break
  kill -0 "$run" 2>/dev/null || break
  sleep 0.1
done
kill -INT "$run"
status=0
wait "$run" || status=$?
[ "$status" = 130 ] || { cat "$work/second.out" >&2; echo "wine-ctrlc-check: Ctrl-C gave $status, not 130" >&2; exit 1; }
grep -q '취소되었습니다' "$work/second.out" || { echo "wine-ctrlc-check: the run did not say it was cancelled" >&2; exit 1; }
cmp "$work/first.xml" "$backup" || { echo "wine-ctrlc-check: the first backup was changed" >&2; exit 1; }
left=$(find "$TAVRIN_HOME/webroot/blog" -name '*.part')
[ -z "$left" ] || { echo "wine-ctrlc-check: working files left: $left" >&2; exit 1; }
echo "wine-ctrlc-check: Ctrl-C of tavrin-cli.exe under Wine gave 130 and kept the first backup whole"
