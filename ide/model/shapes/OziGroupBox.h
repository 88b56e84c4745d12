/*
 * Declares a frame that keeps its own title, font, colour and transparency apart from the base
 * block's. Each setter stores the value and then reports the change through Alterado.
 */
#pragma once

#include "diagram/Bloco.h"

// A titled frame with rounded corners.
class OziGroupBox : public dgr::Bloco {
public:
    OziGroupBox();
    QString NomeClasse() const override { return QStringLiteral("OziGroupBox"); }

    const dgr::Fonte& fonte() const { return fonte_; }
    void SetFonteGrupo(const dgr::Fonte& f) {
        fonte_ = f;
        Alterado();
    }
    int arredondamento() const { return arredondamento_; }
    // The value is stored without a range check and serves as both corner measures when drawing;
    // half of it also shifts the title.
    void SetArredondamento(int a) {
        arredondamento_ = a;
        Alterado();
    }
    const QString& texto() const { return texto_; }
    void SetTexto(const QString& t) {
        texto_ = t;
        Alterado();
    }
    int cor() const { return corGrupo_; }
    void SetCorGrupo(int c) {
        corGrupo_ = c;
        Alterado();
    }
    int transparencia() const { return transpGrupo_; }
    void SetTransparenciaGrupo(int t) {
        transpGrupo_ = t;
        Alterado();
    }

    void Desenhar(dgr::Tela& tela) const override;
    void EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const override;
    // Assigns the fields directly, so reading does not call Alterado for each property.
    void LerPropriedades(const dgr::LeitorJson& o) override;

private:
    // The constructor sets this to Segoe UI, size 12.
    dgr::Fonte fonte_;
    int arredondamento_ = 30;
    QString texto_ = QStringLiteral("Grupo");
    int corGrupo_ = -1;
    int transpGrupo_ = 100;
};
