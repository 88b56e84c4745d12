#pragma once

#include "diagram/Controle.h"

#include <utility>

namespace dgr {

// A line through its handle points, from its source end (first point) to its target end (last point).
// Each end may be anchored at a link point and then follows it.
class Linha : public Controle {
public:
    Linha();
    ~Linha() override;
    QString NomeClasse() const override { return QStringLiteral("Linha"); }

    const QVector<QPointF>& Pontos() const { return pontos_; }
    // At least two points; anchored ends are put back on their link points.
    void SetPontos(const QVector<QPointF>& pontos);
    void SetPonto(int i, QPointF p);
    QPointF PontoExtremo(Extremo e) const { return e == ExtremoOrigem ? pontos_.front() : pontos_.back(); }

    PontoLigacao* Ancora(Extremo e) { return ancora_[e]; }
    const PontoLigacao* Ancora(Extremo e) const { return ancora_[e]; }
    // The control the end is anchored at, or none.
    Controle* ControleAncorado(Extremo e) { return ancora_[e] ? ancora_[e]->Dono() : nullptr; }
    const Controle* ControleAncorado(Extremo e) const {
        return ancora_[e] ? std::as_const(*ancora_[e]).Dono() : nullptr;
    }
    // Anchors the end (leaving any earlier anchor); the end moves onto the link point.
    void Ancorar(Extremo e, PontoLigacao* p);
    void Desancorar(Extremo e);

    double SegmentoMinimo() const { return segMin_; }
    void SetSegmentoMinimo(double s) { segMin_ = s; }

    // The path drawn, in drawing units.
    virtual QVector<QPointF> Trajeto() const { return pontos_; }
    // Called after an anchored end moved with its link point.
    virtual void SeguirAncora(Extremo e);

    QRectF Limites() const override;
    void MoverPor(double dx, double dy) override;
    bool Contem(QPointF p, double tolerancia) const override;
    void Desenhar(Tela& tela) const override;

    void EscreverGeometria(ObjetoOpcional& o, const Controle& padrao) const override;
    void LerGeometria(const LeitorJson& o) override;
    void EscreverEstilo(ObjetoOpcional& o, const Controle& padrao) const override;
    void LerEstilo(const LeitorJson& o) override;

protected:
    // Minimum number of handle points the kind needs.
    virtual int MinimoPontos() const { return 2; }
    QVector<QPointF> pontos_;

private:
    friend class Desenho;
    friend class LeitorTextoDesenho;
    // Bookkeeping only: the loader restores anchors without moving stored points.
    void AncorarSemSeguir(Extremo e, PontoLigacao* p);
    PontoLigacao* ancora_[2] = {nullptr, nullptr};
    double segMin_ = 8;
};

// A line of horizontal and vertical segments, routed anew whenever an anchored end moves.
class LinhaLateral : public Linha {
public:
    LinhaLateral() = default;
    QString NomeClasse() const override { return QStringLiteral("LinhaLateral"); }
    void SeguirAncora(Extremo e) override;
    // Routes from the source end to the target end, leaving each anchored end along its link point's
    // orientation.
    void Rotear();
};

// A circular arc from the source end through the middle handle to the target end.
class Arco : public Linha {
public:
    Arco();
    QString NomeClasse() const override { return QStringLiteral("Arco"); }
    QVector<QPointF> Trajeto() const override;

protected:
    int MinimoPontos() const override { return 3; }
};

// A cubic Bezier curve: source end, two control points, target end.
class Bezier : public Linha {
public:
    Bezier();
    QString NomeClasse() const override { return QStringLiteral("Bezier"); }
    QVector<QPointF> Trajeto() const override;

protected:
    int MinimoPontos() const override { return 4; }
};

} // namespace dgr
