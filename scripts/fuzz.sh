#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan in build-fuzz and runs
# each for a bounded time (FUZZ_SECONDS, default 10) from its committed seed corpus.
# Fails when a target crashes, hangs, leaks or breaks one of its checks; the input
# that did it is kept in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-10}
build=build-fuzz

CC=clang CXX=clang++ ./setup.sh "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVRIN_FUZZ=ON -DTAVRIN_SANITIZE=ON -DTAVRIN_BENCH=OFF -DTAVRIN_TESTS=OFF

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"

status=0
ran=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  ran=$((ran + 1))
  seeds=fuzz/corpus/$name
  mkdir -p "$work/$name"
  echo "== $name (${seconds}s)"
  # New inputs go to the scratch corpus; the committed seeds are only read.
  if ! UBSAN_OPTIONS=print_stacktrace=1 "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
      "$work/$name" $( [ -d "$seeds" ] && echo "$seeds" ) 2>"$work/$name.log"; then
    tail -n 40 "$work/$name.log"
    echo "fuzz: $name failed" >&2
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$work/$name.log" | tail -n 2 || true
  fi
done
if [ "$ran" -eq 0 ]; then
  echo "fuzz: no fuzz target was built" >&2
  exit 1
fi
exit $status
