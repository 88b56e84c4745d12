// The drawing text users' projects store: a checked-in sample holding every shape class with
// properties off their defaults is what the writer produces, and reads back to the same text.

#include "AmostraTexto.h"
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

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
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"

using namespace dgr;

namespace {

// Label widths from the machine's fonts would change the text from one machine to the next.
struct LarguraFixa {
    // Member initialisers run before the constructor body, so this captures the real measuring
    // function and not the replacement.
    decltype(OziLabel::medirTexto) anterior = OziLabel::medirTexto;
    LarguraFixa() {
        // Seven pixels a character: "Temperatura externa" has 19 characters and measures 133 on
        // every machine.
        OziLabel::medirTexto = [](const Fonte&, const QString& t) { return static_cast<int>(t.size()) * 7; };
    }
    // The function is static and shared by all labels, so without this later tests in the same
    // process would measure with the replacement.
    ~LarguraFixa() { OziLabel::medirTexto = anterior; }
};

// The drawing owns the new shape and the returned pointer only refers to it. A default rectangle
// is null and leaves the size the constructor chose; the rectangle is applied to blocks only, so a
// line ignores it.
template <typename T> T* Novo(Desenho& d, const QString& nome, QRectF r = {}) {
    T* c = d.Adicionar(std::make_unique<T>());
    c->SetNome(nome);
    if constexpr (std::is_base_of_v<Bloco, T>)
        if (!r.isNull())
            c->SetLimites(r);
    return c;
}

// Both tests build their drawing here, so a changed name, property or order of creation also
// changes the text that has to match the sample.
void Montar(Desenho& d) {
    RegistrarFormas();
    auto* caixa = Novo<OziGroupBox>(d, "Caixa", {40, 60, 420, 240});
    Fonte titulo;
    titulo.nome = "Carlito";
    titulo.tamanho = 14;
    titulo.cor = 0x202080;
    caixa->SetFonteGrupo(titulo);
    caixa->SetArredondamento(12);
    caixa->SetTexto("Controle de temperatura");
    caixa->SetCorGrupo(0xFFE8D0);
    caixa->SetTransparenciaGrupo(40);

    auto* corpo = Novo<Bloco>(d, "Corpo", {100, 100, 64, 80});
    corpo->SetCor(0xF0E0D0);
    // All nine properties that OziLink writes get values off their defaults, so each of its keys
    // appears in the sample.
    auto* entrada = Novo<OziLink>(d, "Entrada", {90, 124, 10, 10});
    entrada->SetFormato(lktReal);
    entrada->SetIndex(1);
    // A float holds 0.25 exactly, so widening it to double for the writer adds no stray digits.
    entrada->SetPct(0.25f);
    entrada->SetIdVar(4);
    entrada->SetNomeVar("temperatura");
    entrada->SetPosTexto(ptxDireita);
    entrada->SetDistTexto(7);
    entrada->SetHorTexto(false);
    Fonte pequena;
    pequena.nome = "DejaVu Sans";
    pequena.tamanho = 7;
    entrada->SetFonteTexto(pequena);
    auto* saida = Novo<OziLink>(d, "Saida", {164, 140, 10, 10});
    saida->SetFormato(lktInt);
    saida->SetPosTexto(ptxCima);
    // The accented letter puts text outside ASCII through the byte comparison.
    saida->SetNomeVar("saída");
    Grupo* bloco = d.Agrupar({corpo, entrada, saida});
    bloco->SetNome("Bloco");
    bloco->SetTag(2);
    bloco->SetDados("Matematica\\Soma.bin");

    auto* label = Novo<OziLabel>(d, "Label", {330, 250, 72, 16});
    label->SetNomeLabel("Temperatura externa");
    label->SetPosicao(plbDireita);
    auto* linha = Novo<OziLinha>(d, "Linha");
    // This end is a link already inside the group while the label stays outside, so the sample
    // holds a line that crosses a group's boundary.
    linha->Ancorar(ExtremoOrigem, saida->GetLinkPoint());
    linha->Ancorar(ExtremoDestino, label->GetLinkPoint());
    linha->SetFormato(lktInt);

    auto* nota = Novo<OziTexto>(d, "Nota", {40, 330, 160, 40});
    nota->SetTextoCelula(0, "Nota: ajuste ±2 °C");
    nota->SetCorFundo(0xC0FFFF);
    nota->SetTransparenciaFundo(30);
    Novo<OziCirculo>(d, "Circulo", {240, 330, 48, 48})->SetCor(0x40C040);
    auto* triangulo = Novo<OziTriangulo>(d, "Triangulo", {300, 330, 48, 48});
    triangulo->SetCor(0x4040E0);
    triangulo->SetSombra(true);
    auto* poli = Novo<OziPoligono>(d, "Poligono", {360, 330, 60, 48});
    poli->SetPoints({{0, 50}, {30, 0}, {100, 20}, {80, 100}, {20, 90}});
    static const char png[] =
        "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00"
        "\x00\x00\xfd\xd4\x9a\x73\x00\x00\x00\x00IEND\xae\x42\x60\x82";
    // The length is passed because the data contains zero bytes; the - 1 drops the terminator that
    // the string literal adds.
    Novo<OziImagem>(d, "Imagem", {430, 330, 32, 32})->SetImagem(QByteArray(png, sizeof png - 1));
    // The frame spans 40 to 460 across and 60 to 300 down, which covers the block and the label,
    // so it goes behind them.
    d.EnviarParaTras(caixa);
}

QByteArray Amostra() {
    return teste::LerAmostra(AMOSTRA_TEXTO);
}

TEST(AmostraDesenho, WriterProducesTheCheckedInTextByteForByte) {
    // Must exist before Montar runs, since labels are measured while they are being built.
    LarguraFixa larguras;
    Desenho d;
    Montar(d);
    EXPECT_TRUE(teste::IgualAAmostra(d.ParaTexto(), AMOSTRA_TEXTO, AMOSTRA_ATUAL));
}

TEST(AmostraDesenho, CheckedInTextReadsBackToTheSameDrawing) {
    LarguraFixa larguras;
    RegistrarFormas();
    const QByteArray amostra = Amostra();
    Desenho lido;
    QString erro;
    ASSERT_TRUE(lido.CarregarTexto(amostra, &erro)) << erro.toStdString();
    EXPECT_EQ(lido.ParaTexto(), amostra);

    Desenho feito;
    Montar(feito);
    // An assertion that stops the test, because the loop below uses one index for both drawings.
    ASSERT_EQ(lido.NumControles(), feito.NumControles());
    for (int i = 0; i < lido.NumControles(); ++i) {
        EXPECT_EQ(lido.ControleIndice(i)->NomeClasse(), feito.ControleIndice(i)->NomeClasse()) << i;
        EXPECT_EQ(lido.ControleIndice(i)->Nome(), feito.ControleIndice(i)->Nome()) << i;
    }
    // The derived state the reader rebuilds: a link's neighbour through its line, a label's width.
    auto* saida = dynamic_cast<OziLink*>(lido.PorNome("Saida"));
    ASSERT_NE(saida, nullptr);
    ASSERT_NE(saida->GetLabelConectado(), nullptr);
    EXPECT_EQ(saida->GetLabelConectado()->Nome(), "Label");
    auto* label = dynamic_cast<OziLabel*>(lido.PorNome("Label"));
    ASSERT_NE(label, nullptr);
    // Compared with the built drawing rather than a fixed number; both labels were measured under
    // the same LarguraFixa.
    EXPECT_EQ(label->larguraExtra(), dynamic_cast<OziLabel*>(feito.PorNome("Label"))->larguraExtra());
}

} // namespace
