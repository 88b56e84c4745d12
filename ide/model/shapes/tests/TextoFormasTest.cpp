/*
 * Builds one sample drawing that holds the shape classes, two grouped blocks, anchored lines and a
 * PNG image, then puts it through saving, loading and rendering. The constructor of Amostra does
 * the building, so a test that declares one starts with a finished drawing in d and with pointers
 * to the shapes it checks later. Shapes get random names, so the tests find the loaded counterpart
 * of a shape by asking the original for its name. The damaged-text test depends on literal values
 * set in the fixture, so changing those values means changing its patterns too.
 */
#include <gtest/gtest.h>

#include "AplicacaoTeste.h"
#include "FuncoesFormas.h"
#include "OziCirculo.h"
#include "OziGroupBox.h"
#include "OziImagem.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "OziPoligono.h"
#include "OziTexto.h"
#include "OziTriangulo.h"
#include "diagram/BlocoTexto.h"
#include "diagram/CenaDesenho.h"
#include "diagram/Grupo.h"
#include "diagram/RegistroClasses.h"

#include <QBuffer>
#include <QImage>
#include <QUuid>

#include <memory>

using namespace dgr;

namespace {

QString NomeGuid(const Controle& c) {
    // Id128 gives 32 hex digits without braces or dashes, so a name reads as the class name, an
    // underscore and the digits in upper case. Each Amostra therefore saves to different text, and
    // texts can be compared only within one sample.
    return c.NomeClasse() + "_" + QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

struct Amostra : teste::ComAplicacao {
    Desenho d;
    // Filled in order of creation: entradas[0] and [1] belong to "Soma", [2] and [3] to "Limite";
    // saidas[0] is the output of "Soma". The pointers are borrowed from d.
    std::vector<OziLink*> saidas, entradas;
    OziLabel* label = nullptr;

    template <typename T> T* Novo(QRectF r = {}) {
        T* c = d.Adicionar(std::make_unique<T>());
        c->SetNome(NomeGuid(*c));
        // A rectangle passed for a type not derived from Bloco is dropped without notice. A null
        // one (width and height both 0) leaves the limits the constructor gave.
        if constexpr (std::is_base_of_v<Bloco, T>)
            if (!r.isNull())
                c->SetLimites(r);
        return c;
    }

    // Makes the five shapes first and groups them last. The links touch the body's sides: with x =
    // 100 the inputs span 90 to 100 and the output starts at 164; with y = 100 the inputs sit at
    // 124 and 154.
    Grupo* BlocoColocado(double x, double y, const QString& nome, int id) {
        std::vector<Controle*> m;
        auto* corpo = Novo<Bloco>({x, y, 64, 80});
        corpo->SetCor(0xF0E0D0);
        m.push_back(corpo);
        auto* texto = Novo<BlocoTexto>({x, y + 4, 64, 16});
        texto->SetTextoCelula(0, nome);
        m.push_back(texto);
        for (int i = 0; i < 2; ++i) {
            auto* e = Novo<OziLink>({x - 10, y + 24 + i * 30, 10, 10});
            e->SetNomeVar(i ? "b" : "a");
            e->SetPosTexto(ptxDireita); // name inside the block, lines leave to the left
            e->SetFormato(lktInt);
            m.push_back(e);
            entradas.push_back(e);
        }
        auto* s = Novo<OziLink>({x + 64, y + 40, 10, 10});
        // The accented letter takes non-ASCII text through the round trip, where it is compared
        // again.
        s->SetNomeVar("saída");
        s->SetFormato(lktInt);
        s->SetIdVar(3);
        m.push_back(s);
        saidas.push_back(s);
        Grupo* g = d.Agrupar(m);
        g->SetNome(NomeGuid(*g));
        g->SetTag(id);
        g->SetDados("Matematica\\" + nome + ".bin");
        // Set on the group, but the round-trip test reads it from a member link after loading.
        g->SetAlcasOcultas(true);
        return g;
    }

    OziLinha* Ligar(PontoLigacao* a, PontoLigacao* b, FormatoLink f) {
        auto* l = Novo<OziLinha>();
        l->Ancorar(ExtremoOrigem, a);
        l->Ancorar(ExtremoDestino, b);
        l->SetFormato(f);
        return l;
    }

    Amostra() {
        RegistrarFormas();
        // Spans x 40 to 460 and y 60 to 300, which encloses both blocks and the label; the loose
        // shapes start at y 330, below it.
        auto* caixa = Novo<OziGroupBox>({40, 60, 420, 240});
        caixa->SetTexto("Controle de temperatura");
        caixa->SetCorGrupo(0xFFE8D0);
        caixa->SetTransparenciaGrupo(40);
        BlocoColocado(100, 100, "Soma", 0);
        BlocoColocado(330, 100, "Limite", 1);
        label = Novo<OziLabel>({330, 250, 72, 16});
        label->SetNomeLabel("Temperatura externa");
        Ligar(saidas[0]->GetLinkPoint(), entradas[2]->GetLinkPoint(), lktInt);
        // Second line from the same output: the round trip expects two lines anchored there, while
        // GetLinkConectado must still give the input of "Limite", not this label.
        Ligar(saidas[0]->GetLinkPoint(), label->GetLinkPoint(), lktInt);
        auto* nota = Novo<OziTexto>({40, 330, 160, 40});
        nota->SetTextoCelula(0, "Nota: ajuste ±2 °C");
        nota->SetCorFundo(0xC0FFFF);
        nota->SetTransparenciaFundo(0);
        Novo<OziCirculo>({240, 330, 48, 48})->SetCor(0x40C040);
        Novo<OziTriangulo>({300, 330, 48, 48})->SetCor(0x4040E0);
        auto* poli = Novo<OziPoligono>({360, 330, 60, 48});
        // The first point has to stay {0, 50}, since the damaged-text test searches for it in the
        // saved text.
        poli->SetPoints({{0, 50}, {30, 0}, {100, 20}, {80, 100}, {20, 90}});
        poli->SetCor(0xE0A040);
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(QColor(30, 90, 200));
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        Novo<OziImagem>({430, 330, 32, 32})->SetImagem(png);
        auto* arco = Novo<Arco>();
        arco->SetPontos({{40, 420}, {90, 390}, {140, 420}});
        auto* curva = Novo<Bezier>();
        curva->SetPontos({{160, 420}, {190, 380}, {230, 460}, {260, 420}});
        // The round-trip test takes the group box from index 0, so it has to end up at the back.
        d.EnviarParaTras(caixa);
    }
};

TEST(TextoFormas, ShapeClassesAreRegistered) {
    // Amostra calls this as well, so it runs several times when the tests share a process and has
    // to tolerate that.
    RegistrarFormas();
    for (const char* n : {"OziLink", "OziLinha", "OziCirculo", "OziTriangulo", "OziLabel", "OziPoligono",
                          "OziGroupBox", "OziTexto", "OziImagem"})
        EXPECT_TRUE(RegistroClasses::Instancia().Registrada(n)) << n;
}

TEST(TextoFormas, EveryShapeGroupsLinesAndImagesRoundTrip) {
    Amostra a;
    const QByteArray texto = a.d.ParaTexto();
    Desenho lido;
    QString erro;
    ASSERT_TRUE(lido.CarregarTexto(texto, &erro)) << erro.toStdString();
    EXPECT_EQ(lido.ParaTexto(), texto);
    // Stops here on a mismatch, because the loop uses the same index in both drawings.
    ASSERT_EQ(lido.NumControles(), a.d.NumControles());
    for (int i = 0; i < lido.NumControles(); ++i) {
        EXPECT_EQ(lido.ControleIndice(i)->Nome(), a.d.ControleIndice(i)->Nome());
        EXPECT_EQ(lido.ControleIndice(i)->NomeClasse(), a.d.ControleIndice(i)->NomeClasse());
    }
    auto* label = dynamic_cast<OziLabel*>(lido.PorNome(a.label->Nome()));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->nomeLabel(), "Temperatura externa");
    EXPECT_EQ(label->larguraExtra(), a.label->larguraExtra());
    EXPECT_EQ(label->Limites(), a.label->Limites());
    auto* saida = dynamic_cast<OziLink*>(lido.PorNome(a.saidas[0]->Nome()));
    ASSERT_TRUE(saida);
    EXPECT_EQ(saida->nomeVar(), QString("saída"));
    EXPECT_EQ(saida->idVar(), 3);
    // The fixture sets no text position on outputs, so this checks the value a link has unasked;
    // the input below checks one that was set.
    EXPECT_EQ(saida->posTexto(), ptxEsquerda);
    EXPECT_EQ(dynamic_cast<OziLink*>(lido.PorNome(a.entradas[0]->Nome()))->posTexto(), ptxDireita);
    EXPECT_EQ(saida->formato(), lktInt);
    EXPECT_EQ(saida->GetLinkPoint()->Ancoradas().size(), 2u);
    EXPECT_EQ(saida->GetLinkConectado()->Nome(), a.entradas[2]->Nome());
    auto* g = dynamic_cast<Grupo*>(saida->GrupoMestre());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Tag(), 0);
    EXPECT_EQ(g->Dados(), "Matematica\\Soma.bin");
    EXPECT_EQ(g->NumMembros(), 5);
    EXPECT_TRUE(saida->AlcasOcultas());
    auto* caixa = dynamic_cast<OziGroupBox*>(lido.ControleIndice(0));
    ASSERT_TRUE(caixa);
    EXPECT_EQ(caixa->texto(), "Controle de temperatura");
    EXPECT_EQ(caixa->transparencia(), 40);
}

TEST(TextoFormas, BadShapePropertiesAreLoadErrors) {
    Amostra a;
    const QByteArray texto = a.d.ParaTexto();
    // Each pair damages the text in one way: an unknown enum name, a number where a name is
    // expected, a point with one coordinate, and a number far too large.
    for (const auto& [de, para] :
         {std::pair<QByteArray, QByteArray>{"\"formato\":\"lktInt\"", "\"formato\":\"lktX\""},
          {"\"posTexto\":\"ptxDireita\"", "\"posTexto\":1"},
          {"\"points\":[[0,50]", "\"points\":[[0]"},
          {"\"idVar\":3", "\"idVar\":3,\"pct\":1e300"}}) {
        QByteArray mau = texto;
        mau.replace(de, para);
        // Without this, a pattern missing from the saved text would leave it intact and the case
        // would test nothing.
        ASSERT_NE(mau, texto) << de.constData();
        Desenho d;
        QString erro;
        EXPECT_FALSE(d.CarregarTexto(mau, &erro)) << de.constData();
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_EQ(d.NumControles(), 0);
    }
}

TEST(TextoFormas, SampleDrawingRendersToPng) {
    Amostra a;
    CenaDesenho cena(&a.d);
    const QImage img = cena.RenderizarImagem(2, 24); // room for the group box's title
    ASSERT_FALSE(img.isNull());
    // Samples every second pixel both ways, about a quarter of the image, so the threshold is
    // roughly a tenth of the samples: 400 by 200 gives 20000 samples and needs more than 2000 that
    // are not white.
    int pintados = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            pintados += img.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(pintados, img.width() * img.height() / 40);
    // AMOSTRA_PNG has to be defined by the build as a string literal, and its folder must be
    // writable.
    EXPECT_TRUE(img.save(QStringLiteral(AMOSTRA_PNG)));
}

} // namespace
