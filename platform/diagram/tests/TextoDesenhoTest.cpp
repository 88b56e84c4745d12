/*
 * Checks the text form of a drawing in both directions. Amostra builds a drawing with most kinds
 * of control, and the round trip demands that loading its text and writing it again gives
 * identical bytes. The refusal tests alter that text or assemble small ones, and look for a failed
 * load, a telling part of the message and a drawing left as it was. Coordinate limits are tested
 * on both sides: just or far beyond them the load fails, and exactly at them the values survive.
 */
#include <gtest/gtest.h>

#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/LeitorJson.h"
#include "diagram/Linha.h"

#include <memory>

using namespace dgr;

namespace {

// Two blocks with a join each, grouped, a side line between the joins, a text, an arc and a curve.
struct Amostra {
    // Owns all the controls below, so the pointers are good only as long as the sample itself.
    Desenho d;
    Bloco* a;
    Bloco* b;
    JuncaoLinha* ja;
    JuncaoLinha* jb;
    LinhaLateral* linha;
    Linha* solta;
    Grupo* grupo;

    // The order of creation matters to the tests: the drawing names controls by class and number,
    // and the malformed cases search for names such as Bloco1, Bloco2 and LinhaLateral1.
    Amostra() {
        a = d.Adicionar(std::make_unique<Bloco>());
        a->SetLimites({0, 0, 96, 64});
        a->SetTextoCelula(0, QStringLiteral("Ação °C ✓"));
        a->SetTag(7);
        a->SetDados(QStringLiteral("Cat\\Bloco.bin"));
        ja = d.Adicionar(std::make_unique<JuncaoLinha>());
        ja->SetLimites({96, 25, 14, 14});
        ja->Ponto(0)->SetOrientacao(OrientacaoDireita);
        b = d.Adicionar(std::make_unique<Bloco>());
        b->SetLimites({300, 200, 96, 64});
        jb = d.Adicionar(std::make_unique<JuncaoLinha>());
        jb->SetLimites({286, 225, 14, 14});
        jb->Ponto(0)->SetOrientacao(OrientacaoEsquerda);
        linha = d.Adicionar(std::make_unique<LinhaLateral>());
        linha->Ancorar(ExtremoOrigem, ja->Ponto(0));
        linha->Ancorar(ExtremoDestino, jb->Ponto(0));
        solta = d.Adicionar(std::make_unique<Linha>());
        solta->SetPontos({{10, 300}, {50, 310}, {90, 290}});
        solta->Ancorar(ExtremoDestino, ja->Ponto(0)); // second line at the same point
        auto* t = d.Adicionar(std::make_unique<BlocoTexto>());
        t->SetLimites({0, 400, 40, 40});
        d.Adicionar(std::make_unique<Arco>());
        d.Adicionar(std::make_unique<Bezier>());
        auto* img = d.Adicionar(std::make_unique<Bloco>());
        // The explicit length of 11 is needed because the data contains a NUL, at which the plain
        // constructor would stop.
        img->SetImagem(QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11));
        d.Selecionar(a);
        d.Selecionar(ja);
        // Being created last, the group takes the final index and leaves the image block second to
        // last, where the round-trip test looks for it.
        grupo = d.AgruparSelecao();
        grupo->SetTag(3);
    }
};

TEST(TextoDesenho, RoundTripGivesTheSameDrawingAndText) {
    Amostra s;
    const QByteArray texto = s.d.ParaTexto();
    for (char c : texto)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "the text form is pure ASCII";
    ASSERT_FALSE(texto.contains('\n'));

    Desenho lido;
    QString erro;
    ASSERT_TRUE(lido.CarregarTexto(texto, &erro)) << erro.toStdString();
    // Byte equality covers everything that is written, including the order of controls and
    // members; the checks below help to place a difference.
    EXPECT_EQ(lido.ParaTexto(), texto);
    ASSERT_EQ(lido.NumControles(), s.d.NumControles());
    for (int i = 0; i < lido.NumControles(); ++i) {
        EXPECT_EQ(lido.ControleIndice(i)->Nome(), s.d.ControleIndice(i)->Nome());
        EXPECT_EQ(lido.ControleIndice(i)->NomeClasse(), s.d.ControleIndice(i)->NomeClasse());
    }
    auto* a = dynamic_cast<Bloco*>(lido.PorNome(s.a->Nome()));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->TextoCelula(0), QStringLiteral("Ação °C ✓"));
    EXPECT_EQ(a->Tag(), 7);
    EXPECT_EQ(a->Dados(), QStringLiteral("Cat\\Bloco.bin"));
    auto* g = dynamic_cast<Grupo*>(lido.PorNome(s.grupo->Nome()));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Tag(), 3);
    ASSERT_EQ(g->NumMembros(), 2);
    EXPECT_EQ(g->Membro(0), a);
    EXPECT_EQ(a->GrupoMestre(), g);
    // Anchors, in anchoring order, and the stored route.
    auto* ja = lido.PorNome(s.ja->Nome());
    const auto& anc = ja->Ponto(0)->Ancoradas();
    // Two lines meet at this point: the side line's origin, anchored first, then the destination
    // of the loose line. Reading back must keep that order.
    ASSERT_EQ(anc.size(), 2u);
    EXPECT_EQ(anc[0].linha->Nome(), s.linha->Nome());
    EXPECT_EQ(anc[0].extremo, ExtremoOrigem);
    EXPECT_EQ(anc[1].extremo, ExtremoDestino);
    auto* l = dynamic_cast<Linha*>(lido.PorNome(s.linha->Nome()));
    // The route is compared point by point, exactly, so coordinates may not lose precision in the
    // text.
    EXPECT_EQ(l->Pontos(), s.linha->Pontos());
    EXPECT_EQ(l->ControleAncorado(ExtremoDestino)->Nome(), s.jb->Nome());
    auto* img = dynamic_cast<Bloco*>(lido.ControleIndice(s.d.NumControles() - 2));
    EXPECT_EQ(img->Imagem(), QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11));
}

// A block class the registry does not know: its text could not be read back.
class BlocoDesconhecido : public Bloco {
public:
    // Only the class name differs from Bloco, so the refusal can rest on nothing but that name.
    QString NomeClasse() const override { return QStringLiteral("BlocoDesconhecido"); }
};

TEST(TextoDesenho, AControlOfAnUnregisteredClassIsRefusedNotWrittenHalf) {
    Desenho d;
    // An ordinary block comes first, so the writer meets something it can write before the control
    // it must refuse.
    d.Adicionar(std::make_unique<Bloco>())->SetLimites({0, 0, 10, 10});
    d.Adicionar(std::make_unique<BlocoDesconhecido>())->SetLimites({5, 5, 20, 20});
    EXPECT_THROW(d.ParaTexto(), ErroTextoDesenho);
}

TEST(TextoDesenho, LineBreaksAndIndentationAreNotSignificant) {
    Amostra s;
    QByteArray texto = s.d.ParaTexto();
    // Replaces every comma and opening brace, which is harmless because no string in the sample
    // contains either; inside a string the added breaks would change the content.
    texto.replace(",", ",\r\n  ").replace("{", "{\n\t");
    Desenho lido;
    ASSERT_TRUE(lido.CarregarTexto(texto));
    EXPECT_EQ(lido.ParaTexto(), s.d.ParaTexto());
}

TEST(TextoDesenho, DefaultsAreLeftOut) {
    Desenho d;
    d.Adicionar(std::make_unique<Bloco>());
    const QByteArray t = d.ParaTexto();
    // Neither the kit settings nor the geometry may appear while they hold their defaults.
    EXPECT_FALSE(t.contains("\"kit\"")) << t.constData();
    EXPECT_TRUE(t.contains("\"geo\"") == false) << "a default block at the origin has nothing to say";
}

TEST(TextoDesenho, MalformedTextsAreRejectedAndLeaveTheDrawingAlone) {
    // The sample is a temporary that is gone after this statement; the text is a separate value
    // and stays.
    const QByteArray bom = Amostra().d.ParaTexto();
    struct Caso {
        const char* nome;
        QByteArray texto;
        const char* trecho; // part of the message
    };
    // Works on a copy, so the cases stay independent, and replaces every occurrence of de.
    auto com = [&](const char* de, const char* para) { return QByteArray(bom).replace(de, para); };
    const Caso casos[] = {
        {"empty", "", "inválido"},
        {"truncated", bom.left(bom.size() / 2), "inválido"},
        {"not an object", "[1,2]", "não é um objeto"},
        {"wrong format", com("Dravik.Desenho", "Outro"), "não é um texto de desenho"},
        {"future version", com("\"versao\":1", "\"versao\":99"), "versão 99"},
        {"unknown class", com("\"classe\":\"Bezier\"", "\"classe\":\"Nada\""), "classe desconhecida"},
        {"bad name", com("\"nome\":\"Bezier1\"", "\"nome\":\"1 x\""), "nome"},
        {"repeated name", com("\"nome\":\"Bezier1\"", "\"nome\":\"Arco1\""), "nome repetido"},
        {"unknown member", com("\"membros\":[\"Bloco1\"", "\"membros\":[\"Fantasma\""),
         "membro desconhecido"},
        {"tag not integer", com("\"tag\":7", "\"tag\":7.5"), "inteiro"},
        {"geometry of wrong kind",
         com("\"classe\":\"Arco\"", "\"classe\":\"Arco\",\"geo\":{\"pontos\":[[1,2]]}"), "pontos"},
        {"anchor to a non-line", com("[\"LinhaLateral1\",0]", "[\"Bloco2\",0]"), "linha ancorada"},
        {"anchor end out of range", com("[\"LinhaLateral1\",0]", "[\"LinhaLateral1\",2]"), "linha ancorada"},
        {"bad base64", com("\"imagem\":\"", "\"imagem\":\"@@"), "base64"},
        {"string where number", com("\"tag\":7", "\"tag\":\"7\""), "inteiro"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // If the searched piece were no longer written that way, the replacement would do nothing
        // and the case would load a valid text.
        ASSERT_NE(c.texto, bom) << "the case must change the text";
        Desenho d;
        // A block already in the drawing shows that a failed load neither clears nor adds
        // anything: the same object must still be there, alone.
        auto* antes = d.Adicionar(std::make_unique<Bloco>());
        QString erro;
        EXPECT_FALSE(d.CarregarTexto(c.texto, &erro));
        // The expected pieces contain accented letters in UTF-8, so they are decoded explicitly
        // before the search.
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.trecho))) << erro.toStdString();
        ASSERT_EQ(d.NumControles(), 1);
        EXPECT_EQ(d.ControleIndice(0), antes);
    }
}

TEST(TextoDesenho, GeometryBeyondTheDrawingsLimitsIsRefused) {
    struct Caso {
        const char* controle; // one control's members, or the drawing's own beside the controls
        const char* chave;    // named by the message
    };
    // Covers each position of a rectangle, both signs, and values far beyond the limit as well as
    // 1000000.5, which is just past it.
    const Caso casos[] = {
        {R"("classe":"Bloco","nome":"B","geo":{"ret":[3e9,0,10,10]})", "ret"},
        {R"("classe":"Bloco","nome":"B","geo":{"ret":[0,-3e9,10,10]})", "ret"},
        {R"("classe":"Bloco","nome":"B","geo":{"ret":[0,0,3e9,10]})", "ret"},
        {R"("classe":"Bloco","nome":"B","geo":{"ret":[0,0,10,1e308]})", "ret"},
        {R"("classe":"Bloco","nome":"B","geo":{"ret":[1000000.5,0,10,10]})", "ret"},
        {R"("classe":"Bloco","nome":"B","geo":{"original":[0,0,3e9,100]})", "original"},
        {R"("classe":"Bloco","nome":"B","geo":{"minimo":[3e9,0]})", "minimo"},
        {R"("classe":"Bloco","nome":"B","pontosLigacao":[{"pos":[0,-3e9]}])", "pos"},
        {R"("classe":"Linha","nome":"L","geo":{"pontos":[[0,0],[3e9,0]]})", "pontos"},
        {R"("classe":"Linha","nome":"L","kit":{"segmentoMinimo":-3e9})", "segmentoMinimo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.controle);
        // Wraps the members of one control in an otherwise complete drawing, so the number out of
        // range is the reason left for a refusal.
        const QByteArray texto =
            QByteArray(R"({"formato":"Dravik.Desenho","versao":1,"controles":[{)") + c.controle + "}]}";
        Desenho d;
        QString erro;
        EXPECT_FALSE(d.CarregarTexto(texto, &erro));
        EXPECT_TRUE(erro.contains(QStringLiteral("\"%1\" fora dos limites").arg(QLatin1String(c.chave))))
            << erro.toStdString();
        EXPECT_EQ(d.NumControles(), 0);
    }
    // Grid and page belong to the drawing itself, so these texts carry no controls at all.
    for (const char* desenho : {R"("grade":{"x":3e9})", R"("grade":{"y":-3e9})",
                                R"("pagina":{"largura":3e9})", R"("pagina":{"altura":-1e300})"}) {
        SCOPED_TRACE(desenho);
        Desenho d;
        QString erro;
        EXPECT_FALSE(
            d.CarregarTexto(QByteArray(R"({"formato":"Dravik.Desenho","versao":1,)") + desenho + "}", &erro));
        EXPECT_TRUE(erro.contains(QStringLiteral("fora dos limites"))) << erro.toStdString();
    }
}

TEST(TextoDesenho, GeometryAtTheLimitsIsReadBackTheSame) {
    const double m = LimiteCoordenada;
    Desenho d;
    d.GradeDesenho().x = m;
    d.GradeDesenho().y = -m;
    d.PaginaDesenho().largura = m;
    d.PaginaDesenho().altura = m;
    auto* b = d.Adicionar(std::make_unique<Bloco>());
    // The limit applies to each number and not to the resulting edge: y and height are both m, so
    // the bottom lies at 2000000 and is still accepted.
    b->SetLimites({-m, m, m, m});
    b->SetRetanguloOriginal({-m, -m, m, m});
    b->SetTamanhoMinimo(m, 0);
    b->AddPonto({m, -m}, OrientacaoCima);
    auto* l = d.Adicionar(std::make_unique<Linha>());
    l->SetPontos({{-m, -m}, {m, m}});
    // A minimum segment may be negative, down to -m.
    l->SetSegmentoMinimo(-m);
    const QByteArray texto = d.ParaTexto();
    // Pins down both the value of the limit and its form: whole numbers are written out in full,
    // without an exponent.
    ASSERT_TRUE(texto.contains("[-1000000,1000000,1000000,1000000]")) << texto.constData();
    Desenho lido;
    QString erro;
    ASSERT_TRUE(lido.CarregarTexto(texto, &erro)) << erro.toStdString();
    EXPECT_EQ(lido.ParaTexto(), texto);
    EXPECT_EQ(lido.ControleIndice(0)->Limites(), QRectF(-m, m, m, m));
}

TEST(TextoDesenho, AGroupCannotHoldItselfOrShareAMember) {
    // G1 names G2 before G2 has appeared, so members have to be resolved across the whole list for
    // the cycle to be noticed.
    const QByteArray ciclo =
        R"({"formato":"Dravik.Desenho","versao":1,"controles":[
        {"classe":"Grupo","nome":"G1","membros":["G2"]},{"classe":"Grupo","nome":"G2","membros":["G1"]}]})";
    const QByteArray dois =
        R"({"formato":"Dravik.Desenho","versao":1,"controles":[{"classe":"Bloco","nome":"B"},
        {"classe":"Grupo","nome":"G1","membros":["B"]},{"classe":"Grupo","nome":"G2","membros":["B"]}]})";
    Desenho d;
    QString erro;
    EXPECT_FALSE(d.CarregarTexto(ciclo, &erro));
    EXPECT_TRUE(erro.contains("si mesmo")) << erro.toStdString();
    // Reuses the same drawing and message string, so the second refusal must also replace the
    // first message.
    EXPECT_FALSE(d.CarregarTexto(dois, &erro));
    EXPECT_TRUE(erro.contains("já pertence")) << erro.toStdString();
}

} // namespace
