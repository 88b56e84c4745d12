// The interface packages as the program sees them: loaded by file name from "Interfaces", their
// eight exports, default configuration blocks byte for byte, and the transport life cycle; then
// what each Modbus transport does beyond the shared scenarios.

#include "Conexao.h"
#include "KyVMProtocolClass.h"
#include "PacoteInterface.h"
#include "PastasUsuario.h"
#include "Transportes.h"

#include <DataFixa.h>
#include <FluxoBytes.h>
#include <PortasSeriais.h>

#include <boost/asio/ip/address_v4.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;
using testing::ElementsAreArray;

namespace {

struct Esperado {
    const char* pacote;
    const char* versao;
    const char* descricao;
    Bytes bloco; // default configuration block; padding bytes are left as allocated (zero)
    unsigned endereco;
    const char* textoEndereco;
    unsigned maxBloco = 128;
};

Bytes Bloco136() {
    Bytes b(136, 0);
    b[0] = 0xF4, b[1] = 0x01; // 500 ms
    b[4] = 0xF6, b[5] = 0x01; // port 502
    return b;
}

Bytes BlocoBacnet() {
    Bytes b(136, 0);
    b[0] = 0xB8, b[1] = 0x0B; // 3000 ms
    b[4] = 0xC0, b[5] = 0xBA; // port 47808
    b[6] = 3;                 // attempts
    return b;
}

const Esperado kPacotes[] = {
    {"BacnetUdp", "1.05", "BACnet/IP", BlocoBacnet(), 4194302, "4194302", 64},
    {"UdpModbus", "1.03", "Modbus UDP", Bloco136(), 0xC0A80A01, "192.168.10.1"},
    {"GatewayModbusTcp",
     "1.02",
     "Modbus/TCP Gateway",
     {0xB8, 0x0B, 0, 0, 0xF6, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     17,
     "17"},
    {"SerialModbus",
     "1.06",
     "Modbus RTU (Serial)",
     {1, 0, 0, 0, 0x00, 0x4B, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xF4, 0x01, 0, 0},
     247,
     "247"},
};

// What a transport of the build's list is expected to be; null when the table has no row for it.
const Esperado* EsperadoDe(std::string_view pacote) {
    for (const Esperado& e : kPacotes)
        if (e.pacote == pacote)
            return &e;
    return nullptr;
}

class Pacotes : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        e_ = EsperadoDe(GetParam());
        ASSERT_NE(e_, nullptr) << GetParam() << ": sem linha em kPacotes";
    }
    const Esperado* e_ = nullptr;
};

} // namespace

// No row for a package the build does not make.
TEST(PacotesTabela, SoTransportesDaLista) {
    for (const Esperado& e : kPacotes)
        EXPECT_THAT(teste::kTransportes, testing::Contains(testing::StrEq(e.pacote)));
}

TEST_P(Pacotes, ExportsEBlocoPadrao) {
    const Esperado& e = *e_;
    PacoteInterface p(e.pacote);
    ASSERT_TRUE(p.Carregado()) << p.Erro();
    namespace ci = contrato_interface;
    for (const char* nome :
         {ci::kCreateInterface, ci::kDestroyInterface, ci::kShowConfigDialog, ci::kShowAddressDialog,
          ci::kGetInterfaceVersion, ci::kGetInterfaceDescription, ci::kGetDefaultConfigs, ci::kFormatAddress})
        EXPECT_NE(p.Funcao<void*>(nome), nullptr) << nome;
    EXPECT_STREQ(p.Funcao<FnGetInterfaceVersion>(ci::kGetInterfaceVersion)(), e.versao);
    EXPECT_STREQ(p.Funcao<FnGetInterfaceDescription>(ci::kGetInterfaceDescription)(), e.descricao);
    const std::string bloco = p.Bloco();
    EXPECT_THAT(Bytes(bloco.begin(), bloco.end()), ElementsAreArray(e.bloco));

    // The address text lives in one buffer that the next call overwrites.
    auto formatar = p.Funcao<FnFormatAddress>(ci::kFormatAddress);
    const char* primeiro = formatar(e.endereco);
    EXPECT_STREQ(primeiro, e.textoEndereco);
    const char* segundo = formatar(1);
    EXPECT_EQ(primeiro, segundo);
    EXPECT_STRNE(primeiro, e.textoEndereco);

    // With no widget application in the process no dialog can show: nothing is confirmed and
    // nothing is touched.
    std::string copia = bloco;
    int tamanho = static_cast<int>(copia.size());
    unsigned endereco = 5;
    EXPECT_FALSE(p.Funcao<FnShowConfigDialog>(ci::kShowConfigDialog)(nullptr, copia.data(), &tamanho));
    EXPECT_FALSE(p.Funcao<FnShowAddressDialog>(ci::kShowAddressDialog)(nullptr, &endereco));
    EXPECT_EQ(copia, bloco);
    EXPECT_EQ(endereco, 5u);
}

TEST_P(Pacotes, CicloDeVida) {
    const Esperado& e = *e_;
    PacoteInterface p(e.pacote);
    ASSERT_TRUE(p.Carregado()) << p.Erro();
    p.Destruir(nullptr); // does nothing
    KyInterface* t = p.Criar();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->IsOpen());
    EXPECT_EQ(t->MaxBlockSize(), e.maxBloco);
    const std::string bloco = p.Bloco();
    EXPECT_FALSE(t->SetConfig(bloco.data(), static_cast<int>(bloco.size()) - 1));
    EXPECT_FALSE(t->SetConfig(nullptr, static_cast<int>(bloco.size())));
    EXPECT_FALSE(t->Open()); // never configured
    std::uint8_t* resposta = nullptr;
    unsigned n = 0;
    const std::uint8_t run[] = {1};
    EXPECT_FALSE(t->Transaction(1, run, 1, &resposta, &n));
    EXPECT_TRUE(t->Close());
    EXPECT_FALSE(t->IsOpen());
    p.Destruir(t);
}

INSTANTIATE_TEST_SUITE_P(Pacote, Pacotes, testing::ValuesIn(teste::kTransportes),
                         [](const auto& info) { return std::string(info.param); });

// ---- Modbus UDP

TEST(UdpModbusTest, RegistrosEIdentificadorDeTransacao) {
    Conexao c(Via::Udp);
    ASSERT_TRUE(c.transporte->Open());
    EXPECT_TRUE(c.transporte->Open()); // already open
    auto* udp = c.Como<udpmodbus::KyInterfaceUdpModbus>();
    std::vector<std::uint16_t> v(126, 0xEEEE);
    EXPECT_FALSE(udp->ReadHoldingRegisters(c.endereco, 20600, 126, v.data())); // refused before sending
    EXPECT_EQ(c.controlador.TamanhoLog(), 0u);
    ASSERT_TRUE(udp->WriteSingleRegister(c.endereco, 20700, 0xBEEF));
    ASSERT_TRUE(udp->ReadHoldingRegisters(c.endereco, 20700, 125, v.data()));
    EXPECT_EQ(v[0], 0xBEEF);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[125], 0xEEEE);

    // The controller sees one identifier per exchange, counting on across Close and Open; a
    // silent controller gets the same datagram three times under one identifier.
    const auto log = c.controlador.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(static_cast<std::uint16_t>(log[0].Transacao + 1), log[1].Transacao);
    c.transporte->Close();
    ASSERT_TRUE(c.transporte->Open());
    c.servidor->Injetar(sim::Falha::Descartar, {3});
    KyVMProtocolClass vm(c.transporte.get());
    EXPECT_EQ(vm.Run(c.endereco), 100);
    const auto depois = c.controlador.Log();
    ASSERT_EQ(depois.size(), 5u);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(depois[i].Transacao, static_cast<std::uint16_t>(log[1].Transacao + 1));
}

TEST(UdpModbusTest, IdentificacaoEBlocos) {
    Conexao c(Via::Udp);
    ASSERT_TRUE(c.transporte->Open());
    auto* udp = c.Como<udpmodbus::KyInterfaceUdpModbus>();
    std::string fabricante, produto, revisao;
    ASSERT_TRUE(udp->ReadDeviceIdentification(c.endereco, fabricante, produto, revisao));
    EXPECT_EQ(fabricante, c.controlador.Id().Texto1);
    EXPECT_EQ(produto, c.controlador.Id().Texto3);
    EXPECT_EQ(revisao, c.controlador.Id().Firmware);

    std::uint16_t entrada[2] = {9, 9};
    ASSERT_TRUE(udp->ReadInputRegisters(c.endereco, 1, 2, entrada));
    EXPECT_THAT(entrada, testing::ElementsAre(0, 0));

    const std::tm quando = teste::DataFixa();
    std::uint8_t destino[16] = {};
    unsigned tamanho = sizeof destino;
    std::uint16_t numero = 0;
    ASSERT_TRUE(udp->ReadBlock100(c.endereco, 0x0010, 0, quando, destino, tamanho, numero));
    EXPECT_EQ(tamanho, 9u);
    EXPECT_EQ(numero, 0x0011);
    EXPECT_THAT(Bytes(destino, destino + 9), ElementsAreArray({0, 0, 5, 3, 24, 14, 7, 0x10, 0xA5}));
    tamanho = sizeof destino;
    ASSERT_TRUE(udp->ReadBlock101(c.endereco, 0x0020, 2, quando, destino, tamanho, numero));
    EXPECT_EQ(tamanho, 9u);
    EXPECT_THAT(Bytes(destino, destino + 9), ElementsAreArray({0, 2, 0, 0, 0, 0, 0, 0x20, 0xA5}));
    // Too small a destination: refused; exception 3: no data, success.
    tamanho = 8;
    EXPECT_FALSE(udp->ReadBlock100(c.endereco, 1, 0, quando, destino, tamanho, numero));
    tamanho = sizeof destino;
    ASSERT_TRUE(udp->ReadBlock100(c.endereco, 0xFFFF, 0, quando, destino, tamanho, numero));
    EXPECT_EQ(tamanho, 0u);
    c.servidor->Injetar(sim::Falha::Excecao, sim::ParametrosFalha{1, {}, 2, 2});
    tamanho = sizeof destino;
    EXPECT_FALSE(udp->ReadBlock100(c.endereco, 1, 0, quando, destino, tamanho, numero));
}

TEST(UdpModbusTest, PortaSemControladorEsperaCadaTentativa) {
    Conexao c(Via::Udp);
    ASSERT_TRUE(c.transporte->Open());
    c.servidor.reset(); // the port now refuses; the refusal is no reply
    KyVMProtocolClass vm(c.transporte.get());
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(vm.Run(c.endereco), 100);
    const auto duracao = std::chrono::steady_clock::now() - inicio;
    EXPECT_GE(duracao, milliseconds(3 * kTimeoutTesteMs));
    EXPECT_LT(duracao, milliseconds(3 * kTimeoutTesteMs + 500));
}

TEST(UdpModbusTest, InterfaceLocalInvalidaNaoAbre) {
    udpmodbus::KyInterfaceUdpModbus t;
    udpmodbus::Configuracao c;
    c.PortaLocal = 0;
    c.Interface = "300.1.2.3";
    std::uint8_t bloco[udpmodbus::kTamanhoBloco];
    udpmodbus::EscreverBloco(c, bloco);
    ASSERT_TRUE(t.SetConfig(bloco, sizeof bloco));
    EXPECT_FALSE(t.Open());
    EXPECT_FALSE(t.IsOpen());
    c.Interface = "127.0.0.1";
    udpmodbus::EscreverBloco(c, bloco);
    ASSERT_TRUE(t.SetConfig(bloco, sizeof bloco));
    EXPECT_TRUE(t.Open());
} // the destructor closes it

// A UDP transport whose local port another socket holds (a debug session of the program, say), or
// whose local interface is no address, does not open and says why.
TEST(TransportesUdpTest, PortaLocalOcupadaOuInterfaceInvalidaDizPorQue) {
    boost::asio::io_context io;
    boost::asio::ip::udp::socket ocupante(
        io, boost::asio::ip::udp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), 0));
    const unsigned porta = ocupante.local_endpoint().port();
    const std::string ocupada =
        "A porta UDP local 127.0.0.1:" + std::to_string(porta) + " não abriu: Address already in use.";
    const std::string invalida = "O endereço da interface local \"300.1.2.3\" não é um endereço IPv4.";
    const auto bacnet = [](const std::string& interfaceLocal, unsigned p) {
        auto t = std::make_unique<bacnetudp::KyInterfaceBacnetUdp>();
        bacnetudp::Configuracao c;
        c.PortaLocal = static_cast<std::uint16_t>(p);
        c.Interface = interfaceLocal;
        std::uint8_t bloco[bacnetudp::kTamanhoBloco];
        bacnetudp::EscreverBloco(c, bloco);
        EXPECT_TRUE(t->SetConfig(bloco, sizeof bloco));
        return std::unique_ptr<KyInterface>(std::move(t));
    };
    const auto udp = [](const std::string& interfaceLocal, unsigned p) {
        auto t = std::make_unique<udpmodbus::KyInterfaceUdpModbus>();
        udpmodbus::Configuracao c;
        c.PortaLocal = static_cast<std::uint16_t>(p);
        c.Interface = interfaceLocal;
        std::uint8_t bloco[udpmodbus::kTamanhoBloco];
        udpmodbus::EscreverBloco(c, bloco);
        EXPECT_TRUE(t->SetConfig(bloco, sizeof bloco));
        return std::unique_ptr<KyInterface>(std::move(t));
    };
    using Fabrica = std::function<std::unique_ptr<KyInterface>(const std::string&, unsigned)>;
    const struct {
        const char* nome;
        Fabrica criar;
        std::string interfaceLocal;
        std::string erro;
    } casos[] = {
        {"BacnetUdp, porta ocupada", bacnet, "127.0.0.1", ocupada},
        {"UdpModbus, porta ocupada", udp, "127.0.0.1", ocupada},
        {"BacnetUdp, interface invalida", bacnet, "300.1.2.3", invalida},
        {"UdpModbus, interface invalida", udp, "300.1.2.3", invalida},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<KyInterface> t = c.criar(c.interfaceLocal, porta);
        EXPECT_FALSE(t->Open());
        EXPECT_FALSE(t->IsOpen());
        EXPECT_EQ(std::string(t->ErroAbertura()), c.erro);
        KyVMProtocolClass vm(t.get());
        EXPECT_EQ(vm.Run(1), 100);
    }
    // Once the port is free the same transport opens, and the reason is gone.
    std::unique_ptr<KyInterface> t = bacnet("127.0.0.1", porta);
    EXPECT_FALSE(t->Open());
    ocupante.close();
    EXPECT_TRUE(t->Open());
    EXPECT_STREQ(t->ErroAbertura(), "");
}

// ---- Modbus/TCP gateway

TEST(GatewayModbusTcpTest, SemManterConexaoUmaConexaoPorPedido) {
    Conexao c(Via::TcpPorPedido);
    ASSERT_TRUE(c.transporte->Open());
    EXPECT_FALSE(c.transporte->IsOpen());
    KyVMProtocolClass vm(c.transporte.get());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vm.Run(c.endereco), 0);
    EXPECT_FALSE(c.transporte->IsOpen());
    EXPECT_EQ(c.servidor->ConexoesAceitas(), 3);
}

TEST(GatewayModbusTcpTest, MantendoConexaoReconectaDepoisDeReiniciarOGateway) {
    Conexao c(Via::TcpMantida);
    ASSERT_TRUE(c.transporte->Open());
    EXPECT_TRUE(c.transporte->IsOpen());
    KyVMProtocolClass vm(c.transporte.get());
    EXPECT_EQ(vm.Run(c.endereco), 0);
    EXPECT_EQ(vm.Halt(c.endereco), 0);
    EXPECT_EQ(c.servidor->ConexoesAceitas(), 1);

    c.servidor = std::make_unique<sim::ServidorSimulado>(c.controlador, 1);
    ASSERT_EQ(c.servidor->IniciarTcp(c.porta), c.porta);
    EXPECT_EQ(vm.Run(c.endereco), 0);
    EXPECT_EQ(c.servidor->ConexoesAceitas(), 1);
    EXPECT_TRUE(c.transporte->IsOpen());
    EXPECT_TRUE(c.transporte->Close());
    EXPECT_FALSE(c.transporte->IsOpen());
}

TEST(GatewayModbusTcpTest, GatewayForaNoOpenEAlcancadoDepois) {
    // Down at Open: the failed open is reported, and so is an exchange while it stays down; once
    // it is up, the next exchange connects and succeeds.
    Conexao c(Via::TcpMantida);
    ASSERT_TRUE(c.configurado);
    c.servidor.reset();
    EXPECT_FALSE(c.transporte->Open());
    EXPECT_FALSE(c.transporte->IsOpen());
    KyVMProtocolClass vm(c.transporte.get());
    EXPECT_EQ(vm.Run(c.endereco), 100);

    c.servidor = std::make_unique<sim::ServidorSimulado>(c.controlador, 1);
    ASSERT_EQ(c.servidor->IniciarTcp(c.porta), c.porta);
    EXPECT_EQ(vm.Run(c.endereco), 0);
    EXPECT_TRUE(c.transporte->IsOpen());
    EXPECT_EQ(vm.Halt(c.endereco), 0);
    EXPECT_EQ(c.servidor->ConexoesAceitas(), 1); // kept from then on

    // After Close nothing connects until the next Open.
    EXPECT_TRUE(c.transporte->Close());
    EXPECT_EQ(vm.Run(c.endereco), 100);
    EXPECT_EQ(c.servidor->ConexoesAceitas(), 1);
}

TEST(GatewayModbusTcpTest, OpenQueNaoConectaFalhaDentroDoTimeout) {
    // A port nobody listens on: refused at once.
    Conexao recusada(Via::TcpMantida);
    recusada.servidor.reset();
    EXPECT_FALSE(recusada.transporte->Open());
    EXPECT_FALSE(recusada.transporte->IsOpen());
    KyVMProtocolClass vm(recusada.transporte.get());
    EXPECT_EQ(vm.Run(recusada.endereco), 100);

    // A listener whose queue is full never completes the handshake: the configured time-out ends it.
    const int ouvinte = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tam = sizeof sa;
    ASSERT_EQ(::bind(ouvinte, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    ASSERT_EQ(::listen(ouvinte, 0), 0);
    ASSERT_EQ(::getsockname(ouvinte, reinterpret_cast<sockaddr*>(&sa), &tam), 0);
    std::vector<int> enchimento;
    for (int i = 0; i < 8; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        enchimento.push_back(s);
    }
    gatewaymodbustcp::KyInterfaceGatewayModbusTcp t;
    ASSERT_TRUE(Conexao::ConfigurarGateway(t, ntohs(sa.sin_port), true, 300));
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_FALSE(t.Open());
    const auto duracao = std::chrono::steady_clock::now() - inicio;
    EXPECT_GE(duracao, milliseconds(250));
    EXPECT_LT(duracao, milliseconds(2000));
    for (int s : enchimento)
        ::close(s);
    ::close(ouvinte);
}

// ---- Modbus RTU

TEST(SerialModbusTest, AjustesDaLinha) {
    struct {
        std::uint32_t baud, paridade, stop;
        speed_t velocidade;
        bool cstopb, parenb;
    } casos[] = {
        {19200, 0, 1, B19200, false, false},
        {4800, 2, 0, B9600, true, true}, // unknown speed: 9600; stop bits other than 1: two
        {115200, 1, 3, B115200, true, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.baud);
        Conexao c(Via::Rtu);
        serialmodbus::Configuracao config;
        config.Baud = k.baud;
        config.Paridade = k.paridade;
        config.StopBits = k.stop;
        config.TimeoutMs = kTimeoutTesteMs;
        std::uint8_t bloco[serialmodbus::kTamanhoBloco];
        serialmodbus::EscreverBloco(config, bloco);
        ASSERT_TRUE(c.transporte->SetConfig(bloco, sizeof bloco));
        ASSERT_TRUE(c.transporte->Open());
        termios t{};
        ASSERT_TRUE(c.servidor->LinhaRtu(t));
        EXPECT_EQ(cfgetospeed(&t), k.velocidade);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, k.cstopb);
        // A pseudo-terminal keeps no parity bit in its flags, but the input check shows it.
        EXPECT_EQ((t.c_iflag & INPCK) != 0, k.parenb);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        KyVMProtocolClass vm(c.transporte.get());
        EXPECT_EQ(vm.Run(c.endereco), 0);
    }
}

// A port that does not open says why, naming it; the requests then fail with the transport status.
TEST(SerialModbusTest, PortaQueNaoAbreDizPorQue) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const std::string arquivo = pasta.filePath("nao-e-terminal").toStdString();
    QFile f(QString::fromStdString(arquivo));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const struct {
        std::string dispositivo;
        std::string erro; // the start of it
    } casos[] = {
        {"/dev/nao-existe-dravik", "A porta serial COM1 (/dev/nao-existe-dravik) não existe."},
        // A regular file takes no terminal's settings (ENOTTY): said in words, not by its number.
        {arquivo,
         "A porta serial COM1 (" + arquivo +
             ") não abriu: Operação imprópria para o arquivo ou dispositivo (não é um terminal nem uma "
             "porta serial)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dispositivo);
        serialmodbus::KyInterfaceSerialModbusSerial t;
        std::uint8_t bloco[serialmodbus::kTamanhoBloco];
        serialmodbus::EscreverBloco(serialmodbus::Configuracao{}, bloco);
        ASSERT_TRUE(t.SetConfig(bloco, sizeof bloco));
        t.DefinirDispositivo(c.dispositivo);
        EXPECT_FALSE(t.Open());
        EXPECT_FALSE(t.IsOpen());
        EXPECT_EQ(std::string(t.ErroAbertura()).substr(0, c.erro.size()), c.erro);
        KyVMProtocolClass vm(&t);
        EXPECT_EQ(vm.Run(1), 100);
    }
}

TEST(SerialModbusTest, APortaSegueODispositivoDasConfiguracoesDoUsuario) {
    // The block keeps COM3; the user's settings say which device that is: a stable by-id link.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    PastasUsuario pastas;
    ASSERT_TRUE(pastas.Valida());
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(3), "/dev/ttyS2");

    sim::ControladorSimulado controlador;
    sim::ServidorSimulado servidor(controlador);
    const std::string terminal = servidor.IniciarRtu();
    ASSERT_FALSE(terminal.empty());
    const std::string link = pasta.filePath("usb-Adaptador_RS485_A1-if00-port0").toStdString();
    serialmodbus::KyInterfaceSerialModbusSerial t;
    serialmodbus::Configuracao config;
    config.Porta = 3;
    config.TimeoutMs = kTimeoutTesteMs;
    std::uint8_t bloco[serialmodbus::kTamanhoBloco];
    serialmodbus::EscreverBloco(config, bloco);
    ASSERT_TRUE(t.SetConfig(bloco, sizeof bloco));
    t.DefinirEsperas(milliseconds(1), milliseconds(10), kSeguinteRtuTeste);
    ASSERT_EQ(::symlink(terminal.c_str(), link.c_str()), 0);
    ASSERT_TRUE(serialmodbus::PortasSeriais::Gravar(3, link));
    // Beside the program's settings file.
    EXPECT_EQ(serialmodbus::PortasSeriais::Arquivo(),
              QDir(PastasUsuario::Configuracao()).filePath("PortasSeriais.ini").toStdString());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(serialmodbus::PortasSeriais::Arquivo())));
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(3), link);
    ASSERT_TRUE(t.Open()) << t.ErroAbertura();
    KyVMProtocolClass vm(&t);
    KYVM_ID id;
    EXPECT_EQ(vm.ReadID(1, &id), 0);
    t.Close();

    // The adapter unplugged: its link is gone, and the error names the port and the device.
    ::unlink(link.c_str());
    EXPECT_FALSE(t.Open());
    EXPECT_EQ(t.ErroAbertura(), "A porta serial COM3 (" + link + ") não existe.");
    EXPECT_EQ(vm.ReadID(1, &id), 100);
}

// A file only at the place an earlier version kept it is read there, and taken over by the first
// choice made; after that the settings' folder is the one read and written, and nothing chosen
// there is lost.
TEST(SerialModbusTest, EscolhasDoLugarAntigoNaoSePerdem) {
    PastasUsuario pastas;
    ASSERT_TRUE(pastas.Valida());
    ASSERT_TRUE(QDir().mkpath(pastas.DadosAntigos()));
    {
        QSettings antigo(pastas.DadosAntigos() + "/PortasSeriais.ini", QSettings::IniFormat);
        antigo.setValue("Portas/COM5", "/dev/serial/by-id/usb-Antigo-if00-port0");
    }
    const QString novo = QString::fromStdString(serialmodbus::PortasSeriais::Arquivo());
    EXPECT_FALSE(QFile::exists(novo));
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(5), "/dev/serial/by-id/usb-Antigo-if00-port0");
    EXPECT_FALSE(QFile::exists(novo)) << "a read wrote";

    // A choice made now is kept beside the old one, in the new place only.
    ASSERT_TRUE(serialmodbus::PortasSeriais::Gravar(6, "/dev/ttyUSB1"));
    ASSERT_TRUE(QFile::remove(pastas.DadosAntigos() + "/PortasSeriais.ini"));
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(5), "/dev/serial/by-id/usb-Antigo-if00-port0");
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(6), "/dev/ttyUSB1");

    // The first choice made where the old file is still the only one takes it over as well.
    PastasUsuario outras;
    ASSERT_TRUE(QDir().mkpath(outras.DadosAntigos()));
    {
        QSettings antigo(outras.DadosAntigos() + "/PortasSeriais.ini", QSettings::IniFormat);
        antigo.setValue("Portas/COM2", "/dev/ttyACM0");
    }
    ASSERT_TRUE(serialmodbus::PortasSeriais::Gravar(1, "/dev/ttyUSB0"));
    QSettings s(QString::fromStdString(serialmodbus::PortasSeriais::Arquivo()), QSettings::IniFormat);
    EXPECT_EQ(s.value("Portas/COM2").toString(), "/dev/ttyACM0");
    EXPECT_EQ(s.value("Portas/COM1").toString(), "/dev/ttyUSB0");
}
