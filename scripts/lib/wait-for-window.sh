#!/usr/bin/env bash
# Run inside an X server (xvfb-run): starts PROGRAM and succeeds once a window titled TITLE
# is mapped, within 30 s; fails when the program ends first or no such window appears.
# The program is ended either way.
#   scripts/lib/wait-for-window.sh TITLE PROGRAM [ARG...]
set -uo pipefail
title=$1
shift
"$@" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
for _ in $(seq 60); do
  if xwininfo -name "$title" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    echo "window '$title' mapped"
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the program ended with status $? before its window was mapped" >&2
    trap - EXIT
    exit 1
  fi
  sleep 0.5
done
echo "no mapped window titled '$title' after 30 s" >&2
exit 1
