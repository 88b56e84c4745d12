/*
 * Times how long a large diagram takes to become text, how long that text takes to assemble, and
 * the two together with the making of the compile object. The three benchmarks read one shared
 * scenario, which writes a small block library to a temporary folder, loads it and fills a diagram
 * through the project's licences. From there CompiladorGrafico turns the diagram into lines,
 * ParaLinhas converts them and Compilador assembles them. A stage that reports failure inside a
 * timed loop marks its benchmark as an error through SkipWithError.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "Compilador.h"
#include "CompiladorGrafico.h"
#include "Diagrama.h"
#include "ListaGlobalBPLs.h"
#include "ObjCompilacao.h"
#include "Opcoes.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "PalavrasReservadas.h"
#include "Projeto.h"
#include "TextoAnsi.h"
#include "diagram/Desenho.h"

namespace {

// Gives Projeto's virtual operations fixed answers, so a project can hold the diagram without
// files or dialogs. Compilar answers false because the benchmarks drive the compilers directly and
// never build through the project.
class ProjetoBench : public Projeto {
public:
    ProjetoBench(Opcoes* o, Biblioteca* b) : Projeto(nullptr, QStringLiteral("P"), QString(), QString(), o) {
        SetTipo(kProjetoExe);
        SetBiblioteca(b);
    }
    bool Salvar(const QString&) override { return true; }
    bool Carregar(pugi::xml_document&) override { return true; }
    bool EditarOpcoes() override { return false; }
    bool Compilar() override { return false; }
    bool Limpar(bool) override { return false; }
    bool Instalar() override { return false; }
};

// Counts messages and drops their text, so storing them adds nothing to the assembly time. The
// type is not looked at: whatever is reported raises the count.
class SemMensagens : public ListaMensagensGenerica {
public:
    void AddMensagem(TipoMensagem, const std::string&, int, ComponenteProjeto*, Projeto*) override {
        ++erros;
    }
    int erros = 0;
};

// A library of one block (inputs a and b, internal s and f, a configuration, an accumulator, a
// parameter, init code) and a diagram of 2,000 of them, each one's s and f wired to the next one's
// inputs: 2,000 calls of 4 frame slots in each routine.
struct Cenario {
    QTemporaryDir tmp;
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<Opcoes> opcoes;
    // Declared after the library and the options it is given as raw pointers, so it is destroyed
    // before them; the temporary folder, declared first, goes last.
    std::unique_ptr<ProjetoBench> projeto;
    Diagrama* diagrama = nullptr;
    ListaGlobalBPLs modulos{QString()};

    Cenario() {
        const QString raiz = tmp.path() + QStringLiteral("/Biblioteca");
        bib = std::make_unique<Biblioteca>(raiz);
        BlocoLib b;
        b.temInit = true;
        b.vars.AddVar("a", tvS32, tvbEntrada, "0", -1, "");
        b.vars.AddVar("b", tvFloat, tvbEntrada, "0,0", -1, "");
        b.vars.AddVar("s", tvS32, tvbInterna, "", -1, "");
        b.vars.AddVar("f", tvFloat, tvbInterna, "", -1, "");
        b.params.AddParam("k", tvS32, "", "", "3");
        b.configs.AddConfig("c", tvFloat, "", "", "1,5", -1, "");
        b.acumuladores.AddAcumulador("n", tvU32, -1);
        dgr::Desenho d;
        double y = 0;
        // One link per wired variable, named after it so that GetLinkPorVar can find it later. The
        // offsets grow to 16, 32, 48 and 64, which keeps the four apart.
        for (const char* n : {"a", "b", "s", "f"}) {
            auto* l = d.Adicionar(std::make_unique<OziLink>());
            l->SetNomeVar(QString::fromLatin1(n));
            l->MoverPor(0, y += 16);
        }
        b.desenho = QString::fromUtf8(d.ParaTexto());
        const auto bytes = ArquivoBlocoLib::Escrever(b);
        QDir().mkpath(raiz + "/A");
        QFile f(raiz + "/A/bloco.bin");
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        f.close();
        QFile o(raiz + "/A/bloco.kyobj");
        o.open(QIODevice::WriteOnly);
        o.write("obj");
        o.close();
        // Both files are closed by now, which flushes them; loading earlier could miss bytes still
        // in a QFile buffer.
        bib->Carregar();
        opcoes = std::make_unique<Opcoes>(tmp.path());

        projeto = std::make_unique<ProjetoBench>(opcoes.get(), bib.get());
        auto dono = std::make_unique<Diagrama>(projeto.get(), QStringLiteral("Grande"), QString());
        // Taken before the move below, after which `dono` is empty and the project owns the
        // diagram.
        diagrama = dono.get();
        projeto->AddDiagrama(*projeto->Licenciar(Ato::NovoDiagrama), std::move(dono), true);
        const BlocoLib* lib = bib->GetBlocoPorArquivo(QStringLiteral("A\\bloco.bin"));
        std::vector<BlocoProjetoExe*> blocos;
        dgr::Desenho* desenho = diagrama->MudarDesenho(*projeto->Licenciar(Ato::Editar));
        // Rows of 50, 160 apart across and 120 down: block 51 lands at (160, 120), and the 2,000
        // blocks fill 40 rows.
        for (int i = 0; i < 2000; ++i)
            blocos.push_back(
                diagrama->InserirBloco(*projeto->Licenciar(Ato::Editar), (i % 50) * 160, (i / 50) * 120, *lib, false));
        // Stops one short because each block is wired to its successor: 1,999 pairs with two wires
        // each make 3,998. The first block's inputs and the last one's s and f stay unwired.
        for (int i = 0; i + 1 < 2000; ++i)
            for (auto [de, para] : {std::pair{"s", "a"}, std::pair{"f", "b"}}) {
                auto* l = desenho->Adicionar(std::make_unique<OziLinha>());
                l->Ancorar(dgr::ExtremoOrigem, static_cast<OziLink*>(desenho->Alteravel(blocos[i]->GetLinkPorVar(de)))->GetLinkPoint());
                l->Ancorar(dgr::ExtremoDestino, static_cast<OziLink*>(desenho->Alteravel(blocos[i + 1]->GetLinkPorVar(para)))->GetLinkPoint());
            }
    }
};

// Built on the first call and kept until the program exits. Callers fetch it before their timed
// loop, so the setup is not measured.
Cenario& GetCenario() {
    static Cenario c;
    return c;
}

std::vector<std::string> ParaLinhas(const QStringList& texto) {
    std::vector<std::string> linhas;
    linhas.reserve(static_cast<std::size_t>(texto.size()));
    for (const QString& l : texto)
        linhas.push_back(ParaAnsi(l).toStdString());
    return linhas;
}

// The text alone, from the compile object the build has already made.
void BM_GerarTexto(benchmark::State& estado) {
    Cenario& c = GetCenario();
    ObjCompilacao obj(c.diagrama);
    for (auto _ : estado) {
        // A new compiler for each iteration, over the one compile object, so no text carries over
        // from the run before.
        CompiladorGrafico g(&obj, c.bib.get(), &c.modulos);
        if (!g.Compilar())
            estado.SkipWithError("diagram compile failed");
        // Uses the result in a way the optimizer must respect, so the work that made it cannot be
        // discarded.
        benchmark::DoNotOptimize(g.GetCodigo().size());
    }
}
BENCHMARK(BM_GerarTexto)->Unit(benchmark::kMillisecond);

// Assembly alone: the text is generated and converted once, ahead of the loop.
void BM_Montar(benchmark::State& estado) {
    Cenario& c = GetCenario();
    ObjCompilacao obj(c.diagrama);
    CompiladorGrafico g(&obj, c.bib.get(), &c.modulos);
    g.Compilar();
    const std::vector<std::string> fonte = ParaLinhas(g.GetCodigo());
    SemMensagens m;
    for (auto _ : estado) {
        // The assembler gets a modifiable vector, so each iteration starts from a fresh copy of
        // the source. The copying is part of the measured time.
        std::vector<std::string> linhas = fonte;
        Compilador comp(nullptr, "", &PalavrasReservadas(), &m, nullptr);
        if (!comp.GetCodigoCompilado(linhas))
            estado.SkipWithError("assembly failed");
    }
}
BENCHMARK(BM_Montar)->Unit(benchmark::kMillisecond);

// What the build does per diagram: compile object, text, assembly.
void BM_DiagramaCompleto(benchmark::State& estado) {
    Cenario& c = GetCenario();
    SemMensagens m;
    for (auto _ : estado) {
        ObjCompilacao obj(c.diagrama);
        CompiladorGrafico g(&obj, c.bib.get(), &c.modulos);
        if (!g.Compilar())
            estado.SkipWithError("diagram compile failed");
        // Here the conversion is inside the loop and is timed, unlike in BM_Montar.
        std::vector<std::string> linhas = ParaLinhas(g.GetCodigo());
        Compilador comp(nullptr, "", &PalavrasReservadas(), &m, nullptr);
        if (!comp.GetCodigoCompilado(linhas))
            estado.SkipWithError("assembly failed");
        // Overwritten on each iteration, so the report shows the last value: the size of the
        // vector after the assembler has had it.
        estado.counters["linhas"] = static_cast<double>(linhas.size());
    }
}
BENCHMARK(BM_DiagramaCompleto)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies the main function that runs the benchmarks registered above; the library's
// --benchmark_filter flag selects among them.
BENCHMARK_MAIN();
