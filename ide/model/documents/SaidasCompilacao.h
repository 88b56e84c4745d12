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
    // The user gave these up: taken as outputs, as they are now (a regular file only).
    void Aceitar(const QStringList& caminhos);
    // Removes through `guarda` each of `caminhos` that is still what the record says; the others
    // stay, noted in `guarda`. False when one of those outputs could not be removed.
    bool Remover(const QStringList& caminhos, GuardaArquivos& guarda) const;
    // After a build: `gravadas` are its outputs, each as the writer put it there (what came at its
    // name since is no output). With `porNome`, what lies at the others of `caminhos` now is its
    // output too (written by what tells no stamp: a package's copy), but `mantidos` (kept by its
    // clean, never written over). Entries that no longer match their file are dropped.
    void Anotar(const QStringList& caminhos, const QStringList& mantidos,
                const std::vector<EstampaArquivo>& gravadas, bool porNome);

    // Where the record of `pasta` is kept; empty when the user's data folder is unknown.
    static QString ArquivoRegistro(const QString& pasta);

private:
    using Registro = std::map<QString, EstampaArquivo>; // by absolute path
    Registro Ler() const;
    void Gravar(const Registro& registro) const;

    QString pasta_;
};
