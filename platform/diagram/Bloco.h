#pragma once

#include "diagram/Controle.h"

#include <QByteArray>

namespace dgr {

struct CelulaTexto {
    QString texto;
    int alinhamento = AlinharCentro;
    bool operator==(const CelulaTexto&) const = default;
};

// A block: a shape over a rectangle. Its outline and link points are given in its reference frame
// (RetanguloOriginal), which is scaled to its bounds.
class Bloco : public Controle {
public:
    Bloco();
    QString NomeClasse() const override { return QStringLiteral("Bloco"); }

    QRectF Limites() const override { return ret_; }
    // Keeps the minimum size; anchored lines follow.
    virtual void SetLimites(const QRectF& r);
    double Esquerda() const { return ret_.left(); }
    double Topo() const { return ret_.top(); }
    double Largura() const { return ret_.width(); }
    double Altura() const { return ret_.height(); }
    void SetEsquerda(double x) { SetLimites(QRectF(x, ret_.top(), ret_.width(), ret_.height())); }
    void SetTopo(double y) { SetLimites(QRectF(ret_.left(), y, ret_.width(), ret_.height())); }
    void SetLargura(double w) { SetLimites(QRectF(ret_.left(), ret_.top(), w, ret_.height())); }
    void SetAltura(double h) { SetLimites(QRectF(ret_.left(), ret_.top(), ret_.width(), h)); }

    const QRectF& RetanguloOriginal() const { return original_; }
    void SetRetanguloOriginal(const QRectF& r);
    double LarguraMinima() const { return minL_; }
    double AlturaMinima() const { return minA_; }
    void SetTamanhoMinimo(double l, double a);
    double Angulo() const { return angulo_; }
    void SetAngulo(double graus);

    // The outline in the reference frame.
    virtual Caminho CaminhoBloco() const;
    // The outline in drawing units (an ellipse as a polygon).
    QVector<QPointF> Contorno() const;

    std::vector<CelulaTexto>& Celulas() { return celulas_; }
    const std::vector<CelulaTexto>& Celulas() const { return celulas_; }
    QString TextoCelula(int i) const;
    void SetTextoCelula(int i, const QString& t);

    const QByteArray& Imagem() const { return imagem_; }
    void SetImagem(const QByteArray& png) {
        imagem_ = png;
        Alterado();
    }

    QPointF MapearParaDesenho(QPointF ref) const override;
    void MoverPor(double dx, double dy) override;
    bool Contem(QPointF p, double tolerancia) const override;
    void Desenhar(Tela& tela) const override;
    // Text cells, drawn by the kit after the shape.
    void DesenharCelulas(Tela& tela) const;

    void EscreverGeometria(ObjetoOpcional& o, const Controle& padrao) const override;
    void LerGeometria(const LeitorJson& o) override;
    void EscreverEstilo(ObjetoOpcional& o, const Controle& padrao) const override;
    void LerEstilo(const LeitorJson& o) override;

protected:
    QRectF ret_{0, 0, 100, 100};

private:
    QRectF original_{0, 0, 100, 100};
    double minL_ = 0;
    double minA_ = 0;
    double angulo_ = 0;
    std::vector<CelulaTexto> celulas_;
    QByteArray imagem_;
};

} // namespace dgr
