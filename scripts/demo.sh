#!/usr/bin/env bash
# Backs up the bundled sample blog with tavrin-cli, offline: the sample site
# runs on 127.0.0.1 only for the length of the demo.
# Usage: bash scripts/demo.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
cli="$build/cli/tavrin-cli"
site="$build/testsites/tavrin-testsite"
home="$PWD/demo-home"

for program in "$cli" "$site"; do
  if [ ! -x "$program" ]; then
    echo "demo: $program is missing; build first with ./setup.sh $build" >&2
    exit 1
  fi
done

rm -rf "$home"
mkdir -p "$home"
site_out=$(mktemp)
cli_out=$(mktemp)
site_pid=
cleanup() {
  if [ -n "$site_pid" ]; then
    kill "$site_pid" 2>/dev/null || true
    wait "$site_pid" 2>/dev/null || true
  fi
  rm -f "$site_out" "$cli_out"
}
trap cleanup EXIT

# The sample site prints its settings as NAME=value lines, then serves until stopped.
"$site" >"$site_out" &
site_pid=$!
for _ in $(seq 1 100); do
  grep -q '^BLOG_ID=' "$site_out" && break
  if ! kill -0 "$site_pid" 2>/dev/null; then
    echo "demo: the sample site ended before it was ready" >&2
    cat "$site_out" >&2
    exit 1
  fi
  sleep 0.1
done
setting() { sed -n "s/^$1=//p" "$site_out" | head -n 1; }
blog_base=$(setting TAVRIN_NAVER_BLOG_BASE)
image_masks=$(setting TAVRIN_NAVER_IMAGE_MASKS)
blog_id=$(setting BLOG_ID)
if [ -z "$blog_base" ] || [ -z "$blog_id" ]; then
  echo "demo: the sample site did not say where it runs" >&2
  cat "$site_out" >&2
  exit 1
fi
echo "demo: sample blog '$blog_id' at $blog_base"
echo

set +e
TAVRIN_HOME="$home" TAVRIN_NAVER_BLOG_BASE="$blog_base" TAVRIN_NAVER_IMAGE_MASKS="$image_masks" \
  "$cli" backup --site naver --blog "$blog_id" --title "Tavrin 예제 블로그" \
  --description "tavrin-cli 데모 백업" | tee "$cli_out"
status=${PIPESTATUS[0]}
set -e

echo
backup=$(sed -n 's/^백업파일: //p' "$cli_out" | tail -n 1)
if [ -n "$backup" ] && [ -f "$backup" ]; then
  posts=$(grep -o '<post ' "$backup" | wc -l)
  pictures=$(grep -o '<attachment ' "$backup" | wc -l)
  bytes=$(stat -c %s "$backup")
  echo "demo: backup file  ${backup#"$PWD"/}"
  echo "demo: $posts posts written, $pictures pictures embedded, $bytes bytes"
else
  echo "demo: no backup file (tavrin-cli exit status $status)" >&2
fi
if [ "$status" -eq 3 ]; then
  # The sample blog holds one picture that never answers, on purpose.
  echo "demo: tavrin-cli exit status 3: completed, some pictures could not be had (as the sample blog intends)"
  status=0
fi
exit "$status"
