/*
 * Pins the byte layout of block files and what the reader refuses. The golden tests compare the
 * writer's output with bytes spelled out in hex, so a layout change shows up even when writer and
 * reader change together; the round trip then checks that the reader recovers the fields. Other
 * inputs are assembled by hand: the older form, an altered header, truncated files and lengths
 * that point outside the data. In these bytes a text is a byte length in 7-bit groups followed by
 * UTF-16 units, and integers are little-endian.
 */
#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include "ArquivoBlocoLib.h"
#include "BlocoLib.h"
#include "BytesBloco.h"

namespace {

using bytes_bloco::Bytes;

// Splits at single spaces and skips empty pieces, so a doubled or leading space in joined literals
// adds no byte. A piece that is not hex converts to 0 without a failure, so a typing slip here
// appears as a wrong expected byte.
Bytes Hex(const char* h) {
    Bytes v;
    for (const QByteArray& parte : QByteArray(h).split(' '))
        if (!parte.isEmpty())
            v.push_back(static_cast<std::uint8_t>(parte.toUInt(nullptr, 16)));
    return v;
}

bool Ler(const Bytes& v, BlocoLib& b) {
    return ArquivoBlocoLib::Ler(v.data(), v.size(), b);
}

// Encoded by Qt rather than typed in, because the reader refuses an icon that is no PNG. The
// buffer must be open for writing before save, or nothing reaches the array.
QByteArray PngPequeno() {
    QImage img(2, 2, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

TEST(ArquivoBlocoLib, EmptyBlockGolden) {
    BlocoLib b;
    b.DefinirVersao(QString::fromUtf8("1.0¿2"));
    const Bytes v = ArquivoBlocoLib::Escrever(b);
    // 0E is a length of 14 bytes: seven UTF-16 units, namely '*', the format character and the
    // five of the version. The help mark is bit 31 of a 64-bit length, here above a length of 0.
    // The final twenty bytes are five Int32 counts, one per list.
    Bytes esperado = Hex("0E 2A 00 31 00 31 00 2E 00 30 00 BF 00 32 00" // "*11.0¿2"
                         " 00"                                          // description
                         " 00 00 00 80 00 00 00 00"                     // Portuguese help, marked
                         " 00 00 00 00 00 00 00 00"                     // English help
                         " 00 00 00 00 00 00 00 00"                     // Spanish help
                         " 00"                                          // temInit
                         " 00 00 00 00 00 00 00 00"                     // no icon
                         " 00"                                          // drawing
                         " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(v, esperado);
}

TEST(ArquivoBlocoLib, ArrayAndDebugNameGolden) {
    BlocoLib b;
    b.vars.AddVar("v", tvDynArray, tvbInterna, "", 300, "");
    const Bytes v = ArquivoBlocoLib::Escrever(b);
    // Tail: count 1, "v", type 9, kind 1, empty default, Byte 0 + Int32 300, empty debug_as, then
    // the four remaining counts.
    const Bytes cauda = Hex("01 00 00 00 02 76 00 09 01 00 00 2C 01 00 00 00"
                            " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // Must stop the test on failure: a shorter output would put the iterator below before the
    // start of the vector.
    ASSERT_GE(v.size(), cauda.size());
    EXPECT_EQ(Bytes(v.end() - static_cast<std::ptrdiff_t>(cauda.size()), v.end()), cauda);
}

TEST(ArquivoBlocoLib, LongTextUsesTwoLengthBytes) {
    BlocoLib b;
    // 200 is 1 * 128 + 72, so the first byte is 72 with the continuation bit, 0x48 | 0x80 = 0xC8,
    // and the second is 1.
    b.descricao = QString(100, u'x'); // 200 bytes: C8 01
    const Bytes v = ArquivoBlocoLib::Escrever(b);
    const std::size_t pos = 1 + 4; // after the "*1" header (length 04 then 4 bytes)
    ASSERT_GT(v.size(), pos + 2);
    EXPECT_EQ(v[pos], 0xC8);
    EXPECT_EQ(v[pos + 1], 0x01);
}

TEST(ArquivoBlocoLib, WrittenBlockReadsBackTheSame) {
    BlocoLib b;
    b.DefinirVersao(QString::fromUtf8("2.1¿7"));
    b.descricao = QString::fromUtf8("Controle PID com ação");
    b.ajuda = "ajuda";
    b.ajudaEN = "help";
    b.ajudaES = "ayuda";
    b.temInit = true;
    // Needs real image data, since the test also decodes it through Icone() and not only compares
    // the bytes.
    b.icone = PngPequeno();
    b.desenho = QStringLiteral("{\"versao\":1}");
    b.vars.AddVar("entrada", tvFloat, tvbEntrada, "0,5", -1, "");
    b.vars.AddVar("buf", tvArray, tvbInterna, "", 1000, "listaX");
    b.params.AddParam("kp", tvFloat, "0,0", "100,0", "1,5");
    b.configs.AddConfig("modo", tvU8, "0", "3", "1", -1, "modos");
    b.acumuladores.AddAcumulador("total", tvU32, -1);
    b.acumuladores.AddAcumulador("hist", tvDynArray, 64);
    ModuloProjeto* m = b.modulos.AddModulo("mdbs");
    m->AddParam("version", "4");
    m->AddParam("address", "1");

    BlocoLib r;
    ASSERT_TRUE(Ler(ArquivoBlocoLib::Escrever(b), r));
    EXPECT_EQ(r.formato, '1');
    EXPECT_EQ(r.versao, b.versao);
    // The version text is split at the '¿': "2.1¿7" gives 2.1 and 7.
    EXPECT_EQ(r.versaoLogica, "2.1");
    EXPECT_EQ(r.versaoGrafica, "7");
    EXPECT_EQ(r.descricao, b.descricao);
    EXPECT_EQ(r.ajuda, b.ajuda);
    EXPECT_EQ(r.ajudaEN, b.ajudaEN);
    EXPECT_EQ(r.ajudaES, b.ajudaES);
    EXPECT_TRUE(r.temInit);
    EXPECT_EQ(r.icone, b.icone);
    EXPECT_FALSE(r.Icone().isNull());
    EXPECT_EQ(r.desenho, b.desenho);
    ASSERT_EQ(r.vars.Count(), 2u);
    EXPECT_EQ(r.vars[1]->nome, "buf");
    EXPECT_EQ(r.vars[1]->tam_array, 1000);
    EXPECT_EQ(r.vars[1]->debug_as, "listaX");
    EXPECT_EQ(r.vars[0]->tam_array, -1);
    ASSERT_EQ(r.params.Count(), 1u);
    EXPECT_EQ(r.params[0]->max, "100,0");
    ASSERT_EQ(r.configs.Count(), 1u);
    EXPECT_EQ(r.configs[0]->debug_as, "modos");
    EXPECT_EQ(r.configs[0]->tipo_var_bloco, tvbConfiguracao);
    ASSERT_EQ(r.acumuladores.Count(), 2u);
    EXPECT_EQ(r.acumuladores[1]->tam_array, 64);
    ASSERT_EQ(r.modulos.Count(), 1u);
    EXPECT_EQ(r.modulos[0]->GetVersao(), 4);
    EXPECT_EQ(r.modulos[0]->GetParam("address")->valor, "1");
    // Written again, the bytes are the same.
    EXPECT_EQ(ArquivoBlocoLib::Escrever(r), ArquivoBlocoLib::Escrever(b));
}

TEST(ArquivoBlocoLib, OldFormWithoutPrefix) {
    BlocoLib r;
    ASSERT_TRUE(Ler(bytes_bloco::BlocoAntigo("1.0"), r));
    // Without a leading '*' the first text is the version itself, the format becomes '0' and there
    // is no graphic version. This form carries no debug names either, so they stay empty.
    EXPECT_EQ(r.formato, '0');
    EXPECT_EQ(r.versaoLogica, "1.0");
    EXPECT_TRUE(r.versaoGrafica.isEmpty());
    EXPECT_EQ(r.ajuda, "ajuda pt");
    EXPECT_TRUE(r.ajudaEN.isEmpty());
    ASSERT_EQ(r.vars.Count(), 2u);
    EXPECT_EQ(r.vars[0]->vdefault, "1.5"); // variable defaults are kept as read
    EXPECT_EQ(r.vars[1]->tam_array, 5);
    EXPECT_TRUE(r.vars[1]->debug_as.isEmpty());
    EXPECT_EQ(r.params[0]->min, "0,0"); // Float limits and defaults take the stored form
    EXPECT_EQ(r.params[0]->max, "2,5");
    EXPECT_EQ(r.params[0]->vdefault, "1,0");
    EXPECT_EQ(r.configs[0]->tam_array, 300);
    EXPECT_EQ(r.modulos[0]->GetVersao(), 2);
}

TEST(ArquivoBlocoLib, OtherFormatCharacterStillReadsDebugNames) {
    BlocoLib b;
    b.DefinirVersao(QString::fromUtf8("1.2¿3"));
    b.vars.AddVar("a", tvU8, tvbEntrada, "", -1, "lista");
    Bytes v = ArquivoBlocoLib::Escrever(b);
    ASSERT_EQ(v[3], '1'); // low byte of the header's second character
    // Byte 0 is the length and bytes 1 and 2 hold '*', so byte 3 selects the format. Only that
    // byte changes; the rest keeps the layout written for '1', which the reader must still follow
    // for debug names.
    v[3] = '2';
    BlocoLib r;
    ASSERT_TRUE(Ler(v, r));
    EXPECT_EQ(r.formato, '2');
    EXPECT_EQ(r.versaoLogica, "1.2");
    EXPECT_EQ(r.versaoGrafica, "3");
    EXPECT_EQ(r.vars[0]->debug_as, "lista");
}

TEST(ArquivoBlocoLib, MarkedHelpOfLengthZero) {
    Bytes v;
    bytes_bloco::Str(v, "1.0");
    bytes_bloco::Str(v, "d");
    // Only the mark bit is set, so the Portuguese help has length 0 and the two other languages
    // follow. The version has no '*' prefix, which shows that the mark alone, not the format,
    // announces them.
    bytes_bloco::I64(v, 0x80000000u);
    bytes_bloco::Stream(v, "en");
    bytes_bloco::Stream(v, "es");
    bytes_bloco::Byte(v, 0);
    bytes_bloco::I64(v, 0);
    bytes_bloco::Str(v, "");
    for (int i = 0; i < 5; ++i)
        bytes_bloco::I32(v, 0);
    BlocoLib r;
    ASSERT_TRUE(Ler(v, r));
    EXPECT_TRUE(r.ajuda.isEmpty());
    EXPECT_EQ(r.ajudaEN, "en");
    EXPECT_EQ(r.ajudaES, "es");
    EXPECT_EQ(r.GetAjuda(1033), &r.ajudaEN);
    // An empty help is reported as null, not as a pointer to an empty text.
    EXPECT_EQ(r.GetAjuda(1046), nullptr);
}

TEST(ArquivoBlocoLib, EveryTruncationIsRefused) {
    BlocoLib b;
    b.DefinirVersao("1.0");
    b.ajuda = "x";
    b.icone = PngPequeno();
    b.vars.AddVar("a", tvArray, tvbEntrada, "", 9, "d");
    b.modulos.AddModulo("mdbs")->AddParam("p", "v");
    const Bytes v = ArquivoBlocoLib::Escrever(b);
    // Tries each proper prefix, from no bytes at all to one byte short. Even the last zero count
    // is required, so the reader may not treat a missing tail as empty lists.
    for (std::size_t n = 0; n < v.size(); ++n) {
        const Bytes parte(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
        BlocoLib r;
        EXPECT_FALSE(ArquivoBlocoLib::Ler(parte.data(), parte.size(), r)) << n;
    }
}

TEST(ArquivoBlocoLib, LengthsBeyondTheFileAreRefused) {
    const auto cabecalho = [](Bytes& v) {
        bytes_bloco::Str(v, "1.0");
        bytes_bloco::Str(v, "d");
    };
    // The hand-made texts decode as follows: FF FF FF FF 0F sets all 32 bits of the length, F0 FF
    // 03 is 65520 with two bytes left, and 03 is an odd count that cannot hold whole UTF-16 units.
    // The '*' alone lacks its format character.
    const struct {
        const char* nome;
        Bytes bytes;
    } casos[] = {
        {"string length of five 7-bit bytes", Hex("FF FF FF FF 0F 00")},
        {"string length past the end", Hex("F0 FF 03 41 00")},
        {"string of odd length", Hex("03 41 00 42")},
        {"version of just '*'", Hex("02 2A 00 00")},
        {"help length past the end",
         [&] {
             Bytes v;
             cabecalho(v);
             // The largest length below the mark bit, so it is read as a plain length and not as
             // marked help.
             bytes_bloco::I64(v, 0x7FFFFFFFu);
             return v;
         }()},
        {"icon length past the end",
         [&] {
             Bytes v;
             cabecalho(v);
             bytes_bloco::I64(v, 0);
             bytes_bloco::Byte(v, 0);
             // Adding this length to a read position wraps around 64 bits, so a bounds check must
             // compare it with the bytes that remain.
             bytes_bloco::I64(v, 0xFFFFFFFFFFFFFFF0ull);
             return v;
         }()},
        {"icon that is no PNG",
         [&] {
             Bytes v;
             cabecalho(v);
             bytes_bloco::I64(v, 0);
             bytes_bloco::Byte(v, 0);
             bytes_bloco::Stream(v, "nao e png");
             return v;
         }()},
        {"variable count past the end",
         [&] {
             Bytes v;
             cabecalho(v);
             bytes_bloco::I64(v, 0);
             bytes_bloco::Byte(v, 0);
             bytes_bloco::I64(v, 0);
             bytes_bloco::Str(v, "");
             // The count has to be refused before memory is reserved or a loop is run for it.
             bytes_bloco::I32(v, 0xFFFFFFFFu);
             return v;
         }()},
        {"array size above the int range",
         [&] {
             Bytes v;
             cabecalho(v);
             bytes_bloco::I64(v, 0);
             bytes_bloco::Byte(v, 0);
             bytes_bloco::I64(v, 0);
             bytes_bloco::Str(v, "");
             bytes_bloco::I32(v, 1);
             bytes_bloco::Str(v, "a");
             bytes_bloco::Byte(v, tvArray);
             bytes_bloco::Byte(v, 0);
             bytes_bloco::Str(v, "");
             bytes_bloco::Byte(v, 0);
             // One more than the largest int. The four zero counts after it complete the file,
             // leaving the size as the only reason to refuse.
             bytes_bloco::I32(v, 0x80000000u);
             for (int i = 0; i < 4; ++i)
                 bytes_bloco::I32(v, 0);
             return v;
         }()},
    };
    for (const auto& c : casos) {
        BlocoLib r;
        QString erro;
        EXPECT_FALSE(ArquivoBlocoLib::Ler(c.bytes.data(), c.bytes.size(), r, &erro)) << c.nome;
        // A refusal must also explain itself through the optional error argument.
        EXPECT_FALSE(erro.isEmpty()) << c.nome;
    }
}

TEST(ArquivoBlocoLib, VersionParameterThatIsNoIntegerIsRefused) {
    BlocoLib b;
    // Appended before it is refused: the writer gets the text as a damaged file would hold it.
    EXPECT_THROW(b.modulos.AddModulo("mdbs")->AddParam("version", "abc"), ErroConversao);
    // The writer does not validate the text. Reading it back meets the same conversion error,
    // which has to come out as false and not as an exception.
    const Bytes v = ArquivoBlocoLib::Escrever(b);
    BlocoLib r;
    EXPECT_FALSE(Ler(v, r));
}

} // namespace
