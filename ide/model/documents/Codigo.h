#pragma once

#include <QStringList>

#include "ComponenteProjeto.h"
#include "EstadoGrupo.h"

// An assembler code document. A block project keeps the text in its project file; an equipment
// project's code document has its own ".dvasm" file in the project's folder.
class Codigo : public ComponenteProjeto {
public:
    Codigo(Projeto* dono, const QString& nome, const QString& arquivo);

    // A block project's document writes nothing (the project writes the text). An equipment
    // project's writes its text to "<pasta>/<name>.dvasm" and takes that path; false when it
    // cannot, and the old file stays whole.
    bool Salvar(const QString& pasta) override;
    // A block project's text from its project file ("bloco"/"codigos"/"codigo" named like the
    // document); an equipment project's from its own file (none yet: empty). False, after telling
    // why, when that file cannot be read: the document stays unloaded.
    // Once read, the text is read again only by Recarregar.
    bool Carregar() override;
    // Drops the unsaved edits: the text is read from the file again, with the gate's licence to
    // reload its project's documents.
    bool Recarregar(const Licenca& licenca);
    void MostrarErro(int) override {}

    // The text the build reads; changed only with the gate's licence for an edit of its project.
    const QStringList& GetLinhas() const { return linhas_; }
    void SetLinhas(const Licenca& licenca, QStringList linhas);
    int GetLinhaMarcada() const { return linhaMarcada_; }
    void SetLinhaMarcada(int l) { linhaMarcada_ = l; }
    // The stored text could not be read: the empty text is no text, and a save keeps the stored one.
    bool GetErroLeitura() const { return erroLeitura_; }

private:
    bool Ler();
    QStringList linhas_;
    int linhaMarcada_ = 0;
    // Of a block project: which of its file's elements of this name holds the text (-1: not known yet).
    int ocorrencia_ = -1;
    bool erroLeitura_ = false;
};
