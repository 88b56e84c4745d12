#!/usr/bin/env bash
# Installs what is missing, builds optimised and runs every benchmark (figures for the record),
# then times the assembler against GNU as on the release tree that scripts/run.sh builds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDRAVIK_WERROR=ON -DDRAVIK_TESTS=OFF -DDRAVIK_BENCHMARKS=ON >/dev/null
cmake --build "$build"
# Among them the diagram window's figures (offscreen) and the program's start on the sample; each
# prints its figures against their goals and fails only far beyond them (five times the goal).
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for b in "$build"/bench/*; do
  [ -x "$b" ] && "$b" "$@"
done

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_TESTS=OFF -DDRAVIK_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build" --target dravik_montador
/usr/bin/python3 "$root/compiler/bench/montador_vs_as.py" --montador "$root/build/tools/dravik_montador"
