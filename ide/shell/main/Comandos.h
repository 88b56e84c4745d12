#pragma once

// The window's commands, one row each: the ribbon, the menu bar and the project tree's context
// menus are built from these rows, and every control follows the row's rule whenever the group's
// state, the session or the active project changes. No control asks the state itself.

#include <functional>
#include <vector>

#include <QKeySequence>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

#include "EstadoGrupo.h"

class Projeto;
class QAction;
class TMainForm;

// What a command acts on: the active project for the ribbon and the menu bar, the node's project
// (and the node) for the tree.
struct AlvoComando {
    Projeto* projeto = nullptr;
    QPersistentModelIndex no;
};

// What a command needs to be offered at all; whether it runs now is the group state's rule.
enum class Requisito {
    Nenhum,
    Grupo,         // an open group
    Projeto,       // a project to act on
    Exe,           // an equipment project to act on
    Bloco,         // a block project to act on
    SemSessao,     // an equipment project, and no debug session
    Sessao,        // a debug session
    SessaoParada,  // a session whose program is halted
    SessaoRodando, // a session whose program runs
    SemAbas,       // the editor windows are not shown as tabs
    Nunca          // not built yet: always disabled
};

struct DefComando {
    const char* id;
    const char* texto; // as the ribbon and the tree show it; a menu entry may give its own
    int icone;         // TMainForm::Comando of its picture; -1: none
    QKeySequence atalho;
    Ato ato; // what it does: the group's state says whether it runs now, and the refusal names it
    Requisito requisito;
    void (*acao)(TMainForm& janela, const AlvoComando& alvo);
    bool marca = false; // a check control, whose check is the user's
};

// Every command of the window.
const std::vector<DefComando>& TabelaComandos();
// The row of `id`; null when there is none.
const DefComando* ComandoPorId(const QString& id);

// The controls made from the table, and the one place that enables them and runs them.
class PortasComandos : public QObject {
public:
    explicit PortasComandos(TMainForm& janela);

    // A control of the command `id`, owned by `dono`: the row's text (or `texto`), picture and
    // shortcut (one control per command holds it, or none fires); it runs on the target `alvo`
    // names when triggered.
    QAction* Porta(const char* id, QObject* dono, std::function<AlvoComando()> alvo,
                   const QString& texto = {}, bool comAtalho = true);
    // Every control's enabled (and check) state for now.
    void Atualizar();

    // Why the command may not run now on `alvo`, as the group's state says; empty when it may.
    QString Recusa(const DefComando& c, const AlvoComando& alvo) const;
    // Whether its controls are enabled: what it needs is there.
    bool Habilitado(const DefComando& c, const AlvoComando& alvo) const;
    // Runs it, or shows the one refusal text.
    void Executar(const DefComando& c, const AlvoComando& alvo);

    struct PortaFeita {
        const DefComando* def;
        QPointer<QAction> acao;
        std::function<AlvoComando()> alvo;
    };
    const std::vector<PortaFeita>& Portas() const { return portas_; }

private:
    bool Atende(Requisito r, const AlvoComando& alvo) const;
    TMainForm& janela_;
    std::vector<PortaFeita> portas_;
};
