/*
 * Draws a label shaped like an arrow whose single link point sits at the tip. A new name or side
 * runs through AtualizarLinkPoint, which first fits the width to the measured text and then moves
 * the point, so that anchored lines follow. The outline, the text and the link point all depend on
 * the same extra width. Loading takes another path: the properties are read directly and Carregado
 * then recovers the extra width from the stored rectangle.
 */
#include "OziLabel.h"

#include "OziLinha.h"
#include "diagram/EscritorJson.h"
#include "diagram/LeitorJson.h"
#include "diagram/Tela.h"
#include "diagram/TelaQt.h"

#include <QFontMetrics>
#include <QGuiApplication>

std::function<int(const dgr::Fonte&, const QString&)> OziLabel::medirTexto = [](const dgr::Fonte& f,
                                                                                const QString& t) {
    // Without a GUI application there are no fonts; a hidden drawing still gets a usable width.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return static_cast<int>(t.size()) * 6;
    return QFontMetrics(dgr::FonteQt(f)).horizontalAdvance(t);
};

OziLabel::OziLabel() {
    dgr::Fonte f;
    f.nome = QStringLiteral("Segoe UI");
    f.tamanho = 8;
    SetFonte(f);
    SetRestricoes(dgr::BitRestricao(dgr::SemRedimensionar) | dgr::BitRestricao(dgr::SemGirar) |
                  dgr::BitRestricao(dgr::SemEditarTexto) | dgr::BitRestricao(dgr::SemEspelhar) |
                  dgr::BitRestricao(dgr::SemEditarPontos));
    dgr::Caneta c = CanetaControle();
    c.estilo = dgr::CanetaTracejada;
    SetCaneta(c);
    SetCanetaSelecao(c);
    SetAlcasOcultas(true);
    // The link point must exist before AtualizarLinkPoint runs, and the limits must be set because
    // the width update keeps their top left corner.
    AddPonto({0, 8}, dgr::OrientacaoEsquerda);
    SetLimites(QRectF(0, 0, LarguraBase, Altura));
    AtualizarLinkPoint();
}

void OziLabel::SetNomeLabel(const QString& n) {
    nomeLabel_ = n;
    AtualizarLinkPoint();
}

void OziLabel::SetPosicao(PosLabel p) {
    // Keeps the value a valid index into the two names used when saving.
    if (p != plbEsquerda && p != plbDireita)
        return;
    posicao_ = p;
    AtualizarLinkPoint();
}

void OziLabel::AtualizarLargura() {
    // Grows in whole steps of 8 once the text is wider than 55. A width of 80 gives 8 * (25 / 8) =
    // 24, while 62 still gives 0.
    const int w = medirTexto(FonteControle(), nomeLabel_);
    larguraExtra_ = w > 55 ? 8 * ((w - 55) / 8) : 0;
    const double largura = LarguraBase + larguraExtra_;
    // The original rectangle and the limits change together, so the outline's own coordinates keep
    // matching the size on the drawing.
    SetRetanguloOriginal(QRectF(0, 0, largura, Altura));
    SetLimites(QRectF(Esquerda(), Topo(), largura, Altura));
}

void OziLabel::AtualizarLinkPoint() {
    // Comes first because the right-hand point is placed using the extra width computed here.
    AtualizarLargura();
    dgr::PontoLigacao* lp = GetLinkPoint();
    // Setting the position makes every anchored line follow and route anew.
    if (posicao_ == plbDireita) {
        lp->SetOrientacao(dgr::OrientacaoDireita);
        lp->SetPosicao(QPointF(LarguraBase + larguraExtra_, 8));
    } else {
        lp->SetOrientacao(dgr::OrientacaoEsquerda);
        lp->SetPosicao(QPointF(0, 8));
    }
    Alterado();
}

// Rebuilds the list with one entry for each anchored line, in the same order. A line that is not
// an OziLinha leaves a null entry, so users of the list must check for it.
void OziLabel::AtualizarConectados() {
    conectados_.clear();
    for (dgr::LinhaAncorada a : GetLinkPoint()->Ancoradas()) {
        dgr::Controle* outro = nullptr;
        if (dynamic_cast<OziLinha*>(a.linha.get())) {
            // If the line starts at this label the other control is at its destination, otherwise
            // at its origin.
            const dgr::Extremo oposto = a.linha->ControleAncorado(dgr::ExtremoOrigem) == this
                                            ? dgr::ExtremoDestino
                                            : dgr::ExtremoOrigem;
            outro = a.linha->ControleAncorado(oposto);
        }
        conectados_.push_back(outro);
    }
}

// Only the straight part stretches; the arrow head keeps its size. With an extra width of 24 and
// the tip on the right, the head runs from x = 89 to the tip at (96, 8).
dgr::Caminho OziLabel::CaminhoBloco() const {
    const double l = larguraExtra_;
    dgr::Caminho c;
    if (posicao_ == plbDireita)
        c.pontos = {{0, 0}, {l + 65, 0}, {l + 72, 8}, {l + 65, 16}, {0, 16}};
    else
        c.pontos = {{0, 8}, {15, 0}, {l + 72, 0}, {l + 72, 16}, {15, 16}};
    return c;
}

void OziLabel::Desenhar(dgr::Tela& tela) const {
    Bloco::Desenhar(tela);
    const QRectF r = Limites();
    // The dot at the tip takes the format colour of the first anchored line, and stays at 0 when
    // there is none or it is not an OziLinha.
    int corPonto = 0;
    const auto& ancoradas = GetLinkPoint()->Ancoradas();
    if (!ancoradas.empty())
        if (auto* l = dynamic_cast<const OziLinha*>(ancoradas.front().linha.get()))
            corPonto = CorFormato(l->GetFormato());
    const double m = (r.top() + r.bottom()) / 2;
    const double x = posicao_ == plbDireita ? r.right() : r.left();
    tela.DefinirCaneta({corPonto, 1, dgr::CanetaSolida});
    tela.DefinirPincel(corPonto, 0);
    tela.Elipse(QRectF(x, m, 3, 3));
    tela.DefinirFonte(FonteControle());
    if (posicao_ == plbDireita)
        tela.Texto(r.adjusted(3, 0, larguraExtra_, 0), nomeLabel_,
                   dgr::AlinharEsquerda | dgr::AlinharCentroV);
    else
        tela.Texto(r.adjusted(-larguraExtra_, 0, -3, 0), nomeLabel_,
                   dgr::AlinharDireita | dgr::AlinharCentroV);
}

void OziLabel::EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const {
    const auto& p = static_cast<const OziLabel&>(padrao);
    if (nomeLabel_ != p.nomeLabel_)
        o.Chave("nomeLabel").Texto(nomeLabel_);
    // Stored by name, so renaming an entry of NomesPosLabel would break saved drawings.
    if (posicao_ != p.posicao_)
        o.Chave("posicao").Texto(NomesPosLabel()[posicao_]);
}

void OziLabel::LerPropriedades(const dgr::LeitorJson& o) {
    nomeLabel_ = o.Texto("nomeLabel", nomeLabel_);
    // Set without AtualizarLinkPoint, which would measure the text and replace the stored
    // geometry.
    posicao_ = static_cast<PosLabel>(o.Enumeracao("posicao", NomesPosLabel(), posicao_));
}

void OziLabel::Carregado() {
    // The stored geometry is the label's; only the extra width is derived state.
    larguraExtra_ = static_cast<int>(RetanguloOriginal().width()) - LarguraBase;
    // A stored width below the base width counts as no extra width.
    if (larguraExtra_ < 0)
        larguraExtra_ = 0;
}
