#include "TFormDiagramaExe.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QRegion>

#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "ContratoModulo.h"
#include "DebugExe.h"
#include "DebugVarListaCollection.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloDebug.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ListaLabels.h"
#include "ListasBloco.h"
#include "ModuloInfo.h"
#include "ModuloProjeto.h"
#include "OziGroupBox.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "OziTexto.h"
#include "Projeto.h"
#include "ProjetoExe.h"
#include "ProjetoFormas.h"
#include "ServicoDialogos.h"
#include "ServicoPropriedadesFormas.h"
#include "TMainForm.h"
#include "Textos.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"
#include "diagram/TelaQt.h"
#include "diagram/VistaDesenho.h"

std::function<QString(const QString&, const QString&)> TFormDiagramaExe::textoLista;

namespace {

// The shape dialogs' view of this window's project.
class FormasExe : public ProjetoFormas {
public:
    FormasExe(std::function<void()> modificado, Projeto* p) : modificado_(std::move(modificado)), p_(p) {}
    void DesenhoModificado(dgr::Controle*) override { modificado_(); }
    void SetModificado() override {
        if (p_)
            p_->SetModificado(true);
    }

private:
    std::function<void()> modificado_;
    Projeto* p_;
};

bool LadoSaida(const VarBloco* v) {
    return v->tipo_var_bloco == tvbInterna || v->tipo_var_bloco == tvbConfiguracao ||
           v->tipo_var_bloco == tvbAcumulador;
}

QColor CorCaixa(const VarBloco* v) {
    const FormatoLink f = FormatoDoTipo(v->tipo_var);
    // An array has no format colour: grey.
    return f == lktNenhum ? QColor(0x80, 0x80, 0x80) : dgr::CorQt(CorFormato(f));
}

// The values' font of a link height, as glyphs are laid out in it: the last few asked for.
struct FonteValor {
    double alturaLink = -1;
    QFont fonte;
    QRawFont bruta;
    double ascendente = 0;
    double altura = 0;
};

const FonteValor& FonteDoValor(double alturaLink) {
    static FonteValor feitas[4];
    static int proxima = 0;
    for (const FonteValor& f : feitas)
        if (f.alturaLink == alturaLink)
            return f;
    FonteValor& f = feitas[proxima];
    proxima = (proxima + 1) % 4;
    f.alturaLink = alturaLink;
    f.fonte = TFormDiagramaExe::FonteValores(alturaLink);
    f.bruta = QRawFont::fromFont(f.fonte);
    const QFontMetricsF m(f.fonte);
    f.ascendente = m.ascent();
    f.altura = m.ascent() + m.descent();
    return f;
}

// The text's glyphs side by side from the font's own advances: a value is digits and signs, and
// shaping it anew for every value of every read cost more than the rest of the refresh. False when
// the font lacks a glyph (the text is then drawn as text, with the fallback fonts).
bool Glifos(const QRawFont& fonte, const QString& texto, QGlyphRun& run, double& largura) {
    largura = 0;
    if (!fonte.isValid())
        return false;
    const QList<quint32> indices = fonte.glyphIndexesForString(texto);
    if (indices.isEmpty() || indices.contains(0u))
        return false;
    const QList<QPointF> avancos = fonte.advancesForGlyphIndexes(indices);
    QList<QPointF> posicoes;
    posicoes.reserve(indices.size());
    for (const QPointF& a : avancos) {
        posicoes.push_back({largura, 0});
        largura += a.x();
    }
    run.setRawFont(fonte);
    run.setGlyphIndexes(indices);
    run.setPositions(posicoes);
    return true;
}

bool Inteiro(double v) {
    return std::abs(v - std::round(v)) < 1e-6;
}

// A value's box, a rounded rectangle of a few sizes and colours. Where it falls on whole pixels
// with no scaling (the working zoom) it is drawn once into an image and laid there; the shape
// drawn for every value of every read cost more than its text.
void DesenharCaixa(QPainter* p, const QRectF& caixa, const QColor& cor) {
    const QTransform t = p->deviceTransform();
    const QRectF d = t.mapRect(caixa);
    const bool alinhada = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster &&
                          t.type() <= QTransform::TxTranslate && Inteiro(d.left()) && Inteiro(d.top()) &&
                          Inteiro(d.width()) && Inteiro(d.height()) && d.width() >= 1 && d.height() >= 1 &&
                          d.width() <= 2048 && d.height() <= 256;
    if (!alinhada) {
        p->setPen(Qt::NoPen);
        p->setBrush(cor);
        p->drawRoundedRect(caixa, 5, 5);
        return;
    }
    static QHash<quint64, QImage> feitas;
    const QSize tamanho(static_cast<int>(std::lround(d.width())), static_cast<int>(std::lround(d.height())));
    const quint64 chave = (static_cast<quint64>(tamanho.width()) << 44) |
                          (static_cast<quint64>(tamanho.height()) << 32) | cor.rgba();
    auto it = feitas.constFind(chave);
    if (it == feitas.cend()) {
        if (feitas.size() >= 512)
            feitas.clear();
        QImage img(tamanho, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter ip(&img);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setPen(Qt::NoPen);
        ip.setBrush(cor);
        ip.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(tamanho)), 5, 5);
        ip.end();
        it = feitas.insert(chave, img);
    }
    p->drawImage(caixa.topLeft(), *it);
}

} // namespace

TFormDiagramaExe::TFormDiagramaExe(QWidget* dono, Diagrama* diagrama, Servicos servicos)
    : TFormDiagramaBase(dono, diagrama, std::move(servicos)) {
    if (Falhou())
        return;
    if (diagrama->GetArquivo().isEmpty())
        MarcarModificado();
    Vista()->SetClasseLinhaConexao(QStringLiteral("OziLinha"));
}

QFont TFormDiagramaExe::FonteValores(double alturaLink) {
    // Asked for every value of every paint, with the few heights the links have: measuring the
    // font again each time cost more than drawing the values.
    static QHash<double, QFont> feitas;
    if (const auto it = feitas.constFind(alturaLink); it != feitas.cend())
        return *it;
    QFont f = dgr::FonteQt(dgr::Fonte{QStringLiteral("Tahoma"), 8});
    // Drawing units, not points: the text keeps to its box at every zoom and on every screen.
    int pixels = std::max(6, static_cast<int>(alturaLink) - 2);
    f.setPixelSize(pixels);
    while (pixels > 6 && QFontMetricsF(f).height() > alturaLink - 2)
        f.setPixelSize(--pixels);
    if (feitas.size() >= 64)
        feitas.clear();
    feitas.insert(alturaLink, f);
    return f;
}

QRectF TFormDiagramaExe::CaixaValor(const QRectF& r, const QString& texto, bool saida, const QFont& fonte) {
    return CaixaValor(r, texto.size(), QFontMetricsF(fonte).horizontalAdvance(texto), saida);
}

QRectF TFormDiagramaExe::CaixaValor(const QRectF& r, qsizetype n, double avanco, bool saida) {
    const double largura = std::max(6 * static_cast<double>(n), avanco + 4);
    if (saida)
        return QRectF(QPointF(r.left() + 16, r.top() + 1), QPointF(r.right() + 12 + largura, r.bottom() - 1));
    return QRectF(QPointF(r.left() - 12 - largura, r.top() + 1), QPointF(r.right() - 16, r.bottom() - 1));
}

TFormDiagramaExe::~TFormDiagramaExe() = default;

void TFormDiagramaExe::SetModoDebug(bool ligado) {
    modoDebug_ = ligado;
    valores_.clear();
    if (!Vista())
        return;
    Vista()->SetSomenteLeitura(ligado);
    // While debugging only the values change between reads: the drawing under them is kept.
    Vista()->SetCamadaFixa(ligado);
    if (ligado)
        Vista()->CancelarInsercao();
    Repintar();
}

void TFormDiagramaExe::Repintar() {
    AtualizarLinhasAoVivo();
    TFormDiagramaBase::Repintar();
}

void TFormDiagramaExe::ValoresAtualizados() {
    dgr::VistaDesenho* vista = Vista();
    if (!modoDebug_ || !vista) {
        Repintar();
        return;
    }
    // A thicker or thinner Bool line repaints itself through the scene.
    AtualizarLinhasBool();
    const QRectF visivel = vista->mapToScene(vista->viewport()->rect()).boundingRect();
    MapearBlocos(false);
    pintando_ = true;
    QRegion regiao;
    for (const BlocoPintura& bp : BlocosPerto(visivel.adjusted(-400, -16, 400, 16))) {
        BlocoProjetoExe* b = bp.bloco;
        // The inputs' values on one side, the outputs' on the other: the block between them stays.
        QRectF lado[2];
        for (int i = 0; i < b->GetNumLinks(); ++i) {
            const OziLink* link = b->GetLink(i);
            const VarBloco* v = link->GetVar();
            if (!v)
                continue;
            const bool saida = LadoSaida(v);
            QRectF& sujo = lado[saida ? 1 : 0];
            if (const auto antes = valores_.constFind(link); antes != valores_.cend())
                sujo |= antes->caixa;
            const std::optional<QString> texto = TextoValorDebug(b, link);
            if (texto)
                sujo |= Valor(link, link->Limites(), *texto, saida).caixa;
            else
                valores_.remove(link);
        }
        for (const QRectF& r : lado)
            if (r.intersects(visivel))
                regiao += vista->mapFromScene(r).boundingRect().adjusted(-2, -2, 2, 2);
    }
    pintando_ = false;
    vista->AtualizarPrimeiroPlano(regiao);
}

const TFormDiagramaExe::ValorPintado& TFormDiagramaExe::Valor(const OziLink* link, const QRectF& r,
                                                              const QString& texto, bool saida) {
    ValorPintado& v = valores_[link];
    if (v.texto == texto && v.link == r && v.saida == saida && !v.caixa.isNull())
        return v;
    // Only the links in view are kept; a view moved far over a large diagram starts afresh.
    if (valores_.size() > 20000) {
        valores_.clear();
        return Valor(link, r, texto, saida);
    }
    const FonteValor& f = FonteDoValor(r.height());
    double largura = 0;
    v.texto = texto;
    v.link = r;
    v.saida = saida;
    v.glifos = QGlyphRun();
    if (!Glifos(f.bruta, texto, v.glifos, largura)) {
        v.glifos = QGlyphRun();
        largura = QFontMetricsF(f.fonte).horizontalAdvance(texto);
    }
    v.caixa = CaixaValor(r, texto.size(), largura, saida);
    // Centred as a one-line text is in its box.
    v.base = QPointF(v.caixa.left() + (v.caixa.width() - largura) / 2,
                     v.caixa.top() + (v.caixa.height() - f.altura) / 2 + f.ascendente);
    return v;
}

// --- texts ---

QString TFormDiagramaExe::TextoPadrao(const VarBloco* var, const QString& valor) {
    if (!var)
        return {};
    if (var->tipo_var != tvBit)
        return valor;
    if (valor == u"0")
        return QStringLiteral("F");
    if (valor == u"1")
        return QStringLiteral("T");
    return {};
}

QString TFormDiagramaExe::ValorDe(const BlocoProjetoExe* bloco, const VarBloco* var) const {
    const QString texto = bloco->GetValorDebug(var->nome);
    if (var->debug_as.isEmpty())
        return texto;
    if (textoLista)
        return textoLista(var->debug_as, texto);
    return DebugVarListaCollection::GetInstancia()->GetTexto(var->debug_as, texto);
}

BlocoProjetoExe* TFormDiagramaExe::BlocoDoControle(const dgr::Controle* c) const {
    if (!c)
        return nullptr;
    const dgr::Controle* raiz = const_cast<dgr::Controle*>(c)->Raiz();
    if (raiz == c || !dynamic_cast<const dgr::Grupo*>(raiz))
        return nullptr;
    if (pintando_ && c->DesenhoDono() == GetDesenho())
        return blocosPintura_.value(raiz).bloco;
    const Diagrama* d = c->DesenhoDono() == GetDesenho() ? GetDiagrama() : DiagramaDe(c);
    return d ? d->GetBlocoPorId(raiz->Tag()) : nullptr;
}

std::optional<QString> TFormDiagramaExe::TextoValorDebug(const BlocoProjetoExe* bloco,
                                                         const OziLink* link) const {
    const VarBloco* v = link ? link->GetVar() : nullptr;
    if (!bloco || !v)
        return std::nullopt;
    if (LadoSaida(v))
        return ValorDe(bloco, v);
    if (v->tipo_var_bloco != tvbEntrada)
        return std::nullopt;
    if (auto* origem = dynamic_cast<OziLink*>(link->GetLinkConectado())) {
        const BlocoProjetoExe* b = BlocoDoControle(origem);
        if (!b || !origem->GetVar())
            return std::nullopt;
        return ValorDe(b, origem->GetVar());
    }
    if (OziLabel* label = link->GetLabelConectado()) {
        // Through the label group: the output that feeds its source label, in any diagram.
        const ListaLabels* grupo = label->GetListaLabels().get();
        const OziLabel* fonte = grupo ? grupo->GetLabelOrigem() : nullptr;
        if (!fonte || fonte->GetConectados().empty())
            return std::nullopt;
        auto* saida = dynamic_cast<OziLink*>(fonte->GetConectados().front());
        const BlocoProjetoExe* b = BlocoDoControle(saida);
        if (!b || !saida->GetVar())
            return std::nullopt;
        return ValorDe(b, saida->GetVar());
    }
    return TextoPadrao(v, bloco->GetVarDefault(v->nome));
}

// --- painting ---

void TFormDiagramaExe::MapearBlocos(bool sempre) {
    Diagrama* d = GetDiagrama();
    // Kept while the drawing is unchanged, for the refreshes of the values; a paint of the
    // controls makes it anew (a cut block changes nothing in the drawing).
    const quint64 versao = Vista() ? Vista()->Cena()->Versao() : 0;
    if (!sempre && mapaValido_ && d && versao == versaoMapa_ && numBlocosMapa_ == d->GetNumBlocos())
        return;
    blocosPintura_.clear();
    for (Perto& p : perto_)
        p.numBlocos = -1;
    algumRecortado_ = false;
    mapaValido_ = Vista() != nullptr && d != nullptr;
    versaoMapa_ = versao;
    numBlocosMapa_ = d ? d->GetNumBlocos() : 0;
    if (!d)
        return;
    blocosPintura_.reserve(d->GetNumBlocos());
    for (int i = 0; i < d->GetNumBlocos(); ++i) {
        BlocoProjetoExe* b = d->GetBloco(i);
        if (b->GetGrupo())
            blocosPintura_.insert(b->GetGrupo(), {b, i});
        algumRecortado_ = algumRecortado_ || b->GetRecortado();
    }
}

std::vector<TFormDiagramaExe::BlocoPintura> TFormDiagramaExe::BlocosPerto(const QRectF& area) {
    // The areas of the reads and of their repaints stay while the view does: the last two found
    // are kept with the table they came from.
    for (const Perto& p : perto_)
        if (p.area == area && p.versao == versaoMapa_ && mapaValido_ && p.numBlocos == numBlocosMapa_)
            return p.blocos;
    std::vector<BlocoPintura> r;
    if (Vista())
        for (dgr::Controle* c : Vista()->Cena()->ControlesEm(area))
            if (const auto it = blocosPintura_.constFind(c); it != blocosPintura_.cend())
                r.push_back(*it);
    std::sort(r.begin(), r.end(),
              [](const BlocoPintura& a, const BlocoPintura& b) { return a.indice < b.indice; });
    perto_[proximoPerto_] = {area, versaoMapa_, numBlocosMapa_, r};
    proximoPerto_ = (proximoPerto_ + 1) % 2;
    return r;
}

void TFormDiagramaExe::AntesPintar(QPainter*, const QRectF&) {
    // One look-up table per paint: thousands of members each find their block at once.
    MapearBlocos(true);
    pintando_ = true;
}

void TFormDiagramaExe::DesenharControle(dgr::Controle* c, QPainter* p, const std::function<void()>& padrao) {
    if (algumRecortado_ && c->GrupoMestre()) {
        if (const BlocoProjetoExe* b = BlocoDoControle(c); b && b->GetRecortado())
            p->setOpacity(0.5);
    }
    TFormDiagramaBase::DesenharControle(c, p, padrao);
}

void TFormDiagramaExe::DepoisPintar(QPainter* p, const QRectF& area) {
    // Values once per placed block, over all of its members, in the execution order; the blocks
    // near the area are found through the scene's index, not by visiting every block.
    if (!pintando_) {
        // Painted over the kept drawing: no background, no table yet.
        MapearBlocos(false);
        pintando_ = true;
    }
    for (const BlocoPintura& bp : BlocosPerto(area.adjusted(-400, -16, 400, 16))) {
        const dgr::Grupo* g = bp.bloco->GetGrupo();
        if (g && g->DesenhoDono() == GetDesenho() &&
            area.intersects(g->Limites().adjusted(-400, -16, 400, 16)))
            DesenharValores(p, bp.bloco, area);
    }
    pintando_ = false;
    TFormDiagramaBase::DepoisPintar(p, area);
}

void TFormDiagramaExe::DesenharValores(QPainter* p, BlocoProjetoExe* b, const QRectF& area) {
    p->save();
    const bool legivel = Legivel(p, 8);
    if (!modoDebug_) {
        if (!legivel) {
            p->restore();
            return;
        }
        p->setPen(Qt::black);
        for (int i = 0; i < b->GetNumLinks(); ++i) {
            const OziLink* link = b->GetLink(i);
            const VarBloco* v = link->GetVar();
            if (!v || v->tipo_var_bloco != tvbEntrada || link->temLinha())
                continue;
            const QString texto = TextoPadrao(v, b->GetVarDefault(v->nome));
            if (texto.isEmpty())
                continue;
            const QRectF r = link->Limites();
            const QFont fonte = FonteValores(r.height());
            p->setFont(fonte);
            p->drawText(CaixaValor(r, texto, false, fonte), Qt::AlignRight | Qt::AlignVCenter, texto);
        }
        p->restore();
        return;
    }
    if (b->GetForcado() && b->GetGrupo()) {
        const QRectF g = b->GetGrupo()->Limites();
        p->setBrush(dgr::CorQt(0x0000FF, 85));
        p->setPen(QPen(Qt::red, 2));
        p->drawRect(QRectF(QPointF(g.left() + 8, g.top() + 8), QPointF(g.right() - 8, g.bottom() + 8)));
    }
    for (int i = 0; i < b->GetNumLinks(); ++i) {
        const OziLink* link = b->GetLink(i);
        const VarBloco* v = link->GetVar();
        if (!v)
            continue;
        const std::optional<QString> texto = TextoValorDebug(b, link);
        if (!texto) {
            valores_.remove(link);
            continue;
        }
        const ValorPintado& valor = Valor(link, link->Limites(), *texto, LadoSaida(v));
        if (!valor.caixa.adjusted(-2, -2, 2, 2).intersects(area))
            continue;
        DesenharCaixa(p, valor.caixa, CorCaixa(v));
        if (!legivel)
            continue;
        p->setPen(Qt::white);
        // Glyphs straight to the screen's engine; other devices (a recorder, a printer) get the text.
        if (!valor.glifos.isEmpty() && p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster) {
            p->drawGlyphRun(valor.base, valor.glifos);
        } else {
            p->setFont(FonteValores(valor.link.height()));
            p->drawText(valor.caixa, Qt::AlignCenter, valor.texto);
        }
    }
    p->restore();
}

void TFormDiagramaExe::AtualizarLinhasBool() {
    Diagrama* d = GetDiagrama();
    if (!linhasValidas_ || !d || !Vista() || Vista()->Cena()->Versao() != versaoLinhas_ ||
        d->GetNumBlocos() != numBlocosLinhas_) {
        AtualizarLinhasAoVivo();
        return;
    }
    for (const LinhaBool& e : linhasBool_) {
        const bool verdadeiro = e.bloco->GetValorDebug(e.nome) == u"T";
        if (e.linha->CanetaControle().largura != (verdadeiro ? 4 : 2))
            e.linha->MostrarValorBool(verdadeiro);
    }
    // Its own width changes leave the list as it was.
    versaoLinhas_ = Vista()->Cena()->Versao();
}

void TFormDiagramaExe::AtualizarLinhasAoVivo() {
    Diagrama* d = GetDiagrama();
    linhasBool_.clear();
    for (int i = 0; d && i < d->GetNumBlocos(); ++i) {
        BlocoProjetoExe* b = d->GetBloco(i);
        for (int k = 0; k < b->GetNumLinks(); ++k) {
            const OziLink* link = b->GetLink(k);
            const VarBloco* v = link->GetVar();
            if (!v || v->tipo_var_bloco == tvbEntrada || !link->temLinha())
                continue;
            const bool aoVivo = modoDebug_ && LadoSaida(v);
            // The value itself, not its debug-as text: a listed Bool is still true. Looked up only
            // for a Bool line: after every read this visits every output of the diagram.
            std::optional<bool> verdadeiro;
            for (const dgr::LinhaAncorada& a : link->GetLinkPoint()->Ancoradas()) {
                auto* l = dynamic_cast<OziLinha*>(a.linha);
                if (!l)
                    continue;
                if (!aoVivo) {
                    l->SetAoVivo(false);
                    continue;
                }
                l->SetAoVivo(true);
                if (l->GetFormato() != lktBool)
                    continue;
                if (!verdadeiro)
                    verdadeiro = b->GetValorDebug(v->nome) == u"T";
                linhasBool_.push_back({b, v->nome, l});
                // Only a change repaints: the session repaints after every read.
                const double largura = *verdadeiro ? 4 : 2;
                if (l->CanetaControle().largura != largura)
                    l->MostrarValorBool(*verdadeiro);
            }
        }
    }
    // The reads after this visit only the Bool lines, while the drawing stays as it is.
    linhasValidas_ = modoDebug_ && d && Vista();
    versaoLinhas_ = Vista() ? Vista()->Cena()->Versao() : 0;
    numBlocosLinhas_ = d ? d->GetNumBlocos() : 0;
}

// --- editing ---

void TFormDiagramaExe::Modificado() {
    TFormDiagramaBase::Modificado();
    AtualizarLabelsPendente();
}

void TFormDiagramaExe::AtualizarLabels(ListaLabels* limite) {
    if (Projeto* p = GetProjeto())
        p->AtualizarLabels(nullptr, limite);
    TFormDiagramaBase::Repintar();
}

void TFormDiagramaExe::AtualizarLabelsPendente() {
    if (!labelsPendentes_)
        return;
    labelsPendentes_ = false;
    AtualizarLabels(nullptr);
}

void TFormDiagramaExe::ControleInserido(dgr::Controle* c) {
    TFormDiagramaBase::ControleInserido(c);
    if (dynamic_cast<OziGroupBox*>(c)) {
        GetDesenho()->EnviarParaTras(c);
        return;
    }
    if (dynamic_cast<dgr::Grupo*>(c) || c->GrupoMestre())
        return;
    if (auto* label = dynamic_cast<OziLabel*>(c)) {
        ListaLabels so;
        so.AddLabel(label);
        AtualizarLabels(&so);
    } else {
        AtualizarLabels(nullptr);
    }
}

void TFormDiagramaExe::ControleRemovido(dgr::Controle* c) {
    TFormDiagramaBase::ControleRemovido(c);
    if (linhaRedimensionada_ == c)
        linhaRedimensionada_ = nullptr;
    for (dgr::Controle*& x : pontasAntes_)
        if (x == c)
            x = nullptr;
    // The lists follow the drawing in the document; the labels are checked once the deletion is
    // over, when nothing is selected any more.
    if (GetDesenho()->NumSelecionados() == 0 && !labelsPendentes_) {
        labelsPendentes_ = true;
        QMetaObject::invokeMethod(
            this, [this] { AtualizarLabelsPendente(); }, Qt::QueuedConnection);
    }
}

bool TFormDiagramaExe::Tecla(QKeyEvent* e) {
    if (TFormDiagramaBase::Tecla(e))
        return true;
    // Blocks are copied with their block instances through the main window's lists; the drawing
    // kit's own clipboard would paste drawings with no block behind them.
    const int tecla = e->key();
    if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
        (tecla == Qt::Key_C || tecla == Qt::Key_X || tecla == Qt::Key_V)) {
        if (MainForm && tecla == Qt::Key_V)
            MainForm->ColarEquipamento(this);
        else if (MainForm)
            MainForm->CopiarSelecao(this, tecla == Qt::Key_X);
        return true;
    }
    if (e->key() == Qt::Key_Space) {
        if (Vista()->SomenteLeitura())
            return true;
        for (dgr::Controle* c : GetDesenho()->Selecionados()) {
            auto* label = dynamic_cast<OziLabel*>(c);
            if (!label || label->GetLinkPoint()->TemLinha())
                continue;
            label->SetPosicao(label->posicao() == plbEsquerda ? plbDireita : plbEsquerda);
            Modificado();
            TFormDiagramaBase::Repintar();
        }
        return true;
    }
    if (e->key() == Qt::Key_F1) {
        const std::vector<dgr::Controle*> sel = GetDesenho()->Selecionados();
        if (sel.size() != 1 || !dynamic_cast<dgr::Grupo*>(sel.front()))
            return true;
        const BlocoProjetoExe* b = GetDiagrama()->GetBlocoPorId(sel.front()->Tag());
        const QByteArray* ajuda = b && b->GetBlocoLib() ? b->GetBlocoLib()->GetAjuda() : nullptr;
        if (!ajuda || ajuda->isEmpty())
            MostrarDialogo(TipoDialogo::Erro, Texto(textos::kBlocoSemAjuda));
        else if (mostrarAjuda)
            mostrarAjuda(*ajuda);
        return true;
    }
    return false;
}

void TFormDiagramaExe::MenuContexto(dgr::Controle* c, QPoint tela) {
    miEditarTexto->setVisible(false);
    miSep1->setVisible(false);
    if (!c)
        return;
    controleContexto_ = c;
    if (dynamic_cast<OziLabel*>(c)) {
        AbrirMenu(pmLabel, tela);
        return;
    }
    const bool texto = dynamic_cast<OziTexto*>(c) != nullptr;
    miEditarTexto->setVisible(texto);
    miSep1->setVisible(texto);
    AbrirMenu(pmForma, tela);
}

void TFormDiagramaExe::DuploClique(dgr::Controle* c) {
    if (modoDebug_) {
        if (BlocoProjetoExe* b = BlocoDoControle(c))
            DepuracaoBloco(b);
        return;
    }
    FormasExe formas([this] { Modificado(); }, GetProjeto());
    ServicoPropriedadesFormas* s = PropriedadesFormas();
    if (BlocoProjetoExe* b = BlocoDoControle(c)) {
        if (editarBloco && editarBloco(b))
            Modificado();
    } else if (auto* label = dynamic_cast<OziLabel*>(c)) {
        if (s && s->EditarLabel(this, label, &formas)) {
            Modificado();
            ListaLabels limite;
            limite.AddLabel(label);
            if (const auto& g = label->GetListaLabels(); g && g->GetNumLabels() > 0)
                limite.AddLabel(g->GetLabel(0));
            AtualizarLabels(&limite);
        }
    } else if (auto* t = dynamic_cast<OziTexto*>(c)) {
        if (s && s->EditarForma(this, t, &formas))
            Modificado();
    } else if (auto* g = dynamic_cast<OziGroupBox*>(c)) {
        if (s && s->EditarGrupo(this, g))
            Modificado();
    }
}

void TFormDiagramaExe::DepuracaoBloco(BlocoProjetoExe* b) {
    const ListaModulos* mods = b->GetDefModulos();
    if (!mods || mods->Count() == 0) {
        MostrarDialogo(TipoDialogo::Aviso, Texto(textos::kBlocoSemParametrosOnline));
        return;
    }
    Projeto* p = GetProjeto();
    auto* exe = dynamic_cast<ProjetoExe*>(p);
    const ListaGlobalBPLs* registro = exe ? exe->GetModulos() : ListaGlobalBPLs::GetInstancia();
    Equipamento* equipamento =
        exe ? exe->GetEquipamento()
            : ListaGlobalEquips::GetInstancia()->GetEquipamentoPorArquivo(p->GetArquivoEquipamento());
    for (const ModuloProjeto* m : mods->itens) {
        const ModuloInfo* info = registro ? registro->GetModulo(m->nome) : nullptr;
        if (!info || !info->TemDebug)
            continue;
        auto criar = reinterpret_cast<FnCreateDebugForm>(info->Resolver(contrato_modulo::kCreateDebugForm));
        if (!criar)
            return;
        DebugExe* debug = obterDebugExe ? obterDebugExe() : nullptr;
        const std::uint32_t base = debug ? b->GetEnderecoBase(*debug) : 0xFFFFFFFFu;
        LeituraEscritaModuloDebug leituraDebug(debug, b, static_cast<int>(base));
        LeituraEscritaModulo leitura(b, equipamento);
        criar(&leituraDebug, &leitura, MainForm);
        TFormDiagramaBase::Repintar();
        return;
    }
}

// --- reshaped lines ---

void TFormDiagramaExe::AntesRedimensionar(dgr::Controle* c) {
    linhaRedimensionada_ = dynamic_cast<OziLinha*>(c);
    pontasAntes_[0] =
        linhaRedimensionada_ ? linhaRedimensionada_->ControleAncorado(dgr::ExtremoOrigem) : nullptr;
    pontasAntes_[1] =
        linhaRedimensionada_ ? linhaRedimensionada_->ControleAncorado(dgr::ExtremoDestino) : nullptr;
}

void TFormDiagramaExe::DepoisRedimensionar(dgr::Controle*) {
    OziLinha* l = linhaRedimensionada_;
    linhaRedimensionada_ = nullptr;
    if (!l) {
        AtualizarLabels(nullptr);
        return;
    }
    l->AtualizarConexoes();
    dgr::Controle* agora[2] = {l->ControleAncorado(dgr::ExtremoOrigem),
                               l->ControleAncorado(dgr::ExtremoDestino)};
    if (agora[0] == pontasAntes_[0] && agora[1] == pontasAntes_[1])
        return;
    std::vector<Diagrama*> diagramas{GetDiagrama()};
    ListaLabels limite;
    for (dgr::Controle* c : {agora[0], agora[1], pontasAntes_[0], pontasAntes_[1]}) {
        auto* label = dynamic_cast<OziLabel*>(c);
        if (!label)
            continue;
        limite.AddLabel(label);
        if (const auto& g = label->GetListaLabels())
            for (int i = 0; i < g->GetNumLabels(); ++i)
                if (Diagrama* d = DiagramaDe(g->GetLabel(i));
                    d && std::find(diagramas.begin(), diagramas.end(), d) == diagramas.end())
                    diagramas.push_back(d);
    }
    if (Projeto* p = GetProjeto())
        p->AtualizarLabels(&diagramas, &limite);
    TFormDiagramaBase::Repintar();
}

// --- closing ---

void TFormDiagramaExe::closeEvent(QCloseEvent* e) {
    if (modoDebug_) {
        // Only hidden while debugging; the session keeps reading its values.
        e->ignore();
        hide();
        return;
    }
    Diagrama* d = GetDiagrama();
    bool recarregar = false;
    if (d->GetModificado()) {
        if (MostrarDialogo(TipoDialogo::Confirmacao, Texto(textos::kSalvarAlteracoesDiagrama)) == mrSim) {
            if (!d->Salvar(QString())) {
                // Nothing was written: the window stays with the edit.
                MostrarDialogo(TipoDialogo::Erro,
                               TextoF(textos::kErroSalvarDiagrama, {d->GetNome(), d->GetArquivo()}));
                e->ignore();
                return;
            }
        } else {
            d->SetModificado(false);
            recarregar = true;
        }
    }
    SoltarDesenho();
    if (recarregar) {
        d->LiberarIdsBlocos();
        d->Carregar();
        if (Projeto* p = d->GetProjeto())
            p->AtualizarLabels(nullptr, nullptr);
    }
    Fechar(e);
}
