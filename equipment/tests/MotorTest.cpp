// The block engine on its own: CRC, the field encodings, readers and writers, the record, the
// default-password settings and the table checks.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ApoioEquip.h"

using namespace equip;
using namespace teste;

namespace {

// A block in memory that cannot be written: any write into it ends the test with a fault.
class PaginaSomenteLeitura {
public:
    // Fills the page while it is still writable and only then removes the write permission, so the
    // copy must come before mprotect. The content has to fit in one page; the bytes after it stay
    // zero, as anonymous memory starts out.
    explicit PaginaSomenteLeitura(const Bytes& conteudo)
        : tamanho_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
        p_ = mmap(nullptr, tamanho_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p_ == MAP_FAILED || conteudo.size() > tamanho_) throw std::runtime_error("mmap");
        std::memcpy(p_, conteudo.data(), conteudo.size());
        mprotect(p_, tamanho_, PROT_READ);
    }
    ~PaginaSomenteLeitura() { munmap(p_, tamanho_); }
    const std::uint8_t* Dados() const { return static_cast<const std::uint8_t*>(p_); }

private:
    std::size_t tamanho_;
    void* p_;
};

// A small model that uses every encoding, an element step and a first element.
constexpr DefCampo kCamposTeste[] = {
    tab::Inteiro("b", 1, 7),
    tab::Inteiro("c", 2, 3),
    tab::Inteiro("bo", 2, 1),
    tab::Inteiro("fl", 1, 5),
    tab::Inteiro("w", 1, 0xBEEF),
    tab::Inteiro("d", 1, (10 << 8) | 15),
    tab::Inteiro("l", 1, 0x01020304),
    tab::Real("f", 2, 1.5f),
    tab::Texto("t", "abc"),
    tab::SenhaTexto("web", Senha::Web),
    tab::SenhaNumero("ihm", Senha::Display),
    tab::Inteiro("so", 1, 9),
};
// Offsets run from 2, just after the CRC, up to 49. The bools are stored swapped: element 1 at
// byte 5, element 0 at byte 6. The floats lie 6 bytes apart, at 16 and 22, so bytes 20 and 21
// belong to no item.
constexpr ItemLayout kItensTeste[] = {
    tab::Byte("b", 2),          tab::Code("c", 3, 2),   tab::Bool("bo", 5, 1, 1),  tab::Bool("bo", 6, 1, 0),
    tab::Flags("fl", 7),        tab::U16("w", 8),       tab::Date("d", 10),        tab::U32("l", 12),
    tab::F32("f", 16, 2, 0, 6), tab::Texto("t", 26, 4), tab::Texto("web", 30, 16), tab::U32("ihm", 46),
};
// No item stores "so", so a block cannot supply it; reading a block of this layout sets it to 1.
constexpr FixoNaLeitura kFixos[] = {{"so", 1}};
constexpr Layout kLayoutsTeste[] = {{"T", 50, 0, kItensTeste, kFixos}};
// The position is the version minus one and the entry is the index of its layout, so version 1
// uses layout 0 and no other version exists.
constexpr std::uint8_t kVersoesTeste[] = {0};
constexpr Modelo kTeste{"Teste", "0.1", kCamposTeste, kLayoutsTeste, kVersoesTeste};

} // namespace

TEST(Crc16Arc, CheckValueOfTheCatalogue) {
    const std::string s = "123456789";
    EXPECT_EQ(Crc16Arc(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()), 0xBB3D);
    EXPECT_EQ(Crc16Arc(nullptr, 0), 0);
}

TEST(Crc16Arc, BlockCrcCountsItsTwoBytesAsZeroWithoutWritingThem) {
    Bytes b(40);
    // Puts 0x73 and 0x98 at bytes 10 and 11 (371 and 408 cut to one byte). They must differ from
    // zero, or counting them as zero would change nothing and the test would prove nothing.
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(i * 37 + 1);
    Bytes zerado = b;
    zerado[10] = zerado[11] = 0;
    const std::uint16_t esperado = Crc16Arc(zerado.data(), zerado.size());

    // In a read-only page, a CRC routine that cleared the two bytes and restored them afterwards
    // would fault, even though its result would be right.
    const PaginaSomenteLeitura ro(b);
    EXPECT_EQ(CrcDoBloco(ro.Dados(), b.size(), 10), esperado);
    EXPECT_FALSE(CrcConfere(ro.Dados(), b.size(), 10));

    // The CRC is stored low byte first. The value was computed with its own two bytes taken as
    // zero, so storing it does not change what the next check computes.
    GravarCrc(b.data(), b.size(), 10);
    EXPECT_EQ(b[10], esperado & 0xFF);
    EXPECT_EQ(b[11], esperado >> 8);
    EXPECT_TRUE(CrcConfere(b.data(), b.size(), 10));
}

TEST(TextoDoBloco, WritesWindows1252CutToTheFieldAndZeroPadded) {
    struct Caso {
        std::string utf8;
        std::size_t n;
        Bytes bytes;
    };
    const Caso casos[] = {
        {"abc", 4, {'a', 'b', 'c', 0}},
        {"abcd", 4, {'a', 'b', 'c', 'd'}},     // exactly N: no terminating zero
        {"abcdefgh", 4, {'a', 'b', 'c', 'd'}}, // longer: what fits
        {"", 3, {0, 0, 0}},
        {"ação", 5, {'a', 0xE7, 0xE3, 'o', 0}}, // one byte per character
        {"€x", 2, {0x80, 'x'}},
        {"日本", 3, {'?', '?', 0}}, // no Windows-1252 byte
    };
    for (const Caso& c : casos) {
        // Starting from 0xAA shows a padding byte that was never written; a buffer of zeros would
        // hide it.
        Bytes b(c.n, 0xAA);
        EscreverTexto(b.data(), c.n, c.utf8);
        EXPECT_EQ(b, c.bytes) << c.utf8;
    }
}

TEST(TextoDoBloco, ReadsUpToTheFirstZeroOrTheWholeField) {
    const Bytes b{'a', 'b', 0, 'z', 0xE7, 'c', 'd', 'e'};
    EXPECT_EQ(LerTexto(b.data(), 4), "ab");
    // These five bytes hold no zero, so the field length alone must stop the read.
    EXPECT_EQ(LerTexto(b.data() + 3, 5), "zçcde");
    EXPECT_EQ(LerTexto(b.data() + 3, 0), "");
}

TEST(BlocoConfig, WriterZeroFillsEncodesEveryFieldAndStoresTheCrc) {
    const SenhasPadrao senhas{"segredo", 1234, "99"};
    Registro r(kTeste, senhas);
    // Clears only element 0, which lies at byte 6. Element 1 keeps its default of 1 at byte 5,
    // hence the expected pair {1, 0}.
    r.DefinirNum("bo", 0, 0);
    // The 0xAA fill proves that the writer also clears bytes 20 and 21, which no item covers.
    Bytes b(50, 0xAA);
    ASSERT_EQ(EscreverBloco(kTeste, 1, r, b.data(), b.size()), kOk);

    const Bytes esperado =
        Cat({Bytes{0, 0}, Bytes{7}, Bytes{3, 3}, Bytes{1, 0}, Bytes{5}, U16(0xBEEF), Bytes{15, 10},
             U32(0x01020304), F32(1.5f), Bytes{0, 0}, F32(1.5f), T("abc", 4), T("segredo", 16), U32(1234)});
    // The expected bytes leave the CRC at zero, so it is blanked here and checked by itself at the
    // end.
    Bytes semCrc = b;
    semCrc[0] = semCrc[1] = 0;
    EXPECT_EQ(semCrc, esperado);
    EXPECT_TRUE(CrcConfere(b.data(), b.size(), 0));
}

TEST(BlocoConfig, ReaderDecodesNormalisesBoolsAppliesFixedValuesAndSetsTheVersion) {
    const SenhasPadrao senhas;
    Registro r(kTeste, senhas);
    Bytes b(50, 0);
    Remendar(b, 2, {200, 9, 8, 0, 5, 0x81}, 0); // byte, codes, bools 0 and 5, flags
    // Covers bytes 8 to 19: the word, the day before the month (29, then 2), the long and the
    // first float. The second float, at 22, stays zero and must read as 0.0, not as its default of
    // 1.5.
    Remendar(b, 8, Cat({U16(7), Bytes{29, 2}, U32(77), F32(-2.5f)}), 0);
    Remendar(b, 26, T("wxyz", 4), 0);
    // Set to something other than 1, so that the check below sees the read put the fixed value in
    // place.
    r.DefinirNum("so", 0, 42);
    ASSERT_EQ(LerBloco(kTeste, 1, b.data(), b.size(), r), kOk);
    EXPECT_EQ(r.Num("b"), 200u);
    EXPECT_EQ(r.Num("c", 0), 9u);
    EXPECT_EQ(r.Num("c", 1), 8u);
    EXPECT_EQ(r.Num("bo", 1), 0u);
    EXPECT_EQ(r.Num("bo", 0), 1u); // any non-zero byte is true
    EXPECT_EQ(r.Num("fl"), 0x81u);
    EXPECT_EQ(r.Num("w"), 7u);
    EXPECT_EQ(r.Num("d"), (2u << 8) | 29u);
    EXPECT_EQ(r.Num("l"), 77u);
    EXPECT_EQ(r.Real("f", 0), -2.5f);
    EXPECT_EQ(r.Real("f", 1), 0.0f);
    EXPECT_EQ(r.Texto("t"), "wxyz");
    EXPECT_EQ(r.Texto("web"), "");
    EXPECT_EQ(r.Num("so"), 1u);
    EXPECT_EQ(r.versao, 1u);
}

TEST(BlocoConfig, ReaderRefusesABadCrcAndLeavesTheRecordAsItWas) {
    const SenhasPadrao senhas;
    Registro r(kTeste, senhas);
    Bytes b(50, 0);
    ASSERT_EQ(EscreverBloco(kTeste, 1, r, b.data(), b.size()), kOk);
    // Turns the stored 7 into 6 after the CRC was computed, so the block no longer matches it.
    b[2] ^= 1;
    Registro lido(kTeste, senhas);
    // 99 is neither the default 7 nor the damaged 6, so a reader that decoded before checking the
    // CRC would be noticed.
    lido.DefinirNum("b", 0, 99);
    const Registro antes = lido;
    EXPECT_EQ(LerBloco(kTeste, 1, b.data(), b.size(), lido), kErroCrc);
    EXPECT_EQ(lido, antes);
    EXPECT_FALSE(lido.versao.has_value());
}

TEST(BlocoConfig, UnsupportedVersionsAndWrongSizesTouchNothing) {
    const SenhasPadrao senhas;
    Registro r(kTeste, senhas);
    Bytes b(50, 0xAA);
    EXPECT_EQ(EscreverBloco(kTeste, 0, r, b.data(), b.size()), kVersaoNaoSuportada);
    EXPECT_EQ(EscreverBloco(kTeste, 2, r, b.data(), b.size()), kVersaoNaoSuportada);
    EXPECT_EQ(EscreverBloco(kTeste, 1, r, b.data(), 49), kTamanhoInvalido);
    EXPECT_EQ(EscreverBloco(kTeste, 1, r, nullptr, 50), kTamanhoInvalido);
    EXPECT_EQ(b, Rep(0xAA, 50));
    // The buffer has only 50 bytes, so the size must be refused before a byte is read.
    EXPECT_EQ(LerBloco(kTeste, 1, b.data(), 51, r), kTamanhoInvalido);
}

TEST(Registro, DefaultsComeFromTheTableAndPasswordsFromTheSettings) {
    const SenhasPadrao senhas{"w3b", 4321, "77"};
    const Registro r(kTeste, senhas);
    EXPECT_EQ(r.Num("c", 1), 3u);
    EXPECT_EQ(r.Real("f", 1), 1.5f);
    EXPECT_EQ(r.Texto("t"), "abc");
    EXPECT_EQ(r.Texto("web"), "w3b");
    EXPECT_EQ(r.Num("ihm"), 4321u);
    EXPECT_FALSE(r.versao.has_value());
    EXPECT_THROW(r.Num("inexistente"), std::out_of_range);
    // "c" has two elements, so index 2 is the first one out of range. Asking for an integer field
    // as a real is a different error from an unknown name or index.
    EXPECT_THROW(r.Num("c", 2), std::out_of_range);
    EXPECT_THROW(r.Real("c"), std::invalid_argument);

    const Registro vesna(Tabela("Vesna"), senhas);
    EXPECT_EQ(vesna.Num("bacnetNotifPriority", 0), 90u);
    EXPECT_EQ(vesna.Num("bacnetNotifPriority", 1), 100u);
    EXPECT_EQ(vesna.Num("bacnetNotifPriority", 2), 170u);
}

TEST(BlocoConfig, TextWidthOfAVersionIsWhatADialogLimitsItsEditTo) {
    EXPECT_EQ(LarguraDoTexto(Tabela("SembraIOT"), 2, "smsNomeDispositivo"), 16u);
    EXPECT_EQ(LarguraDoTexto(Tabela("SembraIOT"), 2, "smsSenhaEscrita"), 8u);
    // Width 0 means that the layout of that version does not hold the setting.
    EXPECT_EQ(LarguraDoTexto(Tabela("SembraIOT"), 1, "smsSenhaEscrita"), 0u);
    EXPECT_EQ(LarguraDoTexto(Tabela("Vesna"), 3, "localInstalacao"), 0u);
    EXPECT_EQ(LarguraDoTexto(Tabela("Vesna"), 7, "senhaWeb"), 16u);
    EXPECT_EQ(LarguraDoTexto(Tabela("Vesna"), 8, "senhaWeb"), 0u);
}

TEST(ValidarModelo, FindsOverlapsUnknownFieldsAndItemsOutsideTheBlock) {
    EXPECT_TRUE(ValidarModelo(kTeste).empty());
    static constexpr ItemLayout ruins[] = {
        tab::Byte("b", 1),     // on the CRC
        tab::U16("w", 48),     // fine
        tab::U16("l", 49),     // passes the end
        tab::Byte("nada", 20), // no such field
        tab::F32("b", 24),     // float into an integer field
        tab::Code("c", 30, 3), // three elements of a field of two
    };
    static constexpr Layout layouts[] = {{"R", 50, 0, ruins}};
    const Modelo ruim{"Ruim", "0", kCamposTeste, layouts, kVersoesTeste};
    // Five of the six items are wrong and each counts once. The one at 49 also shares that byte
    // with the item at 48, but only one finding is expected for it.
    EXPECT_EQ(ValidarModelo(ruim).size(), 5u) << ::testing::PrintToString(ValidarModelo(ruim));
}

class SenhasPadraoArquivo : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder.
        pasta_ = std::filesystem::temp_directory_path() /
                 ("senhas_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(pasta_);
    }
    void TearDown() override { std::filesystem::remove_all(pasta_); }

    std::string Escrever(const std::string& bytes) {
        const auto p = pasta_ / kArquivoSenhas;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned. Binary mode keeps the line ends as given, and a second call
        // replaces the file.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

    std::filesystem::path pasta_;
};

TEST_F(SenhasPadraoArquivo, MissingFileOrKeysKeepTheFactoryValues) {
    const SenhasPadrao s = SenhasPadrao::Ler((pasta_ / "nao_existe.ini").string());
    EXPECT_EQ(s.web, "walnut");
    EXPECT_EQ(s.display, 3241u);
    EXPECT_EQ(s.sms, "5860");
    // Each key falls back by itself: one key present does not make the others required.
    const SenhasPadrao t = SenhasPadrao::Ler(Escrever("[Senhas]\nWeb=outra\n"));
    EXPECT_EQ(t.web, "outra");
    EXPECT_EQ(t.display, 3241u);
    EXPECT_EQ(t.sms, "5860");
}

TEST_F(SenhasPadraoArquivo, ReadsTheSectionKeysAnyCaseAndDecodesTheText) {
    const SenhasPadrao s = SenhasPadrao::Ler(
        Escrever("\xEF\xBB\xBF; comentário\r\n[Outra]\r\nWeb=nao\r\n[senhas]\r\n web = p\xC3\xA1ssaro \r\n"
                 "DISPLAY=0042\r\nsms=1234\r\n"));
    EXPECT_EQ(s.web, "pássaro");
    // Leading zeros do not make the number octal: 0042 is 42, not 34.
    EXPECT_EQ(s.display, 42u);
    EXPECT_EQ(s.sms, "1234");
    // Windows-1252 text without a BOM.
    EXPECT_EQ(SenhasPadrao::Ler(Escrever("[Senhas]\nWeb=p\xE1ssaro\n")).web, "pássaro");
}

TEST_F(SenhasPadraoArquivo, ADisplayPasswordThatIsNotUpToFourDigitsIsRefused) {
    // Too long, a letter, empty, a sign, a space inside: none is cut or partly read, and the
    // factory value stands each time.
    for (const char* ruim : {"12345", "12a", "", "-1", "1 2", "+12"}) {
        const SenhasPadrao s = SenhasPadrao::Ler(Escrever(std::string("[Senhas]\nDisplay=") + ruim + "\n"));
        EXPECT_EQ(s.display, 3241u) << ruim;
    }
}

TEST(SenhasPadrao, TheShippedFileHoldsTheFactoryValues) {
    const SenhasPadrao s = SenhasPadrao::Ler(PastaEquipamentos() + kArquivoSenhas);
    const SenhasPadrao fabrica;
    EXPECT_EQ(s.web, fabrica.web);
    EXPECT_EQ(s.display, fabrica.display);
    EXPECT_EQ(s.sms, fabrica.sms);
    // A missing file would also give the factory values, so the comparisons above cannot tell
    // whether the file is there; this can.
    std::ifstream f(PastaEquipamentos() + kArquivoSenhas);
    EXPECT_TRUE(f.good());
}
