#!/usr/bin/env bash
# Runs a test program on a fresh Xvfb screen; exits 77 (skipped) only when Xvfb cannot start.
set -u
if ! command -v xvfb-run >/dev/null || ! command -v Xvfb >/dev/null; then
  echo "skipped: xvfb-run or Xvfb is not installed (tools/install-deps.sh installs them)"
  exit 77
fi
marker=$(mktemp)
rm -f "$marker"
# The marker shows that the server started and the program ran.
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'touch "$0"; exec "$@"' "$marker" "$@"
status=$?
if [ ! -e "$marker" ]; then
  echo "skipped: Xvfb could not start"
  exit 77
fi
rm -f "$marker"
exit $status
