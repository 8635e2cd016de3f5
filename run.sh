#!/usr/bin/env bash
# The commands of the README:
#   ./run.sh demo   back up the bundled sample blog with tavrin-cli
#   ./run.sh test   run every test
#   ./run.sh window open the desktop program on the bundled sample blog
#   ./run.sh windows  cross-build the Windows programs and their zip (dist/)
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  demo)
    ./setup.sh build
    exec bash scripts/demo.sh build
    ;;
  window)
    ./setup.sh build
    exec bash scripts/window.sh build
    ;;
  test)
    ./setup.sh build
    cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
  windows)
    exec bash scripts/windows.sh build-windows
    ;;
  *)
    echo "usage: ./run.sh demo|test|window|windows" >&2
    exit 2
    ;;
esac
