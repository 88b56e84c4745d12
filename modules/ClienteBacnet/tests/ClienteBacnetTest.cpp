// The BACnet client package through its exports: identity, the values of a new request, every
// check of a request in its order, devices numbered by first use, and the table assembled by our
// compiler with its 20- and 21-byte rows and 17 bytes of device storage per device.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "ModuloBACC.h"
#include "MontadorTeste.h"
#include "ObjetoKy.h"
#include "ObjetoResolvido.h"
#include "PacoteModuloTeste.h"
#include "RequisicaoTeste.h"

using kit::BlocoFalso;

namespace {

// Tests the client package mainly through what it exports, the way a host program would use it.
// Most table tests take one valid read request, replace or remove a few of its values, put the
// resulting blocks in a list and compile it. They then either compare the messages or assemble the
// produced code and read the bytes back out of the image. The rows hold only a device's position,
// so the size of the device storage is read separately from the assembled object.
const QString kC = QStringLiteral("bacc");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("ClienteBacnet");
}

// A valid read request of subtype "int".
const kit::RequisicaoBase& Valida() {
    // Built once and handed out as const, so a change made for one test cannot reach the next. It
    // has no "version" value, which is why a request made from it gives the short 20-byte row
    // unless a test adds one. Index -1 means no index and becomes FF FF in the row; write priority
    // 0 means none and leaves the flags byte's 0x40 bit clear.
    static const kit::RequisicaoBase r{kC,
                                       {
                                           {"type", "read"},
                                           {"subtype", "int"},
                                           {"var", "VALOR"},
                                           {"service", "0"},
                                           {"device_id", "5"},
                                           {"object", "0"},
                                           {"property", "85"},
                                           {"index", "-1"},
                                           {"description", "x"},
                                           {"use_rpm", "1"},
                                           {"write_priority", "0"},
                                           {"read_reliability", "1"},
                                           {"write_type", "1"},
                                           {"RW_INTERVAL", "10"},
                                           {"DELTA_VALUE", "1"},
                                           {"HAB_CHANGE", "0"},
                                       },
                                       {"type", "subtype", "var", "version"}};
    return r;
}

using kit::Mudancas;
// Builds a block from the valid request with `mudancas` applied: a text replaces the value, a null
// removes it. The id ends up in the row's label, as in req_2_valor, so blocks that share a list
// are given different ids.
BlocoFalso* Requisicao(int id, const Mudancas& mudancas) {
    return kit::Requisicao(Valida(), id, mudancas);
}

using kit::Compilado;

// The text "antes" goes in with the call, yet the exact listing expected for an empty table
// contains none of it.
Compilado Compilar(ListaBlocosModulo& blocos) {
    return Pacote().Compilar(blocos, nullptr, QStringList{QStringLiteral("antes")});
}

// The device storage of an assembled table: its size and where its address goes.
struct Dispositivos {
    std::uint32_t dmem = 0;
    std::vector<std::uint32_t> refs;
};
// Reads the assembled image as an object file, because the rows do not show how much device memory
// was reserved. `dmem` is the reservation of the whole object, and the tests compare it as it is,
// so any further array in the table would change their figures.
Dispositivos LerDispositivos(const kit::TabelaMontada& m) {
    Dispositivos d;
    kylinker::ObjetoKy o;
    std::string motivo;
    // An unreadable image gives zero bytes and no references. The tests that call this expect at
    // least one byte, so they fail on it instead of passing unnoticed.
    if (!kylinker::LerObjetoKy(m.imagem, o, motivo))
        return d;
    d.dmem = o.dmem;
    // Only a variable that this object defines counts, not an import of the same name. Each use of
    // the array adds one position, so a table that mentions it once gives exactly one entry.
    for (const auto& v : o.vars)
        if (!v.importado &&
            QString::fromStdString(v.nome).compare("__module_bacc_mactable", Qt::CaseInsensitive) == 0)
            for (const auto& r : v.refs)
                d.refs.push_back(r.posicao);
    return d;
}

} // namespace

TEST(BACCPacote, InfoVersionAndExports) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"bacc", "BACnet Client", 0x77, "1.10"}));
    // The addresses are only compared with null and never called, so one plain function type
    // serves for exports whose real signatures differ.
    for (const char* presente : {contrato_modulo::kWriteDefaultValues, contrato_modulo::kCreatePropertyEditor,
                                 contrato_modulo::kCreateMainEditor, contrato_modulo::kCompile})
        EXPECT_NE(Pacote().Exportacao<void (*)()>(presente), nullptr) << presente;
    // Presentes returns the names it finds, so an empty list means that the package exports none
    // of them.
    EXPECT_EQ(Pacote().Presentes({contrato_modulo::kPrecompile, contrato_modulo::kCreateDebugForm,
                                  contrato_modulo::kBlockIsForced}),
              QStringList());
}

TEST(BACCPacote, DefaultValuesBySubtype) {
    auto escrever = Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    // The subtype decides nothing but the write type; the other ten values are the same in each
    // case. "Float" shows that the match is case-sensitive: like a missing subtype, it leaves
    // write_type unwritten instead of falling back to a default.
    const struct {
        const char* subtipo;     // null: the library has none
        const char* tipoEscrita; // null: not written
    } casos[] = {{"bit", "0"}, {"int", "1"}, {"float", "4"}, {"Float", nullptr}, {nullptr, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.subtipo != nullptr ? c.subtipo : "(none)");
        BlocoFalso b;
        // The subtype has to be in place before the export runs, because the export reads it to
        // choose the write type.
        if (c.subtipo != nullptr)
            b.Padrao(kC, "subtype", c.subtipo);
        escrever(&b, nullptr);
        // The comparison is of whole lists, so a changed order, an extra value or a value written
        // twice fails as well.
        QStringList esperado{
            "bacc.service=0",        "bacc.device_id=0",       "bacc.object=0",     "bacc.property=85",
            "bacc.index=-1",         "bacc.description=",      "bacc.short_descr=", "bacc.use_rpm=1",
            "bacc.write_priority=8", "bacc.read_reliability=1"};
        if (c.tipoEscrita != nullptr)
            esperado << QStringLiteral("bacc.write_type=") + c.tipoEscrita;
        EXPECT_EQ(b.escritas, esperado);
    }
}

TEST(BACCPacote, ObjectTextsAndTypeNames) {
    // An identifier holds the type above 22 bits of instance: type 2, instance 3 is 2 * 4194304 +
    // 3 = 8388611. A type without a name shows the whole identifier in brackets, not the type
    // number, so type 31, instance 1 reads 130023425. The last row fills all 32 bits and would
    // show a sign error at once.
    const struct {
        std::uint32_t tipo, instancia;
        const char* texto;
    } casos[] = {
        {0, 7, "Analog Input, 7"},
        {2, 3, "Analog Value, 3"},
        {30, 0, "Access Door, 0"},
        {31, 1, "Objeto[130023425], 1"},
        {32, 4194303, "Access Credential, 4194303"},
        {54, 2, "Lighting Output, 2"},
        {55, 0, "Objeto[230686720], 0"},
        {200, 5, "Objeto[838860805], 5"},
        {600, 1, "Objeto[2516582401], 1"},
        {1023, 4194303, "Objeto[4294967295], 4194303"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const std::uint32_t id = bacc::MontarObjeto(c.tipo, c.instancia);
        EXPECT_EQ(bacc::TipoObjeto(id), c.tipo);
        EXPECT_EQ(bacc::InstanciaObjeto(id), c.instancia);
        EXPECT_EQ(bacc::TextoObjeto(id), QString::fromLatin1(c.texto));
    }
    // Every named type's name leads back to its number.
    for (std::uint32_t t = 0; t <= 54; ++t) {
        // Type 31 is the gap in the named range. It has no name to look up, so the round trip
        // would not give its number back.
        if (t != 31) {
            EXPECT_EQ(bacc::NumeroTipoObjeto(bacc::NomeTipoObjeto(t)), static_cast<int>(t)) << t;
        }
    }
}

TEST(BACCTabela, EveryRequestKindGoldenAndAssembled) {
    // The same table on a comma machine and a point machine.
    kit::EmCadaSeparador([] {
        // The list is built inside the lambda, so each separator gets fresh blocks. The "0,5" of
        // request 3 has to be accepted under both. A failed ASSERT leaves only this lambda, not
        // the whole test.
        ListaBlocosModulo blocos;
        // Read bit on Analog Input 7 of device 5.
        blocos.Add(Requisicao(1, {{"subtype", "bit"}, {"object", "7"}}));
        // Read int on device 1000, Analog Value 3, a proprietary property, index 0, priority 8,
        // neither reliability nor ReadPropertyMultiple.
        blocos.Add(Requisicao(2, {{"device_id", "1000"},
                                  {"object", "8388611"},
                                  {"property", "77"},
                                  {"index", "0"},
                                  {"use_rpm", "0"},
                                  {"read_reliability", "0"},
                                  {"write_priority", "8"}}));
        // Write float through service 1 (another device), a proprietary object, priority 16,
        // version 2: the flags byte takes every bit; a write keeps both read flags.
        blocos.Add(Requisicao(3, {{"type", "write"},
                                  {"subtype", "float"},
                                  {"version", "2"},
                                  {"service", "1"},
                                  {"object", "2516582401"},
                                  {"index", "3"},
                                  {"write_priority", "16"},
                                  {"write_type", "4"},
                                  {"use_rpm", "0"},
                                  {"read_reliability", nullptr},
                                  {"DELTA_VALUE", "0,5"}}));
        // Write bit to device 5 again, priority 1, the largest identifier and property.
        blocos.Add(Requisicao(4, {{"type", "write"},
                                  {"subtype", "bit"},
                                  {"version", "0"},
                                  {"object", "4294967295"},
                                  {"property", "65535"},
                                  {"write_priority", "1"},
                                  {"write_type", "0"},
                                  {"DELTA_VALUE", nullptr}}));
        // Write int with no service chosen (-1 is service 255) to the largest device.
        blocos.Add(Requisicao(5, {{"type", "write"},
                                  {"service", "-1"},
                                  {"device_id", "4194303"},
                                  {"write_type", "3"},
                                  {"DELTA_VALUE", "-7"},
                                  {"use_rpm", nullptr}}));
        // Read float of priority-array, index 16, without reliability.
        blocos.Add(Requisicao(6, {{"subtype", "float"},
                                  {"object", "1"},
                                  {"property", "87"},
                                  {"index", "16"},
                                  {"read_reliability", "0"}}));
        const Compilado r = Compilar(blocos);
        ASSERT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
        // The source text is compared before it is assembled, so a difference in the compiler's
        // output is reported apart from one that shows only in the bytes.
        EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "bacc_linhas.src"));
        const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
        teste::ObjetoResolvido o;
        ASSERT_TRUE(teste::Resolver(m, o));
        // Four devices of 17 bytes; the table's second item is their storage's address.
        const Dispositivos d = LerDispositivos(m);
        // Requests 1, 4 and 6 share service 0 and device 5. With device 1000, device 5 on service
        // 1 and the largest device, that makes four entries: 4 * 17 = 68.
        EXPECT_EQ(d.dmem, 68u);
        // The row count takes bytes 0 to 3, so the one reference to the storage sits at offset 4
        // and the rows begin at 8.
        EXPECT_EQ(d.refs, std::vector<std::uint32_t>{4});
        EXPECT_EQ(o.U32(0), 6u);
        // The first byte is the subtype (0 bit, 1 int, 2 float), plus 8 for a write, plus 16 times
        // a write's type: request 3 gives 2 + 8 + 64 = 0x4A. Service, 24-bit device, object,
        // property and index follow. In the flags, 0x80 is ReadPropertyMultiple, 0x20 reliability,
        // 0x10 a version byte, and 0x40 a priority stored less one in the low four bits, so
        // priority 8 alone is 0x47. The device's position comes next, and the version byte, if
        // there is one, ends the row.
        const std::vector<kit::LinhaMontada> linhas = {
            {"req_1_valor", "00 00 00 00 05 00 00 00 07 00 55 FF FF A0 00 00"},
            {"req_2_valor", "01 00 00 03 E8 00 80 00 03 00 4D 00 00 47 00 01"},
            {"req_3_valor", "4A 01 00 00 05 96 00 00 01 00 55 00 03 FF 00 02 02"},
            {"req_4_valor", "08 00 00 00 05 FF FF FF FF FF FF FF FF E0 00 00"},
            {"req_5_valor", "39 FF 3F FF FF 00 00 00 00 00 55 FF FF A0 00 03"},
            {"req_6_valor", "02 00 00 00 05 00 00 00 01 00 57 00 10 80 00 00"},
        };
        // Rows of 20 and 21 bytes.
        kit::ConferirLinhas(o, 8, linhas, {16, 17});
    });
}

TEST(BACCTabela, DevicesNumberedByFirstUse) {
    // Each distinct pair of service and device takes the next position and 17 bytes; a repeated
    // pair reuses its position. In "return to the first", 0/9 gets 0, 0/8 gets 1, 0/9 gets 0 again
    // and 2/8 gets 2, so three entries make 51 bytes.
    const struct {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> servicoDevice;
        std::vector<int> indices;
        std::uint32_t dmem;
    } casos[] = {
        {"one device, two services", {{"0", "5"}, {"0", "5"}, {"1", "5"}}, {0, 0, 1}, 34},
        {"return to the first", {{"0", "9"}, {"0", "8"}, {"0", "9"}, {"2", "8"}}, {0, 1, 0, 2}, 51},
        // The key is the service above the device's 24 bits: service 256 is service 0.
        {"service low byte", {{"0", "1"}, {"256", "1"}}, {0, 0}, 17},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ListaBlocosModulo blocos;
        int id = 1;
        for (const auto& [servico, device] : c.servicoDevice)
            blocos.Add(Requisicao(id++, {{"service", servico}, {"device_id", device}}));
        const Compilado r = Compilar(blocos);
        ASSERT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
        const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
        teste::ObjetoResolvido o;
        ASSERT_TRUE(teste::Resolver(m, o));
        EXPECT_EQ(LerDispositivos(m).dmem, c.dmem);
        // The fixed step of 20 holds because none of these requests has a version; one that did
        // would be a byte longer and shift the rows after it. The first row ends at 28, so its
        // position is in bytes 26 and 27, high byte first.
        for (std::size_t i = 0; i < c.indices.size(); ++i) {
            // The device's position is the last two bytes of each 20-byte row.
            const std::size_t fim = 8 + 20 * (i + 1);
            EXPECT_EQ(o.pmem[fim - 2] * 256 + o.pmem[fim - 1], c.indices[i]) << i;
        }
    }
}

TEST(BACCTabela, NoRequestsGiveAnEmptyTable) {
    ListaBlocosModulo blocos;
    const Compilado r = Compilar(blocos);
    ASSERT_TRUE(r.ok);
    // One unused byte of device storage: the assembler refuses an empty array.
    EXPECT_EQ(r.codigo,
              QStringList({".export label __module_bacc_table", ".var __module_bacc_mactable array(1)",
                           "__module_bacc_table:", ".dd 0", ".dd &__module_bacc_mactable"}));
    const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(m, o));
    // Two 4-byte items, the count and the storage address, and no row after them.
    EXPECT_EQ(o.pmem.size(), 8u);
    EXPECT_EQ(o.U32(0), 0u);
    EXPECT_EQ(LerDispositivos(m).dmem, 1u);
}

// Reads and writes share the checks up to the interval. The delta is asked only of the writes
// here, before the read flags, while a missing priority is refused on a read as well.
TEST(BACCTabela, EveryCheckMessageInOrder) {
    // Each case changes a valid request, so only the listed faults can cause the message. The last
    // cases have a single fault that shows up when a value is converted or emitted: write type 16
    // on an int write makes the first byte 1 + 8 + 16 * 16 = 265, which does not fit in a byte.
    kit::ConferirCasosFalhos(
        Pacote(), [](const Mudancas& m) { return Requisicao(1, m); },
        {
            // Each fault comes with a later one, so only the first check's message may appear.
            {"no type", {{"type", nullptr}, {"subtype", "x"}}, "BACC: Bloco sem tipo definido!"},
            {"capitalised type", {{"type", "Read"}, {"subtype", nullptr}}, "BACC: Bloco com tipo inválido!"},
            {"no subtype", {{"subtype", nullptr}, {"service", nullptr}}, "BACC: Bloco sem subtipo definido!"},
            {"bad subtype", {{"subtype", "Int"}, {"service", nullptr}}, "BACC: Bloco com subtipo inválido!"},
            {"a version that is no number is none",
             {{"version", "v2"}, {"service", nullptr}},
             "BACC: Bloco sem serviço definido!"},
            {"no service",
             {{"service", nullptr}, {"device_id", nullptr}},
             "BACC: Bloco sem serviço definido!"},
            {"no device",
             {{"device_id", nullptr}, {"object", nullptr}},
             "BACC: Bloco sem DeviceID definido!"},
            {"no object", {{"object", nullptr}, {"property", nullptr}}, "BACC: Bloco sem objeto definido!"},
            {"no property",
             {{"property", nullptr}, {"index", nullptr}},
             "BACC: bloco sem propriedade definida!"},
            {"no index", {{"index", nullptr}, {"var", nullptr}}, "BACC: bloco sem índice definido!"},
            {"no var", {{"var", nullptr}, {"RW_INTERVAL", nullptr}}, "BACC: Bloco sem variável definida!"},
            {"var not in block",
             {{"var", "OUTRA"}, {"RW_INTERVAL", nullptr}},
             "BACC: variável 'OUTRA' não existe no bloco!"},
            {"no interval",
             {{"RW_INTERVAL", nullptr}, {"read_reliability", nullptr}},
             "BACC: bloco sem Read/Write Interval definido!"},
            {"no int delta",
             {{"type", "write"}, {"DELTA_VALUE", nullptr}, {"write_priority", nullptr}},
             "BACC: bloco sem 'DELTA_VALUE' definido!"},
            {"int delta fraction",
             {{"type", "write"}, {"DELTA_VALUE", "0,5"}},
             "BACC: '0,5' não é um inteiro válido!"},
            {"no float delta",
             {{"type", "write"}, {"subtype", "float"}, {"DELTA_VALUE", nullptr}},
             "BACC: bloco sem 'DELTA_VALUE' definido!"},
            {"float delta text",
             {{"type", "write"}, {"subtype", "float"}, {"DELTA_VALUE", "1,2,3"}},
             "BACC: '1,2,3' não é um float válido!"},
            {"no reliability",
             {{"read_reliability", nullptr}, {"use_rpm", nullptr}},
             "BACC: bloco sem 'read_reliability' definido!"},
            {"no rpm",
             {{"use_rpm", nullptr}, {"write_priority", nullptr}},
             "BACC: bloco sem 'use_rpm' definido!"},
            {"no priority on a read",
             {{"write_priority", nullptr}},
             "BACC: bloco sem 'write_priority' definido!"},
            {"no priority on a write",
             {{"type", "write"}, {"write_priority", nullptr}, {"write_type", nullptr}},
             "BACC: bloco sem 'write_priority' definido!"},
            {"no write type",
             {{"type", "write"}, {"write_type", nullptr}},
             "BACC: bloco sem 'write_type' definido!"},
            // Hand-edited texts that are no number, and values beyond their field.
            {"service text", {{"service", "um"}}, "BACC: 'um' não é um inteiro válido!"},
            {"object text", {{"object", "AI:1"}}, "BACC: 'AI:1' não é um inteiro válido!"},
            {"interval text", {{"RW_INTERVAL", "1,5"}}, "BACC: '1,5' não é um inteiro válido!"},
            {"priority above 16",
             {{"write_priority", "17"}},
             "BACC: prioridade de escrita fora da faixa: 17"},
            {"property above 16 bits", {{"property", "65536"}}, "BACC: .dw fora da faixa: 65536"},
            {"write type beyond the mode byte",
             {{"type", "write"}, {"write_type", "16"}},
             "BACC: .db fora da faixa: 265"},
        });
}

TEST(BACCTabela, EveryFaultyBlockReportedInOrder) {
    // The first block fails at the earliest check and the second at a later one. Both messages are
    // expected, so a faulty block must not stop the compiler from checking the blocks after it.
    kit::ConferirFalhasEmOrdem(
        Pacote(), [](int id, const Mudancas& m) { return Requisicao(id, m); }, {{"type", nullptr}},
        {{"var", "NADA"}},
        QStringList({"BACC: Bloco sem tipo definido!", "BACC: variável 'NADA' não existe no bloco!"}));
}
