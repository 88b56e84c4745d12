#!/usr/bin/env bash
# Installs what is missing, builds the installation tree in build/dist and starts the IDE.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_TESTS=OFF -DDRAVIK_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build"
if [ -x "$root/build/dist/Dravik" ]; then
  exec "$root/build/dist/Dravik" "$@"
fi
echo "Built the tool chain, packages and simulated controller into $root/build/dist; the IDE program is not part of this build yet."
