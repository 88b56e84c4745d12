#!/usr/bin/env bash
# The test of rodar-teste.sh (its path the first argument, else the one beside this script): fake
# test programs, each failing once only, so that a run taken again would pass. Every failure fails
# the run, run once; only the leak tracer's crash of the program itself, after its tests passed and
# with nothing else wrong, is run again, and that run decides.
set -u
rodar=${1:-$(dirname "$0")/rodar-teste.sh}
pasta=$(mktemp -d) || exit 1
trap 'rm -rf "$pasta"' EXIT

# The lines the leak sanitizer prints when its tracer crashes, as the process `$1` reports them.
rastreador() {
  echo "Tracer caught signal 11: addr=0x0 pc=0x7f0000001000 sp=0x7f0000002000"
  echo "==$1==LeakSanitizer has encountered a fatal error."
  echo "==$1==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1"
  echo "==$1==HINT: LeakSanitizer does not work under ptrace (strace, gdb, etc)"
}
export -f rastreador

passou='echo "[==========] 1 test from 1 test suite ran. (1 ms total)"; echo "[  PASSED  ] 1 test."'
# Another process the program started, whose tracer crashed: its own number in its lines.
filho='bash -c "rastreador \$\$"'

# name | what the first run prints and how it ends | runs expected | whether the run passes |
# whether every run does so (else only the first)
casos=(
  "a passing program|$passou; exit 0|1|sim"
  "a failed test|echo '[ RUN      ] A.b'; echo '[  FAILED  ] A.b (0 ms)'; echo '[  PASSED  ] 0 tests.'; echo '[  FAILED  ] 1 test, listed below:'; exit 1|1|nao"
  "a failed test, then the tracer's crash of the program|echo '[  FAILED  ] A.b (0 ms)'; echo '[  PASSED  ] 0 tests.'; echo '[  FAILED  ] 1 test, listed below:'; rastreador \$\$; exit 134|1|nao"
  "a leak report|$passou; echo \"==\$\$==ERROR: LeakSanitizer: detected memory leaks\"; echo 'SUMMARY: AddressSanitizer: 8 byte(s) leaked in 1 allocation(s).'; exit 23|1|nao"
  "a leak report and another process's tracer crash|$passou; $filho; echo \"==\$\$==ERROR: LeakSanitizer: detected memory leaks\"; exit 23|1|nao"
  "an AddressSanitizer error before [  PASSED  ]|echo \"==\$\$==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\"; echo \"==\$\$==ABORTING\"; $passou; rastreador \$\$; exit 134|1|nao"
  "an AddressSanitizer error after [  PASSED  ]|$passou; echo \"==\$\$==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\"; echo \"==\$\$==ABORTING\"; exit 134|1|nao"
  "an AddressSanitizer error after [  PASSED  ] and another process's tracer crash|$passou; $filho; echo \"==\$\$==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\"; echo \"==\$\$==ABORTING\"; exit 134|1|nao"
  "an AddressSanitizer error after [  PASSED  ], then the tracer's crash of the program|$passou; echo \"==\$\$==ERROR: AddressSanitizer: stack-use-after-return on address 0x7f00\"; rastreador \$\$; exit 134|1|nao"
  "an undefined-behaviour error and the tracer's crash of the program|$passou; echo 'x.cpp:3:5: runtime error: signed integer overflow'; rastreador \$\$; exit 134|1|nao"
  "a crash|$passou; kill -SEGV \$\$|1|nao"
  "a crash and another process's tracer crash|$passou; $filho; kill -SEGV \$\$|1|nao"
  "another process's tracer crash only|$passou; $filho; exit 134|1|nao"
  "the tracer's crash of the program before its tests passed|rastreador \$\$; $passou; exit 134|1|nao"
  "the tracer's crash of the program|$passou; rastreador \$\$; exit 134|2|sim"
  "the tracer's crash of the program, and a child's report that the program judged|echo \"==99999==ERROR: AddressSanitizer: SEGV on unknown address 0x0\"; $passou; rastreador \$\$; exit 134|2|sim"
  "the tracer's crash of the program at every run|$passou; rastreador \$\$; exit 134|2|nao|sempre"
)

falhas=0
n=0
for caso in "${casos[@]}"; do
  IFS='|' read -r nome corpo esperadas passa vezes <<<"$caso"
  n=$((n + 1))
  programa="$pasta/teste$n"
  contagem="$pasta/contagem$n"
  # The first run does what the row says; every later one passes, unless the row says otherwise.
  primeira=1
  [[ ${vezes:-} == sempre ]] && primeira=1000
  cat >"$programa" <<EOF
#!/usr/bin/env bash
echo x >>"$contagem"
if [[ \$(wc -l <"$contagem") -le $primeira ]]; then
  $corpo
fi
$passou
exit 0
EOF
  chmod +x "$programa"
  saida=$("$rodar" "$programa" 2>&1)
  status=$?
  rodadas=$(wc -l <"$contagem")
  erro=""
  if [[ $passa == sim && $status -ne 0 ]]; then
    erro="failed (status $status)"
  elif [[ $passa == nao && $status -eq 0 ]]; then
    erro="passed"
  fi
  if [[ $rodadas -ne $esperadas ]]; then
    erro="$erro${erro:+; }ran $rodadas times, not $esperadas"
  fi
  # The first run's output is given back whole.
  if ! grep -q '^\[  PASSED  \]' <<<"$saida"; then
    erro="$erro${erro:+; }its output was not given back"
  fi
  if [[ -n $erro ]]; then
    echo "FAIL: $nome: $erro"
    echo "$saida" | sed 's/^/    /'
    falhas=$((falhas + 1))
  else
    echo "ok: $nome: status $status, $rodadas run(s)"
  fi
done
[[ $falhas -eq 0 ]]
