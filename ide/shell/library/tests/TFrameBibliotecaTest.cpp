// The library panel over fixture libraries written by our own block-file writer into the library
// folder of a program folder of its own.
#include <memory>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "Caminhos.h"
#include "DialogosRoteiro.h"
#include "FuncoesFormas.h"
#include "MimeBiblioteca.h"
#include "ModeloBiblioteca.h"
#include "Opcoes.h"
#include "OziLink.h"
#include "OziTexto.h"
#include "TFormAjuda.h"
#include "TFrameBiblioteca.h"
#include "Textos.h"
#include "diagram/Bloco.h"
#include "diagram/Desenho.h"
#include "diagram/TelaQt.h"

namespace {

// Font colours of the preview fixture (kit colour values), none of them a link type's colour.
constexpr int kCorTexto = 0x00C000;
// Colour of the name of the link bound to a variable; the preview has to show it.
constexpr int kCorNomeLigado = 0x0000FF;
// Colour of the name of the link bound to nothing; not one pixel of it may appear in the preview.
constexpr int kCorNomeSolto = 0xFF0000;
// The version tag's fill, looked for by exact value in the preview's top right corner.
const QColor kCorEtiqueta(172, 20, 174);

// Gives each test a temporary program folder. Block files have to be installed before Abrir,
// because the panel reads the library once, in its constructor.
class TFrameBibliotecaTest : public ::testing::Test {
protected:
    void SetUp() override {
        DefinirPastaPrograma(programa.path());
        QDir().mkpath(programa.path() + "/Interfaces");
        // Sends whatever looks up this variable into the temporary folder, away from the user's
        // own data.
        qputenv("LOCALAPPDATA", programa.path().toUtf8());
        raiz = programa.path() + "/Biblioteca";
        QDir().mkpath(raiz);
    }
    void TearDown() override {
        // The panel goes first, and its library with it, while the settings and the program folder
        // are still in place. Destroying the settings keeps a language chosen by one test from
        // reaching the next.
        painel.reset();
        Opcoes::Destruir();
        DefinirPastaPrograma(QString());
    }

    static void Escrever(const QString& caminho, const QByteArray& dados) {
        // Drops the last part of the path: for "x/Controle/PID.bin" the folder made is
        // "x/Controle".
        QDir().mkpath(caminho.section(u'/', 0, -2));
        QFile f(caminho);
        // A failed ASSERT leaves only this function; the calling test goes on, already marked as
        // failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
        f.write(dados);
    }
    static QByteArray Bytes(const BlocoLib& b) {
        // The production writer makes the bytes, so the fixtures follow the format the library
        // reads.
        const std::vector<std::uint8_t> v = ArquivoBlocoLib::Escrever(b);
        return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
    }
    // A block file with its object beside it, at a path relative to the library folder.
    void Instalar(const QString& relativo, const BlocoLib& b, bool comObjeto = true) {
        // "Controle/PID" gives Controle/PID.bin and, unless `comObjeto` is false,
        // Controle/PID.kyobj beside it. A block without its object is refused when the library
        // loads.
        Escrever(raiz + u'/' + relativo + ".bin", Bytes(b));
        if (comObjeto)
            Escrever(raiz + u'/' + relativo + ".kyobj", "obj");
    }
    void Instalar(const QString& relativo) {
        BlocoLib b;
        b.DefinirVersao(QStringLiteral("1.0"));
        // The path serves as the description.
        b.descricao = relativo;
        Instalar(relativo, b);
    }

    // Call it after the last Instalar: files written later are not in the tree.
    void Abrir() {
        painel = std::make_unique<TFrameBiblioteca>();
        painel->resize(300, 700);
        painel->show();
        QApplication::processEvents();
    }
    // Finds a node by its names from below the root, as in "Controle/Avancado/Filtro". A missing
    // part fails the test with the whole path in the message and leaves an invalid index, so
    // callers that go on to use the node check it first.
    QModelIndex No(const QString& caminho) const {
        const ModeloBiblioteca* m = painel->Modelo();
        QModelIndex no = m->index(0, 0);
        for (const QString& parte : caminho.split(u'/')) {
            QModelIndex filho;
            // Stops at the first child with that name.
            for (int i = 0; i < m->rowCount(no) && !filho.isValid(); ++i)
                if (m->index(i, 0, no).data().toString() == parte)
                    filho = m->index(i, 0, no);
            EXPECT_TRUE(filho.isValid()) << caminho.toStdString();
            no = filho;
        }
        return no;
    }
    // The nodes the tree shows, as paths from below the root, sorted.
    QStringList Visiveis() const {
        QStringList r;
        // A std::function, since the lambda has to call itself by name.
        std::function<void(const QModelIndex&, const QString&)> andar = [&](const QModelIndex& pai,
                                                                            const QString& prefixo) {
            for (int i = 0; i < painel->Modelo()->rowCount(pai); ++i) {
                // A hidden row is skipped with all below it, so a matching block counts only when
                // its categories are shown as well. Whether a category is open plays no part.
                if (painel->vt->isRowHidden(i, pai))
                    continue;
                const QModelIndex no = painel->Modelo()->index(i, 0, pai);
                const QString caminho = prefixo + no.data().toString();
                r << caminho;
                andar(no, caminho + u'/');
            }
        };
        andar(painel->vt->rootIndex(), QString());
        // Sorted, so that the expected lists do not depend on the order of the tree.
        r.sort();
        return r;
    }
    void Focar(const QModelIndex& no) {
        // Changes the current node as a click or an arrow key would, which sets off the panel's
        // preview and description.
        painel->vt->setCurrentIndex(no);
        QApplication::processEvents();
    }
    // Painted anew by grab() and turned into opaque pixels, so that colours can be compared
    // exactly.
    QImage Previa() const { return painel->diagrama->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Collects the message boxes the panel and the library show, in order, in `caixas`. Declared
    // before the panel, it also outlives it.
    DialogosRoteiro dialogos;
    QTemporaryDir programa;
    QString raiz;
    std::unique_ptr<TFrameBiblioteca> painel;
};

// Typed key by key, letters outside ASCII too.
void Digitar(QWidget* w, const QString& texto) {
    // The key code is unknown on purpose: the line edit inserts the event's text, and the panel
    // takes any key press as typing.
    for (const QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &tecla);
        QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &solta);
    }
}

int ContarCor(const QImage& img, const QColor& cor, const QRect& area = QRect()) {
    // A null area means the whole image; any other is clipped to it, so no pixel outside is read.
    // right() and bottom() are the last pixels inside, hence the `<=` in the loops.
    const QRect r = area.isNull() ? img.rect() : area.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixelColor(x, y).rgb() == cor.rgb();
    return n;
}

// Categories and blocks for the search: names holding "ler" in any case, a category whose own
// name holds it, an empty category, a block in the library folder itself, a non-ASCII name, and two
// files that cannot be loaded.
class BuscaTest : public TFrameBibliotecaTest {
protected:
    // Every file has to be in place before the Abrir at the end, which loads them.
    void SetUp() override {
        TFrameBibliotecaTest::SetUp();
        for (const char* b : {"Entradas/LerAnalogico", "Entradas/LerDigital", "Entradas/Escalar",
                              "Controle/PID", "Controle/Rampa", "Controle/Avancado/SeletorLER",
                              "Controle/Avancado/Filtro", "Saidas/EscreverDigital", "Soma"})
            Instalar(QString::fromLatin1(b));
        // Serves two cases: a name outside ASCII, and a category whose name holds "ler" with no
        // matching block below it.
        Instalar(QString::fromUtf8("Celeridade/Medição"));
        QDir().mkpath(raiz + "/Vazia");
        QByteArray ruim = Bytes(BlocoLib());
        // Cut short by three bytes, the file cannot be read as a block. It gets an object file so
        // that the damage is its only fault.
        ruim.chop(3);
        Escrever(raiz + "/Saidas/Quebrado.bin", ruim);
        Escrever(raiz + "/Saidas/Quebrado.kyobj", "obj");
        BlocoLib semObjeto;
        // The opposite case: a sound block file with no object beside it.
        Instalar("Saidas/SemObjeto", semObjeto, false);
        Abrir();
    }
};

// The whole tree as Visiveis gives it with nothing hidden. The empty category belongs to it;
// Quebrado and SemObjeto do not, as neither loads.
const QStringList kTudo = [] {
    QStringList t{"Celeridade",
                  QString::fromUtf8("Celeridade/Medição"),
                  "Controle",
                  "Controle/Avancado",
                  "Controle/Avancado/Filtro",
                  "Controle/Avancado/SeletorLER",
                  "Controle/PID",
                  "Controle/Rampa",
                  "Entradas",
                  "Entradas/Escalar",
                  "Entradas/LerAnalogico",
                  "Entradas/LerDigital",
                  "Saidas",
                  "Saidas/EscreverDigital",
                  "Soma",
                  "Vazia"};
    t.sort();
    return t;
}();

TEST_F(BuscaTest, ALibraryWithBadBlockFilesLoadsTheRest) {
    EXPECT_EQ(Visiveis(), kTudo);
    // One error box for each bad file, naming the block, and no other box.
    EXPECT_EQ(dialogos.caixas,
              (std::vector<DialogosRoteiro::Caixa>{
                  {TipoDialogo::Erro, TextoF(textos::kBlocoInvalido, {QStringLiteral("Quebrado")})},
                  {TipoDialogo::Erro, TextoF(textos::kBlocoSemCodigo, {QStringLiteral("SemObjeto")})}}));
    EXPECT_EQ(painel->Catalogo(), Biblioteca::GetInstancia()) << "the panel holds the process-wide library";
    painel.reset();
    // The call itself makes a new catalogue, which has no root until it is loaded; the old one
    // would still have its tree.
    EXPECT_EQ(Biblioteca::GetInstancia()->GetRaiz(), nullptr)
        << "and deletes it: a later call makes a new one";
    // No panel owns the catalogue made by the call above, so it is deleted here.
    Biblioteca::Destruir();
}

TEST_F(BuscaTest, TypedSearchShowsMatchingBlocksWithTheirCategories) {
    struct Caso {
        const char* digitado;
        QStringList visiveis;
    };
    // Written in sorted order, as Visiveis returns it.
    const QStringList ler{"Controle", "Controle/Avancado",     "Controle/Avancado/SeletorLER",
                          "Entradas", "Entradas/LerAnalogico", "Entradas/LerDigital"};
    // "soma" matches a block that lies in the library folder itself and so has no category to
    // show; "digital" matches in two categories at once.
    const Caso casos[] = {
        {"ler", ler},
        {"LeR", ler},
        {"soma", {"Soma"}},
        {"digital", {"Entradas", "Entradas/LerDigital", "Saidas", "Saidas/EscreverDigital"}},
        {"medi\xc3\xa7\xc3\xa3o", {"Celeridade", QString::fromUtf8("Celeridade/Medição")}},
        {"controle", {}}, // a category's own name never matches
        {"xyz", {}},
    };
    for (const Caso& c : casos) {
        // Each case starts from the idle box with every row shown, so no search leans on the one
        // before.
        painel->LimparBusca();
        // A real click, since it is the panel's mouse handling that empties the idle box.
        QTest::mouseClick(painel->edBusca, Qt::LeftButton);
        EXPECT_EQ(painel->edBusca->text(), "") << "a click in the idle box empties it";
        Digitar(painel->edBusca, QString::fromUtf8(c.digitado));
        EXPECT_EQ(Visiveis(), c.visiveis) << c.digitado;
        EXPECT_FALSE(painel->edBusca->font().italic());
    }

    // Erasing the text shows everything; typing again filters again.
    painel->edBusca->selectAll();
    // The box becomes empty by typing, without losing its typed state; that is why the next text
    // filters without another click.
    QTest::keyClick(painel->edBusca, Qt::Key_Backspace);
    EXPECT_EQ(Visiveis(), kTudo);
    Digitar(painel->edBusca, "ler");
    EXPECT_EQ(Visiveis(), ler);

    // "X" returns to the idle box with the whole tree.
    QTest::mouseClick(painel->btLimparBusca, Qt::LeftButton);
    EXPECT_EQ(Visiveis(), kTudo);
    EXPECT_EQ(painel->edBusca->text(), "Busca...");
    EXPECT_TRUE(painel->edBusca->font().italic());
    EXPECT_EQ(painel->edBusca->palette().color(QPalette::Text), QColor(109, 109, 109));
    // Filtering works on the view's rows only, so the catalogue still finds a block whatever was
    // searched.
    EXPECT_TRUE(painel->Catalogo()->GetBlocoPorNome("LerDigital")) << "the entries are untouched";
}

TEST_F(BuscaTest, IdleBoxNeverFiltersAndReturnsWhenLeftEmpty) {
    // A text set without typing (the idle text itself) filters nothing.
    painel->edBusca->setText("ler");
    // setText does emit textChanged, but no key was pressed, so the text does not count as a
    // search.
    EXPECT_EQ(Visiveis(), kTudo);
    painel->LimparBusca();

    QTest::mouseClick(painel->edBusca, Qt::LeftButton);
    EXPECT_EQ(painel->edBusca->text(), "");
    EXPECT_FALSE(painel->edBusca->font().italic());
    // Sent by hand, so the test does not depend on the window system really moving the focus.
    QFocusEvent sai(QEvent::FocusOut);
    QApplication::sendEvent(painel->edBusca, &sai);
    EXPECT_EQ(painel->edBusca->text(), "Busca...");
    EXPECT_TRUE(painel->edBusca->font().italic());
    EXPECT_EQ(painel->edBusca->palette().color(QPalette::Text), QColor(109, 109, 109));

    // Leaving a box that holds a search keeps it.
    QTest::mouseClick(painel->edBusca, Qt::LeftButton);
    Digitar(painel->edBusca, "soma");
    // The same event as above, but the box now holds text, so it must not return to the idle one.
    QApplication::sendEvent(painel->edBusca, &sai);
    EXPECT_EQ(painel->edBusca->text(), "soma");
    EXPECT_EQ(Visiveis(), QStringList{"Soma"});
}

TEST_F(BuscaTest, OnlyBlockNodesAreDraggedCarryingTheirLibraryKey) {
    // The payload is the key of the block's file: the path below the library folder, with
    // backslashes and the extension, in UTF-8.
    struct Caso {
        QString no;
        QByteArray carga; // empty: no drag
    };
    const Caso casos[] = {
        {"Controle", {}},
        {"Vazia", {}},
        {"Controle/Avancado", {}},
        {"Controle/Avancado/SeletorLER", "Controle\\Avancado\\SeletorLER.bin"},
        {"Soma", "Soma.bin"},
        {QString::fromUtf8("Celeridade/Medição"), QString::fromUtf8("Celeridade\\Medição.bin").toUtf8()},
    };
    for (const Caso& c : casos) {
        const QModelIndex no = No(c.no);
        // Stops the test here, as the lines below would work on an invalid node.
        ASSERT_TRUE(no.isValid());
        Focar(no);
        // The press needs a point inside the viewport, so the row is brought into view before its
        // place is read.
        painel->vt->scrollTo(no);
        const QPoint p = painel->vt->visualRect(no).center();
        QWidget* vp = painel->vt->viewport();

        // Whatever happens, the drag is ended within a bounded time.
        QObject guarda;
        // Starting a drag may run a loop of its own inside sendEvent, which would hold the test
        // up; the cancel ends it after half a second. The timer belongs to `guarda`, which dies
        // with the case, so a late timer cannot cancel the next case's drag.
        QTimer::singleShot(500, &guarda, [] { QDrag::cancel(); });
        QTest::mousePress(vp, Qt::LeftButton, {}, p);
        // Qt starts a drag only when the pointer has gone beyond a set distance from the press,
        // hence a small step and then larger ones.
        for (int dx : {4, 30, 60}) {
            QMouseEvent mover(QEvent::MouseMove, QPointF(p + QPoint(dx, 0)),
                              vp->mapToGlobal(QPointF(p + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(vp, &mover);
        }
        // The view creates its drags as its own children, which is how the test gets at them.
        const QList<QDrag*> arrastes = painel->vt->findChildren<QDrag*>();
        if (c.carga.isEmpty()) {
            EXPECT_TRUE(arrastes.isEmpty()) << c.no.toStdString();
            // The model has to refuse as well, so that the missing drag is not just a matter of
            // mouse timing.
            EXPECT_FALSE(painel->Modelo()->flags(no) & Qt::ItemIsDragEnabled);
        } else {
            ASSERT_EQ(arrastes.size(), 1) << c.no.toStdString();
            const QMimeData* dados = arrastes.front()->mimeData();
            ASSERT_NE(dados, nullptr);
            EXPECT_EQ(dados->formats(), QStringList{QString::fromLatin1(kMimeBlocoBiblioteca)})
                << "only our type";
            EXPECT_EQ(dados->data(QString::fromLatin1(kMimeBlocoBiblioteca)), c.carga);
            // Reads the key back the way a receiver would and must reach the very entry the node
            // stands for.
            EXPECT_EQ(painel->Catalogo()->GetBlocoPorArquivo(QString::fromUtf8(c.carga)),
                      painel->GetObjPorNo(no))
                << "the drop side finds the block by the payload";
        }
        // Pairs with the press above; otherwise the view would enter the next case with the button
        // still down.
        QTest::mouseRelease(vp, Qt::LeftButton, {}, p + QPoint(60, 0));
        // Drags are counted in every case, so those of this one must be gone before the next.
        for (QDrag* d : arrastes)
            delete d;
    }
}

// Closes the next modal window, keeping the text of the help viewer when it is one; gives up after
// a bounded number of event-loop turns.
void FecharModal(QString* ajuda, bool* houve, int tentativas = 200) {
    // Has to be called before the window opens, because exec() holds the caller until it closes;
    // the timer then fires inside that window's own event loop. `ajuda` and `houve` are kept as
    // pointers and must stay alive until the closer has finished.
    QTimer::singleShot(0, [=] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            *houve = true;
            if (auto* f = qobject_cast<QDialog*>(m)) {
                if (auto* a = dynamic_cast<TFormAjuda*>(f))
                    *ajuda = a->redit->toPlainText();
                // Ends the window's exec(), which lets the key press that opened it return.
                f->reject();
            }
        } else if (tentativas > 0) {
            // Nothing is open yet: it tries again at the next turn, with one try less, so it ends
            // even when no window ever comes.
            FecharModal(ajuda, houve, tentativas - 1);
        }
    });
}

TEST_F(TFrameBibliotecaTest, F1ShowsTheFocusedBlocksHelpForTheLanguage) {
    // Installs a block with help in slot 0 for Portuguese and slot 1 for English; an empty text
    // leaves the slot unset, which is not the same as setting an empty help.
    auto comAjuda = [this](const char* bloco, const char* pt, const char* en) {
        BlocoLib b;
        if (*pt)
            b.SetAjuda(0, QByteArray("{\\rtf1\\ansi ") + pt + "}");
        if (*en)
            b.SetAjuda(1, QByteArray("{\\rtf1\\ansi ") + en + "}");
        Instalar(QString::fromLatin1(bloco), b);
    };
    comAjuda("Ajuda/Ambas", "Ajuda do bloco", "Block help");
    comAjuda("Ajuda/SoIngles", "", "Block help");
    comAjuda("Ajuda/Nenhuma", "", "");
    Abrir();

    struct Caso {
        const char* no;
        int idioma;
        const char* ajuda; // shown in the help viewer; null: none
        bool semAjuda;     // "Este bloco não contém ajuda."
    };
    // 1046 and 1033 are the Windows language identifiers for Brazilian Portuguese and US English.
    // SoIngles under 1046 gives the message, not the English help; the category "Ajuda" gives
    // neither viewer nor message.
    const Caso casos[] = {
        {"Ajuda/Ambas", 1046, "Ajuda do bloco", false}, {"Ajuda/Ambas", 1033, "Block help", false},
        {"Ajuda/SoIngles", 1046, nullptr, true},        {"Ajuda/SoIngles", 1033, "Block help", false},
        {"Ajuda/Nenhuma", 1033, nullptr, true},         {"Ajuda", 1046, nullptr, false},
    };
    for (const Caso& c : casos) {
        Opcoes::GetInstancia()->SetLanguage(c.idioma);
        Focar(No(QString::fromLatin1(c.no)));
        // Boxes from earlier cases would be counted again otherwise.
        dialogos.caixas.clear();
        QString ajuda;
        bool houve = false;
        // Set up before F1: with help to show, the key press below returns only after the viewer
        // has been closed.
        FecharModal(&ajuda, &houve);
        QTest::keyClick(painel->vt, Qt::Key_F1);
        EXPECT_EQ(houve, c.ajuda != nullptr) << c.no << " " << c.idioma;
        EXPECT_EQ(ajuda, QString::fromLatin1(c.ajuda ? c.ajuda : "")) << c.no << " " << c.idioma;
        EXPECT_EQ(dialogos.Contar(Texto(textos::kBlocoSemAjuda)), c.semAjuda ? 1 : 0)
            << c.no << " " << c.idioma;
        // Without a viewer the closer is still trying. 210 turns are more than its 200 tries, so
        // it gives up while `ajuda` and `houve`, which it points to, still exist.
        for (int i = 0; i < 210 && !houve; ++i)
            QApplication::processEvents(); // the closer gives up before the next case
    }
}

// Preview blocks: one text and two links each (one bound to a variable, one to nothing).
class PreviaTest : public TFrameBibliotecaTest {
protected:
    // Builds the drawing from real shapes and returns it as the text a block stores. Text and link
    // names are large, bold and each in its own colour, so that some pixels keep the exact colour
    // after smoothing and tell which of them was painted.
    static QString Desenho(const QString& texto) {
        RegistrarFormas();
        dgr::Desenho d;
        auto* t = d.Adicionar(std::make_unique<OziTexto>());
        t->SetTextoCelula(0, texto);
        t->SetLimites(QRectF(40, 0, 160, 40));
        dgr::Fonte ft;
        ft.tamanho = 16;
        ft.negrito = true;
        ft.cor = kCorTexto;
        t->SetFonte(ft);
        auto link = [&](const char* var, double y, int cor) {
            auto* l = d.Adicionar(std::make_unique<OziLink>());
            l->SetNomeVar(QString::fromLatin1(var));
            l->SetLimites(QRectF(30, y, 12, 12));
            dgr::Fonte fl;
            fl.tamanho = 16;
            fl.negrito = true;
            fl.cor = cor;
            l->SetFonteTexto(fl);
        };
        // "entrada" is the variable InstalarPrevia adds to the block; "ninguem" matches none, so
        // its name has to stay out of the preview.
        link("entrada", 50, kCorNomeLigado);
        link("ninguem", 80, kCorNomeSolto);
        return QString::fromLatin1(d.ParaTexto());
    }
    void InstalarPrevia(const QString& relativo, const QString& versao, const QString& texto) {
        BlocoLib b;
        b.DefinirVersao(versao);
        b.descricao = QStringLiteral("Descrição de ") + relativo;
        b.desenho = Desenho(texto);
        // The name must be the same as the first link's above, or that link would count as unbound
        // too.
        b.vars.AddVar("entrada", tvU16, tvbEntrada, "0", -1, "");
        Instalar(relativo, b);
    }
};

TEST_F(PreviaTest, FocusedBlockIsPreviewedWithTaggedTextsBlankedLinkNamesAndVersion) {
    struct Caso {
        const char* bloco;
        const char* versao;
        const char* texto;
        bool textoVisto;
        bool etiqueta;
    };
    // A text with a filled #param or #MODULO must not show in its own colour, while the empty
    // "#param()" stays plain text. The tag needs something before the "\xc2\xbf" mark: "2.1" and
    // "1.0" give one, an empty start does not. The literals are split after the mark because a hex
    // escape would take the following digit as its own.
    const Caso casos[] = {
        {"Previa/Parametro",
         "2.1\xc2\xbf"
         "4",
         "SP: #param(sp)", false, true},
        {"Previa/Modulo", "1.0", "#MODULO(mdbs,Address)", false, true},
        {"Previa/ParametroVazio",
         "\xc2\xbf"
         "3",
         "#param()", true, false},
        {"Previa/Comum", "", "saida", true, false},
    };
    for (const Caso& c : casos)
        InstalarPrevia(QString::fromLatin1(c.bloco), QString::fromUtf8(c.versao),
                       QString::fromLatin1(c.texto));
    Abrir();
    // Any box here would mean that a fixture did not load, and the checks below would then fail
    // for the wrong reason.
    ASSERT_TRUE(dialogos.caixas.empty());

    for (const Caso& c : casos) {
        Focar(No(QString::fromLatin1(c.bloco)));
        const QImage img = Previa();
        EXPECT_EQ(img.height(), 165);
        EXPECT_EQ(ContarCor(img, dgr::CorQt(kCorTexto)) > 0, c.textoVisto) << c.bloco;
        EXPECT_GT(ContarCor(img, dgr::CorQt(kCorNomeLigado)), 0) << c.bloco << ": the bound link's name";
        EXPECT_EQ(ContarCor(img, dgr::CorQt(kCorNomeSolto)), 0) << c.bloco << ": an unbound link has no name";
        EXPECT_GT(ContarCor(img, QColor(54, 175, 54)), 0) << c.bloco << ": the bound link's square";
        // The corner where the tag belongs: the last 60 columns of the top 30 rows.
        const QRect cantoDireito(img.width() - 60, 0, 60, 30);
        EXPECT_EQ(ContarCor(img, kCorEtiqueta, cantoDireito) > 0, c.etiqueta) << c.bloco << ": version tag";
        // The same count in the whole picture as in the corner: the tag's colour appears nowhere
        // else.
        EXPECT_EQ(ContarCor(img, kCorEtiqueta), ContarCor(img, kCorEtiqueta, cantoDireito)) << c.bloco;
        if (c.etiqueta) {
            // The version is written in white on the tag (smoothed, so light rather than pure white).
            QRect etiqueta;
            // Joins the tag's pixels one by one into the rectangle that encloses them.
            for (int y = 0; y < 30; ++y)
                for (int x = img.width() - 60; x < img.width(); ++x)
                    if (img.pixelColor(x, y).rgb() == kCorEtiqueta.rgb())
                        etiqueta |= QRect(x, y, 1, 1);
            // Inside the rounded corners.
            etiqueta.adjust(3, 3, -3, -3);
            int claros = 0;
            // Counts pixels lighter than 220 of 255, as smoothed letters may hold no pure white.
            // One is enough to show that something is written there.
            for (int y = etiqueta.top(); y <= etiqueta.bottom(); ++y)
                for (int x = etiqueta.left(); x <= etiqueta.right(); ++x)
                    claros += img.pixelColor(x, y).lightness() > 220;
            EXPECT_GT(claros, 0) << c.bloco;
        }
        EXPECT_EQ(painel->memoDesc->toPlainText(),
                  QStringLiteral("Descrição de ") + QString::fromLatin1(c.bloco));
    }

    // A category empties the preview and keeps the last description.
    Focar(No("Previa"));
    const QImage vazia = Previa();
    // Leaves out the one-pixel frame: in a box 300 wide and 165 high all 298 * 163 = 48574 inner
    // pixels must be white.
    EXPECT_EQ(ContarCor(vazia, Qt::white, vazia.rect().adjusted(1, 1, -1, -1)),
              (vazia.width() - 2) * (vazia.height() - 2));
    // Comum was the last block focused before the category, so its description is the one that
    // stays.
    EXPECT_EQ(painel->memoDesc->toPlainText(), "Descrição de Previa/Comum");
}

// A block as the library shows it: a body, two inputs, an output, a parameter text and an icon.
TEST_F(PreviaTest, PanelPicture) {
    RegistrarFormas();
    dgr::Desenho d;
    auto* corpo = d.Adicionar(std::make_unique<dgr::Bloco>());
    // The body spans x from 60 to 160. The inputs, 12 wide at x = 48, end at its left edge, and
    // the output at x = 160 begins at its right edge.
    corpo->SetLimites(QRectF(60, 0, 100, 120));
    corpo->SetCor(0xF0E0D0);
    auto* titulo = d.Adicionar(std::make_unique<OziTexto>());
    titulo->SetTextoCelula(0, "PID");
    titulo->SetLimites(QRectF(60, 4, 100, 20));
    auto* sp = d.Adicionar(std::make_unique<OziTexto>());
    sp->SetTextoCelula(0, "SP: #param(sp)");
    sp->SetLimites(QRectF(60, 90, 100, 20));
    auto link = [&](const char* var, double x, double y, PosicaoTexto pos) {
        auto* l = d.Adicionar(std::make_unique<OziLink>());
        l->SetNomeVar(QString::fromLatin1(var));
        l->SetLimites(QRectF(x, y, 12, 12));
        // Names go to the side facing the body: to the right of the inputs, to the left of the
        // output.
        l->SetPosTexto(pos);
    };
    link("pv", 48, 30, ptxDireita);
    link("habilita", 48, 60, ptxDireita);
    link("saida", 160, 45, ptxEsquerda);
    BlocoLib pid;
    pid.DefinirVersao(QString::fromUtf8("2.1¿4"));
    pid.descricao = QString::fromUtf8("Controle PID com saída limitada e anti-windup.");
    pid.desenho = QString::fromLatin1(d.ParaTexto());
    // The variables carry the names given to the three links, which makes the links bound and
    // their names visible.
    pid.vars.AddVar("pv", tvFloat, tvbEntrada, "0", -1, "");
    pid.vars.AddVar("habilita", tvBit, tvbEntrada, "0", -1, "");
    pid.vars.AddVar("saida", tvFloat, tvbInterna, "0", -1, "");
    // The parameter that the text "SP: #param(sp)" refers to.
    pid.params.AddParam("sp", tvFloat, "", "", "20,0");
    QImage icone(16, 16, QImage::Format_ARGB32);
    icone.fill(QColor(43, 87, 154));
    // The buffer writes straight into the block's icon bytes, so the icon has to be saved before
    // the block is installed.
    QBuffer png(&pid.icone);
    png.open(QIODevice::WriteOnly);
    icone.save(&png, "PNG");
    Instalar("Controle/PID", pid);
    InstalarPrevia("Controle/Rampa", "1.0", "rampa");
    InstalarPrevia("Entradas/LerAnalogico", "3.0", "AI");
    InstalarPrevia("Entradas/LerDigital", "", "DI");
    Instalar("Saidas/EscreverDigital");
    Abrir();
    // Narrower than the size Abrir gives; set before the block is focused, so the preview is drawn
    // for this width.
    painel->resize(225, 640);
    Focar(No("Controle/PID"));
    const QString pasta = QStringLiteral(DRAVIK_DIST_DIR "/../capturas");
    QDir().mkpath(pasta);
    EXPECT_TRUE(painel->grab().save(pasta + "/biblioteca.png"));
}

} // namespace
