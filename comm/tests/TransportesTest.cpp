// The transport scenarios, one table over the four transports (Modbus UDP, Modbus/TCP through a
// gateway with the connection kept or made per request, Modbus RTU, BACnet/IP direct and through a
// router): every VM command against the simulated controller, the clock, requests too long to
// send, concurrent callers, and each injected fault ending in its documented result within its
// deadline.

#include "Conexao.h"
#include "KyVMProtocolClass.h"

#include <DataFixa.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

using sim::Falha;
using sim::FalhaBacnet;
using sim::ParametrosFalha;
using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;
using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

Bytes Padrao(std::size_t n, std::uint8_t semente) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(semente + 7 * i);
    return b;
}

// What differs between the transports, as the scenarios see it.
struct Perfil {
    unsigned maxBloco;     // MaxBlockSize
    std::size_t blocoPMEM; // the largest program block one request carries
    std::size_t maxPedido; // the longest VM request that travels
    std::uint32_t modulo;  // request ids count on modulo this
};

Perfil PerfilDe(Via v) {
    if (EhBacnet(v))
        return {64, 256, bacnet::kMaxRequisicaoVM, 256};
    return {128, 128, modbus::kMaxRequisicaoVM, 65536};
}

class Transportes : public testing::TestWithParam<Via> {
protected:
    void SetUp() override {
        c = std::make_unique<Conexao>(GetParam());
        ASSERT_NE(c->transporte, nullptr);
        ASSERT_TRUE(c->configurado);
        ASSERT_TRUE(c->transporte->Open());
        vm = std::make_unique<KyVMProtocolClass>(c->transporte.get());
        vm->DefinirEsperaErase(milliseconds(0));
    }

    std::unique_ptr<Conexao> c;
    std::unique_ptr<KyVMProtocolClass> vm;
};

} // namespace

TEST_P(Transportes, TodosOsComandos) {
    const unsigned a = c->endereco;
    const Perfil perfil = PerfilDe(c->via);
    auto& ctrl = c->controlador;
    ctrl.DefinirModulo("MBSL", 3);

    KYVM_ID id;
    ASSERT_EQ(vm->ReadID(a, &id), 0);
    EXPECT_EQ(id.EquipmentId, ctrl.Id().EquipId);
    EXPECT_EQ(id.ConfigVersion, ctrl.Id().VersaoConfig);
    EXPECT_EQ(id.FirmwareVersion, ctrl.Id().Firmware);
    EXPECT_EQ(id.PmemSize, ctrl.Id().TamanhoPMEM);
    EXPECT_EQ(id.DmemSize, ctrl.Id().TamanhoDMEM);
    EXPECT_EQ(id.ConfigSize, ctrl.Id().TamanhoConfig);

    // Program memory: erase, write a block as large as one request carries, read it back. (A
    // Modbus frame carries at most 250 request bytes, so the 256-byte blocks the protocol allows
    // do not fit; a private transfer carries them.)
    EXPECT_EQ(vm->ResetVM(a, false), 0);
    EXPECT_EQ(vm->ErasePMEM(a), 0);
    const Bytes bloco = Padrao(perfil.blocoPMEM, 1), grande = Padrao(256, 2);
    const auto n = static_cast<std::uint16_t>(bloco.size());
    EXPECT_EQ(vm->WritePMEMBlock(a, 0x80, bloco.data(), n), 0);
    EXPECT_EQ(vm->WritePMEMBlock(a, 0x200, grande.data(), 256), perfil.blocoPMEM < 256 ? 100 : 0);
    EXPECT_EQ(ctrl.PMEM(0x80, n), bloco);
    Bytes lido(n);
    EXPECT_EQ(vm->ReadPMEM(a, 0x80, n, lido.data()), 0);
    EXPECT_EQ(lido, bloco);
    EXPECT_EQ(vm->ReadPMEM(a, ctrl.Id().TamanhoPMEM - 4, 8, lido.data()), 4);
    EXPECT_EQ(vm->WritePMEMBlock(a, ctrl.Id().TamanhoPMEM, bloco.data(), 1), 4);

    // Data memory.
    EXPECT_EQ(vm->WriteDMEM(a, 0x10, 128, bloco.data()), 0);
    EXPECT_EQ(ctrl.DMEM(0x10, 128), Bytes(bloco.begin(), bloco.begin() + 128));
    EXPECT_EQ(vm->ReadDMEM(a, 0x10, 128, lido.data()), 0);
    EXPECT_EQ(Bytes(lido.begin(), lido.begin() + 128), Bytes(bloco.begin(), bloco.begin() + 128));
    EXPECT_EQ(vm->ReadDMEM(a, ctrl.Id().TamanhoDMEM, 1, lido.data()), 5);
    EXPECT_EQ(vm->WriteDMEM(a, ctrl.Id().TamanhoDMEM - 1, 2, bloco.data()), 5);

    // Run, halt, step, status, registers and stacks.
    EXPECT_EQ(vm->Run(a), 0);
    KYVM_STATUS st;
    ASSERT_EQ(vm->ReadSTATUS(a, &st), 0);
    EXPECT_EQ(st.State, 1u);
    EXPECT_EQ(vm->Halt(a), 0);
    EXPECT_EQ(vm->Halt(a), 2); // not running any more
    ASSERT_EQ(vm->ReadSTATUS(a, &st), 0);
    EXPECT_EQ(st.State, 0u); // halted: stopped, not at a breakpoint
    EXPECT_EQ(vm->Step(a), 0);
    ASSERT_EQ(vm->ReadSTATUS(a, &st), 0);
    EXPECT_EQ(st.State, 0u);
    EXPECT_EQ(st.FirstWord, 1u);
    KYVM_REGS regs;
    ASSERT_EQ(vm->ReadREGS(a, &regs), 0);
    EXPECT_EQ(regs.Regs[0], 1u);
    EXPECT_EQ(regs.Regs[5], 0x500u);
    KYVM_DSTACKCELL celulas[3];
    ASSERT_EQ(vm->ReadDSTACK(a, 3, celulas), 0);
    EXPECT_EQ(celulas[2].Value, 0x1002u);
    std::uint32_t retorno[2];
    ASSERT_EQ(vm->ReadRSTACK(a, 2, retorno), 0);
    EXPECT_THAT(retorno, ElementsAre(0x2000u, 0x2001u));

    // Breakpoints: a hardware one stops the running VM there; a software one swaps a byte.
    EXPECT_EQ(vm->SetHWBreakpoint(a, 0x84), 0);
    EXPECT_EQ(vm->SetHWBreakpoint(a, ctrl.Id().TamanhoPMEM), 4);
    EXPECT_EQ(vm->ResetVM(a, true), 0);
    ASSERT_EQ(vm->ReadSTATUS(a, &st), 0);
    EXPECT_EQ(st.State, 2u);
    EXPECT_EQ(st.FirstWord, 0x84u);
    EXPECT_EQ(vm->ClearHWBreakpoint(a, 0), 0);
    std::uint8_t original = 0;
    EXPECT_EQ(vm->SetSWBreakpoint(a, 0x81, original), 0);
    EXPECT_EQ(original, bloco[1]);
    EXPECT_NE(ctrl.PMEM(0x81, 1)[0], bloco[1]);
    EXPECT_EQ(vm->ClearSWBreakpoint(a, 0x81, original), 0);
    EXPECT_EQ(ctrl.PMEM(0x81, 1)[0], bloco[1]);

    // Configuration block in blocks of the transport's maximum, then applied.
    const unsigned maximo = c->transporte->MaxBlockSize();
    EXPECT_EQ(maximo, perfil.maxBloco);
    const Bytes config = Padrao(ctrl.Id().TamanhoConfig, 3);
    for (unsigned off = 0; off < config.size(); off += maximo)
        ASSERT_EQ(vm->WriteConfigBlock(a, off, static_cast<std::uint16_t>(maximo), config.data() + off), 0);
    EXPECT_EQ(vm->WriteConfigBlock(a, 0, static_cast<std::uint16_t>(maximo + 1), config.data()), 6);
    EXPECT_NE(ctrl.ConfigAplicada(), config);
    EXPECT_EQ(vm->ApplyConfigs(a), 0);
    EXPECT_EQ(ctrl.ConfigAplicada(), config);

    std::uint8_t versoes[2] = {0xEE, 0xEE};
    EXPECT_EQ(vm->ReadModulesVersions(a, {"MBSL", "BACN"}, versoes), 0);
    EXPECT_THAT(versoes, ElementsAre(3, 0));
    ctrl.DefinirSuportaModulos(false);
    EXPECT_EQ(vm->ReadModulesVersions(a, {"MBSL"}, versoes), 1);

    EXPECT_EQ(vm->ResetEQUIP(a), 0);
    EXPECT_EQ(ctrl.Estado(), 0u);

    ctrl.DefinirDebugHabilitado(false);
    EXPECT_EQ(vm->SetHWBreakpoint(a, 0), 3);

    // No exchange needed a second attempt: each went out under the next request id (the serial
    // line has none).
    if (c->via != Via::Rtu) {
        const auto log = ctrl.Log();
        ASSERT_FALSE(log.empty());
        for (std::size_t i = 1; i < log.size(); ++i)
            EXPECT_EQ(log[i].Transacao, (log[i - 1].Transacao + 1u) % perfil.modulo) << i;
    }
    // BACnet: one Who-Is bound the device for the whole session, invoke ids start at 0; through a
    // router one Who-Is-Router-To-Network found it.
    if (EhBacnet(c->via)) {
        for (const auto& pedido : ctrl.Log())
            EXPECT_EQ(pedido.Transporte, 'B');
        EXPECT_EQ(ctrl.Log().front().Transacao, 0);
        EXPECT_EQ(c->servidorBacnet->WhoIsRecebidos(), 1);
        EXPECT_EQ(c->servidorBacnet->WhoIsRouterRecebidos(), c->via == Via::Bacnet ? 0 : 1);
    }
}

TEST_P(Transportes, SincronizaORelogio) {
    c->DefinirRelogio(teste::DataFixa);
    EXPECT_EQ(vm->TimeSync(c->endereco), 0);
    const std::tm d = teste::DataFixa();
    if (EhBacnet(c->via)) {
        // Unconfirmed: wait for it to arrive, within a bound.
        const auto limite = Relogio::now() + std::chrono::seconds(2);
        while (c->servidorBacnet->Relogios().empty() && Relogio::now() < limite)
            std::this_thread::sleep_for(milliseconds(2));
        const auto relogios = c->servidorBacnet->Relogios();
        ASSERT_EQ(relogios.size(), 1u);
        const std::tm& r = relogios[0];
        EXPECT_THAT(
            (std::vector<int>{r.tm_year, r.tm_mon, r.tm_mday, r.tm_wday, r.tm_hour, r.tm_min, r.tm_sec}),
            ElementsAre(d.tm_year, d.tm_mon, d.tm_mday, d.tm_wday, d.tm_hour, d.tm_min, d.tm_sec));
        EXPECT_EQ(c->controlador.TamanhoLog(), 0u);
        return;
    }
    std::vector<std::uint16_t> registros;
    for (std::uint16_t r = 20600; r <= 20606; ++r)
        registros.push_back(c->controlador.Registrador(r));
    EXPECT_THAT(registros, ElementsAre(5, 3, 2024, 14, 7, 9, modbus::kGuardaRelogio));
    const auto log = c->controlador.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Funcao, 16);
    EXPECT_EQ(log[0].Unidade, c->via == Via::Udp ? 1 : c->endereco);

    // A register write the controller refuses is a failed write, and TimeSync still answers 0.
    const std::uint16_t semGuarda[2] = {1, 2};
    EXPECT_FALSE(c->Modbus()->WriteMultipleRegisters(c->endereco, 20600, semGuarda, 2));
    EXPECT_FALSE(c->Modbus()->WriteMultipleRegisters(c->endereco, 1, semGuarda, 124)); // too many: not sent
    EXPECT_EQ(c->controlador.TamanhoLog(), 2u);
}

TEST_P(Transportes, PedidosLongosEEnderecosForaDaFaixa) {
    const Perfil perfil = PerfilDe(c->via);
    std::uint8_t* resposta = nullptr;
    unsigned tamanho = 0;
    const Bytes grande(perfil.maxPedido + 1, 0);
    EXPECT_FALSE(c->transporte->Transaction(c->endereco, grande.data(), static_cast<unsigned>(grande.size()),
                                            &resposta, &tamanho));
    // An address no controller of the transport can have (Modbus UDP takes any IPv4 address).
    const std::uint8_t run[] = {1};
    if (EhBacnet(c->via)) {
        EXPECT_FALSE(c->transporte->Transaction(bacnet::kInstanciaNenhuma, run, 1, &resposta, &tamanho));
    } else if (c->via != Via::Udp) {
        EXPECT_FALSE(c->transporte->Transaction(256, run, 1, &resposta, &tamanho));
    }
    EXPECT_EQ(c->controlador.TamanhoLog(), 0u); // nothing was sent
    if (EhBacnet(c->via)) {
        EXPECT_TRUE(c->servidorBacnet->Trafego().empty());
    }
    EXPECT_EQ(resposta, nullptr);
    // The longest request travels (the controller refuses it as a malformed command, but answers).
    Bytes pedido(perfil.maxPedido, 0);
    pedido[0] = 5;
    ASSERT_TRUE(c->transporte->Transaction(c->endereco, pedido.data(), static_cast<unsigned>(pedido.size()),
                                           &resposta, &tamanho));
    EXPECT_EQ(tamanho, 2u);
    EXPECT_EQ(resposta[1], 6);
    c->transporte->FreeResponse(resposta);
}

TEST_P(Transportes, ChamadasConcorrentesNaoSeCruzam) {
    // The debug thread and the variable reader share one transport.
    c->controlador.EscreverDMEM(0, Padrao(4096, 9));
    std::atomic<int> erros{0};
    auto ler = [&](std::uint32_t base) {
        for (std::uint32_t i = 0; i < 20; ++i) {
            Bytes b(64);
            const std::uint32_t off = base + 64 * i;
            if (vm->ReadDMEM(c->endereco, off, 64, b.data()) != 0 || b != c->controlador.DMEM(off, 64))
                ++erros;
        }
    };
    std::thread t1(ler, 0), t2(ler, 2048);
    t1.join();
    t2.join();
    EXPECT_EQ(erros.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Via, Transportes, testing::ValuesIn(kTodasAsVias),
                         [](const auto& info) { return std::string(NomeVia(info.param)); });

// ---- faults

namespace {

// One injected fault: on the Modbus vias a fault of the Modbus server, on the BACnet vias one of
// the BACnet server.
struct CasoFalha {
    const char* nome;
    const char* vias; // letters of LetraVia: U udp, K tcp kept, P tcp per request, R rtu, B bacnet, N through
                      // a router
    Falha falha = Falha::Nenhuma;
    ParametrosFalha params;
    FalhaBacnet falhaBacnet = FalhaBacnet::Nenhuma;
    int esperado = 0;
    int maxTentativas = 0;   // the deadline: this many attempt time-outs at most (0: less than one)
    bool seguinteOk = true;  // a following request succeeds with the right data
    std::size_t pedidos = 0; // when set: how many times the request reached the controller
    int whoIs = 0;           // BACnet, when set: how many Who-Is the controller heard
};

ParametrosFalha P(int vezes, int esperaMs = 0, std::size_t corte = 2, std::uint8_t codigo = 4) {
    ParametrosFalha p;
    p.Vezes = vezes;
    p.Espera = milliseconds(esperaMs);
    p.Corte = corte;
    p.Codigo = codigo;
    return p;
}

// A row for the Modbus vias.
CasoFalha M(const char* nome, const char* vias, Falha f, ParametrosFalha p, int esperado, int maxTentativas,
            bool seguinteOk = true, std::size_t pedidos = 0) {
    return {nome, vias, f, p, FalhaBacnet::Nenhuma, esperado, maxTentativas, seguinteOk, pedidos, 0};
}

// A row for the BACnet vias: the fault on `vezes` replies in a row.
CasoFalha B(const char* nome, FalhaBacnet f, int vezes, int esperado, int maxTentativas, std::size_t pedidos,
            int whoIs) {
    return {nome, "BN", Falha::Nenhuma, P(vezes), f, esperado, maxTentativas, true, pedidos, whoIs};
}

// A row for every via, with one fault for each kind of server.
CasoFalha T(const char* nome, Falha f, FalhaBacnet fb, int vezes, int esperado, int maxTentativas,
            std::size_t pedidos) {
    return {nome, "UKPRBN", f, P(vezes), fb, esperado, maxTentativas, true, pedidos, 1};
}

const CasoFalha kCasos[] = {
    T("Nenhuma", Falha::Nenhuma, FalhaBacnet::Nenhuma, 0, 0, 0, 1),
    T("UmaRespostaPerdida", Falha::Descartar, FalhaBacnet::Silencio, 1, 0, 1, 2),
    T("ControladorMudo", Falha::Descartar, FalhaBacnet::Silencio, 3, 100, 3, 3),
    M("RespostaAtrasadaDentroDoPrazo", "UKPR", Falha::Atrasar, P(1, 50), 0, 0),
    M("RespostaAtrasadaAlemDoPrazo", "UKP", Falha::Atrasar, P(1, 250), 0, 1),
    M("RespostaDuplicada", "UKPR", Falha::Duplicar, P(1), 0, 1),
    M("RespostaCorrompida", "KPR", Falha::Corromper, P(1), 0, 1),
    M("SempreCorrompida", "KPR", Falha::Corromper, P(3), 100, 3),
    // Over UDP the identifier alone makes a reply ours: a bad CRC, a header whose protocol and
    // length fields lie, another unit byte are taken at once, in the first attempt.
    M("UdpCrcErrado", "U", Falha::Corromper, P(3), 0, 0, true, 1),
    M("UdpCabecalhoErrado", "U", Falha::CabecalhoErrado, P(3), 0, 0, true, 1),
    M("UdpUnidadeErrada", "U", Falha::UnidadeErrada, P(3), 0, 0, true, 1),
    M("TamanhoMentiroso", "UKPR", Falha::TamanhoErrado, P(3), 100, 3),
    M("TamanhoMentirosoUmaVez", "UKPR", Falha::TamanhoErrado, P(1), 0, 1),
    M("TransacaoErrada", "UKPR", Falha::TransacaoErrada, P(1), 0, 1),
    M("SempreTransacaoErrada", "UKPR", Falha::TransacaoErrada, P(3), 100, 3),
    M("Excecao", "UKPR", Falha::Excecao, P(1, 0, 2, 4), 100, 0, true, 1),
    M("ConexaoFechada", "UKPR", Falha::FecharConexao, P(1), 0, 1),
    M("RespostaDivididaNoInicio", "KPR", Falha::Dividir, P(1, 40, 2), 0, 0),
    M("RespostaDivididaNoMeio", "KP", Falha::Dividir, P(1, 40, 9), 0, 0),
    M("RespostaSempreDivididaNoMeio", "R", Falha::Dividir, P(3, 600, 9), 100, 3, false),
    M("DatagramaDividido", "U", Falha::Dividir, P(1, 5, 9), 0, 1),
    // An adapter that hears its own transmission: its echo is no reply, whatever its bytes.
    M("EcoDoPedido", "R", Falha::Eco, P(1), 0, 0, true, 1),
    M("EcoSemResposta", "R", Falha::EcoSemResposta, P(3), 100, 3, true, 3),
    M("RespostaDeOutraOrigem", "UR", Falha::OutraOrigem, P(1), 0, 0),
    M("InundacaoDeQuadrosAlheios", "UKP", Falha::Inundar, P(1, 2000), 0, 1),
    M("InundacaoSemFim", "UKPR", Falha::Inundar, P(3, 2000), 100, 3, false),
    B("Erro", FalhaBacnet::Erro, 1, 100, 0, 1, 1),
    B("Reject", FalhaBacnet::Rejeitar, 1, 100, 0, 1, 1),
    B("Abort", FalhaBacnet::Abortar, 1, 100, 0, 1, 1),
    B("InvokeAntigo", FalhaBacnet::InvokeAntigo, 1, 0, 1, 2, 1),
    B("SempreInvokeAntigo", FalhaBacnet::InvokeAntigo, 3, 100, 3, 3, 1),
    B("RespostaDeOutroEndereco", FalhaBacnet::OutraOrigem, 1, 0, 0, 1, 1),
    B("RespostaMalformada", FalhaBacnet::Malformado, 1, 0, 0, 1, 1),
    // With no I-Am each attempt sends its own Who-Is and waits it out.
    B("UmWhoIsSemResposta", FalhaBacnet::SemIAm, 1, 0, 1, 1, 2),
    B("DispositivoAusente", FalhaBacnet::SemIAm, 3, 100, 3, 0, 3),
    // An I-Am addressed to another network is dropped; one to every network is taken.
    B("IAmParaOutraRede", FalhaBacnet::IAmOutraRede, 1, 0, 1, 1, 2),
    B("IAmParaTodasAsRedes", FalhaBacnet::IAmGlobal, 1, 0, 0, 1, 1),
    // An I-Am for another instance, from another host, binds nothing.
    B("IAmDeOutraInstancia", FalhaBacnet::IAmAlheio, 3, 100, 3, 0, 3),
};

// Only the pairs a fault applies to.
std::vector<std::tuple<Via, CasoFalha>> Combinacoes() {
    std::vector<std::tuple<Via, CasoFalha>> r;
    for (const CasoFalha& caso : kCasos)
        for (Via via : kTodasAsVias)
            if (std::string(caso.vias).find(LetraVia(via)) != std::string::npos)
                r.emplace_back(via, caso);
    return r;
}

class Falhas : public testing::TestWithParam<std::tuple<Via, CasoFalha>> {};

void PrintTo(const CasoFalha& caso, std::ostream* os) {
    *os << caso.nome;
}

} // namespace

TEST_P(Falhas, TerminaNoResultadoDentroDoPrazo) {
    const auto& [via, caso] = GetParam();
    Conexao c(via);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte.get());
    c.controlador.EscreverDMEM(0, Padrao(1024, 5));

    if (EhBacnet(via))
        c.servidorBacnet->Injetar(caso.falhaBacnet, {caso.params.Vezes});
    else
        c.servidor->Injetar(caso.falha, caso.params);
    Bytes lido(16, 0xEE);
    const auto inicio = Relogio::now();
    const int resultado = vm.ReadDMEM(c.endereco, 0x40, 16, lido.data());
    const auto duracao = Relogio::now() - inicio;
    EXPECT_EQ(resultado, caso.esperado);
    if (caso.pedidos > 0) {
        EXPECT_EQ(c.controlador.TamanhoLog(), caso.pedidos);
    }
    // On a loaded machine an I-Am may come back after the Who-Is was given up and sent once more:
    // one more, never two.
    if (EhBacnet(via) && caso.whoIs > 0) {
        EXPECT_GE(c.servidorBacnet->WhoIsRecebidos(), caso.whoIs);
        EXPECT_LE(c.servidorBacnet->WhoIsRecebidos(), caso.whoIs + 1);
    }
    if (resultado == 0) {
        EXPECT_EQ(lido, c.controlador.DMEM(0x40, 16));
    } else {
        EXPECT_EQ(lido, Bytes(16, 0xEE)); // nothing taken from a refused reply
    }
    // Every attempt ends at its own deadline; allow for the waits between attempts, a router found
    // at once and a slow (sanitised) build, never for a deadline that keeps moving.
    const auto limite = milliseconds(kTimeoutTesteMs) * caso.maxTentativas +
                        milliseconds(kTimeoutTesteMs) / 2 + milliseconds(400);
    EXPECT_LT(duracao, limite);
    if (caso.maxTentativas == 0) {
        // No deadline waited out and retried, which would take two; a loaded machine may add some
        // scheduling to the exchange itself.
        EXPECT_LT(duracao, milliseconds(kTimeoutTesteMs) * 3 / 2);
    }

    if (caso.seguinteOk) {
        Bytes depois(32);
        EXPECT_EQ(vm.ReadDMEM(c.endereco, 0x100, 32, depois.data()), 0);
        EXPECT_EQ(depois, c.controlador.DMEM(0x100, 32));
    }
}

INSTANTIATE_TEST_SUITE_P(Via, Falhas, testing::ValuesIn(Combinacoes()), [](const auto& info) {
    return std::string(NomeVia(std::get<0>(info.param))) + "_" + std::get<1>(info.param).nome;
});

// A device that does not answer and one that answers with an Error, a Reject or an Abort fail the
// same VM request with different reasons; a request that succeeds leaves none.
TEST(BacnetFalha, ADeviceThatDoesNotAnswerIsToldApartFromOneThatRefuses) {
    struct Caso {
        FalhaBacnet falha;
        int vezes;
        std::string motivo;
    };
    const std::string equipamento = "O equipamento BACnet " + std::to_string(kInstanciaTeste);
    const Caso casos[] = {
        {FalhaBacnet::Silencio, 3, equipamento + " não respondeu."},
        {FalhaBacnet::SemIAm, 3, equipamento + " não respondeu."},
        {FalhaBacnet::Erro, 1, equipamento + " respondeu com erro (classe 5, código 0)."},
        {FalhaBacnet::Rejeitar, 1, equipamento + " recusou o pedido (motivo 0)."},
        {FalhaBacnet::Abortar, 1, equipamento + " abortou o pedido (motivo 0)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.motivo);
        Conexao con(Via::Bacnet);
        ASSERT_TRUE(con.configurado);
        ASSERT_TRUE(con.transporte->Open());
        KyVMProtocolClass vm(con.transporte.get());
        con.servidorBacnet->Injetar(c.falha, {c.vezes});
        Bytes lido(4);
        EXPECT_EQ(vm.ReadDMEM(con.endereco, 0, 4, lido.data()), 100);
        EXPECT_EQ(con.Bacnet()->FalhaTransacao(), c.motivo);
        EXPECT_STREQ(con.transporte->ErroTransacao(), c.motivo.c_str()); // as the session reads it
        EXPECT_EQ(vm.ReadDMEM(con.endereco, 0, 4, lido.data()), 0);
        EXPECT_EQ(con.Bacnet()->FalhaTransacao(), "");
    }
}
