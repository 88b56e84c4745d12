#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>

#include "Removivel.h"

class Projeto;

// What a command or a change to the group does, as the one box that refuses it names it.
enum class Ato {
    Fechar,          // the group closes, or another takes its place
    Abrir,           // another group is opened in its place
    NovoGrupo,       // a new group takes its place
    NovoProjeto,     // a project created in the group
    ImportarProjeto, // a project file added to the group
    NovoDiagrama,    // a diagram created, imported or duplicated
    NovoCodigo,      // a code created or imported
    Remover,         // a document of a project
    RemoverProjeto,  // a project taken out of the group
    Renomear,
    Ordenar,    // the order of the group's projects, or of a project's blocks
    Opcoes,     // a project's options
    Variaveis,  // a block project's variables
    Editar,     // an edit of a document
    Recarregar, // a document read again from its file, its edits dropped
    Ativar,     // another project made active
    Compilar,   // a build
    Limpar,
    Instalar,
    // The ribbon's build button: it builds, or cancels the build that runs.
    CompilarOuCancelar,
    Download,
    Conectar,   // connect or start debugging
    Depurar,    // run control of the session
    SalvarComo, // the group and its projects written to another folder
    Consultar   // reads only: save, print, export, windows
};

class EstadoGrupo;

// What the gate hands out for one change it allowed. The setters of what a build or a session
// reads take one, so a change that does not ask the gate does not compile. Neither copied nor
// moved: it lives in the answer that carried it, for the change that follows.
class Licenca {
public:
    Licenca(const Licenca&) = delete;
    Licenca& operator=(const Licenca&) = delete;
    Ato GetAto() const { return ato_; }
    // The project it was asked for; null: the group's list.
    const Projeto* GetProjeto() const { return projeto_; }

    // Each setter checks the licence is for what it changes: the gate allowed the change of that
    // project (or of that gate's list of projects), not of another. Using it elsewhere is a fault
    // of the caller and throws std::logic_error, as asking a refusal for its licence does. The
    // licence that adds a project to the list also fills in that new project before it joins.
    void Exigir(const Projeto* projeto) const;
    void ExigirLista(const EstadoGrupo& portao) const;

private:
    friend class Pedido;
    Licenca(Ato ato, const Projeto* projeto, const EstadoGrupo* portao)
        : ato_(ato), projeto_(projeto), portao_(portao) {}
    Ato ato_;
    const Projeto* projeto_;
    const EstadoGrupo* portao_; // compared, never followed: a project alone asks a passing gate
};

// The gate's answer to one change: its licence, or why it may not happen now.
class Pedido {
public:
    Pedido(const Pedido&) = delete;
    Pedido& operator=(const Pedido&) = delete;
    explicit operator bool() const { return razao_.isEmpty(); }
    const QString& Razao() const { return razao_; }
    // The licence of an answer that granted it; asking a refusal for one is a fault of the caller.
    const Licenca& operator*() const;

private:
    // The gate, and the group's front of it.
    friend class EstadoGrupo;
    friend class GrupoProjetosBase;
    Pedido(Ato ato, const Projeto* projeto, const EstadoGrupo* portao, QString razao)
        : licenca_(ato, projeto, portao), razao_(std::move(razao)) {}
    Licenca licenca_;
    QString razao_;
};

// A change the user fills in or confirms first (a dialog, a question). The gate of the project's group
// is asked before it opens: a refusal is its one box, and nothing opens. The dialog runs events (a
// build may start, a session connect, the project go), so once it is answered the project is looked
// up again and the gate asked again; `aplicar` makes the change with that licence. `perguntar`
// answers whether the user went on. True when the change was made.
bool PerguntarComLicenca(Ato ato, const std::function<const Projeto*()>& projeto,
                         const std::function<bool()>& perguntar,
                         const std::function<void(const Licenca&)>& aplicar);

// The one owner of the group's state: idle, building (which projects), debugging (which project,
// its program stopped or running). Every command and every change to the group's content asks it;
// it signals each change.
class EstadoGrupo : public QObject {
    Q_OBJECT
public:
    enum Estado : unsigned { kOcioso = 1, kCompilando = 2, kDepurando = 4 };

    // The states now, as a set: idle alone, or building and/or debugging.
    unsigned Estados() const;
    bool Compilando() const { return compilandoTodos_ || !compilados_.empty(); }
    // Whether the build reads that project.
    bool Compilando(const Projeto* projeto) const;
    bool Depurando() const { return depurando_; }
    // The project the session debugs; null once removed.
    Projeto* GetDepurado() const { return depurado_.Get(); }
    // The session's program runs on the controller, as the controller last reported.
    bool Rodando() const { return depurando_ && rodando_; }

    // Asks the gate for a change: Recusa, then `regra` (a naming rule, say) when given.
    Pedido Pedir(Ato ato, const Projeto* projeto, const std::function<QString()>& regra = {}) const;

    // Written by the group's build chain (CompilacaoGrupo) alone; tests set it to stand for one.
    // A build of these projects, or of every project of the group (a chain goes through it).
    void IniciarCompilacao(std::vector<const Projeto*> projetos);
    void IniciarCompilacaoTodos();
    void TerminarCompilacao();
    // Written by the group's debug session (SessaoDebug) alone, as the build state above.
    // A session on that project (null ends it), its program running or stopped.
    void SetDepurado(Projeto* projeto, bool rodando = false);
    // Set by the session from the controller's state value.
    void SetRodando(bool rodando);

    // The one rule of which act runs in which state: why `ato` may not run now, on `projeto`
    // (null: the group's list of projects); empty when it may. A build refuses what it reads: the
    // group's list while any build runs, a project's content while that project is built. A session
    // refuses what leaves its project or window, and what changes the project it debugs.
    QString Recusa(Ato ato, const Projeto* projeto) const;

signals:
    void Mudou();

private:
    bool compilandoTodos_ = false;
    std::vector<const Projeto*> compilados_;
    bool depurando_ = false;
    bool rodando_ = false;
    RefRemovivel<Projeto> depurado_;
};
