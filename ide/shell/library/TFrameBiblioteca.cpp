/*
 * Builds the library panel: a search box over the tree of blocks, with the preview and description
 * of the focused block below. The constructor makes the widgets first, loads the catalogue, then
 * gives the tree its model and delegate; from there each change of the current node goes through
 * FocoMudou to the preview and the description. A search hides rows in the view and leaves the
 * model and catalogue as they are. Model, delegate and preview hold plain pointers into the
 * catalogue, so the destructor detaches them before it frees it.
 */
#include "TFrameBiblioteca.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "Biblioteca.h"
#include "EditTexto.h"
#include "MimeBiblioteca.h"
#include "ModeloBiblioteca.h"
#include "Opcoes.h"
#include "PreviaBloco.h"
#include "ServicoDialogos.h"
#include "TFormAjuda.h"
#include "Textos.h"
#include "diagram/TelaQt.h"

namespace {

// Both the tree's indentation and the icon's width. Block names start at 16 + 4 = 20 pixels from
// the row's left edge.
constexpr int kIndentacao = 16;
const QColor kFundoArvore(240, 240, 240);    // button face
const QColor kFundoCategoria(105, 105, 105); // dark 3D shadow
const QColor kFundoTitulo(43, 87, 154);
const QColor kCinzaTexto(109, 109, 109); // grey text

// The library's tree as the panel drags from it: only block nodes are dragged, and a drag carries
// the block's library key under the library's own type and nothing else.
class ModeloArraste : public ModeloBiblioteca {
public:
    using ModeloBiblioteca::ModeloBiblioteca;

    Qt::ItemFlags flags(const QModelIndex& no) const override {
        Qt::ItemFlags f = ModeloBiblioteca::flags(no);
        const LibObj* o = GetObjPorNo(no);
        // An entry's `tipo` tells what it may be cast to: 1 is a block (BlocoLib), 0 a category.
        if (o && o->tipo == 1)
            f |= Qt::ItemIsDragEnabled;
        return f;
    }
    QStringList mimeTypes() const override { return {QString::fromLatin1(kMimeBlocoBiblioteca)}; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    QMimeData* mimeData(const QModelIndexList& nos) const override {
        // A null result makes the view give up the drag before it starts.
        if (nos.size() != 1)
            return nullptr;
        const LibObj* o = GetObjPorNo(nos.front());
        if (!o || o->tipo != 1)
            return nullptr;
        auto* dados = new QMimeData;
        // UTF-8 keeps names with letters outside ASCII intact; the receiver must decode the key
        // the same way.
        dados->setData(QString::fromLatin1(kMimeBlocoBiblioteca),
                       static_cast<const BlocoLib*>(o)->arquivo.toUtf8());
        return dados;
    }
};

// Categories as dark bars with a white outline and white text; blocks in black after room for
// their icon.
class DelegadoBiblioteca : public QStyledItemDelegate {
public:
    // The model is borrowed and must stay alive as long as the tree paints with this delegate.
    DelegadoBiblioteca(const ModeloBiblioteca* modelo, QObject* pai)
        : QStyledItemDelegate(pai), modelo_(modelo) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& no) const override {
        const LibObj* o = modelo_->GetObjPorNo(no);
        if (!o) {
            QStyledItemDelegate::paint(p, opcao, no);
            return;
        }
        QString texto = o->nome.isEmpty() ? QStringLiteral("-") : o->nome;
        const QRect r = opcao.rect;
        // The view paints its rows with one painter, so pen, brush and font must not leak into the
        // next row.
        p->save();
        if (o->tipo == 0) {
            p->fillRect(r, kFundoCategoria);
            p->setPen(QPen(Qt::white, 1));
            p->setBrush(Qt::NoBrush);
            // A one-pixel pen draws one pixel beyond the rectangle's width and height; without the
            // -1 the outline would leave the row.
            p->drawRect(r.adjusted(0, 0, -1, -1));
            p->setFont(opcao.font);
            p->drawText(r.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, texto);
        } else {
            // Only blocks show the selection; a selected category looks like any other.
            const bool selecionado = opcao.state & QStyle::State_Selected;
            if (selecionado)
                p->fillRect(r, opcao.palette.highlight());
            p->setPen(selecionado ? opcao.palette.highlightedText().color() : QColor(Qt::black));
            p->setFont(opcao.font);
            p->drawText(r.adjusted(kIndentacao + 4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, texto);
            // The icon is scaled to 16 pixels wide and at most the row's height less 2: in the
            // minimum row of 18 it is 16 by 16, with one pixel free above and below.
            const QImage& icone = Icone(static_cast<const BlocoLib*>(o));
            if (!icone.isNull())
                p->drawImage(
                    QRect(r.left() + 2, r.top() + 1, kIndentacao, std::min(kIndentacao, r.height() - 2)),
                    icone);
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& no) const override {
        QSize s = QStyledItemDelegate::sizeHint(opcao, no);
        // Room for what paint() puts before a block's name: the icon's 16 pixels and a gap of 4.
        s.setWidth(s.width() + kIndentacao + 4);
        s.setHeight(std::max(s.height(), 18));
        return s;
    }

private:
    // Decoded once per block.
    const QImage& Icone(const BlocoLib* b) const {
        auto it = icones_.find(b);
        // A block without an icon is stored too, as a null image, so it is not asked again at
        // every paint. The pointer is a valid key because the catalogue is loaded before the
        // delegate exists and freed after the tree has let go of its model.
        if (it == icones_.end())
            it = icones_.insert(b, b->Icone());
        return *it;
    }
    const ModeloBiblioteca* modelo_;
    mutable QHash<const BlocoLib*, QImage> icones_;
};

} // namespace

// The preview: the focused block's drawing fitted into the box, link points and names, version tag.
class PreviaBiblioteca : public QFrame {
public:
    explicit PreviaBiblioteca(QWidget* pai) : QFrame(pai) {
        setFrameShape(QFrame::Box);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, Qt::gray);
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        // Without a block paintEvent draws only the frame; this fill is what leaves an empty white
        // box.
        setAutoFillBackground(true);
    }
    // Null empties the preview. The block is not owned, so it must be taken away here before the
    // library is freed.
    void SetBloco(const BlocoLib* bloco) {
        bloco_ = bloco;
        imagem_ = QImage();
        update();
    }
    const BlocoLib* Bloco() const { return bloco_; }

protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        if (!bloco_)
            return;
        const QRect area = contentsRect();
        // SetBloco leaves a null image, whose size is 0 by 0, so a new block is rendered at its
        // first painting by the same test that catches a resize.
        if (imagem_.size() != area.size())
            imagem_ = PreviaBloco::Renderizar(*bloco_, area.size());
        QPainter p(this);
        p.drawImage(area.topLeft(), imagem_);
    }

private:
    const BlocoLib* bloco_ = nullptr;
    QImage imagem_; // the last painting, kept until the block or the size changes
};

TFrameBiblioteca::TFrameBiblioteca(QWidget* dono) : QWidget(dono) {
    catalogo_.reset(Biblioteca::GetInstancia());
    // Runs while `modelo_` is still null; the search functions it sets off test for that.
    MontarTela();
    catalogo_->Carregar();
    modelo_ = new ModeloArraste(catalogo_.get(), this);
    vt->setModel(modelo_);
    vt->setItemDelegate(new DelegadoBiblioteca(modelo_, vt));
    // The root category's own row is not shown.
    vt->setRootIndex(modelo_->index(0, 0));
    // Filtering hides rows but never opens a closed category, so the tree starts open for matches
    // to be seen.
    vt->expandAll();
    // setModel gives the tree a new selection model, so this connection can only be made after it.
    connect(vt->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) { FocoMudou(atual); });
}

TFrameBiblioteca::~TFrameBiblioteca() {
    // Nothing may point into the library once it is gone.
    if (previa_)
        previa_->SetBloco(nullptr);
    if (vt) {
        // Taking the model away may change the current node; no such change should reach FocoMudou
        // any more.
        vt->selectionModel()->disconnect(this);
        vt->setModel(nullptr);
    }
    // As a child of the panel the model would be deleted only by the QWidget destructor, after the
    // catalogue it points into.
    delete modelo_;
    modelo_ = nullptr;
    catalogo_.reset();
}

void TFrameBiblioteca::MontarTela() {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(21);
    auto* lb = new QHBoxLayout(Panel1);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->setSpacing(0);
    edBusca = new QLineEdit(Panel1);
    edBusca->setFocusPolicy(Qt::ClickFocus); // no tab stop
    edBusca->installEventFilter(this);
    lb->addWidget(edBusca);
    btLimparBusca = new QToolButton(Panel1);
    btLimparBusca->setText(QStringLiteral("X"));
    // A click here leaves the focus where it was, perhaps in the search box; the handler below
    // then moves it to the tree.
    btLimparBusca->setFocusPolicy(Qt::NoFocus);
    lb->addWidget(btLimparBusca);
    l->addWidget(Panel1);

    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setChildrenCollapsible(false);
    vt = new QTreeView(cxSplitter1);
    vt->setHeaderHidden(true);
    vt->setIndentation(kIndentacao);
    vt->setRootIsDecorated(true);
    vt->setAnimated(true);
    vt->setExpandsOnDoubleClick(true);
    vt->setSelectionBehavior(QAbstractItemView::SelectRows);
    vt->setSelectionMode(QAbstractItemView::SingleSelection);
    vt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vt->setDragEnabled(true);
    vt->setDragDropMode(QAbstractItemView::DragOnly);
    vt->setDefaultDropAction(Qt::CopyAction);
    dgr::Fonte fonteArvore;
    fonteArvore.nome = QStringLiteral("Segoe UI");
    vt->setFont(dgr::FonteQt(fonteArvore));
    QPalette pal = vt->palette();
    pal.setColor(QPalette::Base, kFundoArvore);
    pal.setColor(QPalette::Text, Qt::white);
    vt->setPalette(pal);
    vt->installEventFilter(this);
    cxSplitter1->addWidget(vt);

    pfPropriedades = new QWidget(cxSplitter1);
    auto* lp = new QVBoxLayout(pfPropriedades);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->setSpacing(0);
    LMDPanelFill1 = new QLabel(QStringLiteral("Propriedades do Bloco"), pfPropriedades);
    LMDPanelFill1->setAutoFillBackground(true);
    QPalette pt = LMDPanelFill1->palette();
    pt.setColor(QPalette::Window, kFundoTitulo);
    pt.setColor(QPalette::WindowText, Qt::white);
    LMDPanelFill1->setPalette(pt);
    LMDPanelFill1->setContentsMargins(4, 2, 4, 2);
    lp->addWidget(LMDPanelFill1);
    previa_ = new PreviaBiblioteca(pfPropriedades);
    previa_->setFixedHeight(165);
    // PreviaBiblioteca is defined in this source file alone, so others reach the preview as a
    // plain widget.
    diagrama = previa_;
    lp->addWidget(previa_);
    memoDesc = new widgets::EditTexto(pfPropriedades);
    memoDesc->setReadOnly(true);
    lp->addWidget(memoDesc);
    cxSplitter1->addWidget(pfPropriedades);
    // Extra height goes to the tree; the properties below keep theirs.
    cxSplitter1->setStretchFactor(0, 1);
    cxSplitter1->setStretchFactor(1, 0);
    cxSplitter1->setSizes({400, 250});
    l->addWidget(cxSplitter1, 1);

    connect(btLimparBusca, &QToolButton::clicked, this, [this] {
        LimparBusca();
        // Typing goes on only after a click into the box, never after the idle text.
        if (edBusca->hasFocus())
            vt->setFocus();
    });
    connect(edBusca, &QLineEdit::textChanged, this, [this](const QString& t) { TextoBuscaMudou(t); });
    LimparBusca();
}

LibObj* TFrameBiblioteca::GetObjPorNo(const QModelIndex& no) const {
    return modelo_ ? modelo_->GetObjPorNo(no) : nullptr;
}

void TFrameBiblioteca::LimparBusca() {
    // Cleared before setText below, whose textChanged would otherwise filter the tree by the idle
    // text.
    buscaDigitada_ = false;
    QFont f = edBusca->font();
    f.setItalic(true);
    edBusca->setFont(f);
    QPalette pal = edBusca->palette();
    pal.setColor(QPalette::Text, kCinzaTexto);
    edBusca->setPalette(pal);
    edBusca->setText(QStringLiteral("Busca..."));
    // The idle text is neither empty nor typed, so TextoBuscaMudou does nothing with it and the
    // rows have to be shown here.
    if (modelo_)
        MostrarTudo(vt->rootIndex());
}

void TFrameBiblioteca::TextoBuscaMudou(const QString& texto) {
    if (!modelo_)
        return;
    // An empty text shows everything whether typed or not; any other text filters only after a key
    // press in the box.
    if (texto.isEmpty())
        MostrarTudo(vt->rootIndex());
    else if (buscaDigitada_)
        Filtrar(texto);
}

void TFrameBiblioteca::MostrarTudo(const QModelIndex& pai) {
    for (int i = 0; i < modelo_->rowCount(pai); ++i) {
        // The tree keeps the hidden state by row and parent, so each level has to be visited.
        vt->setRowHidden(i, pai, false);
        MostrarTudo(modelo_->index(i, 0, pai));
    }
}

void TFrameBiblioteca::Filtrar(const QString& texto) {
    FiltrarNo(vt->rootIndex(), texto.toLower());
}

// Works from the leaves up: searching "ler" finds SeletorLER, which keeps its category Avancado
// and then Controle visible, while Celeridade stays hidden although its own name holds "ler".
bool TFrameBiblioteca::FiltrarNo(const QModelIndex& pai, const QString& busca) {
    bool algum = false;
    for (int i = 0; i < modelo_->rowCount(pai); ++i) {
        const QModelIndex no = modelo_->index(i, 0, pai);
        const LibObj* o = modelo_->GetObjPorNo(no);
        // Categories are never matched by their own name: only by a block below them.
        bool visivel = o && o->tipo == 1 && o->nome.toLower().contains(busca);
        // The recursive call stands first so that `||` can never skip it: the rows below need
        // their hidden state set even when this one already matches.
        if (modelo_->rowCount(no) > 0)
            visivel = FiltrarNo(no, busca) || visivel;
        // Set both ways for each row visited, so a new search needs no reset after the last one.
        vt->setRowHidden(i, pai, !visivel);
        algum = algum || visivel;
    }
    return algum;
}

void TFrameBiblioteca::FocoMudou(const QModelIndex& no) {
    const LibObj* o = GetObjPorNo(no);
    if (!o)
        return;
    if (o->tipo == 0) {
        // The description of the last block stays.
        previa_->SetBloco(nullptr);
        return;
    }
    const auto* b = static_cast<const BlocoLib*>(o);
    previa_->SetBloco(b);
    memoDesc->setPlainText(b->descricao);
}

void TFrameBiblioteca::MostrarAjuda() {
    const LibObj* o = GetObjPorNo(vt->currentIndex());
    if (!o || o->tipo != 1)
        return;
    // Null when the block has no help for the language in use; the other language's help does not
    // stand in for it.
    const QByteArray* ajuda = static_cast<const BlocoLib*>(o)->GetAjuda();
    if (!ajuda) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kBlocoSemAjuda));
        return;
    }
    TFormAjuda ajudaBloco(window(), *ajuda);
    ajudaBloco.exec();
}

bool TFrameBiblioteca::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == edBusca) {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            // The first click turns the idle text into an empty upright box. Once a key was
            // pressed, a click only moves the cursor and the search stays.
            if (!buscaDigitada_) {
                QFont f = edBusca->font();
                f.setItalic(false);
                edBusca->setFont(f);
                edBusca->setPalette(QPalette());
                edBusca->clear();
            }
            break;
        case QEvent::KeyPress:
            // The filter sees the key before the box does, so the flag is already set when the
            // textChanged it causes arrives.
            buscaDigitada_ = true;
            break;
        case QEvent::FocusOut:
            // Only an empty box falls back to the idle text; a search left in it keeps filtering
            // the tree.
            if (edBusca->text().isEmpty())
                LimparBusca();
            break;
        default:
            break;
        }
    } else if (objeto == vt && evento->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1) {
        MostrarAjuda();
        return true;
    }
    // The box's events are only watched: they go on to it, or it would receive neither clicks nor
    // keys.
    return QWidget::eventFilter(objeto, evento);
}
