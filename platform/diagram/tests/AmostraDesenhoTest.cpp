// The drawing text users' projects store: a checked-in sample holding every class of the kit, with
// everything a control carries off its defaults, is what the writer produces, and reads back to the
// same drawing and the same text.

#include "AmostraTexto.h"
#include <gtest/gtest.h>

#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"
#include "diagram/EscritorJson.h"
#include "diagram/Grupo.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/LeitorJson.h"
#include "diagram/Linha.h"
#include "diagram/RegistroClasses.h"

#include <QFile>

#include <memory>

using namespace dgr;

namespace {

// A class of the program's kind: published properties beside the kit's own.
class BlocoAmostra : public Bloco {
public:
    QString NomeClasse() const override { return QStringLiteral("BlocoAmostra"); }
    int nivel = 0;
    QString rotulo;
    void EscreverPropriedades(ObjetoOpcional& o, const Controle& padrao) const override {
        // The cast is unchecked, so padrao has to be a BlocoAmostra. Only values that differ from
        // it are written.
        const auto& p = static_cast<const BlocoAmostra&>(padrao);
        if (nivel != p.nivel)
            o.Chave("nivel").Inteiro(nivel);
        if (rotulo != p.rotulo)
            o.Chave("rotulo").Texto(rotulo);
    }
    void LerPropriedades(const LeitorJson& o) override {
        // The current value is passed as the fallback, the counterpart of the writer leaving out
        // defaults: a key absent from the text keeps what the new control started with.
        nivel = o.Inteiro("nivel", nivel);
        rotulo = o.Texto("rotulo", rotulo);
    }
};

// The drawing takes ownership and the returned pointer is only borrowed. The second test finds and
// matches controls by the name given here.
template <typename T> T* Novo(Desenho& d, const char* nome) {
    T* c = d.Adicionar(std::make_unique<T>());
    c->SetNome(QString::fromLatin1(nome));
    return c;
}

// Both tests build from here, so a changed value or name has to go together with the checked-in
// sample.
void Montar(Desenho& d) {
    // Has to run before a text holding a BlocoAmostra is read, since the class is not one of the
    // kit's own. The second test gets this by calling Montar before CarregarTexto.
    RegistroClasses::Instancia().Registrar<BlocoAmostra>();
    d.SetCorFundo(0xF8F0E8);
    d.GradeDesenho() = {10, 5, false, true, 1, 0x808080};
    d.PaginaDesenho() = {true, 1123, 794};

    auto* corpo = Novo<Bloco>(d, "Corpo");
    corpo->SetRetanguloOriginal({0, 0, 50, 40});
    corpo->SetTamanhoMinimo(20, 16);
    corpo->SetLimites({100, 80, 96, 64.5});
    corpo->SetAngulo(90);
    corpo->SetTag(-7);
    corpo->SetDados(QStringLiteral("Controle\\PID.bin"));
    // The quotes here and the backslash above need escaping in JSON, and the degree sign takes two
    // bytes in UTF-8.
    corpo->SetTextoCelula(0, QStringLiteral("Temperatura °C \"ar\""));
    corpo->SetTextoCelula(1, QStringLiteral("PID ✓"));
    corpo->Celulas()[1].alinhamento = AlinharEsquerda | AlinharTopo;
    corpo->SetCor(0xD0E0F0);
    corpo->SetCorSelecionada(0x00FFFF);
    corpo->SetTransparencia(25);
    corpo->SetSombra(true);
    corpo->SetCaneta({0x000080, 2.5, CanetaTracejada});
    corpo->SetCanetaSelecao({0xFF0000, 1, CanetaPontilhada});
    corpo->SetFonte({QStringLiteral("Calibri"), 10.5, 0x404040, true, true, true});
    corpo->SetRestricoes(BitRestricao(SemGirar) | BitRestricao(ManterProporcao));
    // The length is explicit because the data holds a zero byte after the first eight; without it
    // the array would end there and lose the last three bytes.
    corpo->SetImagem(QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11));
    // Points are in the coordinates of the original rectangle, not of the limits: in the 50 by 40
    // box, {0, 20} and {50, 20} are the middles of the left and right sides.
    corpo->AddPonto({0, 20}, OrientacaoEsquerda);
    corpo->AddPonto({50, 20}, OrientacaoDireita);

    auto* entrada = Novo<JuncaoLinha>(d, "Entrada");
    entrada->SetLimites({40, 105, 14, 14});
    entrada->Ponto(0)->SetOrientacao(OrientacaoDireita);
    auto* saida = Novo<JuncaoLinha>(d, "Saida");
    saida->SetLimites({300, 200, 14, 14});
    saida->Ponto(0)->SetOrientacao(OrientacaoEsquerda);
    saida->SetAlcasOcultas(true);

    auto* ligacao = Novo<LinhaLateral>(d, "Ligacao");
    ligacao->SetSegmentoMinimo(12);
    ligacao->Ancorar(ExtremoOrigem, corpo->Ponto(1));
    ligacao->Ancorar(ExtremoDestino, saida->Ponto(0));
    auto* retorno = Novo<Linha>(d, "Retorno");
    retorno->SetPontos({{20, 300}, {60, 310.25}, {90, 290}});
    // Only the destination is anchored; the origin stays a free end.
    retorno->Ancorar(ExtremoDestino, corpo->Ponto(0)); // a second line end at a point
    auto* fio = Novo<Linha>(d, "Fio");
    fio->Ancorar(ExtremoOrigem, entrada->Ponto(0));
    // Retorno is anchored to this point already, and the second test compares the anchored ends in
    // order, so swapping the two calls would matter to it.
    fio->Ancorar(ExtremoDestino, corpo->Ponto(0));
    auto* arco = Novo<Arco>(d, "Arco");
    arco->SetPontos({{0, 400}, {50, 350}, {100, 400}});
    auto* curva = Novo<Bezier>(d, "Curva");
    curva->SetPontos({{0, 500}, {30, 450}, {70, 550}, {100, 500}});
    curva->SetVisivel(false);

    auto* titulo = Novo<BlocoTexto>(d, "Titulo");
    titulo->SetLimites({100, 20, 120, 20});
    titulo->SetTextoCelula(0, QStringLiteral("Controle de ar"));
    auto* especial = Novo<BlocoAmostra>(d, "Especial");
    especial->SetLimites({400, 80, 60, 40});
    especial->nivel = 3;
    especial->rotulo = QStringLiteral("Válvula");

    // The inner group must exist first, since the outer one takes it as a member. Saida stays
    // outside, so Ligacao joins a grouped control to an ungrouped one.
    Grupo* interno = d.Agrupar({corpo, entrada});
    interno->SetNome(QStringLiteral("Interno"));
    Grupo* externo = d.Agrupar({interno, titulo});
    externo->SetNome(QStringLiteral("Externo"));
    externo->SetTag(42);
    externo->SetDados(QStringLiteral("grupo"));
    d.DesselecionarTudo();
}

QByteArray Amostra() {
    return teste::LerAmostra(AMOSTRA_TEXTO);
}

TEST(AmostraTextoDesenho, WriterProducesTheCheckedInTextByteForByte) {
    Desenho d;
    Montar(d);
    EXPECT_TRUE(teste::IgualAAmostra(d.ParaTexto(), AMOSTRA_TEXTO, AMOSTRA_ATUAL));
}

TEST(AmostraTextoDesenho, CheckedInTextReadsBackToTheSameDrawing) {
    Desenho feito;
    Montar(feito);
    const QByteArray amostra = Amostra();
    Desenho lido;
    QString erro;
    ASSERT_TRUE(lido.CarregarTexto(amostra, &erro)) << erro.toStdString();
    // Writing what was just read must give the same bytes, which also covers properties not
    // compared one by one below.
    EXPECT_EQ(lido.ParaTexto(), amostra);

    // Stops the test on a mismatch, because the loop uses one index for both drawings.
    ASSERT_EQ(lido.NumControles(), feito.NumControles());
    for (int i = 0; i < lido.NumControles(); ++i) {
        const Controle* l = lido.ControleIndice(i);
        const Controle* f = feito.ControleIndice(i);
        SCOPED_TRACE(f->Nome().toStdString());
        EXPECT_EQ(l->NomeClasse(), f->NomeClasse());
        EXPECT_EQ(l->Nome(), f->Nome());
        EXPECT_EQ(l->Tag(), f->Tag());
        EXPECT_EQ(l->Dados(), f->Dados());
        EXPECT_EQ(l->Limites(), f->Limites());
        EXPECT_EQ(l->Visivel(), f->Visivel());
        // A control outside a group has no master and counts as an empty name. Names are compared
        // because the two drawings hold different group objects.
        EXPECT_EQ(l->GrupoMestre() ? l->GrupoMestre()->Nome() : QString(),
                  f->GrupoMestre() ? f->GrupoMestre()->Nome() : QString());
        ASSERT_EQ(l->NumPontos(), f->NumPontos());
        for (int k = 0; k < l->NumPontos(); ++k) {
            EXPECT_EQ(l->Ponto(k)->PosicaoDesenho(), f->Ponto(k)->PosicaoDesenho());
            const auto& la = l->Ponto(k)->Ancoradas();
            const auto& fa = f->Ponto(k)->Ancoradas();
            ASSERT_EQ(la.size(), fa.size()) << "point " << k;
            for (std::size_t n = 0; n < la.size(); ++n) {
                // The line pointers belong to different drawings, so the ends are matched by line
                // name and by which end is anchored.
                EXPECT_EQ(la[n].linha->Nome(), fa[n].linha->Nome());
                EXPECT_EQ(la[n].extremo, fa[n].extremo);
            }
        }
    }
    auto* corpo = dynamic_cast<Bloco*>(lido.PorNome(QStringLiteral("Corpo")));
    ASSERT_NE(corpo, nullptr);
    EXPECT_EQ(corpo->Celulas(), dynamic_cast<Bloco*>(feito.PorNome(QStringLiteral("Corpo")))->Celulas());
    EXPECT_EQ(corpo->FonteControle().nome, QStringLiteral("Calibri"));
    auto* especial = dynamic_cast<BlocoAmostra*>(lido.PorNome(QStringLiteral("Especial")));
    // Null here means the name was not found or the control came back as another class, such as a
    // plain Bloco.
    ASSERT_NE(especial, nullptr);
    EXPECT_EQ(especial->nivel, 3);
    EXPECT_EQ(especial->rotulo, QStringLiteral("Válvula"));
    auto* ligacao = dynamic_cast<Linha*>(lido.PorNome(QStringLiteral("Ligacao")));
    ASSERT_NE(ligacao, nullptr);
    // Montar never sets points on this line, so equality shows that its route, which follows from
    // the anchors and the minimum segment, survives the reading.
    EXPECT_EQ(ligacao->Pontos(), dynamic_cast<Linha*>(feito.PorNome(QStringLiteral("Ligacao")))->Pontos());
    EXPECT_EQ(lido.GradeDesenho().x, 10);
    EXPECT_TRUE(lido.PaginaDesenho().mostrar);
    EXPECT_EQ(lido.CorFundo(), 0xF8F0E8);
}

} // namespace
