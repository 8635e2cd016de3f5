#!/usr/bin/env bash
# Backs up the bundled sample blog with two builds of tavrin-cli, in every
# source and format, and shows that they write the same bytes: each run's
# random picture names and attachment times are masked first. Each run gets a
# sample site of its own, since the site answers some requests differently
# the first time.
# Usage: bash scripts/same-outputs.sh OLD-BUILD NEW-BUILD
# NEW-BUILD may be a Windows build (scripts/windows.sh): its tavrin-cli.exe runs
# under Wine against OLD-BUILD's stand-in, and the homes' path holds Korean
# letters and blanks.
# Exit status 0 when every output is the same, 1 when one differs.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "usage: bash scripts/same-outputs.sh OLD-BUILD NEW-BUILD" >&2
  exit 2
fi
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
work=$scratch
# The console lines a Windows program prints end in CR LF.
console() { cat "$@"; }
if [ -x "$new/wine-run.sh" ]; then
  console() { tr -d '\r' <"$1"; }
  # TAVRIN_WINDOWS_HOME_FOLDER names the homes' folder instead.
  work="$scratch/${TAVRIN_WINDOWS_HOME_FOLDER:-백업 폴더}"
  mkdir -p "$work"
fi

# A run's own random parts: picture names ending in random letters, the
# moments attachments were written and the export was made, the ports of
# the run's own sample site.
mask() {
  sed -E -e 's/\b[a-y]{10}(\.(jpg|jpeg|png|gif|bmp|webp))?\b/RANDOM\1/g' \
         -e 's#<attached>[0-9]+</attached>#<attached>TIME</attached>#g' -e 's#127\.0\.0\.1:[0-9]+#127.0.0.1:PORT#g' \
         -e 's/\(포트 [0-9]+\)/(포트 PORT)/g' -e 's#^\t<pubDate>.*</pubDate>$#\t<pubDate>NOW</pubDate>#' "$@"
}

# Runs one backup with the build in $1 into the home $2; options follow.
backup() {
  local build=$1 home=$2
  shift 2
  mkdir -p "$home"
  local program=("$build/cli/tavrin-cli")
  [ -x "$build/wine-run.sh" ] && program=("$build/wine-run.sh" "$build/cli/tavrin-cli.exe")
  (
    build=$old  # the stand-in is always the Linux one
    # shellcheck source=scripts/sample-site.sh
    source scripts/sample-site.sh
    set +e
    TAVRIN_HOME="$home" "${program[@]}" backup "$@" --blog "$BLOG_ID" --title "예제" --parallel 1 \
      >"$home.log" 2>"$home.err"
    echo "status $?" >>"$home.err"
  )
  sed -i -e "s#$home#HOME#g" -e 's#127\.0\.0\.1:[0-9]*#127.0.0.1:PORT#g' "$home.log" "$home.err"
  # The store and the temp folder are the run's cache, not its output.
  rm -rf "$home/store" "$home/temp"
}

runs=(
  "naver-ttxml|--site naver --format ttxml"
  "daum-ttxml|--site daum --format ttxml"
  "naver-now-ttxml|--site naver-now --format ttxml"
  "naver-wxr|--site naver --format wxr --media-url http://192.0.2.1:8080"
  "daum-wxr|--site daum --format wxr --media-url http://192.0.2.1:8080"
  "naver-now-wxr|--site naver-now --format wxr --media-url http://192.0.2.1:8080"
  "naver-now-wxr-original|--site naver-now --format wxr --media-url original"
  "naver-hugo|--site naver --format markdown --markdown hugo"
  "daum-hugo|--site daum --format markdown --markdown hugo"
  "naver-now-hugo|--site naver-now --format markdown --markdown hugo"
  "naver-now-jekyll|--site naver-now --format markdown --markdown jekyll"
  "daum-jekyll-id|--site daum --format markdown --markdown jekyll --slug id"
  "naver-now-no-pictures|--site naver-now --no-images --date-today"
)
# Compares the old and the new build's run $1 (its name) with options after
# it; prints what differs.
compare() {
  local name=$1
  shift
  local a="$work/old-$name" b="$work/new-$name" same=yes
  rm -rf "$a" "$b"
  backup "$old" "$a" "$@"
  backup "$new" "$b" "$@"
  if ! cmp -s <(cd "$a" && find . -type f | mask | sort) <(cd "$b" && find . -type f | mask | sort); then
    echo "$name: the files written differ"
    diff <(cd "$a" && find . -type f | mask | sort) <(cd "$b" && find . -type f | mask | sort) | head -5 || true
    same=no
  fi
  while IFS= read -r file; do
    if ! cmp -s <(mask "$a/$file") <(mask "$b/$file"); then
      echo "$name: $file differs"
      same=no
    fi
  done < <(cd "$a" && find . -type f | sort)
  for part in log err; do
    if ! cmp -s <(console "$a.$part" | mask) <(console "$b.$part" | mask); then
      echo "$name: the run's $part lines differ"
      diff <(console "$a.$part" | mask) <(console "$b.$part" | mask) | head -5 || true
      same=no
    fi
  done
  [ $same = yes ]
}

differ=0
for run in "${runs[@]}"; do
  name=${run%%|*}
  read -r -a options <<<"${run#*|}"
  # Today's Naver dates a post of "3시간 전" from the run's start: two runs a
  # second apart date it a second apart, so a difference must hold in three tries.
  verdict=DIFFERENT
  for try in 1 2 3; do
    if report=$(compare "$name" "${options[@]}"); then
      verdict=same
      break
    fi
  done
  [ $verdict = same ] || echo "$report"
  echo "$name: $verdict ($(cd "$work/old-$name" && find . -type f | wc -l) files, $(du -sb "$work/old-$name" | cut -f1) bytes)"
  [ $verdict = same ] || differ=1
done
exit "$differ"
