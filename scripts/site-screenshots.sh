#!/usr/bin/env bash
# Takes the README's pictures of the built static sites: the sample blog of
# today's Naver exported for Hugo and for Jekyll, built by each generator with
# the export's own layouts, served on 127.0.0.1 and shot by headless Chromium
# (the home page, and a post as a phone shows it). Nothing leaves the machine.
# Usage: bash scripts/site-screenshots.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
cli="$build/cli/tavrin-cli"
for program in "$cli" "$build/testsites/tavrin-testsite" hugo jekyll chromium python3; do
  command -v "$program" >/dev/null || { echo "site-screenshots: $program is missing (./setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
server_pid=
# shellcheck source=scripts/sample-site.sh
source scripts/sample-site.sh
finish() {
  [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
  stop_sample_site
  rm -rf "$work"
}
trap finish EXIT

shoot() {  # URL, picture, width, height
  chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/chromium" \
    --window-size="$3,$4" --screenshot="$PWD/$2" "$1" >/dev/null 2>&1
  echo "site-screenshots: $2"
}

for flavour in hugo jekyll; do
  TAVRIN_HOME="$work/home" "$cli" backup --site naver-now --blog "$BLOG_ID" --title "Tavrin 예제 블로그" \
    --description "네이버 블로그에서 옮겨 온 글" --format markdown --markdown "$flavour" >/dev/null
  folder="$work/home/markdown/naver-now_${BLOG_ID}-$flavour"
  if [ "$flavour" = hugo ]; then
    (cd "$folder" && HOME="$work" hugo --quiet)
    site="$folder/public"
  else
    (cd "$folder" && HOME="$work" jekyll build --quiet)
    site="$folder/_site"
  fi
  python3 -m http.server --bind 127.0.0.1 --directory "$site" 0 >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 50); do grep -q 'port [0-9]' "$work/server.log" && break; sleep 0.1; done
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log" | head -n 1)
  # The post with the most pictures shows the most of the layout.
  post=$(for page in "$site"/posts/*/index.html; do echo "$(grep -o '<img' "$page" | wc -l) $page"; done |
         sort -rn | head -n 1 | cut -d' ' -f2-)
  post_url=${post#"$site"}
  shoot "http://127.0.0.1:$port/" "docs/site-$flavour-home.png" 1000 1100
  shoot "http://127.0.0.1:$port${post_url%index.html}" "docs/site-$flavour-post-phone.png" 420 1400
  kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=
done
