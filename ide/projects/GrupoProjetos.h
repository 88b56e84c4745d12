#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QSet>
#include <QString>
#include <QStringList>

#include "CompilacaoGrupo.h"
#include "EstampaArquivo.h"
#include "GrupoProjetosBase.h"
#include "Removivel.h"
#include "SessaoDebug.h"
#include "TravaGrupo.h"

enum class TipoNome;

class Codigo;
class DebugExe;
class GuardaArquivos;
class Diagrama;
class ListaGlobalEquips;
class ListaMensagens;
class ListaVarsLeitura;
class Projeto;
class ProjetoExe;
struct ProjetoSessao;

namespace pugi {
class xml_document;
}

// The open project group: equipment and block projects in group order, one active project, one
// message list for all their builds, and the ".dvgrupo" file that names the project files.
// The main window's group is principal and owns its projects; a download's group only lists them.
// The group keeps its file, projects, names and lock; its build chain (CompilacaoGrupo) and its
// debug session (SessaoDebug) stand beside it, and its commands are calls into them.
//
// A build thread shares the ownership of the group that started it: when the group is owned
// through a shared_ptr (the main window's is), the projects and everything they reach outlive
// every build thread working on them.
class GrupoProjetos : public GrupoProjetosBase, public std::enable_shared_from_this<GrupoProjetos> {
public:
    // Makes an equipment project; the program installs it (the equipment project lives apart).
    using CriadorProjeto = std::function<std::unique_ptr<Projeto>(
        GrupoProjetos* grupo, const QString& nome, const QString& descricao, const QString& versao)>;
    static void DefinirCriadorProjetoExe(CriadorProjeto criador);

    // A project file opened as XML, with the path it came from and the file as the read found it.
    struct DocumentoProjeto {
        std::unique_ptr<pugi::xml_document> xml;
        QString arquivo;
        EstampaArquivo lida = {};
    };

    GrupoProjetos(const QString& nome, bool principal);
    // Not owned through a shared_ptr, the group waits a while for its build threads (processing
    // events), then frees its projects all the same.
    ~GrupoProjetos() override;
    // The owner lets the group go: a running build is asked to stop and its completion starts
    // nothing more, the debug session ends. The group itself goes with the last build thread.
    void Encerrar();
    GrupoProjetos(const GrupoProjetos&) = delete;
    GrupoProjetos& operator=(const GrupoProjetos&) = delete;

    // Opens a ".dvgrupo", or a single project file as a new unsaved group "Novo Projeto". Null,
    // after "Arquivo inválido.", when the file does not parse.
    static std::unique_ptr<GrupoProjetos> Abrir(const QString& arquivo);
    // Why Abrir would find nothing at `arquivo`: nothing lies there, and no save of a group there that
    // did not end moved its file out. Empty when there is something to open (what is wrong with it,
    // if anything, the open says). Asked before the group that is open is closed for it.
    static QString NadaParaAbrir(const QString& arquivo);

    ListaMensagens* GetMensagens() const override { return mensagens_.get(); }
    QString GetPasta() const override { return pasta_; }

    int GetNumProjetos() const override { return static_cast<int>(projetos_.size()); }
    Projeto* GetProjeto(int i) const override { return projetos_[static_cast<std::size_t>(i)]; }
    Projeto* GetProjetoPorNome(const QString& nome) const;
    // Takes the project when the group is principal; the gate's licence of a new or imported project.
    void AddProjeto(const Licenca& licenca, Projeto* projeto);
    // Changes of the group's content ask its one gate (the state, then the naming rule) and show
    // its reason in one box when refused.
    void RemoverProjeto(Projeto* projeto);
    // The project at `de` goes to position `para`; the others keep their order.
    bool MoverProjeto(int de, int para);
    Projeto* GetProjetoAtivo() const { return ativo_; }
    bool SetProjetoAtivo(Projeto* projeto);
    bool RenomearProjeto(Projeto* projeto, const QString& nome);
    bool Renomear(const QString& nome);

    const QString& GetNome() const { return nome_; }
    const QString& GetArquivo() const { return arquivo_; }
    // The group's file and the record of it, together, whatever door gives the group its file (an
    // open, a save, a save as, a rename): the file as this program read it or last wrote it, from
    // the read's or the writer's own stamp, or carried along by the rename that moved it. Without a
    // record (a group made by a test), a save takes what lies there for the group's own.
    void SetArquivo(const QString& arquivo, const EstampaArquivo& registro = {});
    // The record of the group file; none when it is not of that file.
    EstampaArquivo EstampaDoArquivo() const;
    bool GetModificado() const { return modificado_; }
    void SetModificado(bool modificado);
    bool GetPrincipal() const { return principal_; }
    // Where equipment projects find their equipment; null: the process's registry.
    void SetEquipamentos(ListaGlobalEquips* equipamentos) { equipamentos_ = equipamentos; }
    ListaGlobalEquips* GetEquipamentos() const { return equipamentos_; }

    // Null, after telling why, when the file is missing or does not parse.
    DocumentoProjeto CarregarXMLProjeto(const QString& arquivo);
    // Creates, loads, checks and appends one project, with the gate's licence; the one appended,
    // or null.
    Projeto* CarregarProjeto(const Licenca& licenca, DocumentoProjeto documento, bool ativar);
    // Asks for the file, then ImportarProjeto (arquivo).
    void ImportarProjeto();
    // Adds an existing project file and copies its files into the group's folder; the project
    // added, or null.
    Projeto* ImportarProjeto(const QString& arquivo);

    // False when the folder dialog was cancelled or anything could not be written. The save stops
    // at the first project or document that cannot be written; a save that failed leaves the group
    // on its file and its lock. The group file names only project files that are on disk, and
    // every project that could not be opened.
    bool Salvar(bool salvarComo);
    // Tests: called at each point of a save where its files on disk are whole (its list of pending
    // files written, each project saved, the group file written, the old files removed), so that a
    // copy of the folder there is what a program killed at that point leaves.
    using PassoGravacao = std::function<void()>;
    static void DefinirPassoGravacao(PassoGravacao passo);
    // Tests: called at each file a save writes, once its write is listed and about to begin
    // (`escrito` false), and once it is in place, before the list stamps it (true).
    using PassoEscrita = std::function<void(const QString& caminho, bool escrito)>;
    static void DefinirPassoEscrita(PassoEscrita passo);
    // Tests: called between the look at the group's new name and the rename.
    using AntesDeRenomearGrupo = std::function<void(const QString& novo)>;
    static void DefinirAntesDeRenomear(AntesDeRenomearGrupo gancho);
    // Tests: asked before each copy an import puts in the group's folder; false fails that copy
    // as a full disk does.
    using CopiaImportacao = std::function<bool(const QString& destino)>;
    static void DefinirCopiaImportacao(CopiaImportacao gancho);

    // One file of the list a save keeps beside the group file until it ends: a file of the
    // group's folder the save may leave named by nothing, with its stamp once written or left. A
    // file the save leaves (a rename's old file) names the file that takes its place; one the save
    // writes names none.
    //
    // A write under way is listed before it starts: the writer's temporary beside `nome` may lie
    // there (made after `desdeNs`, of at most `tamanho` bytes), and when nothing lay at `nome`
    // before (`novo`), the file there may be the one written whole (its bytes hash to `hash`)
    // before the list could stamp it. `soTemporario`: a file that is the group's already (rewritten
    // in place): only its temporary is the save's.
    //
    // The writer tells of its temporaries as it goes: each name beside `nome` it gives the file
    // (device and inode), and each file the exchange moves out under such a name (its stamp). Only
    // a file the list so records, with the bytes the save put there or the stamp recorded, is ever
    // the save's to take back.
    struct Temporario {
        QString nome;
        bool saiu = false;      // the file moved out of `nome`, stamped in `estampa`
        EstampaArquivo estampa; // the writer's file: device and inode alone; none yet when the name
                                // was told before the file was made
    };
    struct EmGravacao {
        bool novo = false;
        qint64 desdeNs = 0;
        qint64 tamanho = 0;
        QByteArray hash;
        std::vector<Temporario> temporarios = {};
    };
    struct Pendente {
        QString nome;
        EstampaArquivo estampa;
        QString sucessor;
        std::optional<EmGravacao> gravando = {};
        bool soTemporario = false;
    };
    // The first line of every list a save writes (then a tab and the moment the save began): only
    // a file that starts so is a list.
    static constexpr const char* kCabecalhoPendentes = "#Dravik: arquivos pendentes de um salvamento";
    // Said at an open of what lies at the list's name and is no list the program wrote: kept.
    static constexpr const char* kListaAlheia =
        "O arquivo abaixo, no lugar da lista de um salvamento deste grupo, não é uma lista deste programa e "
        "foi mantido como está:\r\n%s";

    // What an open found of the files a save that did not end moved out of their names: those put
    // back, and, as lines that name where each lies and whose last saved version it is, those that
    // stay where they are (`ocupados`: something the save did not write lies at the name;
    // `semVolta`: nothing lies there, and it could not go back).
    struct Tirados {
        QStringList devolvidos;
        QStringList ocupados;
        QStringList semVolta;
    };

    // A project file the group names that could not be opened: it stays listed, and every save
    // keeps it where it was in the group file.
    struct ProjetoNaoAberto {
        QString arquivo; // absolute
        int posicao;     // the number of opened projects before it
        QString motivo;  // what the user was told when it was refused
        QString entrada; // the path as the group file has it, written back so
        QString pasta;   // the folder of that group file
    };
    const std::vector<ProjetoNaoAberto>& GetProjetosNaoAbertos() const { return naoAbertos_; }

    // Holds the lock beside the group file `arquivo` (a principal group only) so that a second
    // program does not open it. False, after a box naming who holds it and how to free it, when
    // another program does; the lock held before is kept then. Where no lock can be made (read-only
    // media, a folder in its place), the group goes on without one after a box that says so, and
    // is saved in place only once the lock is had.
    bool Travar(const QString& arquivo);
    bool VerificarSalvo(Projeto* projeto);
    // Whether `arquivo` is the file of a project of the group other than `projeto`, or of one of
    // their documents.
    bool DeOutroProjeto(const QString& arquivo, const Projeto* projeto) const;

    // --- commands (run on the user-interface thread) ---

    // Makes the controller link objects of the commands; tests give one with their own transport.
    // Null: a link over the interface packages of the settings.
    using CriadorDebug = SessaoDebug::CriadorDebug;
    static void DefinirCriadorDebug(CriadorDebug criador);
    // What the session takes of an equipment project.
    static ProjetoSessao SessaoDe(const ProjetoExe& projeto);

    // Build chains (CompilacaoGrupo): null is the active project (or the first one); emCadeia goes
    // on through the group. While a build thread runs, further build, download, connect and debug
    // commands are refused, with the one box.
    void Compilar(Projeto* projeto, bool emCadeia) { compilacao_->Compilar(projeto, emCadeia); }
    void Limpar(Projeto* projeto, bool emCadeia) { compilacao_->Limpar(projeto, emCadeia); }
    void Instalar(Projeto* projeto, bool emCadeia) { compilacao_->Instalar(projeto, emCadeia); }
    // Compiles the equipment project (or with emCadeia every equipment project from it on) and
    // downloads what compiled.
    void Download(Projeto* projeto, bool emCadeia) { compilacao_->Download(projeto, emCadeia); }
    void Cancelar() { compilacao_->Cancelar(); }
    Projeto* GetProximoProjeto(Projeto* projeto) const;
    // The check before a single download; false after its error box.
    bool VerificarInterface(Projeto* projeto) { return CompilacaoGrupo::VerificarInterface(projeto); }

    // The debug session (SessaoDebug): compile, then attach to the controller that runs the image,
    // or download it and stop at the main loop.
    void Conectar(Projeto* projeto) { sessao_->Conectar(projeto); }
    void IniciarDebug(Projeto* projeto) { sessao_->IniciarDebug(projeto); }
    void Rodar() { sessao_->Rodar(); }
    void Pausar() { sessao_->Pausar(); }
    void Passo() { sessao_->Passo(); }
    void Resetar() { sessao_->Resetar(); }
    // Disconnects; the program keeps running on the controller.
    void Parar() { sessao_->Parar(); }
    DebugExe* GetDebug() const { return sessao_->GetDebug(); }
    // Null once the project is removed.
    ProjetoExe* GetAlvoDebug() const { return sessao_->GetAlvo(); }

    // Live values of the open diagrams of the debug target.
    void CriarLeiturasDiagramas() { sessao_->CriarLeiturasDiagramas(); }
    void CriarLeituraDiagrama(Diagrama* diagrama) { sessao_->CriarLeituraDiagrama(diagrama); }
    // The reader's callbacks; true drops the list.
    bool AoLerLista(ListaVarsLeitura* lista) { return sessao_->AoLerLista(lista); }
    void AoTerminarCiclo() { sessao_->AoTerminarCiclo(); }

    Diagrama* NovoDiagrama(Projeto* projeto);
    Codigo* NovoCodigo(Projeto* projeto);
    // A copy of the diagram's file as a new diagram "<name> Copia <n>" (the first number whose name
    // the rule takes), written with the group's next save and not before.
    Diagrama* DuplicarDiagrama(Projeto* projeto, Diagrama* diagrama);
    Diagrama* ImportarDiagrama(Projeto* projeto, const QString& arquivo);
    Codigo* ImportarCodigo(Projeto* projeto, const QString& arquivo);
    // Refused as RemoverProjeto is.
    void RemoverDiagrama(Projeto* projeto, Diagrama* diagrama);
    void RemoverCodigo(Projeto* projeto, Codigo* codigo);

    // The first "<base><n>" the naming rule takes for a document of `projeto`; empty when none.
    QString NomeLivre(TipoNome tipo, const Projeto* projeto, const QString& base) const;

private:
    // New and imported documents, one way for either kind (Diagrama, Codigo).
    template <class D> D* NovoDocumento(Projeto* projeto);
    template <class D> D* ImportarDocumento(Projeto* projeto, const QString& arquivo);
    // The name read with the group's file; a rename goes through Renomear, which asks the gate.
    void SetNome(const QString& nome) { nome_ = nome; }
    // The steps of a save, each checked alone (Salvar runs them in order).
    struct Gravacao;
    // The file the save writes: the group's own, or, for a save as or a group never saved, the
    // group's name in a folder the user picks, whose lock `trava` takes (the group's own lock is had
    // first otherwise). False, after its box, when the save must not go on.
    bool ArquivoDoSalvamento(bool salvarComo, QString& arquivo, TravaGrupo& trava);
    // Into a folder not the group's: what a save of it there did not live to end left is taken back
    // through `guarda`, as an open of the group there would.
    void RetomarNaPasta(const QString& arquivo, GuardaArquivos& guarda) const;
    // What the save into `arquivo` may replace, asked before anything is written: the group's file
    // another program changed since this one read or wrote it, then the files of the group's names
    // that lie there and are none of its own. `grupo` and `lista` get the files judged at the group
    // file's and the list's names, the only ones the save replaces there. False: nothing is written.
    bool JulgarAlvos(const QString& arquivo, bool noLugar, EstampaArquivo& grupo,
                     EstampaArquivo& lista) const;
    // Saves every project into `pasta`, listed as the save goes; `caminhos` gets the path of each
    // one's file as the group file names it. False at the first project that could not be written
    // (`dito`: it said why) or whose writes the list could not record.
    bool SalvarProjetos(const QString& pasta, Gravacao& g, QStringList& caminhos, bool& dito);
    // The group file's document: the active project, then each project's path (`caminhos`) in group
    // order, with each project that could not be opened where it stood.
    std::unique_ptr<pugi::xml_document> XmlDoGrupo(const QString& pasta, const QStringList& caminhos) const;
    // Writes the group file, replacing only the file `aceito` stamps; written, `escrito` is its
    // record as the writer put it there (the group's at once where it is the group's own file).
    // False with `erro`.
    bool GravarArquivoGrupo(const QString& arquivo, const QByteArray& texto, const EstampaArquivo& aceito,
                            bool noLugar, EstampaArquivo& escrito, QString& erro);
    // A save under way: what its list names, and how to write it again.
    struct Gravacao {
        QString arquivo; // the group file it writes
        std::vector<Pendente> pendentes;
        QSet<QString> deOutros;
        EstampaArquivo lista;      // what may be replaced at the list's name
        qint64 desdeNs = 0;        // when the save began
        bool falhou = false;       // the list could not be written: nothing more is
        QString motivo;            // why, in words for the user
        int sistema = 0;           // the system's reason (errno)
        bool parouEscrita = false; // the write under way was stopped because the list failed
        QString proximaLista;      // the name the list's next version takes, as the last one announced it
    };
    // The list of the files the save into `arquivo` may leave named by nothing (none `deOutros`,
    // what the folder's other groups name), kept beside it until a save ends, with `pendentes`
    // (what it listed before) and the stamps of the files written since. It replaces only the
    // regular file `substituivel` stamps (the list this save last wrote, or what lay there when the
    // save began and was its own or given up by the user). The list's stamp as written; nothing,
    // with `motivo`, when it cannot be written.
    std::optional<EstampaArquivo> GravarPendentes(const QString& arquivo, std::vector<Pendente>& pendentes,
                                                  const QSet<QString>& deOutros,
                                                  const EstampaArquivo& substituivel, qint64 desdeNs,
                                                  QString& proxima, QString& motivo) const;
    // Writes the list of the save under way again; false once it could not be (errno says why).
    bool GravarLista(Gravacao& g) const;
    // Each file a save writes is listed before its write, each name its writer gives it as it
    // goes, and stamped as the writer put it in place. A write the list cannot record does not
    // happen, or stops before anything is put in place.
    bool AntesDeGravar(const QString& caminho, const QByteArray& bytes, QString& erro) override;
    void AposGravar(const QString& caminho, const EstampaArquivo* escrito, QString& erro) override;
    Gravacao* gravacao_ = nullptr;
    // The writer's word on the write under way, heard while it lasts; what it kept under a name of
    // its own, said once the write ended.
    std::optional<arquivo::ObservarGravacao> observacao_;
    QStringList mantidos_;
    // Takes back through `guarda` what the lists of saves that did not end record and the group does
    // not name: a file such a save wrote, or one it left once the group names what took its place,
    // each only while it is the file recorded (and none `deOutros` names), and the names its writer
    // gave its files; says which, then removes the lists (the one at the list's name, and those a
    // cut write of it left beside). Anything else at the list's name is no list, kept (and said
    // when `dizerAlheia`). Where it takes nothing back, what the open found moved out is said alone.
    void RemoverPendentes(GuardaArquivos& guarda, const QSet<QString>& deOutros, bool dizerAlheia);
    // Whether the group file, or a project or document of the group, is that file.
    bool Nomeado(const QString& arquivo) const;
    // The group's list changes without a licence only while it is read from its file, and for the
    // list a download takes of what its chain compiled.
    friend class CompilacaoGrupo;
    void AddProjeto(Projeto* projeto);
    Projeto* CarregarProjeto(DocumentoProjeto documento, bool ativar);
    void TrocarProjetos(int i, int j);

    std::vector<Projeto*> projetos_;
    QString nome_;
    QString arquivo_;
    QString pasta_;
    std::unique_ptr<pugi::xml_document> xml_;
    std::vector<ProjetoNaoAberto> naoAbertos_;
    // What the open put back at its name, or found moved out and left where it is, of a save that did
    // not end: said with the rest of what that save left once every project was read, or alone when
    // the rest is not taken back (a project not read).
    Tirados tirados_;
    QString ativoLido_;      // the active project as the group file names it
    EstampaArquivo estampa_; // the group file as it was last read or written
    TravaGrupo trava_;
    Projeto* ativo_ = nullptr;
    std::unique_ptr<ListaMensagens> mensagens_;
    bool modificado_ = false;
    bool principal_;
    ListaGlobalEquips* equipamentos_ = nullptr;

    // The build chain and the debug session; made with the group, gone after its projects.
    std::unique_ptr<CompilacaoGrupo> compilacao_;
    std::unique_ptr<SessaoDebug> sessao_;
};
