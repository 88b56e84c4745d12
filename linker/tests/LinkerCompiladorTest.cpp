// Links objects made by our own assembler compiler from source text: what the IDE's build hands
// to the linker.

#include <gtest/gtest.h>

#include <clocale>

#include "Compilador.h"
#include "LinkerTeste.h"
#include "TextosLinker.h"

using namespace teste;

namespace {

using Linhas = std::vector<std::string>;

// Collects whatever the compiler reports as plain text, so a test whose source fails to compile
// can print the reasons next to the failure.
class ListaCompilador : public ListaMensagensGenerica {
public:
    std::string erros;
    // The message kind, component and project are dropped, so warnings and errors would look alike
    // in the text; only the source line and the wording are kept.
    void AddMensagem(TipoMensagem, const std::string& texto, int linha, ComponenteProjeto*,
                     Projeto*) override {
        erros += std::to_string(linha) + ": " + texto + "\n";
    }
};

// Turns expected bytes written as hex into binary: "50FF" gives 0x50, 0xFF. The bound i + 1 drops
// a trailing odd digit, and std::stoi throws if a pair does not start with a hex digit.
fluxo::Bytes DeHex(const std::string& h) {
    fluxo::Bytes b;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        b.push_back(static_cast<std::uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return b;
}

// n bytes of zeros as data statements, 100 to a line.
Linhas Zeros(std::size_t n) {
    // Zero bytes give no lines at all; 124 give one line of 100 and one of 24.
    Linhas l;
    while (n) {
        const std::size_t k = std::min<std::size_t>(n, 100);
        // The first zero is already in the text, which is why the loop below starts at 1.
        std::string s = ".db 0";
        for (std::size_t i = 1; i < k; ++i)
            s += ",0";
        l.push_back(s);
        n -= k;
    }
    return l;
}

// Joins source fragments in order. The left side is taken by value, so chains such as jump +
// Zeros(n) + label leave their operands untouched.
Linhas operator+(Linhas a, const Linhas& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LinkerCompiladorTeste : public LinkerTeste {
protected:
    // Compiles the source and saves its object under the project's folder.
    std::string Fonte(const std::string& relativo, Linhas linhas) {
        ListaCompilador erros;
        Compilador compilador(nullptr, "", nullptr, &erros, nullptr);
        auto imagem = compilador.GetCodigoCompilado(linhas);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with
        // a result. After a failed compile an empty object is saved, so the test goes on and the
        // link may fail as well.
        EXPECT_TRUE(imagem) << relativo << "\n" << erros.erros;
        return Salvar(relativo, imagem ? *imagem : fluxo::Bytes{});
    }
    std::string Obj(const std::string& nome, Linhas linhas) {
        return Fonte("OBJ/" + nome + ".kyobj", std::move(linhas));
    }
};

} // namespace

TEST_F(LinkerCompiladorTeste, ProgramaDeDoisModulos) {
    // Each module uses a variable and, in main's case, a label of the other, so neither can be
    // resolved alone. Data is laid out in link order: x takes 0 to 3, pad 4 to 70003, y starts at
    // 70004 (0x011174).
    const auto main = Obj("main", {".var x u32", ".export var x", ".import label f", ".import var y u16",
                                   ".export label main_init", "main_init:", "call f", "load [y]",
                                   "main_loop:", "jump main_loop"});
    const auto b = Obj("b", {".var pad array(70000)", ".var y u16", ".export var y", ".import var x u32",
                             ".export label f", "f:", "load [x]", "store [y]", "ret"});
    ASSERT_TRUE(Linkar({main, b})) << mensagens.Todas();
    // Jumps and calls hold a distance counted from their own first byte: the call at 0 to f at 8
    // is 5008, and a jump to itself is 4000.
    const ImagemLida img = Imagem();
    // y = 70004: 3-byte operands (low bits 10); x = 0: 1 byte; the call and the loop jump shrink.
    EXPECT_EQ(img.codigo, DeHex("50080A0111744000"
                                "0C002A011174F5"));
    EXPECT_EQ(img.Label("main_init"), 0u);
    EXPECT_EQ(img.Label("main_loop"), 6u);
    EXPECT_EQ(img.Label("f"), 8u);
    EXPECT_EQ(img.vetor[2], 0u);
    // Entry 5 matches the code length, 15 bytes.
    EXPECT_EQ(img.vetor[5], 15u);
    // MD5 and CRC-16/MODBUS computed independently for these 15 code bytes and this table.
    EXPECT_EQ(img.md5, DeHex("cb6014d847d00419d304a04e04285cdb"));
    EXPECT_EQ(fluxo::LerU16BE(img.bytes.data() + 208), 0xE236);
    ASSERT_EQ(img.debugV.size(), 3u);
    EXPECT_EQ(img.debugV[2].nome, "y");
    EXPECT_EQ(img.debugV[2].endereco, 70004u);
    EXPECT_EQ(img.debugV[2].tipo, 4);

    // Linking the same objects again must give the same file byte for byte.
    const auto primeira = img.bytes;
    ASSERT_TRUE(Linkar({main, b}));
    EXPECT_EQ(Ler(Exe()), primeira);
}

TEST_F(LinkerCompiladorTeste, FronteirasDeVariaveis) {
    // Data memory has to hold the largest pad, 16777216 bytes, plus x.
    equipamento.dmem = 0x2000000;
    // Each pair sits on one side of an operand width limit. The low two bits of the opcode are the
    // operand's byte count minus one: 255 gives 0C with one byte, 256 gives 0D with two, 16777216
    // gives 0F with four.
    const std::pair<std::uint32_t, const char*> casos[] = {
        {255, "0CFF"},       {256, "0D0100"},        {65535, "0DFFFF"},
        {65536, "0E010000"}, {16777215, "0EFFFFFF"}, {16777216, "0F01000000"},
    };
    for (const auto& [endereco, esperado] : casos) {
        SCOPED_TRACE(endereco);
        const auto p =
            Obj("v", {".var pad array(" + std::to_string(endereco) + ")", ".var x u32",
                      ".export label main_init", "main_init:", "load [x]", "depois:", "jump depois"});
        ASSERT_TRUE(Linkar({p})) << mensagens.Todas();
        const ImagemLida img = Imagem();
        EXPECT_EQ(img.codigo, DeHex(std::string(esperado) + "4000"));
        // The load starts at 0, so the label behind it lands at the length of the load, 2 to 5
        // bytes.
        EXPECT_EQ(img.Label("depois"), DeHex(esperado).size());
    }
}

TEST_F(LinkerCompiladorTeste, FronteirasDeSaltos) {
    struct Caso {
        const char* nome;
        Linhas fonte;
        std::size_t inicio;
        const char* instrucao;
    };
    // The numbers in the names are distances with the jump still 3 bytes wide. With 124 zeros that
    // is 127, which fits a signed byte; the jump shrinks to 2 bytes and the final distance is 126
    // (7E). With 125 zeros it is 128, so the wide form stays. With 32765 it is 32768, past 16
    // bits, so the jump grows to 4 bytes and holds 32769 (8001). Backward jumps do not depend on
    // their own width: -128 is 80, -129 is FF7F.
    const Caso casos[] = {
        {"frente127", Linhas{"jump alvo"} + Zeros(124) + Linhas{"alvo:"}, 0, "407E"},
        {"frente128", Linhas{"jump alvo"} + Zeros(125) + Linhas{"alvo:"}, 0, "410080"},
        {"tras128", Linhas{"alvo:"} + Zeros(128) + Linhas{"jump alvo"}, 128, "4080"},
        {"tras129", Linhas{"alvo:"} + Zeros(129) + Linhas{"call alvo"}, 129, "51FF7F"},
        {"frente32768", Linhas{"jump true alvo"} + Zeros(32765) + Linhas{"alvo:"}, 0, "4E008001"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(Linkar({Obj(c.nome, c.fonte)})) << mensagens.Todas();
        const auto codigo = Imagem().codigo;
        const auto esperado = DeHex(c.instrucao);
        // Stops here if the code is too short, since the iterators below would run past its end.
        ASSERT_GE(codigo.size(), c.inicio + esperado.size());
        EXPECT_EQ(fluxo::Bytes(codigo.begin() + c.inicio, codigo.begin() + c.inicio + esperado.size()),
                  esperado);
    }
}

// One jump growing must make another grow in a different module. With 3-byte jumps, a's distance
// to m is 3 + 32761 + 3 = 32767 and just fits. But b's jump to u needs 32768, so it grows to 4
// bytes and pushes m to 32768; a's jump then has to grow too. Both end at 32769 (8001), so a
// linker that sizes jumps in a single pass would fail here.
TEST_F(LinkerCompiladorTeste, CrescimentoEmCascataEntreModulos) {
    const auto a =
        Obj("a", Linhas{".import label m", ".export label main_init", "main_init:", "jump m"} + Zeros(32761));
    const auto b = Obj("b", Linhas{"jump u", ".export label m", "m:"} + Zeros(32765) + Linhas{"u:"});
    ASSERT_TRUE(Linkar({a, b})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    // Where b starts: a's widened jump plus its zeros.
    const std::size_t b0 = 4 + 32761;
    EXPECT_EQ(fluxo::Bytes(img.codigo.begin(), img.codigo.begin() + 4), DeHex("42008001"));
    EXPECT_EQ(fluxo::Bytes(img.codigo.begin() + b0, img.codigo.begin() + b0 + 4), DeHex("42008001"));
    EXPECT_EQ(img.Label("m"), b0 + 4);
}

TEST_F(LinkerCompiladorTeste, LibsTabelasEExports) {
    const auto main =
        Obj("main", {".import label lib_a", ".import label __module_abcd_table", ".export label main_init",
                     "main_init:", "call lib_a", "load &__module_abcd_table", "ret"});
    Fonte("LIBs/lib_a.kyobj", {".import label lib_b", ".export label lib_a", "lib_a:", "call lib_b", "ret"});
    Fonte("LIBs/lib_b.kyobj", {".export label lib_b", "lib_b:", "ret"});
    const auto tabela =
        Obj("__abcd_table", {".export label __module_abcd_table", "__module_abcd_table:", ".db 1,2"});
    const auto config = Obj("__config_table", {".export label __config_table", "__config_table:", ".db 3"});
    const auto outro = Obj("outro", {".export label lib_b", "lib_b:", ".db 9"}); // exports lib_b first
    ASSERT_TRUE(Linkar({config, main, tabela, outro})) << mensagens.Todas();
    // The call holds a distance while load & holds an absolute address: 09 is the table's offset,
    // though the load itself is at 2. In lib_a, FF is -1, from 6 back to lib_b at 5.
    const ImagemLida img = Imagem();
    // Load order: main, outro, lib_a, the module table its label asked for, then the other table.
    // main: call lib_a (at 6) and load &table (at 9) shrink to 2 bytes each; lib_a calls lib_b at 5.
    EXPECT_EQ(img.codigo, DeHex("5006D009F5"
                                "09"
                                "50FFF5"
                                "0102"
                                "03"));
    EXPECT_EQ(img.Label("lib_a"), 6u);
    // Offset of the configuration table's byte, 03, after 5 + 1 + 3 + 2 bytes of the other
    // modules.
    EXPECT_EQ(img.vetor[3], 11u);
    // lib_b comes from "outro": its library file was never loaded.
    EXPECT_EQ(mensagens.itens.size(), 1u) << mensagens.Todas();
}

TEST_F(LinkerCompiladorTeste, UsosDeAtributoSeguemOCodigo) {
    const auto p =
        Obj("attr", {".attr var av u8 1", ".attr param ap 2", ".var v u32", ".export label main_init",
                     "main_init:", "load [v]", "load this[av]", "get ap", "fim:", "jump fim"});
    ASSERT_TRUE(Linkar({p})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    // load [v] shrank to 2 bytes: the uses behind it moved back by one.
    EXPECT_EQ(img.codigo, DeHex("0C00"
                                "7101"
                                "8A"
                                "4000"));
    ASSERT_EQ(img.debugAV.size(), 1u);
    EXPECT_EQ(img.debugAV[0].nome, "av");
    // The address is the code offset of the instruction using the attribute, not a data address.
    EXPECT_EQ(img.debugAV[0].endereco, 2u);
    ASSERT_EQ(img.debugAP.size(), 1u);
    EXPECT_EQ(img.debugAP[0].endereco, 4u);
    EXPECT_EQ(img.Label("fim"), 5u);
}

TEST_F(LinkerCompiladorTeste, VariavelSemExport) {
    const auto p = Obj("p", {".import var nada u8", "main_init:", ".export label main_init", "load [nada]"});
    EXPECT_FALSE(Linkar({p}));
    EXPECT_TRUE(mensagens.Tem(kylinker::Formatar(kylinker::kVarNaoEncontrada, {"nada"})))
        << mensagens.Todas();
}

// The messages a link of compiled objects can give, each with its kind and line -1.
TEST_F(LinkerCompiladorTeste, MensagensDoLinker) {
    // The expected percentages use a decimal point, which another numeric locale could turn into a
    // comma.
    std::setlocale(LC_NUMERIC, "C");
    const auto ok =
        Obj("ok", {".var d array(100)", ".export label main_init", "main_init:", "load [d]", "ret"});
    const auto semLib = Obj("semlib", {".import label nao_ha", "call nao_ha"});
    // No object is saved at this path, so loading it must fail and the message must name it in
    // full.
    const std::string falta = (pasta / "OBJ" / "falta.kyobj").string();
    struct Caso {
        std::vector<std::string> objetos;
        EquipamentoLinker equipamento;
        bool ok;
        std::string texto;
    };
    // The limits sit right at the edge. The program takes 51 bytes, so 50 fails and 102 reports
    // 50.0%; the data takes 100, so 99 fails while exactly 100 is accepted.
    const Caso casos[] = {
        {{ok, falta}, {1, 1000, 1000, 4, 4}, false, kylinker::Formatar(kylinker::kNaoCarregado, {falta})},
        {{ok, semLib},
         {1, 1000, 1000, 4, 4},
         false,
         kylinker::Formatar(kylinker::kLibNaoEncontrada, {"nao_ha"})},
        {{ok}, {1, 50, 1000, 4, 4}, false, kylinker::Texto(kylinker::kPmemExcedida)},
        {{ok}, {1, 1000, 99, 4, 4}, false, kylinker::Texto(kylinker::kDmemExcedida)},
        {{ok},
         {1, 102, 100, 4, 4},
         true,
         "Espaços ocupados: Memória de programa: 51 (50.0%) | Memória de dados: 100 (100.0%) |"
         " Configurações: 1 (25.0%) | Acumuladores: 2 (50.0%)"},
    };
    // The success line reports these against the limits of 4: 1 is 25.0% and 2 is 50.0%.
    projeto.configsUsadas = 1;
    projeto.acumulsUsados = 2;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Without this, messages from earlier cases would break the check for exactly one.
        mensagens.itens.clear();
        equipamento = c.equipamento;
        EXPECT_EQ(Linkar(c.objetos), c.ok);
        ASSERT_EQ(mensagens.itens.size(), 1u) << mensagens.Todas();
        EXPECT_EQ(mensagens.itens[0].texto, c.texto);
        EXPECT_EQ(mensagens.itens[0].tipo, c.ok ? tmInformacao : tmErroLinker);
        EXPECT_EQ(mensagens.itens[0].linha, -1);
    }
}
