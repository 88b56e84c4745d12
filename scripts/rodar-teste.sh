#!/usr/bin/env bash
# Runs one test program of the AddressSanitizer build, its output given back whole. This compiler's
# leak sanitizer now and then crashes in its own tracer during the final leak check (a thread of the
# process going away while it stops them all): "Tracer caught signal 11 ... LeakSanitizer has
# encountered a fatal error". When that crash is the program's own (its report carries the
# program's process number), comes after every test of the run passed, and nothing else failed,
# it is none of the tests': the program is run once more, and that run decides. Anything else is
# the run's result: a failed test, a report of a sanitizer about the program (an error, a leak),
# an error of the undefined-behaviour sanitizer (which names no process), a crash, and a tracer's
# crash of another process the program started.
saida=$(mktemp) || exec "$@"
numero=$(mktemp) || exec "$@"
trap 'rm -f "$saida" "$numero"' EXIT
# The program takes the subshell's process number: its reports carry it.
(
  printf '%s\n' "$BASHPID" >"$numero"
  exec "$@"
) >"$saida" 2>&1
codigo=$?
pid=$(<"$numero")

# Whether the only failure in the output is the leak tracer's crash of the program `pid`: its
# fatal error after the tests passed, the tracer's own line between them, no test failed, and no
# other report of the program's.
so_o_rastreador() {
  awk -v pid="$1" '
    BEGIN { marca = "==" pid "==" }
    /^\[  PASSED  \]/ { passou = NR }
    /^\[  FAILED  \]/ { falhou = 1 }
    /: runtime error: / { falhou = 1 }
    /^Tracer caught signal/ { if (passou) rastreador = NR }
    index($0, marca) == 1 {
      resto = substr($0, length(marca) + 1)
      if (resto ~ /^LeakSanitizer has encountered a fatal error/) {
        if (rastreador) fatal = NR
      } else if (resto !~ /^HINT: /) {
        falhou = 1
      }
    }
    END { exit !(passou && rastreador && fatal && !falhou) }
  ' "$saida"
}

if [[ $codigo -ne 0 && $pid =~ ^[0-9]+$ ]] && so_o_rastreador "$pid"; then
  cat "$saida"
  echo "rodar-teste.sh: the leak sanitizer's tracer crashed in the program after its tests passed; run once more"
  "$@"
  exit $?
fi
cat "$saida"
exit $codigo
