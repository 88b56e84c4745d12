/*
 * Turns a block's outline, given in the reference frame original_, into drawing units.
 * CaminhoBloco supplies the shape, MapearParaDesenho scales it to ret_ and rotates it, and
 * Contorno applies that to the whole outline for drawing and for hit tests on rotated blocks.
 * Setters that move or reshape the block end in Alterado, so anchored lines follow and the drawing
 * is told. Saving writes just what differs from a default control, and reading passes the current
 * values as fallbacks.
 */
#include "diagram/Bloco.h"

#include "diagram/BlocoTexto.h"
#include "diagram/EscritorJson.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/LeitorJson.h"
#include "diagram/Tela.h"

#include <cmath>

namespace dgr {

namespace {
constexpr int PassosElipse = 48;
}

Bloco::Bloco() = default;

void Bloco::SetLimites(const QRectF& r) {
    QRectF n = r;
    // Only the right and bottom edges give way: with a minimum width of 20, a rectangle at x 10
    // and 5 wide becomes 10 to 30.
    if (n.width() < minL_)
        n.setWidth(minL_);
    if (n.height() < minA_)
        n.setHeight(minA_);
    // Compared after the minimum is applied, so shrinking a block already at its minimum notifies
    // nobody.
    if (n == ret_)
        return;
    ret_ = n;
    Alterado();
}

void Bloco::SetRetanguloOriginal(const QRectF& r) {
    original_ = r;
    Alterado();
}

// Leaves the current bounds alone; the next SetLimites applies the new minimum.
void Bloco::SetTamanhoMinimo(double l, double a) {
    minL_ = l;
    minA_ = a;
}

void Bloco::SetAngulo(double graus) {
    angulo_ = graus;
    Alterado();
}

Caminho Bloco::CaminhoBloco() const {
    Caminho c;
    const QRectF& o = original_;
    c.pontos = {o.topLeft(), o.topRight(), o.bottomRight(), o.bottomLeft()};
    return c;
}

// Scales first, then rotates. With a reference frame of 0 to 100 and bounds starting at 10 and 200
// wide, x 50 maps to 10 + 50 * 2 = 110. A reference side of zero uses scale 1 to avoid dividing by
// zero.
QPointF Bloco::MapearParaDesenho(QPointF ref) const {
    const double sx = original_.width() != 0 ? ret_.width() / original_.width() : 1;
    const double sy = original_.height() != 0 ? ret_.height() / original_.height() : 1;
    QPointF p(ret_.left() + (ref.x() - original_.left()) * sx, ret_.top() + (ref.y() - original_.top()) * sy);
    if (angulo_ != 0) {
        const double a = angulo_ * M_PI / 180, c = std::cos(a), s = std::sin(a);
        // Rotation is about the centre of the bounds, clockwise on a y-down drawing: at 90 degrees
        // a point 10 to the right of the centre lands 10 below it.
        const QPointF m = ret_.center(), d = p - m;
        p = QPointF(m.x() + d.x() * c - d.y() * s, m.y() + d.x() * s + d.y() * c);
    }
    return p;
}

QVector<QPointF> Bloco::Contorno() const {
    const Caminho c = CaminhoBloco();
    QVector<QPointF> r;
    if (c.tipo == Caminho::Elipse) {
        const QRectF& e = c.elipse;
        r.reserve(PassosElipse);
        // One point every 7.5 degrees, the last at 352.5, so the first is not repeated. Each is
        // mapped on its own, which lets the polygon carry the rotation.
        for (int i = 0; i < PassosElipse; ++i) {
            const double a = 2 * M_PI * i / PassosElipse;
            r.push_back(MapearParaDesenho({e.center().x() + e.width() / 2 * std::cos(a),
                                           e.center().y() + e.height() / 2 * std::sin(a)}));
        }
        return r;
    }
    r.reserve(c.pontos.size());
    for (const QPointF& p : c.pontos)
        r.push_back(MapearParaDesenho(p));
    return r;
}

QString Bloco::TextoCelula(int i) const {
    if (i < 0 || i >= static_cast<int>(celulas_.size()))
        return {};
    return celulas_[static_cast<std::size_t>(i)].texto;
}

void Bloco::SetTextoCelula(int i, const QString& t) {
    if (i < 0)
        return;
    // Writing cell 3 of an empty list also creates cells 0 to 2, with empty text that
    // DesenharCelulas skips.
    if (i >= static_cast<int>(celulas_.size()))
        celulas_.resize(static_cast<std::size_t>(i) + 1);
    celulas_[static_cast<std::size_t>(i)].texto = t;
    Alterado();
}

void Bloco::MoverPor(double dx, double dy) {
    if (dx == 0 && dy == 0)
        return;
    // The size stays the same, so the minimum needs no check and SetLimites, which subclasses may
    // override, is not called.
    ret_.translate(dx, dy);
    Alterado();
}

bool Bloco::Contem(QPointF p, double tolerancia) const {
    if (angulo_ == 0)
        return Controle::Contem(p, tolerancia);
    // ret_ is kept unrotated, so a rotated block is tested against the rectangle around its mapped
    // outline.
    return LimitesPontos(Contorno()).adjusted(-tolerancia, -tolerancia, tolerancia, tolerancia).contains(p);
}

void Bloco::Desenhar(Tela& tela) const {
    AplicarEstilo(tela);
    const Caminho c = CaminhoBloco();
    // Two opposite corners describe an ellipse only while its axes are upright; a rotated one is
    // drawn as the polygon.
    if (c.tipo == Caminho::Elipse && angulo_ == 0) {
        tela.Elipse(QRectF(MapearParaDesenho(c.elipse.topLeft()), MapearParaDesenho(c.elipse.bottomRight())));
    } else {
        tela.Poligono(Contorno());
    }
    if (!imagem_.isEmpty())
        tela.Imagem(ret_, imagem_);
}

void Bloco::DesenharCelulas(Tela& tela) const {
    for (const CelulaTexto& c : celulas_) {
        if (c.texto.isEmpty())
            continue;
        tela.DefinirFonte(FonteControle());
        tela.Texto(ret_.adjusted(2, 2, -2, -2), c.texto, c.alinhamento);
    }
}

void Bloco::EscreverGeometria(ObjetoOpcional& o, const Controle& padrao) const {
    // The cast is unchecked: `padrao` must be a Bloco.
    const auto& p = static_cast<const Bloco&>(padrao);
    if (ret_ != p.ret_)
        o.Chave("ret").Retangulo(ret_);
    if (original_ != p.original_)
        o.Chave("original").Retangulo(original_);
    // The pair is written whole even if one side differs, since LerGeometria reads both from one
    // point.
    if (minL_ != p.minL_ || minA_ != p.minA_)
        o.Chave("minimo").Ponto({minL_, minA_});
    if (angulo_ != p.angulo_)
        o.Chave("angulo").Numero(angulo_);
}

void Bloco::LerGeometria(const LeitorJson& o) {
    // Assigned directly, so saved bounds are taken without the minimum or a call to Alterado.
    ret_ = o.Retangulo("ret", ret_);
    original_ = o.Retangulo("original", original_);
    if (o.Tem("minimo")) {
        const QPointF m = o.Ponto(o.Json().Membro("minimo"), "minimo");
        if (m.x() < 0 || m.y() < 0)
            o.Falhar(QStringLiteral("tamanho mínimo negativo"));
        minL_ = m.x();
        minA_ = m.y();
    }
    angulo_ = o.Real("angulo", angulo_);
}

void Bloco::EscreverEstilo(ObjetoOpcional& o, const Controle& padrao) const {
    Controle::EscreverEstilo(o, padrao);
    const auto& p = static_cast<const Bloco&>(padrao);
    if (celulas_ != p.celulas_) {
        EscritorJson& w = o.Chave("celulas").AbrirLista();
        for (const CelulaTexto& c : celulas_)
            w.AbrirObjeto()
                .Chave("texto")
                .Texto(c.texto)
                .Chave("alinhamento")
                .Inteiro(c.alinhamento)
                .FecharObjeto();
        w.FecharLista();
    }
    if (imagem_ != p.imagem_)
        o.Chave("imagem").Texto(QString::fromLatin1(imagem_.toBase64()));
}

void Bloco::LerEstilo(const LeitorJson& o) {
    Controle::LerEstilo(o);
    if (o.Tem("celulas")) {
        // The saved list replaces the cells a constructor put in, such as the one of BlocoTexto,
        // instead of adding to them.
        celulas_.clear();
        for (const ValorJson v : o.Lista("celulas")) {
            if (!v.EhObjeto())
                o.Falhar(QStringLiteral("célula de texto inválida"));
            const LeitorJson c(v, o.Contexto() + QStringLiteral(".celulas"));
            celulas_.push_back({c.Texto("texto", {}), c.Inteiro("alinhamento", AlinharCentro)});
        }
    }
    if (o.Tem("imagem")) {
        const QByteArray b64 = o.Texto("imagem", {}).toLatin1();
        // Strict decoding: by default Qt skips invalid characters and would return damaged bytes
        // without an error.
        const auto r = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            o.Falhar(QStringLiteral("imagem em base64 inválida"));
        imagem_ = *r;
    }
}

BlocoTexto::BlocoTexto() {
    Celulas().push_back({QStringLiteral("Texto"), AlinharCentro});
    SetCaneta({0, 1, CanetaNenhuma});
    SetCor(CorNenhuma);
}

JuncaoLinha::JuncaoLinha() {
    ret_ = QRectF(0, 0, TamanhoPadrao, TamanhoPadrao);
    // The middle of the default 0 to 100 reference frame, so the link point stays at the centre of
    // the bounds at any size.
    AddPonto({50, 50}, OrientacaoNenhuma);
}

Caminho JuncaoLinha::CaminhoBloco() const {
    Caminho c;
    c.tipo = Caminho::Elipse;
    c.elipse = RetanguloOriginal();
    return c;
}

} // namespace dgr
