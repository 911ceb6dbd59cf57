#!/usr/bin/env bash
# Times the desktop program as a user meets it, on a real X server (Xvfb
# when no display is set):
#   - start to a shown project window, without the splash (target 0.5 s);
#   - start with a project holding a 1M-row data file (about 60 MB) to its
#     shown window (target 1.5 s), and then whether the window answers at
#     once: Ctrl+N until the new project window shows.
# Each is run several times; the table gives every run's wall time.
#
# usage: bench/app-timing.sh [build-folder] [runs]   (use a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-5}"
app="$build/bin/karyoquill"
cli="$build/bin/karyoquill-cli"
[[ -x "$app" && -x "$cli" ]] || { echo "build the programs first (./run.sh)" >&2; exit 2; }
"$here/../scripts/install-deps.sh" xvfb xdotool >/dev/null

work="$(mktemp -d)"
xvfb_pid=
cleanup() {
  pkill -P $$ karyoquill 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  Xvfb :97 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:97
  sleep 1
fi
# Preferences of its own, so that the user's are neither read nor changed.
export XDG_CONFIG_HOME="$work/config"

now() { date +%s.%N; }
# Waits until `count` windows whose title matches are shown; prints the time.
wait_for_windows() {
  local pattern="$1" count="$2" deadline=$(( $(date +%s) + 60 ))
  while (( $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | wc -l) < count )); do
    (( $(date +%s) < deadline )) || { echo "no window \"$pattern\" within 60 s" >&2; cat "$work/app.err" >&2; exit 1; }
  done
  now
}
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

"$here/generate-markers.sh" 1000000 "$work/markers.tsv"
"$cli" import "$work/big.kyql" "$work/markers.tsv" --start start --end end --class class \
  --direction strand --name name >/dev/null
printf "1M-row project file: %s MB\n\n" "$(du -m "$work/big.kyql" | cut -f1)"

printf "%-4s %-24s %-28s %-22s\n" run "start to window (s)" "1M project to window (s)" "then Ctrl+N (s)"
for ((i = 1; i <= runs; i++)); do
  t0=$(now)
  "$app" --no-splash >/dev/null 2>&1 &
  pid=$!
  t1=$(wait_for_windows '^Project$' 1)
  kill "$pid"; wait "$pid" 2>/dev/null || true

  t2=$(now)
  "$app" --no-splash "$work/big.kyql" >/dev/null 2>"$work/app.err" &
  pid=$!
  t3=$(wait_for_windows '^Project: big\.kyql$' 1)
  window=$(xdotool search --onlyvisible --name '^Project: big\.kyql$' | head -1)
  xdotool windowfocus --sync "$window"
  t4=$(now)
  xdotool key ctrl+n
  t5=$(wait_for_windows '^Project' 2)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  printf "%-4s %-24s %-28s %-22s\n" "$i" "$(elapsed "$t0" "$t1")" "$(elapsed "$t2" "$t3")" "$(elapsed "$t4" "$t5")"
done
