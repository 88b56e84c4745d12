// The I/O expansion package through its exports: identity, defaults, forced state and the table
// built from the slot globals, assembled by our compiler.

#include <gtest/gtest.h>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "DebugFalso.h"
#include "GlobaisFalsos.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;
using kit::DebugFalso;
using kit::GlobaisFalsos;

namespace {

const QString kEX = QStringLiteral("exp0");
// Eighteen IN digits, eight AI digits counted from 4, then four AO digits.
const QString kPelin = QStringLiteral("000011112222333301456745670123"); // 30 digits
// Eight UI digits, then AO1, AO2 and AO3; the last may only be 0 or 1.
const QString kLurin = QStringLiteral("01234560121");                    // 11 digits

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("EXP0");
}

template <typename F> F Exportacao(const char* nome) {
    return Pacote().Exigida<F>(nome);
}

using kit::Compilado;

// Compiles with an empty block list, so the outcome depends on the globals alone; g may be null.
Compilado Compilar(GlobaisFalsos* g) {
    ListaBlocosModulo blocos;
    return Pacote().Compilar(blocos, g);
}

} // namespace

TEST(EXP0Pacote, InfoVersionAndDefaults) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"exp0", "Expansões", 0x1D7, "1.10"}));
    // Ties the raw number above to the named flags, so a change to either side shows up.
    EXPECT_EQ(Pacote().Info().flags, fmTemEditorPrincipal | fmTemEditorPropriedades | fmTemInit |
                                         fmTemTabela | fmOcultaParams | fmUsaGlobais | fmTemDebug);

    // The defaults do not depend on the block type: a status block and one with an empty type get
    // the same five values, with -1 for an unbound slot and channel.
    for (const char* tipo : {"ai", "status", ""}) {
        BlocoFalso b;
        b.Padrao(kEX, "type", tipo);
        Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues)(&b, nullptr);
        EXPECT_EQ(b.escritas, QStringList({"exp0.EXPANSAO=-1", "exp0.IO=-1",
                                           "exp0.EXP_STR=", "exp0.IO_STR=", "exp0.NAME="}));
    }
}

TEST(EXP0Pacote, ForcedStateOfInputsOnly) {
    struct Caso {
        const char* tipo;
        int offset;
        bool forcado;
    };
    // The answer for bi comes from offset 1 and for ai from offset 5; outputs and status are
    // expected unforced even where the byte at their offset is 1.
    const std::vector<Caso> casos = {{"bi", 1, true},  {"bi", 5, false}, {"ai", 5, true},
                                     {"ai", 1, false}, {"ao", 0, false}, {"status", 1, false},
                                     {"bo", 5, false}};
    auto forcado = Exportacao<FnBlockIsForced>(contrato_modulo::kBlockIsForced);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + std::to_string(c.offset));
        BlocoFalso b;
        b.Padrao(kEX, "type", c.tipo);
        DebugFalso d;
        d.memoria.assign(8, 1);
        // The byte at the other of the two offsets is cleared, so a type that reads the wrong one
        // gets the opposite answer. For bi with offset 1, byte 1 stays 1 and byte 5 is 0.
        d.memoria[c.offset == 1 ? 5 : 1] = 0;
        d.falhasLeitura = {0, 2, 3, 4, 6, 7};
        EXPECT_EQ(forcado(&d, &b), c.forcado);
    }
}

TEST(EXP0Tabela, GoldenTextAssembled) {
    GlobaisFalsos g;
    g.Global(kEX, "model2", "1").Global(kEX, "config2", kPelin);
    g.Global(kEX, "model5", "2").Global(kEX, "config5", kLurin);
    g.Global(kEX, "model0", "0").Global(kEX, "config0", kLurin); // no unit: skipped
    g.Global(kEX, "model7", "1");                                // no configuration: skipped
    const Compilado r = Compilar(&g);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "exp0_table.src"));
    const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
    ASSERT_TRUE(m.ok) << m.mensagens.join('\n').toStdString();
    // Count, then per used slot: slot, model, length and one byte per channel.
    ASSERT_EQ(m.pmem.size(), 1u + 3 + 30 + 3 + 11);
    // Two used slots, then the first entry: slot 2, model 1 and 0x1E = 30 channels.
    EXPECT_EQ(kit::Hex({m.pmem.begin(), m.pmem.begin() + 4}), "02 02 01 1E");
    EXPECT_EQ(kit::Hex({m.pmem.begin() + 4, m.pmem.begin() + 12}), "00 00 00 00 01 01 01 01");
    // The second entry starts at 34 = 1 + 3 + 30: slot 5, model 2, 0x0B = 11 channels, then kLurin
    // digit by digit.
    EXPECT_EQ(kit::Hex({m.pmem.begin() + 34, m.pmem.end()}), "05 02 0B 00 01 02 03 04 05 06 00 01 02 01");
}

TEST(EXP0Tabela, NoGlobalsGiveAnEmptyTable) {
    GlobaisFalsos g;
    // An empty project and a missing globals object must give the same table, a single zero count
    // byte.
    for (GlobaisFalsos* globais : {&g, static_cast<GlobaisFalsos*>(nullptr)}) {
        const Compilado r = Compilar(globais);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.codigo,
                  QStringList({".export label __module_exp0_table", "__module_exp0_table:", ".db 0"}));
        EXPECT_EQ(kit::Hex(kit::MontarTabela(r.codigo).pmem), "00");
    }
}

TEST(EXP0Tabela, SlotsThatCannotBeWrittenAreErrorsOfTheProject) {
    struct Caso {
        QString modelo, config;
        QString erro;
    };
    // Positions in the string follow channel order: in kPelin index 18 is AI1, after eighteen IN,
    // 22 is AI5 and 29 is AO4; in kLurin 7 is UI8 and 10 is AO3. The table holds the model and the
    // length in one byte each, so 256 fits neither.
    const std::vector<Caso> casos = {
        {"x", kLurin, "Expansões: modelo inválido na expansão 3 (x)!"},
        {"256", kLurin, "Expansões: modelo inválido na expansão 3 (256)!"},
        {"-1", kLurin, "Expansões: modelo inválido na expansão 3 (-1)!"},
        {"2", "0123,4", "Expansões: configuração inválida na expansão 3 (0123,4)!"},
        {"2", "1 //", "Expansões: configuração inválida na expansão 3 (1 //)!"},
        {"2", QString(256, u'0'),
         "Expansões: configuração inválida na expansão 3 (" + QString(256, u'0') + ")!"},
        {"0", "xx", {}}, // no unit: its configuration is not read
        // A digit the unit has no such type for, checked channel by channel.
        {"1", QString(kPelin).replace(18, 1, u'9'),
         "Expansões: na expansão 3, o canal AI1 tem o valor 9, que não é um tipo do modelo!"},
        {"1", QString(kPelin).replace(3, 1, u'4'),
         "Expansões: na expansão 3, o canal IN4 tem o valor 4, que não é um tipo do modelo!"},
        {"1", QString(kPelin).replace(22, 1, u'8'), {}}, // AI5's empty item
        {"1", QString(kPelin).replace(23, 1, u'8'),
         "Expansões: na expansão 3, o canal AI6 tem o valor 8, que não é um tipo do modelo!"},
        {"1", QString(kPelin).replace(29, 1, u'6'),
         "Expansões: na expansão 3, o canal AO4 tem o valor 6, que não é um tipo do modelo!"},
        {"2", QString(kLurin).replace(7, 1, u'7'),
         "Expansões: na expansão 3, o canal UI8 tem o valor 7, que não é um tipo do modelo!"},
        {"2", QString(kLurin).replace(10, 1, u'2'),
         "Expansões: na expansão 3, o canal AO3 tem o valor 2, que não é um tipo do modelo!"},
        {"2", QString(kLurin).replace(10, 1, u'1'), {}},
    };
    for (const Caso& c : casos) {
        // Only the first ten characters are shown, which keeps the trace of the 256-digit case
        // readable.
        SCOPED_TRACE(c.modelo.toStdString() + " " + c.config.left(10).toStdString());
        GlobaisFalsos g;
        g.Global(kEX, "model3", c.modelo).Global(kEX, "config3", c.config);
        const Compilado r = Compilar(&g);
        // An empty expected message means that the project must compile.
        EXPECT_EQ(r.ok, c.erro.isEmpty());
        if (c.erro.isEmpty())
            continue;
        kit::ConferirUmErro(r.erros, c.erro, nullptr);
    }
}
