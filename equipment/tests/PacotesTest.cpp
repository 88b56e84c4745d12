// The packages as the program sees them: loaded by file name from the built "Equipamentos"
// folder, called through their exports only.

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "ApoioEquip.h"
#include "DadosDosModelos.h"

using namespace teste;

namespace {

// Defined global symbols of a shared object's dynamic symbol table.
std::set<std::string> SimbolosExportados(const std::string& caminho) {
    // Opening at the end makes tellg give the file size. If the file cannot be opened tellg gives
    // -1, which becomes 0, and the empty set returned below fails the caller's comparison instead
    // of crashing.
    std::ifstream f(caminho, std::ios::binary | std::ios::ate);
    std::string s(static_cast<std::size_t>(std::max<std::streamoff>(f.tellg(), 0)), '\0');
    f.seekg(0);
    f.read(s.data(), static_cast<std::streamsize>(s.size()));
    std::set<std::string> nomes;
    if (s.size() < sizeof(Elf64_Ehdr))
        return nomes;
    Elf64_Ehdr eh;
    // Headers and symbols are copied out with memcpy because their offsets in the string need not
    // be aligned for the structures.
    std::memcpy(&eh, s.data(), sizeof eh);
    const auto secao = [&](std::size_t i) {
        Elf64_Shdr sh;
        std::memcpy(&sh, s.data() + eh.e_shoff + i * eh.e_shentsize, sizeof sh);
        return sh;
    };
    for (std::size_t i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr sh = secao(i);
        if (sh.sh_type != SHT_DYNSYM)
            continue;
        // For a symbol table, sh_link is the index of the section that holds its names; st_name is
        // an offset into that section, where each name ends with a zero byte.
        const Elf64_Shdr str = secao(sh.sh_link);
        for (std::size_t k = 0; k < sh.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            std::memcpy(&sym, s.data() + sh.sh_offset + k * sizeof(Elf64_Sym), sizeof sym);
            const int bind = ELF64_ST_BIND(sym.st_info);
            // An undefined section index marks a symbol the library imports, so it is left out.
            // Weak definitions count as exports, since other modules can see them as well as
            // global ones.
            if (sym.st_shndx != SHN_UNDEF && (bind == STB_GLOBAL || bind == STB_WEAK))
                nomes.insert(s.data() + str.sh_offset + sym.st_name);
        }
    }
    return nomes;
}

// A copy of a block in a page that cannot be written.
class BlocoSomenteLeitura {
public:
    explicit BlocoSomenteLeitura(const Bytes& b) : tamanho_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        p_ = mmap(nullptr, tamanho_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p_ == MAP_FAILED)
            throw std::runtime_error("mmap");
        std::memcpy(p_, b.data(), b.size());
        mprotect(p_, tamanho_, PROT_READ);
    }
    ~BlocoSomenteLeitura() { munmap(p_, tamanho_); }
    // Replaces the content at the same address, so one mapping serves many blocks. The page is
    // writable only during the copy and is locked again before anyone reads it.
    void Trocar(const Bytes& b) {
        mprotect(p_, tamanho_, PROT_READ | PROT_WRITE);
        std::memcpy(p_, b.data(), b.size());
        mprotect(p_, tamanho_, PROT_READ);
    }
    const std::uint8_t* Dados() const { return static_cast<const std::uint8_t*>(p_); }

private:
    std::size_t tamanho_;
    void* p_;
};

// The package functions take sizes as signed int, which is also why the tests can pass -1.
int Tam(const Bytes& b) {
    return static_cast<int>(b.size());
}

} // namespace

TEST(Pacotes, EachExportsExactlyTheContract) {
    const std::set<std::string> contrato = {"_GetModuleVersion", "_GetEquipVersion", "_ConfigSize",
                                            "_GetDefaults",      "_EditConfigs",     "_ChangeVersion"};
    for (const std::string& nome : kModelos) {
        // Comparing whole sets catches an extra symbol that leaks out as well as a missing one.
        EXPECT_EQ(SimbolosExportados(PastaEquipamentos() + nome + ".so"), contrato) << nome;
        Pacote p(nome);
    }
}

TEST(Pacotes, VersionsAndSizesAreThoseOfTheModel) {
    for (const ModeloEsperado& e : kModelosEsperados) {
        Pacote p{std::string(e.nome)};
        EXPECT_STREQ(p.versaoModulo(), std::string(e.versaoPacote).c_str());
        // Versions are numbered from 1 without gaps, so the newest version equals the number of
        // versions.
        EXPECT_EQ(p.versaoEquip(), static_cast<int>(e.versoes.size())) << e.nome;
        for (const VersaoEsperada& v : e.versoes) {
            // No block has size -7, so a call that answers 0 without storing a size is noticed.
            int t = -7;
            EXPECT_EQ(p.configSize(static_cast<unsigned>(v.versao), &t), 0);
            EXPECT_EQ(t, v.tamanho) << e.nome << " v" << v.versao;
        }
    }
}

TEST(Pacotes, UnsupportedVersionsAnswerOneAndTouchNothing) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        const int nova = p.versaoEquip();
        const Bytes valido = p.Padrao(nova);
        // Just below and just above the valid range, then the extremes. configSize takes an
        // unsigned value, so -1 reaches it as 4294967295 and must fail the upper limit.
        for (int v : {0, nova + 1, -1, INT_MIN, INT_MAX}) {
            int t = -7;
            EXPECT_EQ(p.configSize(static_cast<unsigned>(v), &t), 1) << nome << " v" << v;
            EXPECT_EQ(t, -7);
            Bytes b(512, 0xA5);
            // The size given is valid for the newest version, so the version alone is the reason
            // for the refusal.
            EXPECT_EQ(p.getDefaults(v, b.data(), Tam(valido)), 1) << nome << " v" << v;
            EXPECT_EQ(b, Rep(0xA5, 512));
            // The old version and the new version are made wrong in turn, with everything else
            // valid, so each has to be checked by itself.
            EXPECT_EQ(p.changeVersion(v, valido.data(), Tam(valido), nova, b.data(), Tam(valido)), 1);
            EXPECT_EQ(p.changeVersion(nova, valido.data(), Tam(valido), v, b.data(), Tam(valido)), 1);
            EXPECT_EQ(b, Rep(0xA5, 512));
        }
    }
}

TEST(Pacotes, AWrongBlockSizeAnswersTwoAndTouchesNothing) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        for (int v = 1; v <= p.versaoEquip(); ++v) {
            const Bytes valido = p.Padrao(v);
            const int t = Tam(valido);
            // One byte short, one byte long, empty and negative. The size must match exactly; a
            // larger buffer is not accepted either.
            for (int errado : {t - 1, t + 1, 0, -1}) {
                Bytes b(512, 0xA5);
                EXPECT_EQ(p.getDefaults(v, b.data(), errado), 2) << nome << " v" << v << " " << errado;
                EXPECT_EQ(p.changeVersion(v, valido.data(), errado, v, b.data(), t), 2);
                EXPECT_EQ(p.changeVersion(v, valido.data(), t, v, b.data(), errado), 2);
                EXPECT_EQ(b, Rep(0xA5, 512));
            }
            Bytes b(static_cast<std::size_t>(t), 0xA5);
            // A null pointer gets the same answer as a wrong size, even when the size beside it is
            // right.
            EXPECT_EQ(p.getDefaults(v, nullptr, t), 2);
            EXPECT_EQ(p.changeVersion(v, nullptr, t, v, b.data(), t), 2);
            EXPECT_EQ(p.changeVersion(v, valido.data(), t, v, nullptr, t), 2);
            EXPECT_EQ(p.configSize(static_cast<unsigned>(v), nullptr), 2);
            EXPECT_EQ(b, Rep(0xA5, static_cast<std::size_t>(t)));
        }
    }
}

TEST(Pacotes, DefaultBlocksCarryTheirCrcAndReadBackAsTheDefaults) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        const equip::Modelo& m = Tabela(nome);
        for (int v = 1; v <= p.versaoEquip(); ++v) {
            const Bytes b = p.Padrao(v);
            // The CRC position belongs to the layout, so it is looked up for each version.
            const std::size_t crc = m.LayoutDaVersao(v).posCrc;
            Bytes zerado = b;
            zerado[crc] = zerado[crc + 1] = 0;
            const std::uint16_t esperado = equip::Crc16Arc(zerado.data(), zerado.size());
            EXPECT_EQ(b[crc] | (b[crc + 1] << 8), esperado) << nome << " v" << v;

            equip::Registro lido(m, equip::SenhasPadrao{});
            ASSERT_EQ(equip::LerBloco(m, v, b.data(), b.size(), lido), equip::kOk);
            // Fields this version does not store keep the defaults lido was built with, so the
            // whole record can be compared. Equality leaves versao out: lido has one by now and
            // the fresh record has none, hence the separate check below.
            EXPECT_EQ(lido, equip::Registro(m, equip::SenhasPadrao{})) << nome << " v" << v;
            EXPECT_EQ(lido.versao, static_cast<std::uint32_t>(v));
        }
    }
}

// The old block lies in read-only memory: the check must not write into it.
TEST(Pacotes, EveryFlippedByteOfADefaultBlockIsCaughtWithoutWritingTheOldBlock) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        const int nova = p.versaoEquip();
        const int tNova = p.Tamanho(nova);
        for (int v = 1; v <= nova; ++v) {
            const Bytes b = p.Padrao(v);
            BlocoSomenteLeitura ro(b);
            Bytes saida(static_cast<std::size_t>(tNova), 0x5A);
            // A valid change first, which shows that the call works from read-only memory and
            // fills saida with a known good result for the later comparison.
            ASSERT_EQ(p.changeVersion(v, ro.Dados(), Tam(b), nova, saida.data(), tNova), 0) << nome;
            const Bytes boa = saida;
            for (std::size_t i = 0; i < b.size(); ++i) {
                // The lowest bit, the highest bit and all eight. A 16-bit CRC detects any change
                // confined to one byte, and a flip in the stored CRC itself no longer matches the
                // computed value.
                for (std::uint8_t mascara : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
                    Bytes ruim = b;
                    ruim[i] ^= mascara;
                    ro.Trocar(ruim);
                    EXPECT_EQ(p.changeVersion(v, ro.Dados(), Tam(b), nova, saida.data(), tNova), 3)
                        << nome << " v" << v << " byte " << i;
                }
            }
            // One comparison after the loop is enough to cover the flips together, because saida
            // is not refilled between them.
            EXPECT_EQ(saida, boa) << "a failed check must leave the new block untouched";
        }
    }
}

TEST(Pacotes, SameVersionChangeCopiesTheBlock) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        for (int v = 1; v <= p.versaoEquip(); ++v) {
            const Bytes b = p.Padrao(v);
            EXPECT_EQ(p.Mudar(v, b, v), b) << nome << " v" << v;
        }
    }
}

// Refused before any dialog exists.
TEST(Pacotes, EditConfigsRefusesUnsupportedVersionsAndSizes) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        const int nova = p.versaoEquip();
        Bytes b = p.Padrao(nova);
        const Bytes antes = b;
        EXPECT_FALSE(p.editConfigs(nullptr, nova + 1, b.data(), Tam(b)));
        EXPECT_FALSE(p.editConfigs(nullptr, 0, b.data(), Tam(b)));
        // The version is right here and only the size is one too large, so the size check is
        // tested alone.
        EXPECT_FALSE(p.editConfigs(nullptr, nova, b.data(), Tam(b) + 1));
        // This process has no graphical application: no dialog, and no crash trying one.
        EXPECT_FALSE(p.editConfigs(nullptr, nova, b.data(), Tam(b)));
        EXPECT_EQ(b, antes);
    }
}

TEST(Pacotes, VersionsSharingALayoutGiveTheSameDefaultBlock) {
    const std::vector<std::pair<std::string, std::vector<int>>> grupos = {
        {"Vesna", {4, 5, 6, 7}}, {"PelinA", {4, 5, 6}}, {"PelinD", {3, 4}},   {"LurinETH", {2, 3, 4}},
        {"Lurin", {4, 5, 6}},    {"Lurin_3", {2, 3}},   {"Kavir", {3, 4, 5}},
    };
    for (const auto& [nome, versoes] : grupos) {
        Pacote p(nome);
        for (int v : versoes)
            EXPECT_EQ(p.Padrao(v), p.Padrao(versoes.front())) << nome << " v" << v;
    }
}

TEST(Pacotes, NuvoVersionsDifferOnlyInSizeAndCrc) {
    Pacote p("Nuvo");
    const Bytes v1 = p.Padrao(1);
    const Bytes v2 = p.Padrao(2);
    // Bytes 2 to 172 are the shared settings. Version 1 goes on with three zero bytes, and zeros
    // at the end still move the CRC on, so the two CRCs differ although the settings are equal.
    EXPECT_EQ(Trecho(v1, 2, 171), Trecho(v2, 2, 171));
    EXPECT_EQ(Trecho(v1, 173, 3), Rep(0, 3));
    EXPECT_NE(Trecho(v1, 0, 2), Trecho(v2, 0, 2));
}

TEST(Pacotes, Lurin3VersionOneIsTheLurinBlockOfVersionFour) {
    Pacote lurin("Lurin");
    Pacote lurin3("Lurin_3");
    Bytes b = lurin.Padrao(4);
    // Starting from the other model's block, only two 32-byte areas are changed: the one at 4 is
    // cleared and the one at 188 takes this model's text. The final comparison includes the CRC at
    // 0, so it must fit the patched bytes.
    Remendar(b, 4, Rep(0, 32), 0);
    Remendar(b, 188, T("Lurin3xx", 32), 0);
    EXPECT_EQ(lurin3.Padrao(1), b);
}

// The factory passwords come from the settings file beside the package.
class SenhasAoLadoDoPacote : public ::testing::Test {
protected:
    void SetUp() override {
        // Both tests of this fixture use the same folder name within a process, so removing it in
        // TearDown is what keeps the settings file of one test from reaching the other.
        pasta_ = std::filesystem::temp_directory_path() / ("equip_senhas_" + std::to_string(getpid()));
        std::filesystem::create_directories(pasta_);
    }
    void TearDown() override { std::filesystem::remove_all(pasta_); }

    // A copy of a built package in a folder of its own (a new file, so it loads apart).
    std::string Copiar(const std::string& nome) {
        std::filesystem::copy_file(PastaEquipamentos() + nome + ".so", pasta_ / (nome + ".so"),
                                   std::filesystem::copy_options::overwrite_existing);
        // Ends with a slash because the file name is appended directly, as with
        // PastaEquipamentos().
        return pasta_.string() + "/";
    }

    std::filesystem::path pasta_;
};

TEST_F(SenhasAoLadoDoPacote, DefaultBlocksTakeThePasswordsOfTheFile) {
    // The stream is a temporary, so the file is written and closed before a package is loaded
    // beside it.
    std::ofstream(pasta_ / "senhaspadrao.INI")
        << "[Senhas]\nWeb=segredo-muito-longo-20\nDisplay=1423\nSMS=4321\n";
    {
        Pacote p("LurinETH", Copiar("LurinETH"));
        const Bytes b = p.Padrao(5);
        EXPECT_EQ(Trecho(b, 344, 4), U32(1423));
        // The file gives 22 characters and the field holds 16, so the text is cut with no
        // terminating zero.
        EXPECT_EQ(Trecho(b, 352, 16), T("segredo-muito-lo", 16)); // what fits
    }
    {
        Pacote p("SembraIOT", Copiar("SembraIOT"));
        const Bytes b = p.Padrao(7);
        // This password is stored as text, four digits and four zero bytes, unlike the display
        // password, which is a 32-bit number.
        EXPECT_EQ(Trecho(b, 152, 8), T("4321", 8));
        // A setting that only the new version holds takes the file's default too.
        const Bytes v7 = p.Mudar(1, p.Padrao(1), 7);
        EXPECT_EQ(Trecho(v7, 152, 8), T("4321", 8));
    }
}

TEST_F(SenhasAoLadoDoPacote, WithoutTheFileTheFactoryValuesStand) {
    // The copy stands alone in its folder, away from the settings file shipped with the built
    // packages, so these values can only come from the package itself.
    Pacote p("DorvaETH", Copiar("DorvaETH"));
    const Bytes b = p.Padrao(1);
    EXPECT_EQ(Trecho(b, 48, 4), U32(3241));
    EXPECT_EQ(Trecho(b, 332, 16), T("walnut", 16));
}
