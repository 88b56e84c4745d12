/*
 * Builds its data through the model's own classes: the constructor writes the library block to a
 * temporary folder, loads the library from there, places and wires the blocks in a throwaway
 * project, and saves the result. Users then open `arquivo` with a ProjetoBench of their own over
 * the same `opcoes` and `bib`, which must outlive it.
 */
#pragma once

// A library of one block (a caption, inputs a and b, outputs s and f, a parameter k) and a saved
// diagram of 2,000 of them, 50 to a row, each output wired to the next block's inputs: 4,000
// lines. Shared by the benchmarks of the model and of the diagram window.

#include <memory>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "Opcoes.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "Projeto.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"

namespace bench {

// The least a diagram needs as its project: an executable project with a library. Saving and
// loading report success without touching any file; the other operations report failure.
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

struct DiagramaGrande {
    static constexpr int kBlocos = 2000;
    static constexpr int kPorFila = 50;
    static constexpr int kPassoX = 160;
    static constexpr int kPassoY = 120;

    // Declared first so that it is destroyed last: the folder outlives the library and options
    // built on it.
    QTemporaryDir tmp;
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<Opcoes> opcoes;
    QString arquivo;

    DiagramaGrande() {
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
            // Each link is moved 16 further down than the one before: 16, 32, 48, 64.
            l->MoverPor(0, y += 16);
        }
        b.desenho = QString::fromUtf8(d.ParaTexto());
        const auto bytes = ArquivoBlocoLib::Escrever(b);
        QDir().mkpath(raiz + "/A");
        QFile f(raiz + "/A/bloco.bin");
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        // Closed here, and the next file likewise, so that the bytes are on disk before the
        // library is loaded.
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
        const BlocoLib* lib = bib->GetBlocoPorArquivo(QStringLiteral("A\\bloco.bin"));
        std::vector<BlocoProjetoExe*> blocos;
        dgr::Desenho* desenho = diag.MudarDesenho(*p.Licenciar(Ato::Editar));
        // The column is the remainder and the row the quotient: block 51 lands at x = 160, y =
        // 120. All blocks are placed before any wiring, since each line needs the block after its
        // own.
        for (int i = 0; i < kBlocos; ++i)
            blocos.push_back(
                diag.InserirBloco(*p.Licenciar(Ato::Editar), (i % kPorFila) * kPassoX, (i / kPorFila) * kPassoY, *lib, false));
        // Two lines per block, s to a and f to b, join outputs to inputs of the same type. The
        // remainder wires the last block, 1999, back to block 0, which makes 2,000 * 2 = 4,000
        // lines without a special case at the end.
        for (int i = 0; i < kBlocos; ++i)
            for (auto [de, para] : {std::pair{"s", "a"}, std::pair{"f", "b"}}) {
                auto* l = desenho->Adicionar(std::make_unique<OziLinha>());
                l->Ancorar(dgr::ExtremoOrigem,
                           static_cast<OziLink*>(desenho->Alteravel(blocos[static_cast<std::size_t>(i)]->GetLinkPorVar(de)))->GetLinkPoint());
                l->Ancorar(
                    dgr::ExtremoDestino,
                    static_cast<OziLink*>(desenho->Alteravel(blocos[static_cast<std::size_t>((i + 1) % kBlocos)]->GetLinkPorVar(para)))->GetLinkPoint());
            }
        diag.SetModificado(true);
        diag.Salvar(tmp.path());
        // Read after the save, because the diagram was created with an empty path.
        arquivo = diag.GetArquivo();
    }
};

} // namespace bench
