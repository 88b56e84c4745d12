/*
 * Checks the diagram shapes in memory: creation defaults, geometry, line following, pens, variable
 * binding and number parsing. The Formas tests share a fixture whose drawing owns what Novo and
 * Ligar create, while shapes needed only for their own state are plain locals. The concepts at the
 * end are checked by the compiler, so a const shape that hands out changeable peers breaks the
 * build instead of failing a test.
 */
#include <gtest/gtest.h>

#include "AplicacaoTeste.h"
#include "FuncoesFormas.h"
#include "ListaLabels.h"
#include "OziCirculo.h"
#include "OziGroupBox.h"
#include "OziImagem.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "OziPoligono.h"
#include "OziTexto.h"
#include "OziTriangulo.h"
#include "VarBloco.h"
#include "diagram/Desenho.h"

#include <memory>

using namespace dgr;

namespace {

// Fixes the remaining constructor arguments, so a test gives only the name and type that SetVar
// reads.
struct Var : VarBloco {
    Var(const QString& n, std::uint8_t t) : VarBloco(n, t, tvbEntrada, QString(), -1, QString()) {}
};

// The framework builds a new fixture for each test, so d starts empty every time; counts such as
// NumControles rely on that.
struct Formas : teste::ComAplicacao, ::testing::Test {
    Desenho d;
    template <typename T> T* Novo() { return d.Adicionar(std::make_unique<T>()); }
    // The line runs from a to b, and a null b leaves the destination free. The argument order
    // matters, because lookups treat origin and destination differently.
    OziLinha* Ligar(PontoLigacao* a, PontoLigacao* b) {
        auto* l = Novo<OziLinha>();
        l->Ancorar(ExtremoOrigem, a);
        if (b)
            l->Ancorar(ExtremoDestino, b);
        return l;
    }
};

TEST_F(Formas, SizesAndDefaultsAtCreation) {
    struct Caso {
        std::unique_ptr<Bloco> forma;
        QSizeF tamanho, minimo;
    };
    Caso casos[] = {
        {std::make_unique<OziCirculo>(), {96, 96}, {8, 8}},
        {std::make_unique<OziTriangulo>(), {96, 96}, {8, 8}},
        {std::make_unique<OziImagem>(), {96, 96}, {8, 8}},
        {std::make_unique<OziTexto>(), {40, 40}, {8, 8}},
        {std::make_unique<OziGroupBox>(), {200, 200}, {80, 80}},
        {std::make_unique<OziPoligono>(), {100, 100}, {0, 0}},
        {std::make_unique<OziLink>(), {10, 10}, {0, 0}},
        {std::make_unique<OziLabel>(), {72, 16}, {0, 0}},
    };
    for (const Caso& c : casos) {
        // Adds the class name to a failure message, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(c.forma->NomeClasse().toStdString());
        EXPECT_EQ(c.forma->Limites().size(), c.tamanho);
        EXPECT_EQ(QSizeF(c.forma->LarguraMinima(), c.forma->AlturaMinima()), c.minimo);
    }
    OziLink link;
    EXPECT_EQ(link.formato(), lktBool);
    EXPECT_EQ(link.idVar(), -1);
    EXPECT_EQ(link.distTexto(), 5);
    EXPECT_TRUE(link.horTexto());
    EXPECT_EQ(link.fonteTexto().nome, "Calibri");
    // The link point sits in the middle of the 10 x 10 block.
    EXPECT_EQ(link.GetLinkPoint()->PosicaoDesenho(), QPointF(5, 5));
    EXPECT_EQ(link.GetLinkPoint()->Orientacao(), 6);
    OziGroupBox g;
    EXPECT_EQ(g.texto(), "Grupo");
    EXPECT_EQ(g.arredondamento(), 30);
    EXPECT_EQ(g.cor(), -1);
    EXPECT_EQ(g.transparencia(), 100);
    EXPECT_EQ(g.fonte().tamanho, 12);
    EXPECT_EQ(g.Restricoes(), (1u << 2) | (1u << 3) | (1u << 6) | (1u << 8));
    OziLabel l;
    // The same bits as the group box above, plus bit 1.
    EXPECT_EQ(l.Restricoes(), (1u << 1) | (1u << 2) | (1u << 3) | (1u << 6) | (1u << 8));
    EXPECT_TRUE(l.AlcasOcultas());
    EXPECT_EQ(l.CanetaControle().estilo, CanetaTracejada);
    EXPECT_EQ(l.FonteControle().nome, "Segoe UI");
    EXPECT_EQ(OziTexto().TextoCelula(0), "Texto");
    OziLinha linha;
    // Red is 0x0000FF here, so colours keep red in the low byte and blue in the high one.
    EXPECT_EQ(linha.CanetaControle(), (Caneta{0x0000FF, 2, CanetaSolida}));
    EXPECT_EQ(linha.CanetaSelecao(), linha.CanetaControle());
    EXPECT_EQ(linha.SegmentoMinimo(), 4);
}

TEST_F(Formas, LabelWidthPathAndLinkPoint) {
    // Kept so the last line can put it back. The replacement captures a local by reference and
    // must not outlive this test; a failed EXPECT does not leave the function, so the restore is
    // still reached.
    const auto medir = OziLabel::medirTexto;
    int largura = 0;
    OziLabel::medirTexto = [&](const Fonte&, const QString&) { return largura; };
    struct Caso {
        int texto, extra;
    };
    // The extra width is 8 x ((w - 55) div 8) beyond 55 pixels of text.
    for (const Caso c : {Caso{55, 0}, {60, 0}, {62, 0}, {63, 8}, {70, 8}, {71, 16}, {100, 40}}) {
        // Set before the label is built, because construction already measures the name. A text of
        // 70 gives (70 - 55) div 8 = 1 and 8 extra pixels; 71 gives 2 and 16.
        largura = c.texto;
        OziLabel l;
        EXPECT_EQ(l.larguraExtra(), c.extra) << c.texto;
        EXPECT_EQ(l.Limites().width(), 72 + c.extra) << c.texto;
    }
    // 63 pixels give 8 extra, so the label's own width is 80, the same as in the limits set below.
    largura = 63;
    auto* l = Novo<OziLabel>();
    l->SetLimites({100, 50, 80, 16});
    // On the left edge, half way down: 50 + 16 / 2 = 58.
    EXPECT_EQ(l->GetLinkPoint()->PosicaoDesenho(), QPointF(100, 58));
    EXPECT_EQ(l->GetLinkPoint()->Orientacao(), 5);
    EXPECT_EQ(l->Contorno(), (QVector<QPointF>{{100, 58}, {115, 50}, {180, 50}, {180, 66}, {115, 66}}));
    auto* link = Novo<OziLink>();
    link->SetLimites({0, 200, 10, 10});
    OziLinha* linha = Ligar(link->GetLinkPoint(), l->GetLinkPoint());
    // Changing the side moves the link point from x = 100 to x = 180 and flips its orientation
    // from 5 to 6.
    l->SetPosicao(plbDireita);
    EXPECT_EQ(l->GetLinkPoint()->PosicaoDesenho(), QPointF(180, 58));
    EXPECT_EQ(l->GetLinkPoint()->Orientacao(), 6);
    EXPECT_EQ(linha->PontoExtremo(ExtremoDestino), QPointF(180, 58)) << "the anchored line follows";
    EXPECT_EQ(l->Contorno(), (QVector<QPointF>{{100, 50}, {173, 50}, {180, 58}, {173, 66}, {100, 66}}));
    OziLabel::medirTexto = medir;
}

TEST_F(Formas, CircleTriangleAndPolygonPaths) {
    auto* t = Novo<OziTriangulo>();
    t->SetLimites({10, 20, 48, 96});
    // The 100 x 100 frame is scaled to 48 x 96 at (10, 20): the apex is at x = 10 + 50 * 48 / 100
    // = 34 and the base at y = 20 + 96 = 116.
    EXPECT_EQ(t->Contorno(), (QVector<QPointF>{{10, 116}, {34, 20}, {58, 116}}));
    auto* c = Novo<OziCirculo>();
    EXPECT_EQ(c->CaminhoBloco().tipo, Caminho::Elipse);
    EXPECT_EQ(c->CaminhoBloco().elipse, QRectF(0, 0, 100, 100));
    // The contour is a list of points, so the ellipse is checked by its extent and with a small
    // tolerance.
    const QRectF r = LimitesPontos(c->Contorno());
    EXPECT_NEAR(r.width(), 96, 0.01);
    EXPECT_NEAR(r.left(), 0, 0.01);
}

TEST_F(Formas, PolygonFromLines) {
    auto* a = Novo<Linha>();
    a->SetPontos({{10, 20}, {110, 20}});
    auto* b = Novo<Linha>();
    b->SetPontos({{110, 20}, {60, 220}});
    auto* p = Novo<OziPoligono>();
    // a and b are removed from the drawing by this call and must not be used below.
    p->CriarDeLinhas({a, b});
    EXPECT_EQ(d.NumControles(), 1) << "the lines are gone";
    EXPECT_EQ(p->Limites(), QRectF(10, 20, 100, 200));
    // The corner shared by both lines is kept twice, so there are four points. The last is x = (60
    // - 10) * 100 / 100 = 50 and y = (220 - 20) * 100 / 200 = 100.
    EXPECT_EQ(p->points(), (QVector<QPointF>{{0, 0}, {100, 0}, {100, 0}, {50, 100}}));
    // The contour maps the frame back to the drawing, so the line's original end point returns.
    EXPECT_EQ(p->Contorno()[3], QPointF(60, 220));
}

TEST_F(Formas, PolygonFromCollinearLinesStaysFinite) {
    auto* a = Novo<Linha>();
    a->SetPontos({{40, 10}, {40, 90}});
    auto* b = Novo<Linha>();
    b->SetPontos({{40, 90}, {40, 30}});
    auto* p = Novo<OziPoligono>();
    p->CriarDeLinhas({a, b});
    // All x are 40, so the width falls back to 1, while y runs from 10 to 90 and gives 80.
    EXPECT_EQ(p->Limites(), QRectF(40, 10, 1, 80));
    for (const QPointF& q : p->points())
        EXPECT_TRUE(std::isfinite(q.x()) && std::isfinite(q.y()));
    EXPECT_EQ(p->points()[1], QPointF(0, 100));
    // Nothing to build from: the polygon is left as it was.
    auto* vazio = Novo<OziPoligono>();
    vazio->CriarDeLinhas({});
    EXPECT_EQ(vazio->Limites(), QRectF(0, 0, 100, 100));
}

TEST_F(Formas, LinksFollowLinesToLinksAndLabels) {
    auto* saida = Novo<OziLink>();
    auto* entrada = Novo<OziLink>();
    auto* label = Novo<OziLabel>();
    EXPECT_EQ(saida->GetLinkConectado(), nullptr);
    EXPECT_FALSE(saida->temLinha());
    Ligar(saida->GetLinkPoint(), entrada->GetLinkPoint());
    EXPECT_TRUE(saida->temLinha());
    EXPECT_EQ(saida->GetLinkConectado(), entrada);
    EXPECT_EQ(entrada->GetLinkConectado(), saida) << "at the target end the source end counts";
    EXPECT_EQ(entrada->GetLabelConectado(), nullptr);
    auto* l2 = Novo<OziLink>();
    Ligar(l2->GetLinkPoint(), label->GetLinkPoint());
    EXPECT_EQ(l2->GetLabelConectado(), label);
    EXPECT_EQ(l2->GetLinkConectado(), nullptr);
    auto* solta = Ligar(label->GetLinkPoint(), nullptr);
    label->AtualizarConectados();
    // One entry for each anchored line, in the order they were attached; the line with a free end
    // still counts and gives null.
    EXPECT_EQ(label->GetConectados(), (std::vector<Controle*>{l2, nullptr}));
    (void)solta;
    EXPECT_EQ(GetTipoControle(saida), 1);
    EXPECT_EQ(GetTipoControle(label), 2);
    EXPECT_EQ(GetTipoControle(solta), 3);
    EXPECT_EQ(GetTipoControle(nullptr), 0);
    Bloco bloco;
    // A plain block gives 0 just as null does, so kind 0 alone does not mean that an end is free.
    EXPECT_EQ(GetTipoControle(&bloco), 0);
}

TEST_F(Formas, LineConnectionsAndColours) {
    auto* a = Novo<OziLink>();
    auto* b = Novo<OziLabel>();
    OziLinha* l = Ligar(a->GetLinkPoint(), b->GetLinkPoint());
    l->AtualizarConexoes();
    EXPECT_EQ(l->GetTipo(ExtremoOrigem), 1);
    EXPECT_EQ(l->GetTipo(ExtremoDestino), 2);
    d.Remover(b);
    // Removing the label frees the line's end, but the line's own record changes only here; until
    // then it still holds the pointer to the removed label.
    l->AtualizarConexoes();
    EXPECT_EQ(l->GetTipo(ExtremoDestino), 0);
    EXPECT_EQ(l->GetControle(ExtremoDestino), nullptr);
    EXPECT_EQ(l->GetControle(ExtremoOrigem), a);
    struct Caso {
        FormatoLink f;
        int cor;
    };
    for (const Caso c :
         {Caso{lktBool, 0xFF7E00}, {lktInt, 0x36AF36}, {lktReal, 0xCC32CC}, {lktNenhum, 0x0000FF}}) {
        l->SetFormato(c.f);
        EXPECT_EQ(l->CanetaControle().cor, c.cor);
        EXPECT_EQ(l->CanetaSelecao().cor, c.cor);
    }
    // Live Bool lines: 4 wide when true, 2 again when the session ends.
    l->SetFormato(lktBool);
    l->MostrarValorBool(true);
    EXPECT_EQ(l->CanetaControle().largura, 2) << "not live yet";
    l->SetAoVivo(true);
    l->MostrarValorBool(true);
    EXPECT_EQ(l->CanetaControle().largura, 4);
    // The format is still lktBool here, so the narrower pen comes from leaving live mode alone.
    l->SetAoVivo(false);
    EXPECT_EQ(l->CanetaControle().largura, 2);
    l->SetFormato(lktInt);
    l->SetAoVivo(true);
    l->MostrarValorBool(true);
    EXPECT_EQ(l->CanetaControle().largura, 2) << "only Bool lines";
}

TEST_F(Formas, LinkVariableAndTextPosition) {
    OziLink link;
    // The link stores a pointer to its variable, so these must stay alive while it is bound to
    // them.
    Var f("temp", tvFloat), arr("buf", tvArray), bit("liga", tvBit), s16("n", tvS16);
    link.SetVar(&f);
    EXPECT_EQ(link.formato(), lktReal);
    EXPECT_EQ(link.nomeVar(), "temp");
    link.AssociarVar(&arr);
    // An array has no line format of its own, so the link falls back to lktNenhum.
    EXPECT_EQ(link.formato(), lktNenhum);
    link.SetVar(&bit);
    EXPECT_EQ(link.formato(), lktBool);
    link.SetVar(&s16);
    EXPECT_EQ(link.formato(), lktInt);
    link.SetVar(nullptr);
    EXPECT_EQ(link.GetVar(), nullptr);
    EXPECT_EQ(link.nomeVar(), "") << "an unbound link names no variable";
    EXPECT_EQ(link.formato(), lktInt) << "unbinding keeps the format";
    // Indexed by the value of PosicaoTexto: entry 0, ptxEsquerda, expects 6, the orientation of
    // lines leaving on the right.
    const int esperado[] = {6, 5, 4, 3};
    for (int p = 0; p < 4; ++p) {
        link.SetPosTexto(static_cast<PosicaoTexto>(p));
        EXPECT_EQ(link.GetLinkPoint()->Orientacao(), esperado[p]);
    }
}

TEST(FuncoesFormas, TryStrToFloatAcceptsEitherSeparator) {
    struct Caso {
        const char* texto;
        bool ok;
        float valor;
    };
    // One comma or one point serves as the decimal mark and outer spaces are ignored. Text with
    // both marks is refused, so "1.000,5" is not read as a thousand, and neither inf nor nan
    // counts as a number.
    const Caso casos[] = {{"1,5", true, 1.5f},     {"1.5", true, 1.5f}, {"-2", true, -2},
                          {" 3,25 ", true, 3.25f}, {"1e3", true, 1000}, {"abc", false, 0},
                          {"", false, 0},          {"1,5.2", false, 0}, {"1.000,5", false, 0},
                          {"inf", false, 0},       {"nan", false, 0}};
    for (const Caso& c : casos) {
        // 99 is a marker: a refused text must leave the output as it was, so the 0 in those rows
        // is never compared.
        float v = 99;
        EXPECT_EQ(TryStrToFloatQualquerSeparador(QString::fromLatin1(c.texto), v), c.ok) << c.texto;
        EXPECT_FLOAT_EQ(v, c.ok ? c.valor : 99) << c.texto;
    }
}

} // namespace

// A const label, link or line reaches its link point, peers and namesakes const only.
template <class L>
concept LabelLidoMuda = requires(const L& l) {
    // True only if this expression compiles. The type must be a template parameter, since outside
    // a template an invalid expression is an error instead of false. Nothing here is executed, so
    // empty lists and null pointers do not matter.
    l.GetLinkPoint()->SetOrientacao(0);
};
template <class L>
concept ConectadoDoLabelLidoMuda = requires(const L& l) {
    // The const overload returns a span of pointers to const controls, so calling a changing
    // method through an element does not compile.
    l.GetConectados().front()->SetTag(0);
};
template <class L>
concept HomonimoDoLabelLidoMuda = requires(const L& l) {
    l.GetListaLabels()->GetLabel(0)->SetNomeLabel(QString());
};
template <class L>
concept LinkLidoMuda = requires(const L& l) {
    l.GetLinkPoint()->SetOrientacao(0);
};
template <class L>
concept OutraPontaDoLinkLidoMuda = requires(const L& l) {
    l.GetLinkConectado()->SetTag(0);
};
template <class L>
concept LabelDoLinkLidoMuda = requires(const L& l) {
    l.GetLabelConectado()->SetNomeLabel(QString());
};
template <class L>
concept PontaDaLinhaLidaMuda = requires(const L& l) {
    l.GetControle(ExtremoOrigem)->SetTag(0);
};
// Fails the build as soon as one of these const accessors starts to return something changeable.
static_assert(!LabelLidoMuda<OziLabel> && !ConectadoDoLabelLidoMuda<OziLabel> &&
              !HomonimoDoLabelLidoMuda<OziLabel>);
static_assert(!LinkLidoMuda<OziLink> && !OutraPontaDoLinkLidoMuda<OziLink> && !LabelDoLinkLidoMuda<OziLink>);
static_assert(!PontaDaLinhaLidaMuda<OziLinha>);
// The same from changeable shapes do compile.
template <class L, class K, class N>
concept FormasAlteraveisMudam = requires(L& l, K& k, N& n) {
    l.GetLinkPoint()->SetOrientacao(0);
    l.GetConectados().front()->SetTag(0);
    l.GetListaLabels()->GetLabel(0)->SetNomeLabel(QString());
    k.GetLinkPoint()->SetOrientacao(0);
    k.GetLinkConectado()->SetTag(0);
    k.GetLabelConectado()->SetNomeLabel(QString());
    n.GetControle(ExtremoOrigem)->SetTag(0);
};
// Guards the negative checks above: they would also pass if a method were renamed or removed, and
// this one would then fail.
static_assert(FormasAlteraveisMudam<OziLabel, OziLink, OziLinha>);
