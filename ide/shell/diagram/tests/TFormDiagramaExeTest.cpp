// The equipment diagram window: default and live values, removal bookkeeping, dialogs, keys and
// closing.
#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLibrary>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "AmostraEditorDiagrama.h"
#include "ApoioShell.h"
#include "CirculoErro.h"
#include "EditoresDiagrama.h"
#include "FormatoLink.h"
#include "GravadorPintura.h"
#include "ListaLabels.h"
#include "MudarDesenho.h"
#include "OziGroupBox.h"
#include "OziTexto.h"
#include "PacotesCarregados.h"
#include "ServicoPropriedadesFormas.h"
#include "TFormDiagramaExe.h"
#include "TMainForm.h"
#include "Textos.h"
#include "diagram/Grupo.h"
#include "diagram/TelaQt.h"
#include "diagram/VistaDesenho.h"

namespace {

// Tests the equipment diagram window on small diagrams made of the sample library's blocks. The
// usual path is to place blocks with Colocar, join their link points with Ligar, let
// AtualizarLabels work out labels and line formats, open a window, give blocks live values with
// SetValorDebug and announce them with ValoresAtualizados or Repintar. Results are read from
// recorded paints, from ValoresEmVista, from pixels on the screen or from the document itself. The
// text hook textoLista is static and shared by all windows, so the fixture sets it before each
// test and clears it after.
class EditorExe : public ::testing::Test, public AmostraEditorDiagrama {
protected:
    EditorExe() {
        // Knows a single entry: value 1 of the list estados becomes Ligado (1). Any other pair
        // comes back as it was, so 5 stays 5.
        TFormDiagramaExe::textoLista = [](const QString& lista, const QString& valor) {
            return lista == u"estados" && valor == u"1" ? QStringLiteral("Ligado (1)") : valor;
        };
    }
    // Also undoes a hook that a test put in place of the constructor's, so nothing leaks into the
    // next test.
    ~EditorExe() override { TFormDiagramaExe::textoLista = nullptr; }

    // The name is completed to a library path, so gera becomes A\gera.bin. The result is
    // dereferenced at once, so the library must hold that block. Coordinates lose their fraction.
    BlocoProjetoExe* Colocar(Diagrama* d, const char* bloco, double x, double y) {
        return d->InserirBloco(*d->GetProjeto()->Licenciar(Ato::Editar), static_cast<int>(x),
                               static_cast<int>(y), *bib->GetBlocoPorArquivo(QStringLiteral("A\\%1.bin").arg(bloco)),
                               false);
    }
    // Goes from the variable's name to its link, and through MudarForma of the owning diagram to a
    // link point that Ligar can change.
    static dgr::PontoLigacao* Ponto(BlocoProjetoExe* b, const char* v) {
        return MudarForma(b->GetDono(), b->GetLinkPorVar(QString::fromLatin1(v)))->GetLinkPoint();
    }
    // The label is moved by onde from where it is created, so onde is a displacement. The diagram
    // owns the label; the pointer returned is borrowed.
    static OziLabel* Label(Diagrama* d, const char* nome, QPointF onde) {
        auto* l = Mudar(d)->Adicionar(std::make_unique<OziLabel>());
        l->SetNomeLabel(QString::fromLatin1(nome));
        l->MoverPor(onde.x(), onde.y());
        return l;
    }
    // Source and target are both 4000 units square, so the scene is recorded at its own scale. It
    // covers -500 to 3500 on each axis; a shape placed beyond that would not be recorded.
    static GravadorPintura* Pintar(TFormDiagramaExe& j, GravadorPintura& g) {
        QPainter p(&g);
        j.Vista()->Cena()->render(&p, QRectF(0, 0, 4000, 4000), QRectF(-500, -500, 4000, 4000));
        return &g;
    }
};

// A Bit shows F for 0, T for 1 and nothing for any other text. The other types keep their text,
// apart from the decimal sign.
TEST(TextoPadrao, BitsAsTrueOrFalseOtherTypesAsTheyAre) {
    struct Caso {
        std::uint8_t tipo;
        const char* valor;
        const char* mostrado;
    };
    const Caso casos[] = {{tvBit, "0", "F"},     {tvBit, "1", "T"}, {tvBit, "2", ""},       {tvBit, "", ""},
                          {tvS32, "250", "250"}, {tvU8, "0", "0"},  {tvFloat, "2,5", "2,5"}};
    for (const Caso& c : casos) {
        const VarBloco v("v", c.tipo, tvbEntrada, "", -1, "");
        // The table writes decimals with a comma. The expected text takes the locale's sign, so
        // 2,5 is expected as 2.5 where the locale uses a point.
        EXPECT_EQ(TFormDiagramaExe::TextoPadrao(&v, c.valor),
                  QString::fromLatin1(c.mostrado).replace(u',', QLocale().decimalPoint()))
            << int(c.tipo) << " " << c.valor;
    }
}

// Values beside the links: written at the block's own text size, each in a box beside its link,
// on the link's middle, the whole line of text (accents, parentheses, descenders) inside the box
// with a margin, whatever the link's height.
TEST(ValoresDiagrama, TextsAreWrittenWholeInsideBoxesBesideTheirLinks) {
    const QFont fonte = TFormDiagramaExe::FonteValores();
    EXPECT_EQ(fonte.pointSizeF(), 8);
    // The three links differ in height as well as width, so a box sized or centred from one fixed
    // link height would fail.
    for (const QRectF link : {QRectF(100, 100, 10, 10), QRectF(100, 100, 6, 6), QRectF(100, 100, 24, 24)})
        for (const char* texto :
             {"T", "F", "250", "-2147483648", "Desligado (F)", "WWWWWW", "3,14159265358979"})
            for (bool saida : {false, true}) {
                SCOPED_TRACE(testing::Message() << texto << " beside a link " << link.height() << " high");
                const QRectF caixa =
                    TFormDiagramaExe::CaixaValor(link, QString::fromLatin1(texto), saida, fonte);
                EXPECT_DOUBLE_EQ(caixa.center().y(), link.center().y());
                EXPECT_GE(caixa.height(), link.height() - 2);
                // The distance is taken from the link's far edge. For a link from 100 to 110 an
                // output's box starts at 100 + 16 = 116 and an input's ends at 110 - 16 = 94,
                // which leaves 6 units free on either side.
                EXPECT_EQ(saida ? caixa.left() : caixa.right(), saida ? link.left() + 16 : link.right() - 16);
                // At least 6 units for each character: the 11 characters of -2147483648 need a box
                // 66 units wide or more.
                EXPECT_GE(caixa.width(), 6.0 * std::strlen(texto));
                const QRectF escrito = TFormDiagramaExe::AreaTexto(caixa, QString::fromLatin1(texto), fonte);
                EXPECT_EQ(escrito.height(), QFontMetricsF(fonte).height())
                    << "not made smaller to fit the box";
                // The box is shrunk by 0.9 on each side before the check, so text that merely
                // touches the border fails.
                EXPECT_TRUE(caixa.adjusted(0.9, 0.9, -0.9, -0.9).contains(escrito))
                    << "text " << escrito.top() << ".." << escrito.bottom() << " in a box " << caixa.top()
                    << ".." << caixa.bottom();
            }
}

// Of soma's two inputs, a has the default 250 and e the default T. Joining a to gera.n must remove
// 250 from the paint and leave T, without debugging being on.
TEST_F(EditorExe, DefaultValuesStandBesideUnconnectedInputsOnly) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    BlocoProjetoExe* soma = Colocar(d, "soma", 200, 0);
    TFormDiagramaExe j(nullptr, d);
    GravadorPintura antes;
    Pintar(j, antes);
    EXPECT_EQ(antes.Contar("250"), 1);
    EXPECT_EQ(antes.Contar("T"), 1);
    Ligar(Mudar(d), Ponto(gera, "n"), Ponto(soma, "a"));
    // A second recorder keeps the texts of the first paint out of these counts.
    GravadorPintura depois;
    Pintar(j, depois);
    EXPECT_EQ(depois.Contar("250"), 0) << "a connected input shows no default";
    EXPECT_EQ(depois.Contar("T"), 1);
}

// Checks where a link's live text comes from: the block's own value for an output, the source's
// value for a connected input, and the default for an unconnected one.
TEST_F(EditorExe, LiveSourceCases) {
    Diagrama* d1 = NovoDiagrama("D1");
    Diagrama* d2 = NovoDiagrama("D2");
    BlocoProjetoExe* gera = Colocar(d1, "gera", 0, 0);
    BlocoProjetoExe* soma = Colocar(d1, "soma", 200, 0);
    BlocoProjetoExe* usa = Colocar(d2, "usa", 200, 0);
    BlocoProjetoExe* soma2 = Colocar(d2, "soma", 400, 0);
    Ligar(Mudar(d1), Ponto(gera, "n"), Ponto(soma, "a"));
    // gera.q feeds the label "L" of D1; "L" of D2 feeds usa.x. "M" of D2 has no source.
    Ligar(Mudar(d1), Ponto(gera, "q"), Label(d1, "L", {100, 100})->GetLinkPoint());
    Ligar(Mudar(d2), Label(d2, "L", {0, 100})->GetLinkPoint(), Ponto(usa, "x"));
    Ligar(Mudar(d2), Label(d2, "M", {0, 200})->GetLinkPoint(), Ponto(soma2, "e"));
    // Labels are matched across the project's diagrams here. Without it usa.x in D2 could not be
    // traced back to gera.q in D1.
    exe->AtualizarLabels(*exe->Licenciar(Ato::Editar), nullptr, nullptr);
    // Values are given to outputs alone. Every input's text below therefore has to be found
    // through a line, a label or a default.
    gera->SetValorDebug("q", "T");
    gera->SetValorDebug("n", "1");
    soma->SetValorDebug("s", "erro");
    TFormDiagramaExe j1(nullptr, d1);
    TFormDiagramaExe j2(nullptr, d2);
    struct Caso {
        const char* nome;
        TFormDiagramaExe* janela;
        BlocoProjetoExe* bloco;
        const char* var;
        // No value at all means there is nothing to show, which is not the same as showing an
        // empty text.
        std::optional<QString> texto;
    };
    // For soma.a the window follows the line to gera.n, reads 1 and passes it through the list,
    // giving Ligado (1). For usa.x it goes through both labels named L to gera.q and gets T.
    const Caso casos[] = {
        {"output with its debug-as list", &j1, gera, "n", QStringLiteral("Ligado (1)")},
        {"Bool output", &j1, gera, "q", QStringLiteral("T")},
        {"failed read", &j1, soma, "s", QStringLiteral("erro")},
        {"input fed by a line", &j1, soma, "a", QStringLiteral("Ligado (1)")},
        {"input fed through a label of another diagram", &j2, usa, "x", QStringLiteral("T")},
        {"unconnected Bit input shows its default", &j1, soma, "e", QStringLiteral("T")},
        {"unconnected S32 input", &j2, usa, "v", QStringLiteral("7")},
        {"label group without a source", &j2, soma2, "e", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.janela->TextoValorDebug(c.bloco, c.bloco->GetLinkPorVar(c.var)), c.texto);
    }
    gera->SetValorDebug("n", "5");
    EXPECT_EQ(j1.TextoValorDebug(gera, gera->GetLinkPorVar("n")), QStringLiteral("5"))
        << "a value the list lacks";

    // Painted once per link, however many members the block's group has; nothing for no source.
    j2.SetModoDebug(true);
    GravadorPintura g;
    Pintar(j2, g);
    // The 7 is the default of usa.v and the T is the value usa.x gets from D1. The input soma2.e,
    // fed by a label without a source, adds no second T.
    EXPECT_EQ(g.Contar("7"), 1);
    EXPECT_EQ(g.Contar("T"), 1);
}

TEST_F(EditorExe, TrueBoolOutputsDrawThickLinesWhileDebugging) {
    // Shown plain or through a debug-as list, a true Bool is true.
    TFormDiagramaExe::textoLista = [](const QString& lista, const QString& valor) {
        // With this list the shown text is Ligado (T), no longer T. The thick line must therefore
        // depend on the value read, not on the text displayed.
        return lista == u"logico"
                   ? (valor == u"T" ? QStringLiteral("Ligado (T)") : QStringLiteral("Desligado (F)"))
                   : valor;
    };
    for (const char* lista : {"", "logico"}) {
        SCOPED_TRACE(lista);
        Diagrama* d = NovoDiagrama(QStringLiteral("D") + QString::fromLatin1(lista));
        BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
        BlocoProjetoExe* soma = Colocar(d, "soma", 200, 0);
        // The list is set on the library's definition of the block, not on the placed one. In the
        // first round it is empty and the value is shown plain.
        bib->GetBlocoPorArquivo(gera->GetCaminho())->vars.GetVar("q")->debug_as = QString::fromLatin1(lista);
        OziLinha* l = Ligar(Mudar(d), Ponto(gera, "q"), Ponto(soma, "e"));
        exe->AtualizarLabels(*exe->Licenciar(Ato::Editar), nullptr, nullptr);
        // Asserted first because the widths below concern Bool lines, and the line has its format
        // from AtualizarLabels.
        ASSERT_EQ(l->GetFormato(), lktBool);
        TFormDiagramaExe j(nullptr, d);
        gera->SetValorDebug("q", "T");
        j.SetModoDebug(true);
        // A true Bool is drawn 4 wide while debugging, and a false one 2.
        EXPECT_EQ(l->CanetaControle().largura, 4);
        gera->SetValorDebug("q", "F");
        // The new value is stored in the block, so the window has to be told before the line's
        // width is read again.
        j.Repintar();
        EXPECT_EQ(l->CanetaControle().largura, 2);
        gera->SetValorDebug("q", "T");
        j.Repintar();
        EXPECT_EQ(l->CanetaControle().largura, 4);
        // The same after a read.
        gera->SetValorDebug("q", "F");
        j.ValoresAtualizados();
        EXPECT_EQ(l->CanetaControle().largura, 2);
        gera->SetValorDebug("q", "T");
        j.ValoresAtualizados();
        EXPECT_EQ(l->CanetaControle().largura, 4);
        // The value of q is still T here. The width must fall back to 2 because debugging ended,
        // not because the value changed.
        j.SetModoDebug(false);
        EXPECT_EQ(l->CanetaControle().largura, 2);
        EXPECT_FALSE(l->GetAoVivo());
    }
}

// The paints of a widget: the area they covered.
struct RegiaoPintada : QObject {
    // Grows with each paint until a test clears it, so paints that are split into several events
    // still add up.
    QRegion regiao;
    // Returning false lets the event go on to the widget, which is painted as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            regiao += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// Facing boxes never cover each other: an input fed straight by an output leaves its value to the
// output's box where the two would meet.
TEST_F(EditorExe, FacingBoxesNeverCoverEachOther) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    BlocoProjetoExe* soma = Colocar(d, "soma", 150, 16); // its input a on the row of gera.n
    // This line is what allows the input's box to be dropped: a and n show the same value, so
    // nothing is lost when one box stands for both.
    Ligar(Mudar(d), Ponto(gera, "n"), Ponto(soma, "a"));
    exe->AtualizarLabels(*exe->Licenciar(Ato::Editar), nullptr, nullptr);
    TFormDiagramaExe j(nullptr, d);
    j.resize(800, 600);
    j.show();
    j.SetModoDebug(true);
    const OziLink* n = gera->GetLinkPorVar("n");
    const OziLink* a = soma->GetLinkPorVar("a");
    // entradaMostrada says whether the input keeps its own box. With 7 or 123 both boxes fit
    // between the blocks; with ten digits or more they would meet.
    const struct {
        const char* valor;
        bool entradaMostrada;
    } casos[] = {{"7", true}, {"123", true}, {"1234567890", false}, {"-2147483648", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        gera->SetValorDebug("n", c.valor);
        j.ValoresAtualizados();
        const std::vector<TFormDiagramaExe::ValorEmVista> vistos = j.ValoresEmVista();
        const auto de = [&](const OziLink* l) {
            return std::count_if(vistos.begin(), vistos.end(), [&](const auto& v) { return v.link == l; });
        };
        // The output's box must be there in each case, so the input is the one that gives way.
        EXPECT_EQ(de(n), 1);
        EXPECT_EQ(de(a), c.entradaMostrada ? 1 : 0) << n->Limites().right() << " to " << a->Limites().left();
        // Both loops run over the same vector, so comparing addresses is enough to skip a box
        // against itself.
        for (const auto& v : vistos)
            for (const auto& w : vistos)
                EXPECT_TRUE(&v == &w || !v.caixa.intersects(w.caixa))
                    << v.texto.toStdString() << " over " << w.texto.toStdString();
    }
}

// An output's value before the next block: whole where its box has room up to that block's link
// point, else with fewer digits (an exponent), never over that block, its link points or their
// names; a text that is no number stays whole.
TEST_F(EditorExe, AValueTooLongForItsRoomIsShortenedNotLaidOverTheNextBlock) {
    // The same -2147483648 stays whole with the blocks 220 apart and is shortened at 150, so the
    // room decides and not the length alone. The text erro stays whole at 150.
    const struct {
        double distancia; // from one block's left to the next's
        const char* valor;
        bool inteiro;
    } casos[] = {
        {150, "7", true},
        {220, "-2147483648", true},
        {150, "-2147483648", false},
        {150, "3,3961514E+38", false},
        {130, "3478081280,0", false},
        {150, "erro", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.valor << " with " << c.distancia << " units");
        // The position in the table gives each case a diagram of its own, from D0 to D5, so blocks
        // of earlier cases are not in the way.
        Diagrama* d = NovoDiagrama(QStringLiteral("D%1").arg(&c - casos));
        BlocoProjetoExe* antes = Colocar(d, "soma", 0, 0);
        BlocoProjetoExe* depois = Colocar(d, "soma", c.distancia, 0);
        TFormDiagramaExe j(nullptr, d);
        j.resize(800, 600);
        j.show();
        j.SetModoDebug(true);
        antes->SetValorDebug("s", QString::fromLatin1(c.valor));
        j.ValoresAtualizados();
        const OziLink* s = antes->GetLinkPorVar("s");
        const std::vector<TFormDiagramaExe::ValorEmVista> vistos = j.ValoresEmVista();
        const auto v = std::find_if(vistos.begin(), vistos.end(), [&](const auto& e) { return e.link == s; });
        ASSERT_NE(v, vistos.end());
        // The test asks whether the text changed, not which digits remain, so the shortening may
        // choose its own precision.
        EXPECT_EQ(v->texto == QLatin1String(c.valor), c.inteiro) << "shown as " << v->texto.toStdString();
        // The union of the next block's members other than links. Links and their names are
        // checked one by one below, so that a failure says which was covered.
        QRectF corpo;
        for (const dgr::Controle* m : depois->GetGrupo()->Membros())
            if (!dynamic_cast<const OziLink*>(m))
                corpo |= m->Limites();
        EXPECT_FALSE(v->caixa.intersects(corpo)) << v->texto.toStdString();
        for (int l = 0; l < depois->GetNumLinks(); ++l) {
            const OziLink* k = depois->GetLink(l);
            EXPECT_FALSE(v->caixa.intersects(k->Limites())) << v->texto.toStdString() << " over " << k->GetVar()->nome.toStdString();
            EXPECT_FALSE(v->caixa.intersects(TFormDiagramaExe::NomeDoLink(k)))
                << v->texto.toStdString() << " over the name " << k->GetVar()->nome.toStdString();
        }
    }
}

// A name written on the value's side of its link (an input's on its left, an output's on its
// right) stays readable: the value's box stands past it, outside a session and in it.
TEST(ValoresDiagrama, AValueStandsPastItsLinksNameOnItsSide) {
    const QFont fonte = TFormDiagramaExe::FonteValores();
    // Declared outside the loop because each link is handed its address.
    const VarBloco var("temperatura", tvFloat, tvbEntrada, "", -1, "");
    const struct {
        PosicaoTexto pos;
        bool saida;
        // True when the name is on the side where the value goes: left for an input, right for an
        // output. On the opposite side the box must stay where it is.
        bool afastada;
    } casos[] = {
        {ptxEsquerda, false, true},
        {ptxDireita, true, true},
        {ptxDireita, false, false},
        {ptxEsquerda, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.pos << (c.saida ? " output" : " input"));
        OziLink link;
        link.SetLimites(QRectF(200, 100, 10, 10));
        link.SetVar(&var);
        link.SetPosTexto(c.pos);
        const QRectF nome = TFormDiagramaExe::NomeDoLink(&link);
        // An empty rectangle intersects nothing, so without this the check below would pass with
        // no name to avoid.
        ASSERT_FALSE(nome.isEmpty());
        const QRectF parte = TFormDiagramaExe::CaixaValor(link.Limites(), "21,5", c.saida, fonte);
        const QRectF caixa = TFormDiagramaExe::CaixaValor(&link, "21,5", c.saida, fonte);
        EXPECT_FALSE(caixa.intersects(nome));
        EXPECT_EQ(caixa != parte, c.afastada) << "the box at " << caixa.left() << ", the name at " << nome.left();
        // The box is moved, not squeezed: width and height stay as the text needs them.
        EXPECT_EQ(caixa.size(), parte.size());
    }
}

// No two boxes meet, nor a box and a block. Where an output's box and a facing input's default
// would meet, the input's box leaves its row as little as frees it, never into the row of its
// block's other input; with room, every box stands where it belongs beside its link.
TEST_F(EditorExe, BoxesNeverMeetAndLeaveTheirPlaceOnlyForRoom) {
    // At 260 both columns of boxes fit and none may move. At 130 the value 4322 of gera.n comes up
    // against the default of an input facing it.
    const struct {
        const char* nome;
        double x; // of soma, gera at 0: soma's inputs face gera's outputs
        bool emSeusLugares;
    } casos[] = {{"room between the blocks", 260, true}, {"an output's box and facing defaults", 130, false}};
    const QFont fonte = TFormDiagramaExe::FonteValores();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Diagrama* d = NovoDiagrama(QString::fromLatin1(c.nome));
        BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
        BlocoProjetoExe* soma = Colocar(d, "soma", c.x, 0);
        exe->AtualizarLabels(*exe->Licenciar(Ato::Editar), nullptr, nullptr);
        TFormDiagramaExe j(nullptr, d);
        j.resize(800, 600);
        j.show();
        j.SetModoDebug(true);
        gera->SetValorDebug("q", "T");
        gera->SetValorDebug("n", "4322");
        j.ValoresAtualizados();
        const std::vector<TFormDiagramaExe::ValorEmVista> vistos = j.ValoresEmVista();
        const auto entrada = [](const OziLink* l) { return l->GetVar()->tipo_var_bloco == tvbEntrada; };
        // Where the box would stand if nothing were in its way, found from the link's rectangle
        // and the text alone. Inputs go to the left, outputs to the right.
        const auto lugar = [&](const OziLink* l, const QString& texto) {
            return TFormDiagramaExe::CaixaValor(l->Limites(), texto, !entrada(l), fonte);
        };
        // Looks up the same variable name in gera and compares links. With two blocks in the
        // diagram, a link that is not gera's is soma's.
        const auto blocoDe = [&](const OziLink* l) {
            return gera->GetLinkPorVar(l->GetVar()->nome) == l ? gera : soma;
        };
        bool movida = false;
        // Each of the four links must have exactly one box. Nothing is joined here, so an input's
        // default is its own information and may not be dropped to make room, unlike the value of
        // a connected input.
        for (const OziLink* l : {gera->GetLinkPorVar("q"), gera->GetLinkPorVar("n"), soma->GetLinkPorVar("a"),
                                 soma->GetLinkPorVar("e")})
            EXPECT_EQ(std::count_if(vistos.begin(), vistos.end(), [&](const auto& v) { return v.link == l; }),
                      1);
        for (const auto& v : vistos) {
            SCOPED_TRACE(v.texto.toStdString());
            const QRectF seu = lugar(v.link, v.texto);
            movida = movida || v.caixa != seu;
            if (c.emSeusLugares) {
                EXPECT_EQ(v.caixa, seu);
            }
            // On its link's side, near its row, clear of its block's other links' rows.
            EXPECT_EQ(v.caixa.left(), seu.left());
            EXPECT_EQ(v.caixa.right(), seu.right());
            // With both sides fixed, the box can move up or down only, by at most one and a half
            // times its height.
            EXPECT_LE(std::abs(v.caixa.center().y() - seu.center().y()), 1.5 * seu.height());
            const BlocoProjetoExe* dono = blocoDe(v.link);
            for (int i = 0; i < dono->GetNumLinks(); ++i) {
                const OziLink* outro = dono->GetLink(i);
                // The other link's row is measured with this value's text so that both boxes have
                // comparable heights. The comparison is strict, so boxes whose edges touch are
                // accepted.
                const QRectF linha = lugar(outro, v.texto);
                if (outro != v.link && entrada(outro) == entrada(v.link)) {
                    EXPECT_FALSE(v.caixa.top() < linha.bottom() && v.caixa.bottom() > linha.top())
                        << "in the row of " << outro->GetVar()->nome.toStdString();
                }
            }
            // The box is grown by one unit on each side first, so neighbours must keep a visible
            // gap as well as not overlap.
            for (const auto& w : vistos)
                EXPECT_TRUE(&v == &w || !v.caixa.adjusted(-1, -1, 1, 1).intersects(w.caixa))
                    << "meets " << w.texto.toStdString();
            for (const BlocoProjetoExe* b : {gera, soma})
                for (const dgr::Controle* m : b->GetGrupo()->Membros())
                    EXPECT_TRUE(dynamic_cast<const OziLink*>(m) || !m->Limites().intersects(v.caixa))
                        << "over a block";
        }
        // In the narrow case at least one box must really have moved. Otherwise the checks above
        // would pass without testing any displacement.
        EXPECT_NE(movida, c.emSeusLugares);
    }
}

// A box a longer value pushes from its place leaves nothing there on the screen, though the paint
// that put it there was the view's own and no read's.
TEST_F(EditorExe, ABoxPushedAwayLeavesNothingBehind) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    BlocoProjetoExe* soma = Colocar(d, "soma", 150, 0); // its default e faces gera.n
    TFormDiagramaExe j(nullptr, d);
    j.resize(800, 600);
    j.show();
    QWidget* vp = j.Vista()->viewport();
    // Takes one pixel from the screen, going from scene to viewport to window coordinates, as
    // grabWindow is given the window's id. Leftovers of an earlier paint show up here.
    const auto naTela = [&](QPointF cena) {
        const QPoint w = vp->mapTo(&j, j.Vista()->mapFromScene(cena));
        return j.screen()->grabWindow(j.winId(), w.x(), w.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    const OziLink* e = soma->GetLinkPorVar("e");
    // The place of e's box while nothing pushes it. It is computed from the link and the text T,
    // and kept for the check after the move.
    const QRectF antes =
        TFormDiagramaExe::CaixaValor(e->Limites(), "T", false, TFormDiagramaExe::FonteValores());
    // Inside the box, clear of its text and its rounded ends.
    const auto ponto = [](const QRectF& caixa) { return QPointF(caixa.right() - 3, caixa.center().y()); };
    const QPointF dentro = ponto(antes);
    // One digit is short enough to leave e's box alone. It is set before debugging starts, so the
    // first paint comes from the mode change and not from a read.
    gera->SetValorDebug("n", "5");
    j.SetModoDebug(true);
    QCoreApplication::processEvents();
    const QColor corE = dgr::CorQt(CorFormato(FormatoDoTipo(e->GetVar()->tipo_var)));
    // Proves that the box was on the screen at this point; without it, finding background there
    // later would say nothing.
    ASSERT_EQ(naTela(dentro), corE);
    // Below, where nothing is drawn but the background (between the grid's dots).
    const QColor fundo = naTela(dentro + QPointF(0, 200));

    // Seven digits widen gera.n's box towards e, which has to give up its place.
    gera->SetValorDebug("n", "1234567");
    j.ValoresAtualizados();
    QCoreApplication::processEvents();
    const auto vistos = j.ValoresEmVista();
    const auto agora = std::find_if(vistos.begin(), vistos.end(), [&](const auto& v) { return v.link == e; });
    ASSERT_NE(agora, vistos.end());
    ASSERT_NE(agora->caixa, antes) << "the case needs the box pushed";
    EXPECT_EQ(naTela(ponto(agora->caixa)), corE);
    // The read must repaint the place the box left as well as the one it took.
    EXPECT_EQ(naTela(dentro), fundo);
}

TEST_F(EditorExe, AReadRepaintsTheBoxesItsValuesHadAndGetWhileDebugging) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    BlocoProjetoExe* soma = Colocar(d, "soma", 400, 0);
    Ligar(Mudar(d), Ponto(gera, "n"), Ponto(soma, "a"));
    exe->AtualizarLabels(*exe->Licenciar(Ato::Editar), nullptr, nullptr);
    TFormDiagramaExe j(nullptr, d);
    j.resize(800, 600);
    j.show();
    QWidget* vp = j.Vista()->viewport();
    // The box in viewport pixels. Mapping a scene rectangle gives a polygon, so its bounding
    // rectangle is taken.
    const auto caixa = [&](BlocoProjetoExe* b, const char* var, const char* texto, bool saida) {
        const QRectF r = b->GetLinkPorVar(var)->Limites();
        return j.Vista()
            ->mapFromScene(TFormDiagramaExe::CaixaValor(r, QString::fromLatin1(texto), saida,
                                                        TFormDiagramaExe::FonteValores()))
            .boundingRect();
    };
    gera->SetValorDebug("n", "1234567890");
    j.SetModoDebug(true);
    // The first value is painted in full before the filter is installed, so the region recorded
    // below belongs to the second read alone.
    j.ValoresAtualizados();
    QCoreApplication::processEvents();
    RegiaoPintada pintada;
    vp->installEventFilter(&pintada);
    // A shorter value: the longer box it had is painted over too, on both of its ends.
    gera->SetValorDebug("n", "7");
    j.ValoresAtualizados();
    QCoreApplication::processEvents();
    // Nothing may be left when the painted region is taken from the old box. The box is first cut
    // by one pixel on each side, to allow for rounding when scene units become pixels.
    for (const QRect& r : {caixa(gera, "n", "1234567890", true), caixa(soma, "a", "1234567890", false)})
        EXPECT_TRUE((QRegion(r.adjusted(1, 1, -1, -1)) - pintada.regiao).isEmpty()) << r.x() << "," << r.y();
    // Something must be left of the view here: a read that repainted everything would pass the
    // check above but lose the point of it.
    EXPECT_FALSE((QRegion(vp->rect()) - pintada.regiao).isEmpty()) << "the values alone, not the whole view";

    j.SetModoDebug(false);
    QCoreApplication::processEvents();
    // Cleared once the repaint caused by leaving debugging has been delivered, so the region that
    // follows comes from ValoresAtualizados.
    pintada.regiao = QRegion();
    j.ValoresAtualizados();
    QCoreApplication::processEvents();
    EXPECT_TRUE((QRegion(vp->rect()) - pintada.regiao).isEmpty()) << "out of debugging, the whole view";
    vp->removeEventFilter(&pintada);
}

// Keeps one window open while blocks move, leave and arrive, with a read after each change. What
// the window remembers of blocks and boxes from one read must not be used wrongly in the next.
TEST_F(EditorExe, EachReadPaintsItsValuesInTheirBoxesAsTheDiagramChanges) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    BlocoProjetoExe* soma = Colocar(d, "soma", 200, 0);
    BlocoProjetoExe* outro = Colocar(d, "gera", 0, 200);
    // Starts 4000 units to the right, outside the 800 pixel window, and is brought into view
    // later.
    BlocoProjetoExe* longe = Colocar(d, "gera", 4000, 0);
    Ligar(Mudar(d), Ponto(gera, "n"), Ponto(soma, "a"));
    exe->AtualizarLabels(*exe->Licenciar(Ato::Editar), nullptr, nullptr);
    TFormDiagramaExe j(nullptr, d);
    j.resize(800, 600);
    j.show();
    QWidget* vp = j.Vista()->viewport();
    // What the window shows: grabbing the widget would paint it all anew.
    const auto naTela = [&](QPoint p) {
        const QPoint w = vp->mapTo(&j, p);
        return j.screen()->grabWindow(j.winId(), w.x(), w.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    // A box is filled with the colour of its variable's type, so this colour at a box's corner
    // means that a box is painted there.
    const QColor corN = dgr::CorQt(CorFormato(FormatoDoTipo(gera->GetLinkPorVar("n")->GetVar()->tipo_var)));
    // The colour inside a value's box, by its top left corner: past the rounding, clear of the text
    // and of a line leaving the link.
    const auto naCaixa = [&](BlocoProjetoExe* b, const char* var, const char* texto, bool saida) {
        const QRectF r = b->GetLinkPorVar(QString::fromLatin1(var))->Limites();
        const QRect c = j.Vista()
                            ->mapFromScene(TFormDiagramaExe::CaixaValor(r, QString::fromLatin1(texto), saida,
                                                                        TFormDiagramaExe::FonteValores()))
                            .boundingRect();
        return naTela({c.left() + 4, c.top() + 3});
    };
    // One full read: the value is stored, the window is told, and the pending paint is delivered
    // before any pixel is looked at.
    const auto ler = [&](BlocoProjetoExe* b, const char* var, const char* texto) {
        b->SetValorDebug(QString::fromLatin1(var), QString::fromLatin1(texto));
        j.ValoresAtualizados();
        QCoreApplication::processEvents();
    };
    j.SetModoDebug(true);
    ler(gera, "n", "5");
    // Taken near the bottom right corner of the view, away from the blocks, as the colour a
    // cleared place must return to.
    const QColor fundo = naTela({vp->width() - 4, vp->height() - 4});
    EXPECT_EQ(naCaixa(gera, "n", "5", true), corN);
    EXPECT_EQ(naCaixa(soma, "a", "5", false), corN) << "an input shows its source's value";

    // Moved, the block's values follow it on the next read, and its old place is cleared.
    const QRectF antes = soma->GetLinkPorVar("a")->Limites();
    MudarForma(d, soma->GetGrupo())->MoverPor(0, 300);
    ler(gera, "n", "6");
    EXPECT_EQ(naCaixa(soma, "a", "6", false), corN);
    // Uses the link's rectangle saved before the move, since the link itself now gives the new
    // place.
    const QRect velha =
        j.Vista()
            ->mapFromScene(TFormDiagramaExe::CaixaValor(antes, "6", false, TFormDiagramaExe::FonteValores()))
            .boundingRect();
    EXPECT_EQ(naTela({velha.left() + 4, velha.top() + 3}), fundo);
    // From far out of view into it.
    ler(longe, "n", "3");
    // Lands at 0, 400, clear of the block standing at 0, 200.
    MudarForma(longe->GetDono(), longe->GetGrupo())->MoverPor(-4000, 400);
    ler(longe, "n", "4");
    EXPECT_EQ(naCaixa(longe, "n", "4", true), corN);

    // A removed block is no longer looked at; the others still show their values.
    d->RemoverBloco(*d->GetProjeto()->Licenciar(Ato::Editar), outro->GetId());
    ler(gera, "n", "7");
    EXPECT_EQ(naCaixa(gera, "n", "7", true), corN);
    // One placed in its stead (as many blocks as before, perhaps at the same address) shows its own.
    BlocoProjetoExe* novo = Colocar(d, "gera", 0, 200);
    ler(novo, "n", "9");
    EXPECT_EQ(naCaixa(novo, "n", "9", true), corN);
    // A read alone repaints its boxes over the kept drawing.
    ler(gera, "n", "12345");
    EXPECT_EQ(naCaixa(gera, "n", "12345", true), corN);
    EXPECT_EQ(naCaixa(soma, "a", "12345", false), corN);

    // A cut block is painted faded from the repaint the cut asks for, and plain again after.
    const QRect corpo = j.Vista()->mapFromScene(gera->GetGrupo()->Limites()).boundingRect();
    // Grabbing the widget suits this comparison, which is about how the block is drawn and not
    // about leftovers on the screen.
    const QImage inteiro = vp->grab(corpo).toImage();
    // The mark alone is only data in the block; Repintar has to follow for the faded look to
    // appear.
    gera->SetRecortado(true);
    j.Repintar();
    QCoreApplication::processEvents();
    EXPECT_NE(vp->grab(corpo).toImage(), inteiro);
    gera->SetRecortado(false);
    j.Repintar();
    QCoreApplication::processEvents();
    // An exact match of the pixels, so no trace of the fading may remain.
    EXPECT_EQ(vp->grab(corpo).toImage(), inteiro);
}

TEST_F(EditorExe, RemovalsKeepTheDocumentInStep) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    BlocoProjetoExe* soma = Colocar(d, "soma", 200, 0);
    // Copied now because the block is gone when its id is looked up at the end.
    const int idSoma = soma->GetId();
    OziLinha* l = Ligar(Mudar(d), Ponto(gera, "q"), Ponto(soma, "e"));
    OziLabel* label = Label(d, "L", {0, 200});
    TFormDiagramaExe j(nullptr, d);
    dgr::Desenho* w = Mudar(d);
    // Added after the shapes are in place, so it is the deletion below that has to clear it.
    d->AddCirculoErro(CirculoErro{48, 100, 100, true});
    w->Selecionar(l);
    w->Selecionar(label);
    // The line and the label go in one call although the line is not attached to that label. The
    // two blocks stay, and their link points must no longer refer to the deleted line.
    w->ApagarSelecao();
    EXPECT_TRUE(d->GetCirculosErro().empty()) << "a change clears the build's error markers";
    EXPECT_TRUE(d->GetLinhas().empty());
    EXPECT_TRUE(d->GetLabels().empty());
    EXPECT_FALSE(Ponto(gera, "q")->TemLinha()) << "both ends let go";
    EXPECT_FALSE(Ponto(soma, "e")->TemLinha());
    // Selecting the group stands for the whole block. Deleting it must remove the block from the
    // document and not just its shapes from the drawing.
    w->Selecionar(w->Alteravel(soma->GetGrupo()));
    w->ApagarSelecao();
    EXPECT_EQ(d->GetNumBlocos(), 1);
    EXPECT_EQ(exe->GetIdsBlocos().count(idSoma), 0u) << "the id goes back to the project";
    EXPECT_TRUE(d->GetModificado());
}

TEST_F(EditorExe, AReshapedLineTakesItsNewEndsFormat) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    BlocoProjetoExe* soma = Colocar(d, "soma", 200, 0);
    OziLabel* label = Label(d, "L", {0, 200});
    OziLinha* l = Ligar(Mudar(d), Ponto(gera, "q"), label->GetLinkPoint());
    exe->AtualizarLabels(*exe->Licenciar(Ato::Editar), nullptr, nullptr);
    EXPECT_EQ(l->GetFormato(), lktNenhum) << "a label group without an input is wrong";
    TFormDiagramaExe j(nullptr, d);
    // The two hooks enclose a change of the line's ends: one is called while the line still holds
    // the label, the other once it holds the new link. Ancorar takes the place of the mouse drag
    // between them.
    j.Vista()->ganchos.antesRedimensionar(l);
    l->Ancorar(dgr::ExtremoDestino, Ponto(soma, "e"));
    j.Vista()->ganchos.depoisRedimensionar(l);
    EXPECT_EQ(l->GetControle(dgr::ExtremoDestino), soma->GetLinkPorVar("e"));
    // AtualizarLabels is not called again by the test, so the new format has to come from the
    // second hook.
    EXPECT_EQ(l->GetFormato(), lktBool);
    EXPECT_TRUE(label->GetConectados().empty()) << "the label it left is checked again";
}

// Records which property dialog was asked for.
struct DialogosFormas : ServicoPropriedadesFormas {
    QStringList chamadas;
    // The answer given by every dialog; true counts as accepted.
    bool ok = true;
    // Installing here and restoring in the destructor puts the earlier service back even when a
    // failed ASSERT leaves the test early.
    DialogosFormas() { anterior = DefinirServicoPropriedadesFormas(this); }
    ~DialogosFormas() override { DefinirServicoPropriedadesFormas(anterior); }
    bool EditarForma(QWidget*, dgr::Bloco*, ProjetoFormas*) override { return Registrar("forma"); }
    bool EditarFormaLinha(QWidget*, dgr::Linha*, ProjetoFormas*) override { return Registrar("linha"); }
    bool EditarGrupo(QWidget*, OziGroupBox*) override { return Registrar("grupo"); }
    bool EditarLabel(QWidget*, OziLabel*, ProjetoFormas*) override { return Registrar("label"); }
    bool EditarLink(QWidget*, OziLink*, ProjetoBlocoFormas*) override { return Registrar("link"); }
    bool Registrar(const char* s) {
        chamadas << QString::fromLatin1(s);
        return ok;
    }
    // The null is set before the constructor's body runs, so it does not overwrite the service
    // saved there.
    ServicoPropriedadesFormas* anterior = nullptr;
};

TEST_F(EditorExe, DoubleClickOpensTheDialogOfTheShape) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    BlocoProjetoExe* usa = Colocar(d, "usa", 200, 0);
    dgr::Desenho* w = Mudar(d);
    OziLabel* label = Label(d, "L", {0, 200});
    auto* texto = w->Adicionar(std::make_unique<OziTexto>());
    auto* caixa = w->Adicionar(std::make_unique<OziGroupBox>());
    auto* linha = Ligar(w, Ponto(gera, "q"), label->GetLinkPoint());
    DialogosFormas formas;
    TFormDiagramaExe j(nullptr, d);
    std::vector<BlocoProjetoExe*> editados;
    // Replaces the block property dialog. It records the block it was called with and answers as
    // accepted.
    j.editarBloco = [&](BlocoProjetoExe* b) {
        editados.push_back(b);
        return true;
    };
    struct Caso {
        dgr::Controle* alvo;
        const char* dialogo; // "" none, "bloco" the block property hook
    };
    // The block is reached through the first member of its group, as a double click hits a member.
    // The line joins two shapes but has no dialog here, so it must leave the document unmodified.
    const Caso casos[] = {{MudarForma(d, gera->GetGrupo()->Membro(0)), "bloco"},
                          {label, "label"},
                          {texto, "forma"},
                          {caixa, "grupo"},
                          {linha, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dialogo);
        formas.chamadas.clear();
        editados.clear();
        // Building the diagram has already set the flag. Clearing it makes the check below tell
        // whether this dialog's answer changed it.
        d->SetModificado(false);
        j.Vista()->ganchos.duploClique(c.alvo);
        const QString esperado = QString::fromLatin1(c.dialogo);
        if (esperado == u"bloco") {
            EXPECT_EQ(editados, std::vector<BlocoProjetoExe*>{gera});
        } else {
            EXPECT_EQ(formas.chamadas, esperado.isEmpty() ? QStringList{} : QStringList{esperado});
        }
        EXPECT_EQ(d->GetModificado(), !esperado.isEmpty());
    }
    // While debugging only placed blocks count: one without modules says so.
    j.SetModoDebug(true);
    dialogos.caixas.clear();
    formas.chamadas.clear();
    j.Vista()->ganchos.duploClique(MudarForma(gera->GetDono(), gera->GetGrupo()->Membro(0)));
    j.Vista()->ganchos.duploClique(label);
    j.Vista()->ganchos.duploClique(MudarForma(usa->GetDono(), usa->GetGrupo()->Membro(0))); // its module has no debug dialog
    // Exactly one box from three double clicks: gera warns, while the label and usa stay silent.
    EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                   {TipoDialogo::Aviso, Texto(textos::kBlocoSemParametrosOnline)}}));
    EXPECT_TRUE(formas.chamadas.isEmpty());
}

TEST_F(EditorExe, DebugDoubleClickOpensTheModulesDebugDialog) {
    ModuloInfo* bacs = modulos.GetModulo("bacs");
    QString erro;
    // Loads the test module from the path the build defines and attaches it to bacs, so the debug
    // dialog can be found in it.
    bacs->pacote = CarregarPacote(QStringLiteral(DRAVIK_MODULO_DEBUG), &erro);
    ASSERT_NE(bacs->pacote, nullptr) << erro.toStdString();
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* soma = Colocar(d, "soma", 0, 0);
    BlocoProjetoExe* usa = Colocar(d, "usa", 200, 0);
    TFormDiagramaExe j(nullptr, d);
    j.SetModoDebug(true);
    // Three steps separate the conditions: usa's module has no dialog, soma's has one but TemDebug
    // is not yet set, and then it is. GetForcado is the trace the dialog leaves when it runs.
    j.Vista()->ganchos.duploClique(MudarForma(usa->GetDono(), usa->GetGrupo()->Membro(0)));
    EXPECT_FALSE(usa->GetForcado()) << "its module has no debug dialog";
    j.Vista()->ganchos.duploClique(MudarForma(soma->GetDono(), soma->GetGrupo()->Membro(0)));
    EXPECT_FALSE(soma->GetForcado()) << "the package's dialog is shown only when the module says it has one";
    bacs->TemDebug = true;
    j.Vista()->ganchos.duploClique(MudarForma(soma->GetDono(), soma->GetGrupo()->Membro(0)));
    EXPECT_TRUE(soma->GetForcado())
        << "the package's dialog ran with the block's live data and its definition";
}

TEST_F(EditorExe, SpaceFlipsFreeLabelsAndF1WantsHelp) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    OziLabel* livre = Label(d, "L", {0, 200});
    OziLabel* ligado = Label(d, "M", {0, 300});
    Ligar(Mudar(d), Ponto(gera, "q"), ligado->GetLinkPoint());
    TFormDiagramaExe j(nullptr, d);
    j.show();
    // Both labels are selected, so one key press has to treat them differently.
    d->Selecionar(livre);
    d->Selecionar(ligado);
    // Cleared so that the flag below can come from the key alone.
    d->SetModificado(false);
    QTest::keyClick(j.Vista(), Qt::Key_Space);
    EXPECT_EQ(livre->posicao(), plbDireita);
    EXPECT_EQ(ligado->posicao(), plbEsquerda) << "a label with a line keeps its side";
    EXPECT_TRUE(d->GetModificado());
    d->DesselecionarTudo();
    d->Selecionar(gera->GetGrupo());
    QTest::keyClick(j.Vista(), Qt::Key_F1);
    // gera has no help text, so F1 shows one message. At this point mostrarAjuda has not been set
    // by the test.
    EXPECT_EQ(dialogos.Contar(Texto(textos::kBlocoSemAjuda)), 1);
    QByteArrayList ajudas;
    j.mostrarAjuda = [&](const QByteArray& a) { ajudas << a; };
    BlocoProjetoExe* soma = Colocar(d, "soma", 200, 0);
    d->DesselecionarTudo();
    d->Selecionar(soma->GetGrupo());
    QTest::keyClick(j.Vista(), Qt::Key_F1);
    // The hook receives the help in its stored form, as RTF bytes, and exactly once.
    EXPECT_EQ(ajudas, QByteArrayList{"{\\rtf1 soma}"});
}

TEST_F(EditorExe, ClosingAModifiedDiagramWithNoRestoresItsFile) {
    Diagrama* d = NovoDiagrama("D");
    Colocar(d, "gera", 0, 0);
    ASSERT_TRUE(d->Salvar(pasta));
    // A copy of the ids in use before the drop, to compare with after the reload.
    const std::set<int> ids = exe->GetIdsBlocos();
    auto* j = static_cast<TFormDiagramaExe*>(CriarEditorDiagrama(d));
    // Dropping a block modifies the diagram and takes a new id from the project, and both have to
    // be undone by No.
    ASSERT_TRUE(j->Soltar(Arraste("soma").get(), {300, 100}));
    ASSERT_EQ(d->GetNumBlocos(), 2);
    dialogos.respostas = {mrNao};
    EXPECT_TRUE(j->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogos.caixas.back().texto, Texto(textos::kSalvarAlteracoesDiagrama));
    EXPECT_EQ(d->GetEditor(), nullptr);
    EXPECT_EQ(d->GetNumBlocos(), 1);
    EXPECT_FALSE(d->GetModificado());
    // The dropped block's id must be free again and the reloaded block must have kept its own.
    EXPECT_EQ(exe->GetIdsBlocos(), ids);

    // Yes saves; while debugging the window only hides.
    j = static_cast<TFormDiagramaExe*>(CriarEditorDiagrama(d));
    ASSERT_TRUE(j->Soltar(Arraste("soma").get(), {300, 100}));
    j->SetModoDebug(true);
    j->show();
    // No answer is scripted for this close. It is refused because of debugging, and the window
    // stays the diagram's editor.
    EXPECT_FALSE(j->close());
    EXPECT_EQ(d->GetEditor(), j);
    j->SetModoDebug(false);
    dialogos.respostas = {mrSim};
    EXPECT_TRUE(j->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d->GetModificado());
    // Reads the file in a separate project with the same library, so the two blocks counted come
    // from the disk and not from the diagram in memory.
    ProjetoExe outro(&grupo, "E2", "d", "1", opcoes.get());
    outro.SetBiblioteca(bib.get());
    Diagrama relido(&outro, "D", pasta + "/D.dvdgr");
    ASSERT_TRUE(relido.Carregar());
    EXPECT_EQ(relido.GetNumBlocos(), 2);
}

TEST_F(EditorExe, ClipboardCopiesMovesAndForgetsWhatWentAway) {
    Diagrama* a = NovoDiagrama("A");
    Diagrama* b = NovoDiagrama("B");
    BlocoProjetoExe* gera = Colocar(a, "gera", 0, 0);
    OziLabel* label = Label(a, "L", {0, 200});
    TMainForm janela;
    auto grupo = std::make_unique<GrupoFalso>();
    // Taken before the move on the next line, which leaves exe empty. The project itself stays
    // where it is, so a and b remain valid; from here on it must be reached through them and not
    // through exe.
    grupo->ativo = exe.get();
    grupo->projetos.push_back(std::move(exe));
    janela.SetGrupo(std::move(grupo));
    TFormDiagramaExe ja(nullptr, a);
    TFormDiagramaExe jb(nullptr, b);
    // Replaces the selection instead of adding to it, so nothing from an earlier step is copied
    // along.
    const auto selecionar = [](Diagrama* d, std::initializer_list<const dgr::Controle*> cs) {
        d->DesselecionarTudo();
        for (const dgr::Controle* c : cs)
            d->Selecionar(c);
    };

    // A copy pastes as often as asked; the original stays.
    selecionar(a, {gera->GetGrupo(), label});
    janela.CopiarSelecao(&ja, false);
    EXPECT_EQ(janela.blocosCopiados.size(), 1u);
    EXPECT_EQ(janela.controlesCopiados.size(), 1u);
    // Two pastes of one copy: B gets two blocks and two labels while A keeps its block.
    janela.ColarEquipamento(&jb);
    janela.ColarEquipamento(&jb);
    EXPECT_EQ(a->GetNumBlocos(), 1);
    EXPECT_EQ(b->GetNumBlocos(), 2);
    EXPECT_EQ(b->GetLabels().size(), 2u);

    // A cut marks, and the paste moves: the cut ones leave their diagram.
    selecionar(a, {gera->GetGrupo(), label});
    // Cutting only marks the block. It leaves A when it is pasted, and B then goes from two blocks
    // to three.
    janela.CopiarSelecao(&ja, true);
    EXPECT_TRUE(gera->GetRecortado());
    janela.ColarEquipamento(&jb);
    EXPECT_EQ(a->GetNumBlocos(), 0);
    EXPECT_TRUE(a->GetLabels().empty());
    EXPECT_EQ(b->GetNumBlocos(), 3);
    // A move empties the clipboard, since what it referred to is no longer in A.
    EXPECT_TRUE(janela.blocosCopiados.empty());

    // What the clipboard refers to went away behind its back: the paste does nothing.
    BlocoProjetoExe* primeiro = b->GetBloco(0);
    selecionar(b, {primeiro->GetGrupo()});
    janela.CopiarSelecao(&jb, false);
    // Removed through the document, without passing through the main window that holds the
    // clipboard.
    b->RemoverBloco(*b->GetProjeto()->Licenciar(Ato::Editar), primeiro->GetId());
    janela.ColarEquipamento(&ja);
    EXPECT_EQ(a->GetNumBlocos(), 0);
    EXPECT_TRUE(janela.blocosCopiados.empty());
}

// Copied, changed, closed with "Não": the reload frees the copied block and shape. Delete in the
// reopened window, and paste, find nothing stale to read.
TEST_F(EditorExe, ClipboardOfADiagramReloadedAfterNoHoldsNothingStale) {
    Diagrama* d = NovoDiagrama("D");
    BlocoProjetoExe* gera = Colocar(d, "gera", 0, 0);
    Colocar(d, "soma", 200, 0);
    OziLabel* label = Label(d, "L", {0, 200});
    ASSERT_TRUE(d->Salvar(pasta));
    TMainForm janela;
    auto grupo = std::make_unique<GrupoFalso>();
    // The main window takes over the project here. The pointers to d and its shapes stay good, but
    // exe is empty for the rest of the test.
    grupo->ativo = exe.get();
    grupo->projetos.push_back(std::move(exe));
    janela.SetGrupo(std::move(grupo));
    auto* j = static_cast<TFormDiagramaExe*>(CriarEditorDiagrama(d));
    d->DesselecionarTudo();
    d->Selecionar(gera->GetGrupo());
    d->Selecionar(label);
    // The key goes to the diagram's view, and the copy must arrive in the clipboard of the main
    // window.
    QTest::keyClick(j->Vista(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(janela.blocosCopiados.size(), 1u);
    ASSERT_EQ(janela.controlesCopiados.size(), 1u);
    // Makes the diagram modified, so closing asks and No reloads the two saved blocks.
    ASSERT_TRUE(j->Soltar(Arraste("soma").get(), {300, 100}));
    dialogos.respostas = {mrNao};
    ASSERT_TRUE(j->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(d->GetNumBlocos(), 2);

    j = static_cast<TFormDiagramaExe*>(CriarEditorDiagrama(d));
    ASSERT_NE(j, nullptr);
    d->DesselecionarTudo();
    // gera and label belong to the drawing that was replaced, so blocks are now fetched from the
    // diagram by position.
    d->Selecionar(d->GetBloco(1)->GetGrupo());
    QTest::keyClick(j->Vista(), Qt::Key_Delete);
    EXPECT_EQ(d->GetNumBlocos(), 1);
    EXPECT_TRUE(janela.blocosCopiados.empty());
    // The clipboard is empty, so the paste must add neither a block nor a label.
    QTest::keyClick(j->Vista(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d->GetNumBlocos(), 1);
    EXPECT_EQ(d->GetLabels().size(), 1u);

    // Copied again from the reloaded drawing, a paste works; the cut marks are cleared when the
    // clipboard is emptied.
    d->DesselecionarTudo();
    d->Selecionar(d->GetBloco(0)->GetGrupo());
    QTest::keyClick(j->Vista(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(d->GetBloco(0)->GetRecortado());
    // Emptying the clipboard has to reach back into the diagram and take the cut mark off the
    // block, which otherwise would stay faded.
    janela.LimparAreaTransferencia();
    EXPECT_FALSE(d->GetBloco(0)->GetRecortado());
    QTest::keyClick(j->Vista(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(j->Vista(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d->GetNumBlocos(), 2);
    // No answer is scripted for this last close, so the diagram is marked unmodified to keep it
    // from asking.
    d->SetModificado(false);
    j->close();
    // Delivers the deletion here, while the main window and its project still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
