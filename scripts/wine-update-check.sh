#!/usr/bin/env bash
# Checks the Windows update under Wine, end to end, from the unpacked zip: the
# running tavrin.exe asks a stand-in of the maker's service for updates (the
# menu's "프로그램 업데이트 확인"), downloads the next version of itself with
# its minisign signature by a key made for this run alone, starts update.exe
# and ends once the user says Yes; update.exe puts the new file in the running
# one's place and starts it, and the window that comes up says the new version
# (read from the file). The program file set aside while it ran is gone after
# that start.
# Usage: bash scripts/wine-update-check.sh [windows-build]   (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."

windows_build=$(cd "${1:-build-windows}" && pwd)
if [ -z "${TAVRIN_UPDATE_CHECK_DISPLAY:-}" ]; then
  export TAVRIN_UPDATE_CHECK_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$windows_build"
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
package=tavrin-$version-windows-x64
zip=dist/$package.zip
[ -f "$zip" ] || { echo "wine-update-check: $zip is missing" >&2; exit 1; }
# The next version: the release number one up.
IFS=. read -r major minor release build_number <<<"$version"
next=$major.$minor.$((release + 1)).$build_number

export WINEPREFIX=$windows_build/wine-window
# shellcheck source=scripts/wine-prefix.sh
source scripts/wine-prefix.sh
unset TAVRIN_HOME
folder=$WINEPREFIX/drive_c/update-check
work=$windows_build/update-check
service_pid=
finish() {
  wineserver -k 2>/dev/null || true
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  rm -rf "${folder:?}" "${work:?}"
}
trap finish EXIT
rm -rf "${folder:?}" "${work:?}"
mkdir -p "$folder" "$work/service/update/files"
unzip -q "$zip" -d "$folder"
program_folder=$folder/$package
printf '[Config]\r\nc_alertstart=0\r\n' >"$program_folder/config.ini"

# The update file: the same program, its version resource saying the next
# version (the fixed numbers the caption reads, and the texts beside them).
new=$work/service/update/files/tavrin.exe
python3 - "$program_folder/tavrin.exe" "$new" "$version" "$next" <<'EOF'
import struct, sys
source, target, old, new = sys.argv[1:]
data = bytearray(open(source, "rb").read())
def words(text):
    a, b, c, d = (int(x) for x in text.split("."))
    return (a << 16) | b, (c << 16) | d
key = "VS_VERSION_INFO\0".encode("utf-16-le")
start = data.find(key)
if start < 0 or data.find(key, start + 1) >= 0:
    sys.exit("wine-update-check: tavrin.exe has not exactly one version resource")
# The fixed numbers follow the key, aligned to four bytes.
at = (start + len(key) + 3) // 4 * 4
if struct.unpack_from("<I", data, at)[0] != 0xFEEF04BD:
    sys.exit("wine-update-check: tavrin.exe's version resource is not as expected")
if struct.unpack_from("<II", data, at + 8) != words(old):
    sys.exit("wine-update-check: tavrin.exe's version resource does not say " + old)
struct.pack_into("<IIII", data, at + 8, *words(new), *words(new))
old_text, new_text = old.encode("utf-16-le"), new.encode("utf-16-le")
if len(old_text) != len(new_text):
    sys.exit("wine-update-check: the next version's text must be as long")
data = data.replace(old_text, new_text)
open(target, "wb").write(data)
EOF
cmp -s "$new" "$program_folder/tavrin.exe" && { echo "wine-update-check: the update file equals the program" >&2; exit 1; }

# A key of this run only; the program trusts it through TAVRIN_UPDATE_PUBLIC_KEY.
minisign -G -W -f -p "$work/test.pub" -s "$work/test.key" >/dev/null
minisign -S -s "$work/test.key" -m "$new" -x "$new.minisig" -t "file:tavrin.exe version:$next" >/dev/null
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
base=http://127.0.0.1:$port
printf 'tavrin.exe,%s,%s/update/files/tavrin.exe,size=%s\r\n' "$next" "$base" "$(stat -c %s "$new")" \
  >"$work/service/update/update.php"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/service" >/dev/null 2>&1 &
service_pid=$!
for _ in $(seq 1 100); do
  curl -fsS -o /dev/null "$base/update/update.php" 2>/dev/null && break
  sleep 0.1
done
export TAVRIN_UPDATE_SERVER_BASE=$base
TAVRIN_UPDATE_PUBLIC_KEY=$(sed -n 2p "$work/test.pub")
export TAVRIN_UPDATE_PUBLIC_KEY

(cd "$WINEPREFIX/drive_c" && exec wine explorer /desktop=Tavrin,1024x768 "C:\\update-check\\$package\\tavrin.exe") &
window=$(xdotool search --sync --name "^Tavrin 블로그.*버젼:$version" | head -n 1)
sleep 2
info=$(xwininfo -id "$window")
X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")

# Answers the box the program shows now (its caption is "Tavrin") with its
# default button, and waits until it has gone.
answer_box() { # what the box is, for the message when none comes
  local box=
  for _ in $(seq 1 600); do
    box=$(xdotool search --onlyvisible --name '^Tavrin$' 2>/dev/null | head -n 1) && [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || { echo "wine-update-check: no box came: $1" >&2; exit 1; }
  xdotool windowfocus --sync "$box"
  xdotool key Return
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '^Tavrin$' 2>/dev/null | grep -qx "$box" || return 0
    sleep 0.1
  done
}

# "기타 메뉴" at the strip's right end opens the menu; its second item checks.
xdotool windowfocus --sync "$window"
xdotool mousemove "$((X + WIDTH - ${TAVRIN_UPDATE_CHECK_MENU_RIGHT:-45}))" "$((Y + ${TAVRIN_UPDATE_CHECK_MENU_Y:-135}))" click 1
sleep 1
xdotool key Down Down Return
answer_box "프로그램에 필요한 업데이트를 하였습니다."
answer_box "종료하시겠습니까?"

# The new program's window, the version read from the replaced file.
for _ in $(seq 1 600); do
  xdotool search --onlyvisible --name "^Tavrin 블로그.*버젼:$next" >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name "^Tavrin 블로그.*버젼:$next" >/dev/null 2>&1 ||
  { echo "wine-update-check: no window of version $next came up" >&2; exit 1; }
cmp "$new" "$program_folder/tavrin.exe" || { echo "wine-update-check: tavrin.exe was not replaced" >&2; exit 1; }
if xdotool search --name "버젼:$version" >/dev/null 2>&1; then
  echo "wine-update-check: the old program still runs" >&2
  exit 1
fi
[ ! -e "$program_folder/tavrin.exe.update" ] || { echo "wine-update-check: the update file was left" >&2; exit 1; }
for _ in $(seq 1 50); do
  left=$(find "$program_folder" -maxdepth 1 -iname 'tavrin.exe.*' ! -iname '*.minisig')
  [ -z "$left" ] && break
  sleep 0.1
done
[ -z "$left" ] || { echo "wine-update-check: left beside the program: $left" >&2; exit 1; }
echo "wine-update-check: update.exe replaced the running tavrin.exe $version by $next, signed by a key of this run, and started it"
