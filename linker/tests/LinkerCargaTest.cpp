// Loading: symbols across modules, exports, the library pull, the table objects, malformed and
// missing objects, and the faults a link must report instead of hiding.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "LinkerTeste.h"
#include "MotivoSistema.h"
#include "NoDisco.h"
#include "TextosLinker.h"

using namespace teste;
using kylinker::Formatar;
using kylinker::Texto;

namespace {

// A module whose code is a marker byte repeated, to see where it landed.
ObjetoTeste Marcado(std::uint8_t marca, const std::string& exporta = "") {
    // The label is added before the bytes, so it stands on the module's first byte. Without a name
    // in `exporta` the module exports nothing.
    ObjetoTeste o;
    if (!exporta.empty())
        o.Label(exporta, true);
    o.Bytes({marca, marca});
    return o;
}

// Counts messages of the error type alone, so warnings and the usage report do not disturb the
// totals.
std::size_t Erros(const ListaMensagensTeste& l) {
    std::size_t n = 0;
    for (const auto& m : l.itens)
        n += m.tipo == tmErroLinker;
    return n;
}

} // namespace

// Data is laid out in list order: x at 0, pad at 4, y at 4 + 70000 = 70004, or 0x011174. Relative
// fields count from their opcode byte: the call at 0 reaches f at 8 with 0x08, and the jump at 6
// goes back to 0 with 0xFA, which is -6. Module b starts at 8, after the 2 + 4 + 2 bytes of a.
TEST_F(LinkerTeste, SimbolosEntreModulos) {
    ObjetoTeste a, b;
    a.Var("x", 4, 5, true).Label("main_init", true).Call("f").Load("y").Jump("main_init");
    a.ImportarLabel("f").ImportarVar("y");
    b.Var("pad", 70000, 8).Var("y", 2, 4, true).Label("f", true).Load("x").Store("y").Bytes({0xF5});
    b.ImportarVar("x");
    ASSERT_TRUE(Linkar({Obj("a", a), Obj("b", b)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    // y = 70004 takes 3 bytes (opcode bits 10); x = 0 takes 1; call and jump shrink to 1 byte.
    EXPECT_EQ(img.codigo, (fluxo::Bytes{0x50, 0x08, 0x0E, 0x01, 0x11, 0x74, 0x40, 0xFA, //
                                        0x0C, 0x00, 0x2E, 0x01, 0x11, 0x74, 0xF5}));
    EXPECT_EQ(img.Label("main_init"), 0u);
    EXPECT_EQ(img.Label("f"), 8u);
    ASSERT_EQ(img.debugV.size(), 3u);
    EXPECT_EQ(img.debugV[0].nome, "x");
    EXPECT_EQ(img.debugV[1].endereco, 4u);
    EXPECT_EQ(img.debugV[1].tipo, 8);
    EXPECT_EQ(img.debugV[1].tamanhoArray, 70000u);
    EXPECT_EQ(img.debugV[2].endereco, 70004u);
    // 4 + 70000 + 2 bytes, with no padding between the variables.
    EXPECT_EQ(img.secoes.at("dmem").memoria, 70006u);
    // Word 2 of the vector table is the entry point, here the address of main_init.
    EXPECT_EQ(img.vetor[2], 0u);
    EXPECT_EQ(Erros(mensagens), 0u);
}

// Two objects export f. The jump goes to the one listed first, but the second is still linked and
// its bytes stay in the image. The message is information, not an error, and names both paths in
// list order.
TEST_F(LinkerTeste, ExportRepetidoValeOPrimeiroEAvisa) {
    ObjetoTeste c;
    c.ImportarLabel("f").Label("main_init", true).Jump("f");
    const auto pc = Obj("c", c);
    const auto pa = Obj("d1", Marcado(0xAA, "f"));
    const auto pb = Obj("d2", Marcado(0xBB, "f"));
    ASSERT_TRUE(Linkar({pc, pa, pb})) << mensagens.Todas();
    // c: jump to f of d1 at 2 (the field shrank to 1 byte).
    EXPECT_EQ(Imagem().codigo, (fluxo::Bytes{0x40, 0x02, 0xAA, 0xAA, 0xBB, 0xBB}));
    const std::string aviso = Formatar(kylinker::kExportRepetido, {"f", pa, pb});
    ASSERT_TRUE(mensagens.Tem(aviso)) << mensagens.Todas();
    for (const auto& m : mensagens.itens) {
        if (m.texto == aviso) {
            EXPECT_EQ(m.tipo, tmInformacao);
        }
    }
}

// Two loads of the same unknown variable give one error, not one per reference, and no image is
// left behind.
TEST_F(LinkerTeste, VariavelImportadaSemExportFalha) {
    ObjetoTeste a;
    a.ImportarVar("nada").Label("main_init", true).Load("nada").Load("nada");
    EXPECT_FALSE(Linkar({Obj("a", a)}));
    EXPECT_TRUE(mensagens.Tem(Formatar(kylinker::kVarNaoEncontrada, {"nada"}))) << mensagens.Todas();
    EXPECT_EQ(Erros(mensagens), 1u);
    EXPECT_FALSE(std::filesystem::exists(Exe()));
}

// Labels that no listed object exports are looked up as library files of the same name. lib_z is
// needed by lib_x alone, so it must be found while libraries are already being loaded.
TEST_F(LinkerTeste, LibsPuxadasNaOrdemDaLista) {
    ObjetoTeste main;
    main.ImportarLabel("lib_x").ImportarLabel("lib_y").Label("main_init", true).Call("lib_x").Call("lib_y");
    ObjetoTeste x = Marcado(0x11, "lib_x");
    x.ImportarLabel("lib_z").Call("lib_z");
    Lib("lib_x", x);
    Lib("LIB_Y", Marcado(0x22, "lib_y")); // another letter case on disk
    Lib("lib_z", Marcado(0x33, "lib_z"));
    ASSERT_TRUE(Linkar({Obj("main", main)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    // The library label met last is looked up first; a library's own import goes in front.
    EXPECT_LT(img.Label("lib_y"), img.Label("lib_x"));
    EXPECT_LT(img.Label("lib_x"), img.Label("lib_z"));
    // main comes first with two calls, each shrunk to an opcode and a one-byte field, so the first
    // library starts at 4.
    EXPECT_EQ(img.Label("lib_y"), 4u);
}

// A library file f exists too, but the listed object's export wins, even though that object comes
// after the one that calls it. The marker 0x99 would show in the code if the library had been
// loaded.
TEST_F(LinkerTeste, LabelExportadoNaoVaiAosLibs) {
    ObjetoTeste main;
    main.ImportarLabel("f").Label("main_init", true).Call("f");
    Lib("f", Marcado(0x99, "f"));
    ASSERT_TRUE(Linkar({Obj("main", main), Obj("outro", Marcado(0x11, "f"))}));
    EXPECT_EQ(Imagem().codigo, (fluxo::Bytes{0x50, 0x02, 0x11, 0x11}));
}

// The name is also shorter than the nine characters dropped in the search for a table label, and
// must still end as an ordinary library not found.
TEST_F(LinkerTeste, LibInexistente) {
    ObjetoTeste main;
    main.ImportarLabel("curto").Label("main_init", true).Call("curto");
    EXPECT_FALSE(Linkar({Obj("main", main)}));
    EXPECT_TRUE(mensagens.Tem(Formatar(kylinker::kLibNaoEncontrada, {"curto"}))) << mensagens.Todas();
}

// A library found under the label's name but exporting something else ends the link, with an error
// that gives the path of the file and the label it lacks.
TEST_F(LinkerTeste, LibQueNaoExportaOProprioLabelTermina) {
    ObjetoTeste main;
    main.ImportarLabel("errada").Label("main_init", true).Call("errada");
    Lib("errada", Marcado(0x11, "outra"));
    EXPECT_FALSE(Linkar({Obj("main", main)}));
    EXPECT_TRUE(
        mensagens.Tem(Formatar(kylinker::kLibNaoExporta, {(libs / "errada.kyobj").string(), "errada"})))
        << mensagens.Todas();
}

// An object that exports this very label is saved outside the library folder; the path inside the
// name must not lead the search to it.
TEST_F(LinkerTeste, NomeDeLabelNaoSaiDaPastaDeLibs) {
    ObjetoTeste main;
    main.ImportarLabel("../fora").Label("main_init", true).Call("../fora");
    Salvar("fora.kyobj", Marcado(0x11, "../fora"));
    EXPECT_FALSE(Linkar({Obj("main", main)}));
    EXPECT_TRUE(mensagens.Tem(Formatar(kylinker::kLibNaoEncontrada, {"../fora"}))) << mensagens.Todas();
}

// Without its first nine characters the label is "abcd_table", which occurs in the path of the
// second table. That table is therefore laid right behind main, although __config_table stands
// earlier in the list.
TEST_F(LinkerTeste, TabelaDeModuloPuxadaPeloCaminho) {
    ObjetoTeste main;
    main.ImportarLabel("__module_abcd_table").Label("main_init", true).LoadEndereco("__module_abcd_table");
    const auto cfg = Obj("__config_table", Marcado(0xCC, "__config_table"));
    const auto tab = Obj("__abcd_table", Marcado(0xAB, "__module_abcd_table"));
    ASSERT_TRUE(Linkar({cfg, Obj("main", main), tab})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    // main, then the table its label called for, then the remaining table; each loaded once.
    EXPECT_EQ(img.codigo, (fluxo::Bytes{0xD0, 0x02, 0xAB, 0xAB, 0xCC, 0xCC}));
    // Word 3 of the vector table holds the address of __config_table: 2 bytes of main and 2 of the
    // module table lie before it.
    EXPECT_EQ(img.vetor[3], 4u);
    EXPECT_EQ(Erros(mensagens), 0u);
    EXPECT_EQ(mensagens.itens.size(), 1u) << mensagens.Todas(); // the usage report only
}

// An object is a table when its file name, not its folder, ends in "_table" in lower case. Such
// objects are linked after the others, which keep their order.
TEST_F(LinkerTeste, TabelasPeloNomeDoArquivoPorUltimo) {
    const auto b = Obj("b", Marcado(0x0B, "main_init"));
    const auto zz = Obj("__zz_table", Marcado(0x22));
    const auto a = Obj("a", Marcado(0x0A));
    const auto c = Salvar("x_table/c.kyobj", Marcado(0x0C));       // "_table" only in the folder
    const auto up = Salvar("OBJ/__UP_TABLE.kyobj", Marcado(0x0F)); // case counts
    std::vector<std::string> lista = {b, zz, a, c, up};
    Linker linker(&projeto, &lista, &equipamento, libs.string(), &mensagens);
    // Checked before Linkar: the constructor itself takes the table out of the caller's list.
    EXPECT_EQ(lista, (std::vector<std::string>{b, a, c, up}));
    ASSERT_TRUE(linker.Linkar());
    ASSERT_TRUE(linker.SalvarExe(Exe()));
    EXPECT_EQ(Imagem().codigo, (fluxo::Bytes{0x0B, 0x0B, 0x0A, 0x0A, 0x0C, 0x0C, 0x0F, 0x0F, 0x22, 0x22}));
}

// With nothing but tables the list ends up empty, yet the link goes on and lays them in the order
// given, t2 before t1. The entry point may then lie in a table.
TEST_F(LinkerTeste, SoTabelas) {
    const auto t1 = Obj("__a_table", Marcado(0x01, "main_init"));
    const auto t2 = Obj("__b_table", Marcado(0x02));
    std::vector<std::string> lista = {t2, t1};
    Linker linker(&projeto, &lista, &equipamento, libs.string(), &mensagens);
    EXPECT_TRUE(lista.empty());
    ASSERT_TRUE(linker.Linkar());
    ASSERT_TRUE(linker.SalvarExe(Exe()));
    EXPECT_EQ(Imagem().codigo, (fluxo::Bytes{0x02, 0x02, 0x01, 0x01}));
}

// Loading stops at the first file that cannot be read, so the second one gets no message.
TEST_F(LinkerTeste, ArquivoIlegivelSoOPrimeiro) {
    const auto ok = Obj("ok", Marcado(1, "main_init"));
    const std::string falta1 = (pasta / "OBJ" / "falta1.kyobj").string();
    const std::string falta2 = (pasta / "OBJ" / "falta2.kyobj").string();
    EXPECT_FALSE(Linkar({ok, falta1, falta2}));
    EXPECT_TRUE(mensagens.Tem(Formatar(kylinker::kNaoCarregado, {falta1})));
    EXPECT_FALSE(mensagens.Tem(Formatar(kylinker::kNaoCarregado, {falta2})));
    EXPECT_EQ(Erros(mensagens), 1u);
    mensagens.itens.clear();
    // A folder can be opened by name but holds no object; it must be reported like a file that
    // cannot be read.
    const std::string pastaComoObjeto = (pasta / "OBJ").string();
    EXPECT_FALSE(Linkar({ok, pastaComoObjeto}));
    EXPECT_TRUE(mensagens.Tem(Formatar(kylinker::kNaoCarregado, {pastaComoObjeto})));
}

// Paths are matched to the disk without regard to letter case. The second path also has the folder
// in another case and a backslash as separator.
TEST_F(LinkerTeste, ObjetoComOutraCaixaNoDisco) {
    Obj("Principal", Marcado(1, "main_init"));
    EXPECT_TRUE(Linkar({(pasta / "OBJ" / "principal.KYOBJ").string()})) << mensagens.Todas();
    EXPECT_TRUE(Linkar({pasta.string() + "/obj\\Principal.kyobj"})) << mensagens.Todas();
}

// Each malformed image is refused with 2000 and its path; nothing is read past its end.
TEST_F(LinkerTeste, ObjetosMalformados) {
    // Has variables, labels, an exported name and a parameter record, so the sections that the
    // cases below damage are filled.
    ObjetoTeste base;
    base.Var("v").Label("main_init", true).Load("v").Call("f").Label("f", true);
    base.UsoAttrParam("p");
    const fluxo::Bytes bom = base.Gerar();
    // Offsets inside the good image: header 16, then the index entries of 24 bytes.
    auto entrada = [&](const std::string& nome) -> std::size_t {
        for (std::size_t i = 0; i < bom[8]; ++i)
            if (std::string(reinterpret_cast<const char*>(bom.data() + 16 + 24 * i)) == nome)
                return 16 + 24 * i;
        // A section name that is not in the image stops the test here, so no case can damage the
        // wrong bytes unnoticed.
        throw std::runtime_error(nome);
    };
    // `estragar` changes its own copy of the good image in place and may also shorten it.
    struct Caso {
        const char* nome;
        std::function<void(fluxo::Bytes&)> estragar;
    };
    // In an index entry +8 is the offset, +12 the size and +20 the record count. The offset
    // 0xFFFFFFF0 is chosen because adding a size of 16 or more wraps around 32 bits, so a bounds
    // check on a 32-bit sum would let it pass. The "reftbl" size of 13 is no whole number of
    // references, whose fields take 12 bytes.
    const std::vector<Caso> casos = {
        {"vazio", [](fluxo::Bytes& b) { b.clear(); }},
        {"magia", [](fluxo::Bytes& b) { b[0] = 'k'; }},
        {"versao", [](fluxo::Bytes& b) { b[5] = '2'; }},
        {"cabecalho curto", [](fluxo::Bytes& b) { b.resize(12); }},
        {"indice alem do fim", [](fluxo::Bytes& b) { b[8] = 200; }},
        {"secao alem do fim", [&](fluxo::Bytes& b) { fluxo::GravarU32BE(&b[entrada("pmem") + 12], 100000); }},
        {"offset alem do fim",
         [&](fluxo::Bytes& b) { fluxo::GravarU32BE(&b[entrada("debugl") + 8], 0xFFFFFFF0); }},
        {"registros demais", [&](fluxo::Bytes& b) { fluxo::GravarU32BE(&b[entrada("linkvar") + 20], 1000); }},
        {"debug demais", [&](fluxo::Bytes& b) { fluxo::GravarU32BE(&b[entrada("debugap") + 20], 2); }},
        {"referencia alem da tabela",
         [&](fluxo::Bytes& b) {
             // Start of the label records. The first is "f": two bytes of name with its zero, one
             // more byte, and then the index of its first reference.
             const std::size_t dados = fluxo::LerU32BE(&b[entrada("linklbl") + 8]);
             fluxo::GravarU32BE(&b[dados + 2 + 1], 7); // first reference of "f"
         }},
        {"reftbl torta", [&](fluxo::Bytes& b) { fluxo::GravarU32BE(&b[entrada("reftbl") + 12], 13); }},
        {"secao repetida", [&](fluxo::Bytes& b) { std::memcpy(&b[entrada("debugav")], "debugap", 8); }},
        {"nome sem terminador",
         [&](fluxo::Bytes& b) {
             // Overwrites the whole section with letters, so the reader finds no zero to end the
             // name and has to stop at the section's end.
             const std::size_t e = entrada("exp_lbl");
             const std::size_t dados = fluxo::LerU32BE(&b[e + 8]);
             const std::size_t tam = fluxo::LerU32BE(&b[e + 12]);
             for (std::size_t i = dados; i < dados + tam; ++i)
                 b[i] = 'a';
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fluxo::Bytes b = bom;
        c.estragar(b);
        mensagens.itens.clear();
        // `c` refers into `casos`, so the pointer difference is the index of the case and gives
        // each one its own file name.
        const auto p = Salvar(std::string("OBJ/mal_") + std::to_string(&c - casos.data()) + ".kyobj", b);
        EXPECT_FALSE(Linkar({p}));
        EXPECT_TRUE(mensagens.Tem(Formatar(kylinker::kNaoCarregado, {p}))) << mensagens.Todas();
    }
    mensagens.itens.clear();
    // The unchanged object links, so the refusals above come from the damage and not from the
    // object itself.
    EXPECT_TRUE(Linkar({Obj("bom", base)})) << mensagens.Todas();
}

// Every single-byte corruption of a small object either links or is reported; none crashes.
TEST_F(LinkerTeste, CorrupcaoDeQualquerByte) {
    // Adds to the usual references a fixed-width data address and an attribute record, so more
    // kinds of bytes get changed.
    ObjetoTeste base;
    base.Var("v").Label("main_init", true).Load("v").Call("f").Label("f", true).DdVar("v", 2);
    base.UsoAttrVar("a", 5);
    const fluxo::Bytes bom = base.Gerar();
    // Each byte is set in turn to 0, to 0xFF and to one more than it was; the cast turns 0xFF + 1
    // into 0. Where the new value equals the old one, the good object is linked again.
    for (std::size_t i = 0; i < bom.size(); ++i)
        for (std::uint8_t valor :
             {std::uint8_t{0}, std::uint8_t{0xFF}, static_cast<std::uint8_t>(bom[i] + 1)}) {
            fluxo::Bytes b = bom;
            b[i] = valor;
            mensagens.itens.clear();
            const auto p = Salvar("OBJ/c.kyobj", b);
            // Success is allowed, since some changes still leave a valid object. A failure must
            // come with at least one error message.
            if (!Linkar({p})) {
                EXPECT_GT(Erros(mensagens), 0u) << "byte " << i;
            }
        }
}

// One bad reference to add to an otherwise good object, either to the label "l" or to the variable
// "v", and the message it must cause.
struct CasoRef {
    const char* nome;
    teste::RefT ref;
    bool label;
    int mensagem;
};

// Joins the fixture with the parameter interface, which TEST_P needs when the fixture is not
// itself parameterised.
class ReferenciaTeste : public LinkerTeste, public ::testing::WithParamInterface<CasoRef> {};

TEST_P(ReferenciaTeste, ReferenciaRecusada) {
    const CasoRef c = GetParam();
    ObjetoTeste o;
    o.Var("v").Label("main_init", true).Nops(4).Load("v"); // field at 5..6, code ends at 7
    // Bound to the member vector itself, so the label "l" added below is seen through it.
    auto& lista = c.label ? o.labels : o.vars;
    if (c.label)
        o.Label("l");
    // The reference goes straight into the symbol's list, with no code written for it, so
    // position, width and mode reach the file exactly as the case gives them.
    for (auto& s : lista)
        if (s.nome == (c.label ? "l" : "v"))
            s.refs.push_back(c.ref);
    const auto p = Obj("o", o);
    EXPECT_FALSE(Linkar({p}));
    EXPECT_TRUE(mensagens.Tem(Formatar(c.mensagem, {c.label ? "l" : "v", p}))) << mensagens.Todas();
    EXPECT_FALSE(std::filesystem::exists(Exe()));
}

// The code has 7 bytes and the good field covers 5 and 6. Position 6 with width 2 ends at 8, as
// does 4 with 4, so both lie outside. Widths 0 and 5 and mode 3 are out of range, position 6 with
// width 1 overlaps the good field, and a relative field at 0 has no opcode byte in front of it.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReferenciaTeste,
    ::testing::Values(CasoRef{"alem do fim", {6, 2, 0, 0, 0}, false, kylinker::kRefForaDoCodigo},
                      CasoRef{"muito alem", {0xFFFFFFF0, 2, 0, 0, 0}, true, kylinker::kRefForaDoCodigo},
                      CasoRef{"fixa alem", {4, 4, 1, 2, 0}, true, kylinker::kRefForaDoCodigo},
                      CasoRef{"largura 5", {0, 5, 1, 0, 0}, false, kylinker::kRefInvalida},
                      CasoRef{"largura 0", {1, 0, 0, 0, 0}, false, kylinker::kRefInvalida},
                      CasoRef{"modo 3", {1, 2, 0, 3, 0}, true, kylinker::kRefInvalida},
                      CasoRef{"sobreposta", {6, 1, 0, 1, 0}, true, kylinker::kRefInvalida},
                      CasoRef{"sem opcode", {0, 2, 0, 1, 0}, true, kylinker::kRefInvalida}),
    [](const auto& info) {
        // GoogleTest does not accept blanks in the names of parameterised tests.
        std::string n = info.param.nome;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// Nothing refers to this table, and the constructor has taken it out of the list, but failing to
// read it must still fail the link.
TEST_F(LinkerTeste, TabelaIlegivelEReportada) {
    const auto ok = Obj("ok", Marcado(1, "main_init"));
    const std::string tabela = (pasta / "OBJ" / "__nada_table.kyobj").string();
    EXPECT_FALSE(Linkar({ok, tabela}));
    EXPECT_TRUE(mensagens.Tem(Formatar(kylinker::kNaoCarregado, {tabela}))) << mensagens.Todas();
}

// A null equipment or project is reported by Linkar, not by the constructor. SalvarExe after a
// failed link writes nothing and adds its own message.
TEST_F(LinkerTeste, SemEquipamentoOuProjeto) {
    std::vector<std::string> lista = {Obj("ok", Marcado(1, "main_init"))};
    {
        Linker linker(&projeto, &lista, nullptr, libs.string(), &mensagens);
        EXPECT_FALSE(linker.Linkar());
        EXPECT_FALSE(linker.SalvarExe(Exe()));
    }
    EXPECT_TRUE(mensagens.Tem(Texto(kylinker::kSemEquipamento)));
    EXPECT_TRUE(mensagens.Tem(Texto(kylinker::kNaoLinkado)));
    {
        Linker linker(nullptr, &lista, &equipamento, libs.string(), &mensagens);
        EXPECT_FALSE(linker.Linkar());
    }
    EXPECT_TRUE(mensagens.Tem(Texto(kylinker::kSemProjeto)));
    EXPECT_FALSE(std::filesystem::exists(Exe()));
}

// With no message list to write to, the error can still be read from the linker through
// GetMensagens.
TEST_F(LinkerTeste, SemListaDeMensagensOErroFicaNoLinker) {
    const std::string falta = (pasta / "falta.kyobj").string();
    std::vector<std::string> lista = {falta};
    Linker linker(&projeto, &lista, &equipamento, libs.string(), nullptr);
    EXPECT_FALSE(linker.Linkar());
    ASSERT_EQ(linker.GetMensagens().size(), 1u);
    EXPECT_EQ(linker.GetMensagens()[0].tipo, tmErroLinker);
    EXPECT_EQ(linker.GetMensagens()[0].texto, Formatar(kylinker::kNaoCarregado, {falta}));
}

// The second call on the same object is refused with a message, even though the first one
// succeeded.
TEST_F(LinkerTeste, UmaLinkagemPorLinker) {
    std::vector<std::string> lista = {Obj("ok", Marcado(1, "main_init"))};
    Linker linker(&projeto, &lista, &equipamento, libs.string(), &mensagens);
    ASSERT_TRUE(linker.Linkar());
    EXPECT_FALSE(linker.Linkar());
    EXPECT_TRUE(mensagens.Tem(Texto(kylinker::kUmaLinkagem)));
}

// The link itself succeeds; it is the saving that fails. The message carries the system's reason
// for ENOENT, and the missing folder is not created.
TEST_F(LinkerTeste, ArquivoQueNaoPodeSerGravado) {
    std::vector<std::string> lista = {Obj("ok", Marcado(1, "main_init"))};
    Linker linker(&projeto, &lista, &equipamento, libs.string(), &mensagens);
    ASSERT_TRUE(linker.Linkar());
    const std::string destino = (pasta / "naoexiste" / "p.kyexe").string();
    EXPECT_FALSE(linker.SalvarExe(destino));
    EXPECT_TRUE(mensagens.Tem(Formatar(kylinker::kNaoGravado, {destino, sistema::Motivo(ENOENT)})))
        << mensagens.Todas();
    EXPECT_FALSE(std::filesystem::exists(pasta / "naoexiste"));
}

// The image replaces nothing but an earlier image (a regular file); a link, FIFO or folder at its
// name stays, and is reported as not written, naming what lies there. Whatever lies at a name beside
// it (".tmp", where an earlier linker wrote) is never written through nor taken for the image.
TEST_F(LinkerTeste, ImagemSoOndeNadaHaOuUmArquivoComum) {
    namespace fs = std::filesystem;
    using teste::Descrever;
    // `plantar` prepares the folder before the link: `exe` is the image's name, `tmp` the name
    // beside it, and `outro` a file of another group that must keep its content. `gravado` is the
    // result expected from SalvarExe.
    struct Caso {
        const char* nome;
        std::function<void(const fs::path& exe, const fs::path& tmp, const fs::path& outro)> plantar;
        bool gravado;
        // When not written, what lies at the image's name, kept ("%o" the other group's file, "%s" the
        // link's missing target).
        const char* oQueHa = "";
    };
    const std::vector<Caso> casos = {
        {"nothing there", [](auto&, auto&, auto&) {}, true},
        {"an earlier image", [](auto& e, auto&, auto&) { std::ofstream(e) << "KyEXE1 antiga"; }, true},
        {"a link to another group's file", [](auto& e, auto&, auto& o) { fs::create_symlink(o, e); }, false,
         "uma ligação simbólica para '%o', que leva a um arquivo comum"},
        {"a dangling link",
         [](auto& e, auto&, auto& o) { fs::create_symlink(o.parent_path() / "sumido", e); }, false,
         "uma ligação simbólica para '%s', que não leva a nenhum arquivo"},
        {"a FIFO", [](auto& e, auto&, auto&) { ASSERT_EQ(::mkfifo(e.c_str(), 0600), 0); }, false, "um FIFO"},
        {"a folder", [](auto& e, auto&, auto&) { fs::create_directory(e); }, false, "uma pasta"},
        {".tmp a link to another group's file", [](auto&, auto& t, auto& o) { fs::create_symlink(o, t); },
         true},
        {".tmp the user's own file", [](auto&, auto& t, auto&) { std::ofstream(t) << "meu"; }, true},
        {".tmp a FIFO", [](auto&, auto& t, auto&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }, true},
    };
    // The first image written. The input is the same in each case, so later images must match it
    // byte for byte, whatever lay at the name before.
    fluxo::Bytes referencia;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path aqui = pasta / "saida";
        // Each case starts with an empty folder, so nothing planted earlier remains.
        fs::remove_all(aqui);
        fs::create_directories(aqui);
        const fs::path exe = aqui / "Climatizacao.kyexe", tmp = aqui / "Climatizacao.kyexe.tmp",
                       outro = aqui / "Outro.dvequip";
        std::ofstream(outro) << "outro grupo";
        // An ASSERT inside a lambda leaves just the lambda; this wrapper makes it stop the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(c.plantar(exe, tmp, outro));
        // Taken after planting and before the link, to be compared with what is there afterwards.
        const std::string exeAntes = Descrever(exe), tmpAntes = Descrever(tmp);
        std::set<std::string> nomes = teste::Nomes(aqui);
        mensagens.itens.clear();

        std::vector<std::string> lista = {Obj("ok", Marcado(1, "main_init"))};
        Linker linker(&projeto, &lista, &equipamento, libs.string(), &mensagens);
        ASSERT_TRUE(linker.Linkar());
        EXPECT_EQ(linker.SalvarExe(exe.string()), c.gravado);
        std::string oQueHa = c.oQueHa;
        // Puts the paths of this run into the expected text. The "%s" is filled in here, before
        // the text goes to Formatar as an argument, because Formatar does not look for places
        // inside its arguments.
        for (const auto& [marca, caminho] :
             {std::pair{"%o", outro}, std::pair{"%s", outro.parent_path() / "sumido"}})
            if (const auto em = oQueHa.find(marca); em != std::string::npos)
                oQueHa.replace(em, 2, caminho.string());
        const std::string motivo =
            "'Climatizacao.kyexe' não é um arquivo comum: é " + oQueHa + "; fica como está";
        // The refusal must be there exactly when the image was not written, so a false report on a
        // successful save fails too.
        EXPECT_EQ(mensagens.Tem(Formatar(kylinker::kNaoGravado, {exe.string(), motivo})), !c.gravado)
            << mensagens.Todas();
        if (c.gravado) {
            if (referencia.empty())
                referencia = Ler(exe.string());
            EXPECT_EQ(Ler(exe.string()), referencia);
            // symlink_status does not follow links, so a link that leads to a regular file would
            // not pass.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(exe)));
        } else {
            EXPECT_EQ(Descrever(exe), exeAntes);
        }
        EXPECT_EQ(Descrever(tmp), tmpAntes);
        // In the link cases, writing through the link would have changed this file.
        EXPECT_EQ(Descrever(outro), "arquivo:outro grupo");
        // No temporary left: the names are those that were there, and the image's.
        if (c.gravado)
            nomes.insert(exe.filename().string());
        EXPECT_EQ(teste::Nomes(aqui), nomes);
    }
    EXPECT_EQ(std::string(referencia.begin(), referencia.begin() + 5), "KyEXE");
}

// The image goes over a regular file only where the caller allows (a file the build did not write
// stays, said), and the caller is told the file the writer put in place, from the writer's own
// descriptor: what it records as written is that file, whatever lies at the name later.
TEST_F(LinkerTeste, ImagemSoSobreOQueOChamadorPermiteEEstampadaPeloEscritor) {
    namespace fs = std::filesystem;
    const fs::path exe = pasta / "Climatizacao.kyexe";
    std::ofstream(exe) << "KyEXE1 de outro programa";
    // The caller's answer to whether the regular file already at the name may be replaced.
    const auto recusa = [](const struct stat&) { return false; };
    const auto aceita = [](const struct stat&) { return true; };
    for (const bool pode : {false, true}) {
        SCOPED_TRACE(pode ? "allowed" : "refused");
        mensagens.itens.clear();
        std::vector<std::string> lista = {Obj("ok", Marcado(1, "main_init"))};
        Linker linker(&projeto, &lista, &equipamento, libs.string(), &mensagens);
        ASSERT_TRUE(linker.Linkar());
        struct stat colocado {};
        // Zero stands for "not told": the refused round checks that the writer left it alone.
        colocado.st_ino = 0;
        const bool gravado = pode ? linker.SalvarExe(exe.string(), aceita, &colocado)
                                  : linker.SalvarExe(exe.string(), recusa, &colocado);
        ASSERT_EQ(gravado, pode) << mensagens.Todas();
        if (!pode) {
            EXPECT_EQ(teste::Descrever(exe), "arquivo:KyEXE1 de outro programa");
            EXPECT_TRUE(mensagens.Tem(Formatar(
                kylinker::kNaoGravado,
                {exe.string(), "há nesse nome um arquivo que a compilação não gravou, e ele foi mantido"})))
                << mensagens.Todas();
            EXPECT_EQ(colocado.st_ino, 0u) << "nothing told of a file not written";
            // The checks below compare the stamp with a file written in this round, and here there
            // is none.
            continue;
        }
        struct stat agora {};
        // lstat looks at the name itself, without following a link.
        ASSERT_EQ(::lstat(exe.c_str(), &agora), 0);
        // Device and inode together identify the file; equal size and modification time show that
        // it was not changed after it was stamped.
        EXPECT_EQ(colocado.st_dev, agora.st_dev);
        EXPECT_EQ(colocado.st_ino, agora.st_ino);
        EXPECT_EQ(colocado.st_size, agora.st_size);
        EXPECT_EQ(colocado.st_mtim.tv_sec, agora.st_mtim.tv_sec);
        EXPECT_EQ(colocado.st_mtim.tv_nsec, agora.st_mtim.tv_nsec);
        const fluxo::Bytes imagem = Ler(exe.string());
        EXPECT_EQ(std::string(imagem.begin(), imagem.begin() + 5), "KyEXE");
    }
}

// The first module adds 10 bytes of data and no code, so main still starts at code address 0 while
// its variable b moves to 10. The fixed data fields keep their 4 bytes: a + 3 gives 3 and b gives
// 10. The data memory totals 10 + 4 = 14.
TEST_F(LinkerTeste, ModuloSoDeDados) {
    ObjetoTeste dados;
    dados.Var("a", 10, 8, true); // no code at all
    ObjetoTeste main;
    main.ImportarVar("a").Var("b", 4, 5, true).Label("main_init", true).DdVar("a", 3).DdVar("b");
    ASSERT_TRUE(Linkar({Obj("1dados", dados), Obj("2main", main)})) << mensagens.Todas();
    const ImagemLida img = Imagem();
    EXPECT_EQ(img.codigo, (fluxo::Bytes{0, 0, 0, 3, 0, 0, 0, 10}));
    EXPECT_EQ(img.Label("main_init"), 0u);
    EXPECT_EQ(img.secoes.at("dmem").memoria, 14u);
}

// Data sizes are read from the files: two that add up past 32 bits must not wrap to a small size.
TEST_F(LinkerTeste, TamanhosQueEstouram32Bits) {
    ObjetoTeste a, b;
    a.Label("main_init", true).Bytes({0xF5});
    // Set by hand, without variables behind it. Together with 0x20 it makes 0x100000010, which cut
    // to 32 bits would be 16 and would pass the limit.
    a.dmem = 0xFFFFFFF0;
    b.Bytes({0xF5});
    b.dmem = 0x20;
    EXPECT_FALSE(Linkar({Obj("a", a), Obj("b", b)}));
    EXPECT_TRUE(mensagens.Tem(Texto(kylinker::kDmemExcedida))) << mensagens.Todas();
}

// A table label is searched by its name less nine characters: "__config_table" matches any
// "_table" path. A table taken that does not export it leaves the list and the search goes on.
TEST_F(LinkerTeste, TabelaProcuradaAteAchar) {
    // Dropping nine characters from "__config_table" leaves "table", which also occurs in the
    // first table's path. That table is taken first and laid at 2, right after main. As it does
    // not export the label, the next one follows at 4, the value seen in both the load and word 3
    // of the vector table.
    ObjetoTeste main;
    main.ImportarLabel("__config_table").Label("main_init", true).LoadEndereco("__config_table");
    const auto abcd = Obj("__abcd_table", Marcado(0xAB, "__module_abcd_table"));
    const auto cfg = Obj("__config_table", Marcado(0xCC, "__config_table"));
    ASSERT_TRUE(Linkar({abcd, cfg, Obj("main", main)})) << mensagens.Todas();
    EXPECT_EQ(Imagem().codigo, (fluxo::Bytes{0xD0, 0x04, 0xAB, 0xAB, 0xCC, 0xCC}));
    EXPECT_EQ(Imagem().vetor[3], 4u);
}
