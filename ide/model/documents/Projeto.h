#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "ArquivosDeixados.h"
#include "EstadoGrupo.h"
#include "EstampaArquivo.h"
#include "Removivel.h"

class Biblioteca;
class BlocoProjetoExe;
class Codigo;
class Compilador;
class ComponenteProjeto;
class Diagrama;
class GrupoProjetosBase;
class GuardaArquivos;
class ListaLabels;
class ListaMensagens;
class Opcoes;
class VarBloco;

namespace pugi {
class xml_document;
}

// Base of the equipment and block projects: the documents (kept in natural name order), the
// project XML document, the reserved words and the project's assembler compiler. The group, the
// build thread and the main window drive a project through the virtual operations below. Whatever
// outlives it (message rows, windows) keeps a RefRemovivel.
class Projeto : public Removivel {
public:
    static constexpr std::uint8_t kProjetoBloco = 0;
    static constexpr std::uint8_t kProjetoExe = 1;

    // `opcoes` null: the process's settings.
    Projeto(GrupoProjetosBase* grupo, const QString& nome, const QString& descricao, const QString& versao,
            Opcoes* opcoes = nullptr);
    virtual ~Projeto();
    Projeto(const Projeto&) = delete;
    Projeto& operator=(const Projeto&) = delete;

    // The project's documents are what a build reads: added (new, imported, copied) and removed
    // with the gate's licence. Loads the document; on success keeps it in order, on failure
    // deletes it. Answers the load.
    bool AddDiagrama(const Licenca&, std::unique_ptr<Diagrama> diagrama, bool semAtualizar);
    // A document that is not in the project is deleted all the same.
    void RemoverDiagrama(const Licenca&, Diagrama* diagrama);
    bool AddCodigo(const Licenca&, std::unique_ptr<Codigo> codigo);
    void RemoverCodigo(const Licenca&, Codigo* codigo);
    // Writes the project and its documents into `pasta` (the group's folder, no trailing separator).
    virtual bool Salvar(const QString& pasta) = 0;
    // Reads everything below the root of the project file; false when the project cannot be used.
    virtual bool Carregar(pugi::xml_document& projeto) = 0;
    virtual bool EditarOpcoes() = 0;
    virtual bool Compilar() = 0;
    virtual bool Limpar(bool informar) = 0;
    virtual bool Instalar() = 0;
    // The files a build of the project writes and its clean removes (those of an output's pattern
    // that lie there now included); none before the project has a file.
    virtual QStringList Saidas() const { return {}; }
    // What a build under the project's old name `nome` left that would pass for this project's
    // output (an equipment project's image); none for a block project.
    virtual QStringList SaidasDoNome(const QString& /*nome*/) const { return {}; }
    // Before a build or a clean starts, on the interface's thread: the regular files of an output's
    // name that no build left are named to the user in one question; those the user gives up go
    // with the clean, the others stay and the build never writes over them.
    void ConfirmarSaidas();

    // What the diagrams ask of their project. An equipment project writes the module defaults of a
    // newly placed block (EscreverValoresPadraoModulos with its equipment and globals) and answers
    // a package's refusal of it; the base writes none.
    virtual QString EscreverValoresPadrao(BlocoProjetoExe&) { return {}; }
    // A block project's definition a link of its drawing is bound to: the variable of that name,
    // else the configuration, else the accumulator; the base has none.
    virtual const VarBloco* ProcurarVarParaLink(const QString&) const { return nullptr; }

    // What the group asks of an equipment project: its debug mode and the file name of its
    // equipment description. A block project has neither.
    virtual bool GetModoDebug() const { return false; }
    virtual QString GetArquivoEquipamento() const { return QString(); }

    int GetNumDiagramas() const { return static_cast<int>(diagramas_.size()); }
    Diagrama* GetDiagrama(int i) const { return diagramas_[static_cast<std::size_t>(i)].get(); }
    int GetNumCodigos() const { return static_cast<int>(codigos_.size()); }
    Codigo* GetCodigo(int i) const { return codigos_[static_cast<std::size_t>(i)].get(); }
    Diagrama* GetDiagramaPorNome(const QString& nome) const;
    Codigo* GetCodigoPorNome(const QString& nome) const;

    // With the gate's licence (the door asks it with the naming rule: LicenciarNome). Refused
    // (false, after a box) when ConflitoNomeDiagrama names a conflict, or another file of the new
    // name lies where the diagram's file goes. Nothing moves on disk until the next save.
    bool RenomearDiagrama(const Licenca& licenca, Diagrama* diagrama, const QString& nome);
    // Why `nome` cannot name a diagram of this project (`excluido` aside): the group's naming rule
    // (RecusaNomeDocumento). Empty when the name is free.
    QString ConflitoNomeDiagrama(const QString& nome, const Diagrama* excluido) const;
    // The project file for a new project name, in the same folder: false when another file of
    // that name lies there. The file moves at the next save (ArquivosDeixados), so the project is
    // marked modified.
    bool RenomearArquivo(const Licenca& licenca, const QString& nome);
    // The group's file, written in `pasta`, names the files of this project's last save: the
    // files its renames left behind there go, through the guard, and with them what a build wrote
    // under the project's old name (SaidasDoNome), while it is still what the build wrote. What a
    // file on disk still names (`nomeadoNoDisco`) stays.
    void RemoverArquivosDeixados(const QString& pasta, GuardaArquivos& guarda,
                                 const std::function<bool(const QString&)>& nomeadoNoDisco = {});
    // The files a save into `pasta` writes: the project file and, for an equipment project, the
    // files of its documents.
    QStringList ArquivosEm(const QString& pasta) const;
    // Whether `arquivo` is the project's file or one of its documents' (by what lies there).
    bool NomeiaArquivo(const QString& arquivo) const;
    // Writes a copy of the project and its documents into `pasta`, as a save there would, and
    // changes nothing of the project: its files, flags and stamps stay, so a build reading it
    // meanwhile reads what it read. Files of that name lying there are replaced only after the
    // user's answer; the project's own folder is refused. False after a box. With `documento`,
    // that document alone.
    bool Exportar(const QString& pasta, ComponenteProjeto* documento = nullptr);
    // While Exportar writes: what a save would change of the project and its documents stays.
    bool GetExportando() const { return exportando_; }
    // Loads every document not loaded yet; one error box per failure; the failures stay.
    bool CarregarDocumentos();
    // Repaints the open diagram windows, on the user-interface thread whichever thread asks.
    void RepintarDiagramas();

    std::uint8_t GetTipo() const { return tipo_; }
    const QString& GetNome() const { return nome_; }
    // A rename, which the build reads: with the gate's licence (the group's RenomearProjeto asks).
    void SetNome(const Licenca& licenca, const QString& n) {
        licenca.Exigir(this);
        nome_ = n;
    }
    // Options the build writes into what it makes: changed with the gate's licence.
    const QString& GetDescricao() const { return descricao_; }
    void SetDescricao(const Licenca& licenca, const QString& d) {
        licenca.Exigir(this);
        descricao_ = d;
    }
    const QString& GetVersao() const { return versao_; }
    void SetVersao(const Licenca& licenca, const QString& v) {
        licenca.Exigir(this);
        versao_ = v;
    }
    const QString& GetArquivo() const { return arquivo_; }
    // The build reads its folder: moved with the gate's licence. `escrito`: the file there as this
    // program wrote it (an import's copy).
    void SetArquivo(const Licenca& licenca, const QString& arquivo, const EstampaArquivo& escrito = {}) {
        licenca.Exigir(this);
        DefinirArquivo(arquivo);
        estampa_ = escrito;
    }
    bool GetModificado() const { return modificado_; }
    // True marks an edit of the project; false: everything saved (or given up).
    void SetModificado(bool modificado);
    // A block project's document changed, or was saved or given up: the project stays modified
    // while any other of its edits is unsaved.
    void DocumentoModificado(bool modificado);
    // The project file as the read that gave its document found it (CarregarXmlEstampado): a save
    // over it after another program changed it asks.
    void MarcarLido(const EstampaArquivo& lida) { estampa_ = lida; }
    // The project file as this program read it or last wrote it. A rename leaves that file behind,
    // to go only while it is still that file.
    EstampaArquivo EstampaDoArquivo() const {
        return estampa_.caminho == EstampaArquivo::Absoluto(arquivo_) ? estampa_ : EstampaArquivo{};
    }
    GrupoProjetosBase* GetGrupo() const { return grupo_; }
    // The licence of the group's gate for a change of this project, or its reason shown in one box.
    // A project of no group is read by no build or session.
    Pedido Licenciar(Ato ato) const;
    // The same answer without a box: a save that is no edit, or a package's writes that share one box.
    Pedido Pedir(Ato ato) const;
    ListaMensagens* GetMensagens() const { return mensagens_; }
    Opcoes* GetOpcoes() const { return opcoes_; }
    Compilador* GetCompilador() const { return compilador_.get(); }
    pugi::xml_document& GetXml() { return *xml_; }
    const std::vector<std::string>& GetPalavrasReservadas() const { return *palavras_; }
    // The folder of the group file; empty without a group or before the group was saved.
    QString GetPastaGrupo() const;

    // The library the documents resolve their blocks in; null: the process's library.
    Biblioteca* GetBiblioteca() const;
    void SetBiblioteca(Biblioteca* b) { biblioteca_ = b; }

    // Placed block ids: the smallest free one, taken; an id not held is ignored on release.
    int NovoIdBloco();
    void LiberarIdBloco(int id);
    const std::set<int>& GetIdsBlocos() const { return ids_; }

    // Label groups: refreshes the lines and link connections of the diagrams (null: all), then
    // every label's own group (null: all labels; else only those named like a member of `grupo`)
    // and the project's per-name groups, which colour their lines. The build reads them: with the
    // gate's licence for an edit of this project.
    void AtualizarLabels(const Licenca& licenca, const std::vector<Diagrama*>* diagramas, ListaLabels* grupo);
    int GetNumGruposLabels() const { return static_cast<int>(gruposLabels_.size()); }
    ListaLabels* GetGrupoLabels(int i) const { return gruposLabels_[static_cast<std::size_t>(i)].get(); }

protected:
    // The refresh as the project's own load and its licensed changes make it; a diagram's load
    // too.
    friend class Diagrama;
    // The group sets the file of a project it reads from that file, before the project joins it.
    friend class GrupoProjetos;
    void RefazerLabels(const std::vector<Diagrama*>* diagramas, ListaLabels* grupo);
    void AtualizarConexoesLabels(ListaLabels* grupo);
    void AgruparLabels();
    void SetTipo(std::uint8_t t) { tipo_ = t; }
    // The file as the project's own load and save set it.
    void DefinirArquivo(const QString& arquivo);
    // The paths of the project's own loading and making, read by nothing yet, and of its end: the
    // licensed methods above go through them too.
    virtual bool IncluirDiagrama(std::unique_ptr<Diagrama> diagrama, bool semAtualizar);
    virtual void TirarDiagrama(Diagrama* diagrama);
    bool IncluirCodigo(std::unique_ptr<Codigo> codigo);
    void TirarCodigo(Codigo* codigo);
    // Replaces the project XML document (a derived Carregar keeps the one it read).
    void SetXml(std::unique_ptr<pugi::xml_document> xml);
    // Keeps a document whose load was tried already; one that failed stays, marked.
    void ManterDiagrama(std::unique_ptr<Diagrama> diagrama);
    void ManterCodigo(std::unique_ptr<Codigo> codigo);
    // Writes the project file as SalvarSobreLido does; false, the old file whole (or another
    // program's since), with `erro` naming the file and the cause.
    bool GravarArquivoProjeto(const pugi::xml_document& xml, const QString& caminho, QString& erro);
    // The project file was written at `arquivo`, its file from now on.
    void ArquivoGravado(const QString& arquivo);
    void OrdenarDiagramas();
    void OrdenarCodigos();
    // The clean: removes what a build left, each only while it is still as written; what stays is
    // kept for AnotarSaidas and said in the messages, one line each: a regular file the user kept;
    // with `informar` (a clean of its own), what else lies there too (a build says that where it
    // meets it, SaidaRecusada). False when an output of a build could not be removed.
    bool RemoverSaidas(bool informar);
    // A build wrote an output: `escrito` stamps the file the writer put there, as it told it.
    void SaidaGravada(const EstampaArquivo& escrito) { saidasGravadas_.push_back(escrito); }
    // After a build: the outputs it wrote (SaidaGravada) are its own, as the writer put them there;
    // what lies at `porNome` now is its own too (written by what tells no stamp: a package's copy),
    // but what its clean kept. A record that cannot be kept on disk is said once in the messages.
    void AnotarSaidas(const QStringList& porNome = {});
    // Whether a build may write an output at `caminho`: its clean did not keep what lies there
    // (what appeared since is this build's own, a package's copy say).
    bool SaidaLivre(const QString& caminho) const;
    // Why a build stops short of writing `caminho`, which its clean kept: a regular file the user
    // kept, or in one sentence what else lies there (a folder, a link, a FIFO).
    static QString SaidaRecusada(const QString& caminho);

private:
    std::unique_ptr<std::vector<std::string>> palavras_;
    Opcoes* opcoes_;
    GrupoProjetosBase* grupo_;
    std::uint8_t tipo_ = kProjetoBloco;
    QString nome_;
    QString descricao_;
    QString versao_;
    QString arquivo_;
    std::string arquivoUtf8_; // read by the compiler at every `.include`
    bool modificado_ = false;
    bool modificadoProprio_ = false; // an edit outside the documents
    bool exportando_ = false;
    EstampaArquivo estampa_;
    EstampaArquivo antesDaGravacao_; // EstampaDoArquivo before the last write: what it left behind
    ArquivosDeixados deixados_;
    QStringList saidasMantidas_;                 // by the last clean, on the build's thread
    std::vector<EstampaArquivo> saidasGravadas_; // by the build since, on its thread
    ListaMensagens* mensagens_;
    std::vector<std::unique_ptr<Diagrama>> diagramas_;
    std::vector<std::unique_ptr<Codigo>> codigos_;
    std::unique_ptr<pugi::xml_document> xml_;
    std::unique_ptr<Compilador> compilador_;
    Biblioteca* biblioteca_ = nullptr;
    std::set<int> ids_;
    std::vector<std::unique_ptr<ListaLabels>> gruposLabels_;
};
