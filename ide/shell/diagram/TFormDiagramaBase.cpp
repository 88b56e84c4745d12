/*
 * Runs the window in which a diagram is edited: it lays a view over the diagram's drawing and
 * hangs its own rules on the hooks of the drawing, the view and the scene. Mouse, keys and drops
 * arrive through those hooks, and commands through the context menus. Edits started here first ask
 * for a licence, through Alterar or a Pedido, and stop when it is refused. The drawing reports
 * changes back through its hooks, which mark the document modified and refit the map. The drawing
 * belongs to the document and may outlive the window, so SoltarDesenho unhooks it before the view
 * is destroyed.
 */
#include "TFormDiagramaBase.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QStaticText>
#include <QVBoxLayout>

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "GeradorGuid.h"
#include "GrupoProjetosBase.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ListaLabels.h"
#include "ListasBloco.h"
#include "MimeBiblioteca.h"
#include "ModuloInfo.h"
#include "ModuloProjeto.h"
#include "Opcoes.h"
#include "OziCirculo.h"
#include "OziGroupBox.h"
#include "OziImagem.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "OziPoligono.h"
#include "OziTexto.h"
#include "OziTriangulo.h"
#include "Projeto.h"
#include "ProjetoExe.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "TMainForm.h"
#include "Textos.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"
#include "diagram/Linha.h"
#include "diagram/TelaQt.h"
#include "diagram/VistaDesenho.h"

namespace {

// The main window's answers, for what the window was not given.
TFormDiagramaBase::Servicos Completar(TFormDiagramaBase::Servicos s) {
    // A service the caller supplied is kept; just the empty ones get a fallback. The fallbacks
    // look at MainForm when they are called, not when the window is built, so a window can exist
    // before or without a main window.
    if (!s.itemInsercao)
        s.itemInsercao = [] { return MainForm ? MainForm->GetItemInsercao() : 0; };
    if (!s.cancelarInsercao)
        s.cancelarInsercao = [] {
            if (!MainForm)
                return;
            // The tool is shared by the open diagram windows, so each of them drops its pending
            // insertion. The item is then zeroed as well, because IniciarInsercao reads it again
            // on the next mouse move.
            for (TFormMDIBase* f : MainForm->GetFormsAbertos())
                if (auto* d = dynamic_cast<TFormDiagramaBase*>(f))
                    d->CancelarInsercao();
            MainForm->SetItemInsercao(0);
        };
    if (!s.arrastar)
        s.arrastar = [] {
            // Without a main window or without the button, drag mode counts as off.
            QAction* a = MainForm ? MainForm->Botao(TMainForm::cmArrastar) : nullptr;
            return a && a->isChecked();
        };
    if (!s.limparAreaTransferencia)
        s.limparAreaTransferencia = [] {
            if (MainForm)
                MainForm->LimparAreaTransferencia();
        };
    if (!s.duplicarSelecao)
        s.duplicarSelecao = [] {
            if (!MainForm)
                return;
            MainForm->Botao(TMainForm::cmCopiar)->trigger();
            MainForm->Botao(TMainForm::cmColar)->trigger();
        };
    if (!s.verificarAreaTransferencia)
        s.verificarAreaTransferencia = [](dgr::Controle* c) {
            if (MainForm)
                MainForm->VerificarAreaTransferencia(c);
        };
    return s;
}

// Link names: a few texts in a few fonts, on every link of every paint.
struct TextoPreparado {
    // QStaticText reuses its layout only when the painter has the font it was prepared with, so
    // the two are kept together.
    QFont fonte;
    QStaticText texto;
};

// Looks the text up by name and font and lays it out on the first request. The returned reference
// points into the table, and a later call may insert or clear, so use it before asking for another
// name.
const TextoPreparado& NomePreparado(const QString& nome, const dgr::Fonte& f) {
    static QHash<QString, TextoPreparado> feitos;
    // The zero characters keep the fields from running into each other. The three style flags
    // share one number: bold and underlined gives 1 | 4 = 5. The colour is left out because the
    // painter's pen supplies it when the text is drawn.
    const QString chave = nome + QChar(0) + f.nome + QChar(0) + QString::number(f.tamanho) + QChar(0) +
                          QString::number(int(f.negrito) | int(f.italico) << 1 | int(f.sublinhado) << 2);
    if (const auto it = feitos.constFind(chave); it != feitos.cend())
        return *it;
    // Names change as the user edits, so the table would grow without limit; at 4096 entries it is
    // emptied and fills again from what is painted.
    if (feitos.size() >= 4096)
        feitos.clear();
    TextoPreparado t{dgr::FonteQt(f), QStaticText(nome)};
    t.texto.setTextFormat(Qt::PlainText);
    t.texto.prepare(QTransform(), t.fonte);
    return *feitos.insert(chave, t);
}

// A missing variable and a type without a link format both come out white.
QColor CorTipo(const VarBloco* v) {
    const FormatoLink f = v ? FormatoDoTipo(v->tipo_var) : lktNenhum;
    return f == lktNenhum ? QColor(Qt::white) : dgr::CorQt(CorFormato(f));
}

} // namespace

TFormDiagramaBase::TFormDiagramaBase(QWidget* dono, Diagrama* diagrama, Servicos servicos)
    : TFormMDIBase(dono, diagrama), diagrama_(diagrama), servicos_(Completar(std::move(servicos))) {
    // After a failed base constructor nothing below is built, which is why the other methods test
    // vista_, desenho_ or navegador before using them.
    if (Falhou())
        return;
    // The drawing's hooks answer only while this is true; the destructor clears it first.
    ativo_ = true;
    // The view selects in the drawing and asks the window before each of its edits: opening a
    // window over it is a read, which the gate allows in every state.
    desenho_ = diagrama_->MudarDesenho(*diagrama_->GetProjeto()->Pedir(Ato::Consultar));
    resize(547, 442);

    auto* conteudo = new QWidget;
    auto* coluna = new QVBoxLayout(conteudo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    vista_ = new dgr::VistaDesenho(desenho_, conteudo);
    vista_->setFrameShape(QFrame::NoFrame);
    coluna->addWidget(vista_, 1);

    auto* painel = new QWidget(conteudo);
    painel->setObjectName(QStringLiteral("painel"));
    painel->setFixedHeight(29);
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(4, 2, 4, 2);
    linha->addWidget(new QLabel(QStringLiteral("Zoom:"), painel));
    cboxZoom = new QComboBox(painel);
    cboxZoom->setObjectName(QStringLiteral("cboxZoom"));
    cboxZoom->setEditable(true);
    cboxZoom->setFixedWidth(60);
    cboxZoom->setFocusPolicy(Qt::ClickFocus);
    cboxZoom->setInsertPolicy(QComboBox::NoInsert);
    cboxZoom->addItems({"25", "50", "75", "100", "200", "400"});
    // Three characters cap a typed zoom at 999.
    cboxZoom->lineEdit()->setMaxLength(3);
    cboxZoom->setCurrentText(QStringLiteral("100"));
    linha->addWidget(cboxZoom);
    linha->addStretch(1);
    coluna->addWidget(painel);
    // Enter, loss of focus and a choice from the list all end in AplicarZoom. Enter raises both
    // returnPressed and editingFinished, so it runs twice, the second time with the zoom already
    // set.
    connect(cboxZoom->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { AplicarZoom(cboxZoom->currentText()); });
    connect(cboxZoom->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { AplicarZoom(cboxZoom->currentText()); });
    connect(cboxZoom, &QComboBox::activated, this, [this](int i) { AplicarZoom(cboxZoom->itemText(i)); });
    setWidget(conteudo);

    // The overview map: a small view of the same scene in the bottom-right corner.
    navegador = new QGraphicsView(vista_->Cena(), vista_);
    navegador->setFixedSize(126, 80);
    // The map shares the scene with the main view, so without this a click on it would reach the
    // drawing's items.
    navegador->setInteractive(false);
    navegador->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navegador->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navegador->setCursor(Qt::OpenHandCursor);
    navegador->hide();
    // The map's own viewport is watched too, since the map can be fitted correctly only after that
    // viewport has its size.
    navegador->viewport()->installEventFilter(this);
    // The map keeps to the bottom-right corner of the drawing whatever the window's size.
    vista_->viewport()->installEventFilter(this);

    pmForma = new QMenu(this);
    miPoligono =
        pmForma->addAction(QStringLiteral("Tranformar em bloco"), this, [this] { TransformarEmBloco(); });
    // Hidden together with its separator until something shows them; the action itself copes with
    // a selection that holds no lines.
    miPoligono->setVisible(false);
    separador = pmForma->addSeparator();
    separador->setVisible(false);
    miFrente = pmForma->addAction(QStringLiteral("Trazer para frente"), this, [this] { miFrenteClick(); });
    miTras = pmForma->addAction(QString::fromUtf8("Levar para trás"), this, [this] { miTrasClick(); });
    miSep1 = pmForma->addSeparator();
    miEditarTexto = pmForma->addAction(QStringLiteral("Editar texto"), this, [this] { EditarTexto(); });
    miEditarTexto->setShortcut(Qt::Key_F2);
    pmForma->addSeparator();
    miRemover = pmForma->addAction(QStringLiteral("Remover"), this, [this] { Remover(); });
    miRemover->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

    pmLabel = new QMenu(this);
    pmLabel->addAction(QStringLiteral("Trazer para frente"), this, [this] { miFrenteClick(); });
    pmLabel->addAction(QString::fromUtf8("Levar para trás"), this, [this] { miTrasClick(); });
    pmLabel->addSeparator();
    miLabelsAssociados = pmLabel->addMenu(QStringLiteral("Labels associados"));
    pmLabel->addSeparator();
    pmLabel->addAction(QStringLiteral("Remover"), this, [this] { Remover(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The associated labels can change between two openings, so the submenu is filled again each
    // time the menu is about to show.
    connect(pmLabel, &QMenu::aboutToShow, this, [this] { PreencherLabelsAssociados(); });

    setWindowIcon(TMainForm::Figura(1));
    LigarGanchos();
    // Retries the options that the gate refused. A project without a group has no such signal, and
    // its held options wait for the next AplicarOpcoes.
    if (const GrupoProjetosBase* grupo = diagrama_->GetProjeto()->GetGrupo())
        connect(&grupo->GetEstado(), &EstadoGrupo::Mudou, this, [this] { AplicarOpcoesPendentes(); });
}

// Turns a read-only pointer to a shape into one that can be changed, by asking the drawing for it.
// Null once the window has let go of the drawing.
dgr::Controle* TFormDiagramaBase::FormaDaJanela(const dgr::Controle* forma) const {
    return desenho_ ? desenho_->Alteravel(forma) : nullptr;
}

// The way in for edits made by this window: it asks the diagram for a licence and trades it for
// the changeable drawing. Null means refused or no view, and callers must then leave everything as
// it is. Fetch it anew for each edit instead of using desenho_, which was obtained with a read
// request.
dgr::Desenho* TFormDiagramaBase::Alterar() {
    if (!vista_ || !diagrama_)
        return nullptr;
    const Pedido pedido = diagrama_->LicenciarAlteracao();
    if (!pedido)
        return nullptr;
    return diagrama_->MudarDesenho(*pedido);
}

TFormDiagramaBase::~TFormDiagramaBase() {
    // Cleared before the teardown so that drawing hooks fired during it do nothing.
    ativo_ = false;
    // The zoom box loses the focus as the window goes: its answer must not reach a window half
    // destroyed.
    if (cboxZoom) {
        cboxZoom->lineEdit()->disconnect(this);
        cboxZoom->disconnect(this);
    }
    SoltarDesenho();
}

// Detaches the window from the drawing and destroys the view. A second call returns at once
// because vista_ is null by then, so the destructor can call it even if it has already run.
void TFormDiagramaBase::SoltarDesenho() {
    if (!vista_)
        return;
    // The drawing may outlive the window; it must not call back into it.
    if (desenho_ && diagrama_ && diagrama_->GetDesenho() == desenho_)
        desenho_->ganchos = {};
    // The filters come off first, as deleting the views sends events to their viewports. The map
    // is a child of vista_ and shows its scene, so it goes before vista_: the other way round the
    // view would delete it, and the explicit delete would hit freed memory.
    vista_->viewport()->removeEventFilter(this);
    navegador->viewport()->removeEventFilter(this);
    delete navegador;
    navegador = nullptr;
    delete vista_;
    vista_ = nullptr;
    desenho_ = nullptr;
}

Projeto* TFormDiagramaBase::GetProjeto() const {
    return diagrama_ ? diagrama_->GetProjeto() : nullptr;
}

const dgr::Desenho* TFormDiagramaBase::GetDesenho() const {
    return desenho_;
}

void TFormDiagramaBase::LigarGanchos() {
    // These hooks live in the drawing, which can outlast the window, hence the test of ativo_ in
    // those that call back into it. The hooks of the view and scene further down go away with
    // vista_.
    dgr::GanchosDesenho& g = desenho_->ganchos;
    g.inserido = [this](dgr::Controle* c) {
        if (ativo_)
            ControleInserido(c);
    };
    g.removido = [this](dgr::Controle* c) {
        if (ativo_)
            ControleRemovido(c);
    };
    g.modificado = [this] {
        if (ativo_)
            Modificado();
    };
    // Captures nothing: the connection rule depends on the line and its two points alone.
    g.aceitarLigacao = [](dgr::Linha* l, dgr::PontoLigacao* a, dgr::PontoLigacao* b, bool padrao) {
        return AceitarLigacao(l, a, b, padrao);
    };

    dgr::GanchosVista& v = vista_->ganchos;
    v.movimentoMouse = [this](QPointF d, QPoint p) { MovimentoMouse(d, p); };
    v.tecla = [this](QKeyEvent* e) { return Tecla(e); };
    v.menuContexto = [this](dgr::Controle* c, QPoint p) { MenuContexto(c, p); };
    v.duploClique = [this](dgr::Controle* c) { DuploClique(c); };
    v.aceitarArraste = [this](QDragMoveEvent* e) { return AceitaArraste(e->mimeData()); };
    v.soltar = [this](QDropEvent* e, QPointF p) { Soltar(e->mimeData(), p); };
    v.antesRedimensionar = [this](dgr::Controle* c) { AntesRedimensionar(c); };
    v.depoisRedimensionar = [this](dgr::Controle* c) { DepoisRedimensionar(c); };
    v.linhaInserida = [this](dgr::Linha*) { servicos_.cancelarInsercao(); };
    // The view calls this before it edits; a null answer means the edit is refused.
    v.alterar = [this] {
        dgr::Desenho* d = Alterar();
        // A refused insertion disarms the tool, as a placed one does: the next move would arm it.
        if (!d && vista_->Inserindo())
            servicos_.cancelarInsercao();
        return d;
    };

    dgr::GanchosPintura& p = vista_->Cena()->ganchosPintura;
    v.zoomAlterado = [this](int) { SincronizarZoom(); };
    p.desenharControle = [this](const dgr::Controle* c, QPainter* pt, const std::function<void()>& padrao) {
        DesenharControle(c, pt, padrao);
    };
    p.desenharPonto = [](const dgr::PontoLigacao*, QPainter*) { return true; };
    p.antesPintar = [this](QPainter* pt, const QRectF& r) { AntesPintar(pt, r); };
    p.depoisPintar = [this](QPainter* pt, const QRectF& r) { DepoisPintar(pt, r); };
}

// --- display ---

void TFormDiagramaBase::MostrarArea(const QRectF& area) {
    if (!vista_)
        return;
    // The zoom is set before centring, since the part of the drawing that fits around the centre
    // depends on the scale.
    vista_->SetZoom(100);
    vista_->centerOn(area.center());
    Repintar();
}

void TFormDiagramaBase::Repintar() {
    if (vista_)
        vista_->viewport()->update();
}

void TFormDiagramaBase::AplicarOpcoes(const Opcoes& o) {
    if (!desenho_ || !diagrama_)
        return;
    // The map belongs to the window and not to the drawing, so it needs no licence and changes at
    // once.
    SetMostrarMapa(o.GetMostrarMapa());
    const int corFundo = o.GetCorFundo(), tipoGrade = o.GetTipoGrade(), corGrade = o.GetCorGrade(),
              escala = o.GetEscalaGrade();
    const bool pagina = o.GetMostrarPagina(), grade = o.GetMostrarGrade(), alinhar = o.GetAlinharGrade();
    // Captures copies of the values, because it may run long after the Opcoes object has changed
    // or gone. A newer call replaces an older one still waiting, so the last settings win.
    opcoesPendentes_ = [=](dgr::Desenho& d) {
        d.SetCorFundo(corFundo);
        d.PaginaDesenho().mostrar = pagina;
        dgr::Grade& g = d.GradeDesenho();
        g.visivel = grade;
        g.alinhar = alinhar;
        // A grid style other than 0 or 1 and a scale of zero or less are ignored, and the drawing
        // keeps what it had.
        if (tipoGrade == 0 || tipoGrade == 1)
            g.estilo = tipoGrade;
        g.cor = corGrade;
        if (escala > 0)
            g.x = g.y = escala;
    };
    AplicarOpcoesPendentes();
}

void TFormDiagramaBase::AplicarOpcoesPendentes() {
    if (!opcoesPendentes_ || !desenho_ || !diagrama_)
        return;
    // The grid, page and background are written with the drawing, which a build or a session of
    // its project may be reading: they wait for the gate to allow an edit (no box: the user changed
    // the program's settings, not this diagram), and come when its state changes.
    const Pedido pedido = diagrama_->GetProjeto()->Pedir(Ato::Editar);
    // Refused: opcoesPendentes_ stays filled, and the next state change of the group tries again.
    if (!pedido)
        return;
    opcoesPendentes_(*diagrama_->MudarDesenho(*pedido));
    // Emptied once applied; otherwise each later state change would write the same options over
    // the drawing again.
    opcoesPendentes_ = nullptr;
    vista_->Cena()->update();
}

void TFormDiagramaBase::SetMostrarMapa(bool mostrar) {
    if (!navegador)
        return;
    navegador->setVisible(mostrar);
    if (mostrar)
        PosicionarMapa();
}

void TFormDiagramaBase::PosicionarMapa() {
    if (!navegador || !vista_)
        return;
    // The viewport's geometry and the map's position are both in the coordinates of vista_, their
    // common parent. With a viewport at (0, 0) of 547 by 400, right() is 546 and bottom() 399, so
    // the 126 by 80 map lands at x = 419, y = 318, clear of the scroll bars.
    const QRect area = vista_->viewport()->geometry();
    navegador->move(area.right() - navegador->width() - 1, area.bottom() - navegador->height() - 1);
    navegador->raise();
    AjustarMapa();
}

// Scales the map until the drawing's full bounds, widened by 8 units on each side, fit inside it
// without distortion.
void TFormDiagramaBase::AjustarMapa() {
    // Asked before the map's own area is laid out, the fit leaves it at 1:1 (a corner of the
    // drawing); the map's area announces its size and is fitted then.
    if (navegador && navegador->viewport()->width() > 8 && navegador->viewport()->height() > 8)
        navegador->fitInView(desenho_->LimitesTotais().adjusted(-8, -8, 8, 8), Qt::KeepAspectRatio);
}

bool TFormDiagramaBase::eventFilter(QObject* objeto, QEvent* e) {
    // The viewport is resized once the view has laid out its scroll bars.
    // The window filters its other children too, some while the view goes: the kind first.
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Show) && vista_ && objeto == vista_->viewport())
        PosicionarMapa();
    else if (e->type() == QEvent::Resize && navegador && objeto == navegador->viewport())
        AjustarMapa();
    // The events are only observed: the base class still gets them and decides whether they go on.
    return TFormMDIBase::eventFilter(objeto, e);
}

// --- rules ---

bool TFormDiagramaBase::InsercaoPermitida(int item, bool equipamento) {
    // Connectors, labels and groups belong to equipment diagrams, the shapes, images and links to
    // block drawings, and text to both. An unknown item is refused, so IniciarInsercao does not
    // get as far as creating a control for it.
    switch (item) {
    case iiConector:
    case iiLabel:
    case iiGrupo:
        return equipamento;
    case iiTexto:
        return true;
    case iiBloco:
    case iiLink:
    case iiCirculo:
    case iiTriangulo:
    case iiImagem:
    case iiLinha:
    case iiArco:
    case iiCurva:
        return !equipamento;
    default:
        return false;
    }
}

// Makes a new control for a toolbar item, owned by the caller, or null for an unknown item. It
// does not look at the kind of diagram; InsercaoPermitida has to be asked first. An item added
// there needs a case here too, or the view would be handed a null control.
std::unique_ptr<dgr::Controle> TFormDiagramaBase::CriarControle(int item) {
    // Plain blocks and circles start as a 96 by 96 square that can shrink to 8 by 8; the other
    // classes keep the size their constructors give them.
    const auto quadrado = [](std::unique_ptr<dgr::Bloco> b) {
        b->SetLimites(QRectF(0, 0, 96, 96));
        b->SetTamanhoMinimo(8, 8);
        return std::unique_ptr<dgr::Controle>(std::move(b));
    };
    switch (item) {
    case iiConector:
        return std::make_unique<OziLinha>();
    case iiLabel:
        return std::make_unique<OziLabel>();
    case iiGrupo:
        return std::make_unique<OziGroupBox>();
    case iiBloco:
        return quadrado(std::make_unique<dgr::Bloco>());
    case iiTexto:
        return std::make_unique<OziTexto>();
    case iiLink:
        return std::make_unique<OziLink>();
    case iiCirculo:
        return quadrado(std::make_unique<OziCirculo>());
    case iiTriangulo:
        return std::make_unique<OziTriangulo>();
    case iiImagem:
        return std::make_unique<OziImagem>();
    case iiLinha:
        return std::make_unique<dgr::Linha>();
    case iiArco:
        return std::make_unique<dgr::Arco>();
    case iiCurva:
        return std::make_unique<dgr::Bezier>();
    default:
        return nullptr;
    }
}

// Snaps to the 8-unit grid, towards minus infinity once the fraction is cut off. 21.7 becomes 21,
// whose remainder is 5, giving 16. -3.5 becomes -3, whose adjusted remainder is 5, giving -8. The
// second "+ 8) % 8" is what makes the remainder positive for negative values. NaN and infinities
// give 0, and the clamp keeps the cast within the range of long long.
double TFormDiagramaBase::AlinharCoordenada(double v) {
    if (!std::isfinite(v))
        return 0;
    // Down by whole units until the whole part is a multiple of 8.
    const auto inteiro = static_cast<long long>(std::trunc(std::clamp(v, -1e15, 1e15)));
    return static_cast<double>(inteiro - ((inteiro % 8) + 8) % 8);
}

bool TFormDiagramaBase::NomeDeCopia(const QString& nome) {
    // Looks for "_copy" followed by exactly four characters at the end, as in "Bloco_copy0001".
    // What those four are is not checked, and a name shorter than nine characters cannot match.
    return nome.size() >= 9 && nome.mid(nome.size() - 9, 5) == u"_copy";
}

bool TFormDiagramaBase::AceitarLigacao(dgr::Linha* linha, dgr::PontoLigacao* a, dgr::PontoLigacao* b,
                                       bool padrao) {
    // The rules below are for connectors. Another kind of line, or one with a loose end, gets the
    // drawing's default answer.
    if (!dynamic_cast<OziLinha*>(linha) || !a || !b)
        return padrao;
    dgr::Controle* s = a->Dono();
    dgr::Controle* t = b->Dono();
    auto* linkS = dynamic_cast<OziLink*>(s);
    auto* linkT = dynamic_cast<OziLink*>(t);
    if (linkS && linkT) {
        const VarBloco* vs = linkS->GetVar();
        const VarBloco* vt = linkT->GetVar();
        // Both links need a variable, and two variables of the same kind cannot be joined.
        if (!vs || !vt || vs->tipo_var_bloco == vt->tipo_var_bloco)
            return false;
        const bool entradaS = vs->tipo_var_bloco == tvbEntrada;
        const bool entradaT = vt->tipo_var_bloco == tvbEntrada;
        // The kinds already differ here, so this refuses a pair in which neither side is an input.
        if (entradaS == entradaT)
            return false;
        // An input is fed by one line at most.
        const dgr::PontoLigacao* entrada = entradaS ? a : b;
        // The line being tested may already sit on this input, for instance when its other end is
        // moved, so it does not count against itself.
        for (const dgr::LinhaAncorada& x : entrada->Ancoradas())
            if (x.linha != linha)
                return false;
        // With direction and occupancy settled, the two ends must still carry the same format.
        return linkS->formato() == linkT->formato();
    }
    // From here at least one end is not a link. A link may lead to a label, and a label to
    // something that is not a label; label to label and the remaining pairs are refused.
    if (linkS && dynamic_cast<OziLabel*>(t))
        return true;
    if (dynamic_cast<OziLabel*>(s) && !dynamic_cast<OziLabel*>(t))
        return true;
    return false;
}

// Lists the block's modules that stand in the way of inserting it; an empty list means it can go
// in. A module the equipment supports passes, and so does one marked SomenteIDE. One absent from
// the module list is reported by its raw name, the others by their description. Without equipment
// no module counts as supported, and without a module list the unsupported ones are all reported
// by name.
QStringList TFormDiagramaBase::ModulosNaoSuportados(const BlocoLib& bloco, const Equipamento* equipamento,
                                                    const ListaGlobalBPLs* modulos) {
    QStringList faltam;
    for (const ModuloProjeto* m : bloco.modulos.Itens()) {
        if (!m || (equipamento && equipamento->SuportaModulo(m->GetNome())))
            continue;
        const ModuloInfo* info = modulos ? modulos->GetModulo(m->GetNome()) : nullptr;
        if (!info)
            faltam << m->GetNome();
        else if (!info->SomenteIDE)
            faltam << info->descricao;
    }
    return faltam;
}

// --- insertion ---

bool TFormDiagramaBase::IniciarInsercao() {
    // Called on every mouse move, so an insertion already under way must end it here; otherwise a
    // new control would replace the pending one at each step.
    if (!vista_ || vista_->Inserindo())
        return false;
    const int item = servicos_.itemInsercao();
    if (!diagrama_ || !InsercaoPermitida(item, diagrama_->EhDeEquipamento()))
        return false;
    vista_->IniciarInsercao(CriarControle(item));
    return true;
}

void TFormDiagramaBase::CancelarInsercao() {
    if (vista_)
        vista_->CancelarInsercao();
}

// The toolbar does not notify the window: the chosen item and the drag button are read on each
// move and the view is brought into line with them. A pending insertion comes first, and the drag
// mode is left alone while it lasts.
void TFormDiagramaBase::MovimentoMouse(QPointF, QPoint p) {
    IniciarInsercao();
    if (!vista_->Inserindo()) {
        const bool arrastar = servicos_.arrastar();
        if (arrastar && !vista_->Arrastando())
            vista_->IniciarArrasto();
        else if (!arrastar && vista_->Arrastando())
            vista_->CancelarArrasto();
    }
    posicaoMouse_ = p;
}

void TFormDiagramaBase::ControleInserido(dgr::Controle* c) {
    // A pasted control arrives with a copy suffix and gets a fresh name made of its class name and
    // a new GUID. The loop tries again while the name is taken, 100 times at most.
    if (NomeDeCopia(c->Nome())) {
        QString nome;
        for (int i = 0; i < 100 && (nome.isEmpty() || desenho_->PorNome(nome)); ++i)
            nome = c->NomeClasse() + u'_' + NovoGuid();
        try {
            c->SetNome(nome);
        } catch (const dgr::ErroNome&) {
            // keeps the pasted name: it is unique already
        }
    }
    if (auto* l = dynamic_cast<dgr::Linha*>(c)) {
        const int ultimo = static_cast<int>(l->Pontos().size()) - 1;
        // Snaps the last point of a line with two points or more, but only when that end is free:
        // an anchored end has to stay on its connection point.
        if (ultimo > 0 && !l->Ancora(dgr::ExtremoDestino))
            l->SetPonto(ultimo, AlinharPonto(l->Pontos()[ultimo]));
    }
    // One click on the tool places one control, so the tool is disarmed here.
    servicos_.cancelarInsercao();
}

// Lets go of the pointers to a control that is leaving the drawing. The menu actions test
// controleContexto_ for null, so a stale pointer there would be used after the control had gone.
void TFormDiagramaBase::ControleRemovido(dgr::Controle* c) {
    servicos_.verificarAreaTransferencia(c);
    if (controleContexto_ == c)
        controleContexto_ = nullptr;
}

void TFormDiagramaBase::Modificado() {
    if (!diagrama_)
        return;
    // The error circles mark places in the drawing as it was, so the first edit takes them away.
    diagrama_->LimparCirculosErro();
    MarcarModificado();
    // The map shows the whole drawing as it grows and shrinks, from the first block on.
    if (navegador && navegador->isVisible())
        AjustarMapa();
}

void TFormDiagramaBase::MarcarModificado() {
    diagrama_->SetModificado(true);
    SetTitulo(diagrama_->GetNome() + QStringLiteral("*"));
}

// --- painting ---

void TFormDiagramaBase::DesenharControle(const dgr::Controle* c, QPainter* p,
                                         const std::function<void()>& padrao) {
    // The control paints itself first, so that a link's box and name end up on top.
    padrao();
    if (dynamic_cast<const OziLink*>(c))
        DesenharLink(c, p);
}

TFormDiagramaBase::AreaTexto TFormDiagramaBase::AreaNomeLink(const OziLink* link) {
    // bx and by are the top-left corner of the 6 by 6 link box. For a link at (103, 103) with
    // distance 10 and font size 8 they are 100. A name on the left gets x from -210 to 90 and y
    // from 92 to 113, aligned right so that it ends 10 units from the box. On the right it starts
    // at 115, and above it gets y from 61 to 100.
    const QPointF q = link->GetLinkPoint()->PosicaoDesenho();
    const double bx = q.x() - 3, by = q.y() - 3;
    const double d = link->distTexto();
    const double s = link->fonteTexto().tamanho;
    const double meio = std::trunc(s / 2);
    switch (link->posTexto()) {
    case ptxEsquerda:
        return {QRectF(QPointF(bx - d - 300, by - s), QPointF(bx - d, by + s + 5)),
                Qt::AlignVCenter | Qt::AlignRight};
    case ptxDireita:
        return {QRectF(QPointF(bx + d + 5, by - s), QPointF(bx + d + 300, by + s + 5)),
                Qt::AlignVCenter | Qt::AlignLeft};
    case ptxCima:
        return {QRectF(QPointF(bx - 150, by - d - 25 - meio), QPointF(bx + 150, by)),
                Qt::AlignVCenter | Qt::AlignHCenter};
    case ptxBaixo:
        return {QRectF(QPointF(bx - 150, by), QPointF(bx + 150, by + d + 25 + meio)),
                Qt::AlignVCenter | Qt::AlignHCenter};
    }
    // A position outside the four values yields an empty area.
    return {QRectF(), Qt::AlignVCenter};
}

void TFormDiagramaBase::DesenharLink(const dgr::Controle* c, QPainter* p) {
    // The cast is unchecked: DesenharControle has already tested the type, and another caller
    // would have to do the same.
    auto* link = static_cast<const OziLink*>(c);
    const QPointF q = link->GetLinkPoint()->PosicaoDesenho();
    const QRectF caixa(q.x() - 3, q.y() - 3, 6, 6);
    const VarBloco* v = link->GetVar();
    // The box outline is black with no connector attached and otherwise takes the colour of the
    // last one. A connector without a format turns it red and ends the search, so that a later
    // line cannot paint over the warning.
    QColor caneta = Qt::black;
    for (const dgr::LinhaAncorada& a : link->GetLinkPoint()->Ancoradas())
        if (auto* l = dynamic_cast<const OziLinha*>(a.linha.get())) {
            if (l->GetFormato() == lktNenhum) {
                caneta = Qt::red;
                break;
            }
            caneta = dgr::CorQt(l->CanetaControle().cor);
        }
    p->setPen(QPen(caneta, 1));
    p->setBrush(v ? CorTipo(v) : QColor(Qt::white));
    p->drawRect(caixa);
    // A link without a variable has no name to show; its white box is all that is drawn.
    if (!v || !Legivel(p, link->fonteTexto().tamanho))
        return;
    const auto [r, alinhamento] = AreaNomeLink(link);
    p->setPen(dgr::CorQt(link->fonteTexto().cor));
    // A name laid out once, in its font, and placed as a one-line text is in its box; devices
    // other than the screen's (a recorder, a printer) get the text itself.
    const TextoPreparado& t = NomePreparado(v->nome, link->fonteTexto());
    p->setFont(t.fonte);
    if (!p->paintEngine() || p->paintEngine()->type() != QPaintEngine::Raster) {
        p->drawText(r, alinhamento, v->nome);
        return;
    }
    // drawStaticText takes a top-left point and not a box with an alignment, so the alignment is
    // worked out by hand. A name 80 wide centred in a box of 300 starts 110 from its left edge.
    const QSizeF tamanho = t.texto.size();
    const double x = alinhamento & Qt::AlignRight     ? r.right() - tamanho.width()
                     : alinhamento & Qt::AlignHCenter ? r.left() + (r.width() - tamanho.width()) / 2
                                                      : r.left();
    p->drawStaticText(QPointF(x, r.top() + (r.height() - tamanho.height()) / 2), t.texto);
}

// Turns points into pixels at 96 dpi and applies the painter's horizontal scale. An 8 point name
// is about 10.7 pixels at scale 1; at 0.25 it shrinks to about 2.7 and is skipped, at 0.5 it is
// 5.3 and drawn.
bool TFormDiagramaBase::Legivel(const QPainter* p, double pontos) {
    // Below 3 pixels a text is a smear that costs as much as a readable one.
    return pontos * 96.0 / 72.0 * std::abs(p->transform().m11()) >= 3;
}

void TFormDiagramaBase::DepoisPintar(QPainter* p, const QRectF&) {
    const std::vector<CirculoErro> marcas =
        diagrama_ ? diagrama_->GetCirculosErro() : std::vector<CirculoErro>();
    if (marcas.empty())
        return;
    p->save();
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(Qt::red, 3));
    for (const CirculoErro& m : marcas) {
        if (!m.visivel)
            continue;
        // Keeps circles of different sizes on one centre. Size 40 gives b = 0 and a diameter of 32
        // starting at x - 8; size 60 gives b = 10 and a diameter of 52 starting at x - 18. Both
        // are centred on x + 8.
        const int b = (m.tamanho - 40) / 2;
        const double c = m.tamanho - 8;
        p->drawEllipse(QRectF(m.x - b - 8, m.y - b - 8, c, c));
    }
    p->restore();
}

// --- zoom ---

void TFormDiagramaBase::AplicarZoom(const QString& texto) {
    if (!vista_)
        return;
    bool ok = false;
    const int z = texto.trimmed().toInt(&ok);
    if (ok)
        vista_->SetZoom(z);
    // Forces SincronizarZoom to rewrite the box even when the zoom did not change. With the zoom
    // at 100 and "abc" typed, the remembered value would still match and the bad text would stay.
    zoomCaixa_ = -1;
    SincronizarZoom();
}

void TFormDiagramaBase::SincronizarZoom() {
    // zoomCaixa_ is the zoom last written to the box. While it matches the view, the text is left
    // alone, so a number being typed is not overwritten.
    if (!vista_ || zoomCaixa_ == vista_->Zoom())
        return;
    zoomCaixa_ = vista_->Zoom();
    const QSignalBlocker bloqueio(cboxZoom);
    cboxZoom->setCurrentText(QString::number(zoomCaixa_));
}

// --- keys ---

bool TFormDiagramaBase::Tecla(QKeyEvent* e) {
    // The keypad flag is dropped so that Ctrl+0 and Delete on the number pad count like the main
    // keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Escape:
        servicos_.limparAreaTransferencia();
        Repintar();
        return false; // the kit also ends an insertion
    case Qt::Key_0:
        if (!ctrl)
            return false;
        vista_->SetZoom(100);
        SincronizarZoom();
        return true;
    case Qt::Key_D:
        servicos_.duplicarSelecao();
        return true;
    case Qt::Key_F2: {
        // F2 opens the text editor only for a single selected OziTexto; with another selection the
        // key is consumed without effect.
        const std::vector<dgr::Controle*> sel = desenho_->Selecionados();
        if (sel.size() == 1)
            if (auto* t = dynamic_cast<OziTexto*>(sel.front()))
                vista_->EditarTexto(t);
        return true;
    }
    case Qt::Key_Delete:
        // Delete works alone or with Ctrl, and is consumed even when the edit is refused. With
        // other modifiers, such as Shift, it is passed on.
        if (mods == Qt::NoModifier || ctrl) {
            if (dgr::Desenho* d = Alterar())
                d->ApagarSelecao();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// --- menus ---

void TFormDiagramaBase::AbrirMenu(QMenu* menu, QPoint tela) {
    // popup returns at once, so the chosen action runs later and finds its target through
    // controleContexto_.
    menu->popup(tela);
}

void TFormDiagramaBase::miFrenteClick() {
    // Without a target no licence is asked for, so the user sees no refusal for a command that had
    // nothing to do. The control's root is moved, not the control itself.
    if (dgr::Desenho* d = controleContexto_ ? Alterar() : nullptr)
        d->TrazerParaFrente(controleContexto_->Raiz());
}

void TFormDiagramaBase::miTrasClick() {
    if (dgr::Desenho* d = controleContexto_ ? Alterar() : nullptr)
        d->EnviarParaTras(controleContexto_->Raiz());
}

void TFormDiagramaBase::EditarTexto() {
    // A control inside a group is not edited from here, and neither is one that is not a block.
    if (!controleContexto_ || controleContexto_->GrupoMestre())
        return;
    if (auto* b = dynamic_cast<dgr::Bloco*>(controleContexto_))
        vista_->EditarTexto(b);
}

void TFormDiagramaBase::Remover() {
    if (dgr::Desenho* d = Alterar())
        d->ApagarSelecao();
}

Diagrama* TFormDiagramaBase::DiagramaDe(const dgr::Controle* c) const {
    Projeto* p = GetProjeto();
    if (!c || !p)
        return nullptr;
    // Finds the diagram by comparing drawings. Diagrams without a drawing are skipped first, or a
    // control that belongs to no drawing would match them.
    for (int i = 0; i < p->GetNumDiagramas(); ++i)
        if (p->GetDiagrama(i)->GetDesenho() && p->GetDiagrama(i)->GetDesenho() == c->DesenhoDono())
            return p->GetDiagrama(i);
    return nullptr;
}

void TFormDiagramaBase::PreencherLabelsAssociados() {
    miLabelsAssociados->clear();
    auto* label = dynamic_cast<OziLabel*>(controleContexto_);
    if (!label || !label->GetListaLabels())
        return;
    const ListaLabels& grupo = *label->GetListaLabels();
    for (int i = 0; i < grupo.GetNumLabels(); ++i) {
        const Diagrama* d = DiagramaDe(grupo.GetLabel(i));
        // The entries count from 1 and carry the name of the diagram that holds the label. The
        // action keeps the index and not the label's pointer, because the list may change before
        // it is chosen.
        miLabelsAssociados->addAction(QStringLiteral("%1 (%2)").arg(i + 1).arg(d ? d->GetNome() : QString()),
                                      this, [this, i] { SelecionarLabelAssociado(i); });
    }
}

void TFormDiagramaBase::SelecionarLabelAssociado(int indice) {
    auto* label = dynamic_cast<OziLabel*>(controleContexto_);
    // Checks everything again, since the context control and its list may differ from what they
    // were when the menu was filled.
    if (!label || !label->GetListaLabels() || indice < 0 || indice >= label->GetListaLabels()->GetNumLabels())
        return;
    OziLabel* alvo = label->GetListaLabels()->GetLabel(indice);
    // The selection in this window is cleared first, as the target may lie in another diagram.
    desenho_->DesselecionarTudo();
    Diagrama* d = DiagramaDe(alvo);
    if (!d)
        return;
    d->Selecionar(alvo);
    if (!d->GetEditor())
        Janelas().AbrirComponente(d);
    // The editor is asked for again because opening the window may have failed; the label then
    // stays selected without being shown.
    if (JanelaDocumento* j = d->GetEditor()) {
        j->TrazerParaFrente();
        // 120 units on each side show the label with some of its surroundings.
        j->MostrarArea(alvo->Limites().adjusted(-120, -120, 120, 120));
    }
}

void TFormDiagramaBase::TransformarEmBloco() {
    dgr::Desenho* const desenho = Alterar();
    if (!desenho)
        return;
    // Only the selected lines, in drawing order.
    std::vector<dgr::Linha*> linhas;
    for (int i = 0; i < desenho->NumControles(); ++i)
        if (auto* l = dynamic_cast<dgr::Linha*>(desenho->ControleIndice(i)); l && l->Selecionado())
            linhas.push_back(l);
    if (linhas.empty())
        return;
    auto poligono = std::make_unique<OziPoligono>();
    poligono->CriarDeLinhas(linhas);
    // The drawing takes ownership of the polygon; the returned pointer serves to make it the new
    // selection.
    OziPoligono* p = desenho->Adicionar(std::move(poligono));
    desenho->DesselecionarTudo();
    desenho->Selecionar(p);
    // Reports the finished change, which comes back through the hook to Modificado.
    desenho->NotificarModificacao();
}

// --- library drop ---

bool TFormDiagramaBase::AceitaArraste(const QMimeData* dados) const {
    // Accepted during a build or a session: the drop is refused with the reason.
    return dados && dados->hasFormat(QString::fromLatin1(kMimeBlocoBiblioteca)) && diagrama_ &&
           diagrama_->EhDeEquipamento() && vista_;
}

bool TFormDiagramaBase::Soltar(const QMimeData* dados, QPointF ponto) {
    // Tested again at the drop, so a direct call with unsuitable data is refused too.
    if (!AceitaArraste(dados))
        return false;
    // The licence comes before the library lookup, so a refusal leaves nothing half done, and the
    // same licence is spent on the insertion below.
    const Pedido pedido = diagrama_->LicenciarAlteracao();
    if (!pedido)
        return false;
    // The dragged data is the block's file name in UTF-8; the block itself is looked up in this
    // project's library, and a file not found there ends the drop.
    const QString arquivo = QString::fromUtf8(dados->data(QString::fromLatin1(kMimeBlocoBiblioteca)));
    Projeto* p = GetProjeto();
    Biblioteca* bib = p->GetBiblioteca();
    const BlocoLib* bloco = bib && !arquivo.isEmpty() ? bib->GetBlocoPorArquivo(arquivo) : nullptr;
    if (!bloco)
        return false;
    const ListaGlobalBPLs* modulos = nullptr;
    const Equipamento* equipamento = nullptr;
    // A ProjetoExe brings its own module list and equipment. Other projects use the global lists,
    // with the equipment found by its file name.
    if (auto* exe = dynamic_cast<ProjetoExe*>(p)) {
        modulos = exe->GetModulos();
        equipamento = exe->GetEquipamento();
    } else {
        modulos = ListaGlobalBPLs::GetInstancia();
        equipamento = ListaGlobalEquips::GetInstancia()->GetEquipamentoPorArquivo(p->GetArquivoEquipamento());
    }
    const QStringList faltam = ModulosNaoSuportados(*bloco, equipamento, modulos);
    // One missing module is enough to refuse the block, but they are listed together, one to a
    // line, so the user sees the whole set at once.
    if (!faltam.isEmpty()) {
        QString texto = Texto(textos::kModulosNaoSuportados);
        for (const QString& m : faltam)
            texto += m + QStringLiteral("\r\n");
        MostrarDialogo(TipoDialogo::Erro, texto);
        return false;
    }
    BlocoProjetoExe* b = nullptr;
    try {
        // The drop point loses its fraction: x = 120.9 becomes 120.
        b = diagrama_->InserirBloco(*pedido, static_cast<int>(ponto.x()), static_cast<int>(ponto.y()), *bloco,
                                    true);
    } catch (const std::exception& e) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kErroDoisPontos) + QString::fromStdString(e.what()));
        return false;
    }
    if (!b && diagrama_->EhDeEquipamento()) // refused, and said so: nothing changed
        return false;
    Modificado();
    return b != nullptr;
}

// --- closing ---

void TFormDiagramaBase::Fechar(QCloseEvent* e) {
    ComponenteProjeto* doc = GetComponente();
    const bool modificado = doc->GetModificado();
    // The base would ask again about a document the window already asked about.
    doc->SetModificado(false);
    TFormMDIBase::closeEvent(e);
    // The document gets its earlier flag back whether or not the base accepted the close. This
    // relies on the document still existing after closeEvent.
    doc->SetModificado(modificado);
}
