// The five identifying packages: each answers its own identity, does nothing for a placed block,
// has no page, no window and no table, and answers its own line if asked to compile.

#include <gtest/gtest.h>

#include "BlocoFalso.h"
#include "PacoteModuloTeste.h"

TEST(Identificacao, EachPackageAnswersItsOwnIdentity) {
    struct Caso {
        const char* pacote;
        const char* versao;
        const char* id;
        const char* descricao;
        int flags;
        const char* mensagem;
    };
    // The package's file name and its id are separate things: "AgendaExterna" answers "sche" and
    // "RTC" answers "rtc_".
    const Caso casos[] = {
        {"grrt", "1.01", "grrt", "Graf Runtime", 0x08, "Module GrafRuntime doesn't need compilation!"},
        {"AgendaExterna", "1.01", "sche", "External Schedule", 0,
         "Module AgendaExterna doesn't need compilation!"},
        {"math", "1.00", "math", "MathLib", 0, "Module MathLib doesn't need compilation!"},
        {"codi", "1.00", "codi", "Protocolo CODI", 0, "Módulo CODI não necessita compilação"},
        {"RTC", "1.01", "rtc_", "RTC", 0, "Module RTC doesn't need compilation!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pacote);
        kit::PacoteModuloTeste p(c.pacote);
        // An ASSERT leaves the whole test, so when one package fails to load, those after it in
        // the table aren't checked.
        ASSERT_TRUE(p.Carregado()) << p.Erro();
        const kit::InfoModulo i = p.Info();
        EXPECT_EQ(i.id, c.id);
        // Ids have exactly four characters, which is why the three letters of RTC are filled up
        // with an underscore.
        EXPECT_EQ(i.id.size(), 4);
        EXPECT_EQ(i.descricao, c.descricao);
        EXPECT_EQ(i.flags, c.flags);
        EXPECT_EQ(i.versao, c.versao);

        kit::BlocoFalso b;
        p.Funcao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, nullptr);
        EXPECT_TRUE(b.escritas.isEmpty());
        EXPECT_EQ(
            p.Funcao<FnCreatePropertyEditor>(contrato_modulo::kCreatePropertyEditor)(&b, nullptr, nullptr),
            nullptr);
        EXPECT_EQ(p.Funcao<FnCreateMainEditor>(contrato_modulo::kCreateMainEditor)(nullptr, nullptr, nullptr,
                                                                                   nullptr),
                  nullptr);
        // These three exports must be missing from the package altogether. The two editor exports
        // above are different: they exist and answer null.
        EXPECT_EQ(p.Presentes({contrato_modulo::kPrecompile, contrato_modulo::kCreateDebugForm,
                               contrato_modulo::kBlockIsForced}),
                  QStringList());

        ListaBlocosModulo blocos;
        QStringList codigo;
        ListaErrosModulo erros;
        EXPECT_FALSE(p.Funcao<FnCompile>(contrato_modulo::kCompile)(&blocos, &codigo, &erros, nullptr));
        // The expected text is decoded as UTF-8 because the CODI line has accented letters. The
        // error belongs to no block, hence the null.
        kit::ConferirUmErro(erros, QString::fromUtf8(c.mensagem), nullptr);
        EXPECT_TRUE(codigo.isEmpty());
    }
}
