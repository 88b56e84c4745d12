#pragma once

#include <map>
#include <vector>

#include <QString>
#include <QStringList>

#include "EstampaArquivo.h"

class GuardaArquivos;

// What the builds in one folder wrote, each file with its stamp as the build left it. Kept in the
// user's data folder, never among the group's files: a copy of the folder carries no claim on
// anything. A clean removes a file of an output's name only while it is still what a build wrote,
// or what the user gave up when asked; anything else stays, and a build never writes over it.
class SaidasCompilacao {
public:
    // `pasta`: the folder the outputs are named under (the project's).
    explicit SaidasCompilacao(const QString& pasta);

    // Of `caminhos`, those where something lies that is no output as a build left it.
    QStringList Alheias(const QStringList& caminhos) const;
    // The user gave these up: taken as outputs, as they are now (a regular file only). Like
    // Anotar, answers what the user must be told of the record.
    QString Aceitar(const QStringList& caminhos);
    // Removes through `guarda` each of `caminhos` that is still what the record says; the others
    // stay, noted in `guarda`. False when one of those outputs could not be removed.
    bool Remover(const QStringList& caminhos, GuardaArquivos& guarda) const;
    // After a build: `gravadas` are its outputs, each as the writer put it there (what came at its
    // name since is no output). What lies at `porNome` now is its output too (written by what tells
    // no stamp: a package's copy), but `mantidos` (kept by its clean, never written over) and what
    // `gravadas` holds. Entries that no longer match their file are dropped.
    //
    // A record that cannot be written (the data folder read-only, a file in its place, a full
    // disk) is kept in memory for as long as the program runs, so that the builds go on knowing
    // their own outputs. The first time it cannot be written, the answer says so, naming the file,
    // its folder and the system's reason; empty otherwise.
    QString Anotar(const QStringList& porNome, const QStringList& mantidos,
                   const std::vector<EstampaArquivo>& gravadas);

    // Where the record of `pasta` is kept; empty when the user's data folder is unknown.
    static QString ArquivoRegistro(const QString& pasta);

private:
    using Registro = std::map<QString, EstampaArquivo>; // by absolute path
    Registro Ler() const;
    // What the user must be told when the record could not be written (once, until it is again).
    QString Gravar(const Registro& registro) const;

    QString pasta_;
};
