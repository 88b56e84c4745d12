#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "EstampaArquivo.h"

class GuardaArquivos;

// The file of a project or a document across renames. A rename moves nothing: the files on disk
// keep naming each other until the next save, which writes the new file beside the old one. The
// old one is removed only once the group's file names the new set, so that whatever the user
// answers at quit, and wherever a save stops, the files on disk open whole.
class ArquivosDeixados {
public:
    // Whether a rename may give the file `novo`: nothing lies there, or it is the current file
    // `atual` or one a rename of this same file left behind (the save writes over it).
    bool Livre(const QString& novo, const QString& atual) const;
    // The name changed: the next write in the same folder leaves the current file behind.
    void Renomeado() { renomeado_ = true; }
    // Written at `caminho` where the file was `anterior`: true when `anterior` was left behind,
    // to go only while it is `comoEra`, the file as the program read it or last wrote it (what
    // another program made of it since is kept). Written in another folder (a save-as, an export),
    // the old folder keeps its files as they were.
    bool Gravado(const QString& anterior, const EstampaArquivo& comoEra, const QString& caminho);
    QStringList Lista() const;
    // After the group's file was written in `pasta`: removes through `guarda` the files left there
    // that `nomeado` says no project or document names any more, each only while it is still the
    // file as the program had it (Gravado); forgets every other one.
    void Remover(const QString& pasta, const std::function<bool(const QString&)>& nomeado,
                 GuardaArquivos& guarda);

    // Same file: the same path, or the same file on disk under two names (a folder that does not
    // tell case apart).
    static bool MesmoArquivo(const QString& a, const QString& b);
    // Whether a file other than `atual` lies at `caminho`, its name in any letters: the group's
    // files travel to systems that do not tell case apart.
    static bool Ocupado(const QString& caminho, const QString& atual);

private:
    struct Deixado {
        QString caminho;
        EstampaArquivo estampa; // as the program read it or last wrote it
    };
    bool renomeado_ = false;
    std::vector<Deixado> deixados_;
};
