#!/usr/bin/env bash
# Runs a test program on an Xvfb screen of its own; exits 77 (skipped) only when Xvfb cannot start.
# The server picks a free display itself (-displayfd), so that many of these run side by side.
# Listing the tests needs no display.
set -u
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done
if ! command -v Xvfb >/dev/null; then
  echo "skipped: Xvfb is not installed (tools/install-deps.sh installs it)"
  exit 77
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# -noreset: a test that opens and closes its own connections (the random-use test) would otherwise
# leave the server resetting, and refusing connections, as the next test starts.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" 2>"$folder/log" &
server=$!
for _ in $(seq 200); do
  if [ -s "$folder/display" ] || ! kill -0 "$server" 2>/dev/null; then break; fi
  sleep 0.05
done
display=$(tr -dc 0-9 <"$folder/display")
if [ -z "$display" ]; then
  echo "skipped: Xvfb could not start:"
  cat "$folder/log"
  kill "$server" 2>/dev/null
  exit 77
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
