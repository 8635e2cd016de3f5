#!/usr/bin/env bash
# The Windows programs, cross-built with MinGW-w64 from Debian's packages, and
# the zip a blogger unpacks (dist/tavrin-<version>-windows-x64.zip).
# Usage: scripts/windows.sh [build-dir]            (default build-windows)
# Settings:
#   TAVRIN_WINDOWS_DEPS    where the libraries are built, once (default BUILD/deps)
#   TAVRIN_WINDOWS_WINDOW  0 leaves out Qt and the window (default 1)
#   TAVRIN_WINDOWS_TESTS   1 runs the core tests under Wine as well (default 0)
#   TAVRIN_WINDOWS_ZIP     0 makes no zip (default 1)
#   TAVRIN_WINDOWS_UPDATE_CHECK  0 skips the update of the unpacked zip's
#                          running window under Wine (default 1, with the window and the zip)
# Each step's time goes to BUILD/times.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine64 wine
          autoconf automake libtool dpkg-dev qt6-base-dev-tools qt6-translations-l10n fonts-nanum fonts-wine x11-utils xvfb xauth xdotool
          minisign python3 curl zip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "windows: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${1:-build-windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)
deps=${TAVRIN_WINDOWS_DEPS:-$build/deps}
window=${TAVRIN_WINDOWS_WINDOW:-1}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

timed() { # name, command...
  local name=$1; shift
  local start=$SECONDS
  "$@"
  echo "$name: wall $((SECONDS - start)) s" | tee -a "$build/times.txt" >&2
}

timed "libraries (C)" bash scripts/windows-deps.sh "$deps" c
desktop=OFF
if [ "$window" = 1 ]; then
  timed "libraries (Qt)" bash scripts/windows-deps.sh "$deps" qt
  desktop=ON
fi

# The tests and their stand-ins are built only when they are to run.
tests=OFF
if [ "${TAVRIN_WINDOWS_TESTS:-0}" = 1 ]; then tests=ON; fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DTAVRIN_WINDOWS_DEPS="$deps" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DTAVRIN_BENCH=OFF -DTAVRIN_WERROR=ON -DTAVRIN_TESTS=$tests -DTAVRIN_DESKTOP=$desktop ${TAVRIN_WINDOWS_CMAKE_OPTIONS:-} >/dev/null
else
  cmake -S . -B "$build" -DTAVRIN_WERROR=ON -DTAVRIN_TESTS=$tests -DTAVRIN_DESKTOP=$desktop ${TAVRIN_WINDOWS_CMAKE_OPTIONS:-} >/dev/null
fi
timed "programs and tests" cmake --build "$build" --parallel "$jobs"

if [ "${TAVRIN_WINDOWS_TESTS:-0}" = 1 ]; then
  # About one start in two hundred of a Windows program hangs under Wine (seen
  # with tests that only parse text): the test lists, read from each program
  # before the tests run, are read again when a reading failed, and a test
  # that timed out is run again.
  for attempt in 1 2 3; do
    lists=$(cd "$build" && ctest -N -L core 2>&1 || true)
    case $lists in *"Error running test executable"*) ;; *) break ;; esac
    echo "windows: reading the test lists again ($attempt)" >&2
  done
  timed "tests under Wine" bash -c "cd '$build' && ctest -L core --output-on-failure --parallel '$jobs' --timeout 600 --repeat after-timeout:3"
fi
if [ "${TAVRIN_WINDOWS_ZIP:-1}" = 1 ]; then
  timed "zip" bash scripts/windows-zip.sh "$build" "$deps"
  if [ "$window" = 1 ] && [ "${TAVRIN_WINDOWS_UPDATE_CHECK:-1}" = 1 ]; then
    timed "update check under Wine" bash scripts/wine-update-check.sh "$build"
  fi
fi
