#pragma once

#include "diagram/Tela.h"

#include <QColor>
#include <QFont>
#include <QPen>

class QPainter;

namespace dgr {

// Platform colour (0x00BBGGRR) at a transparency of 0 (opaque) to 100 (invisible).
QColor CorQt(int cor, int transparencia = 0);
int CorPlataforma(const QColor& c);
// The font as Qt draws it; fonts the drawings name that Linux lacks are drawn with metric-compatible ones.
QFont FonteQt(const Fonte& f);
QPen CanetaQt(const Caneta& c);
// Makes Qt draw the names the drawings use with the installed metric-compatible fonts. Idempotent.
void RegistrarSubstitutosFontes();

class TelaQt : public Tela {
public:
    explicit TelaQt(QPainter* p) : p_(p) {}
    void DefinirCaneta(const Caneta& caneta) override;
    void DefinirPincel(int cor, int transparencia) override;
    void DefinirFonte(const Fonte& fonte) override;
    void Poligono(const QVector<QPointF>& pontos) override;
    void Polilinha(const QVector<QPointF>& pontos) override;
    void Elipse(const QRectF& ret) override;
    void Retangulo(const QRectF& ret) override;
    void RetanguloArredondado(const QRectF& ret, double rx, double ry) override;
    void Texto(const QRectF& ret, const QString& texto, int alinhamento) override;
    void Imagem(const QRectF& ret, const QByteArray& png) override;
    QSizeF MedirTexto(const Fonte& fonte, const QString& texto) override;

private:
    QPainter* p_;
    QColor corTexto_;
};

} // namespace dgr
