#!/usr/bin/env bash
# Takes the README's pictures of the Windows program: the zip of a Windows
# build unpacked into a Wine prefix of that build tree, tavrin.exe started from
# the unpacked folder alone (no other folder on its path, so a DLL or plugin
# the zip lacks stops it), a backup of the bundled sample blog run to its end
# and the web server started, on a virtual X display (Xvfb) inside Wine's own
# desktop (Wine draws the title bar that shows the version read from the file).
# The sample blog and the grabber are the Linux build's.
# Usage: bash scripts/windows-screenshots.sh [windows-build] [linux-build]
#        (defaults build-windows and build; writes docs/window-windows-*.png)
set -euo pipefail
cd "$(dirname "$0")/.."

windows_build=$(cd "${1:-build-windows}" && pwd)
build=${2:-build}
if [ -z "${TAVRIN_SCREENSHOT_DISPLAY:-}" ]; then
  export TAVRIN_SCREENSHOT_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$windows_build" "$build"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
package=tavrin-$version-windows-x64
zip=dist/$package.zip
for file in "$zip" "$build/app/tavrin-screengrab" "$build/testsites/tavrin-testsite"; do
  [ -e "$file" ] || { echo "windows-screenshots: $file is missing" >&2; exit 1; }
done

export WINEPREFIX=$windows_build/wine-window
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh
unset TAVRIN_HOME
# Windows' Korean fonts are not there: Debian's NanumGothic stands in, under
# the names a Korean Windows has, and behind Wine's own interface fonts (the
# title bar, the message boxes), which have no Hangul.
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/nanum/NanumGothic.ttf /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf "$fonts/"
# The title bar's buttons are drawn in Marlett (fonts-wine), which this Wine
# finds only in the prefix.
cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
registry=$WINEPREFIX/drive_c/korean-fonts.reg
cat >"$registry" <<'EOF'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"NanumGothic (TrueType)"="NanumGothic.ttf"
"NanumGothic Bold (TrueType)"="NanumGothicBold.ttf"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Malgun Gothic"="NanumGothic"
"맑은 고딕"="NanumGothic"
"Gulim"="NanumGothic"
"굴림"="NanumGothic"
"Dotum"="NanumGothic"
"돋움"="NanumGothic"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]
"Tahoma"="NanumGothic.ttf,NanumGothic"
"Microsoft Sans Serif"="NanumGothic.ttf,NanumGothic"
"Segoe UI"="NanumGothic.ttf,NanumGothic"
EOF
wine regedit /S 'C:\korean-fonts.reg'
wineserver -w

# Unpacked as a user would, onto C:\; its tavrin-portable makes that folder the home.
rm -rf "${WINEPREFIX:?}/drive_c/${package:?}"
unzip -q "$zip" -d "$WINEPREFIX/drive_c"
home=$WINEPREFIX/drive_c/$package
printf '[Config]\r\nc_alertstart=0\r\n' >"$home/config.ini"

# shellcheck source=scripts/sample-site.sh
source scripts/sample-site.sh
finish() {
  wineserver -k 2>/dev/null || true
  rm -rf "${WINEPREFIX:?}/drive_c/${package:?}"
  stop_sample_site
}
trap finish EXIT

(cd "$WINEPREFIX/drive_c" && exec wine explorer /desktop=Tavrin,1024x768 "C:\\$package\\tavrin.exe") &
window=$(xdotool search --sync --name '^Tavrin 블로그' | head -n 1)
sleep 2
# Wine's windows inside its desktop are children of it: xwininfo says where
# they are on the screen (xdotool counts the offset twice).
geometry() { # window: sets X Y WIDTH HEIGHT
  local info; info=$(xwininfo -id "$1")
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}
geometry "$window"
grab() { "$build/app/tavrin-screengrab" "$1" "$X" "$Y" "$WIDTH" "$HEIGHT" 2>/dev/null; }
xdotool windowfocus --sync "$window"

# Focus starts on the first radio button; the site and the format lists come
# before the fields in tab order. Wine takes no Hangul from xdotool's typing,
# so the title and the description stay empty (they are optional).
xdotool key Tab Tab Tab
xdotool type --delay 20 "$BLOG_ID"
sleep 0.5
grab docs/window-windows-input.png

# To the start button (past the title, the description, the category, the three
# choices, the login cookies file and its button, the everything-today choice, the
# count and the save location), then Yes (the default) in the confirmation.
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
box=$(xdotool search --sync --name '^Tavrin$' | head -n 1)
xdotool windowfocus --sync "$box"
xdotool key Return

backup="$home/webroot/blog/naver-now_$BLOG_ID.xml"
for _ in $(seq 1 1200); do
  [ -f "$backup" ] && break
  sleep 0.1
done
[ -f "$backup" ] || { echo "windows-screenshots: no backup file came" >&2; exit 1; }
sleep 2

# Start the web server on a free port: the finish panel then shows the URL to
# give the target blog. The port box is the strip's only number field.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
strip_y=$((Y + ${TAVRIN_SCREENSHOT_STRIP_Y:-135}))
xdotool mousemove "$((X + ${TAVRIN_SCREENSHOT_PORT_X:-320}))" "$strip_y" click --repeat 3 1
xdotool key ctrl+a
xdotool type "$port"
xdotool mousemove "$((X + ${TAVRIN_SCREENSHOT_SERVER_X:-135}))" "$strip_y" click 1
box=$(xdotool search --sync --name '^Tavrin$' | head -n 1)
xdotool windowfocus --sync "$box"
xdotool key Return
# The server answers from the Windows program: the backup comes back whole.
for _ in $(seq 1 100); do
  curl -fsS -o "$WINEPREFIX/served.xml" "http://127.0.0.1:$port/blog/naver-now_$BLOG_ID.xml" 2>/dev/null && break
  sleep 0.1
done
cmp "$WINEPREFIX/served.xml" "$backup" || { echo "windows-screenshots: the web server did not serve the backup" >&2; exit 1; }
rm -f "$WINEPREFIX/served.xml"
sleep 1
grab docs/window-windows-finish.png
echo "windows-screenshots: docs/window-windows-input.png docs/window-windows-finish.png"
