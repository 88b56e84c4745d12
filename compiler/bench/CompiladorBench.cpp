// Assembling a generated 100,000-line source mixing every directive and instruction form
// (montador_vs_as.py writes the same mix to a file for the whole-process comparison).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Compilar.h"

namespace {

// Starts with shared declarations that the blocks refer to, then repeats a 35-line block until
// `linhas` is reached.
std::vector<std::string> Fonte(int linhas) {
    std::vector<std::string> f;
    // The last block can overshoot by up to 34 lines, so the spare 64 avoid a reallocation.
    f.reserve(linhas + 64);
    f.push_back(".define limite 100");
    f.push_back(".define ganho 1.5");
    f.push_back(".import var externa u16");
    f.push_back(".import label rotina_externa");
    f.push_back(".attr var estado u8 3");
    f.push_back(".attr param ajuste 9");
    f.push_back(".var tabela array(64)");
    f.push_back(".export var tabela");
    int i = 0;
    while (static_cast<int>(f.size()) < linhas) {
        // The number keeps variable and label names unique from block to block.
        const std::string n = std::to_string(i++);
        const std::vector<std::string> bloco = {
            ".var v" + n + " u16",
            ".var f" + n + " float",
            "bloco" + n + ":",
            "  load [v" + n + "]          // comment",
            "  load limite",
            "  add",
            "  store [v" + n + "]",
            "  load 0x1234",
            "  load ganho",
            "  load -70000",
            "  mulf",
            "  store float [f" + n + "]",
            "  load this[estado]",
            "  get ajuste",
            "  load offset[estado]",
            "  load &tabela",
            "  test gte",
            "  jump false bloco" + n,
            "  call rotina_externa",
            "  dup 3",
            "  drop 9",
            "  shiftl 2",
            "  loadi s16",
            "  jumpi true",
            "  trap 7",
            "  .db 1, 2, 255",
            "  .dw 0x1234, 65535",
            "  .dd 3000000000",
            "  .dd &tabela[5]",
            "  .df 1.25, -3.5",
            "  .dc 'Texto', 0",
            "  nop",
            "  load [externa]",
            "  retf 2",
            ".export label bloco" + n,
        };
        f.insert(f.end(), bloco.begin(), bloco.end());
    }
    // Cuts the overshoot. At 100,000 lines the last block keeps its first 32 lines; its
    // declarations and label come first, so what remains still compiles.
    f.resize(linhas);
    return f;
}

void BM_Compilar100kLinhas(benchmark::State& state) {
    const auto fonte = Fonte(100000);
    teste::Mensagens m;
    Compilador c(nullptr, "", &teste::PalavrasReservadas(), &m, nullptr);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A fresh copy for each pass, because the compiler receives the list as a modifiable
        // argument. The copy counts towards the measured time.
        auto linhas = fonte;
        auto imagem = c.GetCodigoCompilado(linhas);
        // Any message ends the run, since a source with errors would measure something else. The
        // loop must be left after SkipWithError.
        if (!imagem || !m.lista.empty()) {
            state.SkipWithError(m.lista.empty() ? "no image" : m.lista[0].texto.c_str());
            break;
        }
        bytes = imagem->size();
        // Keeps the optimiser from dropping the result as unused.
        benchmark::DoNotOptimize(imagem->data());
    }
    // Lines per pass times passes; kIsRate divides that by the elapsed time.
    state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(fonte.size()) * state.iterations(),
                                                       benchmark::Counter::kIsRate);
    state.counters["image_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Compilar100kLinhas)->Unit(benchmark::kMillisecond);

// The same source as the build tool reads it: a file's bytes, decoded and compiled where they lie.
void BM_CompilarArquivo100kLinhas(benchmark::State& state) {
    // The text is joined once, outside the timed loop, with a line feed after each line.
    std::string bytes;
    for (const auto& l : Fonte(100000))
        bytes.append(l).append("\n");
    teste::Mensagens m;
    Compilador c(nullptr, "", &teste::PalavrasReservadas(), &m, nullptr);
    for (auto _ : state) {
        // Passed without a move, because later passes and the counter below still need the bytes.
        auto imagem = c.GetCodigoCompiladoDeArquivo(bytes);
        if (!imagem || !m.lista.empty()) {
            state.SkipWithError(m.lista.empty() ? "no image" : m.lista[0].texto.c_str());
            break;
        }
        benchmark::DoNotOptimize(imagem->data());
    }
    // Measured in bytes here, as the input is one text and not a list of lines.
    state.counters["bytes_per_s"] = benchmark::Counter(static_cast<double>(bytes.size()) * state.iterations(),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CompilarArquivo100kLinhas)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies the program's main, which runs the benchmarks registered above.
BENCHMARK_MAIN();
