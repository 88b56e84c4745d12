/*
 * Times loading a large drawing from its text, writing it back to text, and deleting everything in
 * a selected drawing. Loading and saving share one text, built on first use and kept for the whole
 * run, so both measure the same content. The deletion case builds its own drawing in each
 * iteration with the clock paused, because a drawing can be emptied only once.
 */
#include <benchmark/benchmark.h>

#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/Linha.h"

#include <memory>

using namespace dgr;

namespace {

// 2,000 placed block groups (body, caption, two inputs, one output) joined by 4,000 side lines.
QByteArray DesenhoGrande() {
    Desenho d;
    std::vector<JuncaoLinha*> entradas, saidas;
    for (int i = 0; i < 2000; ++i) {
        const double x = (i % 50) * 160, y = (i / 50) * 120;
        std::vector<Controle*> membros;
        auto* corpo = d.Adicionar(std::make_unique<Bloco>());
        corpo->SetLimites({x, y, 96, 64});
        membros.push_back(corpo);
        auto* texto = d.Adicionar(std::make_unique<BlocoTexto>());
        texto->SetLimites({x + 8, y + 8, 80, 16});
        texto->SetTextoCelula(0, QStringLiteral("Bloco %1").arg(i));
        membros.push_back(texto);
        for (int k = 0; k < 3; ++k) {
            auto* j = d.Adicionar(std::make_unique<JuncaoLinha>());
            const bool saida = k == 2;
            // The two inputs sit 14 units left of the body, 20 apart downwards, and the output
            // starts at its right side: at x = 160 the inputs start at 146 and the output at 256.
            j->SetLimites({saida ? x + 96 : x - 14, y + 8 + k * 20, 14, 14});
            j->Ponto(0)->SetOrientacao(saida ? OrientacaoDireita : OrientacaoEsquerda);
            (saida ? saidas : entradas).push_back(j);
            membros.push_back(j);
        }
        Grupo* g = d.Agrupar(membros);
        g->SetTag(i);
        g->SetDados(QStringLiteral("Categoria\\Bloco%1.bin").arg(i % 37));
    }
    for (int i = 0; i < 4000; ++i) {
        auto* l = d.Adicionar(std::make_unique<LinhaLateral>());
        l->Ancorar(ExtremoOrigem, saidas[static_cast<std::size_t>(i / 2)]->Ponto(0));
        l->Ancorar(ExtremoDestino, entradas[static_cast<std::size_t>((i * 7 + 3) % 4000)]->Ponto(0));
    }
    return d.ParaTexto();
}

const QByteArray& Texto() {
    static const QByteArray t = DesenhoGrande();
    return t;
}

void BM_CarregarTexto(benchmark::State& state) {
    const QByteArray& t = Texto();
    for (auto _ : state) {
        // Declared inside the loop, so destroying the loaded drawing counts in the time too.
        Desenho d;
        if (!d.CarregarTexto(t))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(d.NumControles());
    }
    state.counters["bytes"] = static_cast<double>(t.size());
}
BENCHMARK(BM_CarregarTexto)->Unit(benchmark::kMillisecond);

void BM_SalvarTexto(benchmark::State& state) {
    Desenho d;
    d.CarregarTexto(Texto());
    for (auto _ : state)
        benchmark::DoNotOptimize(d.ParaTexto());
}
BENCHMARK(BM_SalvarTexto)->Unit(benchmark::kMillisecond);

// Deleting everything: state.range(0) joins in rows, each joined to the next by a line.
void BM_ApagarSelecao(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Desenho d;
        JuncaoLinha* anterior = nullptr;
        for (int i = 0; i < n; ++i) {
            auto* j = d.Adicionar(std::make_unique<JuncaoLinha>());
            j->SetLimites({(i % 250) * 32.0, (i / 250) * 32.0, 14, 14});
            // Joins pair up at odd indexes, 0 with 1 and 2 with 3, so 12500 joins give 6250 lines.
            if (anterior && i % 2 == 1) {
                auto* l = d.Adicionar(std::make_unique<Linha>());
                l->Ancorar(ExtremoOrigem, anterior->Ponto(0));
                l->Ancorar(ExtremoDestino, j->Ponto(0));
            }
            anterior = j;
        }
        d.SelecionarTudo();
        state.ResumeTiming();
        d.ApagarSelecao();
        benchmark::DoNotOptimize(d.NumControles());
    }
}
BENCHMARK(BM_ApagarSelecao)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
