#pragma once

#include "diagram/Bloco.h"

#include <vector>

namespace dgr {
class Linha;
}

// A free polygon; its corners are given in its 100 x 100 reference frame.
class OziPoligono : public dgr::Bloco {
public:
    OziPoligono();
    QString NomeClasse() const override { return QStringLiteral("OziPoligono"); }

    const QVector<QPointF>& points() const { return points_; }
    void SetPoints(const QVector<QPointF>& p);

    // Builds the polygon from the points of the lines, in order, and deletes the lines.
    void CriarDeLinhas(const std::vector<dgr::Linha*>& linhas);

    dgr::Caminho CaminhoBloco() const override;
    void EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const override;
    void LerPropriedades(const dgr::LeitorJson& o) override;

private:
    QVector<QPointF> points_;
    mutable QVector<QPointF> lista_; // filled from points on first use
};
