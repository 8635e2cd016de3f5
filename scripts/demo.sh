#!/usr/bin/env bash
# Backs up the bundled sample blog with tavrin-cli, offline: the sample site
# runs on 127.0.0.1 only for the length of the demo.
# Usage: bash scripts/demo.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
cli="$build/cli/tavrin-cli"
home="$PWD/demo-home"

for program in "$cli" "$build/testsites/tavrin-testsite"; do
  if [ ! -x "$program" ]; then
    echo "demo: $program is missing; build first with ./setup.sh $build" >&2
    exit 1
  fi
done

rm -rf "$home"
mkdir -p "$home"
cli_out=$(mktemp)
# shellcheck source=scripts/sample-site.sh
source scripts/sample-site.sh
trap 'stop_sample_site; rm -f "$cli_out"' EXIT
blog_base=$TAVRIN_NAVER_BLOG_BASE
blog_id=$BLOG_ID
echo "demo: sample blog '$blog_id' at $blog_base"
echo

set +e
TAVRIN_HOME="$home" "$cli" backup --site naver --blog "$blog_id" --title "Tavrin 예제 블로그" \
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
