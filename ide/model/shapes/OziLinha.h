#pragma once

#include "FormatoLink.h"
#include "diagram/Linha.h"

// A connection of an equipment diagram: a side line coloured by its value format.
class OziLinha : public dgr::LinhaLateral {
public:
    OziLinha();
    QString NomeClasse() const override { return QStringLiteral("OziLinha"); }

    FormatoLink GetFormato() const { return formato_; }
    // Colours both pens: lktNenhum red and solid, the others their format colour.
    void SetFormato(FormatoLink f);
    // Records, for each end on its own, the kind and the control anchored there.
    void AtualizarConexoes();
    int GetTipo(dgr::Extremo e) const { return tipo_[e]; }
    dgr::Controle* GetControle(dgr::Extremo e) { return controle_[e]; }
    const dgr::Controle* GetControle(dgr::Extremo e) const { return controle_[e]; }
    bool GetAoVivo() const { return aoVivo_; }
    void SetAoVivo(bool ligado);
    // Live Bool lines are drawn 4 wide when true.
    void MostrarValorBool(bool valor);

private:
    void SetLarguraCanetas(double l);
    FormatoLink formato_ = lktNenhum;
    int tipo_[2] = {0, 0};
    dgr::Controle* controle_[2] = {nullptr, nullptr};
    bool aoVivo_ = false;
};
