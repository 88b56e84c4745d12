// Link time of a large project: 200 objects with 50,000 address references in all, jumps within
// and across modules, variable loads near the width boundaries and fixed data addresses.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "Linker.h"
#include "ObjetoTeste.h"

namespace {

constexpr int kObjetos = 200;
constexpr int kRefsPorObjeto = 250; // 50,000 in all

// Built by appending: GCC 12 at -O3 sees a false overlap in `"x" + std::to_string(n)`.
std::string Nome(const char* prefixo, int n) {
    return std::string(prefixo).append(std::to_string(n));
}

// Writes all the object files to a temporary folder in its constructor and removes the folder in
// its destructor. `objetos` keeps their paths in module order and `referencias` the number of
// address fields.
struct Projeto {
    std::filesystem::path pasta;
    std::vector<std::string> objetos;
    std::size_t referencias = 0;

    Projeto() {
        // The process id keeps two runs at the same time out of each other's folder.
        pasta = std::filesystem::temp_directory_path() / Nome("kylinker_bench_", ::getpid());
        std::filesystem::create_directories(pasta);
        // The fixed seed makes each run link the same project, so times can be compared.
        std::mt19937 rng(7);
        // Gives 0 to n - 1. n must not be 0, hence the test of `locais` before a backward jump.
        auto dado = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        for (int m = 0; m < kObjetos; ++m) {
            teste::ObjetoTeste o;
            o.Var(Nome("tab", m), m % 7 == 0 ? 300 : 40, 8);
            o.Var(Nome("v", m), 4, 5, true);
            if (m > 0)
                o.ImportarVar(Nome("v", m - 1)).ImportarLabel(Nome("entrada", m - 1));
            o.Label(Nome("entrada", m), true);
            if (m == 0)
                o.Label("main_init", true);
            // Local labels placed so far: l0 to l(locais - 1) exist at this point.
            int locais = 0;
            for (int r = 0; r < kRefsPorObjeto;) {
                const int t = dado(10);
                // While no local label exists, a draw below 4 falls through to the forward jump.
                if (t < 4 && locais > 0) {
                    o.Jump(Nome("l", dado(locais)), 0x41); // backward
                } else if (t < 6) {
                    // Aims at one of the next three labels, not yet placed. With locais = 5 that
                    // is l5, l6 or l7, which is why three more labels are added after the loop.
                    o.Jump(Nome("l", locais + dado(3)), 0x49); // forward
                } else if (t < 7 && m > 0) {
                    o.Call(Nome("entrada", m - 1));
                } else if (t < 9) {
                    // Module 0 has no module before it and loads its own variable; the others pick
                    // their own or the previous one's by an even draw.
                    o.Load(dado(2) || m == 0 ? Nome("v", m) : Nome("v", m - 1));
                } else {
                    // The added offset, 0 to 39, stays inside the table even where it has only 40
                    // bytes.
                    o.DdVar(Nome("tab", m), static_cast<std::uint32_t>(dado(40)));
                }
                ++r;
                o.Nops(static_cast<std::size_t>(dado(40)));
                if (dado(4) == 0)
                    o.Label(Nome("l", locais++));
            }
            // Every label jumped to exists.
            for (int extra = 0; extra < 3; ++extra)
                o.Label(Nome("l", locais++));
            for (const auto& s : o.vars)
                referencias += s.refs.size();
            for (const auto& s : o.labels)
                referencias += s.refs.size();
            // Adding 1000 gives all names the same length, m1000 to m1199, so they sort in module
            // order.
            const auto caminho = pasta / (Nome("m", 1000 + m) + ".kyobj");
            const auto bytes = o.Gerar();
            // The temporary stream closes at the end of this statement, so the file is complete
            // before its path is listed.
            std::ofstream(caminho, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            objetos.push_back(caminho.string());
        }
    }
    ~Projeto() { std::filesystem::remove_all(pasta); }
};

// Built on the first call and shared by both benchmarks; both call it before their timed loop, so
// writing the objects is not measured.
Projeto& Dados() {
    static Projeto projeto;
    return projeto;
}

void BM_Linkar200Objetos(benchmark::State& state) {
    Projeto& projeto = Dados();
    ProjetoLinker dados;
    EquipamentoLinker equipamento{1, 0x1000000, 0x100000, 8, 8};
    const std::string exe = (projeto.pasta / "bench.kyexe").string();
    for (auto _ : state) {
        // A fresh copy per round, since the Linker constructor may take table objects out of the
        // list it is given. A new Linker is needed too: one object links once.
        std::vector<std::string> lista = projeto.objetos;
        Linker linker(&dados, &lista, &equipamento, projeto.pasta.string(), nullptr);
        if (!linker.Linkar() || !linker.SalvarExe(exe)) {
            state.SkipWithError("link falhou");
            break;
        }
    }
    state.counters["objetos"] = kObjetos;
    state.counters["referencias"] = static_cast<double>(projeto.referencias);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(exe));
}

// The same link without writing the image: loading, resolution and relocation only.
void BM_Linkar200ObjetosSemGravar(benchmark::State& state) {
    Projeto& projeto = Dados();
    ProjetoLinker dados;
    EquipamentoLinker equipamento{1, 0x1000000, 0x100000, 8, 8};
    for (auto _ : state) {
        std::vector<std::string> lista = projeto.objetos;
        Linker linker(&dados, &lista, &equipamento, projeto.pasta.string(), nullptr);
        if (!linker.Linkar()) {
            state.SkipWithError("link falhou");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_Linkar200Objetos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Linkar200ObjetosSemGravar)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
