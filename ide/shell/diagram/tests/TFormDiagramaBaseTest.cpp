// The diagram editor base: insertion tools, names of copies, snapping, the connection rule, keys,
// zoom box, menus and the library drop.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "AmostraEditorDiagrama.h"
#include "ListaLabels.h"
#include "MudarDesenho.h"
#include "OziCirculo.h"
#include "OziPoligono.h"
#include "OziTexto.h"
#include "TFormDiagramaBloco.h"
#include "TFormDiagramaExe.h"
#include "Textos.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

// The main window as the editors see it.
struct Principal {
    // Number of the armed tool, 0 for none. The tests write it and the window reads it through
    // itemInsercao.
    int item = 0;
    int limpezas = 0;
    int duplicacoes = 0;
    // The lambdas capture `this`, so the Principal must outlive each window given its services. As
    // a fixture member it does, because the windows are locals of the tests. The counters let a
    // test see that a request reached the main window without doing any real clipboard work.
    TFormDiagramaBase::Servicos Servicos() {
        TFormDiagramaBase::Servicos s;
        s.itemInsercao = [this] { return item; };
        s.cancelarInsercao = [this] { item = 0; };
        s.arrastar = [] { return false; };
        s.limparAreaTransferencia = [this] { ++limpezas; };
        s.duplicarSelecao = [this] { ++duplicacoes; };
        s.verificarAreaTransferencia = [](dgr::Controle*) {};
        return s;
    }
};

// Tests check the editor base through its two concrete windows, one for equipment diagrams and one
// for block drawings. They reach it by events on the viewport, by calling the hooks the window
// puts in the drawing and view, or by its static functions, whichever is the shortest way to the
// rule under test. `principal` stands for the main window and is new for each test, so its
// counters start at 0.
class EditorBase : public ::testing::Test, public AmostraEditorDiagrama {
protected:
    // Places a block through the document, with no drop and no window. The name must be in the
    // sample library, as the found block is dereferenced at once.
    BlocoProjetoExe* Colocar(Diagrama* d, const char* bloco, double x, double y) {
        return d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), static_cast<int>(x),
                               static_cast<int>(y), *bib->GetBlocoPorArquivo(QStringLiteral("A\\%1.bin").arg(bloco)),
                               false);
    }
    // The release falls 24 pixels to the right of the press with no move in between, so a tool
    // that takes two points gets two different ones, while the press alone fixes where the shape
    // starts.
    static void Clicar(TFormDiagramaBase& j, QPointF desenho) {
        QWidget* v = j.Vista()->viewport();
        const QPoint p = j.Vista()->ParaVista(desenho);
        Mouse(v, QEvent::MouseMove, p, Qt::NoButton);
        Mouse(v, QEvent::MouseButtonPress, p, Qt::LeftButton);
        Mouse(v, QEvent::MouseButtonRelease, p + QPoint(24, 0), Qt::NoButton);
    }
    // `botoes` is the state after the event, as Qt defines it: LeftButton for a press, NoButton
    // for a release. The causing button follows from the type.
    static void Mouse(QWidget* v, QEvent::Type tipo, QPoint p, Qt::MouseButtons botoes) {
        const Qt::MouseButton botao = tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(tipo, QPointF(p), QPointF(v->mapToGlobal(p)), botao, botoes, Qt::NoModifier);
        QCoreApplication::sendEvent(v, &e);
    }
    Principal principal;
    // Running number that keeps diagram names apart where they are cut from case names; see the
    // library drop table.
    int d_ = 0;
};

// The project keeps using the group and options of `a`, so it must be destroyed before the
// fixture. The caller owns the project, and the drawing obtained from it lives only as long as it
// does. Its variable "x" is a Bit input.
std::unique_ptr<ProjetoBloco> NovoProjetoBloco(AmostraEditorDiagrama& a) {
    auto p = std::make_unique<ProjetoBloco>(&a.grupo, "B", "d", QString::fromUtf8("1.0¿1"), a.opcoes.get());
    p->CriarDocumentosNovos();
    p->MudarVars(*p->Licenciar(Ato::Variaveis)).AddVar("x", tvBit, tvbEntrada, "0", -1, "");
    return p;
}

TEST_F(EditorBase, EachToolInsertsItsShapeOnlyWhereAllowedAndThenDisarms) {
    struct Caso {
        int item;
        const char* exe;   // class inserted into an equipment diagram, "" none
        const char* bloco; // class inserted into a block drawing, "" none
    };
    // One row per tool number, tried in both kinds of window. Only tool 5 works in both; every
    // other row has one empty column, so each of those tools is also tested being refused.
    const Caso casos[] = {
        {1, "OziLinha", ""},         {2, "OziLabel", ""}, {3, "OziGroupBox", ""}, {4, "", "Bloco"},
        {5, "OziTexto", "OziTexto"}, {6, "", "OziLink"},  {7, "", "OziCirculo"},  {8, "", "OziTriangulo"},
        {9, "", "OziImagem"},        {10, "", "Linha"},   {11, "", "Arco"},       {12, "", "Bezier"},
    };
    QImage figura(8, 8, QImage::Format_RGB32);
    figura.fill(Qt::red);
    const QString png = pasta + "/f.png";
    ASSERT_TRUE(figura.save(png));
    // The image tool asks for a file, so the scripted dialog answers with the picture just saved
    // and no real dialog opens.
    dialogos.abrir = [&](const QString&, const QString&) { return png; };
    auto bloco = NovoProjetoBloco(*this);
    for (const Caso& c : casos) {
        for (const bool equipamento : {true, false}) {
            SCOPED_TRACE(testing::Message() << "item " << c.item << (equipamento ? " equipment" : " block"));
            // Each equipment case gets a new diagram, but all block cases share one drawing whose
            // shapes pile up from row to row. That is why the control count is taken anew for
            // every case.
            Diagrama* d = equipamento ? NovoDiagrama(QStringLiteral("D%1").arg(c.item)) : bloco->GetDesenho();
            std::unique_ptr<TFormDiagramaBase> j;
            if (equipamento)
                j = std::make_unique<TFormDiagramaExe>(nullptr, d, principal.Servicos());
            else
                j = std::make_unique<TFormDiagramaBloco>(nullptr, d, principal.Servicos());
            j->resize(600, 500);
            j->show();
            const int antes = d->GetDesenho()->NumControles();
            principal.item = c.item;
            Clicar(*j, {100, 100});
            const QString esperado = QString::fromLatin1(equipamento ? c.exe : c.bloco);
            if (esperado.isEmpty()) {
                EXPECT_EQ(d->GetDesenho()->NumControles(), antes);
                // The tool is still armed at this point; the next case overwrites `item`, so
                // nothing carries over.
                EXPECT_EQ(principal.item, c.item) << "a refused tool stays armed";
                continue;
            }
            ASSERT_EQ(d->GetDesenho()->NumControles(), antes + 1);
            // A new control goes to the end of the list, so its index equals the old count: with 3
            // controls before, it is control 3.
            EXPECT_EQ(d->GetDesenho()->ControleIndice(antes)->NomeClasse(), esperado);
            EXPECT_EQ(principal.item, 0) << "one insertion per tool press";
            EXPECT_TRUE(d->GetModificado());
        }
    }
}

TEST_F(EditorBase, PastedCopiesGetClassAndGuidNames) {
    GuidsFixos guids;
    // The number 1 written as 32 hexadecimal digits, that is 31 zeros and a 1: the first value
    // expected from the fixed generator after its counter is set to 0.
    const QString guid = QStringLiteral("%1").arg(1, 32, 16, QChar(u'0')).toUpper();
    struct Caso {
        const char* nome;
        bool renomeado;
    };
    // The rows mark the edges of the rule: text must follow "_copy", it need not be digits, and
    // both the underscore and the full word are required. "Texto_copy" has nothing after the mark
    // and keeps its name.
    const Caso casos[] = {{"Texto_copy0001", true},
                          {"Texto_copy", false},
                          {"a_copyXYZW", true},
                          {"Texto_cop0001", false},
                          {"copy0001", false}};
    Diagrama* d = NovoDiagrama("D");
    TFormDiagramaExe j(nullptr, d, principal.Servicos());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Restarts the generator for each row, so every renamed control is expected to get the
        // same GUID whatever the earlier rows used up.
        guids.n = 0;
        auto* t = Mudar(d)->Adicionar(std::make_unique<OziTexto>());
        t->SetNome(QString::fromLatin1(c.nome));
        // The hook looks at the name the control already has, so it is called after SetNome. The
        // window above must exist, since it supplies the hook.
        Mudar(d)->ganchos.inserido(t);
        // The new name starts with the class and not with the old prefix: "a_copyXYZW" becomes
        // "OziTexto_" and the GUID.
        EXPECT_EQ(t->Nome(), c.renomeado ? QStringLiteral("OziTexto_") + guid : QString::fromLatin1(c.nome));
        Mudar(d)->Remover(t);
    }
}

TEST_F(EditorBase, NewLineEndsAndShapesSnapDownToTheGrid) {
    struct Caso {
        QPointF de, para;
    };
    // The grid step is 8 and each coordinate goes down to a multiple of it: 37.6 gives 32 and
    // 15.99 gives 8. Down means towards minus infinity, so -3.5 gives -8 and not 0, while exact
    // multiples such as 32 or -8 stay.
    const Caso casos[] = {{{37.6, 21.2}, {32, 16}},
                          {{32, 16}, {32, 16}},
                          {{7.9, 0.5}, {0, 0}},
                          {{-3.5, -8}, {-8, -8}},
                          {{8, 15.99}, {8, 8}}};
    for (const Caso& c : casos)
        EXPECT_EQ(TFormDiagramaBase::AlinharPonto(c.de), c.para) << c.de.x() << "," << c.de.y();

    Diagrama* d = NovoDiagrama("D");
    TFormDiagramaExe j(nullptr, d, principal.Servicos());
    auto* l = Mudar(d)->Adicionar(std::make_unique<OziLinha>());
    l->SetPontos({{0, 0}, {37.6, 21.2}});
    // Calling the hook by hand stands for the end of an insertion. It both snaps the far end, from
    // (37.6, 21.2) to (32, 16), and leaves the line in the document's list.
    Mudar(d)->ganchos.inserido(l);
    EXPECT_EQ(l->PontoExtremo(dgr::ExtremoDestino), QPointF(32, 16));
    ASSERT_EQ(d->GetLinhas().size(), 1u) << "the document lists the new line";
    EXPECT_EQ(d->GetLinhas()[0], l);

    auto bloco = NovoProjetoBloco(*this);
    TFormDiagramaBloco jb(nullptr, bloco->GetDesenho(), principal.Servicos());
    auto* c = Mudar(bloco->GetDesenho())->Adicionar(std::make_unique<OziCirculo>());
    // For a shape it is the top left corner that snaps: (37, 21) goes to (32, 16).
    c->SetLimites(QRectF(37, 21, 96, 96));
    Mudar(bloco->GetDesenho())->ganchos.inserido(c);
    EXPECT_EQ(c->Limites().topLeft(), QPointF(32, 16));
}

TEST_F(EditorBase, ConnectionRuleTable) {
    Diagrama* d = NovoDiagrama("D");
    dgr::Desenho* w = Mudar(d);
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    BlocoProjetoExe* soma = Colocar(d, "soma", 200, 0);
    BlocoProjetoExe* usa = Colocar(d, "usa", 400, 0);
    // The block gives its link read-only, and Alteravel returns the changeable control of the same
    // drawing, which the rule and Ligar need.
    auto ponto = [w](BlocoProjetoExe* b, const char* v) {
        return static_cast<OziLink*>(w->Alteravel(b->GetLinkPorVar(QString::fromLatin1(v))))->GetLinkPoint();
    };
    auto* label1 = w->Adicionar(std::make_unique<OziLabel>());
    auto* label2 = w->Adicionar(std::make_unique<OziLabel>());
    // usa.x already has its line.
    Ligar(w, ponto(gera, "q"), ponto(usa, "x"));
    struct Caso {
        const char* nome;
        dgr::PontoLigacao* a;
        dgr::PontoLigacao* b;
        bool aceito;
    };
    // Covers both directions of a connection, because the user may start the line at either end.
    // The rows only ask the rule and connect nothing, so a link such as soma.e can appear in
    // several rows and still count as free; usa.x is the one input occupied beforehand.
    const Caso casos[] = {
        {"output to free input of the same format", ponto(gera, "q"), ponto(soma, "e"), true},
        {"input to output", ponto(soma, "e"), ponto(gera, "q"), true},
        {"output to an input that has a line", ponto(gera, "q"), ponto(usa, "x"), false},
        {"output to an input of another format", ponto(gera, "n"), ponto(soma, "e"), false},
        {"output to output", ponto(gera, "q"), ponto(soma, "s"), false},
        {"input to input", ponto(soma, "e"), ponto(usa, "x"), false},
        {"output to label", ponto(gera, "q"), label1->GetLinkPoint(), true},
        {"input to label", ponto(soma, "a"), label1->GetLinkPoint(), true},
        {"label to input", label1->GetLinkPoint(), ponto(soma, "a"), true},
        {"label to label", label1->GetLinkPoint(), label2->GetLinkPoint(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        OziLinha linha;
        // The last argument is the answer already given by the kit, passed here as the opposite of
        // the expected one. A rule that merely handed it through would fail every row.
        EXPECT_EQ(TFormDiagramaBase::AceitarLigacao(&linha, c.a, c.b, !c.aceito), c.aceito);
    }
    // The rule is for connections only: other lines and free ends keep the kit's answer.
    dgr::Linha kit;
    // Two outputs would be refused for an OziLinha, but this is a plain kit line, so the kit's
    // true comes back.
    EXPECT_TRUE(TFormDiagramaBase::AceitarLigacao(&kit, ponto(gera, "q"), ponto(gera, "n"), true));
    OziLinha solta;
    // With one end free there is nothing to judge, so the kit's false comes back.
    EXPECT_FALSE(TFormDiagramaBase::AceitarLigacao(&solta, ponto(gera, "q"), nullptr, false));
}

TEST_F(EditorBase, KeyTable) {
    Diagrama* d = NovoDiagrama("D");
    TFormDiagramaExe j(nullptr, d, principal.Servicos());
    j.resize(600, 500);
    j.show();
    dgr::Desenho* w = Mudar(d);
    auto* texto = w->Adicionar(std::make_unique<OziTexto>());
    auto* label = w->Adicionar(std::make_unique<OziLabel>());
    struct Caso {
        const char* nome;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        std::function<void()> preparar;
        std::function<void()> conferir;
    };
    // The rows run in order on one window and build on each other: the second D expects a count of
    // 2, F2 needs the text selected by the Ctrl+Right row, and Delete has to close the edit that
    // F2 opened. A new row in the middle must leave this state as it found it.
    const Caso casos[] = {
        {"Esc empties the clipboard", Qt::Key_Escape, {}, [] {}, [&] { EXPECT_EQ(principal.limpezas, 1); }},
        {"D duplicates", Qt::Key_D, {}, [] {}, [&] { EXPECT_EQ(principal.duplicacoes, 1); }},
        {"Shift+D duplicates too", Qt::Key_D, Qt::ShiftModifier, [] {},
         [&] { EXPECT_EQ(principal.duplicacoes, 2); }},
        {"Ctrl+0 resets the zoom", Qt::Key_0, Qt::ControlModifier, [&] { j.Vista()->SetZoom(200); },
         [&] { EXPECT_EQ(j.Vista()->Zoom(), 100); }},
        {"Ctrl+keypad 0 resets the zoom", Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier,
         [&] { j.Vista()->SetZoom(200); }, [&] { EXPECT_EQ(j.Vista()->Zoom(), 100); }},
        {"Ctrl+Shift+0 does not", Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier,
         [&] { j.Vista()->SetZoom(200); }, [&] { EXPECT_EQ(j.Vista()->Zoom(), 200); }},
        {"Ctrl+Right moves and modifies", Qt::Key_Right, Qt::ControlModifier,
         [&] {
             // Clears the flag first, since adding the shapes may already have set it; only then
             // does the later check prove that the key press modified the document.
             d->SetModificado(false);
             w->DesselecionarTudo();
             w->Selecionar(texto);
         },
         [&] {
             // One press moves the text by a single unit, from 0 to 1, and not by a grid step of
             // 8.
             EXPECT_EQ(texto->Limites().left(), 1);
             EXPECT_TRUE(d->GetModificado());
         }},
        {"F2 edits a lone text", Qt::Key_F2, {}, [] {}, [&] { EXPECT_TRUE(j.Vista()->EditandoTexto()); }},
        {"Delete removes the selection",
         Qt::Key_Delete,
         {},
         [&] {
             // Ends the text edit left open by the F2 row, so that Delete acts on the selected
             // shape and not on the text being typed.
             j.Vista()->TerminarEdicao(false);
             w->DesselecionarTudo();
             w->Selecionar(label);
         },
         [&] {
             EXPECT_EQ(w->IndiceDe(label), -1);
             EXPECT_TRUE(d->GetLabels().empty());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparar();
        // The key goes to the view, not to the window, as it would with the focus on the drawing.
        QTest::keyClick(j.Vista(), c.tecla, c.mods);
        c.conferir();
    }
}

TEST_F(EditorBase, ZoomBoxAppliesIntegersAndShowsTheZoomAgainOtherwise) {
    Diagrama* d = NovoDiagrama("D");
    TFormDiagramaExe j(nullptr, d, principal.Servicos());
    j.show();
    // Text that is not an integer must change nothing, and the box must go back to the zoom in
    // force, here 100.
    j.cboxZoom->setCurrentText("abc");
    QTest::keyClick(j.cboxZoom->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(j.cboxZoom->currentText(), "100");
    EXPECT_EQ(j.Vista()->Zoom(), 100);
    // Qt emits activated only when a user picks an entry, so the test emits it itself; setting the
    // index from code would not trigger it.
    emit j.cboxZoom->activated(j.cboxZoom->findText("200"));
    EXPECT_EQ(j.Vista()->Zoom(), 200);
    j.cboxZoom->setCurrentText("50");
    QTest::keyClick(j.cboxZoom->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(j.Vista()->Zoom(), 50);
    // The opposite direction: the zoom is changed in the view and the box has to show it.
    j.Vista()->SetZoom(75);
    EXPECT_EQ(j.cboxZoom->currentText(), "75") << "the box follows the drawing's zoom";
}

TEST_F(EditorBase, LibraryDropTable) {
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QMimeData>()> dados;
        bool colocado;
        // Full text of the expected error box; empty means that no box may appear, even if the
        // drop is refused.
        QString erro;
    };
    const QString cabeca = Texto(textos::kModulosNaoSuportados);
    // A refusal is explained only when the block needs modules the equipment does not support: the
    // message is the heading and then one module per line. A loaded module appears under its
    // title, "Modbus mestre", and one that no package has under the name the block gives, "zzz".
    // An unknown path and a plain text drag are refused silently.
    const Caso casos[] = {
        {"supported module", [] { return Arraste("soma"); }, true, {}},
        {"IDE-only module the equipment does not list", [] { return Arraste("usa"); }, true, {}},
        {"loaded module the equipment does not list", [] { return Arraste("modbus"); }, false,
         cabeca + "Modbus mestre\r\n"},
        {"module no package has", [] { return Arraste("estranho"); }, false, cabeca + "zzz\r\n"},
        {"a path the library does not hold", [] { return Arraste("nada"); }, false, {}},
        {"a plain text drag",
         [] {
             auto m = std::make_unique<QMimeData>();
             m->setText("A\\soma.bin");
             return m;
         },
         false,
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.caixas.clear();
        // Eight letters of the case name alone could clash between rows, so the counter is added:
        // the first row gives "supporte0".
        Diagrama* d = NovoDiagrama(QString::fromLatin1(c.nome).left(8) + QString::number(d_++));
        TFormDiagramaExe j(nullptr, d, principal.Servicos());
        const auto dados = c.dados();
        EXPECT_EQ(j.Soltar(dados.get(), {200, 120}), c.colocado);
        EXPECT_EQ(d->GetNumBlocos(), c.colocado ? 1 : 0);
        if (c.colocado) {
            const QPointF centro = d->GetBloco(0)->GetGrupo()->Limites().center();
            // The block is centred on the drop point. Up to 8 units of difference are allowed on
            // each axis, one grid step, because the position is aligned.
            EXPECT_LE(std::abs(centro.x() - 200), 8);
            EXPECT_LE(std::abs(centro.y() - 120), 8);
        }
        const std::vector<DialogosRoteiro::Caixa> caixas =
            c.erro.isEmpty() ? std::vector<DialogosRoteiro::Caixa>{}
                             : std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, c.erro}};
        EXPECT_EQ(dialogos.caixas, caixas);
    }
    // A block drawing takes no library blocks.
    auto bloco = NovoProjetoBloco(*this);
    TFormDiagramaBloco jb(nullptr, bloco->GetDesenho(), principal.Servicos());
    // Here the refusal comes while the drag is being judged, so no drop is needed to test it.
    EXPECT_FALSE(jb.AceitaArraste(Arraste("soma").get()));
}

TEST_F(EditorBase, TurnIntoBlockMergesOnlyTheSelectedLines) {
    auto bloco = NovoProjetoBloco(*this);
    dgr::Desenho* w = Mudar(bloco->GetDesenho());
    TFormDiagramaBloco j(nullptr, bloco->GetDesenho(), principal.Servicos());
    auto linha = [&](QPointF a, QPointF b) {
        auto* l = w->Adicionar(std::make_unique<dgr::Linha>());
        l->SetPontos({a, b});
        return l;
    };
    // The first two lines meet at (40, 0) and form an L that spans 40 by 40, which is exactly the
    // size expected of the polygon below. The third is far away and stays unselected, so it must
    // neither be removed nor widen the result.
    auto* l1 = linha({0, 0}, {40, 0});
    auto* l2 = linha({40, 0}, {40, 40});
    auto* outra = linha({200, 200}, {300, 300});
    w->Selecionar(l1);
    w->Selecionar(l2);
    j.TransformarEmBloco();
    EXPECT_EQ(w->IndiceDe(l1), -1);
    EXPECT_EQ(w->IndiceDe(l2), -1);
    EXPECT_GE(w->IndiceDe(outra), 0) << "an unselected line stays";
    int poligonos = 0;
    // Looks through all controls instead of just the last one, so a second polygon made by mistake
    // would also be counted.
    for (int i = 0; i < w->NumControles(); ++i)
        if (auto* p = dynamic_cast<OziPoligono*>(w->ControleIndice(i))) {
            ++poligonos;
            EXPECT_EQ(p->Limites(), QRectF(0, 0, 40, 40));
        }
    EXPECT_EQ(poligonos, 1);
}

TEST_F(EditorBase, AssociatedLabelsListTheGroupAndSelectTheChosenOne) {
    Diagrama* d1 = NovoDiagrama("D1");
    Diagrama* d2 = NovoDiagrama("D2");
    auto* a = Mudar(d1)->Adicionar(std::make_unique<OziLabel>());
    auto* b = Mudar(d2)->Adicionar(std::make_unique<OziLabel>());
    a->SetNomeLabel("T1");
    b->SetNomeLabel("T1");
    // Links the labels by name across the project's diagrams. It must come after both names are
    // set, or `a` would have no list and the assertion below would stop the test.
    exe->AtualizarLabels(*exe->Licenciar(Ato::Editar), nullptr, nullptr);
    ASSERT_TRUE(a->GetListaLabels());
    TFormDiagramaExe j(nullptr, d1, principal.Servicos());
    j.show();
    // Calls the view's context menu hook directly to make `a` the control the menu refers to;
    // PreencherLabelsAssociados then builds the submenu for that control.
    j.Vista()->ganchos.menuContexto(a, QPoint(10, 10));
    ASSERT_EQ(j.GetControleContexto(), a);
    j.PreencherLabelsAssociados();
    QStringList itens;
    for (QAction* x : j.miLabelsAssociados->actions())
        itens << x->text();
    // A label's group holds its namesakes.
    EXPECT_EQ(itens, (QStringList{"1 (D2)"}));
    j.miLabelsAssociados->actions().at(0)->trigger();
    // Choosing the entry moves the selection to a label in another diagram than the one the window
    // shows.
    EXPECT_TRUE(b->Selecionado());
    EXPECT_FALSE(a->Selecionado());
}

} // namespace

// Whoever holds the window reads its drawing const: edits ask Alterar, selection goes through the view.
template <class J>
concept DesenhoDaJanelaMuda = requires(const J& j) {
    // Only checked for whether it compiles and never run, so it does not matter if control 0
    // exists. It has to sit in a template: outside one, an invalid expression would be a compile
    // error instead of a false result.
    j.GetDesenho()->ControleIndice(0)->SetTag(0);
};
template <class J>
concept SelecaoPeloDesenhoDaJanela = requires(const J& j) {
    // Selecting through the window's drawing must not compile, because the drawing is handed out
    // const.
    j.GetDesenho()->SelecionarTudo();
};
template <class J>
concept ControleDoMenuMuda = requires(const J& j) {
    // The control under the context menu is read-only too, even though the menu's own actions work
    // on it.
    j.GetControleContexto()->SetTag(0);
};
template <class J>
concept SelecaoPelaVista = requires(const J& j) {
    // The view is the permitted way to select, and it accepts the const control that the window's
    // drawing returns.
    j.Vista()->SelecionarTudo();
    j.Vista()->Selecionar(j.GetDesenho()->ControleIndice(0));
};
template <class J>
concept EdicaoPedida = requires(J& j) {
    // Takes the window non-const, unlike the concepts above: asking for a changeable drawing is
    // itself an operation that a const window does not have to offer.
    j.Alterar()->ControleIndice(0)->SetTag(0);
};
// Fails the build, not a test run, if a signature change lets a holder of the window edit its
// drawing without Alterar. The two positive concepts guard the other side: they would turn false
// if the permitted ways stopped compiling.
static_assert(!DesenhoDaJanelaMuda<TFormDiagramaBase> && !SelecaoPeloDesenhoDaJanela<TFormDiagramaBase> &&
              !ControleDoMenuMuda<TFormDiagramaBase> && SelecaoPelaVista<TFormDiagramaBase> &&
              EdicaoPedida<TFormDiagramaBase>);
