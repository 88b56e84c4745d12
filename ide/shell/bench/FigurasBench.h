#pragma once

// Figures of the window benchmarks against their goals. Each benchmark records the figure of its
// last run: the wall-clock time and, where it applies, the processor time of the measuring thread,
// which a loaded machine does not inflate. The program prints them all at its end. In an optimised
// build without sanitizers a figure beyond five times its goal (the processor time where there is
// one) fails the program: a slow machine still passes, a change that makes the window crawl does
// not. Other builds only print.

#include <cstdio>
#include <map>
#include <string>

namespace bench {

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
inline constexpr bool kAfirmarLimites = true;
#else
inline constexpr bool kAfirmarLimites = false;
#endif
inline constexpr double kFolgaMeta = 5;

class FigurasBench {
public:
    struct Figura {
        double valor = 0;
        double cpu = -1; // processor time of the thread; -1 none
        double meta = 0;
        std::string unidade;
        std::string nota;
    };

    static FigurasBench& Instancia() {
        static FigurasBench f;
        return f;
    }

    // A figure beyond its goal fails only past kFolgaMeta times; meta 0: a figure with no goal.
    void Registrar(const std::string& nome, double valor, double meta, const std::string& unidade,
                   const std::string& nota = {}, double cpu = -1) {
        figuras_[nome] = Figura{valor, cpu, meta, unidade, nota};
    }

    // Prints the table; the program's exit code.
    int Concluir() const {
        int falhas = 0;
        std::printf("\n%-46s %12s %12s %12s\n", "figura", "medida", "cpu", "meta");
        for (const auto& [nome, f] : figuras_) {
            const double conta = f.cpu >= 0 ? f.cpu : f.valor;
            const bool acima = f.meta > 0 && conta > f.meta;
            const bool falha = kAfirmarLimites && f.meta > 0 && conta > f.meta * kFolgaMeta;
            falhas += falha ? 1 : 0;
            char meta[32] = "-";
            if (f.meta > 0)
                std::snprintf(meta, sizeof meta, "%.2f %s", f.meta, f.unidade.c_str());
            char cpu[32] = "-";
            if (f.cpu >= 0)
                std::snprintf(cpu, sizeof cpu, "%.2f %s", f.cpu, f.unidade.c_str());
            std::printf("%-46s %9.2f %-2s %12s %12s  %s%s%s\n", nome.c_str(), f.valor, f.unidade.c_str(), cpu,
                        meta,
                        falha   ? "FALHA (acima de 5x a meta) "
                        : acima ? "acima da meta "
                                : "",
                        f.nota.empty() ? "" : "| ", f.nota.c_str());
        }
        std::fflush(stdout);
        return falhas == 0 ? 0 : 1;
    }

private:
    std::map<std::string, Figura> figuras_;
};

} // namespace bench
