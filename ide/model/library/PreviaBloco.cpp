/*
 * Builds a block's drawing without a window and paints it into an image. Criar loads the controls,
 * groups them so that the links can be bound to the block's variables, and empties the texts with
 * tags. Renderizar measures that drawing together with the link names, fits it into the image,
 * lets the scene paint it, then marks the links on top with the same mapping. The version tag
 * comes last, in image pixels.
 */
#include "PreviaBloco.h"

#include <algorithm>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include "BlocoLib.h"
#include "ExpansaoTextos.h"
#include "FormatoLink.h"
#include "OziLink.h"
#include "VarBloco.h"
#include "diagram/CenaDesenho.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/TelaQt.h"

namespace PreviaBloco {

namespace {

constexpr double kMargem = 8;

// The colour of the variable's format, as the lines of that format are drawn; white for others.
QColor CorDoTipo(std::uint8_t tipo) {
    const FormatoLink f = FormatoDoTipo(tipo);
    return f == lktNenhum ? QColor(Qt::white) : dgr::CorQt(CorFormato(f));
}

// A bound link: its point in the type's colour and the variable's name placed by the link's
// label position and distance.
// Where a bound link's variable name is written, in drawing units.
struct TextoLink {
    QRectF caixa;
    int alinhamento = Qt::AlignTop;
};

// The box is wide and the alignment pushes the name towards the point. With the point at (100,
// 50), distance 10 and font size 8, a name on the left gets x from -210 to 90 and y from 42 to 63,
// and its right edge ends 10 units from the point.
TextoLink PosicaoTexto(const OziLink& link) {
    const QPointF q = link.GetLinkPoint()->PosicaoDesenho();
    const double x = q.x(), y = q.y();
    const int d = link.distTexto();
    const int s = static_cast<int>(link.fonteTexto().tamanho);
    TextoLink t;
    switch (link.posTexto()) {
    case ptxEsquerda:
        t.caixa = QRectF(QPointF(x - d - 300, y - s), QPointF(x - d, y + s + 5));
        t.alinhamento |= Qt::AlignRight;
        break;
    case ptxDireita:
        t.caixa = QRectF(QPointF(x + d + 5, y - s), QPointF(x + d + 300, y + s + 5));
        t.alinhamento |= Qt::AlignLeft;
        break;
    case ptxCima:
        t.caixa = QRectF(QPointF(x - 150, y - d - 25 - s / 2), QPointF(x + 150, y));
        t.alinhamento |= Qt::AlignHCenter;
        break;
    case ptxBaixo:
        t.caixa = QRectF(QPointF(x - 150, y), QPointF(x + 150, y + d + 25 + s / 2));
        t.alinhamento |= Qt::AlignHCenter;
        break;
    }
    return t;
}

// The area the name of a bound link takes, so the fit leaves room for it.
QRectF LimitesTexto(const OziLink& link) {
    const VarBloco* var = link.GetVar();
    // An empty rectangle leaves the limits unchanged when Renderizar unites it with them.
    if (!var)
        return QRectF();
    const TextoLink t = PosicaoTexto(link);
    // Measures the name itself rather than its 300-unit box, which would shrink the drawing for
    // nothing.
    return QFontMetricsF(dgr::FonteQt(link.fonteTexto())).boundingRect(t.caixa, t.alinhamento, var->nome);
}

// Works in drawing units, so the painter must already carry the drawing's offset and scale. An
// unbound link gets a white square and no name.
void DesenharLink(QPainter& p, const OziLink& link) {
    const QPointF q = link.GetLinkPoint()->PosicaoDesenho();
    const VarBloco* var = link.GetVar();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(var ? CorDoTipo(var->tipo_var) : QColor(Qt::white));
    p.drawRect(QRectF(q.x() - 3, q.y() - 3, 6, 6));
    if (!var)
        return;
    const TextoLink t = PosicaoTexto(link);
    const dgr::Fonte& f = link.fonteTexto();
    p.setFont(dgr::FonteQt(f));
    p.setPen(dgr::CorQt(f.cor));
    p.drawText(t.caixa, t.alinhamento, var->nome);
}

// Placed from the right edge. With an image 200 wide and a text of 30 by 15, the tag spans x 164
// to 198 and y 2 to 20, and the text starts at (165, 3).
void DesenharVersao(QPainter& p, const QString& versao, int largura) {
    dgr::Fonte versaoFonte;
    versaoFonte.nome = QStringLiteral("Calibri");
    versaoFonte.tamanho = 10;
    const QFont fonte = dgr::FonteQt(versaoFonte);
    p.setFont(fonte);
    const QFontMetrics m(fonte);
    const int w = m.horizontalAdvance(versao), h = m.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(172, 20, 174));
    p.drawRoundedRect(QRectF(QPointF(largura - w - 6, 2), QPointF(largura - 2, h + 5)), 3, 3);
    p.setPen(Qt::white);
    p.drawText(QRectF(largura - w - 5, 3, w + 1, h), Qt::AlignLeft | Qt::AlignTop, versao);
}

} // namespace

std::unique_ptr<dgr::Desenho> Criar(const BlocoLib& bloco, QString* erro) {
    auto d = std::make_unique<dgr::Desenho>();
    if (!bloco.CarregarDesenho(*d, erro))
        return nullptr;
    // AssociarLinks works on a group, so all controls are first selected and joined into one.
    // Without a group the links stay unbound.
    d->SelecionarTudo();
    if (dgr::Grupo* g = d->AgruparSelecao())
        bloco.AssociarLinks(*g);
    d->DesselecionarTudo();
    d->GradeDesenho().visivel = false;
    ExpansaoTextos::ApagarTextosComTag(*d);
    return d;
}

QImage Renderizar(const BlocoLib& bloco, QSize tamanho) {
    // At least one pixel each way, because a painter cannot open on a null image.
    QImage img(tamanho.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (const std::unique_ptr<dgr::Desenho> d = Criar(bloco)) {
        QRectF limites = d->LimitesTotais();
        for (int i = 0; i < d->NumControles(); ++i)
            if (const auto* link = dynamic_cast<const OziLink*>(d->ControleIndice(i)))
                limites = limites.united(LimitesTexto(*link));
        const QRectF origem = limites.adjusted(-kMargem, -kMargem, kMargem, kMargem);
        // Both sizes are divisors below, so an empty area is not painted.
        if (origem.width() > 0 && origem.height() > 0) {
            // Fitted and centred, mapped by hand so the link marks land where the scene paints.
            const double escala = std::min(img.width() / origem.width(), img.height() / origem.height());
            const QSizeF alvo = origem.size() * escala;
            const QPointF canto((img.width() - alvo.width()) / 2, (img.height() - alvo.height()) / 2);
            // Declared after `d`, so the scene is destroyed before the drawing it points to.
            dgr::CenaDesenho cena(d.get());
            // The links' points are marked below, over every control.
            cena.ganchosPintura.desenharPonto = [](const dgr::PontoLigacao* pl, QPainter*) {
                return dynamic_cast<const OziLink*>(pl->Dono()) != nullptr;
            };
            cena.render(&p, QRectF(canto, alvo), origem, Qt::IgnoreAspectRatio);
            p.save();
            // Qt applies these steps to a point in reverse order: subtract the area's corner,
            // scale, then move to canto. With scale 1, canto (50, 0) and a corner at (-8, -8), the
            // drawing's (0, 0) lands on (58, 8).
            p.translate(canto);
            p.scale(escala, escala);
            p.translate(-origem.topLeft());
            for (int i = 0; i < d->NumControles(); ++i)
                if (const auto* link = dynamic_cast<const OziLink*>(d->ControleIndice(i)))
                    DesenharLink(p, *link);
            // Drops the drawing's mapping, since DesenharVersao counts in image pixels.
            p.restore();
        }
    }
    if (!bloco.versaoLogica.isEmpty())
        DesenharVersao(p, bloco.versaoLogica, img.width());
    return img;
}

} // namespace PreviaBloco
