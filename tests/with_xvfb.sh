#!/usr/bin/env bash
# Runs a command with DISPLAY set to a fresh Xvfb of its own (1280x1024), which
# is stopped afterwards; the command's exit status is the script's. The X
# clients the command starts go through tests/x11_retry.sh, which starts one
# again when this server refuses its connection.
set -euo pipefail
work=$(mktemp -d)
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A fresh server each time: clicks sent into a long-running one were seen to get lost.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
status=0
"$@" || status=$?
exit "$status"
