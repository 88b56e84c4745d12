/*
 * Declares a text block that carries its own background colour and transparency. The setters
 * report the change through Alterado.
 */
#pragma once

#include "diagram/BlocoTexto.h"

// A note: a text block over a background of its own colour and transparency.
class OziTexto : public dgr::BlocoTexto {
public:
    OziTexto();
    QString NomeClasse() const override { return QStringLiteral("OziTexto"); }

    int transparencia() const { return transpFundo_; }
    void SetTransparenciaFundo(int t) {
        transpFundo_ = t;
        Alterado();
    }
    int corFundo() const { return corFundo_; }
    void SetCorFundo(int c) {
        corFundo_ = c;
        Alterado();
    }

    void Desenhar(dgr::Tela& tela) const override;
    void EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const override;
    void LerPropriedades(const dgr::LeitorJson& o) override;

private:
    // A freshly built note has these two values, so against such a default an unchanged note
    // stores neither key.
    int transpFundo_ = 100;
    int corFundo_ = 0xFFFFFF;
};
