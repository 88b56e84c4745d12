#include "TFormDiagramaExe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QStaticText>

#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "ContratoModulo.h"
#include "DebugExe.h"
#include "DebugVarListaCollection.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "ExportsModulo.h"
#include "GrupoProjetosBase.h"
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
#include "TextoValor.h"
#include "Textos.h"
#include "VarBloco.h"
#include "diagram/CenaDesenho.h"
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

// A value text in one font: its width, and the text laid out for painting once it is painted.
// Value texts repeat from read to read: each is shaped once per font, not for every value of
// every read.
struct TextoMedido {
    double largura = 0;
    std::optional<QStaticText> pronto;
};

TextoMedido& Medido(const QFont& fonte, const QString& texto) {
    // A few fonts, most often copies of one: comparing them is cheaper than hashing each.
    struct PorFonte {
        QFont fonte;
        QHash<QString, TextoMedido> textos;
    };
    static std::vector<PorFonte> medidos;
    auto porFonte =
        std::find_if(medidos.begin(), medidos.end(), [&](const PorFonte& m) { return m.fonte == fonte; });
    if (porFonte == medidos.end()) {
        if (medidos.size() >= 64)
            medidos.clear();
        porFonte = medidos.insert(medidos.end(), {fonte, {}});
    }
    QHash<QString, TextoMedido>& textos = porFonte->textos;
    if (const auto it = textos.find(texto); it != textos.end())
        return *it;
    if (textos.size() >= 4096)
        textos.clear();
    return *textos.insert(texto, TextoMedido{QFontMetricsF(fonte).horizontalAdvance(texto), std::nullopt});
}

double LarguraTexto(const QFont& fonte, const QString& texto) {
    return Medido(fonte, texto).largura;
}

// Used at once: a later call may drop it.
const QStaticText& TextoPronto(const QString& texto, const QFont& fonte) {
    TextoMedido& m = Medido(fonte, texto);
    if (!m.pronto) {
        QStaticText pronto(texto);
        pronto.setTextFormat(Qt::PlainText);
        pronto.prepare(QTransform(), fonte);
        m.pronto = std::move(pronto);
    }
    return *m.pronto;
}

// Whether the rectangle meets the region. A repaint after a read has hundreds of rectangles in
// its region; they lie in bands down the view, so only the bands at the rectangle's height are
// looked at.
bool Toca(const QRegion& regiao, const QRect& r) {
    const QRect* i = std::lower_bound(regiao.begin(), regiao.end(), r.top(),
                                      [](const QRect& faixa, int topo) { return faixa.bottom() < topo; });
    for (; i != regiao.end() && i->top() <= r.bottom(); ++i)
        if (i->intersects(r))
            return true;
    return false;
}

struct ChaveCaixa {
    int largura, altura;
    QRgb cor;
    double raioX, raioY, razao;
    bool operator==(const ChaveCaixa&) const = default;
};

size_t qHash(const ChaveCaixa& c, size_t semente = 0) {
    return qHashMulti(semente, c.largura, c.altura, c.cor, c.raioX, c.raioY, c.razao);
}

// A live value's rounded box. On the screen each size and colour is filled as a path once, then
// copied from that image at whole pixels: hundreds of boxes are painted at every read.
void DesenharCaixa(QPainter* p, const QRectF& caixa, const QColor& cor) {
    const QTransform t = p->worldTransform();
    const QRectF tela = t.mapRect(caixa);
    const QPoint canto(qRound(tela.left()), qRound(tela.top()));
    const QSize tamanho(qRound(tela.right()) - canto.x(), qRound(tela.bottom()) - canto.y());
    const bool naTela = p->device() && p->device()->devType() == QInternal::Widget;
    if (!naTela || t.type() > QTransform::TxScale || tamanho.isEmpty() || tamanho.width() > 4096 ||
        tamanho.height() > 512) {
        p->setPen(Qt::NoPen);
        p->setBrush(cor);
        p->drawRoundedRect(caixa, 5, 5);
        return;
    }
    const double razao = p->device()->devicePixelRatioF();
    const QPointF raio(5 * t.m11(), 5 * t.m22());
    const ChaveCaixa chave{tamanho.width(), tamanho.height(), cor.rgba(), raio.x(), raio.y(), razao};
    static QHash<ChaveCaixa, QPixmap> feitas;
    auto it = feitas.constFind(chave);
    if (it == feitas.cend()) {
        QPixmap imagem(tamanho * razao);
        imagem.setDevicePixelRatio(razao);
        imagem.fill(Qt::transparent);
        QPainter q(&imagem);
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(Qt::NoPen);
        q.setBrush(cor);
        q.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(tamanho)), raio.x(), raio.y());
        q.end();
        if (feitas.size() >= 512)
            feitas.clear();
        it = feitas.insert(chave, imagem);
    }
    p->setWorldTransform(QTransform());
    p->drawPixmap(canto, *it);
    p->setWorldTransform(t);
}

// The union of many rectangles, halves first: adding them one by one to a growing region costs
// the square of their number.
QRegion Uniao(const QRect* r, std::size_t n) {
    if (n == 0)
        return {};
    if (n == 1)
        return QRegion(r[0]);
    return Uniao(r, n / 2).united(Uniao(r + n / 2, n - n / 2));
}

// Between two value boxes, and between a box and a block: a clear pixel at least, at 100 %.
constexpr double kFolgaCaixas = 1;
// Between a box moved for room and what it makes room from, where it can: about the gap between
// the boxes of a block's links.
constexpr double kFolgaDesvio = 3;
// How far a box may leave its link's row where its place is taken: it still stands by its link.
constexpr double kDesvioMaximo = 24;
// How far above and below a block its boxes may reach, and the blocks whose boxes may push them.
constexpr double kAlcanceVertical = 16 + kDesvioMaximo;

// A placed block's body, its pins left out: what a user sees as the block.
QRectF Corpo(const dgr::Grupo* g) {
    QRectF corpo;
    for (const dgr::Controle* m : g->Membros())
        if (!dynamic_cast<const OziLink*>(m))
            corpo |= m->Limites();
    return corpo.isEmpty() ? g->Limites() : corpo;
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

QFont TFormDiagramaExe::FonteValores() {
    // The block's own text size: a value is read like the block's texts, at every zoom, and keeps
    // its size where boxes meet.
    static const QFont fonte = dgr::FonteQt(dgr::Fonte{QStringLiteral("Tahoma"), 8});
    return fonte;
}

namespace {

// The values' font measured once: asked for every value of every paint, nearly always in one font.
struct MedidasFonte {
    QFont fonte;
    double altura, acima;
};

const MedidasFonte& Medidas(const QFont& fonte) {
    // The values' font and the links' names' few fonts.
    static std::vector<MedidasFonte> medidas;
    const auto it =
        std::find_if(medidas.begin(), medidas.end(), [&](const MedidasFonte& m) { return m.fonte == fonte; });
    if (it != medidas.end())
        return *it;
    if (medidas.size() >= 16)
        medidas.clear();
    const QFontMetricsF m(fonte);
    return medidas.emplace_back(MedidasFonte{fonte, m.height(), m.ascent()});
}

// Between a value's text (its accents, parentheses and descenders included) and its box's edge.
constexpr double kMargemTexto = 1;

} // namespace

QRectF TFormDiagramaExe::AreaTexto(const QRectF& caixa, const QString& texto, const QFont& fonte) {
    // The whole line of text centred on the box, which is as tall as it and a margin.
    const MedidasFonte& m = Medidas(fonte);
    const double largura = LarguraTexto(fonte, texto);
    return QRectF(caixa.center().x() - largura / 2, caixa.center().y() - m.altura / 2, largura, m.altura);
}

QRectF TFormDiagramaExe::CaixaValor(const QRectF& r, const QString& texto, bool saida, const QFont& fonte) {
    const double n = texto.size();
    const double largura = std::max(6 * n, LarguraTexto(fonte, texto) + 4);
    // On the link's middle, tall enough for a line of text with its margin: a small link's own
    // height would cut the text.
    const double altura = std::max(r.height() - 2, Medidas(fonte).altura + 2 * kMargemTexto);
    const double topo = r.center().y() - altura / 2;
    if (saida)
        return QRectF(QPointF(r.left() + 16, topo), QPointF(r.right() + 12 + largura, topo + altura));
    return QRectF(QPointF(r.left() - 12 - largura, topo), QPointF(r.right() - 16, topo + altura));
}

QRectF TFormDiagramaExe::NomeDoLink(const OziLink* link) {
    const VarBloco* v = link ? link->GetVar() : nullptr;
    if (!v || v->nome.isEmpty())
        return {};
    // Where the base drawing writes it.
    const auto [area, alinhamento] = AreaNomeLink(link);
    const QFont fonte = dgr::FonteQt(link->fonteTexto());
    const double largura = LarguraTexto(fonte, v->nome);
    const double altura = Medidas(fonte).altura;
    const double x = alinhamento & Qt::AlignRight     ? area.right() - largura
                     : alinhamento & Qt::AlignHCenter ? area.left() + (area.width() - largura) / 2
                                                      : area.left();
    return QRectF(x, area.center().y() - altura / 2, largura, altura);
}

QRectF TFormDiagramaExe::CaixaValor(const OziLink* link, const QString& texto, bool saida,
                                    const QFont& fonte) {
    const QRectF r = link->Limites();
    QRectF caixa = CaixaValor(r, texto, saida, fonte);
    // A name written on the value's side stays readable: the value goes past it.
    const QRectF nome = NomeDoLink(link);
    if (nome.isEmpty() || !nome.intersects(caixa.adjusted(-kFolgaDesvio, 0, kFolgaDesvio, 0)))
        return caixa;
    if (saida && nome.center().x() > r.center().x())
        caixa.translate(nome.right() + kFolgaDesvio - caixa.left(), 0);
    else if (!saida && nome.center().x() < r.center().x())
        caixa.translate(nome.left() - kFolgaDesvio - caixa.right(), 0);
    return caixa;
}

TFormDiagramaExe::~TFormDiagramaExe() = default;

void TFormDiagramaExe::SetModoDebug(bool ligado) {
    modoDebug_ = ligado;
    valoresVistos_.clear();
    ultimosValores_.clear();
    valoresRecentes_ = false;
    if (!Vista())
        return;
    // The user picks a block to look at; an edit asks the gate, which refuses it in the session.
    Vista()->SetSelecaoUnica(ligado);
    // While debugging only the values change between reads: the drawing under them is kept.
    Vista()->SetCamadaFixa(ligado);
    Repintar();
}

void TFormDiagramaExe::Repintar() {
    // A cut mark changes without the drawing.
    indice_.blocos.clear();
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
    AntesPintar(nullptr, visivel);
    const QHash<const OziLink*, ValorPintado> valores = ValoresPintados(visivel);
    pintando_ = false;
    // The boxes the values had and the boxes they get.
    std::vector<QRect> marcadas;
    const auto marcar = [&](const QRectF& r) {
        if (r.intersects(visivel))
            marcadas.push_back(vista->mapFromScene(r).boundingRect().adjusted(-2, -2, 2, 2));
    };
    for (auto it = valoresVistos_.cbegin(); it != valoresVistos_.cend(); ++it)
        if (const auto novo = valores.constFind(it.key()); novo == valores.cend() || novo->area != it->area)
            marcar(it->area);
    for (const ValorPintado& v : valores)
        marcar(v.area);
    valoresVistos_ = valores;
    ultimosValores_ = valores;
    valoresRecentes_ = true;
    vista->AtualizarPrimeiroPlano(Uniao(marcadas.data(), marcadas.size()));
}

std::vector<TFormDiagramaExe::ValorEmVista> TFormDiagramaExe::ValoresEmVista() const {
    std::vector<ValorEmVista> r;
    for (auto it = valoresVistos_.cbegin(); it != valoresVistos_.cend(); ++it)
        r.push_back({it.key(), it->caixa, it->texto, it->cor});
    return r;
}

// --- texts ---

QString TFormDiagramaExe::TextoPadrao(const VarBloco* var, const QString& valor) {
    if (!var)
        return {};
    if (var->tipo_var == tvFloat) {
        // Stored with a comma; shown as the live values beside it are.
        QString mostrado = valor;
        for (QChar& c : mostrado)
            if (c == u',' || c == u'.')
                c = SeparadorDecimalMostrado();
        return mostrado;
    }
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
    const dgr::Controle* raiz = c->Raiz();
    if (raiz == c || !dynamic_cast<const dgr::Grupo*>(raiz))
        return nullptr;
    const IndiceBlocos* indice = pintando_ && c->DesenhoDono() == GetDesenho() ? Indice() : nullptr;
    if (indice) {
        const auto it = indice->porGrupo.constFind(raiz);
        return it == indice->porGrupo.cend() ? nullptr : indice->emOrdem[*it].bloco.Get();
    }
    Diagrama* d = c->DesenhoDono() == GetDesenho() ? GetDiagrama() : DiagramaDe(c);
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
    if (auto* origem = dynamic_cast<const OziLink*>(link->GetLinkConectado())) {
        const BlocoProjetoExe* b = BlocoDoControle(origem);
        if (!b || !origem->GetVar())
            return std::nullopt;
        return ValorDe(b, origem->GetVar());
    }
    if (const OziLabel* label = link->GetLabelConectado()) {
        // Through the label group: the output that feeds its source label, in any diagram.
        const ListaLabels* grupo = label->GetListaLabels();
        const OziLabel* fonte = grupo ? grupo->GetLabelOrigem() : nullptr;
        if (!fonte || fonte->GetConectados().empty())
            return std::nullopt;
        auto* saida = dynamic_cast<const OziLink*>(fonte->GetConectados().front());
        const BlocoProjetoExe* b = BlocoDoControle(saida);
        if (!b || !saida->GetVar())
            return std::nullopt;
        return ValorDe(b, saida->GetVar());
    }
    return TextoPadrao(v, bloco->GetVarDefault(v->nome));
}

// --- painting ---

const TFormDiagramaExe::IndiceBlocos* TFormDiagramaExe::Indice(bool conferir) const {
    Diagrama* d = GetDiagrama();
    if (!d || !Vista())
        return nullptr;
    // Moves change no block and no group: a drag does not build the index again.
    bool valido = indice_.blocos.size() == static_cast<std::size_t>(d->GetNumBlocos());
    for (int i = 0; valido && conferir && i < d->GetNumBlocos(); ++i) {
        const BlocoProjetoExe* b = d->GetBloco(i);
        valido = indice_.blocos[static_cast<std::size_t>(i)] ==
                 std::pair(b, static_cast<const dgr::Grupo*>(b->GetGrupo()));
    }
    if (valido)
        return &indice_;
    indice_.blocos.clear();
    indice_.versaoLimites = 0;
    indice_.emOrdem.clear();
    indice_.porGrupo.clear();
    indice_.algumRecortado = false;
    for (int i = 0; i < d->GetNumBlocos(); ++i) {
        BlocoProjetoExe* b = d->GetBloco(i);
        indice_.blocos.push_back({b, b->GetGrupo()});
        const dgr::Grupo* g = b->GetGrupo();
        indice_.algumRecortado = indice_.algumRecortado || b->GetRecortado();
        if (!g || g->DesenhoDono() != GetDesenho())
            continue;
        indice_.porGrupo.insert(g, indice_.emOrdem.size());
        indice_.emOrdem.push_back({b, g, {}});
    }
    return &indice_;
}

void TFormDiagramaExe::AntesPintar(QPainter*, const QRectF&) {
    // Thousands of members each find their block at once through the kept index.
    const IndiceBlocos* indice = Indice(true);
    algumRecortado_ = !indice || indice->algumRecortado;
    pintando_ = true;
}

void TFormDiagramaExe::DesenharControle(const dgr::Controle* c, QPainter* p,
                                        const std::function<void()>& padrao) {
    if (algumRecortado_ && c->GrupoMestre()) {
        if (const BlocoProjetoExe* b = BlocoDoControle(c); b && b->GetRecortado())
            p->setOpacity(0.5);
    }
    TFormDiagramaBase::DesenharControle(c, p, padrao);
}

void TFormDiagramaExe::DepoisPintar(QPainter* p, const QRectF& area) {
    // Painted over the kept drawing (no background, no table yet), right after a read laid out the
    // values in view: that layout is the one painted.
    const bool sobreCamada = !pintando_;
    if (sobreCamada)
        AntesPintar(p, area);
    const bool recente = sobreCamada && valoresRecentes_ && modoDebug_;
    valoresRecentes_ = false;
    const QHash<const OziLink*, ValorPintado> valores = recente      ? std::move(ultimosValores_)
                                                        : modoDebug_ ? ValoresPintados(area)
                                                                     : QHash<const OziLink*, ValorPintado>();
    ultimosValores_.clear();
    // A repaint after a read changes a few boxes: the values outside them are not drawn at all.
    // The region is in the device's pixels: a window inside another paints into its top-level
    // window's backing store, offset by its place there.
    const QRegion recorte = p && p->paintEngine() ? p->paintEngine()->systemClip() : QRegion();
    // Values once per placed block, over all of its members; the painter is given back as it came.
    p->save();
    for (BlocoProjetoExe* b : BlocosEm(area.adjusted(-400, -kAlcanceVertical, 400, kAlcanceVertical)))
        DesenharValores(p, b, valores, recorte);
    p->restore();
    pintando_ = false;
    TFormDiagramaBase::DepoisPintar(p, area);
}

QHash<const OziLink*, TFormDiagramaExe::ValorPintado>
TFormDiagramaExe::ValoresPintados(const QRectF& area) const {
    QHash<const OziLink*, ValorPintado> valores;
    const QFont fonte = FonteValores();
    // A box reaches at most about 400 units from its block: the blocks painted and their
    // neighbours, and theirs, whose boxes may push them.
    const std::vector<BlocoProjetoExe*> blocos =
        BlocosEm(area.adjusted(-800, -2 * kAlcanceVertical, 800, 2 * kAlcanceVertical));
    const Obstaculos obstaculos = ObstaculosDe(blocos);
    // Each value with its block, in the blocks' order and each block's links' order.
    std::vector<std::pair<const OziLink*, const BlocoProjetoExe*>> emOrdem;
    for (const BlocoProjetoExe* b : blocos) {
        for (int l = 0; l < b->GetNumLinks(); ++l) {
            const OziLink* link = b->GetLink(l);
            const VarBloco* v = link->GetVar();
            const std::optional<QString> texto = v ? TextoValorDebug(b, link) : std::nullopt;
            if (!texto)
                continue;
            ValorPintado valor = Caber(link, b, *texto, obstaculos, fonte);
            valor.cor = CorCaixa(v);
            valores.insert(link, valor);
            emOrdem.emplace_back(link, b);
        }
    }
    // An input fed straight by an output shows the output's value: where its box would meet
    // another box (the facing output's, most often), the output's box alone says it.
    // Thousands of boxes: each looks only at those whose rows it shares.
    std::vector<std::pair<QRectF, const OziLink*>> porTopo;
    double alturaMaxima = 0;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        porTopo.emplace_back(it->area, it.key());
        alturaMaxima = std::max(alturaMaxima, it->area.height());
    }
    std::sort(porTopo.begin(), porTopo.end(),
              [](const auto& a, const auto& b) { return a.first.top() < b.first.top(); });
    std::vector<const OziLink*> cobrindo;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const VarBloco* v = it.key()->GetVar();
        const auto* origem =
            v && !LadoSaida(v) ? dynamic_cast<const OziLink*>(it.key()->GetLinkConectado()) : nullptr;
        if (!origem || !valores.contains(origem))
            continue;
        const QRectF perto = it->area.adjusted(-kFolgaCaixas, -kFolgaCaixas, kFolgaCaixas, kFolgaCaixas);
        auto outro = std::lower_bound(porTopo.begin(), porTopo.end(), perto.top() - alturaMaxima,
                                      [](const auto& e, double topo) { return e.first.top() < topo; });
        for (; outro != porTopo.end() && outro->first.top() <= perto.bottom(); ++outro)
            if (outro->second != it.key() && outro->first.intersects(perto)) {
                cobrindo.push_back(it.key());
                break;
            }
    }
    for (const OziLink* l : cobrindo)
        valores.remove(l);
    std::erase_if(emOrdem, [&](const auto& e) { return !valores.contains(e.first); });
    Afastar(valores, emOrdem, obstaculos);
    return valores;
}

TFormDiagramaExe::Obstaculos TFormDiagramaExe::ObstaculosDe(const std::vector<BlocoProjetoExe*>& blocos) {
    Obstaculos o;
    for (const BlocoProjetoExe* b : blocos) {
        const dgr::Grupo* g = b->GetGrupo();
        if (!g)
            continue;
        o.porTopo.push_back({Corpo(g), b});
        for (int l = 0; l < b->GetNumLinks(); ++l) {
            const OziLink* link = b->GetLink(l);
            o.porTopo.push_back({link->Limites(), b});
            if (const QRectF nome = NomeDoLink(link); !nome.isEmpty())
                o.porTopo.push_back({nome, b});
        }
    }
    std::sort(o.porTopo.begin(), o.porTopo.end(),
              [](const Obstaculo& a, const Obstaculo& b) { return a.r.top() < b.r.top(); });
    for (const Obstaculo& e : o.porTopo)
        o.alturaMaxima = std::max(o.alturaMaxima, e.r.height());
    return o;
}

TFormDiagramaExe::ValorPintado TFormDiagramaExe::Caber(const OziLink* link, const BlocoProjetoExe* bloco,
                                                       const QString& texto, const Obstaculos& obstaculos,
                                                       const QFont& fonte) {
    const bool saida = LadoSaida(link->GetVar());
    // Whether nothing of another block lies between the box's link and its far end, along its row.
    const auto cabe = [&](const QRectF& caixa) {
        const QRectF faixa = caixa.adjusted(-kFolgaCaixas, -kFolgaCaixas, kFolgaCaixas, kFolgaCaixas);
        auto o = std::lower_bound(obstaculos.porTopo.begin(), obstaculos.porTopo.end(),
                                  faixa.top() - obstaculos.alturaMaxima,
                                  [](const Obstaculo& e, double topo) { return e.r.top() < topo; });
        for (; o != obstaculos.porTopo.end() && o->r.top() <= faixa.bottom(); ++o) {
            if (o->bloco == bloco || o->r.bottom() < faixa.top())
                continue;
            if (saida ? o->r.right() > caixa.left() && o->r.left() < faixa.right()
                      : o->r.left() < caixa.right() && o->r.right() > faixa.left())
                return false;
        }
        return true;
    };
    // The whole text where it fits, else fewer of its digits; the shortest where none fits.
    QString mostrado = texto;
    QRectF caixa = CaixaValor(link, mostrado, saida, fonte);
    for (qsizetype letras = texto.size() - 1; letras > 0 && !cabe(caixa); --letras) {
        const QString curto = TextoEncurtado(texto, letras);
        if (curto.size() >= mostrado.size())
            continue;
        mostrado = curto;
        caixa = CaixaValor(link, mostrado, saida, fonte);
    }
    return {caixa, caixa | AreaTexto(caixa, mostrado, fonte), mostrado, {}};
}

void TFormDiagramaExe::Afastar(QHash<const OziLink*, ValorPintado>& valores,
                               std::vector<std::pair<const OziLink*, const BlocoProjetoExe*>>& emOrdem,
                               const Obstaculos& obstaculos) {
    // Where two boxes would meet, or a box would lie over a block, the later box leaves its link's
    // row, up or down, as little as frees it, never into the row of another link on the same side
    // of its block (it would be read as that link's): the outputs' live values first, then the
    // inputs', each in the blocks' order. A box with no free place near its link stays where it
    // was.
    std::stable_sort(emOrdem.begin(), emOrdem.end(), [](const auto& a, const auto& b) {
        return LadoSaida(a.first->GetVar()) && !LadoSaida(b.first->GetVar());
    });
    // What a box keeps clear of, by top: the other blocks' bodies, link points and names (rank -1)
    // and the boxes before it in that order, where they stand. Thousands of boxes: each looks only
    // at those whose rows it shares, and nearly none moves.
    struct ObstaculoOrdem {
        QRectF r;
        const void* bloco;
        std::ptrdiff_t ordem;
    };
    std::vector<ObstaculoOrdem> porTopo;
    porTopo.reserve(obstaculos.porTopo.size() + emOrdem.size());
    for (const Obstaculo& o : obstaculos.porTopo)
        porTopo.push_back({o.r, o.bloco, -1});
    std::vector<ValorPintado*> caixas;
    caixas.reserve(emOrdem.size());
    for (std::size_t i = 0; i < emOrdem.size(); ++i) {
        caixas.push_back(&valores[emOrdem[i].first]);
        porTopo.push_back({caixas.back()->area, emOrdem[i].second, static_cast<std::ptrdiff_t>(i)});
    }
    std::sort(porTopo.begin(), porTopo.end(),
              [](const auto& a, const auto& b) { return a.r.top() < b.r.top(); });
    double alturaMaxima = 0;
    for (const ObstaculoOrdem& o : porTopo)
        alturaMaxima = std::max(alturaMaxima, o.r.height());
    std::vector<char> movida(emOrdem.size(), 0);
    std::vector<QRectF> movidas; // where the moved boxes went
    // Each thing the box of that rank and block keeps clear of that meets `r`; `f` returns false
    // to stop.
    const auto cada = [&](const QRectF& r, std::ptrdiff_t ordem, const void* bloco, const auto& f) {
        auto o = std::lower_bound(porTopo.begin(), porTopo.end(), r.top() - alturaMaxima,
                                  [](const ObstaculoOrdem& e, double topo) { return e.r.top() < topo; });
        for (; o != porTopo.end() && o->r.top() <= r.bottom(); ++o) {
            const bool conta = o->ordem < 0 ? o->bloco != bloco
                                            : o->ordem < ordem && !movida[static_cast<std::size_t>(o->ordem)];
            if (conta && o->r.intersects(r) && !f(o->r))
                return;
        }
        for (const QRectF& m : movidas)
            if (m.intersects(r) && !f(m))
                return;
    };
    const auto livre = [&](const QRectF& r, std::ptrdiff_t ordem, const void* bloco) {
        bool sim = true;
        cada(r.adjusted(-kFolgaCaixas, -kFolgaCaixas, kFolgaCaixas, kFolgaCaixas), ordem, bloco,
             [&](const QRectF&) { return sim = false; });
        return sim;
    };
    std::vector<double> desvios;
    std::vector<std::pair<double, double>> vizinhas;
    for (std::size_t i = 0; i < emOrdem.size(); ++i) {
        const OziLink* link = emOrdem[i].first;
        const BlocoProjetoExe* bloco = emOrdem[i].second;
        const auto ordem = static_cast<std::ptrdiff_t>(i);
        ValorPintado& v = *caixas[i];
        if (livre(v.area, ordem, bloco))
            continue;
        // The rows of the block's other links on the same side, as high as this box.
        const bool saida = LadoSaida(link->GetVar());
        vizinhas.clear();
        for (int k = 0; k < bloco->GetNumLinks(); ++k) {
            const OziLink* outro = bloco->GetLink(k);
            if (outro != link && outro->GetVar() && LadoSaida(outro->GetVar()) == saida) {
                const double meio = outro->Limites().center().y();
                vizinhas.emplace_back(meio - v.area.height() / 2, meio + v.area.height() / 2);
            }
        }
        // Just above or just below each thing near it: clear of it by as much as the rows of a
        // block's links are, else by the least gap.
        const double alcance = kDesvioMaximo + kFolgaDesvio;
        for (const double folga : {kFolgaDesvio, kFolgaCaixas}) {
            desvios.clear();
            const auto junto = [&](double topo, double base) {
                desvios.push_back(topo - folga - v.area.bottom());
                desvios.push_back(base + folga - v.area.top());
            };
            cada(v.area.adjusted(-folga, -alcance, folga, alcance), ordem, bloco, [&](const QRectF& o) {
                junto(o.top(), o.bottom());
                return true;
            });
            for (const auto& l : vizinhas)
                junto(l.first, l.second);
            std::sort(desvios.begin(), desvios.end(), [](double a, double b) {
                return std::abs(a) != std::abs(b) ? std::abs(a) < std::abs(b) : a < b;
            });
            const auto achado = std::find_if(desvios.begin(), desvios.end(), [&](double d) {
                const QRectF r = v.area.translated(0, d);
                return std::abs(d) <= kDesvioMaximo &&
                       std::none_of(
                           vizinhas.begin(), vizinhas.end(),
                           [&](const auto& l) { return r.top() < l.second && r.bottom() > l.first; }) &&
                       livre(r, ordem, bloco);
            });
            if (achado != desvios.end()) {
                v.caixa.translate(0, *achado);
                v.area.translate(0, *achado);
                movida[i] = 1;
                movidas.push_back(v.area);
                break;
            }
        }
    }
}

std::vector<BlocoProjetoExe*> TFormDiagramaExe::BlocosEm(const QRectF& area) const {
    std::vector<BlocoProjetoExe*> blocos;
    Diagrama* d = GetDiagrama();
    if (!d)
        return blocos;
    // The groups' bounds the scene keeps, in execution order: a few thousand rectangles compared
    // cost less than asking the scene's index, and no block is visited unless it is there.
    // A block found gone means another now lies at its address: the index is built again.
    for (int vez = 0; vez < 2 && Indice(true); ++vez) {
        // Asked again only after the drawing changed: between reads it does not.
        const dgr::CenaDesenho* cena = Vista()->Cena();
        if (indice_.versaoLimites != cena->Versao()) {
            for (BlocoIndice& e : indice_.emOrdem)
                e.limites = cena->LimitesGuardados(e.grupo);
            indice_.versaoLimites = cena->Versao();
        }
        bool velho = false;
        blocos.clear();
        for (const BlocoIndice& e : indice_.emOrdem)
            if (area.intersects(e.limites)) {
                BlocoProjetoExe* b = e.bloco.Get();
                velho = velho || !b;
                if (b)
                    blocos.push_back(b);
            }
        if (!velho)
            return blocos;
        indice_.blocos.clear();
    }
    for (int i = 0; i < d->GetNumBlocos(); ++i) {
        BlocoProjetoExe* b = d->GetBloco(i);
        const dgr::Grupo* g = b->GetGrupo();
        if (g && g->DesenhoDono() == GetDesenho() && area.intersects(g->Limites()))
            blocos.push_back(b);
    }
    return blocos;
}

void TFormDiagramaExe::DesenharValores(QPainter* p, BlocoProjetoExe* b,
                                       const QHash<const OziLink*, ValorPintado>& valores,
                                       const QRegion& recorte) {
    const bool legivel = Legivel(p, 8);
    if (!modoDebug_) {
        if (!legivel)
            return;
        p->setPen(Qt::black);
        const QFont fonte = FonteValores();
        p->setFont(fonte);
        for (int i = 0; i < b->GetNumLinks(); ++i) {
            const OziLink* link = b->GetLink(i);
            const VarBloco* v = link->GetVar();
            if (!v || v->tipo_var_bloco != tvbEntrada || link->temLinha())
                continue;
            const QString texto = TextoPadrao(v, b->GetVarDefault(v->nome));
            if (texto.isEmpty())
                continue;
            // Taller than a small link: written past its box rather than cut.
            p->drawText(CaixaValor(link, texto, false, fonte),
                        Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, texto);
        }
        return;
    }
    if (b->GetForcado() && b->GetGrupo()) {
        // Over the block's body, its pins left out: the frame sits on what the user sees as the
        // block.
        p->setBrush(dgr::CorQt(0x0000FF, 85));
        p->setPen(QPen(Qt::red, 2));
        p->drawRect(Corpo(b->GetGrupo()));
    }
    const QFont fonte = FonteValores();
    p->setFont(fonte);
    // What the view shows: the next read repaints these places too, wherever its boxes go.
    const bool naVista = Vista() && p->device() == Vista()->viewport();
    for (int i = 0; i < b->GetNumLinks(); ++i) {
        const auto valor = valores.constFind(b->GetLink(i));
        if (valor == valores.cend() ||
            (!recorte.isEmpty() &&
             !Toca(recorte,
                   p->deviceTransform().mapRect(valor->area).toAlignedRect().adjusted(-2, -2, 2, 2))))
            continue;
        DesenharCaixa(p, valor->caixa, valor->cor);
        if (naVista) {
            // After a read the view paints what it laid out: most often nothing to note.
            const auto visto = valoresVistos_.find(valor.key());
            if (visto == valoresVistos_.end())
                valoresVistos_.insert(valor.key(), *valor);
            else if (visto->area != valor->area || visto->texto != valor->texto)
                *visto = *valor;
        }
        if (!legivel)
            continue;
        // The box may have left the painter without a pen.
        p->setPen(Qt::white);
        p->drawStaticText(AreaTexto(valor->caixa, valor->texto, fonte).topLeft(),
                          TextoPronto(valor->texto, fonte));
    }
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
            // Changeable: the live pens are what the window shows of a session, no edit.
            auto* link = static_cast<OziLink*>(FormaDaJanela(b->GetLink(k)));
            if (!link)
                continue;
            const VarBloco* v = link->GetVar();
            if (!v || v->tipo_var_bloco == tvbEntrada || !link->temLinha())
                continue;
            const bool aoVivo = modoDebug_ && LadoSaida(v);
            // The value itself, not its debug-as text: a listed Bool is still true. Looked up only
            // for a Bool line: after every read this visits every output of the diagram.
            std::optional<bool> verdadeiro;
            for (dgr::LinhaAncorada a : link->GetLinkPoint()->Ancoradas()) {
                auto* l = dynamic_cast<OziLinha*>(a.linha.get());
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
    // Follows an edit the gate allowed. A refresh queued behind it waits, without a box, while a
    // build or a session holds the project: the next change of the window makes it.
    if (Projeto* p = GetProjeto()) {
        if (const Pedido pedido = p->Pedir(Ato::Editar))
            p->AtualizarLabels(*pedido, nullptr, limite);
        else
            labelsPendentes_ = true;
    }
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
        // Inside the insertion the window allowed.
        c->DesenhoDono()->EnviarParaTras(c);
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
        dgr::Desenho* d = Alterar();
        if (!d)
            return true;
        for (dgr::Controle* c : d->Selecionados()) {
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
        const std::vector<const dgr::Controle*> sel = GetDesenho()->Selecionados();
        if (sel.size() != 1 || !dynamic_cast<const dgr::Grupo*>(sel.front()))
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
    if (!c || !PodeAlterar())
        return;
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
    for (const ModuloProjeto* m : mods->Itens()) {
        const ModuloInfo* info = registro ? registro->GetModulo(m->GetNome()) : nullptr;
        if (!info || !info->TemDebug)
            continue;
        const auto criar = ExportsModulo(*info).createDebugForm;
        if (!criar)
            return;
        DebugExe* debug = obterDebugExe ? obterDebugExe() : nullptr;
        const std::uint32_t base = debug ? b->GetEnderecoBase(*debug) : 0xFFFFFFFFu;
        LeituraEscritaModuloDebug leituraDebug(debug, b, static_cast<int>(base));
        LeituraEscritaModulo leitura(b, equipamento, EscritaPacote::Usuario);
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
    if (Projeto* p = GetProjeto()) {
        if (const Pedido pedido = p->Pedir(Ato::Editar))
            p->AtualizarLabels(*pedido, &diagramas, &limite);
        else
            labelsPendentes_ = true;
    }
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
        if (MostrarDialogo(TipoDialogo::Confirmacao, Texto(textos::kSalvarAlteracoesDiagrama),
                           RespostaSegura::Sim) == mrSim) {
            if (!d->Salvar(QString())) {
                // Nothing was written: the window stays with the edit.
                MostrarDialogo(TipoDialogo::Erro,
                               TextoF(textos::kErroSalvarDiagrama, {d->GetNome(), d->GetArquivo()}) +
                                   (d->GetErroGravacao().isEmpty()
                                        ? QString()
                                        : QStringLiteral("\r\n") + d->GetErroGravacao()));
                e->ignore();
                return;
            }
        } else {
            // Closing without saving reads the file again, freeing what a build may be reading:
            // the save was the user's to choose, the drop of the edits is the build's to refuse.
            if (!d->GetProjeto()->Licenciar(Ato::Recarregar)) {
                e->ignore();
                return;
            }
            d->SetModificado(false);
            recarregar = true;
        }
    }
    SoltarDesenho();
    // Nothing ran between the answer above and here: the gate still allows it.
    if (const Pedido pedido = d->GetProjeto()->Pedir(Ato::Recarregar); recarregar && pedido) {
        // The module windows' editors hold the blocks the read frees.
        if (MainForm)
            MainForm->SoltarBlocosModulos(d->GetProjeto(), true);
        d->Recarregar(*pedido);
        if (MainForm)
            MainForm->SoltarBlocosModulos(d->GetProjeto(), false);
    }
    Fechar(e);
}
