// The HTTP POST package: identity, defaults, every check message, and the table, assembled by our
// compiler, with payload texts and credentials carried byte for byte, and its copy in the project.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "GlobaisFalsos.h"
#include "ModuloWEBS.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"
#include "Payload.h"
#include "ProjetoFalso.h"
#include "RepositorioPayload.h"

using kit::BlocoFalso;

namespace {

// Module id that prefixes each default and value the fake blocks store, as in the "webs.URL="
// entries expected below.
const QString kW = QStringLiteral("webs");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("WebServicos");
}

using Valores = std::vector<std::pair<QString, QString>>;

// Every key a placed block has, as a page would leave them (payload "x").
const Valores kCompleto = {
    {"URL", "http://h/p"},          {"TRANSPORT", "0"}, {"AUTH_TYPE", "0"},    {"AUTH_PARAMS", ""},
    {"CONTENT_TYPE", "text/plain"}, {"HEADERS", ""},    {"payload_data", "78"}};

// Builds the block list that the tests hand to webs::Compilar. Expected errors name a block by its
// position, counted from 0 in the order of the Add and Com calls.
struct Projeto : kit::ProjetoFalso {
    // A block of the library's `tipo` (null: none) with exactly these module values.
    BlocoFalso& Add(const Valores& valores, const QString& tipo = QStringLiteral("http_post"),
                    const QString& versao = QStringLiteral("3")) {
        BlocoFalso& bloco = Novo(QStringLiteral("POST"));
        // The block owns the variable that its "var" default names, so the variable check passes
        // unless a test overwrites that default, as the "OUTRA" case does.
        bloco.Variavel("ENVIAR").Padrao(kW, "var", "ENVIAR");
        // Tested with isNull, not isEmpty: a null string leaves the key out of the block, while an
        // empty one would still be stored.
        if (!tipo.isNull())
            bloco.Padrao(kW, "type", tipo);
        if (!versao.isNull())
            bloco.Padrao(kW, "version", versao);
        for (const auto& [k, v] : valores)
            bloco.ValorModulo(kW, k, v);
        return bloco;
    }
    // A complete block with `chave` changed to `valor` (null: left out).
    BlocoFalso& Com(const QString& chave, const QString& valor) {
        // The key is dropped from the copy before its new value is appended, so it never appears
        // twice. An empty value is still stored: "" gives a block with an empty payload, QString()
        // one with no payload at all.
        Valores v;
        for (const auto& par : kCompleto)
            if (par.first != chave)
                v.push_back(par);
        if (!valor.isNull())
            v.emplace_back(chave, valor);
        return Add(v);
    }
};

} // namespace

TEST(WEBSPacote, InfoAndDefaults) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"webs", "WebServicos", 0xD6, "1.02"}));
    // Only the presence of the export is checked; it is not called, so no editor is created.
    EXPECT_EQ(Pacote().Funcao<void*>(contrato_modulo::kCreateMainEditor) != nullptr, true);
    BlocoFalso b;
    Pacote().Funcao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, nullptr);
    // The writes are compared as an ordered list, so this also fixes the order of the keys. These
    // defaults are not the values of kCompleto: TRANSPORT is 4 here and 0 there.
    EXPECT_EQ(b.escritas, QStringList({"webs.URL=", "webs.TRANSPORT=4", "webs.AUTH_TYPE=0",
                                       "webs.AUTH_PARAMS=", "webs.CONTENT_TYPE=application/json",
                                       "webs.HEADERS=", "webs.payload_data="}));
}

TEST(WEBSTabela, GoldenTableAssemblesWithPayloadsAndCredentials) {
    Projeto p;
    // As placed, with no "version" in the library and the payload a'b.
    BlocoFalso& novo = p.Add({}, QStringLiteral("http_post"), QString());
    // The defaults go in before the payload, because they include an empty "payload_data".
    webs::EscreverValoresPadrao(novo);
    novo.ValorModulo(kW, "payload_data", payload::PayloadParaHex("a'b"));
    const QString texto = QString::fromUtf8("{\"t\": 'ç'}\r\n€");
    // This block gathers the awkward values: quotes in the address, password and header, a second
    // '=' in the password, a content type of spaces only, and a payload with a line break and
    // characters beyond ASCII.
    p.Add({{"URL", "https://h/it's"},
           {"TRANSPORT", "3"},
           {"AUTH_TYPE", "1"},
           {"AUTH_PARAMS", "Username=ana\r\nPassword=p=w'd\r\n"},
           {"CONTENT_TYPE", "   "},
           {"HEADERS", "X-A: 1\r\nX-B: 'b'"},
           {"payload_data", payload::PayloadParaHex(texto)}});

    QStringList codigo;
    ListaErrosModulo erros;
    ASSERT_TRUE(webs::Compilar(p.blocos, codigo, erros));
    EXPECT_TRUE(erros.empty());
    EXPECT_TRUE(kit::IgualAAmostra(codigo, "webs_table.src"));
    // Assembling the lines lets the checks below look at final bytes, however the source spells
    // each character.
    const kit::TabelaMontada t = kit::MontarTabela(codigo);
    ASSERT_TRUE(t.ok) << t.mensagens.join('\n').toStdString();
    const QByteArray bytes(reinterpret_cast<const char*>(t.pmem.data()),
                           static_cast<qsizetype>(t.pmem.size()));
    // The length 14 is given so that the final zero is compared too: seven characters up to the
    // quote, E7, quote, brace, CR, LF, 80 and 0. The letter and the euro sign must each become one
    // Windows-1252 byte, where UTF-8 would take two and three. endsWith also requires the last
    // block's payload to close the table.
    EXPECT_TRUE(bytes.endsWith(QByteArray("{\"t\": '\xE7'}\r\n\x80\0", 14)));
    EXPECT_TRUE(bytes.contains(QByteArray("a'b\0", 4)));
    // Only the first '=' of a line separates name from value, so "Password=p=w'd" gives p=w'd. The
    // two values lie side by side, each with its zero: 3 + 1 + 5 + 1 = 10 bytes.
    EXPECT_TRUE(bytes.contains(QByteArray("ana\0p=w'd\0", 10)));
    EXPECT_TRUE(bytes.contains(QByteArray("X-A: 1\r\nX-B: 'b'\0", 17)));
    EXPECT_TRUE(bytes.contains(QByteArray("https://h/it's\0", 15)));
}

TEST(WEBSTabela, EveryCheckMessage) {
    QTemporaryDir dados;
    ASSERT_TRUE(payload::RepositorioPayload(dados.filePath("Dravik")).Salvar("status", "on"));
    // One project and the full list of errors it must give, as pairs of block position and
    // message. The list is compared whole, so an extra error or another order fails as well.
    struct Caso {
        const char* nome;
        std::function<void(Projeto&)> montar;
        std::vector<std::pair<int, QString>> esperado;
    };
    const std::vector<Caso> casos = {
        {"sem type: uma linha no bloco, e os seguintes não são lidos",
         [](Projeto& p) {
             // The second block has no values and would add an error of its own if it were read;
             // the single expected line shows that reading stopped at the first.
             p.Add(kCompleto, QString());
             p.Add({});
         },
         {{0, "Bloco sem parâmetro 'type' definido!"}}},
        {"tipo desconhecido",
         [](Projeto& p) {
             // The valid block at 0 gives no line, the unknown type at 1 ends the reading, and the
             // empty block at 2 is never reported.
             p.Add(kCompleto);
             p.Add(kCompleto, "http_get");
             p.Add({});
         },
         {{1, "Tipo de bloco desconhecido (http_get)!"}}},
        {"todos os blocos lidos, cada falta no seu bloco",
         [](Projeto& p) {
             // Each block from 0 to 15 has one fault and one expected line at the same position;
             // the complete block at 16 must add none. A block inserted here shifts the numbers of
             // all that follow.
             p.Add(kCompleto).Padrao(kW, "var", "OUTRA");
             p.Com("URL", QString());
             p.Com("TRANSPORT", QString());
             p.Com("CONTENT_TYPE", QString());
             p.Com("HEADERS", QString());
             p.Com("payload_data", QString());
             // "4G" has a character that is not a hex digit, and "ABC" below has an odd number of
             // digits, so neither can be split into bytes.
             p.Com("payload_data", "4G");
             p.Com("payload_data", "ABC");
             p.Com("AUTH_TYPE", QString());
             p.Com("AUTH_PARAMS", QString());
             p.Com("TRANSPORT", "x");
             // 256 is the first value too large for one byte.
             p.Com("AUTH_TYPE", "256");
             p.Add(kCompleto, "http_post", "1,5");
             // Without "payload_data" the payload is looked up by name in the repository. The key
             // is recognised in capitals here and in small letters in the next block.
             p.Com("payload_data", QString()).ValorModulo(kW, "PAYLOAD_FORMAT", "ausente");
             p.Com("payload_data", QString()).ValorModulo(kW, "payload_format", "../status");
             // The hex is well formed, so the payload decodes and the error concerns the
             // character, which Windows-1252 does not have.
             p.Com("payload_data", payload::PayloadParaHex("ok ✓"));
             p.Add(kCompleto);
         },
         {{0, "Variável 'OUTRA' não existe no bloco!"},
          {1, "Bloco sem parâmetro 'URL' definido"},
          {2, "Bloco sem parâmetro 'TRANSPORT' definido"},
          {3, "Bloco sem parâmetro 'CONTENT_TYPE' definido"},
          {4, "Bloco sem parâmetro 'HEADERS' definido"},
          {5, "Payload inválido!"},
          {6, "Payload inválido!"},
          {7, "Payload inválido!"},
          {8, "Bloco sem parâmetro 'AUTH_TYPE' definido"},
          {9, "Bloco sem parâmetro 'AUTH_PARAMS' definido"},
          {10, "Parâmetro 'TRANSPORT' com valor inválido ('x')!"},
          {11, "Parâmetro 'AUTH_TYPE' com valor inválido ('256')!"},
          {12, "Parâmetro 'version' com valor inválido ('1,5')!"},
          {13, QString::fromUtf8("Payload inválido! O payload 'ausente' não pôde ser lido: Arquivo '%1' "
                                 "não encontrado.")
                   .arg(dados.filePath("Dravik/ausente.payload"))},
          {14,
           QString::fromUtf8("Payload inválido! O payload '../status' não pôde ser lido: Nome inválido.")},
          {15, "Campo Payload: o caractere \"✓\" não pode ser gravado no equipamento."}}},
        {"sem var",
         [](Projeto& p) {
             // Add sets "var" on each block it makes, so this one is built by hand and entered in
             // both lists of the project.
             auto* bloco = new BlocoFalso(QStringLiteral("POST"), 1);
             bloco->Padrao(kW, "type", "http_post");
             for (const auto& [k, v] : kCompleto)
                 bloco->ValorModulo(kW, k, v);
             p.blocos.Add(bloco);
             p.b.push_back(bloco);
         },
         {{0, "Bloco sem parâmetro 'var' definido!"}}},
    };
    // Compilar then looks for the repository in the "Dravik" folder of the temporary directory;
    // the expected path of ausente.payload depends on this.
    qputenv("LOCALAPPDATA", dados.path().toUtf8());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Projeto p;
        c.montar(p);
        // The list starts with a marker line to show that a failed build leaves the caller's
        // output untouched.
        QStringList codigo = {"antes"};
        ListaErrosModulo erros;
        EXPECT_FALSE(webs::Compilar(p.blocos, codigo, erros));
        EXPECT_EQ(codigo, QStringList({"antes"}));
        std::vector<std::pair<int, QString>> vistos;
        for (const LinhaErroModulo& e : erros)
            vistos.emplace_back(p.Indice(e.bloco), e.texto);
        EXPECT_EQ(vistos, c.esperado);
    }
    qunsetenv("LOCALAPPDATA");
}

TEST(WEBSTabela, RepositoryPayloadAndContentTypeForms) {
    QTemporaryDir dados;
    ASSERT_TRUE(payload::RepositorioPayload(dados.filePath("Dravik")).Salvar("status", "on"));
    qputenv("LOCALAPPDATA", dados.path().toUtf8());
    Projeto p;
    // An empty "payload_data" wins over the repository entry.
    p.Com("payload_data", "").ValorModulo(kW, "PAYLOAD_FORMAT", "status");
    // With no "payload_data" at all, the entry "status" is used.
    p.Com("payload_data", QString()).ValorModulo(kW, "PAYLOAD_FORMAT", "status");
    QStringList codigo;
    ListaErrosModulo erros;
    ASSERT_TRUE(webs::Compilar(p.blocos, codigo, erros));
    qunsetenv("LOCALAPPDATA");
    // Gives the lines that follow a label. If the label is absent, indexOf returns -1 and the
    // result starts at the first line of the table.
    const auto depois = [&](const QString& label) { return codigo.mid(codigo.indexOf(label + ":") + 1); };
    // Labels count from 1, so this is the first block: its empty payload is just the closing zero.
    EXPECT_EQ(depois("__module_webs_payload_1").first(), ".db 0");
    // The entry was saved as "on", yet it reaches the table with a line break (0d 0a) before the
    // closing zero.
    EXPECT_EQ(depois("__module_webs_payload_2").mid(0, 5),
              QStringList({".dc 'o'", ".dc 'n'", ".db 0x0d", ".db 0x0a", ".db 0"}));
}

// A build leaves the table's copy in the project's "OBJ" folder, as the program leaves its own:
// the same lines, credentials included. A failed build leaves none and nothing escapes.
TEST(WEBSPacote, CompileLeavesTheTablesCopyAndLetsNothingEscape) {
    QTemporaryDir projeto;
    kit::GlobaisFalsos g;
    g.diretorioProjeto = projeto.path() + "/";
    auto compilar = Pacote().Funcao<FnCompile>(contrato_modulo::kCompile);
    // The test does not create the "OBJ" folder, so the build has to.
    const QString copia = projeto.path() + "/OBJ/module_webs_table.src";
    {
        Projeto p;
        p.Com("AUTH_TYPE", "1");
        // b.back() is the block that Com has just added; its empty credentials are replaced.
        p.b.back()->ValorModulo(kW, "AUTH_PARAMS", "Username=ana\r\nPassword=segredo\r\n");
        QStringList codigo;
        ListaErrosModulo erros;
        EXPECT_TRUE(compilar(&p.blocos, &codigo, &erros, &g));
        EXPECT_FALSE(codigo.isEmpty());
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file is opened without text mode, so its bytes are compared as they are: lines end
        // in a bare line feed, the last one included.
        EXPECT_EQ(f.readAll(), (codigo.join("\n") + "\n").toUtf8());
    }
    // Removed so that the final check speaks only of the failed build, not of the copy left by the
    // first.
    QFile::remove(copia);
    {
        Projeto p;
        p.Add(kCompleto).lancarEmPadrao = true;
        QStringList codigo;
        ListaErrosModulo erros;
        // The block is set to throw while it is read; the caller must see only a false result and
        // one error line.
        EXPECT_FALSE(compilar(&p.blocos, &codigo, &erros, &g));
        EXPECT_EQ(erros.size(), 1u);
    }
    EXPECT_FALSE(QFile::exists(copia));
}
