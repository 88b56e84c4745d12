// Operand sizing and relocation: every width boundary, cascades across modules, the debug records
// that follow the code, and the same bytes as the reference algorithm on random programs.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "LinkerTeste.h"
#include "ReferenciaLiteral.h"
#include "Relocacao.h"

using namespace teste;

struct CasoVar {
    std::uint32_t endereco;
    fluxo::Bytes instrucao; // load [x] as linked
};

class LarguraVarTeste : public LinkerTeste, public ::testing::WithParamInterface<CasoVar> {};

TEST_P(LarguraVarTeste, EnderecoDeVariavel) {
    const CasoVar c = GetParam();
    equipamento.dmem = 0x2000000;
    ObjetoTeste o;
    if (c.endereco)
        o.Var("pad", c.endereco, 8);
    o.Var("x").Label("main_init", true).Load("x").Label("depois").Jump("depois", 0x45).DdVar("x");
    ASSERT_TRUE(Linkar({Obj("o", o)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    fluxo::Bytes esperado = c.instrucao;
    // The label behind the operand moved with it; the fixed 4-byte data never changes width.
    esperado.insert(esperado.end(), {0x44, 0x00});
    fluxo::EscreverU32BE(esperado, c.endereco);
    EXPECT_EQ(img.codigo, esperado);
    EXPECT_EQ(img.Label("depois"), c.instrucao.size());
}

INSTANTIATE_TEST_SUITE_P(Fronteiras, LarguraVarTeste,
                         ::testing::Values(CasoVar{0, {0x0C, 0x00}}, CasoVar{255, {0x0C, 0xFF}},
                                           CasoVar{256, {0x0D, 0x01, 0x00}},
                                           CasoVar{65535, {0x0D, 0xFF, 0xFF}},
                                           CasoVar{65536, {0x0E, 0x01, 0x00, 0x00}},
                                           CasoVar{16777215, {0x0E, 0xFF, 0xFF, 0xFF}},
                                           CasoVar{16777216, {0x0F, 0x01, 0x00, 0x00, 0x00}}));

struct CasoSalto {
    const char* nome;
    bool frente;
    std::size_t nops;
    std::uint8_t op;
    fluxo::Bytes instrucao;
};

class SaltoTeste : public LinkerTeste, public ::testing::WithParamInterface<CasoSalto> {};

// Sizes come from the value computed with the operands as they stand in that pass: a forward jump
// whose first value is 127 shrinks and ends at 126; one whose first value is 128 keeps 2 bytes.
TEST_P(SaltoTeste, DistanciaDoSalto) {
    const CasoSalto c = GetParam();
    ObjetoTeste o;
    o.Label("main_init", true);
    auto instrucao = [&] {
        if (c.op == 0xD1)
            o.LoadEndereco("alvo");
        else
            o.Jump("alvo", c.op);
    };
    if (c.frente) {
        instrucao();
        o.Nops(c.nops).Label("alvo");
    } else {
        o.Label("alvo").Nops(c.nops);
        instrucao();
    }
    ASSERT_TRUE(Linkar({Obj("o", o)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    const std::size_t inicio = c.frente ? 0 : c.nops;
    EXPECT_EQ(fluxo::Bytes(img.codigo.begin() + inicio, img.codigo.begin() + inicio + c.instrucao.size()),
              c.instrucao);
    EXPECT_EQ(img.codigo.size(), c.nops + c.instrucao.size());
}

INSTANTIATE_TEST_SUITE_P(
    Fronteiras, SaltoTeste,
    ::testing::Values(CasoSalto{"frente127", true, 124, 0x41, {0x40, 0x7E}},
                      CasoSalto{"frente128", true, 125, 0x41, {0x41, 0x00, 0x80}},
                      CasoSalto{"tras128", false, 128, 0x41, {0x40, 0x80}},
                      CasoSalto{"tras129", false, 129, 0x41, {0x41, 0xFF, 0x7F}},
                      CasoSalto{"chamada_condicional", true, 10, 0x5D, {0x5C, 0x0C}},
                      CasoSalto{"absoluto127", true, 124, 0xD1, {0xD0, 0x7E}},
                      CasoSalto{"absoluto200", true, 197, 0xD1, {0xD1, 0x00, 0xC8}},
                      CasoSalto{"frente32767", true, 32764, 0x41, {0x41, 0x7F, 0xFF}},
                      CasoSalto{"frente32768", true, 32765, 0x41, {0x42, 0x00, 0x80, 0x01}},
                      CasoSalto{"tras32769", false, 32769, 0x41, {0x42, 0xFF, 0x7F, 0xFF}}),
    [](const auto& info) { return std::string(info.param.nome); });

// B's jump grows to 3 bytes and pushes the label A jumps to: A grows in the next pass. Each
// value is the one of the settled layout (32769: the grown operand moved its own target).
TEST_F(LinkerTeste, CrescimentoEmCascataEntreModulos) {
    ObjetoTeste a, b;
    a.ImportarLabel("m").Label("main_init", true).Jump("m").Nops(32761);
    b.Jump("u").Label("m", true).Nops(32765).Label("u");
    ASSERT_TRUE(Linkar({Obj("a", a), Obj("b", b)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    EXPECT_EQ(fluxo::Bytes(img.codigo.begin(), img.codigo.begin() + 4),
              (fluxo::Bytes{0x42, 0x00, 0x80, 0x01}));
    const std::size_t b0 = 4 + 32761;
    EXPECT_EQ(fluxo::Bytes(img.codigo.begin() + b0, img.codigo.begin() + b0 + 4),
              (fluxo::Bytes{0x42, 0x00, 0x80, 0x01}));
    EXPECT_EQ(img.Label("m"), b0 + 4);
    EXPECT_EQ(img.Label("u"), b0 + 4 + 32765);
}

// Growth in the first module moves every later module, its labels and exports, never DMEM.
TEST_F(LinkerTeste, CrescimentoMoveModulosSeguintes) {
    equipamento.dmem = 0x100000;
    ObjetoTeste a, b;
    a.Var("big", 70000, 8).Var("v").Label("main_init", true).Load("v");
    b.ImportarVar("v").Var("w", 4, 5).Label("f", true).Load("w").UsoAttrParam("p").Nops(1).Label("g");
    b.ImportarLabel("f").DdLabel("f");
    ASSERT_TRUE(Linkar({Obj("a", a), Obj("b", b)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    // a: load [v] with v = 70000 takes 3 bytes: b moves from 3 to 4.
    EXPECT_EQ(img.Label("f"), 4u);
    EXPECT_EQ(img.Label("g"), 4u + 4 + 1);
    EXPECT_EQ(img.debugAP.at(0).endereco, 4u + 4);
    EXPECT_EQ(img.debugV.at(2).nome, "w");
    EXPECT_EQ(img.debugV.at(2).endereco, 70004u);
    EXPECT_EQ(fluxo::LerU32BE(img.codigo.data() + img.codigo.size() - 4), 4u);
}

// Attribute uses are code positions: they follow size changes like the labels.
TEST_F(LinkerTeste, UsosDeAtributoSeguemOCodigo) {
    ObjetoTeste o;
    o.Var("v").Label("main_init", true).UsoAttrVar("antes", 5).Bytes({0x73, 0x02}).Load("v");
    o.UsoAttrVar("depois", 7).Bytes({0x73, 0x03}).UsoAttrParam("p").Bytes({0x8B}).Label("fim").Jump("fim");
    ObjetoTeste seguinte;
    seguinte.UsoAttrParam("q").Bytes({0x8C});
    ASSERT_TRUE(Linkar({Obj("o", o), Obj("p", seguinte)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    ASSERT_EQ(img.debugAV.size(), 2u);
    EXPECT_EQ(img.debugAV[0].endereco, 0u);
    EXPECT_EQ(img.debugAV[0].tipo, 5);
    EXPECT_EQ(img.debugAV[1].endereco, 4u); // 5 before the load shrank
    EXPECT_EQ(img.debugAV[1].tipo, 7);
    ASSERT_EQ(img.debugAP.size(), 2u);
    EXPECT_EQ(img.debugAP[0].endereco, 6u);
    EXPECT_EQ(img.debugAP[1].endereco, 9u); // after the jump that shrank too
    EXPECT_EQ(img.Label("fim"), 7u);
}

// A relative distance is counted from the byte in front of the field as it stands after every
// change of the fields before it, also when that byte is the last byte of a field that changed
// width. J is the jump under test, N its neighbour; the expected bytes were worked out by hand.
struct CasoVizinho {
    const char* nome;
    std::function<void(ObjetoTeste&)> programa;
    std::size_t inicio; // where the bytes of N and J begin in the linked code
    fluxo::Bytes esperado;
};

void PrintTo(const CasoVizinho& c, std::ostream* os) {
    *os << c.nome;
}

class VizinhoTeste : public LinkerTeste, public ::testing::WithParamInterface<CasoVizinho> {};

TEST_P(VizinhoTeste, DistanciaRelativaSegueOVizinho) {
    const CasoVizinho& c = GetParam();
    equipamento.dmem = 0x2000000;
    ObjetoTeste o;
    c.programa(o);
    ASSERT_TRUE(Linkar({Obj("o", o)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    ASSERT_GE(img.codigo.size(), c.inicio + c.esperado.size());
    EXPECT_EQ(fluxo::Bytes(img.codigo.begin() + static_cast<std::ptrdiff_t>(c.inicio),
                           img.codigo.begin() + static_cast<std::ptrdiff_t>(c.inicio + c.esperado.size())),
              c.esperado);
    const auto ref = ReferenciaLiteral::Linkar({o});
    EXPECT_TRUE(img.codigo == ref.codigo);
    ASSERT_EQ(img.debugL.size(), ref.debugL.size());
    for (std::size_t i = 0; i < ref.debugL.size(); ++i)
        EXPECT_EQ(img.debugL[i].endereco, ref.debugL[i].second) << ref.debugL[i].first;
}

namespace {

// N in front of a fixed 1-byte J: N's last byte is the byte J counts from. N is `load &n` (an
// absolute label field whose width follows n's address) or `load [x]`.
std::function<void(ObjetoTeste&)> NAntesDeJ(bool frente, std::function<void(ObjetoTeste&)> vizinho,
                                            std::size_t nopsAteN) {
    return [=](ObjetoTeste& o) {
        if (!frente)
            o.Label("alvo").Nops(10);
        vizinho(o);
        o.CampoLabel("alvo", 1, true, 1);
        if (frente)
            o.Nops(10).Label("alvo");
        o.Nops(nopsAteN).Label("n");
    };
}

auto LabelN(std::uint8_t tamanho, bool fixo) {
    return [=](ObjetoTeste& o) {
        o.Bytes({static_cast<std::uint8_t>(0xD0 | (tamanho - 1))}).CampoLabel("n", tamanho, fixo, 2);
    };
}

auto VarN(std::uint32_t endereco) {
    return [=](ObjetoTeste& o) { o.Var("pad", endereco, 8).Var("x").Bytes({0x0C}).CampoVar("x", 1, false); };
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Vizinhos, VizinhoTeste,
    ::testing::Values(
        // N before J, J forward over 10 bytes: J stays 0C (12 from its byte in front).
        CasoVizinho{"antes_fixo1_frente", NAntesDeJ(true, LabelN(1, true), 200), 0, {0xD0, 0xD5, 0x0C}},
        CasoVizinho{
            "antes_cresce1a2_frente", NAntesDeJ(true, LabelN(1, false), 200), 0, {0xD1, 0x00, 0xD6, 0x0C}},
        CasoVizinho{"antes_cresce1a3_frente",
                    NAntesDeJ(true, LabelN(1, false), 33000),
                    0,
                    {0xD2, 0x00, 0x80, 0xF7, 0x0C}},
        CasoVizinho{"antes_cresce2a3_frente",
                    NAntesDeJ(true, LabelN(2, false), 33000),
                    0,
                    {0xD2, 0x00, 0x80, 0xF7, 0x0C}},
        CasoVizinho{"antes_encolhe2a1_frente", NAntesDeJ(true, LabelN(2, false), 50), 0, {0xD0, 0x3F, 0x0C}},
        CasoVizinho{"antes_var1a2_frente", NAntesDeJ(true, VarN(256), 0), 0, {0x0D, 0x01, 0x00, 0x0C}},
        CasoVizinho{"antes_var1a4_frente",
                    NAntesDeJ(true, VarN(16777216), 0),
                    0,
                    {0x0F, 0x01, 0x00, 0x00, 0x00, 0x0C}},
        // N before J, J back to 10 bytes before N: -(10 + N's final width).
        CasoVizinho{"antes_fixo1_tras", NAntesDeJ(false, LabelN(1, true), 200), 10, {0xD0, 0xD5, 0xF5}},
        CasoVizinho{
            "antes_cresce1a2_tras", NAntesDeJ(false, LabelN(1, false), 200), 10, {0xD1, 0x00, 0xD6, 0xF4}},
        CasoVizinho{"antes_cresce1a3_tras",
                    NAntesDeJ(false, LabelN(1, false), 33000),
                    10,
                    {0xD2, 0x00, 0x80, 0xF7, 0xF3}},
        CasoVizinho{"antes_encolhe2a1_tras", NAntesDeJ(false, LabelN(2, false), 50), 10, {0xD0, 0x3F, 0xF5}},
        CasoVizinho{"antes_var1a4_tras",
                    NAntesDeJ(false, VarN(16777216), 0),
                    10,
                    {0x0F, 0x01, 0x00, 0x00, 0x00, 0xF2}},
        // N right after a resizable J. A fixed relative N counts from J's last byte: J grows from 1
        // to 2 and N's distance (205 - 2, -202) follows.
        CasoVizinho{"depois_saltoFixo_frente",
                    [](ObjetoTeste& o) {
                        o.Bytes({0x40}).CampoLabel("alvo", 1, false, 1).CampoLabel("alvo", 2, true, 1);
                        o.Nops(200).Label("alvo");
                    },
                    0,
                    {0x41, 0x00, 0xCD, 0x00, 0xCB}},
        CasoVizinho{"depois_saltoFixo_tras",
                    [](ObjetoTeste& o) {
                        o.Label("alvo").Nops(200);
                        o.Bytes({0x40}).CampoLabel("alvo", 1, false, 1).CampoLabel("alvo", 2, true, 1);
                    },
                    200,
                    {0x41, 0xFF, 0x38, 0xFF, 0x36}},
        // J shrinks, the N after it grows: a forward J counts N's growth, a backward one does not.
        CasoVizinho{
            "depois_cresce1a2_frente",
            [](ObjetoTeste& o) {
                o.Bytes({0x40}).CampoLabel("alvo", 2, false, 1).Bytes({0xD0}).CampoLabel("n", 1, false, 2);
                o.Nops(10).Label("alvo").Nops(200).Label("n");
            },
            0,
            {0x40, 0x0F, 0xD1, 0x00, 0xD7}},
        CasoVizinho{
            "depois_cresce1a2_tras",
            [](ObjetoTeste& o) {
                o.Label("alvo").Nops(10);
                o.Bytes({0x40}).CampoLabel("alvo", 2, false, 1).Bytes({0xD0}).CampoLabel("n", 1, false, 2);
                o.Nops(200).Label("n");
            },
            10,
            {0x40, 0xF6, 0xD1, 0x00, 0xD7}},
        CasoVizinho{"depois_fixo1_frente",
                    [](ObjetoTeste& o) {
                        o.Bytes({0x40}).CampoLabel("alvo", 2, false, 1).CampoLabel("n", 1, true, 2);
                        o.Nops(10).Label("alvo").Nops(100).Label("n");
                    },
                    0,
                    {0x40, 0x0D, 0x71}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Relocacao, TamanhosComESemSinal) {
    using kylinker::Relocacao;
    EXPECT_EQ(Relocacao::TamanhoSemSinal(0), 1);
    EXPECT_EQ(Relocacao::TamanhoSemSinal(0xFFFFFFFF), 4);
    EXPECT_EQ(Relocacao::TamanhoComSinal(-8388608), 3);
    EXPECT_EQ(Relocacao::TamanhoComSinal(-8388609), 4);
    EXPECT_EQ(Relocacao::TamanhoComSinal(8388607), 3);
    EXPECT_EQ(Relocacao::TamanhoComSinal(8388608), 4);
}

// Random programs near every boundary: the linker's bytes and label addresses are those of the
// reference algorithm. With `colados`, jumps also come as 1-byte resizable fields and as fixed
// relative fields flush against whatever lies in front, as objects from files may have them.
class DiferencialTeste : public LinkerTeste {
protected:
    void Comparar(unsigned semente, bool colados);
};

TEST_F(DiferencialTeste, IgualAoAlgoritmoDeReferencia) {
    Comparar(20240611, false);
}

TEST_F(DiferencialTeste, CamposColadosIgualAoAlgoritmoDeReferencia) {
    Comparar(20250301, true);
}

void DiferencialTeste::Comparar(unsigned semente, bool colados) {
    equipamento.pmem = 0x10000000;
    equipamento.dmem = 0x10000000;
    std::mt19937 rng(semente);
    auto dado = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::uint32_t tamanhos[] = {1, 200, 251, 255, 256, 300, 65280, 65535, 65536, 16777000};
    for (int rodada = 0; rodada < 40; ++rodada) {
        SCOPED_TRACE(rodada);
        const int nMods = 1 + dado(4);
        std::vector<ObjetoTeste> objs(nMods);
        std::vector<std::string> exportados;
        // Labels are declared up front so that any module may jump to any of them.
        for (int m = 0; m < nMods; ++m)
            for (int l = 0; l < 4; ++l)
                exportados.push_back("m" + std::to_string(m) + "l" + std::to_string(l));
        for (int m = 0; m < nMods; ++m) {
            ObjetoTeste& o = objs[m];
            o.Var("pad" + std::to_string(m), tamanhos[dado(10)], 8);
            o.Var("v" + std::to_string(m), 4, 5, true);
            for (const auto& e : exportados)
                if (e.rfind("m" + std::to_string(m) + "l", 0) != 0)
                    o.ImportarLabel(e);
            for (int mm = 0; mm < nMods; ++mm)
                if (mm != m)
                    o.ImportarVar("v" + std::to_string(mm));
            int definidos = 0;
            const int itens = 6 + dado(14);
            for (int i = 0; i < itens || definidos < 4; ++i) {
                const int t = dado(10);
                if ((t == 0 || i >= itens) && definidos < 4) {
                    o.Label("m" + std::to_string(m) + "l" + std::to_string(definidos++), true);
                } else if (t <= 3 && colados && dado(2)) {
                    const std::string& alvo = exportados[dado(static_cast<int>(exportados.size()))];
                    if (dado(2))
                        o.Bytes({0x40}).CampoLabel(alvo, 1, false, 1);
                    else
                        o.CampoLabel(alvo, static_cast<std::uint8_t>(1 + dado(2)), true, 1);
                } else if (t <= 3) {
                    o.Jump(exportados[dado(static_cast<int>(exportados.size()))], dado(2) ? 0x41 : 0x51);
                } else if (t == 4) {
                    o.LoadEndereco(exportados[dado(static_cast<int>(exportados.size()))]);
                } else if (t == 5) {
                    o.Load("v" + std::to_string(dado(nMods)));
                } else if (t == 6) {
                    o.DdLabel(exportados[dado(static_cast<int>(exportados.size()))]);
                } else {
                    const int r = dado(8);
                    o.Nops(r == 0 ? 32760 + dado(12) : r <= 3 ? 118 + dado(14) : dado(6));
                }
            }
        }
        std::vector<std::string> lista;
        for (int m = 0; m < nMods; ++m)
            lista.push_back(Obj("r" + std::to_string(m), objs[m]));
        mensagens.itens.clear();
        ASSERT_TRUE(Linkar(lista)) << mensagens.Todas();
        const auto ref = ReferenciaLiteral::Linkar(objs);
        const ImagemLida img = Imagem();
        ASSERT_EQ(img.codigo.size(), ref.codigo.size());
        EXPECT_TRUE(img.codigo == ref.codigo);
        ASSERT_EQ(img.debugL.size(), ref.debugL.size());
        for (std::size_t i = 0; i < ref.debugL.size(); ++i) {
            EXPECT_EQ(img.debugL[i].nome, ref.debugL[i].first);
            EXPECT_EQ(img.debugL[i].endereco, ref.debugL[i].second) << img.debugL[i].nome;
        }
    }
}

// A chain of nested forward jumps on the 2/3-byte boundary: each growth makes the jump before it
// grow in the next sweep, so the chain needs more sweeps than sizes may freely change in. Past
// that bound sizes only grow, and the result is still the reference algorithm's.
TEST_F(LinkerTeste, CadeiaAlemDoLimiteDeVarreduras) {
    constexpr int n = kylinker::Relocacao::kPassagensLivres + 4;
    equipamento.pmem = 0x1000000;
    ObjetoTeste o;
    o.Label("main_init", true).Jump("m0");
    for (int k = 1; k < n; ++k)
        o.Nops(32761).Jump("m" + std::to_string(k)).Label("m" + std::to_string(k - 1));
    o.Nops(32765).Label("m" + std::to_string(n - 1));
    ASSERT_TRUE(Linkar({Obj("o", o)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    const auto ref = ReferenciaLiteral::Linkar({o});
    EXPECT_TRUE(img.codigo == ref.codigo);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(img.codigo[static_cast<std::size_t>(k) * 32765], 0x42) << k;

    std::vector<kylinker::Campo> campos;
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t opcode = k * 32764;
        const std::uint32_t alvo = k + 1 < n ? opcode + 32764 + 3 : opcode + 32768;
        campos.push_back({opcode + 1, alvo, 0, 2, 0, 1, true});
    }
    kylinker::Relocacao r(campos);
    r.Resolver();
    EXPECT_EQ(r.Passagens(), n + 1);
    for (const auto& f : r.Finais())
        EXPECT_EQ(f.tamanho, 3);
}

// Shrinking cascades too: the innermost jump fits in one byte, which brings the one around it
// from 128 to 127 in the next sweep, and so on outwards, one level per sweep.
TEST_F(LinkerTeste, EncolhimentoEmCascata) {
    constexpr int n = 30;
    ObjetoTeste o;
    o.Label("main_init", true).Jump("m0");
    for (int k = 1; k < n; ++k)
        o.Nops(122).Jump("m" + std::to_string(k)).Label("m" + std::to_string(k - 1));
    o.Nops(124).Label("m" + std::to_string(n - 1));
    ASSERT_TRUE(Linkar({Obj("o", o)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    EXPECT_TRUE(img.codigo == ReferenciaLiteral::Linkar({o}).codigo);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(img.codigo[static_cast<std::size_t>(k) * 124], 0x40) << k;
}
