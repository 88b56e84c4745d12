// The web I/O package through its exports: identity, defaults, every check of a point and the
// table, assembled by our compiler with each record's length checked.

#include <gtest/gtest.h>

#include <functional>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "GlobaisFalsos.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;
using kit::GlobaisFalsos;

namespace {

const QString kW = QStringLiteral("wio_");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("WIO");
}

// A point as placed: kind, id and tag, and the kind's values (name, value).
BlocoFalso* Ponto(const QString& tipo, const QString& id,
                  std::vector<std::pair<QString, QString>> valores = {}, int instancia = 1) {
    auto* b = new BlocoFalso(QStringLiteral("WIO"), instancia);
    // Variavel must name the same variable as var, or the build refuses the point. Version 2 is
    // the second byte of each record checked further down.
    b->Padrao(kW, "type", tipo).Padrao(kW, "version", "2").Padrao(kW, "var", "VALUE").Variavel("VALUE");
    b->ValorModulo(kW, "id", id).ValorModulo(kW, "tag", "t" + id);
    for (const auto& [n, v] : valores)
        b->ValorModulo(kW, n, v);
    return b;
}

using kit::Compilado;

Compilado Compilar(ListaBlocosModulo& blocos) {
    return Pacote().Compilar(blocos);
}

} // namespace

TEST(WIOPacote, InfoAndVersion) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"wio_", "Web I/O", 0xD6, "1.01"}));
    // The package has neither a precompile nor a debug form export, as kPacote fills in neither.
    EXPECT_EQ(Pacote().Presentes({contrato_modulo::kPrecompile, contrato_modulo::kCreateDebugForm}),
              QStringList());
}

TEST(WIOPacote, DefaultsNumberThePointsOfTheProject) {
    struct Caso {
        QString tipo; // null: the library gives none
        QString contador;
        QStringList escritas;
        QString depois;
    };
    // global_id holds the last id given: a missing counter counts as 0 and gives id 1, 4 gives 5.
    // The number also ends the tag, whose prefix is shared by related kinds: aif and aii_cfg both
    // start with ai. BI and a missing kind write nothing to the block.
    const std::vector<Caso> casos = {
        {"bi", {}, {"wio_.id=1", "wio_.tag=bi_1", "wio_.mode=0"}, "1"},
        {"bi_cfg", "4", {"wio_.id=5", "wio_.tag=bi_5", "wio_.mode=0"}, "5"},
        {"aif", "1", {"wio_.id=2", "wio_.tag=ai_2", "wio_.decimals=1", "wio_.min=0", "wio_.max=100"}, "2"},
        {"aii_cfg", "9", {"wio_.id=10", "wio_.tag=ai_10", "wio_.min=0", "wio_.max=100"}, "10"},
        {"bo", "0", {"wio_.id=1", "wio_.tag=bo_1", "wio_.text_on=Ligado", "wio_.text_off=Desligado"}, "1"},
        {"aof", "2", {"wio_.id=3", "wio_.tag=ao_3", "wio_.decimals=1"}, "3"},
        {"aoi", "2", {"wio_.id=3", "wio_.tag=ao_3"}, "3"},
        {"BI", "7", {}, "7"},
        {{}, "7", {}, "7"},
    };
    auto escrever = Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        GlobaisFalsos g;
        if (!c.contador.isNull())
            g.Global(kW, "global_id", c.contador);
        BlocoFalso b;
        if (!c.tipo.isNull())
            b.Padrao(kW, "type", c.tipo);
        escrever(&b, &g);
        EXPECT_EQ(b.escritas, c.escritas);
        // The counter is written once in every case, even for an unknown kind, where it goes back
        // as 7 unchanged.
        EXPECT_EQ(g.escritas, QStringList{"wio_.global_id=" + c.depois});
    }
}

TEST(WIOTabela, EachFaultIsOneLineOnItsPoint) {
    struct Caso {
        const char* nome;
        std::function<BlocoFalso*()> ponto;
        QString erro;
    };
    // Each block holds what the earlier checks need and breaks the next one. The no version block
    // also lacks id, variable and tag, yet gives one line: the checks of a point stop at its first
    // fault.
    const std::vector<Caso> casos = {
        {"no kind",
         [] {
             auto* b = new BlocoFalso;
             return b;
         },
         "WebIO: bloco sem tipo definido!"},
        {"kind in capitals", [] { return Ponto("AIF", "1"); }, "WebIO: tipo de bloco desconhecido!"},
        {"no version",
         [] {
             auto* b = new BlocoFalso;
             b->Padrao(kW, "type", "aoi");
             return b;
         },
         "WebIO: bloco sem versão definida!"},
        {"version beyond a byte",
         [] {
             auto* b = new BlocoFalso;
             b->Padrao(kW, "type", "aoi").Padrao(kW, "version", "256");
             return b;
         },
         "WebIO: versão '256' inválida! Use de 0 a 255."},
        {"id no number", [] { return Ponto("aoi", "x1"); }, "WebIO: valor 'x1' não é um inteiro válido!"},
        {"id beyond 32 bits", [] { return Ponto("aoi", "4294967296"); },
         "WebIO: valor '4294967296' de 'id' fora da faixa de 0 a 4294967295!"},
        {"no var",
         [] {
             auto* b = new BlocoFalso;
             b->Padrao(kW, "type", "aoi").Padrao(kW, "version", "1").ValorModulo(kW, "id", "1");
             return b;
         },
         "WebIO: variável não definida no bloco"},
        {"var not in block",
         [] {
             auto* b = Ponto("aoi", "1");
             b->Padrao(kW, "var", "OUTRA");
             return b;
         },
         "WebIO: variável OUTRA não existe no bloco"},
        {"no tag",
         [] {
             auto* b = new BlocoFalso;
             b->Padrao(kW, "type", "aoi").Padrao(kW, "version", "1").Padrao(kW, "var", "V").Variavel("V");
             b->ValorModulo(kW, "id", "1");
             return b;
         },
         "WebIO: parametro 'tag' não existe no bloco!"},
        {"min no float",
         [] {
             // Two commas make no number. The missing max goes unreported, since min is read
             // first.
             return Ponto("aif", "1", {{"decimals", "1"}, {"min", "1,2,3"}});
         },
         "WebIO: valor '1,2,3' não é um float válido!"},
        {"min too small for the table",
         [] {
             return Ponto("aif", "1", {{"decimals", "1"}, {"min", "0,000001"}, {"max", "1"}});
         },
         "WebIO: valor '0,000001' não é um float válido!"},
        {"decimals 300 not cut",
         [] {
             // Cut to a byte, 300 would become 44 and pass unnoticed; the whole number is checked
             // against 0 to 255 instead.
             return Ponto("aof", "1", {{"decimals", "300"}});
         },
         "WebIO: valor '300' de 'decimals' fora da faixa de 0 a 255!"},
        {"mode -1 not cut",
         [] {
             // Cut to a byte, -1 would be 255. The table takes modes up to 255, though the page
             // offers just 0 and 1.
             return Ponto("bi", "1", {{"mode", "-1"}});
         },
         "WebIO: valor '-1' de 'mode' fora da faixa de 0 a 255!"},
        {"aii limit beyond 32 bits",
         [] {
             // One above 2147483647, the highest signed 32-bit number.
             return Ponto("aii", "1", {{"min", "2147483648"}, {"max", "1"}});
         },
         "WebIO: valor '2147483648' não é um inteiro válido!"},
        {"bo without off text",
         [] {
             return Ponto("bo", "1", {{"text_on", "a"}});
         },
         "WebIO: parametro 'text_off' não existe no bloco!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ListaBlocosModulo blocos;
        BlocoFalso* b = c.ponto();
        blocos.Add(b);
        const Compilado r = Compilar(blocos);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.codigo.isEmpty());
        kit::ConferirUmErro(r.erros, c.erro, b->GetBloco());
    }
}

TEST(WIOTabela, RepeatedIdsAreEachReported) {
    ListaBlocosModulo blocos;
    BlocoFalso* a = Ponto("aoi", "5", {}, 1);
    BlocoFalso* b = Ponto("aoi", "5", {}, 2);
    // 05 is read as the number 5, so ids are compared by value and not by text.
    BlocoFalso* c = Ponto("aoi", "05", {}, 3);
    blocos.Add(a);
    blocos.Add(b);
    blocos.Add(c);
    const Compilado r = Compilar(blocos);
    EXPECT_FALSE(r.ok);
    // The first point keeps the id; the second and third are each reported on their own block.
    ASSERT_EQ(r.erros.size(), 2u);
    EXPECT_EQ(r.erros[0].texto, "WebIO: bloco com ID duplicado (5)");
    EXPECT_EQ(r.erros[0].bloco, b->GetBloco());
    EXPECT_EQ(r.erros[1].bloco, c->GetBloco());
}

TEST(WIOTabela, GoldenTextAssembledRecordByRecord) {
    // Given out of id order; every kind once, texts that .dc cannot carry among them.
    ListaBlocosModulo blocos;
    // A text of blanks is trimmed to an empty one, and the quotes and é of the other must survive
    // into the string bytes.
    blocos.Add(Ponto("bo", "7", {{"text_on", "  "}, {"text_off", "Dona 'Zé'"}}, 1));
    blocos.Add(Ponto("aif", "3", {{"decimals", "2"}, {"min", "-12,25"}, {"max", "0.1"}}, 2));
    blocos.Add(Ponto("bi", "1", {{"mode", "1"}}, 3));
    // The highest unsigned 32-bit id, which sorts last; read as signed it would be -1 and come
    // first.
    blocos.Add(Ponto("aii_cfg", "4294967295", {{"min", "-2147483648"}, {"max", "2147483647"}}, 4));
    blocos.Add(Ponto("aof", "2", {{"decimals", "6"}}, 5));
    blocos.Add(Ponto("aoi", "9", {}, 6));
    blocos.Add(Ponto("bi_cfg", "8", {{"mode", "0"}}, 7));
    blocos.Add(Ponto("aif_cfg", "5", {{"decimals", "0"}, {"min", "0"}, {"max", "100"}}, 8));
    blocos.Add(Ponto("aii", "6", {{"min", "-1"}, {"max", "1"}}, 9));
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "wio_table.src"));

    const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
    ASSERT_TRUE(m.ok) << m.mensagens.join('\n').toStdString();
    // Four bytes of record count, high byte first: nine points.
    ASSERT_GE(m.pmem.size(), 4u);
    EXPECT_EQ(kit::Hex({m.pmem.begin(), m.pmem.begin() + 4}), "00 00 00 09");
    // Records in id order: (id, kind code, length).
    const std::vector<std::tuple<quint32, int, int>> esperados = {
        {1, 0, 16}, {2, 4, 16}, {3, 1, 24}, {5, 7, 24},          {6, 2, 23},
        {7, 3, 23}, {8, 6, 16}, {9, 5, 15}, {4294967295u, 8, 23}};
    // The records start after the count. Ids 1 and 2 take 16 bytes each, so the record of id 3
    // starts at 4 + 32 = 36 and its limits fill its last eight bytes, 52 to 59.
    std::size_t pos = 4;
    for (const auto& [id, codigo, tamanho] : esperados) {
        SCOPED_TRACE(id);
        // Seven bytes are read per record: length, version, kind code and four of id. The assert
        // stops the loop before it reads past the end.
        ASSERT_LT(pos + 7, m.pmem.size());
        EXPECT_EQ(m.pmem[pos], tamanho);
        EXPECT_EQ(m.pmem[pos + 1], 2); // version
        EXPECT_EQ(m.pmem[pos + 2], codigo);
        // Without the cast a byte would be shifted as a signed int, and the high byte of
        // 4294967295 would overflow it.
        const quint32 lido = (quint32(m.pmem[pos + 3]) << 24) | (quint32(m.pmem[pos + 4]) << 16) |
                             (quint32(m.pmem[pos + 5]) << 8) | m.pmem[pos + 6];
        EXPECT_EQ(lido, id);
        // The lengths add up to 180, so pos ends at 184, where the strings begin.
        pos += static_cast<std::size_t>(tamanho);
    }
    // The aif record's limits: -12.25 and the float nearest 0.1.
    EXPECT_EQ(kit::Hex({m.pmem.begin() + 4 + 32 + 16, m.pmem.begin() + 4 + 32 + 24}),
              "C1 44 00 00 3D CC CC CD");
    // After the records, the strings: the bo point's blank on text is one zero byte.
    const std::string strings(m.pmem.begin() + static_cast<long>(pos), m.pmem.end());
    // The length 14 is given because the text holds zero bytes, at which a plain string would end.
    // They close the tag t7, stand for the blank ON text and close the OFF text; \xE9 is é in one
    // byte.
    EXPECT_NE(strings.find(std::string("t7\0\0Dona 'Z\xE9'\0", 14)), std::string::npos);
}

// A project without points is no error: the label is still exported, with a count of zero and no
// records.
TEST(WIOTabela, NoPointsGiveTheHeaderAlone) {
    ListaBlocosModulo blocos;
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.codigo, QStringList({".export label __module_wio__table", "__module_wio__table:", ".dd 0",
                                     "//----- String list ------------------------------------"}));
    EXPECT_EQ(kit::Hex(kit::MontarTabela(r.codigo).pmem), "00 00 00 00");
}
