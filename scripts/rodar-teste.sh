#!/usr/bin/env bash
# Runs one test program of the AddressSanitizer build, its output given back whole. This compiler's
# leak sanitizer now and then crashes in its own tracer during the final leak check (a thread of the
# process going away while it stops them all): "Tracer caught signal 11 ... LeakSanitizer has
# encountered a fatal error". That crash, after every test of the run passed, is none of the tests':
# the program is run once more, and that run decides. Any other failure is the run's result.
saida=$(mktemp) || exec "$@"
trap 'rm -f "$saida"' EXIT
"$@" >"$saida" 2>&1
codigo=$?
if [[ $codigo -ne 0 ]] && grep -q '^Tracer caught signal' "$saida" &&
  grep -q 'LeakSanitizer has encountered a fatal error' "$saida" &&
  ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$saida" &&
  grep -q '^\[  PASSED  \]' "$saida" && ! grep -q '^\[  FAILED  \]' "$saida"; then
  cat "$saida"
  echo "rodar-teste.sh: the leak sanitizer's tracer crashed after the tests passed; run once more"
  "$@"
  exit $?
fi
cat "$saida"
exit $codigo
