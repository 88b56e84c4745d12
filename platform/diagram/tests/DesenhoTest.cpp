/*
 * Exercises the drawing model through its public calls: anchored lines, groups, selection,
 * copying, drawing order, names and deletion. The drawing owns the controls, and the tests keep
 * plain pointers to them, which stop being usable once a control is deleted. Most fixture tests
 * start from two joins linked by a side line and check that a change to one control reaches its
 * groups, its lines and the registered hooks. The deletion tests go further, comparing the full
 * set of survivors and notices, and timing a huge deletion against the building of its drawing.
 * The closing part checks at compile time that const objects give no way to changeable ones.
 */
#include <gtest/gtest.h>

#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/Linha.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using namespace dgr;

namespace {

// Two 10 by 10 joins, at (0,0) and (200,100), with a side line anchored from the first to the
// second. Drawing order is a, b, l, which the order tests count on.
struct DoisPontos : ::testing::Test {
    Desenho d;
    // Member initializers run in declaration order, so d has to stay declared before the controls
    // added to it.
    JuncaoLinha* a = d.Adicionar(std::make_unique<JuncaoLinha>());
    JuncaoLinha* b = d.Adicionar(std::make_unique<JuncaoLinha>());
    LinhaLateral* l = d.Adicionar(std::make_unique<LinhaLateral>());
    void SetUp() override {
        a->SetLimites({0, 0, 10, 10});
        a->Ponto(0)->SetOrientacao(OrientacaoDireita);
        b->SetLimites({200, 100, 10, 10});
        b->Ponto(0)->SetOrientacao(OrientacaoEsquerda);
        l->Ancorar(ExtremoOrigem, a->Ponto(0));
        l->Ancorar(ExtremoDestino, b->Ponto(0));
    }
    // Exact comparison is intended: neighbouring points of an orthogonal route share one
    // coordinate, not merely a close one.
    static void EsperarOrtogonal(const Linha& l) {
        const auto& p = l.Pontos();
        for (int i = 1; i < p.size(); ++i)
            EXPECT_TRUE(p[i].x() == p[i - 1].x() || p[i].y() == p[i - 1].y()) << "segment " << i;
    }
};

TEST_F(DoisPontos, SideLineFollowsMovingAnchorsWithOrthogonalSegments) {
    // The ends sit at the middle of the joins: 0 + 10/2 gives 5, and 200 + 5 and 100 + 5 give
    // (205,105).
    EXPECT_EQ(l->PontoExtremo(ExtremoOrigem), QPointF(5, 5));
    EXPECT_EQ(l->PontoExtremo(ExtremoDestino), QPointF(205, 105));
    EsperarOrtogonal(*l);
    // Puts the destination at 205 - 300 = -95, behind an origin that still leaves to the right, so
    // the route has to turn back and remain orthogonal.
    b->MoverPor(-300, 40);
    EXPECT_EQ(l->PontoExtremo(ExtremoDestino), QPointF(-95, 145));
    EsperarOrtogonal(*l);
    // Leaves along the orientation for at least the minimum segment.
    EXPECT_EQ(l->Pontos()[1], QPointF(5 + l->SegmentoMinimo(), 5));
}

TEST_F(DoisPontos, DeletingAControlFreesTheEndsAnchoredAtIt) {
    d.Selecionar(b);
    std::vector<Controle*> removidos;
    d.ganchos.removido = [&](Controle* c) { removidos.push_back(c); };
    d.ApagarSelecao();
    EXPECT_EQ(removidos, std::vector<Controle*>{b});
    EXPECT_EQ(l->Ancora(ExtremoDestino), nullptr);
    EXPECT_EQ(l->ControleAncorado(ExtremoOrigem), a);
    EXPECT_EQ(l->PontoExtremo(ExtremoDestino), QPointF(205, 105)) << "a free end stays where it was";
    // The other direction of the link: removing a line must also take it off the list kept by the
    // point it was anchored at.
    d.Remover(l);
    EXPECT_FALSE(a->Ponto(0)->TemLinha());
}

TEST_F(DoisPontos, MovingAGroupMovesMembersAndTheirLines) {
    // A group of one is allowed, and the new group becomes the whole selection.
    Grupo* g = d.Agrupar({a});
    ASSERT_TRUE(g);
    EXPECT_EQ(d.NumSelecionados(), 1);
    EXPECT_TRUE(g->Selecionado());
    g->MoverPor(16, 8);
    EXPECT_EQ(a->Limites(), QRectF(16, 8, 10, 10));
    EXPECT_EQ(l->PontoExtremo(ExtremoOrigem), QPointF(21, 13));
    // Grouping a member again takes its outermost group.
    Grupo* g2 = d.Agrupar({a, b});
    // a already belongs to g, so asking for {a, b} yields the members b and g rather than taking a
    // out of its group.
    EXPECT_EQ(g2->NumMembros(), 2);
    EXPECT_EQ(g2->Membro(0), b) << "members in drawing order";
    EXPECT_EQ(g2->Membro(1), g);
    EXPECT_EQ(g->GrupoMestre(), g2);
    EXPECT_EQ(a->Raiz(), g2);
    // Removing the outer group removes everything below it, and the line lets go.
    d.Remover(g2);
    // Five controls existed: a, b, l, g and g2. Removing g2 takes g, a and b along, which leaves
    // the line.
    EXPECT_EQ(d.NumControles(), 1);
    EXPECT_EQ(l->Ancora(ExtremoOrigem), nullptr);
    EXPECT_EQ(l->Ancora(ExtremoDestino), nullptr);
}

TEST_F(DoisPontos, PasteKeepsInnerAnchorsAndDropsOuterOnes) {
    d.Selecionar(a);
    d.Selecionar(l);
    const QByteArray copia = d.SelecaoParaTexto();
    // The copied text holds a and l but not b, so only the line's origin can be anchored again
    // among the pasted controls.
    const auto novos = d.ColarTexto(copia, {16, 16});
    ASSERT_EQ(novos.size(), 2u);
    EXPECT_EQ(d.NumControles(), 5);
    auto* na = dynamic_cast<JuncaoLinha*>(novos[0]);
    auto* nl = dynamic_cast<Linha*>(novos[1]);
    ASSERT_TRUE(na && nl);
    EXPECT_NE(na->Nome(), a->Nome()) << "clashing names are replaced";
    EXPECT_EQ(nl->ControleAncorado(ExtremoOrigem), na);
    EXPECT_EQ(nl->Ancora(ExtremoDestino), nullptr) << "b was not copied";
    EXPECT_EQ(na->Limites(), QRectF(16, 16, 10, 10));
    // The original end at (5,5) shifted by the paste offset of (16,16).
    EXPECT_EQ(nl->PontoExtremo(ExtremoOrigem), QPointF(21, 21));
    // Adding the pasted pair to the two controls selected for the copy would give 4.
    EXPECT_EQ(d.NumSelecionados(), 2);
    EXPECT_EQ(b->Ponto(0)->Ancoradas().size(), 1u) << "the original line only";
}

TEST_F(DoisPontos, AcceptLinkHookGetsTheKitsAnswer) {
    std::vector<bool> padroes;
    // The hook's return value is the final answer, and padrao is what the kit would have decided.
    // This hook only narrows that answer, refusing links that start at b.
    d.ganchos.aceitarLigacao = [&](Linha*, PontoLigacao* x, PontoLigacao*, bool padrao) {
        padroes.push_back(padrao);
        return padrao && x->Dono() != b;
    };
    EXPECT_TRUE(d.PodeLigar(l, a->Ponto(0), b->Ponto(0)));
    EXPECT_FALSE(d.PodeLigar(l, b->Ponto(0), a->Ponto(0)));
    EXPECT_FALSE(d.PodeLigar(l, a->Ponto(0), a->Ponto(0)));
    // The third call shows that the hook is consulted even when the kit has already refused, here
    // for a link from a point to itself.
    EXPECT_EQ(padroes, (std::vector<bool>{true, true, false}));
}

TEST_F(DoisPontos, OrderAndNames) {
    // The order goes from a, b, l to b, l, a, and after l is sent back to l, b, a.
    d.TrazerParaFrente(a);
    EXPECT_EQ(d.ControleIndice(2), a);
    d.EnviarParaTras(l);
    EXPECT_EQ(d.ControleIndice(0), l);
    // A name must be unique in its drawing and may not contain a space; either breach throws.
    EXPECT_THROW(b->SetNome(a->Nome()), ErroNome);
    EXPECT_THROW(b->SetNome(QStringLiteral("com espaço")), ErroNome);
    b->SetNome(QStringLiteral("OziLink_0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(d.PorNome(QStringLiteral("OziLink_0123456789ABCDEF0123456789ABCDEF")), b);
    // The line also ends at (205,105), but it now lies at the back, and b is the control found.
    EXPECT_EQ(d.ControleNoPonto({205, 105}), b);
    // (204,104) is about 1.4 away from the point at (205,105), within the tolerance of 3.
    EXPECT_EQ(d.PontoNoPonto({204, 104}, 3), b->Ponto(0));
}

TEST_F(DoisPontos, UngroupingKeepsMembersAndHiddenHandlesReachThem) {
    Grupo* interno = d.Agrupar({a});
    Grupo* externo = d.Agrupar({interno, b});
    externo->SetAlcasOcultas(true);
    // a is two levels below externo, so the setting has to pass through interno to reach it.
    EXPECT_TRUE(a->AlcasOcultas());
    EXPECT_TRUE(b->AlcasOcultas());
    std::vector<Controle*> removidos;
    d.ganchos.removido = [&](Controle* c) { removidos.push_back(c); };
    d.Desagrupar(interno);
    EXPECT_EQ(removidos, std::vector<Controle*>{interno});
    EXPECT_EQ(externo->NumMembros(), 2);
    EXPECT_EQ(a->GrupoMestre(), externo) << "members take the ungrouped group's place";
    // a is drawn before b, yet it comes second here: it takes the slot interno had in externo's
    // list and is not sorted back into drawing order.
    EXPECT_EQ(externo->Membro(1), a);
    EXPECT_EQ(d.NumControles(), 4);
}

TEST(Desenho, HiddenDrawingLoadsGroupsAndMovesIntoAnother) {
    Desenho origem;
    origem.Adicionar(std::make_unique<Bloco>());
    origem.Adicionar(std::make_unique<JuncaoLinha>());
    Desenho temp;
    ASSERT_TRUE(temp.CarregarTexto(origem.ParaTexto()));
    temp.SelecionarTudo();
    Grupo* g = temp.AgruparSelecao();
    ASSERT_EQ(g->NumMembros(), 2);
    Desenho destino;
    destino.Adicionar(std::make_unique<Bloco>()); // Bloco1 is taken there
    // Only the root is named and returned, but its two members travel with it. The same objects
    // change owner, so g stays valid and is used below.
    const auto movidos = temp.MoverPara({g}, destino);
    EXPECT_EQ(temp.NumControles(), 0);
    ASSERT_EQ(movidos.size(), 1u);
    EXPECT_EQ(destino.NumControles(), 4);
    EXPECT_EQ(g->NumMembros(), 2);
    EXPECT_EQ(g->DesenhoDono(), &destino);
    EXPECT_EQ(g->Membro(0)->NomeClasse(), "Bloco");
    // Both drawings had named their first block alike, so the arriving one must have been renamed.
    EXPECT_NE(g->Membro(0)->Nome(), destino.ControleIndice(0)->Nome());
}

TEST(Linhas, ArcAndCurvePassThroughTheirEnds) {
    Arco arco;
    arco.SetPontos({{0, 0}, {50, -50}, {100, 0}});
    const auto t = arco.Trajeto();
    EXPECT_EQ(t.front(), QPointF(0, 0));
    EXPECT_EQ(t.back(), QPointF(100, 0));
    // The circle through these three points has its centre at (50,0) and radius 50, so its top
    // lies at -50.
    EXPECT_NEAR(arco.Limites().top(), -50, 0.5);
    EXPECT_TRUE(arco.Contem({50, -50}, 2));
    Bezier curva;
    EXPECT_EQ(curva.Trajeto().front(), curva.Pontos().front());
    EXPECT_EQ(curva.Trajeto().back(), curva.Pontos().back());
}

} // namespace

// Hears what a view over the drawing would.
struct Ouvinte : ObservadorDesenho {
    std::vector<Controle*> removidos;
    int selecoes = 0;
    void ControleRemovido(Controle* c) override { removidos.push_back(c); }
    void SelecaoAlterada() override { ++selecoes; }
};

Bloco* BlocoComPonto(Desenho& d, QRectF r) {
    auto* b = d.Adicionar(std::make_unique<Bloco>());
    b->SetLimites(r);
    b->AddPonto({50, 50}, OrientacaoNenhuma);
    return b;
}

// Both controls must have a connection point at index 0. The order of these calls fixes the order
// in which Ancoradas() lists the lines.
Linha* LinhaEntre(Desenho& d, Controle* de, Controle* para) {
    auto* l = d.Adicionar(std::make_unique<Linha>());
    l->Ancorar(ExtremoOrigem, de->Ponto(0));
    l->Ancorar(ExtremoDestino, para->Ponto(0));
    return l;
}

TEST(ApagarSelecao, DeletesSelectedRootsWithTheirMembersAndLetsGoOfWhatStays) {
    Desenho d;
    Bloco* b1 = BlocoComPonto(d, {0, 0, 10, 10});
    Bloco* b2 = BlocoComPonto(d, {20, 0, 10, 10});
    Bloco* b3 = BlocoComPonto(d, {40, 0, 10, 10});
    Bloco* b4 = BlocoComPonto(d, {60, 0, 10, 10});
    Bloco* b5 = BlocoComPonto(d, {80, 0, 10, 10});
    Bloco* b6 = BlocoComPonto(d, {100, 0, 10, 10});
    Bloco* b7 = BlocoComPonto(d, {120, 0, 10, 10});
    Bloco* b8 = BlocoComPonto(d, {140, 0, 10, 10});
    Bloco* b9 = BlocoComPonto(d, {160, 0, 10, 10});
    Linha* l1 = LinhaEntre(d, b1, b3); // its source dies with b1's group
    Linha* l2 = LinhaEntre(d, b3, b4); // selected: dies, both its controls stay
    Linha* l3 = LinhaEntre(d, b3, b4);
    Grupo* interno = d.Agrupar({b1, b2});
    Grupo* externo = d.Agrupar({interno, b5});
    Grupo* soB7 = d.Agrupar({b7});      // loses its only member: goes too
    Grupo* comB8 = d.Agrupar({b8, b9}); // selected together with a member
    b6->SetRestricoes(BitRestricao(SemApagar));
    // Taken before the deletion, as the end must stay here once b1 is gone; the name below is
    // copied because interno itself will no longer exist.
    const QPointF pontaSolta = l1->PontoExtremo(ExtremoOrigem);
    const QString nomeInterno = interno->Nome();
    // Agrupar leaves its new group selected, so the selection is cleared before the intended one
    // is built.
    d.DesselecionarTudo();
    // Mixes the cases: a nested group, a line, a protected block, a group's only member, and a
    // group together with one of its own members, which must still be deleted just once.
    for (Controle* c : std::vector<Controle*>{interno, l2, b6, b7, comB8, b8})
        d.Selecionar(c);
    Ouvinte ouvinte;
    d.AddObservador(&ouvinte);
    std::vector<Controle*> ganchados;
    d.ganchos.removido = [&](Controle* c) {
        EXPECT_EQ(c->DesenhoDono(), &d) << "the hook sees the control whole";
        ganchados.push_back(c);
    };
    int modificacoes = 0;
    d.ganchos.modificado = [&] { ++modificacoes; };

    d.ApagarSelecao();

    std::vector<Controle*> ficam;
    for (int i = 0; i < d.NumControles(); ++i)
        ficam.push_back(d.ControleIndice(i));
    EXPECT_EQ(ficam, (std::vector<Controle*>{b3, b4, b5, b6, l1, l3, externo})) << "drawing order kept";
    const std::vector<Controle*> saem{interno, b1, b2, l2, b7, soB7, comB8, b8, b9};
    // The order of the notices is left open, so both sides are sorted. Sorting keeps duplicates,
    // so a control reported twice would still fail.
    auto ordenado = [](std::vector<Controle*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(ordenado(ganchados), ordenado(saem)) << "each once, groups with their members";
    EXPECT_EQ(ordenado(ouvinte.removidos), ordenado(saem));
    EXPECT_EQ(ouvinte.selecoes, 1) << "one selection notice for the whole deletion";
    EXPECT_EQ(modificacoes, 1);
    EXPECT_EQ(d.NumSelecionados(), 1);
    EXPECT_TRUE(b6->Selecionado()) << "a control that may not be deleted stays selected";
    EXPECT_EQ(d.PorNome(nomeInterno), nullptr);
    // Groups that stay keep only the members that stay.
    ASSERT_EQ(externo->NumMembros(), 1);
    // externo loses interno but survives because b5 remains, unlike soB7, which is left empty.
    EXPECT_EQ(externo->Membro(0), b5);
    EXPECT_EQ(b5->GrupoMestre(), externo);
    // Anchors at deleted controls are let go; the rest stay in anchoring order.
    EXPECT_EQ(l1->Ancora(ExtremoOrigem), nullptr);
    EXPECT_EQ(l1->PontoExtremo(ExtremoOrigem), pontaSolta);
    EXPECT_EQ(l1->ControleAncorado(ExtremoDestino), b3);
    // The list was l1, l2, l3; taking l2 out of the middle must not disturb the other two.
    EXPECT_EQ(b3->Ponto(0)->Ancoradas(),
              (std::vector<LinhaAncorada>{{l1, ExtremoDestino}, {l3, ExtremoOrigem}}));
    EXPECT_EQ(b4->Ponto(0)->Ancoradas(), (std::vector<LinhaAncorada>{{l3, ExtremoDestino}}));
    // What stays is a whole drawing: it writes and reads back the same.
    Desenho lido;
    ASSERT_TRUE(lido.CarregarTexto(d.ParaTexto()));
    EXPECT_EQ(lido.ParaTexto(), d.ParaTexto());
    // ouvinte was declared after d and is destroyed before it, so it has to be unregistered while
    // it still exists.
    d.RemoverObservador(&ouvinte);
}

TEST(ApagarSelecao, RemovingTheLastMembersTakesEmptyGroupsUpToTheFirstThatKeepsOne) {
    Desenho d;
    Bloco* a = BlocoComPonto(d, {0, 0, 10, 10});
    Bloco* b = BlocoComPonto(d, {20, 0, 10, 10});
    Grupo* g1 = d.Agrupar({a});
    Grupo* g2 = d.Agrupar({g1});
    Grupo* g3 = d.Agrupar({g2, b});
    // Removing a empties g1, whose removal empties g2; g3 still holds b, so the chain stops there.
    // Of five controls, b and g3 remain.
    d.Remover(a);
    EXPECT_EQ(d.NumControles(), 2);
    EXPECT_EQ(d.ControleIndice(0), b);
    EXPECT_EQ(d.ControleIndice(1), g3);
    EXPECT_EQ(g3->Membros(), std::vector<Controle*>{b});
}

// Deleting is linear: a quadratic deletion of this drawing takes minutes where building it takes a
// fraction of a second. Measured against the building of the same drawing, so slow machines and
// sanitizers scale both sides.
TEST(ApagarSelecao, DeletingAHugeSelectionCostsNoMoreThanBuildingIt) {
    using Relogio = std::chrono::steady_clock;
    constexpr int N = 25000;
    const auto t0 = Relogio::now();
    Desenho d;
    Bloco* centro = BlocoComPonto(d, {0, 0, 10, 10});
    std::vector<Controle*> membros;
    for (int i = 0; i < N; ++i) {
        // Lays the blocks out 200 to a row, 20 apart: i = 201 lands at (20,20).
        Bloco* b = BlocoComPonto(d, {20.0 * (i % 200), 20.0 * (i / 200), 10, 10});
        membros.push_back(b);
        LinhaEntre(d, centro, b); // every line at one point that stays
    }
    Grupo* g = d.Agrupar(membros); // one group that loses every member
    d.DesselecionarTudo();
    // Selects the 25000 blocks and 25000 lines but neither the centre nor the group; the group
    // must go only because it ends up empty.
    for (int i = 0; i < d.NumControles(); ++i)
        if (d.ControleIndice(i) != centro && d.ControleIndice(i) != g)
            d.Selecionar(d.ControleIndice(i));
    const auto construir = Relogio::now() - t0;

    const auto t1 = Relogio::now();
    d.ApagarSelecao();
    const auto apagar = Relogio::now() - t1;

    ASSERT_EQ(d.NumControles(), 1);
    EXPECT_EQ(d.ControleIndice(0), centro);
    EXPECT_FALSE(centro->Ponto(0)->TemLinha());
    // The factor leaves room for timing noise, while a cost growing with the square of N would far
    // exceed it.
    EXPECT_LT(apagar, 4 * construir) << "delete " << std::chrono::duration<double>(apagar).count()
                                     << " s, build " << std::chrono::duration<double>(construir).count()
                                     << " s";
}

// From a const drawing or shape only const shapes are reachable; from a changeable one, changeable.
namespace acesso_const {
// The overloads accept only pointers to changeable objects, and a pointer to const does not
// convert to them. They need no body, being named only inside a requires expression.
struct Escrita {
    static void Em(Desenho*);
    static void Em(Controle*);
    static void Em(PontoLigacao*);
};
// Each accessor, declared for the type it hands out from a const or a changeable object.
struct PeloIndice {
    // auto& takes on the constness of its argument, so the trailing type shows which overload of
    // the accessor is picked. Without a body it can only be used unevaluated; the structs below
    // work the same way.
    auto operator()(auto& d) const -> decltype(d.ControleIndice(0));
};
struct PeloNome {
    auto operator()(auto& d) const -> decltype(d.PorNome(QString()));
};
struct PelaSelecao {
    auto operator()(auto& d) const -> decltype(d.Selecionados().front());
};
struct ControleNoPonto {
    auto operator()(auto& d) const -> decltype(d.ControleNoPonto(QPointF()));
};
struct PontoNoPonto {
    auto operator()(auto& d) const -> decltype(d.PontoNoPonto(QPointF(), 1));
};
struct DesenhoDono {
    auto operator()(auto& c) const -> decltype(c.DesenhoDono());
};
struct GrupoMestre {
    auto operator()(auto& c) const -> decltype(c.GrupoMestre());
};
struct Raiz {
    auto operator()(auto& c) const -> decltype(c.Raiz());
};
struct PontoDoControle {
    auto operator()(auto& c) const -> decltype(c.Ponto(0));
};
struct Membros {
    auto operator()(auto& g) const -> decltype(g.Membros().front());
};
struct Membro {
    auto operator()(auto& g) const -> decltype(g.Membro(0));
};
struct Ancora {
    auto operator()(auto& l) const -> decltype(l.Ancora(ExtremoOrigem));
};
struct Ancorado {
    auto operator()(auto& l) const -> decltype(l.ControleAncorado(ExtremoOrigem));
};
struct DonoDoPonto {
    auto operator()(auto& p) const -> decltype(p.Dono());
};
// The anchored line is held in a pointer-like member, which could give away a changeable line
// through get() or through the arrow, so each route has its own check.
struct LinhaAncoradaPega {
    auto operator()(auto& p) const -> decltype(p.Ancoradas().front().linha.get());
};
struct LinhaAncoradaSeta {
    auto operator()(auto& p) const -> decltype(p.Ancoradas().front().linha.operator->());
};
template <class T, class Acesso>
concept Alcanca = requires(T& t, Acesso a) {
    Escrita::Em(a(t));
};
// Both halves are needed: the first alone would also hold for an accessor that failed to compile
// on everything.
template <class T, class Acesso>
constexpr bool ConstPeloConst = !Alcanca<const T, Acesso> && Alcanca<T, Acesso>;
static_assert(ConstPeloConst<Desenho, PeloIndice> && ConstPeloConst<Desenho, PeloNome> &&
              ConstPeloConst<Desenho, PelaSelecao> && ConstPeloConst<Desenho, ControleNoPonto> &&
              ConstPeloConst<Desenho, PontoNoPonto>);
static_assert(ConstPeloConst<Controle, DesenhoDono> && ConstPeloConst<Controle, GrupoMestre> &&
              ConstPeloConst<Controle, Raiz> && ConstPeloConst<Controle, PontoDoControle>);
static_assert(ConstPeloConst<Grupo, Membros> && ConstPeloConst<Grupo, Membro>);
static_assert(ConstPeloConst<Linha, Ancora> && ConstPeloConst<Linha, Ancorado>);
static_assert(ConstPeloConst<PontoLigacao, DonoDoPonto> && ConstPeloConst<PontoLigacao, LinhaAncoradaPega> &&
              ConstPeloConst<PontoLigacao, LinhaAncoradaSeta>);
template <class G>
concept JuntaAlteraveis = requires(G& g, std::vector<Controle*>& v) {
    g.TodosMembros(v);
};
template <class G>
concept JuntaConstantes = requires(G& g, std::vector<const Controle*>& v) {
    g.TodosMembros(v);
};
static_assert(!JuntaAlteraveis<const Grupo> && JuntaAlteraveis<Grupo> && JuntaConstantes<const Grupo>);
} // namespace acesso_const

// The changeable control behind a const one is found only in its own drawing, never a namesake.
TEST(DesenhoConst, TheChangeableControlIsFoundOnlyInItsOwnDrawing) {
    Desenho d, outro;
    Bloco* b = BlocoComPonto(d, {0, 0, 10, 10});
    Bloco* homonimo = BlocoComPonto(outro, {0, 0, 10, 10});
    // The test proves nothing unless the two names clash, so this is asserted first.
    ASSERT_EQ(b->Nome(), homonimo->Nome());
    // as_const selects the const overload, giving the read-only pointer that Alteravel then has to
    // resolve.
    const Controle* lido = std::as_const(d).ControleIndice(0);
    EXPECT_EQ(d.Alteravel(lido), b);
    EXPECT_EQ(outro.Alteravel(lido), nullptr);
    EXPECT_EQ(d.Alteravel(homonimo), nullptr);
    EXPECT_EQ(d.Alteravel(nullptr), nullptr);
    b->SetNome(QStringLiteral("Renomeado"));
    EXPECT_EQ(d.Alteravel(lido), b) << "the rename is followed";
}
