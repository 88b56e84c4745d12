// The diagram editors end to end: a scripted editing session through the view, the factory, print
// to PDF and pictures of the windows.

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "AmostraEditorDiagrama.h"
#include "MudarDesenho.h"
#include "EditoresDiagrama.h"
#include "OziCirculo.h"
#include "OziTexto.h"
#include "OziTriangulo.h"
#include "ServicoJanelas.h"
#include "TFormDiagramaBloco.h"
#include "TFormDiagramaExe.h"
#include "diagram/Grupo.h"
#include "diagram/Linha.h"
#include "diagram/VistaDesenho.h"

namespace {

// Helpers come in two kinds. Soltar, Arrastar and Mouse feed synthetic events to the view's
// viewport, so a test goes through the same handlers as a user, while Colocar edits the document
// directly and needs no window. QCoreApplication::sendEvent delivers before it returns, so a test
// can check the document on the next line. SemNomes and Ligacoes turn a diagram into text that can
// be compared between two instances of it.
class EditoresDiagrama : public ::testing::Test, public AmostraEditorDiagrama {
protected:
    // Inserts through the document without a view. "soma" becomes the library path "A\soma.bin";
    // the looked-up block is dereferenced at once, so the name must exist in the sample library.
    // Fractions of x and y are cut off.
    BlocoProjetoExe* Colocar(Diagrama* d, const char* bloco, double x, double y) {
        return d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), static_cast<int>(x),
                               static_cast<int>(y), *bib->GetBlocoPorArquivo(QStringLiteral("A\\%1.bin").arg(bloco)),
                               false);
    }
    // The position is in drawing coordinates and is converted to viewport pixels. The events hold
    // only a raw pointer to the mime data, so `dados` must live until both are delivered. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    static void Soltar(TFormDiagramaBase& j, const QString& bloco, QPointF onde) {
        QWidget* v = j.Vista()->viewport();
        const auto dados = Arraste(bloco);
        const QPoint p = j.Vista()->ParaVista(onde);
        QDragEnterEvent entra(p, Qt::CopyAction, dados.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(v, &entra);
        ASSERT_TRUE(entra.isAccepted());
        QDropEvent solta(QPointF(p), Qt::CopyAction, dados.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(v, &solta);
    }
    // A line drawn by the user from one link point to another.
    static void Arrastar(TFormDiagramaBase& j, QPointF de, QPointF para) {
        // Each drag starts with an empty selection, so what the previous step left selected has no
        // part in it.
        j.Vista()->DesselecionarTudo();
        QWidget* v = j.Vista()->viewport();
        const QPoint a = j.Vista()->ParaVista(de), b = j.Vista()->ParaVista(para);
        // The pointer first arrives with no button down, then presses, and reaches the end in two
        // moves with the button held, so the view sees a real drag and not a jump from press to
        // release.
        Mouse(v, QEvent::MouseMove, a, Qt::NoButton);
        Mouse(v, QEvent::MouseButtonPress, a, Qt::LeftButton);
        Mouse(v, QEvent::MouseMove, (a + b) / 2, Qt::LeftButton);
        Mouse(v, QEvent::MouseMove, b, Qt::LeftButton);
        Mouse(v, QEvent::MouseButtonRelease, b, Qt::NoButton);
    }
    // Qt reports in buttons() the state after the event, so a press carries LeftButton and a
    // release NoButton; the caller passes that state. The button that caused the event is derived
    // here from the type, and is NoButton for a move.
    static void Mouse(QWidget* v, QEvent::Type tipo, QPoint p, Qt::MouseButtons botoes) {
        const Qt::MouseButton botao = tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(tipo, QPointF(p), QPointF(v->mapToGlobal(p)), botao, botoes, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    }
    // The drawing's text with the generated names numbered in order of appearance: loading names
    // every control anew.
    static QString SemNomes(const QByteArray& texto) {
        // Each distinct name gets the next number from 0 and keeps it when it recurs: names X, Y,
        // X come out as #0, #1, #0. Two texts are therefore equal only if their references also
        // point to the same controls in the same pattern.
        QString t = QString::fromUtf8(texto);
        QHash<QString, int> numeros;
        static const QRegularExpression nome(QStringLiteral("[A-Za-z]+_[0-9A-F]{32}"));
        QString r;
        qsizetype ultimo = 0;
        for (auto it = nome.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            // The size is read before the insertion below, so the first new name gets 0 and the
            // second 1; for a known name the insertion just writes the same number back.
            const int n = numeros.contains(m.captured()) ? numeros[m.captured()] : numeros.size();
            numeros.insert(m.captured(), n);
            r += t.mid(ultimo, m.capturedStart() - ultimo) + QStringLiteral("#%1").arg(n);
            ultimo = m.capturedEnd();
        }
        // Adds what follows the last name; with no name in the text this is the whole text
        // unchanged.
        return r + t.mid(ultimo);
    }
    // The block must have a link for the variable, since the result is dereferenced unchecked. The
    // point returned is in drawing coordinates, as Arrastar expects.
    static QPointF Pos(BlocoProjetoExe* b, const char* var) {
        return b->GetLinkPorVar(QString::fromLatin1(var))->GetLinkPoint()->PosicaoDesenho();
    }
    // DRAVIK_DIST_DIR must be a string literal, because it is joined to the suffix at compile
    // time. mkpath also creates missing parents and accepts a folder that is already there.
    static QString Pasta() {
        const QString p = QStringLiteral(DRAVIK_DIST_DIR "/../capturas");
        QDir().mkpath(p);
        return p;
    }
    // The wiring of a diagram as text: for each line, "<block>.<var>|<label> -> ...".
    static QStringList Ligacoes(const Diagrama& d) {
        // Names one end of a line. A label gives "label ALARME", a block's link gives
        // "A\gera.bin.q", and an end anchored to anything else, or to nothing, gives "-", since
        // dynamic_cast of a null pointer is null.
        const auto ponta = [&](const dgr::Controle* c) {
            if (const auto* l = dynamic_cast<const OziLabel*>(c))
                return QStringLiteral("label ") + l->nomeLabel();
            const auto* k = dynamic_cast<const OziLink*>(c);
            if (!k)
                return QStringLiteral("-");
            // The link's root control carries the block's id in its Tag, which is how a shape
            // leads back to its block. If no block has that id, the path part is left empty.
            const BlocoProjetoExe* b = d.GetBlocoPorId(k->Raiz()->Tag());
            return (b ? b->GetCaminho() : QString()) + u'.' + k->nomeVar();
        };
        QStringList r;
        for (const OziLinha* l : d.GetLinhas())
            r << ponta(l->ControleAncorado(dgr::ExtremoOrigem)) + " -> " +
                     ponta(l->ControleAncorado(dgr::ExtremoDestino));
        // Sorting makes the result independent of the order in which the document lists its lines,
        // so a reloaded diagram can be compared directly.
        r.sort();
        return r;
    }
};

TEST_F(EditoresDiagrama, ScriptedSessionSavesAndReloadsTheSameDiagram) {
    Diagrama* d = NovoDiagrama("Sessao");
    int item = 0;
    TFormDiagramaBase::Servicos s;
    // The lambdas share `item` with the window by reference: the test arms a tool by writing it,
    // and the window disarms it through cancelarInsercao. It must outlive the window, hence its
    // place above it.
    s.itemInsercao = [&] { return item; };
    s.cancelarInsercao = [&] { item = 0; };
    TFormDiagramaExe j(nullptr, d, s);
    j.resize(900, 600);
    j.show();
    // Lets the pending show and layout events run before any drawing position is converted to a
    // viewport pixel.
    QApplication::processEvents();

    // The order of the drops fixes the indices read below: gera is block 0, soma 1 and usa 2.
    Soltar(j, "gera", {100, 100});
    Soltar(j, "soma", {300, 100});
    Soltar(j, "usa", {300, 260});
    ASSERT_EQ(d->GetNumBlocos(), 3);
    BlocoProjetoExe* gera = d->GetBloco(0);
    BlocoProjetoExe* soma = d->GetBloco(1);
    BlocoProjetoExe* usa = d->GetBloco(2);
    EXPECT_EQ(soma->GetCaminho(), "A\\soma.bin");

    Arrastar(j, Pos(gera, "q"), Pos(soma, "e"));
    Arrastar(j, Pos(gera, "n"), Pos(soma, "a"));
    Arrastar(j, Pos(gera, "q"), Pos(usa, "v")); // Bit into S32: refused
    // Arms the label tool; the press and release that follow are at one point, so this is a plain
    // click and not a drag.
    item = TFormDiagramaBase::iiLabel;
    const QPoint onde = j.Vista()->ParaVista({120, 240});
    Mouse(j.Vista()->viewport(), QEvent::MouseMove, onde, Qt::NoButton);
    Mouse(j.Vista()->viewport(), QEvent::MouseButtonPress, onde, Qt::LeftButton);
    Mouse(j.Vista()->viewport(), QEvent::MouseButtonRelease, onde, Qt::NoButton);
    ASSERT_EQ(d->GetLabels().size(), 1u);
    OziLabel* label = MudarForma(d, d->GetLabels().front());
    label->SetNomeLabel("ALARME");
    // The insertion must have disarmed the tool, or the next two drags would start with the label
    // tool still active instead of drawing lines.
    EXPECT_EQ(item, 0);
    Arrastar(j, Pos(gera, "q"), label->GetLinkPoint()->PosicaoDesenho());
    Arrastar(j, label->GetLinkPoint()->PosicaoDesenho(), Pos(usa, "x"));
    // Five drags were made but the refused one leaves no line, so four entries remain. They are
    // written in sorted order, as Ligacoes returns them.
    const QStringList ligacoes{"A\\gera.bin.n -> A\\soma.bin.a", "A\\gera.bin.q -> A\\soma.bin.e",
                               "A\\gera.bin.q -> label ALARME", "label ALARME -> A\\usa.bin.x"};
    EXPECT_EQ(Ligacoes(*d), ligacoes);

    // Gives two inputs values of their own, so the comparison of GetVarsDefault after the reload
    // has something to lose.
    soma->SetVarDefault(*soma->GetProjeto()->Licenciar(Ato::Editar), "e", "0");
    usa->SetVarDefault(*usa->GetProjeto()->Licenciar(Ato::Editar), "v", "99");
    EXPECT_TRUE(d->GetModificado());
    ASSERT_TRUE(d->Salvar(pasta));
    const QByteArray texto = d->GetDesenho()->ParaTexto();

    // The reload goes into a second project that shares the group, options and library, so nothing
    // can come from the first diagram's objects. The path is the one Salvar produced from the
    // folder and the diagram's name.
    ProjetoExe outro(&grupo, "E2", "d", "1", opcoes.get());
    outro.SetBiblioteca(bib.get());
    Diagrama relido(&outro, "Sessao", pasta + "/Sessao.dvdgr");
    ASSERT_TRUE(relido.Carregar());
    EXPECT_EQ(SemNomes(relido.GetDesenho()->ParaTexto()), SemNomes(texto));
    ASSERT_EQ(relido.GetNumBlocos(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(relido.GetBloco(i)->GetCaminho(), d->GetBloco(i)->GetCaminho());
        EXPECT_EQ(relido.GetBloco(i)->GetVarsDefault(), d->GetBloco(i)->GetVarsDefault());
    }
    EXPECT_EQ(Ligacoes(relido), ligacoes);
}

TEST_F(EditoresDiagrama, FactoryMakesTheWindowOfTheProjectKind) {
    Diagrama* d = NovoDiagrama("D");
    // The debugged project is set before the window is made, because the test is about a window
    // opened in the middle of a session: it must start in debug mode without being told.
    exe->GetGrupo()->GetEstado().SetDepurado(exe.get());
    TFormMDIBase* j = CriarEditorDiagrama(d);
    ASSERT_NE(dynamic_cast<TFormDiagramaExe*>(j), nullptr);
    EXPECT_EQ(d->GetEditor(), j);
    EXPECT_TRUE(static_cast<TFormDiagramaExe*>(j)->GetModoDebug()) << "opened during a session";
    // Ends the session before `b` and its window are created, so the block project is opened
    // outside debugging.
    exe->GetGrupo()->GetEstado().SetDepurado(nullptr);
    ProjetoBloco b(&grupo, "B", "d", QString::fromUtf8("1.0¿1"), opcoes.get());
    b.CriarDocumentosNovos();
    EXPECT_NE(dynamic_cast<TFormDiagramaBloco*>(CriarEditorDiagrama(b.GetDesenho())), nullptr);
    EXPECT_EQ(CriarEditorDiagrama(nullptr), nullptr);
}

TEST_F(EditoresDiagrama, PrintsADiagramToPdf) {
    Diagrama* d = NovoDiagrama("D");
    Colocar(d, "soma", 0, 0);
    // The first pass prints a diagram that has no window, the second the same diagram after one
    // was opened; the order matters because the window stays with the document. The flag formats
    // as 0 or 1, giving d0.pdf and d1.pdf.
    for (const bool comJanela : {false, true}) {
        if (comJanela)
            CriarEditorDiagrama(d);
        QPrinter impressora;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        const QString arquivo = pasta + QStringLiteral("/d%1.pdf").arg(comJanela);
        impressora.setOutputFileName(arquivo);
        ASSERT_TRUE(ImprimirDiagrama(d, &impressora));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A PDF file begins with these five bytes, so an empty file or one in another format fails
        // here.
        EXPECT_TRUE(f.read(5) == "%PDF-");
    }
}

TEST_F(EditoresDiagrama, ExportImageLeavesTheDocumentAlone) {
    Diagrama* d = NovoDiagrama("D");
    Colocar(d, "soma", 0, 0);
    // Saving first gives the document a file name and clears its modified flag; without this, the
    // two checks in the loop would have no clean state to compare with.
    ASSERT_TRUE(d->Salvar(pasta));
    const QString arquivo = d->GetArquivo();
    for (const bool comJanela : {false, true}) {
        if (comJanela)
            CriarEditorDiagrama(d);
        const QImage imagem = ImagemDiagrama(d);
        ASSERT_FALSE(imagem.isNull());
        EXPECT_TRUE(imagem.save(pasta + QStringLiteral("/d%1.png").arg(comJanela), "PNG"));
        EXPECT_EQ(d->GetArquivo(), arquivo);
        EXPECT_FALSE(d->GetModificado());
    }
}

TEST_F(EditoresDiagrama, PrintAllPreviewsEveryDiagramInItsWindow) {
    Diagrama* d1 = NovoDiagrama("D1");
    Diagrama* d2 = NovoDiagrama("D2");
    struct Abre : ServicoJanelas {
        void AbrirComponente(ComponenteProjeto* c) override { CriarEditorDiagrama(c); }
    } abre;
    // `abre` is a local object installed in a global place, so the previous service is kept and
    // put back before the test ends; otherwise a dangling pointer would remain there.
    ServicoJanelas* anterior = DefinirServicoJanelas(&abre);
    QStringList previas;
    // Each preview is looked at and closed by the event loop it runs.
    QTimer vigia;
    // Each preview blocks its caller in a nested event loop, where timers still fire. Every 20 ms
    // this looks at the active modal widget, records the title if it is a print preview and closes
    // it, which lets the next one open. Any other widget makes the cast null and is ignored.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* p = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            previas << p->windowTitle();
            p->reject();
        }
    });
    vigia.start(20);
    VisualizarImpressaoDiagramas(nullptr, exe.get());
    DefinirServicoJanelas(anterior);
    // Checks order and count at once: one preview for each diagram, in the order the diagrams were
    // made, with none shown twice.
    EXPECT_EQ(previas, (QStringList{"D1", "D2"}));
    EXPECT_NE(d1->GetEditor(), nullptr);
    EXPECT_NE(d2->GetEditor(), nullptr);
}

// The pictures are for a person to look at: the test checks only that each file could be written,
// and compares no pixels. It wires the diagram through Ligar, without mouse events, so the layout
// is the same on every run.
TEST_F(EditoresDiagrama, PicturesOfTheWindows) {
    Diagrama* d = NovoDiagrama("Caldeira");
    BlocoProjetoExe* gera = Colocar(d, "gera", 40, 40);
    BlocoProjetoExe* soma = Colocar(d, "soma", 240, 40);
    BlocoProjetoExe* usa = Colocar(d, "usa", 240, 180);
    Ligar(Mudar(d), MudarForma(d, gera->GetLinkPorVar("q"))->GetLinkPoint(),
          MudarForma(d, soma->GetLinkPorVar("e"))->GetLinkPoint());
    auto* label =
        d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar))->Adicionar(std::make_unique<OziLabel>());
    label->SetNomeLabel("ALARME");
    label->MoverPor(120, 200);
    Ligar(Mudar(d), label->GetLinkPoint(), MudarForma(d, usa->GetLinkPorVar("x"))->GetLinkPoint());
    exe->AtualizarLabels(*exe->Licenciar(Ato::Editar), nullptr, nullptr);
    TFormDiagramaExe j(nullptr, d);
    j.resize(640, 400);
    j.show();
    QApplication::processEvents();
    EXPECT_TRUE(j.grab().save(Pasta() + "/diagrama_edicao.png"));
    // The live values are in place before debug mode is switched on, and the events are processed
    // after it, so the second picture shows them.
    gera->SetValorDebug("q", "T");
    gera->SetValorDebug("n", "1");
    soma->SetValorDebug("s", "251");
    soma->SetForcado(true);
    j.SetModoDebug(true);
    QApplication::processEvents();
    EXPECT_TRUE(j.grab().save(Pasta() + "/diagrama_ao_vivo.png"));

    ProjetoBloco b(&grupo, "B", "d", QString::fromUtf8("1.0¿1"), opcoes.get());
    b.CriarDocumentosNovos();
    dgr::Desenho* w = b.GetDesenho()->MudarDesenho(*b.GetDesenho()->GetProjeto()->Licenciar(Ato::Editar));
    auto* corpo = w->Adicionar(std::make_unique<dgr::Bloco>());
    corpo->SetLimites(QRectF(40, 40, 96, 64));
    corpo->SetTextoCelula(0, "PID");
    auto* c = w->Adicionar(std::make_unique<OziCirculo>());
    c->SetLimites(QRectF(160, 40, 48, 48));
    b.MudarVars(*b.Licenciar(Ato::Variaveis)).AddVar("x", tvFloat, tvbEntrada, "0", -1, "");
    auto* k = w->Adicionar(std::make_unique<OziLink>());
    // A 14 by 14 square at (33, 65) has its centre at (40, 72), which is the middle of the left
    // edge of the body above: x = 40 and y = 40 + 64 / 2.
    k->SetLimites(QRectF(33, 65, 14, 14));
    k->SetNomeVar("x");
    k->SetPosTexto(ptxDireita);
    // Runs after both the variable "x" and the link named "x" exist, since it has to match one
    // with the other.
    b.AssociarLinks(*b.Licenciar(Ato::Editar));
    auto* t = w->Adicionar(std::make_unique<OziTriangulo>());
    t->SetLimites(QRectF(232, 40, 48, 48));
    auto* arco = w->Adicionar(std::make_unique<dgr::Arco>());
    arco->SetPontos({{40, 140}, {120, 180}, {200, 140}});
    TFormDiagramaBloco jb(nullptr, b.GetDesenho());
    jb.resize(480, 320);
    jb.show();
    QApplication::processEvents();
    EXPECT_TRUE(jb.grab().save(Pasta() + "/desenho_bloco.png"));
}

} // namespace
