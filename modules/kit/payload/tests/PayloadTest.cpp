// Payload texts: the stored hex form, reading a block's payload, and the table entry assembled by
// our compiler giving back the Windows-1252 bytes the controller reads.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "BlocoFalso.h"
#include "EmissorTabela.h"
#include "MontadorTeste.h"
#include "Payload.h"
#include "RepositorioPayload.h"

using kit::BlocoFalso;
using payload::LeituraPayload;

TEST(Payload, HexBothWays) {
    struct Caso {
        QString texto, hex;
    };
    // The hex is of the UTF-8 bytes, in upper case: "ç" takes two bytes (C3 A7) and each of the
    // two Chinese characters three.
    const std::vector<Caso> casos = {
        {"abc", "616263"},
        {"", ""},
        {QString::fromUtf8("ç"), "C3A7"},
        {"a\r\nb", "610D0A62"},
        {"a'\"b", "61272262"},
        {QString::fromUtf8("温度"), "E6B8A9E5BAA6"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(payload::PayloadParaHex(c.texto), c.hex);
        // Starts non-empty so that the "" case proves the output is overwritten, not merely left
        // alone.
        QString t = "x";
        ASSERT_TRUE(payload::HexParaPayload(c.hex, t)) << c.hex.toStdString();
        EXPECT_EQ(t, c.texto);
    }
    QString t;
    // Reading also takes lower-case digits, though writing gives upper case: 0x4A is 74, "J".
    EXPECT_TRUE(payload::HexParaPayload("4a", t));
    EXPECT_EQ(t, "J");
    // An odd digit count, a non-hex digit, a sign or space that a lenient number parser would let
    // through, and C3, a UTF-8 lead byte without its continuation. A refusal must leave the output
    // as it was.
    for (const QString ruim : {"4", "4G", "+1", " 1", "C3", "ZZZZ"}) {
        QString antes = "intacto";
        EXPECT_FALSE(payload::HexParaPayload(ruim, antes)) << ruim.toStdString();
        EXPECT_EQ(antes, "intacto");
    }
}

TEST(Payload, ReadsDataThenTheRepositoryEntry) {
    QTemporaryDir dir;
    // LerPayload is given no repository, so the entry saved here and the one it looks up meet only
    // through this variable, which sets the default folder. It has to be set before Salvar.
    qputenv("LOCALAPPDATA", dir.path().toUtf8());
    ASSERT_TRUE(payload::RepositorioPayload().Salvar("status", "a\r\nb"));
    const QString m = "mqtt";
    struct Caso {
        const char* nome;
        QString data, formato; // null: absent
        LeituraPayload esperado;
        QString texto;
    };
    // A null QString stands for a value the block lacks, and "" for one that is present but empty.
    // That difference decides the second case: empty data still wins over the named entry. Text
    // from data comes back as it is ("abc"), while text from the repository ends with a CRLF that
    // was not in what was saved.
    const std::vector<Caso> casos = {
        {"data", "616263", {}, LeituraPayload::Lido, "abc"},
        {"data vazio vence o formato", "", "status", LeituraPayload::Lido, ""},
        {"formato", {}, "status", LeituraPayload::Lido, "a\r\nb\r\n"},
        {"formato ausente no repositório", {}, "nada", LeituraPayload::Ilegivel, {}},
        {"formato que sai da pasta", {}, "../status", LeituraPayload::Ilegivel, {}},
        {"nenhum", {}, {}, LeituraPayload::Ausente, {}},
        {"hex malformado", "ABC", {}, LeituraPayload::Malformado, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoFalso b;
        // Only non-null values are stored, so the block itself can tell absent from empty.
        // BlocoFalso ignores the case of these names when reading.
        if (!c.data.isNull())
            b.ValorModulo(m, "payload_data", c.data);
        if (!c.formato.isNull())
            b.ValorModulo(m, "PAYLOAD_FORMAT", c.formato);
        QString texto;
        QString erro;
        EXPECT_EQ(payload::LerPayload(b, m, texto, &erro), c.esperado);
        EXPECT_EQ(texto, c.texto);
        // An entry named but not read is said by its name.
        EXPECT_EQ(erro.startsWith(QString::fromUtf8("O payload '%1' não pôde ser lido: ").arg(c.formato)),
                  c.esperado == LeituraPayload::Ilegivel)
            << erro.toStdString();
    }
    // The environment belongs to the whole process, so the temporary folder must not stay visible
    // to later tests.
    qunsetenv("LOCALAPPDATA");
}

TEST(Payload, TableEntryCarriesEachCharacterAsItsControllerByte) {
    QStringList linhas;
    // The apostrophe delimits the .dc literal, so it goes out as its number, 0x27. The final zero
    // ends the text, and is all that an empty payload emits besides its label.
    payload::GerarPayload(linhas, "__module_mqtt_payload_0", "a'b");
    EXPECT_EQ(linhas, QStringList({"__module_mqtt_payload_0:", ".dc 'a'", ".db 0x27", ".dc 'b'", ".db 0"}));
    linhas.clear();
    payload::GerarPayload(linhas, "p", "");
    EXPECT_EQ(linhas, QStringList({"p:", ".db 0"}));
    linhas.clear();
    payload::GerarPayload(linhas, "p", QString::fromUtf8("é"));
    EXPECT_EQ(linhas, QStringList({"p:", QString::fromUtf8(".dc 'é'"), ".db 0"}));

    // Quotes, line breaks, a tab, "?" and characters of the upper half: one byte each, as the
    // controller reads them.
    struct Caso {
        const char* texto;
        QByteArray bytes;
    };
    // The expected bytes are Windows-1252, one a character: € is 0x80, Œ 0x8C, ™ 0x99 and ÿ 0xFF.
    // In UTF-8 the same characters would take two or three bytes each.
    const std::vector<Caso> casos = {
        {"é", QByteArray("\xE9", 1)},
        {"{\"t\": 'x'}\r\n\tç?", QByteArray("{\"t\": 'x'}\r\n\t\xE7?")},
        {"€ Œ ™ ÿ", QByteArray("\x80 \x8C \x99 \xFF")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        // GerarPayload appends to the list, so the export line put in first stays ahead of the
        // label.
        linhas = {".export label p"};
        payload::GerarPayload(linhas, "p", texto);
        EXPECT_EQ(linhas.size(), texto.size() + 3); // the export, the label, a line a character, the zero
        const kit::TabelaMontada t = kit::MontarTabela(linhas);
        ASSERT_TRUE(t.ok) << t.mensagens.join('\n').toStdString();
        // The whole program memory is compared, not just its start, so a stray byte before or
        // after the entry fails too.
        EXPECT_EQ(
            QByteArray(reinterpret_cast<const char*>(t.pmem.data()), static_cast<qsizetype>(t.pmem.size())),
            c.bytes + QByteArray(1, '\0'));
    }

    // A character the controller has no byte for never reaches the table as "?".
    linhas.clear();
    // The "a" before it can be encoded, so the throw is due to the second character alone.
    EXPECT_THROW(payload::GerarPayload(linhas, "p", QString::fromUtf8("a温")), kit::ErroTabela);
}
