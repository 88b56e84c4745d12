// The whole build of an equipment project: 20 diagrams of 100 blocks each, from clean to image
// (checks, diagrams, main program, configuration and accumulator tables, link, image written).
// The library, the registries and the project are made and loaded once, outside the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "AmbienteExe.h"
#include "ListaMensagens.h"

namespace {

using teste::AmbienteExe;

constexpr int kDiagramas = 20;
constexpr int kBlocos = 100;

struct Cenario {
    AmbienteExe amb;
    std::unique_ptr<ProjetoExe> projeto;
    bool pronto = false;

    Cenario() {
        amb.DefinirEquipamento(QStringLiteral("Bench.equip"),
                               R"(<equipamento nome="Bench" id="7" dmem="262144" pmem="1048576" rstack="32" )"
                               R"(dstack="64" configs="65536" acumuls="65536"/>)",
                               QString());
        // Inputs a and b, internal s and f, a parameter, a configuration, an accumulator, init.
        if (!amb.DefinirBloco(QStringLiteral("Bloco"),
                              {{"a", tvS32, tvbEntrada, "0"},
                               {"b", tvFloat, tvbEntrada, "0,0"},
                               {"s", tvS32, tvbInterna},
                               {"f", tvFloat, tvbInterna},
                               {"k", tvS32, tvbParametro, "3"},
                               {"c", tvFloat, tvbConfiguracao, "1,5"},
                               {"n", tvU32, tvbAcumulador}},
                              true))
            return;
        amb.CarregarBiblioteca();
        projeto = amb.NovoProjeto(QStringLiteral("Bench"));
        projeto->SetArquivoEquipamento(*projeto->Licenciar(Ato::Opcoes), QStringLiteral("Bench.equip"));
        projeto->SetConfig(*projeto->Licenciar(Ato::Opcoes), 1, std::vector<std::uint8_t>(16, 0));
        // Each block's s and f wired to the next one's a and b.
        for (int d = 0; d < kDiagramas; ++d) {
            Diagrama* diagrama = AmbienteExe::NovoDiagrama(
                projeto.get(), QStringLiteral("D%1").arg(d + 1, 2, 10, QChar(u'0')));
            std::vector<BlocoProjetoExe*> blocos;
            for (int i = 0; i < kBlocos; ++i)
                blocos.push_back(
                    amb.Inserir(diagrama, QStringLiteral("Bloco"), (i % 10) * 160, (i / 10) * 120));
            for (int i = 0; i + 1 < kBlocos; ++i) {
                AmbienteExe::Ligar(blocos[static_cast<std::size_t>(i)], "s",
                                   blocos[static_cast<std::size_t>(i) + 1], "a");
                AmbienteExe::Ligar(blocos[static_cast<std::size_t>(i)], "f",
                                   blocos[static_cast<std::size_t>(i) + 1], "b");
            }
        }
        projeto->AtualizarLabels(*projeto->Licenciar(Ato::Editar), nullptr, nullptr);
        projeto->SetModificado(true);
        pronto = projeto->Salvar(amb.pastaProjeto);
    }
};

Cenario& GetCenario() {
    static Cenario c;
    return c;
}

void BM_CompilarProjetoExe(benchmark::State& estado) {
    Cenario& c = GetCenario();
    if (!c.pronto) {
        estado.SkipWithError("the project could not be made");
        return;
    }
    ListaMensagens* m = c.amb.grupo.GetMensagens();
    for (auto _ : estado) {
        m->Limpar();
        if (!c.projeto->Compilar()) {
            estado.SkipWithError(m->GetMensagem(m->Quantidade() - 1).texto.toStdString().c_str());
            break;
        }
    }
    estado.counters["blocos"] = kDiagramas * kBlocos;
    estado.counters["imagem_bytes"] = static_cast<double>(QFileInfo(c.projeto->GetArquivoExe()).size());
}
BENCHMARK(BM_CompilarProjetoExe)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
