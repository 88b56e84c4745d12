#pragma once

#include "diagram/Bloco.h"

namespace dgr {

// Controls kept together. Its members stay controls of the drawing; the group draws nothing and its
// bounds are those of its members.
class Grupo : public Bloco {
public:
    Grupo();
    QString NomeClasse() const override { return QStringLiteral("Grupo"); }

    const std::vector<Controle*>& Membros() const { return membros_; }
    int NumMembros() const { return static_cast<int>(membros_.size()); }
    Controle* Membro(int i) const { return membros_.at(static_cast<std::size_t>(i)); }
    // Every member, members of inner groups included, depth first.
    void TodosMembros(std::vector<Controle*>& saida) const;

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
