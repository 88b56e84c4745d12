/*
 * Turns the kit's pens, fills, fonts and shapes into QPainter state and calls. What the Definir
 * methods set stays on the borrowed painter until changed, so it must be set before the shape or
 * text that uses it. The text colour is held apart from the pen, because QPainter draws text with
 * the pen's colour.
 */
#include "diagram/TelaQt.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace dgr {

QColor CorQt(int cor, int transparencia) {
    if (cor == CorNenhuma) return Qt::transparent;
    // Integer division truncates: transparency 50 gives 255 * 50 / 100 = 127, while 0 gives 255
    // and 100 gives 0.
    const int alfa = 255 * (100 - std::clamp(transparencia, 0, 100)) / 100;
    // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF, alfa);
}

int CorPlataforma(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

void RegistrarSubstitutosFontes() {
    // The initialiser of a static runs on the first call alone, so fonts made later add no
    // duplicate substitutions.
    static const bool feito = [] {
        QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
        QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        return true;
    }();
    (void)feito;
}

QFont FonteQt(const Fonte& f) {
    RegistrarSubstitutosFontes();
    QFont q(f.nome);
    q.setPointSizeF(f.tamanho);
    q.setBold(f.negrito);
    q.setItalic(f.italico);
    q.setUnderline(f.sublinhado);
    return q;
}

QPen CanetaQt(const Caneta& c) {
    if (c.estilo == CanetaNenhuma) return Qt::NoPen;
    QPen p(CorQt(c.cor));
    p.setWidthF(c.largura);
    p.setStyle(c.estilo == CanetaTracejada    ? Qt::DashLine
               : c.estilo == CanetaPontilhada ? Qt::DotLine
                                              : Qt::SolidLine);
    // Qt's default join is a bevel, which would cut off the corners of outlines.
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void TelaQt::DefinirCaneta(const Caneta& caneta) {
    p_->setPen(CanetaQt(caneta));
}

void TelaQt::DefinirPincel(int cor, int transparencia) {
    if (cor == CorNenhuma || transparencia >= 100)
        p_->setBrush(Qt::NoBrush);
    else
        p_->setBrush(CorQt(cor, transparencia));
}

void TelaQt::DefinirFonte(const Fonte& fonte) {
    p_->setFont(FonteQt(fonte));
    corTexto_ = CorQt(fonte.cor);
}

void TelaQt::Poligono(const QVector<QPointF>& pontos) {
    p_->drawPolygon(pontos.data(), static_cast<int>(pontos.size()));
}

void TelaQt::Polilinha(const QVector<QPointF>& pontos) {
    p_->drawPolyline(pontos.data(), static_cast<int>(pontos.size()));
}

void TelaQt::Elipse(const QRectF& ret) {
    p_->drawEllipse(ret);
}

void TelaQt::Retangulo(const QRectF& ret) {
    p_->drawRect(ret);
}

void TelaQt::RetanguloArredondado(const QRectF& ret, double rx, double ry) {
    // The platform's radii are the corner ellipse's width and height.
    p_->drawRoundedRect(ret, rx / 2, ry / 2);
}

void TelaQt::Texto(const QRectF& ret, const QString& texto, int alinhamento) {
    // Each flag is translated by itself, so AlinharCentro (0x84) sets both AlignHCenter and
    // AlignVCenter.
    int f = 0;
    f |= alinhamento & AlinharEsquerda ? Qt::AlignLeft : 0;
    f |= alinhamento & AlinharDireita ? Qt::AlignRight : 0;
    f |= alinhamento & AlinharCentroH ? Qt::AlignHCenter : 0;
    f |= alinhamento & AlinharTopo ? Qt::AlignTop : 0;
    f |= alinhamento & AlinharBase ? Qt::AlignBottom : 0;
    f |= alinhamento & AlinharCentroV ? Qt::AlignVCenter : 0;
    // The outline pen is put back afterwards, or the next shape would be drawn in the text colour.
    // Before the first DefinirFonte the text colour is invalid and black stands in.
    const QPen antes = p_->pen();
    p_->setPen(corTexto_.isValid() ? corTexto_ : QColor(Qt::black));
    p_->drawText(ret, f | Qt::TextWordWrap, texto);
    p_->setPen(antes);
}

void TelaQt::Imagem(const QRectF& ret, const QByteArray& png) {
    QImage img;
    // Bytes that do not decode to an image draw nothing.
    if (img.loadFromData(png)) p_->drawImage(ret, img);
}

QSizeF TelaQt::MedirTexto(const Fonte& fonte, const QString& texto) {
    // No wrapping here: only line breaks in the text start a new line, whereas Texto also wraps at
    // its rectangle's width.
    return QFontMetricsF(FonteQt(fonte)).size(0, texto);
}

} // namespace dgr
