// The panic module: identity, defaults, page, check messages and the table, golden and assembled.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "AmostraTabela.h"
#include "AplicacaoTeste.h"
#include "BlocoFalso.h"
#include "ModuloPANC.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"
#include "TFramePANCPropertyEditor.h"

using kit::BlocoFalso;

namespace {

// Builds a block that passes the compile checks: the default "var" names VALOR and VALOR exists as
// a variable, so a test chooses only the two texts. They go in exactly as given, blanks and quotes
// included.
BlocoFalso* BlocoPanico(int id, const QString& local, const QString& mensagem) {
    auto* b = new BlocoFalso("PANICO", id);
    b->Padrao("panc", "var", "VALOR").Variavel("VALOR");
    b->ValorModulo("panc", "location", local).ValorModulo("panc", "message", mensagem);
    return b;
}

} // namespace

// Works through the loaded package instead of calling the linked code, so the exported names are
// tested together with the values behind them.
TEST(Panico, IdentityAndExports) {
    kit::PacoteModuloTeste p("Panico");
    ASSERT_TRUE(p.Carregado()) << p.Erro();
    EXPECT_EQ(p.Info(), (kit::InfoModulo{"panc", "Panico", 0x16, "1.03"}));
    // The module has no precompile step, and the export must be absent, not merely do nothing.
    EXPECT_FALSE(p.Exporta(contrato_modulo::kPrecompile));
    auto forcado = p.Funcao<FnBlockIsForced>(contrato_modulo::kBlockIsForced);
    ASSERT_NE(forcado, nullptr);
    BlocoFalso b;
    EXPECT_FALSE(forcado(nullptr, &b));
    auto principal = p.Funcao<FnCreateMainEditor>(contrato_modulo::kCreateMainEditor);
    ASSERT_NE(principal, nullptr);
    // The main editor function is exported but makes no editor: it answers null.
    EXPECT_EQ(principal(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(Panico, DefaultsAreTwoEmptyTexts) {
    kit::PacoteModuloTeste p("Panico");
    auto f = p.Funcao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    ASSERT_NE(f, nullptr);
    BlocoFalso b;
    f(&b, nullptr);
    // The writes are compared as a whole list, so an extra write or a swapped order fails as well
    // as a wrong value.
    EXPECT_EQ(b.escritas, QStringList({"panc.location=", "panc.message="}));
}

// Two blocks: count, 12-byte rows, then the four texts in label order; a blank location is one
// zero byte and a quote in a message cannot break the source.
TEST(Panico, TableGoldenAndAssembled) {
    ListaBlocosModulo blocos;
    blocos.Add(BlocoPanico(1, "Sala 1", "Falha"));
    // Two rules meet here: the three blanks of the location are dropped altogether, while the
    // message keeps its leading blank.
    blocos.Add(BlocoPanico(2, "   ", " it's"));
    QStringList codigo;
    ListaErrosModulo erros;
    ASSERT_TRUE(panico::Compilar(blocos, codigo, erros));
    EXPECT_TRUE(erros.empty());
    EXPECT_TRUE(kit::IgualAAmostra(codigo, "duas.src"));

    // The golden file fixes the source lines; assembling those same lines shows what bytes they
    // give, the quote coming out as 27.
    const auto r = kit::MontarTabela(codigo);
    ASSERT_TRUE(r.ok) << r.mensagens.join('\n').toStdString();
    // 4 bytes of count plus two rows of 12 make 28, the offset where the texts begin.
    const std::size_t linhas = 4 + 12 * 2;
    // Must stop the test here: begin() + 28 on a shorter image would be undefined behaviour.
    ASSERT_GE(r.pmem.size(), linhas);
    EXPECT_EQ(kit::Hex({r.pmem.begin(), r.pmem.begin() + 4}), "00 00 00 02");
    // Compared up to the end of the image, so a stray trailing byte fails too. With their zero
    // bytes the texts take 7, 6, 1 and 6 bytes, 20 in all. The rows between count and texts are
    // covered by the golden file only.
    EXPECT_EQ(kit::Hex({r.pmem.begin() + linhas, r.pmem.end()}),
              "53 61 6C 61 20 31 00 46 61 6C 68 61 00 00 20 69 74 27 73 00");
}

TEST(Panico, NoBlocksIsACountOfZero) {
    ListaBlocosModulo blocos;
    QStringList codigo;
    ListaErrosModulo erros;
    ASSERT_TRUE(panico::Compilar(blocos, codigo, erros));
    // Even without blocks the label is exported and followed by a count, so code that refers to
    // the table finds a zero to read.
    EXPECT_EQ(codigo, QStringList({".export label __module_panc_table", "__module_panc_table:", ".dd 0"}));
    const auto r = kit::MontarTabela(codigo);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(kit::Hex(r.pmem), "00 00 00 00");
}

// Each fault stops at the faulty block, with one line on it, even after sound blocks.
TEST(Panico, CheckMessagesOnTheFaultyBlock) {
    // estragar overwrites the new block with a faulty one; the lambdas capture nothing, which lets
    // them convert to a plain function pointer.
    struct Caso {
        const char* nome;
        void (*estragar)(BlocoFalso&);
        const char* mensagem;
    };
    const Caso casos[] = {
        {"sem var", [](BlocoFalso& b) { b = BlocoFalso("PANICO", 2); },
         "PANICO: parâmetro 'var' não definido no bloco"},
        {"variável ausente",
         [](BlocoFalso& b) {
             b = BlocoFalso("PANICO", 2);
             // "var" is defined here but names XX, which is never added as a variable, so the
             // check fails one step later than in the first case.
             b.Padrao("panc", "var", "XX");
         },
         "PANC: variável 'XX' não existe no bloco"},
        {"sem location",
         [](BlocoFalso& b) {
             b = BlocoFalso("PANICO", 2);
             b.Padrao("panc", "var", "VALOR").Variavel("VALOR").ValorModulo("panc", "message", "m");
         },
         "PANC: parâmetro 'location' não existe no bloco"},
        {"sem message",
         [](BlocoFalso& b) {
             b = BlocoFalso("PANICO", 2);
             b.Padrao("panc", "var", "VALOR").Variavel("VALOR").ValorModulo("panc", "location", "l");
         },
         "PANC: parâmetro 'message' não existe no bloco"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ListaBlocosModulo blocos;
        blocos.Add(BlocoPanico(1, "a", "b"));
        auto* ruim = new BlocoFalso;
        c.estragar(*ruim);
        // The faulty block sits between two sound ones, so an error tied to the first or the last
        // block would show. The pointer is still needed after the call, to compare the block named
        // in the error.
        blocos.Add(ruim);
        blocos.Add(BlocoPanico(3, "c", "d"));
        QStringList codigo;
        ListaErrosModulo erros;
        EXPECT_FALSE(panico::Compilar(blocos, codigo, erros));
        kit::ConferirUmErro(erros, QString::fromUtf8(c.mensagem), ruim->GetBloco());
    }
}

// An exception inside the package becomes an error line and false at the export.
TEST(Panico, ExceptionsStayInsideThePackage) {
    kit::PacoteModuloTeste p("Panico");
    auto compilar = p.Funcao<FnCompile>(contrato_modulo::kCompile);
    ASSERT_NE(compilar, nullptr);
    ListaBlocosModulo blocos;
    auto* b = BlocoPanico(1, "a", "b");
    // Set before the compile, so that the exception rises while the block is being read, well
    // inside the package.
    b->lancarEmPadrao = true;
    blocos.Add(b);
    QStringList codigo;
    ListaErrosModulo erros;
    EXPECT_FALSE(compilar(&blocos, &codigo, &erros, nullptr));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_FALSE(erros[0].texto.isEmpty());
    // A null block list also gives false instead of a crash.
    EXPECT_FALSE(compilar(nullptr, &codigo, &erros, nullptr));
}

TEST(Panico, PageShowsAndWritesBothTexts) {
    // Qt needs an application object before any widget is made, so this comes ahead of the page.
    teste::AplicacaoTeste();
    BlocoFalso b;
    b.ValorModulo("panc", "location", "Sala").ValorModulo("panc", "message", "Erro");
    panico::TFramePANCPropertyEditor pagina(&b, nullptr);
    auto* local = pagina.findChild<QLineEdit*>("editLocal");
    auto* mensagem = pagina.findChild<QLineEdit*>("editMensagem");
    ASSERT_TRUE(local && mensagem);
    EXPECT_EQ(local->text(), "Sala");
    EXPECT_EQ(mensagem->text(), "Erro");
    EXPECT_EQ(local->maxLength(), 32);
    EXPECT_EQ(mensagem->maxLength(), 32);
    // Blanks at both ends must reach the block untrimmed, and a cleared field must be written as
    // an empty text, not skipped.
    local->setText(" Sala 2 ");
    mensagem->clear();
    EXPECT_TRUE(pagina.Aplicar());
    EXPECT_EQ(b.escritas, QStringList({"panc.location= Sala 2 ", "panc.message="}));
}
