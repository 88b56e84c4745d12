#!/usr/bin/env bash
# Runs a command on an X server of its own: Xvfb with a small window manager, both stopped when the
# command ends. What the program paints is read from that screen, as a user's display shows it.
set -euo pipefail
command -v Xvfb >/dev/null && command -v openbox >/dev/null || {
  echo "x11.sh: Xvfb and openbox are needed (scripts/install-deps.sh installs them)" >&2
  exit 1
}
pronto=$(mktemp)
Xvfb -displayfd 5 -screen 0 1600x1000x24 -nolisten tcp 5>"$pronto" 2>/dev/null &
xvfb=$!
wm=""
trap 'kill $wm 2>/dev/null; kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -f "$pronto"' EXIT
# The server writes its display number once it listens.
for _ in $(seq 100); do
  [ -s "$pronto" ] && break
  kill -0 $xvfb 2>/dev/null || { echo "x11.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$pronto" ] || { echo "x11.sh: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$pronto")"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager owns the screen before the first window maps.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
export QT_QPA_PLATFORM=xcb
"$@"
