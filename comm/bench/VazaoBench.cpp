// Throughput of a program download: 64 KiB of PMEM in 128-byte blocks to the simulated
// controller on loopback, over Modbus UDP and Modbus/TCP. Reports blocks per second (wall
// clock) and the client thread's CPU time per block.

#include "Conexao.h"
#include "KyVMProtocolClass.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

namespace {

constexpr std::uint32_t kTotal = 64 * 1024;
constexpr std::uint16_t kBloco = 128;

double CpuDaThread() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The part spent in the client's own code, without the kernel's socket work.
double CpuUsuarioDaThread() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return static_cast<double>(r.ru_utime.tv_sec) + static_cast<double>(r.ru_utime.tv_usec) * 1e-6;
}

void EscreverPMEM(benchmark::State& state, Via via) {
    Conexao c(via, 500);
    if (c.transporte == nullptr || !c.configurado || !c.transporte->Open()) {
        state.SkipWithError("transport not available");
        return;
    }
    KyVMProtocolClass vm(c.transporte.get());
    std::vector<std::uint8_t> programa(kTotal);
    for (std::size_t i = 0; i < programa.size(); ++i)
        programa[i] = static_cast<std::uint8_t>(i * 31);
    std::int64_t blocos = 0;
    double cpu = 0, usuario = 0;
    for (auto _ : state) {
        const double antes = CpuDaThread(), antesUsuario = CpuUsuarioDaThread();
        for (std::uint32_t off = 0; off < kTotal; off += kBloco) {
            if (vm.WritePMEMBlock(c.endereco, off, programa.data() + off, kBloco) != 0) {
                state.SkipWithError("a block was not written");
                return;
            }
        }
        cpu += CpuDaThread() - antes;
        usuario += CpuUsuarioDaThread() - antesUsuario;
        blocos += kTotal / kBloco;
        state.PauseTiming();
        c.controlador.LimparLog();
        state.ResumeTiming();
    }
    state.counters["blocks_per_s"] =
        benchmark::Counter(static_cast<double>(blocos), benchmark::Counter::kIsRate);
    const double porBloco = blocos > 0 ? 1e6 / static_cast<double>(blocos) : 0.0;
    state.counters["client_cpu_us_per_block"] = cpu * porBloco;
    state.counters["client_user_us_per_block"] = usuario * porBloco;
}

} // namespace

BENCHMARK_CAPTURE(EscreverPMEM, ModbusUdp, Via::Udp)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EscreverPMEM, ModbusTcp, Via::TcpMantida)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
