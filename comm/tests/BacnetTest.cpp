// What only BACnet/IP has, against the simulated controller (its commands, clock and faults are rows
// of the transport table): invoke ids, binding and routing as the controller sees them, attempts,
// and the traffic decoded by tshark.

#include "Conexao.h"
#include "KyVMProtocolClass.h"
#include "Pcap.h"

#include <DataFixa.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using sim::FalhaBacnet;
using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;
using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// The bytes step by 7 and wrap at 256: from seed 3 they run 3, 10, 17 and so on, index 36 gives
// 255 and index 37 gives 6. Since 7 is odd, no value repeats within 256 bytes, so a shifted or
// swapped byte shows in a comparison.
Bytes Padrao(std::size_t n, std::uint8_t semente) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(semente + 7 * i);
    return b;
}

// Each TEST_P of this fixture runs once per via listed at the instantiation, on a fresh simulator
// and an opened transport, so invoke ids and the log start from zero in each test.
class Bacnet : public testing::TestWithParam<Via> {
protected:
    void SetUp() override {
        c = std::make_unique<Conexao>(GetParam());
        // Conexao returns early when its server gets no port, leaving the transport null; checking
        // in this order names the step that failed, and a failed ASSERT here keeps the test body
        // from running.
        ASSERT_NE(c->porta, 0);
        ASSERT_NE(c->transporte, nullptr);
        ASSERT_TRUE(c->configurado);
        ASSERT_TRUE(c->transporte->Open());
        vm = std::make_unique<KyVMProtocolClass>(c->transporte.get());
        vm->DefinirEsperaErase(milliseconds(0));
    }

    // The order matters: members are destroyed in reverse, so vm, which was given a raw pointer to
    // the transport, goes before the Conexao that owns it.
    std::unique_ptr<Conexao> c;
    std::unique_ptr<KyVMProtocolClass> vm;
};

} // namespace

TEST_P(Bacnet, IdsDeInvocacaoDaoAVolta) {
    KYVM_STATUS st;
    // One read more than a one-byte invoke id can count: requests 0 to 255 use each id once, and
    // the 257th starts again at 0. Binding traffic adds no entry to the controller's log, so index
    // and request number agree.
    for (int i = 0; i < 257; ++i)
        ASSERT_EQ(vm->ReadSTATUS(kInstanciaTeste, &st), 0) << i;
    const auto log = c->controlador.Log();
    ASSERT_EQ(log.size(), 257u);
    EXPECT_EQ(log[255].Transacao, 255);
    EXPECT_EQ(log[256].Transacao, 0);
}

INSTANTIATE_TEST_SUITE_P(Via, Bacnet, testing::Values(Via::Bacnet, Via::BacnetRoteador),
                         [](const auto& info) { return std::string(NomeVia(info.param)); });

// ---- binding, routing, attempts

TEST(BacnetVinculo, TresFalhasEsquecemODispositivo) {
    // With one attempt per call, each injected silence fails exactly one call, so failures can be
    // counted call by call.
    Conexao c(Via::Bacnet, kTimeoutTesteMs, 1);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte.get());
    KYVM_STATUS st;
    ASSERT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    EXPECT_TRUE(c.Bacnet()->Vinculado(kInstanciaTeste));
    c.servidorBacnet->Injetar(FalhaBacnet::Silencio, {3});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
        EXPECT_TRUE(c.Bacnet()->Vinculado(kInstanciaTeste)) << i;
    }
    // The third failure in a row drops the binding. Forgetting sends nothing by itself, so the
    // Who-Is count is still 1 right after it.
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
    EXPECT_FALSE(c.Bacnet()->Vinculado(kInstanciaTeste));
    EXPECT_EQ(c.servidorBacnet->WhoIsRecebidos(), 1);
    // The fourth begins with a new Who-Is.
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    EXPECT_EQ(c.servidorBacnet->WhoIsRecebidos(), 2);
}

TEST(BacnetVinculo, UmaRespostaZeraAsFalhas) {
    Conexao c(Via::Bacnet, kTimeoutTesteMs, 1);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte.get());
    KYVM_STATUS st;
    // Six calls fail in all, but never three in a row. If a success did not reset the count, the
    // first failure of the second round would be the third, and the rebinding would raise the
    // Who-Is count to 2.
    for (int i = 0; i < 3; ++i) {
        c.servidorBacnet->Injetar(FalhaBacnet::Silencio, {2});
        EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
        EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
        EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    }
    EXPECT_EQ(c.servidorBacnet->WhoIsRecebidos(), 1);
}

TEST(BacnetVinculo, IAmAlheioNaoMoveODispositivo) {
    Conexao c(Via::Bacnet);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte.get());
    KYVM_STATUS st;
    ASSERT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    // Another host claims the bound instance; the next request still reaches the controller.
    Bytes iam = bacnet::CabecalhoNpdu(false, nullptr);
    const Bytes a = bacnet::IAm(kInstanciaTeste, bacnet::kVendorId);
    iam.insert(iam.end(), a.begin(), a.end());
    c.servidorBacnet->EnviarComoIntruso(bacnet::Bvlc(bacnet::kBvlcUnicast, iam), 0x7F000001, c.porta);
    std::this_thread::sleep_for(milliseconds(20)); // let the datagram land before the request
    const auto inicio = Relogio::now();
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    // Status 0 alone would not prove the point: a first attempt sent to the wrong host could time
    // out and a retry still succeed. Finishing within one timeout shows that the first attempt was
    // answered.
    EXPECT_LT(Relogio::now() - inicio, milliseconds(kTimeoutTesteMs));
    EXPECT_EQ(c.controlador.TamanhoLog(), 2u);
}

TEST(BacnetVinculo, SemTentativasNadaSai) {
    Conexao c(Via::Bacnet, kTimeoutTesteMs, 0);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte.get());
    KYVM_STATUS st;
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
    // TimeSync answers 0 even though nothing was sent, so its result does not tell whether a
    // datagram left. The empty traffic shows that not even a Who-Is went out.
    EXPECT_EQ(vm.TimeSync(kInstanciaTeste), 0);
    EXPECT_TRUE(c.servidorBacnet->Trafego().empty());
}

TEST(BacnetVinculo, RoteadorQueNaoResponde) {
    // Each attempt asks for the router again and waits for it as long as the object says.
    Conexao c(Via::BacnetRoteador);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte.get());
    // Three faults match the three default attempts, so the first read uses them all up and the
    // read at the end finds the router again.
    c.servidorBacnet->Injetar(FalhaBacnet::SemIAmRouter, {3});
    KYVM_STATUS st;
    const auto inicio = Relogio::now();
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
    const auto duracao = Relogio::now() - inicio;
    // Three waits of 150 ms make 450 ms, and the ceiling is 850 ms. If each attempt also spent the
    // 150 ms request timeout, the total would reach 900 ms and fail.
    EXPECT_GE(duracao, kEsperaRoteadorTeste * 3);
    EXPECT_LT(duracao, kEsperaRoteadorTeste * 3 + milliseconds(400));
    EXPECT_EQ(c.servidorBacnet->WhoIsRouterRecebidos(), 3);
    EXPECT_EQ(c.servidorBacnet->WhoIsRecebidos(), 1); // the device stayed bound
    EXPECT_EQ(c.controlador.TamanhoLog(), 0u);
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
}

TEST(BacnetVinculo, DifusaoDaInterface) {
    using bacnetudp::EnderecoDifusao;
    const std::vector<bacnetudp::InterfaceRede> lista = {{0x7F000001, 0xFF000000}, {0xC0A80A05, 0xFFFFFF00}};
    EXPECT_EQ(EnderecoDifusao("127.0.0.1", lista), 0x7FFFFFFFu);
    EXPECT_EQ(EnderecoDifusao("192.168.10.5", lista), 0xC0A80AFFu);
    EXPECT_EQ(EnderecoDifusao("", lista), 0xFFFFFFFFu);
    EXPECT_EQ(EnderecoDifusao("10.0.0.1", lista), 0xFFFFFFFFu);
    EXPECT_EQ(EnderecoDifusao("nada", lista), 0xFFFFFFFFu);
    // The real interface list knows loopback.
    EXPECT_EQ(EnderecoDifusao("127.0.0.1", bacnetudp::InterfacesLocais()), 0x7FFFFFFFu);
    Conexao c(Via::Bacnet);
    ASSERT_TRUE(c.transporte->Open());
    EXPECT_EQ(c.Bacnet()->Difusao(), 0x7FFFFFFFu);
    EXPECT_TRUE(c.transporte->Close());
    EXPECT_FALSE(c.transporte->IsOpen());
    EXPECT_TRUE(c.transporte->Open()); // opens again
}

// ---- an independent decoder

namespace {

// Returns only what the command writes to standard output. A command that cannot run gives an
// empty text, which the caller notices by counting lines.
std::string Executar(const std::string& comando) {
    std::string saida;
    if (FILE* p = ::popen(comando.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            saida.append(buffer, n);
        ::pclose(p);
    }
    return saida;
}

// Counts newlines; tshark prints one line per frame here, so the result is a number of frames.
std::size_t Linhas(const std::string& s) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

} // namespace

TEST(BacnetTshark, TrafegoDecodificadoSemErros) {
    // Datagrams and ports are gathered outside the loop because each Conexao, with its server, is
    // gone at the end of its round.
    std::vector<DatagramaPcap> trafego;
    std::vector<std::uint16_t> portas;
    for (Via via : {Via::Bacnet, Via::BacnetRoteador}) {
        Conexao c(via);
        ASSERT_TRUE(c.configurado);
        ASSERT_TRUE(c.transporte->Open());
        KyVMProtocolClass vm(c.transporte.get());
        vm.DefinirEsperaErase(milliseconds(0));
        KYVM_ID id;
        EXPECT_EQ(vm.ReadID(kInstanciaTeste, &id), 0);
        const Bytes bloco = Padrao(256, 3);
        EXPECT_EQ(vm.WritePMEMBlock(kInstanciaTeste, 0, bloco.data(), 256), 0);
        Bytes lido(256);
        EXPECT_EQ(vm.ReadPMEM(kInstanciaTeste, 0, 256, lido.data()), 0);
        c.Bacnet()->DefinirRelogio(teste::DataFixa);
        vm.TimeSync(kInstanciaTeste);
        // Each fault hits one request only, and the transport has three attempts. A result of 100
        // therefore shows that an error, reject or abort ends the call, since a retry would have
        // succeeded.
        for (FalhaBacnet f : {FalhaBacnet::Erro, FalhaBacnet::Rejeitar, FalhaBacnet::Abortar}) {
            c.servidorBacnet->Injetar(f, {1});
            EXPECT_EQ(vm.Run(kInstanciaTeste), 100);
        }
        // A time synchronisation gets no reply, so TimeSync may return before the simulator has
        // received it. Polling for up to two seconds keeps the datagram from missing the capture.
        const auto limite = Relogio::now() + std::chrono::seconds(2);
        while (c.servidorBacnet->Relogios().empty() && Relogio::now() < limite)
            std::this_thread::sleep_for(milliseconds(2));
        for (const sim::DatagramaBacnet& d : c.servidorBacnet->Trafego())
            trafego.push_back({d.OrigemIp, d.OrigemPorta, d.DestinoIp, d.DestinoPorta, d.Dados});
        // tshark has to be told which UDP ports carry BACnet/IP, and each connection brings its
        // own.
        portas.push_back(c.porta);
    }
    ASSERT_GT(trafego.size(), 20u);
    const std::string arquivo =
        (std::filesystem::temp_directory_path() / ("dravik-bacnet-" + std::to_string(::getpid()) + ".pcap"))
            .string();
    ASSERT_TRUE(EscreverPcap(arquivo, trafego));
    std::string base = "tshark -n -r '" + arquivo + "'";
    for (std::uint16_t p : portas)
        base += " -d udp.port==" + std::to_string(p) + ",bvlc";
    // Every frame is BACnet/IP; the application layer decodes wherever there is one.
    const std::string todos = Executar(base + " -T fields -e frame.number 2>/dev/null");
    // This must hold before the checks below: a tshark that fails also prints nothing, which the
    // search for problems would take as a good result.
    ASSERT_EQ(Linhas(todos), trafego.size()) << "tshark missing or unreadable capture";
    EXPECT_EQ(Linhas(Executar(base + " -Y bvlc -T fields -e frame.number 2>/dev/null")), trafego.size());
    const std::string apdus = Executar(base + " -Y bacapp -T fields -e bacapp.type 2>/dev/null");
    // Only a majority is asked for, because router discovery travels as network layer messages,
    // which have no application part.
    EXPECT_GT(Linhas(apdus), trafego.size() / 2);
    const std::string problemas =
        Executar(base + " -Y '_ws.malformed || _ws.expert.severity >= 0x00800000' -T fields -e frame.number "
                        "-e _ws.col.Info 2>/dev/null");
    EXPECT_EQ(problemas, "") << problemas;
    // The private transfers carry the system's vendor and service numbers.
    const std::string privados =
        Executar(base + " -Y 'bacapp.confirmed_service == 18' -T fields -e frame.number 2>/dev/null");
    EXPECT_GE(Linhas(privados), 8u);
    std::filesystem::remove(arquivo);
}
