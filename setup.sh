#!/usr/bin/env bash
# Installs what Tavrin needs from Debian's packages (only when missing) and builds it.
# Usage: ./setup.sh [build-dir] [extra cmake options...]
# Options are applied to an existing build folder as well.
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config
          libcurl4-openssl-dev libmicrohttpd-dev libsodium-dev
          libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev zlib1g-dev
          clang libclang-rt-14-dev
          qt6-base-dev qt6-translations-l10n fonts-nanum xvfb xauth xdotool
          nginx minisign libgumbo-dev
          libcmark-gfm-dev libcmark-gfm-extensions-dev hugo jekyll ruby-jekyll-commonmark
          nghttp2-server openssl chromium python3)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${1:-build}
shift || true
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
elif [ $# -gt 0 ]; then
  # Options given for a folder configured before take effect; the others stay as they were.
  cmake -S . -B "$build" "$@" >/dev/null
fi
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the compile jobs.
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
