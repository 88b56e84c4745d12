#include <gtest/gtest.h>

#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/Linha.h"

#include <memory>

using namespace dgr;

namespace {

struct DoisPontos : ::testing::Test {
    Desenho d;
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
    static void EsperarOrtogonal(const Linha& l) {
        const auto& p = l.Pontos();
        for (int i = 1; i < p.size(); ++i)
            EXPECT_TRUE(p[i].x() == p[i - 1].x() || p[i].y() == p[i - 1].y()) << "segment " << i;
    }
};

TEST_F(DoisPontos, SideLineFollowsMovingAnchorsWithOrthogonalSegments) {
    EXPECT_EQ(l->PontoExtremo(ExtremoOrigem), QPointF(5, 5));
    EXPECT_EQ(l->PontoExtremo(ExtremoDestino), QPointF(205, 105));
    EsperarOrtogonal(*l);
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
    d.Remover(l);
    EXPECT_FALSE(a->Ponto(0)->TemLinha());
}

TEST_F(DoisPontos, MovingAGroupMovesMembersAndTheirLines) {
    Grupo* g = d.Agrupar({a});
    ASSERT_TRUE(g);
    EXPECT_EQ(d.NumSelecionados(), 1);
    EXPECT_TRUE(g->Selecionado());
    g->MoverPor(16, 8);
    EXPECT_EQ(a->Limites(), QRectF(16, 8, 10, 10));
    EXPECT_EQ(l->PontoExtremo(ExtremoOrigem), QPointF(21, 13));
    // Grouping a member again takes its outermost group.
    Grupo* g2 = d.Agrupar({a, b});
    EXPECT_EQ(g2->NumMembros(), 2);
    EXPECT_EQ(g2->Membro(0), b) << "members in drawing order";
    EXPECT_EQ(g2->Membro(1), g);
    EXPECT_EQ(g->GrupoMestre(), g2);
    EXPECT_EQ(a->Raiz(), g2);
    // Removing the outer group removes everything below it, and the line lets go.
    d.Remover(g2);
    EXPECT_EQ(d.NumControles(), 1);
    EXPECT_EQ(l->Ancora(ExtremoOrigem), nullptr);
    EXPECT_EQ(l->Ancora(ExtremoDestino), nullptr);
}

TEST_F(DoisPontos, PasteKeepsInnerAnchorsAndDropsOuterOnes) {
    d.Selecionar(a);
    d.Selecionar(l);
    const QByteArray copia = d.SelecaoParaTexto();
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
    EXPECT_EQ(nl->PontoExtremo(ExtremoOrigem), QPointF(21, 21));
    EXPECT_EQ(d.NumSelecionados(), 2);
    EXPECT_EQ(b->Ponto(0)->Ancoradas().size(), 1u) << "the original line only";
}

TEST_F(DoisPontos, AcceptLinkHookGetsTheKitsAnswer) {
    std::vector<bool> padroes;
    d.ganchos.aceitarLigacao = [&](Linha*, PontoLigacao* x, PontoLigacao*, bool padrao) {
        padroes.push_back(padrao);
        return padrao && x->Dono() != b;
    };
    EXPECT_TRUE(d.PodeLigar(l, a->Ponto(0), b->Ponto(0)));
    EXPECT_FALSE(d.PodeLigar(l, b->Ponto(0), a->Ponto(0)));
    EXPECT_FALSE(d.PodeLigar(l, a->Ponto(0), a->Ponto(0)));
    EXPECT_EQ(padroes, (std::vector<bool>{true, true, false}));
}

TEST_F(DoisPontos, OrderAndNames) {
    d.TrazerParaFrente(a);
    EXPECT_EQ(d.ControleIndice(2), a);
    d.EnviarParaTras(l);
    EXPECT_EQ(d.ControleIndice(0), l);
    EXPECT_THROW(b->SetNome(a->Nome()), ErroNome);
    EXPECT_THROW(b->SetNome(QStringLiteral("com espaço")), ErroNome);
    b->SetNome(QStringLiteral("OziLink_0123456789ABCDEF0123456789ABCDEF"));
    EXPECT_EQ(d.PorNome(QStringLiteral("OziLink_0123456789ABCDEF0123456789ABCDEF")), b);
    EXPECT_EQ(d.ControleNoPonto({205, 105}), b);
    EXPECT_EQ(d.PontoNoPonto({204, 104}, 3), b->Ponto(0));
}

TEST_F(DoisPontos, UngroupingKeepsMembersAndHiddenHandlesReachThem) {
    Grupo* interno = d.Agrupar({a});
    Grupo* externo = d.Agrupar({interno, b});
    externo->SetAlcasOcultas(true);
    EXPECT_TRUE(a->AlcasOcultas());
    EXPECT_TRUE(b->AlcasOcultas());
    std::vector<Controle*> removidos;
    d.ganchos.removido = [&](Controle* c) { removidos.push_back(c); };
    d.Desagrupar(interno);
    EXPECT_EQ(removidos, std::vector<Controle*>{interno});
    EXPECT_EQ(externo->NumMembros(), 2);
    EXPECT_EQ(a->GrupoMestre(), externo) << "members take the ungrouped group's place";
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
    const auto movidos = temp.MoverPara({g}, destino);
    EXPECT_EQ(temp.NumControles(), 0);
    ASSERT_EQ(movidos.size(), 1u);
    EXPECT_EQ(destino.NumControles(), 4);
    EXPECT_EQ(g->NumMembros(), 2);
    EXPECT_EQ(g->DesenhoDono(), &destino);
    EXPECT_EQ(g->Membro(0)->NomeClasse(), "Bloco");
    EXPECT_NE(g->Membro(0)->Nome(), destino.ControleIndice(0)->Nome());
}

TEST(Linhas, ArcAndCurvePassThroughTheirEnds) {
    Arco arco;
    arco.SetPontos({{0, 0}, {50, -50}, {100, 0}});
    const auto t = arco.Trajeto();
    EXPECT_EQ(t.front(), QPointF(0, 0));
    EXPECT_EQ(t.back(), QPointF(100, 0));
    EXPECT_NEAR(arco.Limites().top(), -50, 0.5);
    EXPECT_TRUE(arco.Contem({50, -50}, 2));
    Bezier curva;
    EXPECT_EQ(curva.Trajeto().front(), curva.Pontos().front());
    EXPECT_EQ(curva.Trajeto().back(), curva.Pontos().back());
}

} // namespace
