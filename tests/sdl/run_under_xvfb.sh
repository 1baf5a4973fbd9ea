#!/usr/bin/env bash
# Runs a command under a private Xvfb. The server picks a free display itself (-displayfd),
# so several runs at once never share or steal one another's display. -noreset: a server that
# resets when its last client leaves refuses the next window opened during the reset.
# Usage: run_under_xvfb.sh "<screen spec>" command [args...]
set -u
screen="$1"
shift
fifo="$(mktemp -u /tmp/tavrosk-xvfb.XXXXXX)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
display=""
if read -r -t 20 display <"$fifo"; then :; fi
rm -f "$fifo"
if [ -z "$display" ]; then
  echo "run_under_xvfb: Xvfb did not start (Debian package xvfb)" >&2
  kill "$xvfb_pid" 2>/dev/null
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
