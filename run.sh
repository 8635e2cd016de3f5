#!/usr/bin/env bash
# The two commands of the README:
#   ./run.sh demo   back up the bundled sample blog with tavrin-cli
#   ./run.sh test   run every test
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  demo)
    ./setup.sh build
    exec bash scripts/demo.sh build
    ;;
  test)
    ./setup.sh build
    cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 300
    ;;
  *)
    echo "usage: ./run.sh demo|test" >&2
    exit 2
    ;;
esac
