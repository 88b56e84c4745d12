#pragma once

#include "diagram/Tipos.h"

#include <QByteArray>
#include <QSizeF>

namespace dgr {

// Where controls draw themselves, in drawing units. The view supplies one over a QPainter; the model
// itself never paints, so it stays free of the GUI libraries.
class Tela {
public:
    virtual ~Tela() = default;
    virtual void DefinirCaneta(const Caneta& caneta) = 0;
    // transparencia: 0 opaque .. 100 invisible; cor CorNenhuma: no fill.
    virtual void DefinirPincel(int cor, int transparencia) = 0;
    virtual void DefinirFonte(const Fonte& fonte) = 0;
    virtual void Poligono(const QVector<QPointF>& pontos) = 0;
    virtual void Polilinha(const QVector<QPointF>& pontos) = 0;
    virtual void Elipse(const QRectF& ret) = 0;
    virtual void Retangulo(const QRectF& ret) = 0;
    virtual void RetanguloArredondado(const QRectF& ret, double rx, double ry) = 0;
    virtual void Texto(const QRectF& ret, const QString& texto, int alinhamento) = 0;
    virtual void Imagem(const QRectF& ret, const QByteArray& png) = 0;
    virtual QSizeF MedirTexto(const Fonte& fonte, const QString& texto) = 0;
};

} // namespace dgr
