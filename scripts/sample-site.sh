# Sourced by the scripts that need the bundled sample blog: starts
# tavrin-testsite on 127.0.0.1, exports every TAVRIN_ setting it prints and
# BLOG_ID, and stops it when the calling script exits.
# Needs: $build (the build folder); optional: the array sample_site_options,
# the stand-in program's options. Sets: $site_pid, $BLOG_ID.
site_out=$(mktemp)
site_pid=
stop_sample_site() {
  if [ -n "$site_pid" ]; then
    kill "$site_pid" 2>/dev/null || true
    wait "$site_pid" 2>/dev/null || true
    site_pid=
  fi
  rm -f "$site_out"
}
trap stop_sample_site EXIT

"$build/testsites/tavrin-testsite" ${sample_site_options[@]+"${sample_site_options[@]}"} >"$site_out" &
site_pid=$!
for _ in $(seq 1 100); do
  grep -q '^BLOG_ID=' "$site_out" && break
  if ! kill -0 "$site_pid" 2>/dev/null; then
    echo "the sample site ended before it was ready" >&2
    cat "$site_out" >&2
    exit 1
  fi
  sleep 0.1
done
# The masks hold ";", so the lines are read rather than sourced.
while IFS='=' read -r name value; do
  case "$name" in
    TAVRIN_*|BLOG_ID) export "$name=$value" ;;
  esac
done <"$site_out"
if [ -z "${BLOG_ID:-}" ] || [ -z "${TAVRIN_NAVER_BLOG_BASE:-}" ]; then
  echo "the sample site did not say where it runs" >&2
  cat "$site_out" >&2
  exit 1
fi
