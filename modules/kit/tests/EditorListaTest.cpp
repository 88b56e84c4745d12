// The list editor offscreen over a small column table: how each sort rule orders texts, the rows'
// texts, colours and error marks, the two ways of sorting, the extra buttons, print, export and
// editing a row in its page.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "BlocoFalso.h"
#include "EditorLista.h"
#include "Filho.h"
#include "ServicoDialogosTeste.h"

using kit::BlocoFalso;
using kit::ColunaLista;
using kit::Filho;
using O = ColunaLista::Ordem;

namespace {

// Module name under which Add stores each parameter and under which Valor and PaginaNome read and
// write it. The three must agree, or a row shows "Erro" and an edited name never reaches the list.
const QString kM = QStringLiteral("m");

// A file that cannot be opened reads as empty, so a caller comparing with known bytes fails
// instead of crashing.
QByteArray LerTudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A parameter the block does not have gives "Erro". Blocks added without a "reg" rely on this to
// get a cell that is not a number.
QString Valor(LeituraEscritaModuloGenerica& b, const char* nome) {
    QString v;
    return b.GetValorParamModulo(kM, QString::fromLatin1(nome), v) ? v : QStringLiteral("Erro");
}

// Writes "Novo" as the block's name when applied, or refuses.
class PaginaNome : public TFrameModuloGenerico {
public:
    PaginaNome(QWidget* dono, LeituraEscritaModuloGenerica* b, bool aceita)
        : TFrameModuloGenerico(dono), bloco(b), aceita_(aceita) {}
    // The returned flag also decides whether the block is touched, so a refusal leaves the old
    // name in place for the test to find.
    bool Aplicar() override {
        if (aceita_)
            bloco->SetValorParamModulo(kM, QStringLiteral("nome"), QStringLiteral("Novo"));
        return aceita_;
    }
    LeituraEscritaModuloGenerica* bloco;
    bool aceita_;
};

// Smallest concrete editor: its own Aplicar has nothing to check, and AdicionarBotao is made
// callable from the tests.
class EditorTeste : public kit::EditorLista {
public:
    EditorTeste(ListaBlocosModulo* blocos, NotificacaoModulo* aviso, Descricao d)
        : kit::EditorLista(nullptr, blocos, aviso, std::move(d)) {}
    bool Aplicar() override { return true; }
    using kit::EditorLista::AdicionarBotao;
};

// Counts the notifications, whichever component they name, so a test can tell one change from
// none.
struct Notificacao : NotificacaoModulo {
    void Modificado(ComponenteProjeto*) override { ++vezes; }
    int vezes = 0;
};

// Shared setup. A test adjusts d and adds its blocks first, then calls Criar, then looks at vt.
// The editor is declared after blocos and aviso because it is given pointers to both: members are
// destroyed in reverse order, so it goes before them.
struct Editor : teste::ComAplicacao {
    ListaBlocosModulo blocos;
    Notificacao aviso;
    kit::EditorLista::Descricao d;
    std::unique_ptr<EditorTeste> editor;
    QTreeWidget* vt = nullptr;
    // Read when a page is created, not when the editor is, so it may still be changed after Criar.
    bool paginaAceita = true;

    Editor() {
        d.nomeObjeto = QStringLiteral("EditorTeste");
        // One column for each sort rule. In "Reg" a text that is no number counts as -1, so "Erro"
        // comes before "9"; in "Inst" numbers come before texts; "Fixa" cannot be sorted.
        d.colunas = {{QStringLiteral("Nome"), 100, Qt::AlignLeft},
                     {QStringLiteral("Reg"), 80, Qt::AlignHCenter, O::Inteiro, -1},
                     {QStringLiteral("Inst"), 60, Qt::AlignHCenter, O::NumerosAntesDeTextos},
                     {QStringLiteral("Fixa"), 60, Qt::AlignHCenter, O::Nenhuma}};
        // The last text depends on the block's identity, not on its values: just the block passed
        // as primeiro gets "1o".
        d.textosLinha = [](LeituraEscritaModuloGenerica& b, LeituraEscritaModuloGenerica* primeiro) {
            return QStringList{Valor(b, "nome"), Valor(b, "reg"), Valor(b, "inst"),
                               primeiro == &b ? QStringLiteral("1o") : QString()};
        };
        d.tituloImpressao = QStringLiteral("Tabela");
        d.colunasImpressao = {{QStringLiteral("Inst"), 1, Qt::AlignHCenter},
                              {QStringLiteral("Nome"), 2, Qt::AlignRight}};
        // Index of the row text that feeds each printed column: the row {"b", "1", "7", ...}
        // prints as {"7", "b"}. It must stay in step with colunasImpressao above.
        d.camposImpressao = {2, 0};
        d.semLinhas = QStringLiteral("Nada a imprimir.");
        d.tituloPlanilha = QStringLiteral("Dados");
        d.larguraPlanilha = 130;
        // Captures this fixture, which therefore must stay where it was built while the editor
        // lives.
        d.criarPagina = [this](QDialog* dialogo, LeituraEscritaModuloGenerica* b) {
            return new PaginaNome(dialogo, b, paginaAceita);
        };
    }
    void Add(const char* nome, const char* reg, const char* inst) {
        auto* b = new BlocoFalso;
        b->ValorModulo(kM, "nome", nome);
        // A null reg leaves the parameter unset, which is different from an empty text: Valor then
        // answers "Erro".
        if (reg != nullptr)
            b->ValorModulo(kM, "reg", reg);
        b->ValorModulo(kM, "inst", inst);
        blocos.Add(b);
    }
    // The description is passed by value, so changes made to d after this call do not reach the
    // editor.
    void Criar() {
        editor = std::make_unique<EditorTeste>(&blocos, &aviso, d);
        vt = Filho<QTreeWidget>(*editor, "vt");
    }
    // Texts from the top row down, so comparing them checks the order the user sees.
    QStringList Coluna(int c) const {
        QStringList t;
        for (int i = 0; i < vt->topLevelItemCount(); ++i)
            t << vt->topLevelItem(i)->text(c);
        return t;
    }
    // The expected colour follows the position, not the block. Called after a sort, it fails if
    // the rows carried their old colours along.
    void ColoresAlternadas() const {
        for (int i = 0; i < vt->topLevelItemCount(); ++i)
            EXPECT_EQ(vt->topLevelItem(i)->background(1).color(),
                      i % 2 == 0 ? QColor(192, 220, 192) : QColor(255, 251, 240))
                << i;
    }
};

} // namespace

TEST(ColunaLista, SortRules) {
    // The second field is the value a text that is no number takes under Inteiro. With -1, "abc"
    // is less than "-0" (-1 < 0) but not less than "-1" (equal); with 0, "-1" is less than "abc",
    // and "abc" less than "1".
    const struct {
        O ordem;
        qint64 naoNumero;
        const char* a;
        const char* b;
        bool menor;
    } casos[] = {
        {O::Texto, -1, "B", "a", true},
        {O::Texto, -1, "10", "9", true},
        {O::Inteiro, -1, "9", "10", true},
        {O::Inteiro, -1, "abc", "-0", true},
        {O::Inteiro, -1, "abc", "-1", false},
        {O::Inteiro, 0, "-1", "abc", true},
        {O::Inteiro, 0, "abc", "1", true},
        {O::NumerosAntesDeTextos, -1, "100", "Erro", true},
        {O::NumerosAntesDeTextos, -1, "-5", "", true},
        {O::NumerosAntesDeTextos, -1, "2", "10", true},
        {O::NumerosAntesDeTextos, -1, "Erro", "abc", true},
        {O::Nenhuma, -1, "1", "2", false},
    };
    for (const auto& c : casos) {
        const ColunaLista coluna{QString(), 100, Qt::AlignLeft, c.ordem, c.naoNumero};
        EXPECT_EQ(coluna.Menor(c.a, c.b), c.menor) << c.a << " " << c.b << " " << static_cast<int>(c.ordem);
    }
    // Every rule is a strict order for any mix: no pair answers both ways.
    const QStringList t = {"10", "9", "Erro", "-1", "", "abc", "009", "02"};
    for (O o : {O::Texto, O::Inteiro, O::NumerosAntesDeTextos, O::Nenhuma})
        for (qint64 n : {-1, 0}) {
            const ColunaLista coluna{QString(), 100, Qt::AlignLeft, o, n};
            for (const QString& x : t) {
                // Standard sorting needs a comparison that never puts a text before itself. Equal
                // values in different spellings, such as "9" and "009", make the pairs below worth
                // trying too.
                EXPECT_FALSE(coluna.Menor(x, x));
                for (const QString& y : t)
                    EXPECT_FALSE(coluna.Menor(x, y) && coluna.Menor(y, x))
                        << x.toStdString() << y.toStdString();
            }
        }
}

TEST(EditorLista, KeptSortedRowsColoursAndErrors) {
    Editor e;
    e.Add("b", "10", "2");
    e.Add("a", nullptr, "Erro");
    e.Add("C", "9", "abc");
    e.Criar();
    // Sorted by the first column from the start.
    EXPECT_EQ(e.Coluna(0), QStringList({"C", "a", "b"}));
    // Row 1 is "a", added without a reg, so its cell reads "Erro" and is red; row 0 has the number
    // 9 and is not.
    EXPECT_EQ(e.vt->topLevelItem(1)->foreground(1).color(), QColor(Qt::red));
    EXPECT_NE(e.vt->topLevelItem(0)->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(e.vt->topLevelItem(0)->textAlignment(0), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(e.vt->headerItem()->text(1), "Reg");
    e.ColoresAlternadas();
    // As numbers the order is -1 (for "Erro"), 9, 10; as texts "10" would come before "9".
    e.vt->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(e.Coluna(1), QStringList({"Erro", "9", "10"}));
    // Sorting through the header's indicator must work like sortByColumn. Descending reverses the
    // whole rule, so the texts now come before the number.
    e.vt->header()->setSortIndicator(2, Qt::DescendingOrder);
    EXPECT_EQ(e.Coluna(2), QStringList({"abc", "Erro", "2"}));
    e.ColoresAlternadas();
    EXPECT_TRUE(e.editor->Ordenar(2, Qt::AscendingOrder));
    EXPECT_EQ(e.Coluna(2), QStringList({"2", "Erro", "abc"}));
    // The row moves as a unit: "b", the first block added, still has its "1o" beside its other
    // texts.
    EXPECT_EQ(e.editor->LinhasOrdenadas()[0], QStringList({"b", "10", "2", "1o"}));
}

TEST(EditorLista, UnsortedUntilAHeaderIsClickedWithCheckBoxesAndExtraButtons) {
    Editor e;
    // With no initial column the rows stay in the order in which the blocks were added.
    e.d.colunaInicial = -1;
    e.d.caixas = true;
    for (const char* r : {"10", "abc", "9"})
        e.Add("n", r, "1");
    e.Criar();
    auto* extra = new QToolButton(e.editor.get());
    e.editor->AdicionarBotao(extra);
    EXPECT_EQ(e.Coluna(1), QStringList({"10", "abc", "9"}));
    EXPECT_EQ(e.vt->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Column 3 has the rule Nenhuma: the request is refused and the rows do not move.
    EXPECT_FALSE(e.editor->Ordenar(3, Qt::AscendingOrder));
    EXPECT_EQ(e.Coluna(1), QStringList({"10", "abc", "9"}));
    // The signal is emitted directly in place of a mouse click. The first one sorts ascending, the
    // second on the same column turns the order round.
    e.vt->header()->sectionClicked(1);
    EXPECT_EQ(e.Coluna(1), QStringList({"abc", "9", "10"}));
    e.vt->header()->sectionClicked(1);
    EXPECT_EQ(e.Coluna(1), QStringList({"10", "9", "abc"}));
    e.ColoresAlternadas();
    // A changed text stays where it is; reading the list again sorts it.
    e.vt->topLevelItem(0)->setText(1, QStringLiteral("1"));
    EXPECT_EQ(e.Coluna(1), QStringList({"1", "9", "abc"}));
    // The texts come from the blocks again, so the "1" typed into the cell gives way to "10", and
    // the last order chosen, column 1 descending, is applied.
    e.editor->AtualizarLista();
    EXPECT_EQ(e.Coluna(1), QStringList({"10", "9", "abc"}));
    // Item 1 of the editor's layout is the row of buttons. An added button goes to its start, and
    // the print button is last but one.
    const auto* botoes = e.editor->layout()->itemAt(1)->layout();
    EXPECT_EQ(botoes->itemAt(0)->widget(), extra);
    EXPECT_EQ(botoes->itemAt(botoes->count() - 2)->widget(), Filho<QPushButton>(*e.editor, "btnImprimir"));
}

TEST(EditorLista, PrintAndExportTheRowsInTheirOrder) {
    Editor vazio;
    vazio.Criar();
    auto& mensagens = teste::Mensagens();
    // Without rows the click ends in the semLinhas text alone. A preview opened here would wait
    // for an answer nobody gives.
    Filho<QPushButton>(*vazio.editor, "btnImprimir")->click();
    EXPECT_EQ(mensagens.mensagens, QStringList{"Nada a imprimir."});

    Editor e;
    e.Add("b", "1", "7");
    e.Add("a", "2", "8");
    e.Criar();
    const kit::ListaImpressao impressao = e.editor->Impressao();
    EXPECT_EQ(impressao.titulo, "Tabela");
    ASSERT_EQ(impressao.colunas.size(), 2);
    EXPECT_EQ(impressao.colunas[1].alinhamento, Qt::AlignRight);
    // The rows are sorted by name, so "a" comes first although it was added last, and each is cut
    // to fields 2 and 0.
    EXPECT_EQ(impressao.linhas, QList<QStringList>({{"8", "a"}, {"7", "b"}}));
    const kit::ExportaPlanilha planilha = e.editor->Planilha();
    EXPECT_EQ(planilha.titulo, "Dados");
    EXPECT_EQ(planilha.cabecalhos, QStringList({"Nome", "Reg", "Inst", "Fixa"}));
    // Unlike the print, the spreadsheet takes the full rows, "Fixa" included, in the order on
    // screen.
    EXPECT_EQ(planilha.linhas, e.editor->LinhasOrdenadas());
    EXPECT_EQ(planilha.larguraColuna, 130);
}

TEST(EditorLista, DoubleClickEditsTheRowInItsPage) {
    const struct {
        const char* nome;
        // When true, the page is applied while OK is handled, so a refusal can keep the dialog
        // open; when false, it is applied once the dialog has closed.
        bool aplicarAoConfirmar;
        bool aceita;
        bool ok;
        const char* esperado;
        int avisos;
    } casos[] = {
        {"closed", false, true, false, "Sala", 0},
        {"OK, applied after", false, true, true, "Novo", 1},
        {"OK, applied on OK", true, true, true, "Novo", 1},
        {"refused on OK keeps the dialog open", true, false, true, "Sala", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Editor e;
        e.d.aplicarAoConfirmar = c.aplicarAoConfirmar;
        e.paginaAceita = c.aceita;
        e.Add("Sala", "1", "1");
        e.Criar();
        e.editor->aoAbrirDialogo = [&](QDialog& d) {
            // Queued, so that the answer runs inside the dialog's own event loop and not before it
            // starts. The dialog is the timer's context, so nothing runs if it is destroyed first.
            QTimer::singleShot(0, &d, [&d, c] {
                if (c.ok)
                    Filho<QPushButton>(d, "btnOK")->click();
                // Reached still open when OK was not pressed or the page refused. Without this
                // reject the double click below would never return.
                if (d.isVisible())
                    d.reject();
            });
        };
        e.vt->itemDoubleClicked(e.vt->topLevelItem(0), 0);
        EXPECT_EQ(e.Coluna(0), QStringList{c.esperado});
        // A notification is due only when the page was applied; closing or a refusal must not mark
        // the project as changed.
        EXPECT_EQ(e.aviso.vezes, c.avisos);
    }
}

namespace {

// A full disk for as long as it lives: writes past a few hundred bytes fail (EFBIG).
struct DiscoCheio {
    DiscoCheio() {
        ::getrlimit(RLIMIT_FSIZE, &antes);
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process,
        // while with the signal ignored the write just fails with EFBIG.
        anterior = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = antes;
        // Only the soft limit is lowered, so the destructor may raise it again without privileges.
        // It holds for the whole process, so the object should live no longer than the save it
        // disturbs.
        l.rlim_cur = 400;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~DiscoCheio() {
        ::setrlimit(RLIMIT_FSIZE, &antes);
        // Restored after the limit, so that no write can meet the low limit with the signal active
        // again.
        std::signal(SIGXFSZ, anterior);
    }
    rlimit antes{};
    void (*anterior)(int) = nullptr;
};

} // namespace

// "Imprimir", then the preview's "Salvar PDF", its name typed into the file dialog and the
// replacement confirmed: a whole PDF replaces the user's earlier one; a FIFO there (no freeze) and a
// full disk keep what lies there, said once through the program's dialog service, the preview open.
TEST(EditorLista, ThePrintSavedAsAPdfReplacesOnlyAWholeFile) {
    Editor e;
    e.Add("b", "1", "7");
    e.Add("a", "2", "8");
    e.Criar();
    enum class Falta { Nenhuma, Fifo, DiscoCheio };
    for (const Falta falta : {Falta::Nenhuma, Falta::Fifo, Falta::DiscoCheio}) {
        SCOPED_TRACE(static_cast<int>(falta));
        QTemporaryDir tmp;
        const QString alvo = tmp.filePath("lista.pdf");
        const QByteArray anterior = "%PDF-1.4\n% meu\n%%EOF\n";
        if (falta == Falta::Fifo) {
            // Opening a FIFO for writing with no reader blocks, which is the freeze this case
            // would show.
            ASSERT_EQ(::mkfifo(QFile::encodeName(alvo).constData(), 0600), 0);
        } else {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(anterior);
        }
        auto& mensagens = teste::Mensagens();
        std::unique_ptr<DiscoCheio> disco;
        bool abertaDepois = false;
        QStringList vistas;
        QSet<QWidget*> vistos;
        int voltas = 0;
        QTimer vigia;
        // Each modal window answered once, from a turn of its own (an answer may open another).
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            // At 10 ms a turn this allows about ten seconds before the windows left over are
            // closed.
            if (++voltas > 1000 && m != nullptr) { // bounded: whatever is left is closed
                static_cast<QDialog*>(m)->reject();
                return;
            }
            if (m == nullptr || vistos.contains(m))
                return;
            // Marked before the answer is queued, since the timer goes on firing while the window
            // is open and would answer it again.
            vistos.insert(m);
            vistas << QString::fromLatin1(m->metaObject()->className());
            // Triggering the save below does not return until the windows it opens are closed. Run
            // inside the timeout handler, it would hold up the very timer that has to answer them.
            QTimer::singleShot(0, m, [&, m] {
                if (auto* previa = qobject_cast<QPrintPreviewDialog*>(m)) {
                    QAction* salvar = previa->findChild<QAction*>(QStringLiteral("salvarPdf"));
                    if (salvar == nullptr) {
                        ADD_FAILURE() << "the preview saves no PDF";
                        previa->reject();
                        return;
                    }
                    salvar->trigger();
                    // By now the file dialog and the question have been answered. The preview
                    // closes itself after a good save and stays open after a failed one.
                    abertaDepois = previa->isVisible();
                    previa->reject();
                } else if (auto* arquivo = qobject_cast<QFileDialog*>(m)) {
                    arquivo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(alvo);
                    // QFileDialog's accept is protected, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(arquivo, "accept");
                } else if (auto* caixa = qobject_cast<QMessageBox*>(m)) {
                    // The limit starts at the last moment before the write, so it strikes the save
                    // and not the opening of the windows.
                    if (falta == Falta::DiscoCheio)
                        disco = std::make_unique<DiscoCheio>();
                    caixa->button(QMessageBox::Yes)->click();
                }
            });
        });
        vigia.start(10);
        // Drops what the earlier case reported, so that the count below belongs to this one.
        mensagens.mensagens.clear();
        // Returns only when the preview has closed, with the whole exchange run from the timer in
        // between.
        Filho<QPushButton>(*e.editor, "btnImprimir")->click();
        vigia.stop();
        // The limit ends before the checks, which may write output of their own.
        disco.reset();
        EXPECT_EQ(vistas, (QStringList{"QPrintPreviewDialog", "QFileDialog", "QMessageBox"}));
        struct stat st {};
        // lstat looks at the entry itself without opening it, so a FIFO is recognised and does not
        // block.
        ASSERT_EQ(::lstat(QFile::encodeName(alvo).constData(), &st), 0);
        if (falta == Falta::Nenhuma) {
            EXPECT_FALSE(abertaDepois);
            // A PDF may end in a line break after its end mark; trimming lets the last characters
            // be compared.
            const QByteArray pdf = LerTudo(alvo).trimmed();
            EXPECT_TRUE(pdf.startsWith("%PDF-") && pdf.endsWith("%%EOF"));
            EXPECT_TRUE(mensagens.mensagens.isEmpty()) << mensagens.mensagens.join('\n').toStdString();
            continue;
        }
        EXPECT_TRUE(abertaDepois);
        ASSERT_EQ(mensagens.mensagens.size(), 1);
        EXPECT_TRUE(mensagens.mensagens[0].contains(alvo)) << mensagens.mensagens[0].toStdString();
        if (falta == Falta::Fifo)
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        else
            EXPECT_EQ(LerTudo(alvo), anterior);
        // QDir::System adds entries such as a FIFO to the listing, so the target counts as the one
        // entry in each case.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::System).size(), 1) << "a temporary was left";
    }
}
