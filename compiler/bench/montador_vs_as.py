#!/usr/bin/python3
"""Whole-process time and peak memory of dravik_montador against GNU as.

Generates a 100,000-line assembler source of every directive and instruction form (the mix of
CompiladorBench.cpp) and an x86-64 source of the same shape and line count (labels, data
directives, loads, stores, jumps, calls, comments), then runs both tools in strict pairs
(as, montador, as, montador, ...) and prints min, median and max wall time, peak memory and the
ratio of the medians.

    montador_vs_as.py --montador build/tools/dravik_montador [--linhas N] [--execucoes N]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def fonte_ky(linhas):
    f = [
        ".define limite 100",
        ".define ganho 1.5",
        ".import var externa u16",
        ".import label rotina_externa",
        ".attr var estado u8 3",
        ".attr param ajuste 9",
        ".var tabela array(64)",
        ".export var tabela",
    ]
    i = 0
    while len(f) < linhas:
        n = str(i)
        i += 1
        f += [
            f".var v{n} u16",
            f".var f{n} float",
            f"bloco{n}:",
            f"  load [v{n}]          // comment",
            "  load limite",
            "  add",
            f"  store [v{n}]",
            "  load 0x1234",
            "  load ganho",
            "  load -70000",
            "  mulf",
            f"  store float [f{n}]",
            "  load this[estado]",
            "  get ajuste",
            "  load offset[estado]",
            "  load &tabela",
            "  test gte",
            f"  jump false bloco{n}",
            "  call rotina_externa",
            "  dup 3",
            "  drop 9",
            "  shiftl 2",
            "  loadi s16",
            "  jumpi true",
            "  trap 7",
            "  .db 1, 2, 255",
            "  .dw 0x1234, 65535",
            "  .dd 3000000000",
            "  .dd &tabela[5]",
            "  .df 1.25, -3.5",
            "  .dc 'Texto', 0",
            "  nop",
            "  load [externa]",
            "  retf 2",
            f".export label bloco{n}",
        ]
    return f[:linhas]


def fonte_x86(linhas):
    # Line for line the same statements as fonte_ky, in x86-64 form.
    f = [
        ".set limite, 100",
        ".set ganho, 0x3fc00000",
        ".extern externa",
        ".extern rotina_externa",
        ".set estado, 3",
        ".set ajuste, 9",
        ".comm tabela, 64",
        ".globl tabela",
    ]
    i = 0
    while len(f) < linhas:
        n = str(i)
        i += 1
        f += [
            f".comm v{n}, 2",
            f".comm f{n}, 4",
            f"bloco{n}:",
            f"  movw v{n}(%rip), %ax          # comment",
            "  mov $limite, %ebx",
            "  add %ebx, %eax",
            f"  movw %ax, v{n}(%rip)",
            "  mov $0x1234, %ecx",
            "  mov $ganho, %edx",
            "  mov $-70000, %esi",
            "  mulss %xmm1, %xmm0",
            f"  movss %xmm0, f{n}(%rip)",
            "  movzbl estado(%rdi), %eax",
            "  mov ajuste(%rdi), %eax",
            "  mov $estado, %eax",
            "  lea tabela(%rip), %rax",
            "  cmp %ebx, %eax",
            f"  jl bloco{n}",
            "  call rotina_externa",
            "  push %rax",
            "  pop %rax",
            "  shl $2, %eax",
            "  movswl (%rax), %eax",
            "  jmp *%rax",
            "  int $7",
            "  .byte 1, 2, 255",
            "  .short 0x1234, 65535",
            "  .long 3000000000",
            "  .quad tabela+5",
            "  .float 1.25, -3.5",
            '  .asciz "Texto"',
            "  nop",
            "  mov externa(%rip), %eax",
            "  ret $2",
            f".globl bloco{n}",
        ]
    return f[:linhas]


def executar(comando):
    """Wall milliseconds of one run; the run must succeed."""
    inicio = time.perf_counter()
    r = subprocess.run(comando, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    fim = time.perf_counter()
    if r.returncode != 0:
        sys.exit(f"{comando[0]} failed ({r.returncode}): {r.stderr.decode(errors='replace')[:2000]}")
    return (fim - inicio) * 1000


def memoria(comando, pasta):
    """Peak resident MiB of one run, as GNU time reports it. A child of this interpreter would
    count the interpreter's own pages (they are its memory until the exec), so time forks it."""
    saida = os.path.join(pasta, "time.txt")
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", saida] + comando, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    with open(saida) as f:
        return int(f.read().split()[-1]) / 1024


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--montador", required=True)
    p.add_argument("--as", dest="gas", default=shutil.which("as") or "as")
    p.add_argument("--linhas", type=int, default=100000)
    p.add_argument("--execucoes", type=int, default=11)
    p.add_argument("--pasta", help="keep the sources here instead of a scratch folder")
    a = p.parse_args()

    pasta = a.pasta or tempfile.mkdtemp(prefix="montador_vs_as.")
    os.makedirs(pasta, exist_ok=True)
    ky = os.path.join(pasta, "fonte.asm")
    x86 = os.path.join(pasta, "fonte.s")
    with open(ky, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(fonte_ky(a.linhas)) + "\n")
    with open(x86, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(fonte_x86(a.linhas)) + "\n")

    comandos = {
        "as": [a.gas, "-o", os.path.join(pasta, "fonte.o"), x86],
        "montador": [a.montador, ky, os.path.join(pasta, "fonte.kyobj")],
    }
    # One warm-up each (page cache, dynamic loader), then strict pairs.
    for c in comandos.values():
        executar(c)
    tempos = {k: [] for k in comandos}
    for _ in range(a.execucoes):
        for k, c in comandos.items():
            tempos[k].append(executar(c))
    picos = {k: max(memoria(c, pasta) for _ in range(3)) for k, c in comandos.items()}

    print(f"{a.linhas} lines, {a.execucoes} paired runs, whole process (ms); peak resident memory (MiB)")
    print(f"{'':10} {'min':>8} {'median':>8} {'max':>8} {'peak MiB':>9}")
    for k in comandos:
        t = tempos[k]
        print(f"{k:10} {min(t):8.1f} {statistics.median(t):8.1f} {max(t):8.1f} {picos[k]:9.1f}")
    razoes = [m / g for m, g in zip(tempos["montador"], tempos["as"])]
    medianas = statistics.median(tempos["montador"]) / statistics.median(tempos["as"])
    print(f"ratio montador/as of the medians: {medianas:.2f} "
          f"(per pair: min {min(razoes):.2f}, median {statistics.median(razoes):.2f}, max {max(razoes):.2f})")
    if not a.pasta:
        shutil.rmtree(pasta, ignore_errors=True)


if __name__ == "__main__":
    main()
