/*
 * Runs the window in which one code document is edited, built on a QScintilla editor. The
 * document's lines are joined into the editor on opening; after that a change of the text has to
 * be granted by the project, and the whole text is then split back into the document. A flag tells
 * a load from an edit, and the pointer to the document is cleared once a close is accepted. Lines
 * count from 1 in the document and from 0 in the editor, and Scintilla's positions are byte
 * offsets into UTF-8 text.
 */
#include "TFormCodigo.h"

#include <algorithm>
#include <memory>

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include "Codigo.h"
#include "EditTexto.h"
#include "GrupoProjetosBase.h"
#include "LexerKy.h"
#include "Opcoes.h"
#include "PalavrasReservadas.h"
#include "Projeto.h"
#include "ServicoDialogos.h"
#include "TMainForm.h"

namespace {

// Markers and indicators are numbered apart in Scintilla. The marker colours the background of the
// line, the indicator the text on it; 8 is the first indicator Scintilla leaves to applications,
// those below it being for lexers.
constexpr int kMarcadorErro = 1;
constexpr int kIndicadorErro = 8;
const char* const kMarcacaoCompletion = "\\style{+B}";

// The red part is in the low byte: 0x9A572B gives red 0x2B, green 0x57 and blue 0x9A.
QColor CorBgr(int cor) {
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

// Pastes and drops take plain text or nothing, as in every other text editor of the program.
class EditorCodigo : public QsciScintilla {
public:
    using QsciScintilla::QsciScintilla;

protected:
    bool canInsertFromMimeData(const QMimeData* dados) const override {
        return widgets::TemTextoColavel(dados);
    }
    QByteArray fromMimeData(const QMimeData* dados, bool& retangular) const override {
        // Plain text keeps the editor's own reading, with its column blocks.
        if (widgets::TemTextoSimples(dados))
            return QsciScintilla::fromMimeData(dados, retangular);
        // The base class does not run on this path, so the out parameter is set here; the text
        // goes in as running text, not as a column block.
        retangular = false;
        // The editor takes these bytes as they are, so they must be in its encoding, which the
        // constructor sets to UTF-8.
        return widgets::TextoColavel(dados).toUtf8();
    }
};

} // namespace

// Builds the editor and the search bar, then loads the text, then listens for changes, then shows
// the mark; the last steps depend on that order. codigo must not be null, as it is used at once,
// and it owns the new window from the first statement on.
TFormCodigo::TFormCodigo(QWidget* dono, Codigo* codigo) : TFormMDIBase(dono, codigo), codigo_(codigo) {
    // The document holds its window while it is open.
    codigo->SetEditor(std::unique_ptr<JanelaDocumento>(this));
    setObjectName(QStringLiteral("FormCodigo"));
    resize(439, 338);

    auto* corpo = new QWidget(this);
    auto* layout = new QVBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    seCodigo = new EditorCodigo(corpo);
    seCodigo->setObjectName(QStringLiteral("seCodigo"));
    seCodigo->setUtf8(true);
    // Enter writes "\n", the same break MostrarDocumento puts between the lines.
    seCodigo->setEolMode(QsciScintilla::EolUnix);
    highliter = new LexerKy(seCodigo);
    // Scintilla takes point sizes: 13 and 12 pixels at 96 dpi.
    QFont fonte(QStringLiteral("Courier New"), 10);
    highliter->setDefaultFont(fonte);
    highliter->setFont(fonte);
    seCodigo->setLexer(highliter);
    // Line numbers in the gutter.
    QFont fonteMargem(QStringLiteral("Courier New"), 9);
    seCodigo->setMarginsFont(fonteMargem);
    seCodigo->setMarginType(0, QsciScintilla::NumberMargin);
    seCodigo->setMarginWidth(0, QStringLiteral("00000"));
    seCodigo->setMarginsBackgroundColor(CorBgr(0x9A572B));
    seCodigo->setMarginsForegroundColor(Qt::white);
    // The symbol margin is not needed: the error marker is drawn as the background of its line.
    seCodigo->setMarginWidth(1, 0);
    seCodigo->setAutoIndent(true);
    seCodigo->setIndentationsUseTabs(false);
    seCodigo->setBackspaceUnindents(true);
    // QScintilla's own completion stays off, so that lists come from MostrarCompletion alone.
    seCodigo->setAutoCompletionSource(QsciScintilla::AcsNone);
    // Words for the completion: letters, digits and "_" ("." ends a word there).
    seCodigo->SendScintilla(QsciScintillaBase::SCI_SETWORDCHARS, static_cast<unsigned long>(0),
                            "_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    seCodigo->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1);
    // Scintilla looks words up in a sorted list; it sorts the list itself here, so
    // MostrarCompletion may hand the words over in any order.
    seCodigo->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, QsciScintillaBase::SC_ORDER_PERFORMSORT);
    seCodigo->SendScintilla(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, 10);
    // Typing one of these while the list is open takes the chosen word and then writes the
    // character: with "load" chosen, "(" gives "load(".
    seCodigo->SendScintilla(QsciScintillaBase::SCI_AUTOCSETFILLUPS, static_cast<unsigned long>(0), "()[]. ");
    // The marked line: red background, white text.
    seCodigo->SendScintilla(QsciScintillaBase::SCI_MARKERDEFINE, kMarcadorErro,
                            QsciScintillaBase::SC_MARK_BACKGROUND);
    // Scintilla's colours have red in the low byte too, so 0x0000FF is red.
    seCodigo->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, kMarcadorErro, 0x0000FF);
    // This style recolours the characters themselves, over the colours the lexer gave them.
    seCodigo->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kIndicadorErro,
                            QsciScintillaBase::INDIC_TEXTFORE);
    seCodigo->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kIndicadorErro, 0xFFFFFF);
    // Lets eventFilter see the keys before the editor does.
    seCodigo->installEventFilter(this);
    layout->addWidget(seCodigo, 1);
    // A build of its project reads the text, a session debugs it: the editor is read-only while the
    // gate refuses an edit, and typing says why.
    if (Projeto* p = codigo ? codigo->GetProjeto() : nullptr; p && p->GetGrupo()) {
        EstadoGrupo* estado = &p->GetGrupo()->GetEstado();
        // Recusa gives the reason for a refusal, and an empty one means that the edit is allowed.
        // The project reference is tested on each run, since the state can change after the
        // project has gone; without a project the editor is writable.
        auto travar = [this, estado, projeto = RefRemovivel<Projeto>(p)] {
            seCodigo->setReadOnly(projeto && !estado->Recusa(Ato::Editar, projeto.Get()).isEmpty());
        };
        connect(estado, &EstadoGrupo::Mudou, this, travar);
        // The signal reports later changes, so the state at the time of opening is applied by
        // hand.
        travar();
    }

    pfProcura = new QWidget(corpo);
    pfProcura->setObjectName(QStringLiteral("pfProcura"));
    pfProcura->setFixedHeight(28);
    auto* barra = new QHBoxLayout(pfProcura);
    barra->setContentsMargins(4, 2, 4, 2);
    edProcura = new QLineEdit(pfProcura);
    edProcura->setObjectName(QStringLiteral("edProcura"));
    edProcura->setFixedWidth(121);
    edProcura->installEventFilter(this);
    btBaixo = new QToolButton(pfProcura);
    btBaixo->setObjectName(QStringLiteral("btBaixo"));
    btBaixo->setArrowType(Qt::DownArrow);
    btCima = new QToolButton(pfProcura);
    btCima->setObjectName(QStringLiteral("btCima"));
    btCima->setArrowType(Qt::UpArrow);
    barra->addWidget(edProcura);
    barra->addWidget(btBaixo);
    barra->addWidget(btCima);
    barra->addStretch();
    pfProcura->hide();
    layout->addWidget(pfProcura);
    setWidget(corpo);
    setWindowIcon(TMainForm::Figura(2));

    // The editor is the context object of these handlers, so they are disconnected as soon as it
    // is destroyed, while other parts of the window may still be there.
    QObject::connect(btBaixo, &QToolButton::clicked, seCodigo, [this] { ProcurarAbaixo(); });
    QObject::connect(btCima, &QToolButton::clicked, seCodigo, [this] { ProcurarAcima(); });
    QObject::connect(seCodigo, &QsciScintillaBase::SCN_CHARADDED, seCodigo, [this](int c) {
        // After Scintilla is done with the character: "." also ends a word of an open list.
        if (c == '.')
            QTimer::singleShot(0, seCodigo, [this] { MostrarCompletion(); });
    });

    // After a failure in the base class the editor stays empty and unconnected, so that its empty
    // text cannot be copied over the document's.
    if (Falhou())
        return;
    MostrarDocumento();
    QObject::connect(seCodigo, &QsciScintilla::textChanged, seCodigo, [this] { seCodigoChange(); });
    // Comes after the text is loaded, because a line beyond the editor's last one is not marked.
    MarcarLinha(codigo->GetLinhaMarcada());
}

TFormCodigo::~TFormCodigo() = default;

void TFormCodigo::Copiar() {
    seCodigo->copy();
}

// The clipboard passes through EditorCodigo::fromMimeData, and the new text reaches the document
// through textChanged, just as typing does.
void TFormCodigo::Colar() {
    seCodigo->paste();
}

void TFormCodigo::Recortar() {
    seCodigo->cut();
}

void TFormCodigo::AplicarOpcoes(const Opcoes& opcoes) {
    QFont fonte(opcoes.GetFonteSrc());
    // Qt wants a point size above zero, so a stored size of 0 or less becomes 1.
    fonte.setPointSize(std::max(1, opcoes.GetTamanhoSrc()));
    // Without a style number the font and the paper apply to all styles. The colours below name
    // their style, so comments and texts in quotes keep the lexer's own.
    highliter->setFont(fonte);
    highliter->setPaper(CorBgr(opcoes.GetCorFundoSrc()));
    highliter->setColor(CorBgr(opcoes.GetCorFonteSrc()), LexerKy::Padrao);
    highliter->setColor(CorBgr(opcoes.GetCorFonteSrc()), LexerKy::Numero);
    highliter->setColor(CorBgr(opcoes.GetComandosSrc()), LexerKy::PalavraReservada);
    seCodigo->setPaper(CorBgr(opcoes.GetCorFundoSrc()));
}

// Once the window has closed there is no document, and 0 just clears the mark.
void TFormCodigo::Repintar() {
    MarcarLinha(codigo_ ? codigo_->GetLinhaMarcada() : 0);
}

// Moves the mark to that line. The old one is removed first, so that one line at most is marked,
// and a call with 0 only clears. That path returns before the caret is moved, which lets
// seCodigoChange clear the mark without making the caret jump while the user types.
void TFormCodigo::MarcarLinha(int linha) {
    seCodigo->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, kMarcadorErro);
    const long tamanho = seCodigo->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The clear here and the fill below both act on the current indicator, so it has to be chosen
    // before them.
    seCodigo->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kIndicadorErro);
    seCodigo->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, tamanho);
    // The document counts lines from 1; 0 or less marks none.
    if (linha < 1 || linha > seCodigo->lines())
        return;
    const int l = linha - 1;
    seCodigo->SendScintilla(QsciScintillaBase::SCI_MARKERADD, l, kMarcadorErro);
    const long inicio = seCodigo->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l);
    // The end of the line leaves out its line break. On an empty line start and end are equal and
    // no text is recoloured, but the marker still paints the background.
    const long fim = seCodigo->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, l);
    seCodigo->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, inicio, fim - inicio);
    seCodigo->setCursorPosition(l, 0);
    seCodigo->ensureLineVisible(l);
}

void TFormCodigo::MostrarDocumento() {
    // The document's text is no edit of the user's: nothing to undo, and the editor unmodified.
    carregando_ = true;
    // setText raises textChanged at once. With carregando_ set, seCodigoChange ignores it;
    // otherwise a load would mark the document as modified.
    seCodigo->setText(codigo_->GetLinhas().join(u'\n'));
    seCodigo->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    seCodigo->setModified(false);
    carregando_ = false;
}

// Takes the editor's text over into the document after each change, undo and paste included. The
// permission comes first, because SetLinhas cannot be called without it.
void TFormCodigo::seCodigoChange() {
    if (carregando_ || !codigo_ || !codigo_->GetProjeto())
        return;
    // The editor is read-only while the gate refuses; a change that got through anyway is undone.
    const Pedido pedido = codigo_->GetProjeto()->Licenciar(Ato::Editar);
    if (!pedido) {
        // This does not come back here: carregando_ is set while the old text is put in.
        MostrarDocumento();
        return;
    }
    codigo_->SetModificado(true);
    // The marked line number belongs to the text as it was before the edit, so the mark goes from
    // both the document and the window.
    if (codigo_->GetLinhaMarcada() > 0) {
        codigo_->SetLinhaMarcada(0);
        MarcarLinha(0);
    }
    // "\r\n" stands first so that it counts as one break: "a\r\nb\rc\n" gives "a", "b", "c" and an
    // empty last line.
    static const QRegularExpression kQuebra(QStringLiteral("\r\n|\r|\n"));
    codigo_->SetLinhas(*pedido, seCodigo->text().split(kQuebra));
}

// Offers the reserved words that begin with what stands before the caret, in either letter case.
void TFormCodigo::MostrarCompletion() {
    const long pos = seCodigo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Goes back over word characters only. After "var u8" the prefix is "u8"; right after "x." it
    // is empty, and all words fit.
    const long inicio = seCodigo->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, pos, 1L);
    QByteArray prefixo = seCodigo->bytes(static_cast<int>(inicio), static_cast<int>(pos));
    // Cuts to the exact length of the word, as a zero byte at the end would become part of the
    // prefix and keep it from matching.
    prefixo.truncate(pos - inicio);
    const QString digitado = QString::fromUtf8(prefixo);

    // What is inserted, and what the list shows (the display list without its bold markup).
    const auto& insercao = PalavrasReservadas();
    const auto& exibicao = PalavrasReservadasCompletion();
    completion_.clear();
    // The two lists go together by index; where the display list is shorter, the inserted word is
    // shown.
    for (std::size_t i = 0; i < insercao.size(); ++i) {
        const QString palavra = QString::fromStdString(insercao[i]);
        if (!palavra.startsWith(digitado, Qt::CaseInsensitive))
            continue;
        QString mostrada = QString::fromStdString(i < exibicao.size() ? exibicao[i] : insercao[i]);
        mostrada.remove(QLatin1String(kMarcacaoCompletion));
        // Scintilla inserts the entry it shows, so where the two differ in letter case alone, the
        // inserted form is put in the list.
        completion_ << (mostrada.compare(palavra, Qt::CaseInsensitive) == 0 ? palavra : mostrada);
    }
    if (completion_.isEmpty()) {
        // A list still open for an earlier prefix would offer words that no longer fit.
        seCodigo->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        return;
    }
    // The space is Scintilla's default separator between the entries.
    const QByteArray lista = completion_.join(u' ').toUtf8();
    // The first number is the count of bytes already typed, which the chosen word replaces: "sh"
    // sends 2 and becomes "shiftl".
    seCodigo->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(prefixo.size()),
                            lista.constData());
}

void TFormCodigo::AlternarProcura() {
    // isHidden looks at the bar's own state; isVisible would also be false while the window itself
    // is not shown.
    if (pfProcura->isHidden()) {
        pfProcura->show();
        edProcura->setFocus();
    } else {
        pfProcura->hide();
        seCodigo->setFocus();
    }
}

bool TFormCodigo::ProcurarAbaixo() {
    return Procurar(true);
}

bool TFormCodigo::ProcurarAcima() {
    return Procurar(false);
}

// Selects the next hit in that direction and returns false, with the selection untouched, when
// there is none or the search field is empty.
bool TFormCodigo::Procurar(bool abaixo) {
    const QByteArray alvo = edProcura->text().toUtf8();
    if (alvo.isEmpty())
        return false;
    const long tamanho = seCodigo->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // No options: letter case ignored, any part of a word.
    seCodigo->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, 0);
    // Searches from de to ate; when de is the larger, Scintilla searches backwards. After a hit
    // the target is the found text, and its ends become the selection.
    const auto tentar = [&](long de, long ate) {
        seCodigo->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, de);
        seCodigo->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, ate);
        if (seCodigo->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                    static_cast<unsigned long>(alvo.size()), alvo.constData()) < 0)
            return false;
        const long s = seCodigo->SendScintilla(QsciScintillaBase::SCI_GETTARGETSTART);
        const long e = seCodigo->SendScintilla(QsciScintillaBase::SCI_GETTARGETEND);
        seCodigo->SendScintilla(QsciScintillaBase::SCI_SETSEL, s, e);
        seCodigo->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        return true;
    };
    if (abaixo) {
        const long de = seCodigo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        // Starting at the selection's end keeps the current hit from being found again. The second
        // try covers the whole text, so a sole occurrence is found once more.
        return tentar(de, tamanho) || tentar(0, tamanho);
    }
    const long de = seCodigo->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    return tentar(de, 0) || tentar(tamanho, 0);
}

// Handles keys of the editor and of the search field; returning true keeps the key from reaching
// the widget.
bool TFormCodigo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || (objeto != seCodigo && objeto != edProcura))
        return TFormMDIBase::eventFilter(objeto, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // The comparisons below ask for Ctrl alone, so Ctrl+Shift+F passes through.
    const Qt::KeyboardModifiers mods = tecla->modifiers() & ~Qt::KeypadModifier;
    // Comes before the read-only check, so the search bar also opens while edits are refused.
    if (tecla->key() == Qt::Key_F && mods == Qt::ControlModifier) {
        AlternarProcura();
        return true;
    }
    const Projeto* projeto = codigo_ ? codigo_->GetProjeto() : nullptr;
    const bool altera = !tecla->text().isEmpty() || tecla->key() == Qt::Key_Delete ||
                        tecla->key() == Qt::Key_Backspace || tecla->matches(QKeySequence::Paste) ||
                        tecla->matches(QKeySequence::Cut);
    // A read-only editor would drop the key without a word. Recusar is asked instead, and the key
    // stops here when it confirms the refusal.
    if (objeto == seCodigo && altera && seCodigo->isReadOnly() && projeto && projeto->GetGrupo() &&
        projeto->GetGrupo()->Recusar(Ato::Editar, projeto))
        return true;
    if (objeto == seCodigo && tecla->key() == Qt::Key_Space && mods == Qt::ControlModifier) {
        MostrarCompletion();
        return true;
    }
    if (objeto == edProcura) {
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            ProcurarAbaixo();
            return true;
        }
        if (tecla->key() == Qt::Key_Escape) {
            pfProcura->hide();
            seCodigo->setFocus();
            return true;
        }
    }
    return TFormMDIBase::eventFilter(objeto, evento);
}

void TFormCodigo::closeEvent(QCloseEvent* e) {
    Codigo* codigo = codigo_;
    // Read before the base class runs, since a save made there may reset it.
    const bool modificado = codigo && codigo->GetModificado();
    int resposta = 0;
    {
        // Listens to the dialogs shown while the base class handles the close; the answer to the
        // last confirmation is kept. With no question asked, resposta stays 0 and nothing is
        // reloaded.
        EscutaDialogos escuta;
        TFormMDIBase::closeEvent(e);
        for (const EscutaDialogos::Caixa& c : escuta.caixas)
            if (c.tipo == TipoDialogo::Confirmacao)
                resposta = c.resposta;
    }
    if (!e->isAccepted() || !codigo)
        return;
    // Cleared before the reload, so that anything that reaches this window meanwhile finds no
    // document.
    codigo_ = nullptr;
    // Changes the user declined to save go: the text comes back as last saved. A project never
    // saved has no such text, and keeps what was typed.
    Projeto* p = codigo->GetProjeto();
    // PodeDescartar was just granted it; nothing ran since.
    if (modificado && resposta == mrNao && p && QFileInfo::exists(p->GetArquivo()))
        if (const Pedido pedido = p->Pedir(Ato::Recarregar))
            codigo->Recarregar(*pedido);
    // The mark goes with the window whatever the answer was, so a later opening starts without it.
    codigo->SetLinhaMarcada(0);
}

// Closing with "Não" reads the text again, which a build of its project may be reading.
bool TFormCodigo::PodeDescartar() {
    // Without a project there is nobody to refuse, and the text may be dropped.
    const Projeto* projeto = codigo_ ? codigo_->GetProjeto() : nullptr;
    return !projeto || projeto->Licenciar(Ato::Recarregar);
}

// The caller must not delete the window: its constructor hands it to the document. A null
// componente also gives null, as dynamic_cast passes null on.
TFormMDIBase* CriarEditorCodigo(ComponenteProjeto* componente) {
    auto* codigo = dynamic_cast<Codigo*>(componente);
    return codigo ? new TFormCodigo(nullptr, codigo) : nullptr;
}
