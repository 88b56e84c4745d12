#!/usr/bin/env bash
# Runs a command under a soft limit of open files: a number, or "maximo" for the hard limit.
#   scripts/limite-descritores.sh <limit|maximo> <command> [args...]
set -euo pipefail
limite="$1"
shift
if [[ "$limite" == maximo ]]; then
  limite="$(ulimit -Hn)"
fi
ulimit -Sn "$limite"
exec "$@"
