// The Modbus master package through its exports: identity, the values of a new request, every
// check of a request in its order, and the table assembled by our compiler with its 17- and
// 18-byte rows.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AmostraTabela.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "DadosEnviados.h"
#include "ModuloMDBM.h"
#include "MontadorTeste.h"
#include "ObjetoResolvido.h"
#include "PacoteModuloTeste.h"
#include "RequisicaoTeste.h"

using kit::BlocoFalso;

namespace {

// Module name used for the request's values, and the prefix they carry in the write log.
const QString kM = QStringLiteral("mdbm");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("ModbusMaster");
}

// A valid read request of subtype "int" on the serial line of a shipped controller.
const kit::RequisicaoBase& Valida() {
    // Passes each check of the compiler as it stands, so in a test that changes it the error can
    // only come from the change. It is built once and shared; requests are made from it and leave
    // it untouched.
    static const kit::RequisicaoBase r{kM,
                                       {
                                           {"type", "read"},
                                           {"subtype", "int"},
                                           {"var", "VALOR"},
                                           {"service", "0"},
                                           {"slave_addr1", "1"},
                                           {"slave_addr2", "0"},
                                           {"slave_addr3", "1"},
                                           {"modbus_fun", "3"},
                                           {"register", "0"},
                                           {"format", "0"},
                                           {"byte_order", "0"},
                                           {"description", "x"},
                                           {"READ_INTERVAL", "10"},
                                           {"WRITE_INTERVAL", "10"},
                                           {"DELTA_VALUE", "1"},
                                       },
                                       {"type", "subtype", "var"}};
    return r;
}

// A controller's services as shipped: its serial line, then its IP connection.
QStringList Servicos() {
    // Read from the shipped data so that the tables are built on real service names. Index 0 is
    // serial and index 1 is IP.
    return kit::EquipamentoEnviadoDe(QStringLiteral("Vesna")).Lista(QStringLiteral("MDBMServices"));
}

using kit::Mudancas;
// Makes a request out of the valid one plus changes; a change to null removes the value, which is
// how the "no ..." cases are made. The id ends up in names such as REQ_1. The raw pointer returned
// is meant to be added to a block list by the caller.
BlocoFalso* Requisicao(int id, const Mudancas& mudancas, const QStringList& servicos = Servicos()) {
    BlocoFalso* b = kit::Requisicao(Valida(), id, mudancas);
    // With an empty list the block is left without any MDBMServices at all.
    if (!servicos.isEmpty())
        b->Lista("MDBMServices", servicos);
    return b;
}

using kit::Compilado;

Compilado Compilar(ListaBlocosModulo& blocos) {
    return Pacote().Compilar(blocos, nullptr, QStringList{QStringLiteral("antes")});
}

} // namespace

TEST(MDBMPacote, InfoVersionAndExports) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"mdbm", "Modbus mestre", 0x77, "1.10"}));
    EXPECT_EQ(Pacote().Presentes({contrato_modulo::kPrecompile, contrato_modulo::kCreateDebugForm,
                                  contrato_modulo::kBlockIsForced}),
              QStringList());
}

TEST(MDBMPacote, DefaultValuesByType) {
    // Fetched from the package by its export name and called directly, the same way in for each
    // case.
    auto escrever = Pacote().Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    // Only the exact "read" gives function 3; "Read", "write" and a missing type all give 16.
    // Likewise only "float" and "float_mult" give format 4, and "Float" stays at 0.
    const struct {
        const char* tipo;    // null: the library has no "type"
        const char* subtipo; // null: none
        const char* funcao;
        const char* formato;
    } casos[] = {
        {"read", "int", "3", "0"},
        {"write", "int", "16", "0"},
        {"Read", nullptr, "16", "0"},
        {nullptr, nullptr, "16", "0"},
        {"write", "bit", "16", "0"},
        // A real's format is "float", the one its page stores.
        {"read", "float", "3", "4"},
        {"write", "float_mult", "16", "4"},
        {"read", "Float", "3", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo != nullptr ? c.tipo : "(none)") + " " +
                     (c.subtipo != nullptr ? c.subtipo : ""));
        // A new block per case, so its log holds one run. A null type or subtype is not set at
        // all, which differs from setting an empty one.
        BlocoFalso b;
        if (c.tipo != nullptr)
            b.Padrao(kM, "type", c.tipo);
        if (c.subtipo != nullptr)
            b.Padrao(kM, "subtype", c.subtipo);
        escrever(&b, nullptr);
        // The whole list is compared, order included. Each type gets all eleven values, also the
        // register count of 8 that only a multi-register request uses.
        EXPECT_EQ(b.escritas, QStringList({"mdbm.service=0", "mdbm.slave_addr1=1", "mdbm.slave_addr2=502",
                                           "mdbm.slave_addr3=1",
                                           QStringLiteral("mdbm.modbus_fun=") + c.funcao, "mdbm.register=0",
                                           QStringLiteral("mdbm.format=") + c.formato, "mdbm.byte_order=0",
                                           "mdbm.description=", "mdbm.name=", "mdbm.modbus_numregs=8"}));
    }
}

TEST(MDBMTabela, EveryRowKindGoldenAndAssembled) {
    // The same table on a comma machine and a point machine.
    kit::EmCadaSeparador([] {
        // Everything is rebuilt inside the function, because it runs once per decimal separator
        // and both runs must give the same code and bytes.
        ListaBlocosModulo blocos;
        // RTU, slave 17, the largest register.
        blocos.Add(Requisicao(
            1, {{"slave_addr1", "17"}, {"register", "65535"}, {"format", "3"}, {"byte_order", "1"}}));
        // The example: float_mult write over IP to 192.168.0.10:502 unit 1.
        blocos.Add(Requisicao(2, {{"type", "write"},
                                  {"subtype", "float_mult"},
                                  {"service", "1"},
                                  {"slave_addr1", "3232235530"},
                                  {"slave_addr2", "502"},
                                  {"modbus_fun", "16"},
                                  {"register", "100"},
                                  {"format", "4"},
                                  {"byte_order", "2"},
                                  {"modbus_numregs", "4"},
                                  {"DELTA_VALUE", nullptr}}));
        // A multi-register request without "modbus_numregs" counts 1.
        blocos.Add(Requisicao(3, {{"subtype", "bit_mult"},
                                  {"service", "0"},
                                  {"slave_addr1", "255"},
                                  {"modbus_fun", "1"},
                                  {"READ_INTERVAL", "36000"}}));
        // The largest IP slave. A float delta with a comma or a point.
        blocos.Add(Requisicao(4, {{"type", "write"},
                                  {"subtype", "float"},
                                  {"service", "1"},
                                  {"slave_addr1", "4294967295"},
                                  {"slave_addr2", "65535"},
                                  {"slave_addr3", "255"},
                                  {"modbus_fun", "6"},
                                  {"DELTA_VALUE", "0,5"}}));
        blocos.Add(Requisicao(5, {{"type", "write"},
                                  {"subtype", "int_mult"},
                                  {"service", "1"},
                                  {"slave_addr1", "167772161"},
                                  {"slave_addr2", "1502"},
                                  {"modbus_fun", "16"},
                                  {"format", "5"},
                                  {"byte_order", "3"},
                                  {"modbus_numregs", "125"},
                                  {"DELTA_VALUE", nullptr},
                                  {"WRITE_INTERVAL", "0"}}));
        // A write "bit" needs no delta.
        blocos.Add(Requisicao(6, {{"type", "write"},
                                  {"subtype", "bit"},
                                  {"service", "1"},
                                  {"slave_addr1", "3232235530"},
                                  {"modbus_fun", "5"},
                                  {"DELTA_VALUE", nullptr},
                                  {"description", nullptr}}));
        // A negative delta written with a point is accepted beside the comma of request 4. The
        // function is the 3 of the valid request, and the row carries it as given.
        blocos.Add(Requisicao(
            7, {{"type", "write"}, {"subtype", "float"}, {"DELTA_VALUE", "-1.25"}, {"service", "0"}}));
        const Compilado r = Compilar(blocos);
        // Stops here on failure, with the compiler's messages, since the steps below need the
        // generated code.
        ASSERT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
        // Compares the source text with the stored sample; the assembly after it checks that the
        // same text also yields the right bytes. A change in layout has to be made in both the
        // sample and the rows below.
        EXPECT_TRUE(kit::IgualAAmostra(r.codigo, "mdbm_linhas.src"));
        teste::ObjetoResolvido o;
        // Request 2 shows the byte layout. 1A is a write (1) of float_mult (A), 01 the service, C0
        // A8 00 0A the address, 01 F6 port 502, 01 the unit, 10 function 16, 00 64 register 100,
        // 42 format 4 with byte order 2, and 04 the count. On the serial line the slave fills the
        // first of those seven slave bytes and the other six are zero, whatever unit is stored.
        ASSERT_TRUE(teste::Resolver(kit::MontarTabela(r.codigo), o));
        // Row bytes after the variable's address: mode/subtype, service, slave block, function,
        // register, format/byte order, and the count of a multi-register request.
        const std::vector<kit::LinhaMontada> linhas = {
            {"req_1_valor", "01 00 11 00 00 00 00 00 00 03 FF FF 31"},
            {"req_2_valor", "1A 01 C0 A8 00 0A 01 F6 01 10 00 64 42 04"},
            {"req_3_valor", "08 00 FF 00 00 00 00 00 00 01 00 00 00 01"},
            {"req_4_valor", "12 01 FF FF FF FF FF FF FF 06 00 00 00"},
            {"req_5_valor", "19 01 0A 00 00 01 05 DE 01 10 00 00 53 7D"},
            {"req_6_valor", "10 01 C0 A8 00 0A 00 00 01 05 00 00 00"},
            {"req_7_valor", "12 00 01 00 00 00 00 00 00 03 00 00 00"},
        };
        // The table starts with the number of rows as 32 bits, so the first row is at offset 4. A
        // row is the variable's 4-byte address plus 13 bytes, or 14 with a count: 17 or 18 in all.
        EXPECT_EQ(o.U32(0), std::size(linhas));
        // Rows of 17 and 18 bytes.
        kit::ConferirLinhas(o, 4, linhas, {13, 14});
    });
}

TEST(MDBMTabela, NoBlocksGiveAnEmptyTable) {
    ListaBlocosModulo blocos;
    // A project without such requests must still compile and give a table with no rows.
    kit::ConferirTabelaVazia(Compilar(blocos), "mdbm");
}

// The order checked is type, subtype, service, the slave values, function, register, format, byte
// order, variable, interval and delta. Moving a check in the compiler changes which message a
// doubly faulty request gets, and these cases then fail.
TEST(MDBMTabela, EveryCheckMessageInOrder) {
    // Some limits follow from how a value is read. A register is parsed as a 32-bit integer before
    // its range is checked, so 4294967296 is "no integer" while 70000 is out of range. A delta of
    // "0,5" is refused for an int, although a float takes it. Slave 256 and port 65536 fail later,
    // when they do not fit the byte and the word they are emitted in.
    kit::ConferirCasosFalhos(
        Pacote(), [](const Mudancas& m) { return Requisicao(1, m); },
        {
            // Each fault comes with a later one, so only the first check's message may appear.
            {"no type", {{"type", nullptr}, {"subtype", "x"}}, "MDBM: Bloco sem tipo definido!"},
            {"capitalised type", {{"type", "Read"}, {"subtype", nullptr}}, "MDBM: Bloco com tipo inválido!"},
            {"no subtype", {{"subtype", nullptr}, {"service", nullptr}}, "MDBM: Bloco sem subtipo definido!"},
            {"bad subtype", {{"subtype", "Int"}}, "MDBM: Bloco com subtipo inválido!"},
            {"no service",
             {{"service", nullptr}, {"slave_addr1", nullptr}},
             "MDBM: Bloco sem serviço definido!"},
            {"no slave 1",
             {{"slave_addr1", nullptr}, {"modbus_fun", nullptr}},
             "MDBM: Bloco sem endereço escravo definido!"},
            {"no slave 2", {{"slave_addr2", nullptr}}, "MDBM: Bloco sem endereço escravo definido!"},
            {"no slave 3", {{"slave_addr3", nullptr}}, "MDBM: Bloco sem endereço escravo definido!"},
            {"no function",
             {{"modbus_fun", nullptr}, {"register", nullptr}},
             "MDBM: Bloco sem função modbus definida!"},
            {"no register",
             {{"register", nullptr}, {"format", nullptr}},
             "MDBM: bloco sem registro definido!"},
            {"register text", {{"register", "abc"}}, "MDBM: 'abc' não é um inteiro válido!"},
            {"register beyond 32 bits",
             {{"register", "4294967296"}},
             "MDBM: '4294967296' não é um inteiro válido!"},
            {"register above",
             {{"register", "70000"}, {"format", nullptr}},
             "MDBM: registro deve estar entre 0 e 65535!"},
            {"register below", {{"register", "-1"}}, "MDBM: registro deve estar entre 0 e 65535!"},
            {"no format",
             {{"format", nullptr}, {"byte_order", nullptr}},
             "MDBM: bloco sem formato definido!"},
            {"no byte order",
             {{"byte_order", nullptr}, {"var", nullptr}},
             "MDBM: bloco sem ByteOrder definido!"},
            {"no var", {{"var", nullptr}, {"READ_INTERVAL", nullptr}}, "MDBM: Bloco sem variável definida!"},
            {"var not in block", {{"var", "OUTRA"}}, "MDBM: variável 'OUTRA' não existe no bloco!"},
            {"no read interval",
             {{"READ_INTERVAL", nullptr}},
             "MDBM: bloco sem Read/Write Interval definido!"},
            {"write reads its own interval",
             {{"type", "write"}, {"WRITE_INTERVAL", nullptr}},
             "MDBM: bloco sem Read/Write Interval definido!"},
            {"interval text", {{"READ_INTERVAL", "1,5"}}, "MDBM: '1,5' não é um inteiro válido!"},
            {"interval above", {{"READ_INTERVAL", "36001"}}, "MDBM: intervalo deve estar entre 0 e 36000!"},
            {"interval below", {{"READ_INTERVAL", "-1"}}, "MDBM: intervalo deve estar entre 0 e 36000!"},
            {"no delta",
             {{"type", "write"}, {"DELTA_VALUE", nullptr}},
             "MDBM: bloco sem Read/Write Interval definido!"},
            {"int delta fraction",
             {{"type", "write"}, {"DELTA_VALUE", "0,5"}},
             "MDBM: '0,5' não é um inteiro válido!"},
            {"float delta text",
             {{"type", "write"}, {"subtype", "float"}, {"DELTA_VALUE", "1,2,3"}},
             "MDBM: '1,2,3' não é um float válido!"},
            // Hand-edited texts that are no number, and values beyond their field.
            {"service text", {{"service", "um"}}, "MDBM: 'um' não é um inteiro válido!"},
            {"count text",
             {{"subtype", "int_mult"}, {"modbus_numregs", "8x"}},
             "MDBM: '8x' não é um inteiro válido!"},
            {"RTU slave above a byte", {{"slave_addr1", "256"}}, "MDBM: .db fora da faixa: 256"},
            {"port above 16 bits",
             {{"service", "1"}, {"slave_addr2", "65536"}},
             "MDBM: .dw fora da faixa: 65536"},
            // A service that is neither a serial line nor an IP connection, also one the list lacks.
            {"service beyond the list",
             {{"service", "7"}},
             "MDBM: o serviço 'Error' do bloco 'x' (diagrama 'Diagrama1') não é serial (RTU) nem IP (TCP ou "
             "UDP)!"},
            {"service beyond the list, named",
             {{"service", "7"}, {"name", "Bomba 2"}},
             "MDBM: o serviço 'Error' do bloco 'Bomba 2' (diagrama 'Diagrama1') não é serial (RTU) nem IP "
             "(TCP ou "
             "UDP)!"},
            // Neither named nor described: named as the diagram's code names the placed block.
            {"service beyond the list, no name nor description",
             {{"service", "7"}, {"name", "  "}, {"description", ""}},
             "MDBM: o serviço 'Error' do bloco 'REQ_1' (diagrama 'Diagrama1') não é serial (RTU) nem IP "
             "(TCP ou UDP)!"},
        });
    // Services named by what they do, as the controllers used to name them.
    ListaBlocosModulo blocos;
    // Service 0 does exist in this list, but its name has no RTU, TCP or UDP. The message
    // therefore quotes the real name, where a position beyond the list gives 'Error'. The block is
    // called 'x' after its description, because the valid request has no name.
    BlocoFalso* b = Requisicao(1, {}, {"Leitura de registradores", "Escrita de registradores"});
    blocos.Add(b);
    const Compilado r = Compilar(blocos);
    EXPECT_FALSE(r.ok);
    // One fault gives exactly one message.
    EXPECT_EQ(r.Textos(), QStringList({"MDBM: o serviço 'Leitura de registradores' do bloco 'x' (diagrama "
                                       "'Diagrama1') não é serial (RTU) nem IP (TCP ou UDP)!"}));
}

TEST(MDBMPacote, EveryShippedServiceIsASerialLineOrAnIPConnection) {
    // Counts the services tried, so that empty shipped data cannot let the test pass without
    // checking anything.
    int servicos = 0;
    for (const kit::EquipamentoEnviado& e : kit::EquipamentosEnviados()) {
        SCOPED_TRACE(e.nome.toStdString());
        const QStringList lista = e.Lista(QStringLiteral("MDBMServices"));
        // Holds in both directions: a controller with the module must have services, and one
        // without it must have none.
        EXPECT_EQ(e.modulos.contains(QStringLiteral("mdbm")), !lista.isEmpty());
        for (int i = 0; i < lista.size(); ++i) {
            ++servicos;
            // A request on it builds, as an RTU row (slave in the first byte) or an IP one.
            const std::string servico = std::to_string(i);
            const bool serial = mdbm::CanalDoServico(lista[i]) == mdbm::Canal::Serial;
            ListaBlocosModulo blocos;
            // The index text is passed as a plain pointer, so the string it comes from must live
            // until the request is made. The controller's own list is passed too, because the
            // index only has meaning in it.
            blocos.Add(Requisicao(
                1, {{"service", servico.c_str()}, {"slave_addr1", serial ? "17" : "167772165"}}, lista));
            const Compilado r = Compilar(blocos);
            // Expectations and not assertions, so one bad service does not hide those after it;
            // the controller and the service name appear in the failure.
            EXPECT_TRUE(r.ok) << lista[i].toStdString() << ": " << r.Textos().join('\n').toStdString();
            EXPECT_NE(mdbm::CanalDoServico(lista[i]), mdbm::Canal::Nenhum) << lista[i].toStdString();
        }
        // Every controller has its serial line first.
        if (!lista.isEmpty()) {
            // A new request starts on service 0, so the first entry decides which kind of channel
            // it gets by default.
            EXPECT_EQ(mdbm::CanalDoServico(lista[0]), mdbm::Canal::Serial);
        }
    }
    EXPECT_GT(servicos, 0);
}

TEST(MDBMTabela, EveryFaultyBlockReportedInOrder) {
    // The first request has no type and the second a register above 65535. Both messages are
    // expected, in block order, so a faulty request must not end the compilation before the ones
    // after it are checked.
    kit::ConferirFalhasEmOrdem(
        Pacote(), [](int id, const Mudancas& m) { return Requisicao(id, m); }, {{"type", nullptr}},
        {{"register", "70000"}},
        QStringList({"MDBM: Bloco sem tipo definido!", "MDBM: registro deve estar entre 0 e 65535!"}));
}
