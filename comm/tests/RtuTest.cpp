// Modbus RTU against the simulated controller on a pseudo-terminal, in each way a controller and
// an adapter can hand a reply back: at once, late, split, behind the adapter's echo of the
// request (on the line as the request goes out, or in one chunk with the reply), and a reply byte
// for byte its request (ResetVM(0) answered "06 00"). Each row ends in its code within its
// deadline; the measured times are printed as a table.

#include "Conexao.h"
#include "KyVMProtocolClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using sim::Falha;
using sim::ParametrosFalha;
using Bytes = std::vector<std::uint8_t>;
using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

enum class Pedido { LerDMEM, ResetVM0 };

struct CasoRtu {
    const char* nome;
    Falha falha;
    ParametrosFalha params;
    int giroMs; // how long the controller takes to start its reply
    Pedido pedido;
    bool ecoDaLinha;            // the adapter's echo is on the line as the request goes out; else the
                                // controller hands it back after reading the request, as a late chunk
    std::optional<Falha> antes; // one exchange (ReadID) of this kind first, as a session has
    int esperado;
    int maxTentativas;   // the deadline: this many attempt time-outs at most (0: less than one)
    std::size_t pedidos; // how many times the request reached the controller
};

ParametrosFalha P(int vezes, int esperaMs = 0, std::size_t corte = 2) {
    ParametrosFalha p;
    p.Vezes = vezes;
    p.Espera = milliseconds(esperaMs);
    p.Corte = corte;
    return p;
}

constexpr Falha N = Falha::Nenhuma;
constexpr std::nullopt_t Sem = std::nullopt;

const CasoRtu kCasos[] = {
    {"SemEcoRespostaImediata", N, P(0), 0, Pedido::LerDMEM, true, Sem, 0, 0, 1},
    {"SemEcoRespostaApos50ms", N, P(0), 50, Pedido::LerDMEM, true, Sem, 0, 0, 1},
    {"EcoERespostaApos1ms", Falha::Eco, P(1), 1, Pedido::LerDMEM, true, Sem, 0, 0, 1},
    {"EcoERespostaImediata", Falha::Eco, P(1), 0, Pedido::LerDMEM, true, Sem, 0, 0, 1},
    {"EcoERespostaNumaEscritaApos16ms", Falha::EcoJunto, P(1, 16), 0, Pedido::LerDMEM, true, Sem, 0, 0, 1},
    {"EcoAtrasadoERespostaApos1ms", Falha::Eco, P(1), 1, Pedido::LerDMEM, false, Sem, 0, 0, 1},
    // A slave keeps the line silent 3.5 characters (2 ms at 19200) before it answers; what is on
    // the line sooner is the adapter's.
    {"IgualAoPedidoSemEco", N, P(0), 2, Pedido::ResetVM0, true, Sem, 0, 0, 1},
    {"IgualAoPedidoSemEcoDepoisDeUmaTroca", N, P(0), 5, Pedido::ResetVM0, true, N, 0, 0, 1},
    {"IgualAoPedidoComEco", Falha::Eco, P(1), 1, Pedido::ResetVM0, true, Sem, 0, 0, 1},
    {"IgualAoPedidoComEcoNumaEscrita", Falha::EcoJunto, P(1, 16), 0, Pedido::ResetVM0, true, Sem, 0, 0, 1},
    {"IgualAoPedidoComEcoAtrasado", Falha::Eco, P(1), 1, Pedido::ResetVM0, false, Sem, 0, 0, 1},
    // A controller that never answers behind an adapter that echoes: the echo is no reply.
    {"EcoSemResposta", Falha::EcoSemResposta, P(3), 0, Pedido::LerDMEM, true, Sem, 100, 3, 3},
    {"EcoSemRespostaIgualAoPedido", Falha::EcoSemResposta, P(3), 0, Pedido::ResetVM0, true, Sem, 100, 3, 3},
    {"EcoAtrasadoSemRespostaDepoisDeUmaTroca", Falha::EcoSemResposta, P(3), 0, Pedido::LerDMEM, false,
     Falha::Eco, 100, 3, 3},
    {"RespostaDividida", Falha::Dividir, P(1, 40, 2), 0, Pedido::LerDMEM, true, Sem, 0, 0, 1},
};

class Rtu : public testing::TestWithParam<CasoRtu> {};

void PrintTo(const CasoRtu& caso, std::ostream* os) {
    *os << caso.nome;
}

} // namespace

TEST_P(Rtu, TerminaNoResultadoDentroDoPrazo) {
    const CasoRtu& caso = GetParam();
    Conexao c(Via::Rtu);
    ASSERT_TRUE(c.configurado);
    c.servidor->DefinirGiroRtu(milliseconds(caso.giroMs));
    if (!caso.ecoDaLinha) {
        c.servidor->EcoPelaLinha(false);
        c.Como<serialmodbus::KyInterfaceSerialModbusSerial>()->DefinirLinha(nullptr);
    }
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte.get());
    c.controlador.EscreverDMEM(0, Bytes(1024, 0x5A));
    if (caso.antes) {
        c.servidor->Injetar(*caso.antes, P(1));
        KYVM_ID id;
        ASSERT_EQ(vm.ReadID(c.endereco, &id), 0);
    }
    const std::size_t antes = c.controlador.TamanhoLog();
    c.servidor->Injetar(caso.falha, caso.params);

    Bytes lido(16, 0xEE);
    const auto inicio = Relogio::now();
    const int resultado = caso.pedido == Pedido::LerDMEM ? vm.ReadDMEM(c.endereco, 0x40, 16, lido.data())
                                                         : vm.ResetVM(c.endereco, false);
    const auto duracao = std::chrono::duration_cast<milliseconds>(Relogio::now() - inicio);
    const auto limite = milliseconds(kTimeoutTesteMs) * caso.maxTentativas +
                        milliseconds(kTimeoutTesteMs) / 2 + milliseconds(400);
    std::printf("RTU | %-40s | code %3d (expected %3d) | %5lld ms | deadline %5lld ms\n", caso.nome,
                resultado, caso.esperado, static_cast<long long>(duracao.count()),
                static_cast<long long>(caso.maxTentativas == 0 ? kTimeoutTesteMs * 3 / 2 : limite.count()));

    EXPECT_EQ(resultado, caso.esperado);
    EXPECT_EQ(c.controlador.TamanhoLog() - antes, caso.pedidos);
    if (caso.pedido == Pedido::LerDMEM) {
        EXPECT_EQ(lido, resultado == 0 ? c.controlador.DMEM(0x40, 16) : Bytes(16, 0xEE));
    }
    EXPECT_LT(duracao, limite);
    if (caso.maxTentativas == 0) {
        // No deadline waited out: a retry shows in the request count; a loaded machine may add
        // some scheduling to the exchange itself, never a second deadline.
        EXPECT_LT(duracao, milliseconds(kTimeoutTesteMs) * 3 / 2);
    } else {
        // Each attempt waited out its own deadline: the echo was taken for no reply.
        EXPECT_GE(duracao, milliseconds(kTimeoutTesteMs) * caso.maxTentativas);
    }

    // The line is clean for the next request, whatever came late.
    Bytes depois(32);
    EXPECT_EQ(vm.ReadDMEM(c.endereco, 0x100, 32, depois.data()), 0);
    EXPECT_EQ(depois, c.controlador.DMEM(0x100, 32));
}

INSTANTIATE_TEST_SUITE_P(Caso, Rtu, testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });
