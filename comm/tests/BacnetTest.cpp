// Every VM command over BACnet/IP against the simulated controller, directly and through a
// router; each injected fault ending in its documented result within its deadline; binding,
// routing and invoke ids as the controller sees them; and the traffic decoded by tshark.

#include "ConexaoBacnet.h"
#include "KyVMProtocolClass.h"
#include "Pcap.h"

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

constexpr std::uint16_t kRedeRemota = 5;

Bytes Padrao(std::size_t n, std::uint8_t semente) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(semente + 7 * i);
    return b;
}

std::tm Quando() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_wday = 2;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    return t;
}

const char* NomeRede(std::uint16_t rede) {
    return rede == 0 ? "Direto" : "PorRoteador";
}

class Bacnet : public testing::TestWithParam<std::uint16_t> {
protected:
    void SetUp() override {
        c = std::make_unique<ConexaoBacnet>(GetParam());
        ASSERT_TRUE(c->pacote.Carregado()) << c->pacote.Caminho();
        ASSERT_NE(c->porta, 0);
        ASSERT_NE(c->transporte, nullptr);
        ASSERT_TRUE(c->configurado);
        ASSERT_TRUE(c->transporte->Open());
        vm = std::make_unique<KyVMProtocolClass>(c->transporte);
        vm->DefinirEsperaErase(milliseconds(0));
    }

    std::unique_ptr<ConexaoBacnet> c;
    std::unique_ptr<KyVMProtocolClass> vm;
};

} // namespace

TEST_P(Bacnet, TodosOsComandos) {
    const unsigned a = kInstanciaTeste;
    auto& ctrl = c->controlador;
    ctrl.DefinirModulo("BACN", 4);

    KYVM_ID id;
    ASSERT_EQ(vm->ReadID(a, &id), 0);
    EXPECT_EQ(id.EquipmentId, ctrl.Id().EquipId);
    EXPECT_EQ(id.FirmwareVersion, ctrl.Id().Firmware);
    EXPECT_EQ(id.ConfigSize, ctrl.Id().TamanhoConfig);

    // Whole 256-byte program blocks fit in one private transfer.
    EXPECT_EQ(vm->ResetVM(a, false), 0);
    EXPECT_EQ(vm->ErasePMEM(a), 0);
    const Bytes bloco = Padrao(256, 1);
    EXPECT_EQ(vm->WritePMEMBlock(a, 0x100, bloco.data(), 256), 0);
    EXPECT_EQ(ctrl.PMEM(0x100, 256), bloco);
    Bytes lido(256);
    EXPECT_EQ(vm->ReadPMEM(a, 0x100, 256, lido.data()), 0);
    EXPECT_EQ(lido, bloco);
    EXPECT_EQ(vm->ReadPMEM(a, ctrl.Id().TamanhoPMEM - 4, 8, lido.data()), 4);

    EXPECT_EQ(vm->WriteDMEM(a, 0x10, 200, bloco.data()), 0);
    EXPECT_EQ(ctrl.DMEM(0x10, 200), Bytes(bloco.begin(), bloco.begin() + 200));
    EXPECT_EQ(vm->ReadDMEM(a, 0x10, 200, lido.data()), 0);
    EXPECT_EQ(Bytes(lido.begin(), lido.begin() + 200), Bytes(bloco.begin(), bloco.begin() + 200));
    EXPECT_EQ(vm->ReadDMEM(a, ctrl.Id().TamanhoDMEM, 1, lido.data()), 5);

    EXPECT_EQ(vm->Run(a), 0);
    KYVM_STATUS st;
    ASSERT_EQ(vm->ReadSTATUS(a, &st), 0);
    EXPECT_EQ(st.State, 1u);
    EXPECT_EQ(vm->Halt(a), 0);
    EXPECT_EQ(vm->Halt(a), 2);
    EXPECT_EQ(vm->Step(a), 0);
    KYVM_REGS regs;
    ASSERT_EQ(vm->ReadREGS(a, &regs), 0);
    EXPECT_EQ(regs.Regs[5], 0x500u);
    KYVM_DSTACKCELL celulas[3];
    ASSERT_EQ(vm->ReadDSTACK(a, 3, celulas), 0);
    EXPECT_EQ(celulas[2].Value, 0x1002u);
    std::uint32_t retorno[2];
    ASSERT_EQ(vm->ReadRSTACK(a, 2, retorno), 0);
    EXPECT_THAT(retorno, ElementsAre(0x2000u, 0x2001u));

    EXPECT_EQ(vm->SetHWBreakpoint(a, 0x104), 0);
    EXPECT_EQ(vm->ResetVM(a, true), 0);
    ASSERT_EQ(vm->ReadSTATUS(a, &st), 0);
    EXPECT_EQ(st.FirstWord, 0x104u);
    EXPECT_EQ(vm->ClearHWBreakpoint(a, 0), 0);
    std::uint8_t original = 0;
    EXPECT_EQ(vm->SetSWBreakpoint(a, 0x101, original), 0);
    EXPECT_EQ(original, bloco[1]);
    EXPECT_EQ(vm->ClearSWBreakpoint(a, 0x101, original), 0);
    EXPECT_EQ(ctrl.PMEM(0x101, 1)[0], bloco[1]);

    // The configuration block in blocks of 64 bytes, the transport's maximum.
    const unsigned maximo = c->transporte->MaxBlockSize();
    EXPECT_EQ(maximo, 64u);
    const Bytes config = Padrao(ctrl.Id().TamanhoConfig, 3);
    for (unsigned off = 0; off < config.size(); off += maximo)
        ASSERT_EQ(vm->WriteConfigBlock(a, off, static_cast<std::uint16_t>(maximo), config.data() + off), 0);
    EXPECT_EQ(vm->WriteConfigBlock(a, 0, static_cast<std::uint16_t>(maximo + 1), config.data()), 6);
    EXPECT_EQ(vm->ApplyConfigs(a), 0);
    EXPECT_EQ(ctrl.ConfigAplicada(), config);

    std::uint8_t versoes[2] = {0xEE, 0xEE};
    EXPECT_EQ(vm->ReadModulesVersions(a, {"BACN", "MBSL"}, versoes), 0);
    EXPECT_THAT(versoes, ElementsAre(4, 0));
    EXPECT_EQ(vm->ResetEQUIP(a), 0);
    ctrl.DefinirDebugHabilitado(false);
    EXPECT_EQ(vm->SetHWBreakpoint(a, 0), 3);

    // One Who-Is bound the device for the whole session; each request went out once, under the
    // next invoke id; through a router, one Who-Is-Router-To-Network found it.
    EXPECT_EQ(c->servidor.WhoIsRecebidos(), 1);
    EXPECT_EQ(c->servidor.WhoIsRouterRecebidos(), GetParam() == 0 ? 0 : 1);
    const auto log = ctrl.Log();
    ASSERT_FALSE(log.empty());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].Transporte, 'B');
        EXPECT_EQ(log[i].Transacao, i % 256) << i;
    }
}

TEST_P(Bacnet, SincronizaORelogio) {
    c->Bacnet()->DefinirRelogio(Quando);
    EXPECT_EQ(vm->TimeSync(kInstanciaTeste), 0);
    // Unconfirmed: wait for it to arrive, within a bound.
    const auto limite = Relogio::now() + std::chrono::seconds(2);
    while (c->servidor.Relogios().empty() && Relogio::now() < limite)
        std::this_thread::sleep_for(milliseconds(2));
    const auto relogios = c->servidor.Relogios();
    ASSERT_EQ(relogios.size(), 1u);
    EXPECT_EQ(relogios[0].tm_year, 124);
    EXPECT_EQ(relogios[0].tm_mon, 2);
    EXPECT_EQ(relogios[0].tm_mday, 5);
    EXPECT_EQ(relogios[0].tm_wday, 2);
    EXPECT_EQ(relogios[0].tm_hour, 14);
    EXPECT_EQ(relogios[0].tm_min, 7);
    EXPECT_EQ(relogios[0].tm_sec, 9);
    EXPECT_EQ(c->controlador.TamanhoLog(), 0u);
}

TEST_P(Bacnet, PedidoLongoDemaisNaoSai) {
    std::uint8_t* resposta = nullptr;
    unsigned n = 0;
    const Bytes grande(bacnet::kMaxRequisicaoVM + 1, 0);
    EXPECT_FALSE(c->transporte->Transaction(kInstanciaTeste, grande.data(),
                                            static_cast<unsigned>(grande.size()), &resposta, &n));
    EXPECT_FALSE(c->transporte->Transaction(bacnet::kInstanciaNenhuma, grande.data(), 1, &resposta, &n));
    EXPECT_TRUE(c->servidor.Trafego().empty());
    EXPECT_EQ(resposta, nullptr);
}

TEST_P(Bacnet, IdsDeInvocacaoDaoAVolta) {
    KYVM_STATUS st;
    for (int i = 0; i < 257; ++i)
        ASSERT_EQ(vm->ReadSTATUS(kInstanciaTeste, &st), 0) << i;
    const auto log = c->controlador.Log();
    ASSERT_EQ(log.size(), 257u);
    EXPECT_EQ(log[255].Transacao, 255);
    EXPECT_EQ(log[256].Transacao, 0);
}

INSTANTIATE_TEST_SUITE_P(Rede, Bacnet, testing::Values(std::uint16_t{0}, kRedeRemota),
                         [](const auto& info) { return std::string(NomeRede(info.param)); });

// ---- faults

namespace {

struct CasoBacnet {
    const char* nome;
    FalhaBacnet falha;
    int vezes;
    int esperado;
    int maxEsperas; // the deadline: this many time-outs at most (0: less than one)
    int pedidos;    // how many private transfers reached the controller
    int whoIs;      // how many Who-Is it heard
};

const CasoBacnet kCasosBacnet[] = {
    {"Nenhuma", FalhaBacnet::Nenhuma, 0, 0, 0, 1, 1},
    {"UmSilencio", FalhaBacnet::Silencio, 1, 0, 1, 2, 1},
    {"ControladorMudo", FalhaBacnet::Silencio, 3, 100, 3, 3, 1},
    {"Erro", FalhaBacnet::Erro, 1, 100, 0, 1, 1},
    {"Reject", FalhaBacnet::Rejeitar, 1, 100, 0, 1, 1},
    {"Abort", FalhaBacnet::Abortar, 1, 100, 0, 1, 1},
    {"InvokeAntigo", FalhaBacnet::InvokeAntigo, 1, 0, 1, 2, 1},
    {"SempreInvokeAntigo", FalhaBacnet::InvokeAntigo, 3, 100, 3, 3, 1},
    {"RespostaDeOutroEndereco", FalhaBacnet::OutraOrigem, 1, 0, 0, 1, 1},
    {"RespostaMalformada", FalhaBacnet::Malformado, 1, 0, 0, 1, 1},
    // With no I-Am each attempt sends its own Who-Is and waits it out.
    {"UmWhoIsSemResposta", FalhaBacnet::SemIAm, 1, 0, 1, 1, 2},
    {"DispositivoAusente", FalhaBacnet::SemIAm, 3, 100, 3, 0, 3},
    // An I-Am addressed to another network is dropped; one to every network is taken.
    {"IAmParaOutraRede", FalhaBacnet::IAmOutraRede, 1, 0, 1, 1, 2},
    {"IAmParaTodasAsRedes", FalhaBacnet::IAmGlobal, 1, 0, 0, 1, 1},
    // An I-Am for another instance, from another host, binds nothing.
    {"IAmDeOutraInstancia", FalhaBacnet::IAmAlheio, 3, 100, 3, 0, 3},
};

class FalhasBacnet : public testing::TestWithParam<std::tuple<std::uint16_t, CasoBacnet>> {};

void PrintTo(const CasoBacnet& caso, std::ostream* os) {
    *os << caso.nome;
}

} // namespace

TEST_P(FalhasBacnet, TerminaNoResultadoDentroDoPrazo) {
    const auto& [rede, caso] = GetParam();
    ConexaoBacnet c(rede);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte);
    c.controlador.EscreverDMEM(0, Padrao(1024, 5));
    c.servidor.Injetar(caso.falha, {caso.vezes});

    Bytes lido(16, 0xEE);
    const auto inicio = Relogio::now();
    const int resultado = vm.ReadDMEM(kInstanciaTeste, 0x40, 16, lido.data());
    const auto duracao = Relogio::now() - inicio;
    EXPECT_EQ(resultado, caso.esperado);
    EXPECT_EQ(static_cast<int>(c.controlador.TamanhoLog()), caso.pedidos);
    EXPECT_EQ(c.servidor.WhoIsRecebidos(), caso.whoIs);
    if (resultado == 0) {
        EXPECT_EQ(lido, c.controlador.DMEM(0x40, 16));
    } else {
        EXPECT_EQ(lido, Bytes(16, 0xEE));
    }
    // Through a router the first attempt also finds the router (answered at once).
    const auto limite = milliseconds(kTimeoutBacnetMs) * caso.maxEsperas +
                        milliseconds(kTimeoutBacnetMs) / 2 + milliseconds(400);
    EXPECT_LT(duracao, limite);
    if (caso.maxEsperas == 0) {
        EXPECT_LT(duracao, milliseconds(kTimeoutBacnetMs));
    }

    // The next request succeeds.
    Bytes depois(32);
    EXPECT_EQ(vm.ReadDMEM(kInstanciaTeste, 0x100, 32, depois.data()), 0);
    EXPECT_EQ(depois, c.controlador.DMEM(0x100, 32));
}

INSTANTIATE_TEST_SUITE_P(Rede, FalhasBacnet,
                         testing::Combine(testing::Values(std::uint16_t{0}, kRedeRemota),
                                          testing::ValuesIn(kCasosBacnet)),
                         [](const auto& info) {
                             return std::string(NomeRede(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).nome;
                         });

// ---- binding, routing, attempts

TEST(BacnetVinculo, TresFalhasEsquecemODispositivo) {
    ConexaoBacnet c(0, 1);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte);
    KYVM_STATUS st;
    ASSERT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    EXPECT_TRUE(c.Bacnet()->Vinculado(kInstanciaTeste));
    c.servidor.Injetar(FalhaBacnet::Silencio, {3});
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
        EXPECT_TRUE(c.Bacnet()->Vinculado(kInstanciaTeste)) << i;
    }
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
    EXPECT_FALSE(c.Bacnet()->Vinculado(kInstanciaTeste));
    EXPECT_EQ(c.servidor.WhoIsRecebidos(), 1);
    // The fourth begins with a new Who-Is.
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    EXPECT_EQ(c.servidor.WhoIsRecebidos(), 2);
}

TEST(BacnetVinculo, UmaRespostaZeraAsFalhas) {
    ConexaoBacnet c(0, 1);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte);
    KYVM_STATUS st;
    for (int i = 0; i < 3; ++i) {
        c.servidor.Injetar(FalhaBacnet::Silencio, {2});
        EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
        EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
        EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    }
    EXPECT_EQ(c.servidor.WhoIsRecebidos(), 1);
}

TEST(BacnetVinculo, IAmAlheioNaoMoveODispositivo) {
    ConexaoBacnet c;
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte);
    KYVM_STATUS st;
    ASSERT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    // Another host claims the bound instance; the next request still reaches the controller.
    Bytes iam = bacnet::CabecalhoNpdu(false, nullptr);
    const Bytes a = bacnet::IAm(kInstanciaTeste, bacnet::kVendorId);
    iam.insert(iam.end(), a.begin(), a.end());
    c.servidor.EnviarComoIntruso(bacnet::Bvlc(bacnet::kBvlcUnicast, iam), 0x7F000001, c.porta);
    std::this_thread::sleep_for(milliseconds(20)); // let the datagram land before the request
    const auto inicio = Relogio::now();
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 0);
    EXPECT_LT(Relogio::now() - inicio, milliseconds(kTimeoutBacnetMs));
    EXPECT_EQ(c.controlador.TamanhoLog(), 2u);
}

TEST(BacnetVinculo, SemTentativasNadaSai) {
    ConexaoBacnet c(0, 0);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte);
    KYVM_STATUS st;
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
    EXPECT_EQ(vm.TimeSync(kInstanciaTeste), 0);
    EXPECT_TRUE(c.servidor.Trafego().empty());
}

TEST(BacnetVinculo, RoteadorQueNaoResponde) {
    // Each attempt asks for the router again and waits for it as long as the object says.
    ConexaoBacnet c(kRedeRemota);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte);
    c.servidor.Injetar(FalhaBacnet::SemIAmRouter, {3});
    KYVM_STATUS st;
    const auto inicio = Relogio::now();
    EXPECT_EQ(vm.ReadSTATUS(kInstanciaTeste, &st), 100);
    const auto duracao = Relogio::now() - inicio;
    EXPECT_GE(duracao, kEsperaRoteadorTeste * 3);
    EXPECT_LT(duracao, kEsperaRoteadorTeste * 3 + milliseconds(400));
    EXPECT_EQ(c.servidor.WhoIsRouterRecebidos(), 3);
    EXPECT_EQ(c.servidor.WhoIsRecebidos(), 1); // the device stayed bound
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
    ConexaoBacnet c;
    ASSERT_TRUE(c.transporte->Open());
    EXPECT_EQ(c.Bacnet()->Difusao(), 0x7FFFFFFFu);
    EXPECT_TRUE(c.transporte->Close());
    EXPECT_FALSE(c.transporte->IsOpen());
    EXPECT_TRUE(c.transporte->Open()); // opens again
}

// ---- an independent decoder

namespace {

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

std::size_t Linhas(const std::string& s) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

} // namespace

TEST(BacnetTshark, TrafegoDecodificadoSemErros) {
    std::vector<DatagramaPcap> trafego;
    std::vector<std::uint16_t> portas;
    for (std::uint16_t rede : {std::uint16_t{0}, kRedeRemota}) {
        ConexaoBacnet c(rede);
        ASSERT_TRUE(c.configurado);
        ASSERT_TRUE(c.transporte->Open());
        KyVMProtocolClass vm(c.transporte);
        vm.DefinirEsperaErase(milliseconds(0));
        KYVM_ID id;
        EXPECT_EQ(vm.ReadID(kInstanciaTeste, &id), 0);
        const Bytes bloco = Padrao(256, 3);
        EXPECT_EQ(vm.WritePMEMBlock(kInstanciaTeste, 0, bloco.data(), 256), 0);
        Bytes lido(256);
        EXPECT_EQ(vm.ReadPMEM(kInstanciaTeste, 0, 256, lido.data()), 0);
        c.Bacnet()->DefinirRelogio(Quando);
        vm.TimeSync(kInstanciaTeste);
        for (FalhaBacnet f : {FalhaBacnet::Erro, FalhaBacnet::Rejeitar, FalhaBacnet::Abortar}) {
            c.servidor.Injetar(f, {1});
            EXPECT_EQ(vm.Run(kInstanciaTeste), 100);
        }
        const auto limite = Relogio::now() + std::chrono::seconds(2);
        while (c.servidor.Relogios().empty() && Relogio::now() < limite)
            std::this_thread::sleep_for(milliseconds(2));
        for (const sim::DatagramaBacnet& d : c.servidor.Trafego())
            trafego.push_back({d.OrigemIp, d.OrigemPorta, d.DestinoIp, d.DestinoPorta, d.Dados});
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
    ASSERT_EQ(Linhas(todos), trafego.size()) << "tshark missing or unreadable capture";
    EXPECT_EQ(Linhas(Executar(base + " -Y bvlc -T fields -e frame.number 2>/dev/null")), trafego.size());
    const std::string apdus = Executar(base + " -Y bacapp -T fields -e bacapp.type 2>/dev/null");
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
