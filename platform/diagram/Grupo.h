#pragma once

#include "diagram/Bloco.h"

#include <span>

namespace dgr {

// Controls kept together. Its members stay controls of the drawing; the group draws nothing and its
// bounds are those of its members.
class Grupo : public Bloco {
public:
    Grupo();
    QString NomeClasse() const override { return QStringLiteral("Grupo"); }

    // A const group hands out its members const.
    const std::vector<Controle*>& Membros() { return membros_; }
    std::span<const Controle* const> Membros() const { return {membros_.data(), membros_.size()}; }
    int NumMembros() const { return static_cast<int>(membros_.size()); }
    Controle* Membro(int i) { return membros_.at(static_cast<std::size_t>(i)); }
    const Controle* Membro(int i) const { return membros_.at(static_cast<std::size_t>(i)); }
    // Every member, members of inner groups included, depth first.
    void TodosMembros(std::vector<Controle*>& saida);
    void TodosMembros(std::vector<const Controle*>& saida) const;

    QRectF Limites() const override;
    // Scales the members into the new bounds.
    void SetLimites(const QRectF& r) override;
    void MoverPor(double dx, double dy) override;
    bool Contem(QPointF p, double tolerancia) const override;
    void Desenhar(Tela&) const override {}
    // Hidden handles of a group hide its members' too.
    void SetAlcasOcultas(bool o) override;

    void EscreverGeometria(ObjetoOpcional&, const Controle&) const override {}
    void LerGeometria(const LeitorJson&) override {}

private:
    friend class Desenho;
    friend class LeitorTextoDesenho;
    std::vector<Controle*> membros_;
};

} // namespace dgr
