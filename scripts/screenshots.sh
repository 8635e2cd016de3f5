#!/usr/bin/env bash
# Takes the README's pictures of the desktop program: the input page filled in,
# the progress page while a backup of the bundled sample blog runs and after
# it. Runs the real program on a virtual X display (Xvfb) and drives it with
# xdotool.
# Usage: bash scripts/screenshots.sh [build-dir]   (writes docs/*.png)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
if [ -z "${TAVRIN_SCREENSHOT_DISPLAY:-}" ]; then
  export TAVRIN_SCREENSHOT_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi
for program in "$build/app/tavrin" "$build/app/tavrin-screengrab" "$build/testsites/tavrin-testsite"; do
  [ -x "$program" ] || { echo "screenshots: $program is missing" >&2; exit 1; }
done

# A slowed stand-in with a longer blog: the run lasts long enough to be caught
# mid-way, past the ten posts after which the window estimates the time left.
sample_site_options=(--answer-delay "${TAVRIN_SCREENSHOT_DELAY_MS:-300}" --older-posts 40)
# shellcheck source=scripts/sample-site.sh
source scripts/sample-site.sh
# The pictures show the home's path: a user's usual one reads better than a
# scratch folder's name (TAVRIN_SCREENSHOT_HOME, emptied first, removed after).
if [ -n "${TAVRIN_SCREENSHOT_HOME:-}" ]; then
  TAVRIN_HOME=$TAVRIN_SCREENSHOT_HOME
  rm -rf "$TAVRIN_HOME"
  mkdir -p "$TAVRIN_HOME"
else
  TAVRIN_HOME=$(mktemp -d)
fi
export TAVRIN_HOME
printf '[Config]\r\nc_alertstart=0\r\n' >"$TAVRIN_HOME/config.ini"
app_pid=
finish() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  rm -rf "$TAVRIN_HOME"
  stop_sample_site
}
trap finish EXIT

"$build/app/tavrin" 2>/dev/null &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Tavrin 블로그' | head -n 1)
sleep 1
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
grab() { "$build/app/tavrin-screengrab" "$1" "$X" "$Y" "$WIDTH" "$HEIGHT"; }

# Focus starts on the first radio button; the site and the format lists come
# before the fields in tab order.
xdotool key Tab Tab Tab
xdotool type --delay 20 "$BLOG_ID"
xdotool key Tab
xdotool type --delay 60 "예제 블로그"
xdotool key Tab
xdotool type --delay 60 "Tavrin 으로 옮긴 블로그"
sleep 0.5
grab docs/window-input.png

# To the start button (past the three choices, the login cookies file and its
# chooser, the count and the save location), then Yes (the default) in the confirmation.
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
box=$(xdotool search --sync --onlyvisible --name '^Tavrin$' | head -n 1)
xdotool windowfocus --sync "$box"
xdotool key Return

# A new user's site is today's Naver. Mid-run: each post read goes into the
# run's store, so its entries count the posts done.
store="$TAVRIN_HOME/store/네이버블로그(현재)_$BLOG_ID"
backup="$TAVRIN_HOME/webroot/blog/naver-now_$BLOG_ID.xml"
stored() { find "$store" -maxdepth 1 -name 'post-*.entry' 2>/dev/null | wc -l; }
for _ in $(seq 1 1200); do
  [ "$(stored)" -ge 16 ] && break
  [ -f "$backup" ] && break
  sleep 0.1
done
[ -f "$backup" ] && { echo "screenshots: the backup ended before it could be caught mid-run" >&2; exit 1; }
[ "$(stored)" -ge 16 ] || { echo "screenshots: the backup did not get going" >&2; exit 1; }
# The window redraws its progress with the next post.
sleep 0.8
grab docs/window-running.png
for _ in $(seq 1 1200); do
  [ -f "$backup" ] && break
  sleep 0.1
done
[ -f "$backup" ] || { echo "screenshots: no backup file came" >&2; exit 1; }
sleep 1.5
grab docs/window-progress.png

# Start the web server on a free port: the finish panel then shows the URL
# to give the target blog. The port box is the strip's only number field.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
xdotool mousemove --window "$window" "${TAVRIN_SCREENSHOT_PORT_X:-330}" 112 click --repeat 3 1
xdotool key ctrl+a
xdotool type "$port"
xdotool mousemove --window "$window" "${TAVRIN_SCREENSHOT_SERVER_X:-160}" 112 click 1
box=$(xdotool search --sync --onlyvisible --name '^Tavrin$' | head -n 1)
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 1.5
grab docs/window-finish.png
echo "screenshots: docs/window-input.png docs/window-running.png docs/window-progress.png docs/window-finish.png"
