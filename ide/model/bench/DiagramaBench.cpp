/*
 * Times loading and saving of the large diagram. Both benchmarks share one scenario, built on
 * first use and before the timed loop, so its cost stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <QDir>

#include "DiagramaGrande.h"

namespace {

using bench::ProjetoBench;
using Cenario = bench::DiagramaGrande;

Cenario& GetCenario() {
    static Cenario c;
    return c;
}

void BM_CarregarDiagrama(benchmark::State& estado) {
    Cenario& c = GetCenario();
    for (auto _ : estado) {
        // Project and diagram are made anew in each pass, so their construction and destruction
        // are timed too.
        ProjetoBench p(c.opcoes.get(), c.bib.get());
        Diagrama d(&p, QStringLiteral("Grande"), c.arquivo);
        if (!d.Carregar() || d.GetNumBlocos() != 2000 || d.GetLinhas().size() != 4000)
            estado.SkipWithError("load failed");
    }
}
BENCHMARK(BM_CarregarDiagrama)->Unit(benchmark::kMillisecond);

void BM_SalvarDiagrama(benchmark::State& estado) {
    Cenario& c = GetCenario();
    ProjetoBench p(c.opcoes.get(), c.bib.get());
    Diagrama d(&p, QStringLiteral("Grande"), c.arquivo);
    d.Carregar();
    // A subfolder keeps these saves apart from the scenario's own file.
    const QString pasta = c.tmp.path() + QStringLiteral("/salvo");
    QDir().mkpath(pasta);
    for (auto _ : estado) {
        // Set again so that each pass saves a modified diagram.
        d.SetModificado(true);
        if (!d.Salvar(pasta))
            estado.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SalvarDiagrama)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
