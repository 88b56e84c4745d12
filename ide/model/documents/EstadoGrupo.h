#pragma once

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

    // A build of these projects, or of every project of the group (a chain goes through it).
    void IniciarCompilacao(std::vector<const Projeto*> projetos);
    void IniciarCompilacaoTodos();
    void TerminarCompilacao();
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
