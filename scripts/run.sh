#!/usr/bin/env bash
# Installs what is missing, builds the installation tree in build/dist and starts the IDE.
# Without a display the IDE runs on Qt's VNC platform; connect a VNC viewer to the address printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_TESTS=OFF -DDRAVIK_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build"
programa="$root/build/dist/Dravik"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  porta="${DRAVIK_VNC_PORT:-5900}"
  host="$(hostname -I 2>/dev/null | awk '{print $1}')"
  echo "No display: the IDE runs on VNC. Connect a VNC viewer to ${host:-localhost}:${porta}"
  exec "$programa" -platform "vnc:size=1600x900:port=${porta}" "$@"
fi
exec "$programa" "$@"
