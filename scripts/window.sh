#!/usr/bin/env bash
# Opens the desktop program pointed at the bundled sample blog, offline: the
# sample site runs on 127.0.0.1 while the window is open. Type the blog id it
# names and click "백업 시작하기"; the backup lands in window-home/webroot/blog/.
# Usage: bash scripts/window.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
for program in "$build/app/tavrin" "$build/testsites/tavrin-testsite"; do
  if [ ! -x "$program" ]; then
    echo "window: $program is missing; build first with ./setup.sh $build" >&2
    exit 1
  fi
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "window: no display; run it on a desktop, or under xvfb-run" >&2
  exit 1
fi

# shellcheck source=scripts/sample-site.sh
source scripts/sample-site.sh
export TAVRIN_HOME="$PWD/window-home"
mkdir -p "$TAVRIN_HOME"
echo "window: sample blog at $TAVRIN_NAVER_BLOG_BASE (Naver) and $TAVRIN_DAUM_BLOG_BASE (Daum)"
echo "window: 블로그 아이디: $BLOG_ID"
echo "window: backups go to ${TAVRIN_HOME#"$PWD"/}/webroot/blog/"
"$build/app/tavrin"
