// The TEV module: identity, the one-entry table and the refusal of a second block.

#include <gtest/gtest.h>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ModuloTEV0.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;

namespace {

// A block that compiles: SETP is the one variable the table needs. The test for a missing setpoint
// builds its block without this helper.
BlocoFalso* BlocoTEV(int id) {
    auto* b = new BlocoFalso("TEV", id);
    b->Variavel("SETP");
    return b;
}

} // namespace

TEST(TEV0, IdentityAndExports) {
    kit::PacoteModuloTeste p("TEV0");
    ASSERT_TRUE(p.Carregado()) << p.Erro();
    EXPECT_EQ(p.Info(), (kit::InfoModulo{"tev0", "TEV", 0x14, "1.01"}));
    // None of these three exports may be present in the package.
    EXPECT_EQ(p.Presentes({contrato_modulo::kPrecompile, contrato_modulo::kCreateDebugForm,
                           contrato_modulo::kBlockIsForced}),
              QStringList());
    BlocoFalso b;
    // A new block needs no default values: the export can be called, here with null globals, but
    // writes nothing.
    p.Funcao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, nullptr);
    EXPECT_TRUE(b.escritas.isEmpty());
    // The editor export exists too, and answers null because the module has no page.
    EXPECT_EQ(p.Funcao<FnCreatePropertyEditor>(contrato_modulo::kCreatePropertyEditor)(&b, nullptr, nullptr),
              nullptr);
}

TEST(TEV0, OneBlockGivesTheSetpointAddress) {
    ListaBlocosModulo blocos;
    blocos.Add(BlocoTEV(4));
    QStringList codigo;
    ListaErrosModulo erros;
    ASSERT_TRUE(tev0::Compilar(blocos, codigo, erros));
    EXPECT_TRUE(kit::IgualAAmostra(codigo, "um.src"));
    const auto r = kit::MontarTabela(codigo);
    ASSERT_TRUE(r.ok) << r.mensagens.join('\n').toStdString();
    // One 32-bit address and nothing else: this table has no count in front of its entry.
    EXPECT_EQ(r.pmem.size(), 4u);
}

// Two or three blocks: one line, on the second block, and no table.
TEST(TEV0, ASecondBlockIsRefusedOnIt) {
    // Three blocks must give the same single error as two, on the block at index 1, whose id here
    // is 2. The trace adds the number of blocks to a failure message.
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        ListaBlocosModulo blocos;
        for (int i = 0; i < n; ++i)
            blocos.Add(BlocoTEV(i + 1));
        QStringList codigo;
        ListaErrosModulo erros;
        EXPECT_FALSE(tev0::Compilar(blocos, codigo, erros));
        kit::ConferirUmErro(erros, "Somente um bloco TEV pode ser utilizado por programa.",
                            blocos[1]->GetBloco());
        // A refusal must not leave part of a table behind.
        EXPECT_TRUE(codigo.isEmpty());
    }
}

TEST(TEV0, ABlockWithoutSetpointIsAnErrorOnIt) {
    ListaBlocosModulo blocos;
    // Declares no SETP, so the lookup of the variable fails and the error must name this block.
    blocos.Add(new BlocoFalso("TEV", 1));
    QStringList codigo;
    ListaErrosModulo erros;
    EXPECT_FALSE(tev0::Compilar(blocos, codigo, erros));
    kit::ConferirUmErro(erros, QString::fromUtf8("TEV: variável 'SETP' não existe no bloco"),
                        blocos[0]->GetBloco());
}
