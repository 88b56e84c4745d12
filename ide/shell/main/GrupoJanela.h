#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "GrupoProjetosBase.h"

class Codigo;
class DebugExe;
class Diagrama;
class Projeto;

// The open project group as the main window and the project tree drive it. The program's group
// answers through it; tests give a small one. Commands a group cannot run yet do nothing.
class GrupoJanela : public GrupoProjetosBase {
public:
    virtual QString GetNome() const = 0;
    // Full path of the group file; empty before the group was saved.
    virtual QString GetArquivo() const = 0;
    virtual bool GetModificado() const = 0;
    virtual void SetModificado(bool modificado) = 0;

    int GetNumProjetos() const override = 0;
    Projeto* GetProjeto(int i) const override = 0;
    // A project file the group names that could not be opened: it stays listed, with the reason
    // the user was told.
    struct ProjetoNaoAberto {
        QString arquivo;
        QString motivo;
    };
    virtual QList<ProjetoNaoAberto> GetProjetosNaoAbertos() const { return {}; }
    virtual Projeto* GetProjetoAtivo() const = 0;
    // False when it already is the active one or the group refuses (a project in debug mode).
    virtual bool SetProjetoAtivo(Projeto* projeto) = 0;
    // Takes the project.
    virtual void AddProjeto(Projeto* projeto) = 0;
    virtual void RemoverProjeto(Projeto* projeto) = 0;
    // The project at `de` goes to position `para`; the others keep their order. False, after the
    // gate's box, when refused.
    virtual bool MoverProjeto(int de, int para) = 0;
    // False, after the one box that says why, when the gate refuses the name or the file could
    // not be renamed.
    virtual bool RenomearProjeto(Projeto* projeto, const QString& nome) = 0;
    // Renames the group (and its file, once saved) as RenomearProjeto renames a project.
    virtual bool Renomear(const QString& nome) = 0;
    // False when cancelled or failed.
    virtual bool Salvar(bool salvarComo) = 0;

    // Of an equipment project: the model's name, the ids of the modules it supports, debug mode
    // (while the group's session debugs it).
    virtual QString GetNomeEquipamento(Projeto*) const { return QString(); }
    virtual QStringList GetModulosEquipamento(Projeto*) const { return {}; }
    virtual bool GetModoDebug(Projeto*) const { return false; }
    // A new equipment project for the model at `indiceEquipamento` of the registry; null when it
    // cannot be made here.
    virtual Projeto* NovoProjetoExe(const QString&, int) { return nullptr; }
    virtual Projeto* NovoProjetoBloco(const QString&) { return nullptr; }

    virtual void Compilar(Projeto*, bool) {}
    virtual void Limpar(Projeto*, bool) {}
    virtual void Instalar(Projeto*, bool) {}
    virtual void Download(Projeto*, bool) {}
    virtual bool VerificarInterface(Projeto*) { return false; }
    virtual void Cancelar() {}
    virtual void Conectar(Projeto*) {}
    virtual void IniciarDebug(Projeto*) {}
    virtual void Rodar() {}
    virtual void Pausar() {}
    virtual void Passo() {}
    virtual void Resetar() {}
    virtual void Parar() {}
    // The live values of an equipment diagram whose window opens while connected.
    virtual void CriarLeituraDiagrama(Diagrama*) {}
    virtual void NovoDiagrama(Projeto*) {}
    virtual void ImportarProjeto() {}
    virtual void ImportarDiagrama(Projeto*, const QString&) {}
    virtual void DuplicarDiagrama(Projeto*, Diagrama*) {}
    virtual void RemoverDiagrama(Projeto*, Diagrama*) {}
    virtual void RemoverCodigo(Projeto*, Codigo*) {}
    // A compiler error of a block project: its code document at the line.
    virtual void MostrarLinhaCodigo(Projeto*, int) {}
    // The configuration dialog of an equipment project's model; true when changed.
    virtual bool EditarConfiguracao(Projeto*) { return false; }
    // The controller link of the session; null while not connected.
    virtual DebugExe* GetDebug() const { return nullptr; }
    // The main editor of module `nome` of an equipment project.
    virtual void AbrirEditorModulo(Projeto*, const QString&) {}
};
