// The executable image: every byte of a small image, the vector table, the checksums, the
// sections taken from the project, the memory limits and the usage report.

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "ImagemExe.h"
#include "LinkerTeste.h"
#include "TextosLinker.h"

using namespace teste;

namespace {

// An odd last digit is dropped, because the loop needs both digits of a pair; a pair with no hex
// digit to read makes std::stoi throw.
fluxo::Bytes DeHex(const std::string& h) {
    fluxo::Bytes b;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        b.push_back(static_cast<std::uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return b;
}

// Seven bytes before linking: 0D 00 00 for the load, 41 00 00 for the jump, then F5. Linked they
// become 0C 00 40 FE F5, since both fields shrink from two bytes to one and the low two bits of
// each opcode change with the width.
ObjetoTeste Principal() {
    ObjetoTeste o;
    o.Var("x").Label("main_init", true).Load("x").Jump("main_init").Bytes({0xF5});
    return o;
}

} // namespace

// load [x] shrinks to 1 byte (x at 0), the backward jump to main_init to 1 byte (-2); the image
// below was computed independently, MD5 and CRC-16/MODBUS included.
TEST_F(LinkerTeste, ImagemCompletaByteAByte) {
    projeto.versaoConfig = 2;
    projeto.config = {1, 2, 3};
    projeto.modulos = {{u"grrt", 0}, {u"bacs", 1}};
    equipamento.id = 0x12345678;
    ASSERT_TRUE(Linkar({Obj("main", Principal())})) << mensagens.Todas();
    // After the 16-byte header and eight index entries of 24 bytes, the data starts at 0xD0 = 208.
    // The pmem section takes 0x35 = 53 bytes: 32 of vector table, 5 of code and 16 of MD5. The
    // dmem entry has a memory size but no bytes in the file, so cfgeq starts at the same offset,
    // 0x105 = 261.
    const fluxo::Bytes esperado = DeHex(
        "4b794558453100000800000012345678706d656d00000000000000d0000000350000003500000000646d656d000000000000"
        "0105"
        "0000000000000004000000006366676571000000000001050000000300000003000000026d6f64756c657300000001080000"
        "0"
        "00a00000000000000026465627567760000000001120000000b0000000000000001646562756761760000000"
        "11d00000000000000000000000064656275676170000000011d00000000000000000000000064656275676c0000000001"
        "1d0000000e0000000000000001497f00ff0000003500000000ffffffffffffffff000000050000000000000000"
        "0c0040fef58d2aeebebb1d3f8fcb091a676c404bc00102036261637301677272740078000000000005000000006d61696e"
        "5f696e69740000000000");
    EXPECT_EQ(Ler(Exe()), esperado);
}

TEST_F(LinkerTeste, ChecksumsConferemComValoresDeCatalogo) {
    const std::string s = "123456789";
    EXPECT_EQ(kylinker::Crc16Modbus(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()), 0x4B37);
    std::array<std::uint8_t, 16> md5{};
    ASSERT_TRUE(kylinker::Md5(reinterpret_cast<const std::uint8_t*>("abc"), 3, md5));
    EXPECT_EQ(fluxo::Bytes(md5.begin(), md5.end()), DeHex("900150983cd24fb0d6963f7d28e17f72"));
}

TEST_F(LinkerTeste, IndiceSecoesEVetores) {
    ObjetoTeste a;
    a.Var("v", 300, 8).Label("main_loop").Load("v").Jump("main_loop");
    ObjetoTeste cfg;
    cfg.Nops(3).Label("__config_table", true).Bytes({1, 2, 3, 4});
    ObjetoTeste acu;
    acu.Label("__acumul_table", true).Bytes({9});
    ASSERT_TRUE(Linkar({Obj("a", a), Obj("__config_table", cfg), Obj("__acumul_table", acu)}))
        << mensagens.Todas();
    const ImagemLida img = Imagem();
    EXPECT_EQ(img.ordem, (std::vector<std::string>{"pmem", "dmem", "cfgeq", "modules", "debugv", "debugav",
                                                   "debugap", "debugl"}));
    // Sections must lie back to back in index order, from 16 + 24 * 8 = 208 to the end of the
    // file; a gap, an overlap or trailing bytes would fail here.
    std::uint32_t offset = 208;
    for (const auto& nome : img.ordem) {
        EXPECT_EQ(img.secoes.at(nome).offset, offset) << nome;
        offset += img.secoes.at(nome).tamanho;
    }
    EXPECT_EQ(offset, img.bytes.size());
    // load [v] (v at 0) and the jump back to main_loop shrink to 2 bytes each: 4 + 7 + 1 code bytes.
    const std::uint32_t codigo = 4 + 7 + 1;
    EXPECT_EQ(img.vetor[5], codigo);
    // Word 1 counts the whole program memory: code plus 32 bytes of table and 16 of MD5, here 12 +
    // 48 = 60.
    EXPECT_EQ(img.vetor[1], codigo + 48);
    EXPECT_EQ(img.vetor[1] - img.vetor[5], 48u);
    EXPECT_EQ(img.vetor[0] & 0xFFFF, 0x00FFu);
    EXPECT_EQ(img.vetor[2], 0u) << "no main_init: the main_loop of the label lists";
    // Words 3 and 4 hold the final addresses of __config_table and __acumul_table. The first
    // module links to 4 bytes, cfg has 3 bytes ahead of its label, and acu starts after all 7
    // bytes of cfg.
    EXPECT_EQ(img.vetor[3], 4u + 3);
    EXPECT_EQ(img.vetor[4], 4u + 7);
    EXPECT_EQ(img.vetor[6], 0u);
    EXPECT_EQ(img.vetor[7], 0u);
    EXPECT_EQ(img.secoes.at("dmem").memoria, 300u);
    EXPECT_EQ(img.secoes.at("dmem").offset, img.secoes.at("cfgeq").offset);
    EXPECT_EQ(img.secoes.at("modules").tamanho, 0u);
    EXPECT_EQ(img.secoes.at("debugv").offset, img.secoes.at("modules").offset);

    // MD5 and CRC against their own computation over the bytes read back.
    std::array<std::uint8_t, 16> md5{};
    ASSERT_TRUE(kylinker::Md5(img.codigo.data(), img.codigo.size(), md5));
    EXPECT_EQ(img.md5, fluxo::Bytes(md5.begin(), md5.end()));
    const auto& pm = img.secoes.at("pmem");
    // The CRC sits in the first two bytes of pmem and covers the rest of the section, table and
    // MD5 included. It can't cover itself, hence the + 2 and - 2.
    EXPECT_EQ(kylinker::Crc16Modbus(img.bytes.data() + pm.offset + 2, pm.tamanho - 2),
              fluxo::LerU16BE(img.bytes.data() + pm.offset));
    EXPECT_FALSE(mensagens.Tem(kylinker::Texto(kylinker::kSemEntrada)));
}

TEST_F(LinkerTeste, SecoesDoProjeto) {
    projeto.versaoConfig = 7;
    projeto.config.assign(70, 0xA5);
    // Map order is code-unit order; only the low byte of each code unit is kept.
    projeto.modulos = {{u"mqtt", 3}, {u"bacs", 0}, {u"\u0141abc", 9}};
    ASSERT_TRUE(Linkar({Obj("main", Principal())}));
    const ImagemLida img = Imagem();
    EXPECT_EQ(img.Dados("cfgeq"), projeto.config);
    // For cfgeq the count field carries the config version, while the 70 bytes show up as both
    // file size and memory size.
    EXPECT_EQ(img.secoes.at("cfgeq").quantidade, 7u);
    EXPECT_EQ(img.secoes.at("cfgeq").memoria, 70u);
    // U+0141 sorts after b and m as a code unit, yet it is written as 0x41, which would sort
    // before them. The order is therefore settled before the cut to one byte.
    EXPECT_EQ(img.Dados("modules"),
              (fluxo::Bytes{'b', 'a', 'c', 's', 0, 'm', 'q', 't', 't', 3, 0x41, 'a', 'b', 'c', 9}));
    EXPECT_EQ(img.secoes.at("modules").quantidade, 3u);
}

TEST_F(LinkerTeste, SemConfiguracaoGuardaAVersao) {
    projeto.versaoConfig = 0;
    ASSERT_TRUE(Linkar({Obj("main", Principal())}));
    const auto s = Imagem().secoes.at("cfgeq");
    EXPECT_EQ(s.tamanho, 0u);
    EXPECT_EQ(s.memoria, 0u);
    EXPECT_EQ(s.quantidade, 0u);
}

TEST_F(LinkerTeste, MesmasEntradasMesmosBytes) {
    ObjetoTeste a, b;
    a.Var("x", 4, 5, true).Label("main_init", true).Call("f").Load("y").Jump("main_init");
    a.ImportarLabel("f").ImportarVar("y");
    // pad pushes y past 0xFFFF, so the fields for y grow from two bytes to three while those for
    // x, at 0, shrink to one. The comparison thus covers code that moves both ways.
    b.Var("pad", 70000).Var("y", 2, 4, true).Label("f", true).Load("x").Store("y").Bytes({0xF5});
    b.ImportarVar("x");
    const std::vector<std::string> lista = {Obj("a", a), Obj("b", b)};
    ASSERT_TRUE(Linkar(lista));
    const auto primeira = Ler(Exe());
    ASSERT_TRUE(Linkar(lista));
    EXPECT_EQ(Ler(Exe()), primeira);
}

TEST_F(LinkerTeste, SemPontoDeEntradaAvisa) {
    ObjetoTeste o;
    o.Label("inicio").Jump("inicio");
    ASSERT_TRUE(Linkar({Obj("o", o)}));
    // A missing entry point does not fail the link: the three words read 0xFFFFFFFF and the
    // message is informative only.
    EXPECT_EQ(Imagem().vetor[2], 0xFFFFFFFFu);
    EXPECT_EQ(Imagem().vetor[3], 0xFFFFFFFFu);
    EXPECT_EQ(Imagem().vetor[4], 0xFFFFFFFFu);
    // Asserted ahead of the loop, which would pass without checking anything if the message were
    // absent.
    ASSERT_TRUE(mensagens.Tem(kylinker::Texto(kylinker::kSemEntrada))) << mensagens.Todas();
    for (const auto& m : mensagens.itens) {
        if (m.texto == kylinker::Texto(kylinker::kSemEntrada)) {
            EXPECT_EQ(m.tipo, tmInformacao);
        }
    }
}

// --- memory limits and usage report ---

class RelatorioTeste : public LinkerTeste {
protected:
    void SetUp() override {
        LinkerTeste::SetUp();
        // The expected texts have a point in their percentages. setlocale acts on the whole
        // process, so the setting outlives the test.
        std::setlocale(LC_NUMERIC, "C");
    }
    // A program of `codigo` code bytes and `dados` data bytes.
    std::string Programa(std::uint32_t codigo, std::uint32_t dados) {
        ObjetoTeste o;
        o.Label("main_init", true).Nops(codigo);
        if (dados)
            o.Var("d", dados, 8);
        return Obj("p", o);
    }
    // Gives the first report recorded, or an empty string, which the limit tests read as no
    // report.
    std::string Relatorio() const {
        for (const auto& m : mensagens.itens)
            if (m.texto.rfind("Espaços ocupados:", 0) == 0)
                return m.texto;
        return {};
    }
};

TEST_F(RelatorioTeste, TextoDoRelatorio) {
    // Limits of 800 program bytes, 1000 data bytes, 8 configurations and 64 accumulators: 300 /
    // 800 = 37.5%, 250 / 1000 = 25.0%, 1 / 8 = 12.5%.
    equipamento = {1, 800, 1000, 8, 64};
    projeto.configsUsadas = 1;
    projeto.acumulsUsados = 0;
    ASSERT_TRUE(Linkar({Programa(252, 250)})); // 252 + 48 = 300 bytes of program memory
    EXPECT_EQ(Relatorio(),
              "Espaços ocupados: Memória de programa: 300 (37.5%) | Memória de dados: 250 (25.0%) |"
              " Configurações: 1 (12.5%) | Acumuladores: 0 (0.0%)");
    for (const auto& m : mensagens.itens)
        if (m.texto == Relatorio()) {
            EXPECT_EQ(m.tipo, tmInformacao);
            EXPECT_EQ(m.linha, -1);
        }
}

TEST_F(RelatorioTeste, LimiteZeroSemPercentual) {
    // A limit of 0 leaves nothing to divide by, so the count is printed alone; three
    // configurations against that limit do not fail the link.
    equipamento = {1, 800, 1000, 0, 0};
    projeto.configsUsadas = 3;
    ASSERT_TRUE(Linkar({Programa(0, 0)}));
    EXPECT_EQ(Relatorio(), "Espaços ocupados: Memória de programa: 48 (6.0%) | Memória de dados: 0 (0.0%) |"
                           " Configurações: 3 | Acumuladores: 0");
}

TEST_F(RelatorioTeste, RelatorioMostraOsNumerosDesteProjeto) {
    // The figures come with this build's project data; nothing of an earlier link leaks in.
    equipamento = {1, 800, 1000, 10, 10};
    projeto.configsUsadas = 9;
    projeto.acumulsUsados = 9;
    ASSERT_TRUE(Linkar({Programa(0, 0)}));
    projeto.configsUsadas = 2;
    projeto.acumulsUsados = 5;
    // Relatorio returns the first match, so without this the figures of the first link, 9 and 9,
    // would be read again.
    mensagens.itens.clear();
    ASSERT_TRUE(Linkar({Programa(0, 0)}));
    EXPECT_NE(Relatorio().find(" Configurações: 2 (20.0%) | Acumuladores: 5 (50.0%)"), std::string::npos)
        << Relatorio();
}

struct CasoLimite {
    std::uint32_t codigo, dados, pmem, dmem;
    bool ok;
    int mensagem; // 0: none
};

class LimitesTeste : public RelatorioTeste, public ::testing::WithParamInterface<CasoLimite> {};

TEST_P(LimitesTeste, MemoriaDoEquipamento) {
    const CasoLimite c = GetParam();
    equipamento = {1, c.pmem, c.dmem, 8, 8};
    EXPECT_EQ(Linkar({Programa(c.codigo, c.dados)}), c.ok);
    // SetUp starts from an empty folder, so an image found here was written by this link; going
    // over a limit must leave none.
    EXPECT_EQ(std::filesystem::exists(Exe()), c.ok);
    EXPECT_EQ(!Relatorio().empty(), c.ok);
    std::size_t erros = 0;
    for (const auto& m : mensagens.itens)
        erros += m.tipo == tmErroLinker;
    EXPECT_EQ(erros, c.mensagem ? 1u : 0u) << mensagens.Todas();
    if (c.mensagem) {
        EXPECT_TRUE(mensagens.Tem(kylinker::Texto(c.mensagem)));
    }
}

// Program memory is code plus 48: 100 + 48 = 148 fits a limit of 148, while 101 + 48 = 149 is one
// byte too many.
INSTANTIATE_TEST_SUITE_P(Casos, LimitesTeste,
                         ::testing::Values(CasoLimite{100, 10, 148, 10, true, 0}, // exactly the sizes
                                           CasoLimite{0, 0, 48, 0, true, 0},      // empty code still takes 48
                                           CasoLimite{101, 10, 148, 10, false, kylinker::kPmemExcedida},
                                           CasoLimite{100, 11, 148, 10, false, kylinker::kDmemExcedida},
                                           CasoLimite{101, 11, 148, 10, false,
                                                      kylinker::kPmemExcedida})); // PMEM first

TEST(TextosLinker, TextosDasMensagens) {
    // Texts 2007 to 2010 carry their own spaces because they are joined behind 2011 to form the
    // report. Changing one of these five also breaks the report tests, and 2011 is the prefix that
    // Relatorio searches for.
    const std::map<int, std::string> esperado = {
        {2000, "Não foi possível carregar '%s'."},
        {2001, "Erro ao criar o MD5"},
        {2002, "Erro ao criar índices"},
        {2003, "Erro ao criar header"},
        {2004, "Erro ao escrever índices"},
        {2005, "Erro ao criar tabela de vetores"},
        {2006, "Erro ao escrever seções"},
        {2007, " Memória de programa: "},
        {2008, " Memória de dados: "},
        {2009, " Configurações: "},
        {2010, " Acumuladores: "},
        {2011, "Espaços ocupados:"},
        {2012, "Erro ao obter tamanho das seções"},
        {2013, "Lib '%s' não encontrada no sistema."},
        {2014, "A memória de programa (PMEM) excedeu o tamanho suportado pelo equipamento"},
        {2015, "A memória de dados (DMEM) excedeu o tamanho suportado pelo equipamento"},
    };
    for (const auto& [id, texto] : esperado)
        EXPECT_EQ(kylinker::Texto(id), texto) << id;
    EXPECT_EQ(kylinker::Formatar(2000, {"a/b.kyobj"}), "Não foi possível carregar 'a/b.kyobj'.");
}

TEST(TextosLinker, VersaoDoLinker) {
    EXPECT_STREQ(_GetLinkerVersion(), "1.09");
    EXPECT_STREQ(_GetLinkerVersion(), "1.09");
}

// The fast CRC against the bit-by-bit definition, over every length and a split computation.
TEST(Checksums, Crc16RapidoIgualAoBitABit) {
    // Starts at 0xFFFF, shifts right with the reflected polynomial 0xA001 and has no final XOR, so
    // n = 0 gives 0xFFFF.
    auto bitABit = [](const fluxo::Bytes& d, std::size_t n) {
        std::uint16_t c = 0xFFFF;
        for (std::size_t i = 0; i < n; ++i) {
            c ^= d[i];
            for (int b = 0; b < 8; ++b)
                c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(c >> 1);
        }
        return c;
    };
    fluxo::Bytes d(100);
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (std::size_t n = 0; n <= d.size(); ++n) {
        EXPECT_EQ(kylinker::Crc16Modbus(d.data(), n), bitABit(d, n)) << n;
        // Without a final XOR, the CRC of a prefix can seed the rest: for n = 100 the first 33
        // bytes feed the other 67. For n below 3 the prefix is empty and must give back the
        // starting value.
        const std::size_t meio = n / 3;
        EXPECT_EQ(kylinker::Crc16Modbus(d.data() + meio, n - meio, kylinker::Crc16Modbus(d.data(), meio)),
                  bitABit(d, n));
    }
}
