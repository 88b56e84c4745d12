#pragma once

// The tables that the loader and the program's start read of a package, checked against the
// package's own bytes before anything maps it: the dynamic entries; the name, symbol, hash and
// version tables; the relocations and their targets; the initialisers and finalisers, each to the
// start of a function; the part protected after relocation; the thread-local segment; and every
// export the program looks up. Each lies, whole, inside one of the package's load segments, and in
// one of the right kind: code where something is called, writable where the loader writes. Pure:
// the file's bytes in, a reason out. Nothing is mapped, so the answer does not depend on where the
// package would land.
//
// Only what is judged is read: the ELF header, the table of segments, and the ranges the tables
// name (the dynamic section, and what each entry, symbol, relocation and init or fini entry points
// at), in blocks as they are touched. Whatever else the file or a segment holds (debug information,
// the table of sections, a huge segment no table points into) is never read, however large.

#include <cstdint>
#include <functional>

#include <QByteArrayView>
#include <QString>

// Reads `tamanho` bytes of the file at `deslocamento` into `destino`; false when they cannot be read.
using LeituraPacote = std::function<bool(std::uint64_t deslocamento, std::uint64_t tamanho, char* destino)>;

// Why the loader's tables in a shared object of `tamanho` bytes, read through `ler`, cannot be
// trusted, or empty when they can. Judged for this machine's class, byte order, relocation types
// and page size. Bytes that do not even hold such headers get a reason too.
QString DefeitoDasTabelas(std::uint64_t tamanho, const LeituraPacote& ler);
// The same over the file's bytes in memory.
QString DefeitoDasTabelas(QByteArrayView arquivo);
