#pragma once

#include <QStringList>

#include "ComponenteProjeto.h"

// An assembler code document. A block project keeps the text in its project file; an equipment
// project's code document has its own ".dvasm" file, which these operations do not touch.
class Codigo : public ComponenteProjeto {
public:
    Codigo(Projeto* dono, const QString& nome, const QString& arquivo);

    // Writes nothing (the block project writes the text); clears the modified flag.
    bool Salvar(const QString& pasta) override;
    // A block project's text from its project file ("bloco"/"codigos"/"codigo" named like the
    // document); empty for anything else.
    bool Carregar() override;
    void MostrarErro(int) override {}

    QStringList& GetLinhas() { return linhas_; }
    const QStringList& GetLinhas() const { return linhas_; }
    int GetLinhaMarcada() const { return linhaMarcada_; }
    void SetLinhaMarcada(int l) { linhaMarcada_ = l; }
    // The project file could not be read: the empty text is no text, and the block project's save
    // keeps the stored one.
    bool GetErroLeitura() const { return erroLeitura_; }

private:
    QStringList linhas_;
    int linhaMarcada_ = 0;
    bool erroLeitura_ = false;
};
