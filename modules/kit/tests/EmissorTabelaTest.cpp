// The table writer: user text never changes the structure of the source, and what it writes is
// what our own assembler reads back.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "CopiaTabela.h"
#include "EmissorTabela.h"
#include "GlobaisFalsos.h"
#include "MontadorTeste.h"

using kit::EmissorTabela;

namespace {

// The table's bytes when the lines are assembled after a label.
kit::TabelaMontada Montar(const QStringList& dados) {
    // The data need a label to belong to. These two lines add no bytes, so pmem holds just what
    // the data lines gave.
    QStringList linhas = {".export label t", "t:"};
    linhas += dados;
    return kit::MontarTabela(linhas);
}

// Each char becomes an unsigned byte, so "ç" (E7) compares as 231 and not as a negative number.
std::vector<std::uint8_t> Bytes(const QByteArray& b) {
    return {b.begin(), b.end()};
}

} // namespace

// Hostile and plain texts: every one assembles to its Windows-1252 bytes and a zero, as `.dc`
// gives them for a plain text; only what `.dc` carries is written as `.dc`.
TEST(EmissorTabela, TextsAssembleToTheirBytes) {
    struct Caso {
        QString texto;
        bool dc;           // written as a quoted .dc
        const char* bytes; // expected, before the zero
    };
    // Quotes, line breaks, tabs and characters outside Windows-1252 force the .db form. Each
    // character without a code becomes one 3F: two for the Japanese text, but one for the emoji,
    // though it takes two UTF-16 units. The double slash stays in .dc, because between quotes it
    // starts no comment.
    const Caso casos[] = {
        {"Sala 1", true, "53 61 6C 61 20 31"},
        {"ação €", true, "61 E7 E3 6F 20 80"},
        {"a//b", true, "61 2F 2F 62"},
        {" lead", true, "20 6C 65 61 64"},
        {"it's", false, "69 74 27 73"},
        {"say \"hi\"", false, "73 61 79 20 22 68 69 22"},
        {"','0\n.db 1", false, "27 2C 27 30 0A 2E 64 62 20 31"},
        {"a\r\nb", false, "61 0D 0A 62"},
        {"tab\there", false, "74 61 62 09 68 65 72 65"},
        {QString::fromUtf8("日本"), false, "3F 3F"},
        {QString::fromUtf8("x\xF0\x9F\x98\x80"), false, "78 3F"},
        {"?", true, "3F"},
        {"", false, ""},
        {"0123456789ABCDEF'0123", false, "30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 27 30 31 32 33"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        QStringList linhas;
        EmissorTabela e(linhas);
        e.Texto(c.texto);
        // The empty text is taken out by the second condition: its row expects the .db form
        // whatever CabeEmDc answers for it.
        EXPECT_EQ(EmissorTabela::CabeEmDc(c.texto) && !c.texto.isEmpty(), c.dc);
        for (const QString& l : linhas) {
            // A raw line break inside an entry would start a new source line, and the rest of the
            // user's text, such as ".db 1", would be read as a directive.
            EXPECT_FALSE(l.contains(u'\n') || l.contains(u'\r'));
            if (!c.dc) {
                EXPECT_TRUE(l.startsWith(".db ")) << l.toStdString();
            }
        }
        const auto r = Montar(linhas);
        ASSERT_TRUE(r.ok) << r.mensagens.join('\n').toStdString();
        // The final zero is added here; the empty text is that zero alone, with no blank before
        // it.
        const QString esperado = QString(c.bytes).isEmpty() ? "00" : QString(c.bytes) + " 00";
        EXPECT_EQ(kit::Hex(r.pmem), esperado);
        // Ties BytesTexto to the assembler: the bytes it announces must be the ones the written
        // lines really give.
        EXPECT_EQ(r.pmem, Bytes(EmissorTabela::BytesTexto(c.texto).append('\0')));
    }
}

TEST(EmissorTabela, PlainTextKeepsTheDcForm) {
    QStringList linhas;
    EmissorTabela e(linhas);
    e.Texto("Sala 1");
    e.Texto("Sala 1", false);
    // Without the final zero an empty text has nothing to write, so it adds no line.
    e.Texto("", false);
    EXPECT_EQ(linhas, QStringList({".dc 'Sala 1',0", ".dc 'Sala 1'"}));
}

TEST(EmissorTabela, StringEntryOfBlankTextIsOneZero) {
    QStringList linhas;
    EmissorTabela e(linhas);
    // Blanks alone count as no text, yet the label is still written, so references to it resolve.
    // Blanks around real text, as in " x ", are kept.
    e.EntradaTexto("s_0", "   ");
    e.EntradaTexto("s_1", " x ");
    e.EntradaTexto("s_2", "");
    EXPECT_EQ(linhas, QStringList({"s_0:", ".db 0", "s_1:", ".dc ' x ',0", "s_2:", ".db 0"}));
}

// Numbers from blocks are checked before they are written, and written as the assembler reads
// them; what is refused leaves no line.
TEST(EmissorTabela, NumberTextsCheckedByWidth) {
    struct Caso {
        char diretiva;
        QString numero;
        const char* linha; // null: refused
        const char* bytes;
    };
    // Each width takes the signed and the unsigned range together: a byte goes from -128 to 255, a
    // word from -32768 to 65535. Leading zeros do not mean octal ("07" is 7), "0x" means
    // hexadecimal, and outer blanks are dropped. "3 .db 4" is refused whole, not cut at the 3, so
    // no second directive gets in.
    const Caso casos[] = {
        {'b', "255", ".db 255", "FF"},
        {'b', "-128", ".db -128", "80"},
        {'b', "256", nullptr, ""},
        {'b', "-129", nullptr, ""},
        {'b', "07", ".db 7", "07"},
        {'b', "0x1F", ".db 31", "1F"},
        {'b', " 3 ", ".db 3", "03"},
        {'b', "", nullptr, ""},
        {'b', "1,0", nullptr, ""},
        {'b', "3 .db 4", nullptr, ""},
        {'b', "0x0x1", nullptr, ""},
        {'b', "-0", ".db 0", "00"},
        {'w', "65535", ".dw 65535", "FF FF"},
        {'w', "65536", nullptr, ""},
        {'w', "-32768", ".dw -32768", "80 00"},
        {'d', "4294967295", ".dd 4294967295", "FF FF FF FF"},
        {'d', "-2147483648", ".dd -2147483648", "80 00 00 00"},
        {'d', "4294967296", nullptr, ""},
        {'d', "0xFFFFFFFF", ".dd 4294967295", "FF FF FF FF"},
        {'d', "0x123456789", nullptr, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.diretiva) + " '" + c.numero.toStdString() + "'");
        QStringList linhas;
        EmissorTabela e(linhas);
        const bool ok = c.diretiva == 'b'   ? e.Db(c.numero)
                        : c.diretiva == 'w' ? e.Dw(c.numero)
                                            : e.Dd(c.numero);
        // The return value is the only sign of a refused text, so a caller has to look at it; the
        // list of lines stays as it was.
        EXPECT_EQ(ok, c.linha != nullptr);
        if (c.linha == nullptr) {
            EXPECT_TRUE(linhas.isEmpty());
            continue;
        }
        EXPECT_EQ(linhas, QStringList{c.linha});
        const auto r = Montar(linhas);
        ASSERT_TRUE(r.ok) << r.mensagens.join('\n').toStdString();
        // Bytes come with the most significant first: -32768 is 8000 in hexadecimal and gives "80
        // 00".
        EXPECT_EQ(kit::Hex(r.pmem), c.bytes);
    }
}

TEST(EmissorTabela, WholeNumbersOutsideTheirWidthThrow) {
    QStringList linhas;
    EmissorTabela e(linhas);
    // A number given as an integer throws when it does not fit, where a number given as text
    // returns false.
    EXPECT_THROW(e.Db(256), kit::ErroTabela);
    EXPECT_THROW(e.Dw(-32769), kit::ErroTabela);
    // One more than the largest 32-bit value, FFFFFFFF in hexadecimal.
    EXPECT_THROW(e.Dd(0x100000000LL), kit::ErroTabela);
    // The check comes before the append, so a caught exception leaves no half-written table.
    EXPECT_TRUE(linhas.isEmpty());
    e.Db(-1);
    e.Dd(2);
    EXPECT_EQ(linhas, QStringList({".db -1", ".dd 2"}));
}

TEST(EmissorTabela, DecimalTextsInTheAssemblersForm) {
    struct Caso {
        QString numero;
        const char* linha; // null: refused
    };
    // A comma becomes a point, extra zeros in front go, and a missing side is filled in: ",5"
    // gives 0.5 and "5," gives 5.0. A whole number gets no point. Exponents, a second comma and a
    // sign without digits are refused.
    const Caso casos[] = {
        {"0,0", ".df 0.0"}, {"100,0", ".df 100.0"}, {"-0,5", ".df -0.5"}, {"21.5", ".df 21.5"},
        {"100", ".df 100"}, {"007,25", ".df 7.25"}, {",5", ".df 0.5"},    {"5,", ".df 5.0"},
        {"-0", ".df 0"},    {"+3", ".df 3"},        {"1e5", nullptr},     {"1,2,3", nullptr},
        {"", nullptr},      {"-", nullptr},         {"abc", nullptr},     {"1 .dd 2", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero.toStdString());
        QStringList linhas;
        EmissorTabela e(linhas);
        EXPECT_EQ(e.Df(c.numero), c.linha != nullptr);
        EXPECT_EQ(linhas, c.linha ? QStringList{c.linha} : QStringList{});
        if (c.linha) {
            const auto r = Montar(linhas);
            EXPECT_TRUE(r.ok) << r.mensagens.join('\n').toStdString();
            // A .df value takes four bytes, whatever the number of digits.
            EXPECT_EQ(r.pmem.size(), 4u);
        }
    }
    QStringList linhas;
    EmissorTabela e(linhas);
    e.Df(21.5);
    const auto r = Montar(linhas);
    EXPECT_EQ(linhas, QStringList{".df 21.5"});
    // 21.5 is 1.34375 times 16, which as a single-precision float is 41AC0000 in hexadecimal.
    EXPECT_EQ(kit::Hex(r.pmem), "41 AC 00 00");
}

TEST(EmissorTabela, NamesAreCheckedAndStructureIsFixed) {
    QStringList linhas;
    EmissorTabela e(linhas);
    // The bad names cover a blank, a line break with a directive behind it, a digit in front and
    // an empty name; "u64" is a type that is not accepted. Each must throw before it adds a line.
    EXPECT_THROW(e.Label("a b"), kit::ErroTabela);
    EXPECT_THROW(e.Endereco("x\n.db 1"), kit::ErroTabela);
    EXPECT_THROW(e.ExportLabel("1abc"), kit::ErroTabela);
    EXPECT_THROW(e.ImportVar("", "u8"), kit::ErroTabela);
    EXPECT_THROW(e.ImportVar("v", "u64"), kit::ErroTabela);
    EXPECT_TRUE(linhas.isEmpty());
    // The carriage return and the line feed each become a blank, hence two between "a" and "b".
    // Otherwise "b" would stand on a line of its own, outside the comment.
    e.Comentario("----- a\r\nb");
    e.ImportVar("BLOCO_1_OUT", "float");
    e.ExportLabel("__module_x_table");
    e.Label("__module_x_table");
    e.Endereco("BLOCO_1_OUT");
    EXPECT_EQ(linhas,
              QStringList({"//----- a  b", ".import var BLOCO_1_OUT float", ".export label __module_x_table",
                           "__module_x_table:", ".dd &BLOCO_1_OUT"}));
    const auto r = kit::MontarTabela(linhas);
    ASSERT_TRUE(r.ok) << r.mensagens.join('\n').toStdString();
    // Only the .dd with the address yields bytes; the comment, import, export and label add none.
    EXPECT_EQ(r.pmem.size(), 4u);
}

// A copy of a table goes into the project's "OBJ" folder when it can; when it cannot, one line
// names the file and why, and nothing else happens.
TEST(CopiaTabela, BestEffortIntoTheProjectsObjFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kit::GlobaisFalsos g;
    g.diretorioProjeto = dir.path() + "/";
    // Returns the texts reported by one copy; an empty list means it was written or quietly left
    // alone. g is captured by reference, so later changes of the project folder take effect in the
    // next call.
    const auto copiar = [&g](const QString& nome, const QStringList& linhas) {
        ListaErrosModulo erros;
        kit::SalvarCopiaTabela(&g, nome, linhas, erros);
        QStringList textos;
        for (const LinhaErroModulo& e : erros)
            textos << e.texto;
        return textos;
    };
    const auto linha = [](const QString& caminho, const char* motivo) {
        // The two-argument arg fills both places in one pass, so a "%2" inside a path would not be
        // taken for a place to fill.
        return QStringList{QStringLiteral("A cópia da tabela '%1' não foi gravada: %2.")
                               .arg(QDir::toNativeSeparators(caminho), QString::fromUtf8(motivo))};
    };
    const QString obj = dir.path() + "/OBJ/";
    // Nothing has made the "OBJ" folder yet, so this first copy must create it too.
    EXPECT_EQ(copiar("zebt.txt", {"a", "b"}), QStringList());
    QFile f(obj + "zebt.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each line ends in a line feed, the last one included.
    EXPECT_EQ(f.readAll(), QByteArray("a\nb\n"));
    f.close();
    // Something lying there (the user's file the clean kept, and said so) is never written over,
    // nor said again.
    EXPECT_EQ(copiar("zebt.txt", {"c"}), QStringList());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a\nb\n"));
    f.close();

    // A name that leads out of the folder, or names no file in it, is refused. The message shows
    // the path as it was joined, with ".." left unresolved.
    for (const char* nome : {"../fora.txt", "..", ""})
        EXPECT_EQ(copiar(nome, {"a"}), linha(obj + nome, "o nome não é o de um arquivo na pasta OBJ"))
            << nome;
    EXPECT_FALSE(QFile::exists(dir.path() + "/fora.txt"));
    // No globals: no project, nothing to copy.
    ListaErrosModulo nenhum;
    kit::SalvarCopiaTabela(nullptr, "x.txt", {"a"}, nenhum);
    // A missing project is no error, so it adds no line to the build's list.
    EXPECT_TRUE(nenhum.empty());
    // A project folder that is a file: no "OBJ" under it.
    g.diretorioProjeto = dir.path() + "/arquivo/";
    // A plain file where the project folder should be makes creating "OBJ" under it fail, without
    // playing with permissions.
    QFile bloqueio(dir.path() + "/arquivo");
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QStringList semPasta = copiar("x.txt", {"a"});
    ASSERT_EQ(semPasta.size(), 1);
    // Only the start is compared, so whatever follows the folder's name in the message is left
    // open.
    EXPECT_TRUE(semPasta[0].startsWith(
        QStringLiteral("A cópia da tabela '%1' não foi gravada: a pasta '%2' não pôde ser criada")
            .arg(QDir::toNativeSeparators(dir.path() + "/arquivo/OBJ/x.txt"),
                 QDir::toNativeSeparators(dir.path() + "/arquivo/OBJ"))))
        << semPasta[0].toStdString();
    g.diretorioProjeto.clear();
    // Without a project folder there is no full path to show, so the message gives the bare file
    // name.
    EXPECT_EQ(copiar("x.txt", {"a"}),
              QStringList{
                  QString::fromUtf8("A cópia da tabela 'x.txt' não foi gravada: o projeto não tem pasta.")});
}
