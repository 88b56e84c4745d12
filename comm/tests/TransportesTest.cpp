// Every VM command over each Modbus transport against the simulated controller, and each
// injected fault ending in its documented result within its deadline.

#include "Conexao.h"
#include "KyVMProtocolClass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

using sim::Falha;
using sim::ParametrosFalha;
using testing::ElementsAre;
using testing::ElementsAreArray;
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

class Transportes : public testing::TestWithParam<Via> {
protected:
    void SetUp() override {
        c = std::make_unique<Conexao>(GetParam());
        ASSERT_TRUE(c->pacote.Carregado()) << c->pacote.Caminho();
        ASSERT_NE(c->transporte, nullptr);
        ASSERT_TRUE(c->configurado);
        ASSERT_TRUE(c->transporte->Open());
        vm = std::make_unique<KyVMProtocolClass>(c->transporte);
        vm->DefinirEsperaErase(milliseconds(0));
    }

    std::unique_ptr<Conexao> c;
    std::unique_ptr<KyVMProtocolClass> vm;
};

} // namespace

TEST_P(Transportes, TodosOsComandos) {
    const unsigned a = c->endereco;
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

    // Program memory: erase, write a 128-byte block, read it back. (A Modbus frame carries at
    // most 250 request bytes, so the 256-byte blocks the protocol allows do not fit.)
    EXPECT_EQ(vm->ResetVM(a, false), 0);
    EXPECT_EQ(vm->ErasePMEM(a), 0);
    const Bytes bloco = Padrao(128, 1), grande = Padrao(256, 2);
    EXPECT_EQ(vm->WritePMEMBlock(a, 0x80, bloco.data(), 128), 0);
    EXPECT_EQ(vm->WritePMEMBlock(a, 0x200, grande.data(), 256), 100);
    EXPECT_EQ(ctrl.PMEM(0x80, 128), bloco);
    Bytes lido(128);
    EXPECT_EQ(vm->ReadPMEM(a, 0x80, 128, lido.data()), 0);
    EXPECT_EQ(lido, bloco);
    EXPECT_EQ(vm->ReadPMEM(a, ctrl.Id().TamanhoPMEM - 4, 8, lido.data()), 4);
    EXPECT_EQ(vm->WritePMEMBlock(a, ctrl.Id().TamanhoPMEM, bloco.data(), 1), 4);

    // Data memory.
    EXPECT_EQ(vm->WriteDMEM(a, 0x10, 128, bloco.data()), 0);
    EXPECT_EQ(ctrl.DMEM(0x10, 128), bloco);
    EXPECT_EQ(vm->ReadDMEM(a, 0x10, 128, lido.data()), 0);
    EXPECT_EQ(lido, bloco);
    EXPECT_EQ(vm->ReadDMEM(a, ctrl.Id().TamanhoDMEM, 1, lido.data()), 5);
    EXPECT_EQ(vm->WriteDMEM(a, ctrl.Id().TamanhoDMEM - 1, 2, bloco.data()), 5);

    // Run, halt, step, status, registers and stacks.
    EXPECT_EQ(vm->Run(a), 0);
    KYVM_STATUS st;
    ASSERT_EQ(vm->ReadSTATUS(a, &st), 0);
    EXPECT_EQ(st.State, 1u);
    EXPECT_EQ(vm->Halt(a), 0);
    EXPECT_EQ(vm->Halt(a), 2); // not running any more
    EXPECT_EQ(vm->Step(a), 0);
    ASSERT_EQ(vm->ReadSTATUS(a, &st), 0);
    EXPECT_EQ(st.State, 2u);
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
    EXPECT_EQ(maximo, 128u);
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

    // No exchange needed a second attempt: each went out under one transaction id of its own.
    if (c->via != Via::Rtu) {
        const auto log = ctrl.Log();
        for (std::size_t i = 1; i < log.size(); ++i)
            EXPECT_EQ(log[i].Transacao, static_cast<std::uint16_t>(log[i - 1].Transacao + 1)) << i;
    }
}

TEST_P(Transportes, SincronizaORelogio) {
    std::tm quando{};
    quando.tm_year = 2024 - 1900;
    quando.tm_mon = 2;
    quando.tm_mday = 5;
    quando.tm_hour = 14;
    quando.tm_min = 7;
    quando.tm_sec = 9;
    c->Modbus()->DefinirRelogio([quando] { return quando; });
    EXPECT_EQ(vm->TimeSync(c->endereco), 0);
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
    std::uint8_t* resposta = nullptr;
    unsigned tamanho = 0;
    const Bytes grande(251, 0);
    EXPECT_FALSE(c->transporte->Transaction(c->endereco, grande.data(), 251, &resposta, &tamanho));
    if (c->via != Via::Udp) {
        const std::uint8_t run[] = {1};
        EXPECT_FALSE(c->transporte->Transaction(256, run, 1, &resposta, &tamanho));
    }
    EXPECT_EQ(c->controlador.TamanhoLog(), 0u); // nothing was sent
    EXPECT_EQ(resposta, nullptr);
    // 250 bytes travel (the controller refuses them as a malformed command, but answers).
    Bytes pedido(250, 0);
    pedido[0] = 5;
    ASSERT_TRUE(c->transporte->Transaction(c->endereco, pedido.data(), 250, &resposta, &tamanho));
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

INSTANTIATE_TEST_SUITE_P(Via, Transportes,
                         testing::Values(Via::Udp, Via::TcpMantida, Via::TcpPorPedido, Via::Rtu),
                         [](const auto& info) { return std::string(NomeVia(info.param)); });

// ---- faults

namespace {

struct CasoFalha {
    const char* nome;
    Falha falha;
    ParametrosFalha params;
    const char* vias; // U udp, K tcp kept, P tcp per request, R rtu
    int esperado;
    int maxTentativas;       // the deadline: this many attempt time-outs at most (0: less than one)
    bool seguinteOk;         // a following request succeeds with the right data
    std::size_t pedidos = 0; // when set: how many times the request reached the controller
};

ParametrosFalha P(int vezes, int esperaMs = 0, std::size_t corte = 2, std::uint8_t codigo = 4) {
    ParametrosFalha p;
    p.Vezes = vezes;
    p.Espera = milliseconds(esperaMs);
    p.Corte = corte;
    p.Codigo = codigo;
    return p;
}

const CasoFalha kCasos[] = {
    {"Nenhuma", Falha::Nenhuma, P(0), "UKPR", 0, 0, true},
    {"UmaRespostaPerdida", Falha::Descartar, P(1), "UKPR", 0, 1, true, 2},
    {"ControladorMudo", Falha::Descartar, P(3), "UKPR", 100, 3, true, 3},
    {"RespostaAtrasadaDentroDoPrazo", Falha::Atrasar, P(1, 50), "UKPR", 0, 0, true},
    {"RespostaAtrasadaAlemDoPrazo", Falha::Atrasar, P(1, 250), "UKP", 0, 1, true},
    {"RespostaDuplicada", Falha::Duplicar, P(1), "UKPR", 0, 1, true},
    {"RespostaCorrompida", Falha::Corromper, P(1), "UKPR", 0, 1, true},
    {"SempreCorrompida", Falha::Corromper, P(3), "UKPR", 100, 3, true},
    {"TamanhoMentiroso", Falha::TamanhoErrado, P(3), "UKPR", 100, 3, true},
    {"TamanhoMentirosoUmaVez", Falha::TamanhoErrado, P(1), "UKPR", 0, 1, true},
    {"TransacaoErrada", Falha::TransacaoErrada, P(1), "UKPR", 0, 1, true},
    {"SempreTransacaoErrada", Falha::TransacaoErrada, P(3), "UKPR", 100, 3, true},
    {"Excecao", Falha::Excecao, P(1, 0, 2, 4), "UKPR", 100, 0, true, 1},
    {"ConexaoFechada", Falha::FecharConexao, P(1), "UKPR", 0, 1, true},
    {"RespostaDivididaNoInicio", Falha::Dividir, P(1, 40, 2), "KPR", 0, 0, true},
    {"RespostaDivididaNoMeio", Falha::Dividir, P(1, 40, 9), "KP", 0, 0, true},
    {"RespostaSempreDivididaNoMeio", Falha::Dividir, P(3, 600, 9), "R", 100, 3, false},
    {"DatagramaDividido", Falha::Dividir, P(1, 5, 9), "U", 0, 1, true},
    {"EcoDoPedido", Falha::Eco, P(1), "R", 0, 0, true},
    {"RespostaDeOutraOrigem", Falha::OutraOrigem, P(1), "UR", 0, 0, true},
    {"InundacaoDeQuadrosAlheios", Falha::Inundar, P(1, 2000), "UKP", 0, 1, true},
    {"InundacaoSemFim", Falha::Inundar, P(3, 2000), "UKPR", 100, 3, false},
};

char Letra(Via v) {
    switch (v) {
    case Via::Udp:
        return 'U';
    case Via::TcpMantida:
        return 'K';
    case Via::TcpPorPedido:
        return 'P';
    default:
        return 'R';
    }
}

// Only the pairs a fault applies to.
std::vector<std::tuple<Via, CasoFalha>> Combinacoes() {
    std::vector<std::tuple<Via, CasoFalha>> r;
    for (const CasoFalha& caso : kCasos)
        for (Via via : {Via::Udp, Via::TcpMantida, Via::TcpPorPedido, Via::Rtu})
            if (std::string(caso.vias).find(Letra(via)) != std::string::npos) r.emplace_back(via, caso);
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
    ASSERT_TRUE(c.pacote.Carregado()) << c.pacote.Caminho();
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte);
    c.controlador.EscreverDMEM(0, Padrao(1024, 5));

    c.servidor->Injetar(caso.falha, caso.params);
    Bytes lido(16, 0xEE);
    const auto inicio = Relogio::now();
    const int resultado = vm.ReadDMEM(c.endereco, 0x40, 16, lido.data());
    const auto duracao = Relogio::now() - inicio;
    if (caso.pedidos > 0) {
        EXPECT_EQ(c.controlador.TamanhoLog(), caso.pedidos);
    }
    EXPECT_EQ(resultado, caso.esperado);
    if (resultado == 0) {
        EXPECT_EQ(lido, c.controlador.DMEM(0x40, 16));
    } else {
        EXPECT_EQ(lido, Bytes(16, 0xEE)); // nothing taken from a refused reply
    }
    // Every attempt ends at its own deadline; allow for the waits between attempts and a slow
    // (sanitised) build, never for a deadline that keeps moving.
    const auto limite = milliseconds(kTimeoutTesteMs) * caso.maxTentativas +
                        milliseconds(kTimeoutTesteMs) / 2 + milliseconds(400);
    EXPECT_LT(duracao, limite);
    if (caso.maxTentativas == 0) {
        EXPECT_LT(duracao, milliseconds(kTimeoutTesteMs));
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
