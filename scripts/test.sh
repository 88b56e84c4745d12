#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers on and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build-test"
# The compiler cache takes each unit's dependencies from the compiler's own list instead of running the
# preprocessor a second time; the precompiled header's units are cached only with these sloppinesses.
export CCACHE_DEPEND=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Address and undefined-behaviour sanitizers over the whole tree, compiled by clang: its warnings
# (-Werror) are the clang check, GCC's come from the ThreadSanitizer build below. Line-level debug
# information is what the sanitizers' stack traces need; lld links in a fraction of ld's time; the
# unity build parses the shared headers once per batch of sources, and the precompiled header once for
# the whole tree. Together they let the command fit a two-core machine.
linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 "${linker[@]}" -DDRAVIK_UNITY=ON -DDRAVIK_PCH=ON \
  -DDRAVIK_SANITIZE=ON -DDRAVIK_WERROR=ON -DDRAVIK_TESTS=ON -DDRAVIK_BENCHMARKS=ON >/dev/null
cmake --build "$build"
# Freed memory is filled, so that a read of it from code built without the sanitizer (Qt's own, reading
# through a view's stale model index) reads garbage and fails, instead of the old value passing. Freed
# blocks wait in a 32 MB quarantine before reuse, not the default 256 MB: a test frees far less between
# a free and a late read, and every fresh page a process touches costs a fault (a third of the tests'
# time on a virtual machine).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:max_free_fill_size=4096:free_fill_byte=190:quarantine_size_mb=32"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Every test runs under a desktop's soft limit of open files (a desktop session, an SSH login or a
# service starts programs with 1,024, of a higher hard limit), not this machine's: what a user's start
# meets, the tests meet. The probe's and the start's rows run again at 256 and at the hard limit
# (scripts/limite-descritores.sh).
ulimit -Sn 1024
# Twice as many tests as cores: most of their time goes to waiting (windows, a second program, the
# simulated controller), and every wait in them is bounded.
# The verdicts of the package probe the tests keep go into the build, not the user's cache folder
# (tests that need a cache of their own still set one).
(cd "$build" && XDG_CACHE_HOME="$build/cache-testes" ctest --output-on-failure -j "$(( $(nproc) * 2 ))" "$@")

# ThreadSanitizer, in a build of its own, over the tests whose code runs on several threads (label
# "threads"; the journeys among them, so the program and every package are built too). The library
# blocks, LIBs and manual are data, the same whatever the tools were compiled with: copied from the
# build above instead of built again. DRAVIK_TSAN=0
# leaves it out. Qt and the system libraries are not built with the sanitizer: what they do inside
# themselves is not checked (ignore_noninstrumented_modules), as their locks are invisible to it.
if [[ "${DRAVIK_TSAN:-1}" != 0 ]]; then
  tsan="$root/build-tsan"
  cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 "${linker[@]}" -DDRAVIK_UNITY=ON \
    -DDRAVIK_SANITIZE=thread -DDRAVIK_WERROR=ON -DDRAVIK_TESTS=ON -DDRAVIK_BENCHMARKS=OFF \
    -DDRAVIK_DADOS_DE="$build" >/dev/null
  cmake --build "$tsan" --target testes_threads
  # A journey starts a second program (QProcess: fork, then exec at once); the sanitizer would
  # kill that child for any thread the C library makes between the two (die_after_fork).
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:die_after_fork=0:suppressions=$root/scripts/tsan.supp"
  (cd "$tsan" && XDG_CACHE_HOME="$tsan/cache-testes" ctest --output-on-failure -j "$(nproc)" -L threads "$@")
fi
