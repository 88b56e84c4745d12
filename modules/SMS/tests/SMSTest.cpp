// The SMS package: identity, defaults, the tag rules and every check message, and the table,
// assembled by our compiler.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "GlobaisFalsos.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"
#include "ProjetoFalso.h"
#include "SMSCompiler.h"

using kit::BlocoFalso;

namespace {

const QString kS = QStringLiteral("sms1");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("SMS");
}

// One block to compile. A null subtipo means that the block gets no subtype at all; var is the
// variable the block names, and changing it lets a test name one that does not exist.
struct Bloco {
    QString tipo, subtipo;
    std::vector<std::pair<QString, QString>> valores;
    QString var = QStringLiteral("VALOR");
};

struct Projeto : kit::ProjetoFalso {
    explicit Projeto(const std::vector<Bloco>& lista) {
        for (const Bloco& d : lista) {
            BlocoFalso& bloco = Novo(QStringLiteral("SMS"));
            // Every block owns a variable called VALOR, whatever d.var says, so a row with "OUTRA"
            // points at nothing.
            bloco.Variavel("VALOR").Padrao(kS, "type", d.tipo).Padrao(kS, "var", d.var);
            // isNull rather than isEmpty: an empty but non-null subtype would still be stored.
            if (!d.subtipo.isNull())
                bloco.Padrao(kS, "subtype", d.subtipo);
            for (const auto& [k, v] : d.valores)
                bloco.ValorModulo(kS, k, v);
        }
    }
};

} // namespace

TEST(SMSPacote, InfoAndDefaults) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"sms1", "SMS", 0xD6, "1.01"}));
    struct Caso {
        QString tipo, subtipo;
        QStringList escritas;
    };
    // The defaults depend on type and subtype together: limits go to numeric receive blocks,
    // decimals to float send blocks. An unknown type gets no writes, even with a valid subtype.
    const std::vector<Caso> casos = {
        {"msg", {}, {"sms1.DEST=", "sms1.MENSAGEM=", "sms1.TEMPO_MIN=0"}},
        {"send", "bool", {"sms1.TAG=", "sms1.TRUE_TEXT=1", "sms1.FALSE_TEXT=0"}},
        {"send", "int", {"sms1.TAG="}},
        {"send", "float", {"sms1.TAG=", "sms1.DECIMALS=1"}},
        {"recv", "bool", {"sms1.TAG="}},
        {"recv", "int", {"sms1.TAG=", "sms1.MIN=0", "sms1.MAX=100"}},
        {"recv", "float", {"sms1.TAG=", "sms1.MIN=0", "sms1.MAX=100"}},
        {"outro", "int", {}},
    };
    auto escrever = Pacote().Funcao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    auto pagina = Pacote().Funcao<FnCreatePropertyEditor>(contrato_modulo::kCreatePropertyEditor);
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tipo + " " + c.subtipo).toStdString());
        BlocoFalso b;
        b.Padrao(kS, "type", c.tipo);
        if (!c.subtipo.isNull())
            b.Padrao(kS, "subtype", c.subtipo);
        escrever(&b, nullptr);
        EXPECT_EQ(b.escritas, c.escritas);
    }
    BlocoFalso outro;
    outro.Padrao(kS, "type", "outro");
    // An unknown type has no page, so callers must be ready for a null editor.
    EXPECT_EQ(pagina(&outro, nullptr, nullptr), nullptr);
}

TEST(SMSTabela, GoldenTableAssembles) {
    // Covers the message and each accepted type and subtype, in mixed order. It also includes a
    // tag with outer spaces, a real limit with a comma, a text made of one space and a character
    // outside the controller's set.
    Projeto p(
        {{"send", "int", {{"TAG", "B"}}},
         {"recv", "float", {{"TAG", " a "}, {"MIN", "0"}, {"MAX", "100,5"}}},
         {"msg",
          {},
          {{"DEST", "+55 11 9999"}, {"MENSAGEM", QString::fromUtf8("Alarme 'sala'\r\nTemperatura alta ✓")}}},
         {"send", "bool", {{"TAG", "Bomba"}, {"TRUE_TEXT", "ligada"}, {"FALSE_TEXT", " "}}},
         {"send", "float", {{"TAG", "temp"}, {"DECIMALS", "2"}}},
         {"recv", "int", {{"TAG", "sp"}, {"MIN", "-10"}, {"MAX", "40"}}},
         {"recv", "bool", {{"TAG", "liga"}}}});
    // Shared by both compilations in this test; the numbering of labels continues through it.
    sms::SMSCompiler::Contadores contadores;
    QStringList codigo;
    ListaErrosModulo erros;
    ASSERT_TRUE(sms::SMSCompiler(contadores).Compilar(p.blocos, codigo, erros));
    EXPECT_TRUE(erros.empty());
    // Compares the source text with a stored sample, so a deliberate change to the generated table
    // needs a new sample as well.
    EXPECT_TRUE(kit::IgualAAmostra(codigo, "sms1_table.src"));
    const kit::TabelaMontada t = kit::MontarTabela(codigo);
    ASSERT_TRUE(t.ok) << t.mensagens.join('\n').toStdString();
    // Header: message table, 1 message, tag table, 6 tags.
    EXPECT_EQ(kit::Hex({t.pmem.begin() + 4, t.pmem.begin() + 8}), "00 00 00 01");
    EXPECT_EQ(kit::Hex({t.pmem.begin() + 12, t.pmem.begin() + 16}), "00 00 00 06");
    const QByteArray bytes(reinterpret_cast<const char*>(t.pmem.data()),
                           static_cast<qsizetype>(t.pmem.size()));
    // The check mark becomes "?" and the line break stays as two bytes. The explicit length is
    // needed because QByteArray would stop at the first zero: 35 is the 33 characters plus the
    // written zero and the literal's own terminator.
    EXPECT_TRUE(bytes.contains(QByteArray("Alarme 'sala'\r\nTemperatura alta ?\0", 35)));
    // A second table of the same run numbers after the first.
    QStringList segundo;
    // Restarting at 1 would repeat labels of the first table, so sms1_string_1 must not appear
    // again.
    ASSERT_TRUE(sms::SMSCompiler(contadores).Compilar(p.blocos, segundo, erros));
    EXPECT_TRUE(segundo.contains("sms1_string_12:"));
    EXPECT_FALSE(segundo.contains("sms1_string_1:"));
}

TEST(SMSTabela, EveryCheckOnItsBlock) {
    // Rows are identified below by their position from 0. Each faulty row breaks one rule, so the
    // message it gets names that rule. The first two show that tags are compared without case or
    // outer spaces, and that the later block is the one reported.
    Projeto p({{"send", "int", {{"TAG", " Sala "}}},
               {"recv", "int", {{"TAG", "sala"}}},                              // same key
               {"send", "int", {{"TAG", "  "}}},                                // no tag
               {"recv", "bool", {{"TAG", "read"}}},                             // reserved
               {"send", "bool", {{"TAG", "PASS"}}},                             // reserved
               {"recv", "int", {{"TAG", "READY"}, {"MIN", "0"}, {"MAX", "1"}}}, // accepted
               {"xyz", "int", {{"TAG", "X"}}},                                  // unknown type
               {"send", "text", {{"TAG", "Y"}}},                                // unknown subtype
               {"recv", "int", {{"TAG", "Z"}, {"MIN", "a"}}},                   // no number
               {"recv", "float", {{"TAG", "W"}, {"MIN", "0"}, {"MAX", "1e3"}}},
               {"send", "float", {{"TAG", "V"}, {"DECIMALS", "12"}}}, // beyond the page's 0 to 9
               {"send", "int", {{"TAG", "U"}}, "OUTRA"},              // unknown variable
               {"msg", {}, {}},                                       // a message needs no tag
               {"send", "float", {{"TAG", "T"}, {"DECIMALS", "dois"}}}});
    sms::SMSCompiler::Contadores contadores;
    QStringList codigo;
    ListaErrosModulo erros;
    EXPECT_FALSE(sms::SMSCompiler(contadores).Compilar(p.blocos, codigo, erros));
    std::vector<std::pair<int, QString>> vistos;
    // Turns the block in each error back into its position in the list, so the test also proves
    // that the error is attached to the right block.
    for (const LinhaErroModulo& e : erros)
        vistos.emplace_back(p.Indice(e.bloco), e.texto);
    // The order matters as much as the texts. Position 10 appears as SMS_11 in its message because
    // block names count from 1. Position 12, the message, is absent because it passes.
    const std::vector<std::pair<int, QString>> esperado = {
        {1, "Bloco SMS com tag duplicado!"},
        {2, "Bloco SMS sem tag!"},
        {3, "Tag não pode usar palavras reservadas!"},
        {4, "Tag não pode usar palavras reservadas!"},
        {6, "Bloco SMS de tipo desconhecido (xyz int)!"},
        {7, "Bloco SMS de tipo desconhecido (send text)!"},
        {11, "Bloco SMS: variável 'OUTRA' não existe no bloco!"},
        // Values are checked as the table is written, in the tags' order.
        {13, "Bloco SMS com valor inválido em 'DECIMALS' (dois)!"},
        {10, "Bloco SMS 'SMS_11': o valor '12' de 'DECIMALS' está fora da faixa de 0 a 9!"},
        {9, "Bloco SMS com valor inválido em 'MAX' (1e3)!"},
        {8, "Bloco SMS com valor inválido em 'MIN' (a)!"},
    };
    EXPECT_EQ(vistos, esperado);
    // The accepted blocks are still in the table.
    EXPECT_TRUE(codigo.contains(".dd 6"));
}

TEST(SMSPacote, CompileKeepsACopyInTheProjectsObjFolder) {
    QTemporaryDir dir;
    kit::GlobaisFalsos g;
    // The trailing slash is added because QTemporaryDir returns its path without one.
    g.diretorioProjeto = dir.path() + "/";
    // The first block has no tag, so the compilation fails; the second is valid and still gives
    // the table one entry.
    Projeto p({{"send", "int", {{"TAG", ""}}}, {"send", "int", {{"TAG", "A"}}}});
    QStringList codigo;
    ListaErrosModulo erros;
    auto compilar = Pacote().Funcao<FnCompile>(contrato_modulo::kCompile);
    // The copy is expected even though this call reports failure.
    EXPECT_FALSE(compilar(&p.blocos, &codigo, &erros, &g));
    QFile copia(dir.path() + "/OBJ/sms.txt");
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    // The copy must match the returned code byte for byte, in UTF-8 and with a line feed after the
    // last line too.
    EXPECT_EQ(copia.readAll(), (codigo.join("\n") + "\n").toUtf8());
    EXPECT_TRUE(codigo.contains(".dd 1"));
}
