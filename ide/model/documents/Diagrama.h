#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include <QString>

#include "BlocoProjetoExe.h"
#include "CirculoErro.h"
#include "ComponenteProjeto.h"
#include "EstadoGrupo.h"
#include "diagram/Desenho.h"

class BlocoLib;
class OziLabel;
class OziLink;
class OziLinha;

namespace dgr {
class Controle;
class Grupo;
} // namespace dgr

namespace pugi {
class xml_node;
}

// A block diagram document. For an equipment project it is a program: placed library blocks (one
// instance per block group of the drawing; the instances' order is the execution order), lines,
// labels and free shapes, kept in a ".dvdgr" file. For a block project it is the block's symbol,
// stored in the block project file.
//
// The document follows its drawing: controls inserted into it join the label, line and link lists,
// removed ones leave them, and a removed block group removes its instance.
class Diagrama : public ComponenteProjeto, private dgr::ObservadorDesenho {
public:
    Diagrama(Projeto* dono, const QString& nome, const QString& arquivo);
    // Instance ids are not given back here (see LiberarIdsBlocos).
    ~Diagrama() override;

    // Writes "<pasta>/<name>.dvdgr" (empty pasta: the group's folder) when there are unsaved
    // changes or the folder is another one. False when it could not be written (the old file stays
    // whole) and, as ever, for a block project's diagram, which its project writes.
    bool Salvar(const QString& pasta) override;
    // Reads the drawing and the instances anew. On failure shows why, and nothing the load made is
    // left: no drawing, no instance, no id.
    // Once read, the drawing is read again only by Recarregar.
    bool Carregar() override;
    void MostrarErro(int posicao) override;

    // The drawing as the build, a print and a paint read it.
    const dgr::Desenho* GetDesenho() const { return desenho_.get(); }
    // The drawing to edit, with the gate's licence for an edit of this diagram's project.
    dgr::Desenho* MudarDesenho(const Licenca& licenca);
    // Selection, which no build reads.
    void Selecionar(const dgr::Controle* c, bool sim = true);
    void DesselecionarTudo();
    int GetNumBlocos() const { return static_cast<int>(blocos_.size()); }
    // A const diagram hands out its blocks to read; their values change with the gate's licence.
    const BlocoProjetoExe* GetBloco(int i) const { return blocos_[static_cast<std::size_t>(i)].get(); }
    BlocoProjetoExe* GetBloco(int i) { return blocos_[static_cast<std::size_t>(i)].get(); }
    const BlocoProjetoExe* GetBlocoPorId(int id) const;
    BlocoProjetoExe* GetBlocoPorId(int id);
    // The shapes, to read: they change through the drawing MudarDesenho hands out, or the links
    // through MudarLinks.
    const dgr::Grupo* GetGrupoPorId(int id) const;
    std::span<const dgr::Grupo* const> GetGrupos() const { return grupos_; }
    std::span<const OziLabel* const> GetLabels() const { return labels_; }
    std::span<const OziLinha* const> GetLinhas() const { return linhas_; }
    std::span<const OziLink* const> GetLinks() const { return links_; }
    // A block project's links to bind or unbind, with the gate's licence for an edit of the project.
    std::span<OziLink* const> MudarLinks(const Licenca& licenca);
    // Error markers: the build thread puts them while the window paints them, so they are handed
    // over by value. AddCirculoErro answers the new marker's index.
    std::vector<CirculoErro> GetCirculosErro() const;
    int AddCirculoErro(const CirculoErro& c);
    void LimparCirculosErro();
    std::span<const OziLinha* const> GetLinhasColadas() const { return linhasColadas_; }
    bool EhDeEquipamento() const;

    // Editing.
    // A build reads the project's documents on its thread until it ends: every change is refused
    // meanwhile (LicenciarAlteracao tells the user why).
    bool EmCompilacao() const;
    // The gate's licence for an edit of the drawing, or its refusal shown in one box.
    Pedido LicenciarAlteracao() const;
    // Why an edit would be refused now, without a box; empty when allowed.
    QString RecusaAlteracao() const;
    // Places a new copy of the library block with its top left at (x, y), or centred on it; in an
    // equipment project with a new instance (null in a block project). A block a module package
    // refuses in this project is not placed: the user is shown why, and the answer is null.
    // The gate's licence for an edit of this diagram's project comes first.
    BlocoProjetoExe* InserirBloco(const Licenca& licenca, int x, int y, const BlocoLib& bloco, bool centralizar);
    // The removal of a block with its drawing: with the gate's licence for an edit of this diagram's
    // project.
    void RemoverBloco(const Licenca& licenca, int id);
    // Drops the unsaved edits: the drawing and the instances are read from the file again, with the
    // gate's licence to reload this diagram's project. False when the file could not be read (the
    // load said why).
    bool Recarregar(const Licenca& licenca);
    // The execution order, which the build reads: with the gate's licence for the project.
    void TrocarBlocos(const Licenca& licenca, BlocoProjetoExe* a, BlocoProjetoExe* b);
    // A paste from another window (copies of the shapes and blocks, their lines reconnected),
    // and the cut's side of it in the diagram they came from: both with the gate's licence for
    // the project they change.
    void Colar(const Licenca& licenca, std::span<const dgr::Controle* const> formas,
               const std::vector<BlocoProjetoExe*>& blocos);
    void ApagarRecortados(const Licenca& licenca, std::span<const dgr::Controle* const> formas,
                          const std::vector<BlocoProjetoExe*>& blocos);
    // Lines behind the blocks, for a debug session's live values: a change of the drawing's order,
    // with the gate's licence for an edit of this diagram's project.
    void EnviarLinhasParaTras(const Licenca& licenca);
    const OziLink* GetLinkPorVar(int id, const QString& nomeVar) const;

    int GetContadorCopia() const { return contadorCopia_; }

private:
    // The project refreshes its labels' connections across its diagrams after each change.
    friend class Projeto;
    // Tests make block instances with no drawing, as a load does.
    friend struct BlocosSemDesenho;
    void AtualizarLinhas();
    void AtualizarLigacoesLinks();
    void AtualizarFormatoLinhas();
    const std::vector<OziLabel*>& LabelsMutaveis() { return labels_; }
    // Names `copia` after `modelo` with "_copy" and the copy counter in 4 digits, the next number on
    // a clash; a group's members after the model's members.
    void NomearCopia(const dgr::Controle* modelo, dgr::Controle* copia);
    // Asks, then puts the current library version in place of each outdated block, each in its old
    // place of the execution order; saves the diagram. False when the user declines.
    bool SubstituirBlocosDesatualizados(const std::vector<BlocoProjetoExe*>& desatualizados);
    // Steps of save and load.
    void AtualizarGrupos();
    void RemoverLinksDesatualizados();
    void OrdenarBlocos();
    BlocoProjetoExe* NovoBloco(const QString& arquivo, int id);
    // Safe when the drawing's removal notification calls it again for the same block.
    void TirarBloco(int id, bool apagarDesenho);
    void LiberarIdsBlocos();
    // InserirBloco's work, also done by the load's replacement of outdated blocks.
    BlocoProjetoExe* ColocarBloco(int x, int y, const BlocoLib& bloco, bool centralizar);
    bool Ler();
    void ColarFormas(std::span<const dgr::Controle* const> formas);
    void ColarBlocos(const std::vector<BlocoProjetoExe*>& blocos);
    void ReconectarLinhas(std::span<const dgr::Controle* const> formas,
                          const std::vector<BlocoProjetoExe*>& blocos);
    class ErroArquivo;
    void ControleInserido(dgr::Controle* c) override;
    void ControleRemovido(dgr::Controle* c) override;
    std::unique_ptr<dgr::Desenho> NovoDesenho();
    void Esvaziar(bool liberarIds);
    void CarregarEquipamento(std::vector<BlocoProjetoExe*>& desatualizados);
    static void LerValores(BlocoProjetoExe& b, const BlocoLib& lib, const pugi::xml_node& no);
    bool CarregarBloco();
    // The library block's drawing, grouped, in a hidden drawing of its own.
    static dgr::Grupo* DesenhoAgrupado(const BlocoLib& bloco, dgr::Desenho& temp);
    static void RenomearTodos(dgr::Desenho& d);
    bool NomeExiste(const QString& nome, const dgr::Controle* copia) const;

    std::unique_ptr<dgr::Desenho> desenho_;
    std::vector<std::unique_ptr<BlocoProjetoExe>> blocos_;
    std::vector<dgr::Grupo*> grupos_;
    std::vector<OziLabel*> labels_;
    std::vector<OziLinha*> linhas_;
    std::vector<OziLink*> links_;
    mutable std::mutex mutexCirculos_;
    std::vector<CirculoErro> circulos_;
    std::vector<OziLinha*> linhasColadas_;
    int contadorCopia_ = 1;
    int removendo_ = -1; // the id RemoverBloco is removing, against re-entry
};
