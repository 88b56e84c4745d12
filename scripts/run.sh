#!/usr/bin/env bash
# Installs what is missing, builds the installation tree in build/dist and starts the IDE.
#   scripts/run.sh                    opens the sample group, copied on first run into the user's
#                                     data folder (the installation stays as built)
#   scripts/run.sh path/to/x.dvgrupo  opens that group (any other arguments go to the IDE as given)
# Without a display the IDE runs on Qt's VNC platform; connect a VNC viewer to the address printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_TESTS=OFF -DDRAVIK_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build"
programa="$root/build/dist/Dravik"

if [ "$#" -eq 0 ]; then
  dados="${LOCALAPPDATA:-${XDG_DATA_HOME:-$HOME/.local/share}}/Dravik"
  amostra="$dados/Amostra"
  if [ ! -e "$amostra/Amostra.dvgrupo" ]; then
    # Copied whole into a scratch folder first, then moved in place: never half a group.
    mkdir -p "$dados"
    tmp="$(mktemp -d "$dados/.amostra.XXXXXX")"
    cp -R "$root/build/dist/Amostras/Amostra/." "$tmp/"
    rm -rf "$amostra"
    mv "$tmp" "$amostra"
    echo "Sample group copied to $amostra"
  fi
  set -- "$amostra/Amostra.dvgrupo"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  porta="${DRAVIK_VNC_PORT:-5900}"
  host="$(hostname -I 2>/dev/null | awk '{print $1}')"
  echo "No display: the IDE runs on VNC. Connect a VNC viewer to ${host:-localhost}:${porta}"
  exec "$programa" -platform "vnc:size=1600x900:port=${porta}" "$@"
fi
exec "$programa" "$@"
