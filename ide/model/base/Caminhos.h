#pragma once

#include <QString>

// Folders and files of the installation, found without regard to letter case.

// The program's folder (no trailing separator). Tests point it elsewhere.
QString PastaPrograma();
void DefinirPastaPrograma(const QString& pasta); // empty: back to the executable's folder

// base joined with `relativo` ("/" or "\" separated), each component matched without regard to
// case; empty when something is missing.
QString ProcurarSemCaixa(const QString& base, const QString& relativo);

// Stored keys keep "\"; the file system gets "/". Both are accepted on reading.
QString ChaveParaCaminho(const QString& chave);
QString CaminhoParaChave(const QString& caminho);

// The platform's suffix of a plug-in package (".so").
QString SufixoPacote();

// A package name as data files give it ("Vesna", "Vesna.bpl", "Vesna.so") turned into the file
// name of this platform ("Vesna.so"). Empty when the name is not a bare file name (a separator,
// "..", a drive or nothing at all): packages are loaded only from the installation's folders.
QString NomeArquivoPacote(const QString& nome);

// The file of the package `nome` inside `pasta`, matched without regard to case; empty when the
// name is refused or no such file exists (a link to nowhere is there: a damaged package).
QString ResolverPacote(const QString& pasta, const QString& nome);
