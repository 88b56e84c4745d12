// The interface packages the settings registered as the session's transport source: a real
// transport package, loaded by file name from the program's "Interfaces" and configured with its
// saved block, reaches a simulated controller on loopback; other names are refused with the text
// the user sees.

#include "FonteInterfacesOpcoes.h"
#include "DebugExe.h"
#include "ErroSessao.h"
#include "ImagemTeste.h"
#include "PastasUsuario.h"
#include "SessaoTeste.h"

#include <Ajudantes.h>
#include <ControladorSimulado.h>
#include <KyInterfaceGatewayModbusTcp.h>
#include <KyInterfaceSerialModbusSerial.h>
#include <ModbusConstantes.h>
#include <Opcoes.h>
#include <PortasSeriais.h>
#include <ServidorSimulado.h>
#include <Textos.h>

namespace {

// A program folder whose "Interfaces" holds the gateway transport of the build and two test
// packages: one without _CreateInterface, one whose _CreateInterface gives nothing.
class FonteInterfacesOpcoesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString interfaces = tmp.path() + "/Interfaces";
        QDir().mkpath(interfaces);
        ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_DIST_DIR "/Interfaces/GatewayModbusTcp.so"),
                                interfaces + "/GatewayModbusTcp.so"));
        CopiarPacote("Interfaces", "InterfaceSemCREATE.so", interfaces);
        CopiarPacote("Interfaces", "InterfaceTeste.so", interfaces);
        opcoes = std::make_unique<Opcoes>(tmp.path());
        ASSERT_EQ(opcoes->GetNumInterfaces(), 3);
    }

    DialogosRoteiro dialogos;
    QTemporaryDir tmp;
    std::unique_ptr<Opcoes> opcoes;
};

TEST_F(FonteInterfacesOpcoesTest, RegisteredPackageCarriesTheSessionWithItsSavedBlock) {
    sim::ControladorSimulado controlador;
    sim::ServidorSimulado servidor(controlador, 1);
    const std::uint16_t porta = servidor.IniciarTcp();
    ASSERT_NE(porta, 0);
    gatewaymodbustcp::Configuracao c;
    c.Gateway = 0x7F000001;
    c.Porta = porta;
    c.TimeoutMs = 500;
    InterfaceConfig* cfg = opcoes->GetInterfaceConfig("GatewayModbusTcp");
    ASSERT_NE(cfg, nullptr);
    cfg->dados.assign(gatewaymodbustcp::kTamanhoBloco, 0);
    gatewaymodbustcp::EscreverBloco(c, cfg->dados.data());

    // The session reaches the controller through the package and finds another program there.
    FonteInterfacesOpcoes fonte(opcoes.get());
    DebugExe exe(&fonte);
    const ProjetoSessao p = teste::ProjetoCentral(tmp.path(), QStringLiteral("GatewayModbusTcp"));
    try {
        exe.Conectar(p);
        ADD_FAILURE();
    } catch (const ErroSessao& e) {
        EXPECT_EQ(e.Texto(), Texto(textos::kExecutavelDiferente));
    }
    EXPECT_EQ(exe.GetId()->FirmwareVersion, "3.14");
    std::vector<std::uint8_t> comandos;
    for (const auto& r : controlador.Log()) {
        EXPECT_EQ(r.Transporte, 'T');
        EXPECT_EQ(r.Funcao, modbus::kFuncVM);
        comandos.push_back(r.Dados.at(0));
    }
    EXPECT_EQ(comandos, (std::vector<std::uint8_t>{kyvm::cmdReadID, kyvm::cmdReadPMEM}));
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST_F(FonteInterfacesOpcoesTest, OtherNamesAreRefusedWithTheirText) {
    FonteInterfacesOpcoes fonte(opcoes.get());
    struct Caso {
        const char* nome;
        const char* texto; // as the download's status shows it
    };
    // UdpModbus is a package of the build, but not of this program's settings.
    for (const Caso& c :
         {Caso{"UdpModbus", "Interface 'UdpModbus' não está instalada na pasta Interfaces."},
          Caso{"../Interfaces/GatewayModbusTcp",
               "Interface '../Interfaces/GatewayModbusTcp' não está instalada na pasta Interfaces."},
          Caso{"", "Interface '' não está instalada na pasta Interfaces."},
          Caso{"InterfaceSemCREATE", "Erro: _CreateInterface inexistente em 'InterfaceSemCREATE.so'."},
          Caso{"InterfaceTeste", "Erro: interface 'InterfaceTeste.so' não foi criada."}}) {
        try {
            fonte.Criar(c.nome);
            ADD_FAILURE() << c.nome;
        } catch (const ErroSessao& e) {
            EXPECT_EQ(e.Texto(), QString::fromUtf8(c.texto)) << c.nome;
        }
    }
    EXPECT_TRUE(dialogos.caixas.empty());
}

// The serial device the user chose for a port is gone: connecting and downloading through the
// package say so beside their own message, naming the port and the device.
TEST(FonteInterfacesOpcoesSerial, DispositivoQueSumiuENomeadoNaMensagem) {
    DialogosRoteiro dialogos;
    PastasUsuario pastas;
    QTemporaryDir tmp;
    ASSERT_TRUE(pastas.Valida() && tmp.isValid());
    const QString interfaces = tmp.path() + "/Interfaces";
    QDir().mkpath(interfaces);
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_DIST_DIR "/Interfaces/SerialModbus.so"),
                            interfaces + "/SerialModbus.so"));
    Opcoes opcoes(tmp.path());
    InterfaceConfig* cfg = opcoes.GetInterfaceConfig("SerialModbus");
    ASSERT_NE(cfg, nullptr);
    serialmodbus::Configuracao c;
    c.Porta = 7;
    c.TimeoutMs = 50;
    cfg->dados.assign(serialmodbus::kTamanhoBloco, 0);
    serialmodbus::EscreverBloco(c, cfg->dados.data());
    const std::string adaptador = tmp.filePath("usb-Adaptador_RS485_A1-if00-port0").toStdString();
    ASSERT_TRUE(serialmodbus::PortasSeriais::Gravar(7, adaptador));
    const QString porque = QString::fromStdString("A porta serial COM7 (" + adaptador + ") não existe.");

    FonteInterfacesOpcoes fonte(&opcoes);
    DebugExe exe(&fonte);
    exe.DefinirEsperas(teste::EsperasCurtas());
    const ProjetoSessao p = teste::ProjetoCentral(tmp.path(), QStringLiteral("SerialModbus"));
    teste::ConectarEBaixarFalham(exe, p, porque);
    exe.Limpar();
    EXPECT_TRUE(dialogos.caixas.empty());
}

} // namespace
