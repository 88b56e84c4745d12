#pragma once

// The tables that the loader and the program's start read of a package, checked against the
// package's own bytes before anything maps it: the dynamic entries; the name, symbol, hash and
// version tables; the relocations and their targets; the initialisers; and every export the program
// looks up. Each lies, whole, inside one of the package's load segments, and in one of the right
// kind: code where something is called, writable where the loader writes. Pure: the file's bytes in,
// a reason out. Nothing is mapped, so the answer does not depend on where the package would land.

#include <QByteArrayView>
#include <QString>

// Why the loader's tables in `arquivo` (a shared object's whole file) cannot be trusted, or empty
// when they can. Judged for this machine's class, byte order and relocation types. Bytes that do
// not even hold such headers get a reason too.
QString DefeitoDasTabelas(QByteArrayView arquivo);
