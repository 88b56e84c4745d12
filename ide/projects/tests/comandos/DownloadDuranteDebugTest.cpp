// A download asked for while a debug session holds the controller link: over BACnet/IP and Modbus
// UDP every link is a transport of its own on the same local port, as the interface packages make
// them, against the simulated controller on loopback.

#include <boost/asio/ip/udp.hpp>

#include <gmock/gmock.h>

#include "ApoioComandos.h"
#include "Caminhos.h"
#include "ListaMensagens.h"
#include "Textos.h"

using namespace teste;
using testing::ElementsAre;

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// A UDP port free on loopback now.
std::uint16_t PortaLivre() {
    boost::asio::io_context io;
    boost::asio::ip::udp::socket s(
        io, boost::asio::ip::udp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), 0));
    return s.local_endpoint().port();
}

// Each session gets a new transport with the one saved configuration, as the packages give them.
class FonteNova : public FonteInterface {
public:
    explicit FonteNova(std::function<std::unique_ptr<KyInterface>()> criar) : criar_(std::move(criar)) {}
    std::unique_ptr<TransporteSessao> Criar(const QString&) override {
        struct Proprio : TransporteSessao {
            std::unique_ptr<KyInterface> t;
            ~Proprio() override {
                if (t->IsOpen())
                    t->Close();
            }
            KyInterface* Get() const override { return t.get(); }
        };
        auto p = std::make_unique<Proprio>();
        p->t = criar_();
        return p;
    }

private:
    std::function<std::unique_ptr<KyInterface>()> criar_;
};

// The download status dialog: runs the sequence to its end and keeps each row's last status.
class JanelasComDownload : public JanelasGravadas {
public:
    void MostrarStatusDownload(SequenciaDownload& s) override {
        JanelasGravadas::MostrarStatusDownload(s);
        linhas = QStringList(static_cast<int>(s.Linhas().size()));
        bool terminou = false;
        s.Iniciar({{}, [&](int i, const QString& t, int) { linhas[i] = t; }, [&] { terminou = true; }});
        EXPECT_TRUE(EsperarAte([&] { return terminou; }, 60000));
    }
    QStringList linhas;
};

class DownloadDuranteDebug : public ComComandos, public ::testing::WithParamInterface<Via> {
protected:
    DownloadDuranteDebug() {
        // Another suite of this program may have left the program's folder elsewhere.
        DefinirPastaPrograma(PastaProgramaTeste());
        conexao = std::make_unique<Conexao>(GetParam());
        conexao->controlador.DefinirModulo("MBSL", 2);
        local = EhBacnet(GetParam()) ? conexao->porta : PortaLivre();
        const std::uint16_t remota = conexao->porta;
        nova = std::make_unique<FonteNova>(
            [via = GetParam(), local = local, remota]() -> std::unique_ptr<KyInterface> {
                if (EhBacnet(via)) {
                    auto t = std::make_unique<bacnetudp::KyInterfaceBacnetUdp>();
                    bacnetudp::Configuracao c;
                    c.TimeoutMs = kTimeoutTesteMs;
                    c.PortaLocal = local;
                    c.Interface = "127.0.0.1";
                    std::uint8_t bloco[bacnetudp::kTamanhoBloco];
                    bacnetudp::EscreverBloco(c, bloco);
                    t->SetConfig(bloco, sizeof bloco);
                    return t;
                }
                auto t = std::make_unique<udpmodbus::KyInterfaceUdpModbus>();
                udpmodbus::Configuracao c;
                c.TimeoutMs = kTimeoutTesteMs;
                c.PortaLocal = local;
                c.Interface = "127.0.0.1";
                std::uint8_t bloco[udpmodbus::kTamanhoBloco];
                udpmodbus::EscreverBloco(c, bloco);
                t->DefinirPortaRemota(remota);
                t->SetConfig(bloco, sizeof bloco);
                return t;
            });
        GrupoProjetos::DefinirCriadorDebug([this] {
            auto e = std::make_unique<DebugExe>(nova.get());
            e->DefinirEsperas(EsperasCurtas());
            return e;
        });
    }

    std::uint16_t local = 0; // the port every link of the interface binds on loopback
    std::unique_ptr<FonteNova> nova;
    JanelasComDownload comDownload; // installed after the fixture's own recorder: this one answers
};

// The session ends first, and says so; the download then has the port and the controller answers.
TEST_P(DownloadDuranteDebug, TheSessionLetsGoOfTheLinkAndTheDownloadReachesTheController) {
    ExeRoteiro* e = Exe("Caldeira");
    grupo.IniciarDebug(e);
    ASSERT_TRUE(Aguardar());
    ASSERT_TRUE(dialogos.caixas.empty()) << dialogos.caixas.front().texto.toStdString();
    ASSERT_TRUE(EsperarAte([&] { return grupo.GetDebug() && comDownload.estados.contains("conectado"); }));

    comDownload.estados.clear();
    grupo.Download(e, false);
    ASSERT_TRUE(Aguardar());
    ASSERT_EQ(comDownload.downloads.size(), 1u);
    EXPECT_THAT(comDownload.linhas, ElementsAre(Texto(textos::kOk)));
    EXPECT_EQ(grupo.GetDebug(), nullptr);
    EXPECT_EQ(comDownload.conexao, U("Desconectado"));
    EXPECT_THAT(comDownload.estados, ElementsAre("desconectado"));
    EXPECT_TRUE(Textos().contains(U("Sessão de debug desconectada para o download.")))
        << Textos().join(u'|').toStdString();
    EXPECT_TRUE(dialogos.caixas.empty());
}

// Another program holds the local port: the row says why the controller was not reached.
TEST_P(DownloadDuranteDebug, ALinkThatCannotOpenSaysWhyInTheRow) {
    ExeRoteiro* e = Exe("Caldeira");
    boost::asio::io_context io;
    boost::asio::ip::udp::socket ocupante(
        io, boost::asio::ip::udp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), local));
    grupo.Download(e, false);
    ASSERT_TRUE(Aguardar());
    ASSERT_EQ(comDownload.downloads.size(), 1u);
    EXPECT_THAT(comDownload.linhas,
                ElementsAre(Texto(textos::kSemComunicacao) + U("\nA porta UDP local 127.0.0.1:") +
                            QString::number(local) + U(" não abriu: Address already in use.")));
}

INSTANTIATE_TEST_SUITE_P(Via, DownloadDuranteDebug, testing::Values(Via::Bacnet, Via::Udp),
                         [](const auto& info) { return std::string(NomeVia(info.param)); });

} // namespace
