/*
 * A window for editing a block project's help as rich text, one page for each of three languages,
 * stored in the project as RTF. Toolbar changes go through Mesclar into the current editor; any
 * change of text reaches Alterado, which asks the project for a licence and then stores the page
 * through Gravar. In the other direction, SelecaoMudou copies the format at the cursor back to the
 * toolbar under a flag that stops the two directions from triggering each other. Edits are stored
 * as they happen, so there is no separate save step.
 */
#include "TFormEditDescricao.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "EditInteiroCortado.h"
#include "EditTexto.h"
#include "GrupoProjetosBase.h"
#include "ProjetoBloco.h"
#include "ServicoDialogos.h"
#include "TextoRtf.h"
#include "Textos.h"

namespace {

// The standard colours of the colour list.
struct CorPadrao {
    const char* nome;
    // Without an alpha byte: QColor made from this value is opaque, and SelecaoMudou looks for
    // that same opaque colour in the list.
    QRgb rgb;
};
constexpr CorPadrao kCores[] = {
    {"Preto", 0x000000},        {"Marrom", 0x800000},   {"Verde", 0x008000},         {"Oliva", 0x808000},
    {"Azul-marinho", 0x000080}, {"Roxo", 0x800080},     {"Azul-petróleo", 0x008080}, {"Cinza", 0x808080},
    {"Prata", 0xC0C0C0},        {"Vermelho", 0xFF0000}, {"Lima", 0x00FF00},          {"Amarelo", 0xFFFF00},
    {"Azul", 0x0000FF},         {"Fúcsia", 0xFF00FF},   {"Água", 0x00FFFF},          {"Branco", 0xFFFFFF},
};

} // namespace

TFormEditDescricao::TFormEditDescricao(QWidget* dono, ProjetoBloco* projeto)
    : QWidget(dono, Qt::Window), projeto_(projeto) {
    // Closing destroys the object, so code that waits on a dialog has to check that the window
    // still exists.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ajuda"));
    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    const auto botao = [this, barra](const char* texto, const char* dica, QFont::Weight peso, bool italico,
                                     bool sublinhado) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromLatin1(texto));
        b->setToolTip(QString::fromUtf8(dica));
        b->setCheckable(true);
        QFont f = b->font();
        f.setWeight(peso);
        f.setItalic(italico);
        f.setUnderline(sublinhado);
        b->setFont(f);
        barra->addWidget(b);
        // Uses clicked, which setChecked does not emit, so SelecaoMudou can update the buttons
        // without applying a style.
        connect(b, &QToolButton::clicked, this, [this] { AplicarEstilo(); });
        return b;
    };
    btNegrito = botao("N", "Negrito", QFont::Bold, false, false);
    btItalico = botao("I", "Itálico", QFont::Normal, true, false);
    btSublinhado = botao("S", "Sublinhado", QFont::Normal, false, true);
    cboxFonte = new QFontComboBox(this);
    cboxFonte->setFontFilters(QFontComboBox::ScalableFonts);
    barra->addWidget(cboxFonte);
    seTamanho = new widgets::EditInteiroCortado(this);
    seTamanho->setRange(2, 150);
    barra->addWidget(seTamanho);
    cboxCor = new QComboBox(this);
    for (const CorPadrao& c : kCores) {
        QPixmap amostra(12, 12);
        amostra.fill(QColor(c.rgb));
        // The colour is kept as item data, which is read back when an entry is chosen and searched
        // when the cursor moves.
        cboxCor->addItem(QIcon(amostra), QString::fromUtf8(c.nome), QColor(c.rgb));
    }
    barra->addWidget(cboxCor);
    btImagem = new QPushButton(QStringLiteral("Adicionar imagem"), this);
    barra->addWidget(btImagem);
    barra->addStretch();
    layout->addLayout(barra);
    paginas = new QTabWidget(this);
    const char* nomes[] = {"PT", "EN", "ES"};
    for (int i = 0; i < 3; ++i) {
        auto* e = new widgets::EditTextoRico(paginas);
        e->setAcceptRichText(true);
        // Loaded before the signals are connected below, so that filling the editor does not count
        // as an edit and mark the project modified. The index i is shared by the project's help,
        // the editors and the tabs, and must stay the same in all three.
        LerRtf(projeto_->GetAjuda(i), *e->document());
        editores[static_cast<std::size_t>(i)] = e;
        paginas->addTab(e, QString::fromLatin1(nomes[i]));
        connect(e, &QTextEdit::textChanged, this, [this, i] { Alterado(i); });
        connect(e, &QTextEdit::currentCharFormatChanged, this, [this] { SelecaoMudou(); });
        connect(e, &QTextEdit::selectionChanged, this, [this] { SelecaoMudou(); });
    }
    layout->addWidget(paginas);
    connect(paginas, &QTabWidget::currentChanged, this, [this] { SelecaoMudou(); });

    connect(cboxFonte, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        // Set while SelecaoMudou fills the toolbar. Without this test, merely moving the cursor
        // would write the displayed font back into the text.
        if (atualizando_)
            return;
        QTextCharFormat fmt;
        fmt.setFontFamilies(QStringList{f.family()});
        Mesclar(fmt);
    });
    connect(seTamanho, &QSpinBox::valueChanged, this, [this](int v) {
        if (atualizando_)
            return;
        QTextCharFormat fmt;
        fmt.setFontPointSize(v);
        Mesclar(fmt);
    });
    // activated comes only from the user's choice, not from setCurrentIndex, so no flag is tested
    // here.
    connect(cboxCor, &QComboBox::activated, this, [this](int i) {
        QTextCharFormat fmt;
        fmt.setForeground(cboxCor->itemData(i).value<QColor>());
        Mesclar(fmt);
    });
    connect(btImagem, &QPushButton::clicked, this, [this] { AdicionarImagem(); });
    resize(640, 480);
    // Last, because it reads the current editor and writes to every toolbar control.
    SelecaoMudou();
}

QTextEdit* TFormEditDescricao::EditorAtual() const {
    // The tab index is -1 when no page is current; page 0 is used then.
    return editores[static_cast<std::size_t>(std::max(0, paginas->currentIndex()))];
}

void TFormEditDescricao::Alterado(int pagina) {
    ProjetoBloco* p = projeto_.Get();
    // The project may be gone while the window is still open; the edit is then not stored
    // anywhere.
    if (!p)
        return;
    QTextEdit* editor = editores[static_cast<std::size_t>(pagina)];
    // A build of the project reads its help: the edit is taken back, and the box says why.
    const Pedido pedido = p->Licenciar(Ato::Editar);
    if (!pedido) {
        // Reloading changes the text, which would otherwise call this method again from within
        // itself.
        const QSignalBlocker bloqueio(editor);
        LerRtf(p->GetAjuda(pagina), *editor->document());
        return;
    }
    Gravar(*pedido, pagina);
}

// Uses the project without testing it, so the caller must have obtained the licence from a project
// that still exists.
void TFormEditDescricao::Gravar(const Licenca& licenca, int pagina) {
    // The stream is always the whole text of its page.
    projeto_->SetAjuda(licenca, pagina, EscreverRtf(*editores[static_cast<std::size_t>(pagina)]->document()));
    projeto_->SetModificado(true);
}

void TFormEditDescricao::SelecaoMudou() {
    const QTextCharFormat f = EditorAtual()->currentCharFormat();
    // Bit 1 is bold, 2 italic and 4 underline, so bold underlined text gives 5. Weights from
    // DemiBold up count as bold, not only Bold itself.
    estilo_ = static_cast<std::uint8_t>((f.fontWeight() >= QFont::DemiBold ? 1 : 0) |
                                        (f.fontItalic() ? 2 : 0) | (f.fontUnderline() ? 4 : 0));
    atualizando_ = true;
    btNegrito->setChecked(estilo_ & 1);
    btItalico->setChecked(estilo_ & 2);
    btSublinhado->setChecked(estilo_ & 4);
    const QStringList familias = f.fontFamilies().toStringList();
    cboxFonte->setCurrentFont(
        QFont(familias.isEmpty() ? EditorAtual()->document()->defaultFont().family() : familias.first()));
    // The size is 0 when the text sets none, and the document font's is -1 when it is defined in
    // pixels; 10 stands in if neither gives a size.
    const double pt =
        f.fontPointSize() > 0 ? f.fontPointSize() : EditorAtual()->document()->defaultFont().pointSizeF();
    // The fraction is cut for display, so 10.5 shows as 10. The flag keeps that 10 from being
    // written back to the text.
    seTamanho->setValue(static_cast<int>(pt > 0 ? pt : 10));
    const QColor cor = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
    // findData gives -1 for a colour outside the list, which leaves the box with no entry
    // selected.
    cboxCor->setCurrentIndex(cboxCor->findData(cor));
    atualizando_ = false;
}

void TFormEditDescricao::Mesclar(const QTextCharFormat& formato) {
    QTextEdit* e = EditorAtual();
    // Merging changes only the properties set in the format, so a new font family leaves bold and
    // colour alone. It applies to the selection, or to what is typed next when there is none.
    e->mergeCurrentCharFormat(formato);
    // Returns the keyboard to the text after a click in the toolbar.
    e->setFocus();
}

void TFormEditDescricao::AplicarEstilo() {
    // All three styles are written each time, also those switched off, so a selection with mixed
    // styles becomes uniform.
    estilo_ = static_cast<std::uint8_t>((btNegrito->isChecked() ? 1 : 0) | (btItalico->isChecked() ? 2 : 0) |
                                        (btSublinhado->isChecked() ? 4 : 0));
    QTextCharFormat fmt;
    fmt.setFontWeight(estilo_ & 1 ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(estilo_ & 2);
    fmt.setFontUnderline(estilo_ & 4);
    Mesclar(fmt);
}

void TFormEditDescricao::AdicionarImagem() {
    // The file dialog runs events: this window may close with its project before it answers.
    const QPointer<TFormEditDescricao> janela(this);
    // Filled by the question step and used by the licensed step, which is why both capture it by
    // reference.
    QImage imagem;
    PerguntarComLicenca(
        Ato::Editar, [&janela] { return janela ? janela->GetProjeto() : nullptr; },
        [&] {
            const QString arquivo = Dialogos().AbrirArquivo(this, QStringLiteral("Escolher Imagem"),
                                                            QString(), QStringLiteral("BMP (*.bmp)"));
            // The window is tested before anything else touches its members, as they are gone if
            // it closed during the dialog.
            if (arquivo.isEmpty() || !janela)
                return false;
            if (!imagem.load(arquivo)) {
                MostrarDialogo(TipoDialogo::Erro, Texto(textos::kArquivoImagemInvalido));
                return false;
            }
            return true;
        },
        [&](const Licenca& licenca) {
            QTextEdit* e = EditorAtual();
            // Counts across all windows, so no two pictures inserted in a session share a name; a
            // repeated name in one document would replace the earlier picture.
            static int figuras = 0;
            const QString nome = QStringLiteral("imagem-ajuda-%1").arg(++figuras);
            {
                // Written below with this licence, not asked again by the edit.
                const QSignalBlocker bloqueio(e);
                // Registered before the insertion, so the name already leads to a picture when the
                // text is laid out.
                e->document()->addResource(QTextDocument::ImageResource, QUrl(nome), imagem);
                QTextImageFormat f;
                f.setName(nome);
                f.setWidth(imagem.width());
                f.setHeight(imagem.height());
                e->textCursor().insertImage(f);
            }
            // Called explicitly because the blocked signal did not reach Alterado, and without it
            // the picture would be missing from the project.
            Gravar(licenca, paginas->indexOf(e));
        });
}
