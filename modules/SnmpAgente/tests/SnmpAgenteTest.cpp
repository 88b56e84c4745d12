// The SNMP agent package: identity, numbering from the project's globals, the checks of the
// table and the table assembled by our compiler, and the MIB of a sample project.

#include <gtest/gtest.h>

#include <functional>

#include <QTimeZone>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "GeradorMIB.h"
#include "GlobaisFalsos.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;
using kit::GlobaisFalsos;

namespace {

const QString kS = QStringLiteral("snms");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("SnmpAgente");
}

// The equipment block that a valid project has exactly once; the defaults suit tests that are
// about something else.
BlocoFalso* Equip(const QString& nome = "Tarko", const QString& oid = "1000") {
    auto* b = new BlocoFalso(QStringLiteral("SNMPS_EQUIP"), 99);
    b->Padrao(kS, "type", "equip").ValorModulo(kS, "NAME", nome).ValorModulo(kS, "OID", oid);
    return b;
}

// The description carries quotes and accented letters on purpose, so every table and MIB built
// from these objects has to cope with them. The update variable is declared just when asked for,
// and its parameter with it.
BlocoFalso* Objeto(const QString& tipo, const QString& oid, int n, const QString& nome, bool update = false,
                   const QString& mn = "0", const QString& mx = "100") {
    auto* b = new BlocoFalso(QStringLiteral("SNMPS"), n);
    b->Padrao(kS, "type", tipo).Padrao(kS, "var_value", "VALUE").Padrao(kS, "version", "1").Variavel("VALUE");
    if (update)
        b->Padrao(kS, "var_update", "UPDATE").Variavel("UPDATE");
    b->ValorModulo(kS, "NAME", nome)
        .ValorModulo(kS, "DESCR", "Objeto \"" + nome + "\" da sala ção")
        .ValorModulo(kS, "OID", oid)
        .ValorModulo(kS, "MIN", mn)
        .ValorModulo(kS, "MAX", mx);
    return b;
}

using kit::Compilado;

Compilado Compilar(ListaBlocosModulo& blocos) {
    return Pacote().Compilar(blocos);
}

// The sample project: objects of every kind, given out of OID order.
void Amostra(ListaBlocosModulo& blocos) {
    // The nine objects take the identifiers 1 to 9, each once, starting with 7, so the sorting has
    // work to do. The equipment block is added second, and the MIB test relies on finding it at
    // index 1. The ranges include decimal commas, negative limits and one where both ends are 9.
    blocos.Add(Objeto("cfg_float", "7", 1, "Setpoint", true, "0,5", "10"));
    blocos.Add(Equip());
    blocos.Add(Objeto("in_bit", "2", 2, "Bit1"));
    blocos.Add(Objeto("in_int", "5", 3, "Int1", false, "-5", "20"));
    blocos.Add(Objeto("out_float", "1", 4, "Float1"));
    blocos.Add(Objeto("cfg_bit", "3", 5, "Bit2"));
    blocos.Add(Objeto("out_int", "4", 6, "Int2", false, "9", "9"));
    blocos.Add(Objeto("in_float", "6", 7, "Float2", false, "-1,25", "1,5"));
    blocos.Add(Objeto("cfg_int", "8", 8, "Int3"));
    blocos.Add(Objeto("out_bit", "9", 9, "alarme"));
}

} // namespace

TEST(SnmpAgentePacote, InfoAndVersion) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"snms", "SNMP Slave", 0x1F7, "1.01"}));
}

TEST(SnmpAgentePacote, EachProjectNumbersFromItsOwnGlobals) {
    auto escrever = Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    GlobaisFalsos a;
    QStringList nomes, oids;
    // The same globals serve all six blocks, so each call goes on from the counters the one before
    // it left.
    for (const QString& tipo :
         {QStringLiteral("in_int"), QStringLiteral("cfg_int"), QStringLiteral("out_int"),
          QStringLiteral("in_bit"), QStringLiteral("out_float"), QStringLiteral("xx")}) {
        BlocoFalso b;
        b.Padrao(kS, "type", tipo);
        escrever(&b, &a);
        nomes << b.ValorModuloAtual(kS, "NAME");
        oids << b.ValorModuloAtual(kS, "OID");
    }
    // The three integer kinds share one name counter, giving Int1 to Int3, while bit and float
    // start at 1 on their own. The unknown kind "xx" gets no name.
    EXPECT_EQ(nomes, QStringList({"Int1", "Int2", "Int3", "Bit1", "Float1", ""}));
    // The identifier counter is common to all kinds, and even the unknown one uses up a number:
    // six blocks take 1 to 6 and leave 7 for the next.
    EXPECT_EQ(oids, QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(a.GlobalAtual(kS, "CURRENT_OID"), "7");
    EXPECT_EQ(a.GlobalAtual(kS, "CURRENT_INT"), "4");

    // Another project opened in the same session starts from its own globals, not from the
    // counters of the first.
    GlobaisFalsos b;
    // Presets one counter alone: the block takes 40 and leaves 41, while the counters not stored
    // yet count from 1.
    b.Global(kS, "CURRENT_OID", "40");
    BlocoFalso bloco;
    bloco.Padrao(kS, "type", "cfg_float");
    escrever(&bloco, &b);
    EXPECT_EQ(bloco.escritas,
              QStringList({"snms.NAME=Float1", "snms.DESCR=", "snms.OID=40", "snms.MIN=0", "snms.MAX=100"}));
    // All four counters are written back each time, including the two this block did not use,
    // which stay at 1.
    EXPECT_EQ(b.escritas, QStringList({"snms.CURRENT_OID=41", "snms.CURRENT_BIT=1", "snms.CURRENT_INT=1",
                                       "snms.CURRENT_FLOAT=2"}));

    BlocoFalso equip;
    equip.Padrao(kS, "type", "equip");
    GlobaisFalsos c;
    escrever(&equip, &c);
    // The equipment block gets fixed values and takes no number, so every counter is still 1
    // below. It has no description and no range.
    EXPECT_EQ(equip.escritas, QStringList({"snms.NAME=Tarko", "snms.OID=1000"}));
    EXPECT_EQ(c.escritas, QStringList({"snms.CURRENT_OID=1", "snms.CURRENT_BIT=1", "snms.CURRENT_INT=1",
                                       "snms.CURRENT_FLOAT=1"}));
}

TEST(SnmpAgenteTabela, ChecksOverEveryBlock) {
    struct Caso {
        const char* nome;
        std::function<void(ListaBlocosModulo&)> montar;
        std::vector<std::pair<QString, int>> erros; // text, block index (-1: none)
    };
    // Every case is a project that must not compile, with the exact messages and the position in
    // the list of the block each one points to.
    const std::vector<Caso> casos = {
        {"three with one OID",
         [](ListaBlocosModulo& l) {
             l.Add(Equip());
             // The first holder of an identifier is not reported, the later ones are: indexes 2
             // and 3, as the equipment block has index 0.
             l.Add(Objeto("in_bit", "4", 1, "a"));
             l.Add(Objeto("in_bit", "4", 2, "b"));
             l.Add(Objeto("out_bit", "4", 3, "c"));
         },
         {{"SNMS: bloco com OID duplicado!", 2}, {"SNMS: bloco com OID duplicado!", 3}}},
        {"two equipment blocks",
         [](ListaBlocosModulo& l) {
             l.Add(Equip());
             l.Add(Equip());
             l.Add(Objeto("in_bit", "4", 1, "a"));
         },
         {{"Só pode existir um bloco SNMPS_EQUIP", 1}}},
        {"no equipment block",
         [](ListaBlocosModulo& l) { l.Add(Objeto("in_bit", "4", 1, "a")); },
         {{"Necessário criar bloco SNMPS_EQUIP", -1}}},
        {"bad type wins over no equipment",
         [](ListaBlocosModulo& l) { l.Add(Objeto("IN_BIT", "4", 1, "a")); },
         {{"Tipo de bloco invalido", 0}}},
        {"OID beyond 32 bits",
         [](ListaBlocosModulo& l) {
             l.Add(Equip());
             // 4294967296 is 2 to the 32nd, one more than an unsigned 32-bit number can hold.
             l.Add(Objeto("in_bit", "4294967296", 1, "a"));
         },
         {{"SNMS: OID '4294967296' inválido!", 1}}},
        {"range no number",
         [](ListaBlocosModulo& l) {
             l.Add(Equip());
             // The message quotes the text after its first comma has become a point, hence '1.5,7'
             // for the stored '1,5,7'.
             l.Add(Objeto("in_float", "1", 1, "a", false, "1,5,7", "2"));
         },
         {{"SNMS: valor '1.5,7' de MIN inválido!", 1}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ListaBlocosModulo blocos;
        c.montar(blocos);
        const Compilado r = Compilar(blocos);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.codigo.isEmpty());
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(r.erros.size(), c.erros.size());
        for (std::size_t i = 0; i < c.erros.size(); ++i) {
            EXPECT_EQ(r.erros[i].texto, c.erros[i].first);
            // Compares the block itself, not a copy or a name; an index of -1 stands for an error
            // that belongs to no block.
            EXPECT_EQ(r.erros[i].bloco,
                      c.erros[i].second < 0
                          ? nullptr
                          : blocos.itens[static_cast<std::size_t>(c.erros[i].second)]->GetBloco());
        }
    }
}

TEST(SnmpAgenteTabela, GoldenTextAssembledSortedByOid) {
    ListaBlocosModulo blocos;
    Amostra(blocos);
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "snms_table.src"));
    const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
    ASSERT_TRUE(m.ok) << m.mensagens.join('\n').toStdString();
    // The table opens with two big-endian 32-bit numbers: 9, the count of objects, and 03 E8,
    // which is 3 * 256 + 232 = 1000, the identifier of the equipment.
    EXPECT_EQ(kit::Hex({m.pmem.begin(), m.pmem.begin() + 8}), "00 00 00 09 00 00 03 E8");
    // Rows by OID 1..9: (kind code, row length).
    const std::vector<std::pair<int, int>> linhas = {{8, 14}, {0, 14}, {3, 14}, {7, 14}, {1, 22},
                                                     {2, 22}, {5, 22}, {4, 22}, {6, 14}};
    std::size_t pos = 8;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        SCOPED_TRACE(i);
        // Checked before the reads, which go as far as byte 5 of the row, so a short table fails
        // here and is not read past its end.
        ASSERT_LT(pos + 6, m.pmem.size());
        EXPECT_EQ(m.pmem[pos], 1);
        EXPECT_EQ(m.pmem[pos + 1], linhas[i].first);
        // Byte 5 of a row holds its identifier, small enough here to fit one byte, so row 0 must
        // hold 1.
        EXPECT_EQ(m.pmem[pos + 5], i + 1);
        pos += static_cast<std::size_t>(linhas[i].second);
    }
    // The rows must fill the table exactly: 8 + 5 * 14 + 4 * 22 = 166 bytes, with nothing after
    // the last one.
    EXPECT_EQ(pos, m.pmem.size());
}

TEST(SnmpAgenteMIB, SampleProjectMibIsWritten) {
    ListaBlocosModulo blocos;
    Amostra(blocos);
    // Index 1 is the equipment block, whose NAME becomes the module's name. The new name also
    // shows that a single hyphen is accepted.
    blocos.itens[1]->SetValorParamModulo(kS, "NAME", "AMOSTRA-MIB");
    const snms::ResultadoMIB r =
        snms::GerarMIB(blocos, QDateTime(QDate(2026, 3, 4), QTime(5, 6), QTimeZone::utc()));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_TRUE(teste::IgualAAmostra((r.linhas.join('\n') + '\n').toUtf8(),
                                     DRAVIK_AMOSTRAS "/AMOSTRA-MIB.mib", DRAVIK_SAIDA "/AMOSTRA-MIB.txt"));
    // For the strict SMI checker (a CTest test of its own).
    ASSERT_TRUE(snms::SalvarMIB(DRAVIK_SAIDA "/AMOSTRA-MIB.mib", r.linhas));
}

TEST(SnmpAgenteMIB, NamesTheCheckerWouldRefuseAreReported) {
    struct Caso {
        QString modulo, objeto, mensagem;
    };
    // The first two spoil the module's name, with a small first letter and a double hyphen; the
    // rest spoil the object's. "velmora" fits the rule of letters and digits and is refused all
    // the same, so the check covers more than spelling.
    const std::vector<Caso> casos = {
        {"tarko", "Bit1",
         "Nome do módulo MIB inválido: 'tarko'. Use uma letra maiúscula seguida de letras, dígitos ou '-'."},
        {"TARKO--X", "Bit1",
         "Nome do módulo MIB inválido: 'TARKO--X'. Use uma letra maiúscula seguida de letras, dígitos ou "
         "'-'."},
        {"Tarko", "bit_1",
         "Nome de objeto inválido ou repetido para a MIB: 'bit_1'. Use letras e dígitos, começando por uma "
         "letra."},
        {"Tarko", "1bit",
         "Nome de objeto inválido ou repetido para a MIB: '1bit'. Use letras e dígitos, começando por uma "
         "letra."},
        {"Tarko", "velmora",
         "Nome de objeto inválido ou repetido para a MIB: 'velmora'. Use letras e dígitos, começando por uma "
         "letra."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        ListaBlocosModulo blocos;
        blocos.Add(Equip(c.modulo));
        blocos.Add(Objeto("in_bit", "1", 1, c.objeto));
        // The current time will do here, since just the verdict and the message are compared.
        const snms::ResultadoMIB r = snms::GerarMIB(blocos, QDateTime::currentDateTimeUtc());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.erro, c.mensagem);
    }
    ListaBlocosModulo semEquip;
    // Without the equipment block there is no name for the module, and the message is the same one
    // the compiler gives for such a project.
    semEquip.Add(Objeto("in_bit", "1", 1, "a"));
    EXPECT_EQ(snms::GerarMIB(semEquip, QDateTime::currentDateTimeUtc()).erro,
              "Necessário criar bloco SNMPS_EQUIP");
}
