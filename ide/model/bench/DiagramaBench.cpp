#include <benchmark/benchmark.h>

#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "Diagrama.h"
#include "Opcoes.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "Projeto.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"

namespace {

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

// A library of one block (a caption, inputs a and b, outputs s and f) and a diagram of 2,000 of
// them, each output wired to the next block's inputs: 4,000 lines.
struct Cenario {
    QTemporaryDir tmp;
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<Opcoes> opcoes;
    QString arquivo;

    Cenario() {
        const QString raiz = tmp.path() + QStringLiteral("/Biblioteca");
        bib = std::make_unique<Biblioteca>(raiz);
        BlocoLib b;
        b.DefinirVersao(QString::fromUtf8("1.0¿1"));
        b.vars.AddVar("a", tvS32, tvbEntrada, "0", -1, "");
        b.vars.AddVar("b", tvFloat, tvbEntrada, "0,0", -1, "");
        b.vars.AddVar("s", tvS32, tvbInterna, "", -1, "");
        b.vars.AddVar("f", tvFloat, tvbInterna, "", -1, "");
        b.params.AddParam("k", tvS32, "", "", "3");
        dgr::Desenho d;
        d.Adicionar(std::make_unique<dgr::BlocoTexto>())->SetTextoCelula(0, "k=#param(k)");
        double y = 0;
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
        bib->Carregar();
        opcoes = std::make_unique<Opcoes>(tmp.path());

        ProjetoBench p(opcoes.get(), bib.get());
        Diagrama diag(&p, QStringLiteral("Grande"), QString());
        diag.Carregar();
        BlocoLib* lib = bib->GetBlocoPorArquivo(QStringLiteral("A\\bloco.bin"));
        std::vector<BlocoProjetoExe*> blocos;
        for (int i = 0; i < 2000; ++i)
            blocos.push_back(
                diag.InserirBloco((i % 50) * 160, (i / 50) * 120, lib, diag.GetDesenho(), false));
        for (int i = 0; i + 1 < 2000; ++i)
            for (auto [de, para] : {std::pair{"s", "a"}, std::pair{"f", "b"}}) {
                auto* l = diag.GetDesenho()->Adicionar(std::make_unique<OziLinha>());
                l->Ancorar(dgr::ExtremoOrigem, blocos[i]->GetLinkPorVar(de)->GetLinkPoint());
                l->Ancorar(dgr::ExtremoDestino, blocos[i + 1]->GetLinkPorVar(para)->GetLinkPoint());
            }
        for (auto [de, para] : {std::pair{"s", "a"}, std::pair{"f", "b"}}) {
            auto* l = diag.GetDesenho()->Adicionar(std::make_unique<OziLinha>());
            l->Ancorar(dgr::ExtremoOrigem, blocos[1999]->GetLinkPorVar(de)->GetLinkPoint());
            l->Ancorar(dgr::ExtremoDestino, blocos[0]->GetLinkPorVar(para)->GetLinkPoint());
        }
        diag.SetModificado(true);
        diag.Salvar(tmp.path());
        arquivo = diag.GetArquivo();
    }
};

Cenario& GetCenario() {
    static Cenario c;
    return c;
}

void BM_CarregarDiagrama(benchmark::State& estado) {
    Cenario& c = GetCenario();
    for (auto _ : estado) {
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
    const QString pasta = c.tmp.path() + QStringLiteral("/salvo");
    QDir().mkpath(pasta);
    for (auto _ : estado) {
        d.SetModificado(true);
        if (!d.Salvar(pasta))
            estado.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SalvarDiagrama)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
