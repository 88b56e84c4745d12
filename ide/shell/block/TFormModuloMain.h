#pragma once

#include <memory>

#include <QMdiSubWindow>
#include <QString>

#include "ContratoModulo.h"

class ComponenteProjeto;
class LeituraEscritaModuloGlobais;
class Projeto;
class ProjetoExe;
class QMdiArea;

// "Propriedades do Módulo": the window that hosts a module package's main editor for one module of
// one equipment project. The package builds its editor anew each time the window becomes active,
// over one block object per block of the project that uses the module.
class TFormModuloMain : public QMdiSubWindow, private NotificacaoModulo {
public:
    TFormModuloMain(QWidget* dono, ProjetoExe* projeto, const QString& modulo);
    // The editor goes before the block objects it was given.
    ~TFormModuloMain() override;

    const QString& GetModulo() const { return modulo_; }
    ProjetoExe* GetProjeto() const { return projeto_; }
    QWidget* GetEditor() const { return editor_; }
    int GetNumBlocos() const;

    // Frees the previous editor, then its block objects, and asks the package for a new editor.
    // Runs from the event loop when the user has brought the window forward, never inside a click
    // of the old editor.
    void FormActivate();
    // The package changed a block of `documento` (the diagram, or null).
    void AoModificar(ComponenteProjeto* documento);
    void SetEditor(QWidget* editor);

    // Opens the module's window for the project in `area`, or brings the open one to the front.
    static TFormModuloMain* Abrir(ProjetoExe* projeto, const QString& modulo, QMdiArea* area);
    // The open window of the project's module; null when none.
    static TFormModuloMain* Procurar(const Projeto* projeto, const QString& modulo);
    // Closes the windows of the project (null: of every project) before the project goes away.
    static void FecharDoProjeto(const Projeto* projeto);
    // The editors of the project's windows let go of its blocks before a diagram of it is read
    // again (its blocks freed), and build nothing until the read has ended (`soltar` false): then
    // the window in front gets a new editor once the events have run.
    static void SoltarBlocosDoProjeto(const Projeto* projeto, bool soltar);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Modificado(ComponenteProjeto* diagrama) override { AoModificar(diagrama); }
    // The area's current window, the one the user sees.
    bool EhAtual() const;
    void AgendarConferencia();
    // The editor is rebuilt when the window has become the current one since the last look.
    void ConferirAtivacao();
    void Reconstruir();
    void LiberarEditor();

    QString modulo_;
    ProjetoExe* projeto_;
    QWidget* editor_ = nullptr;
    std::unique_ptr<ListaBlocosModulo> blocos_;
    std::unique_ptr<LeituraEscritaModuloGlobais> globais_;
    QMetaObject::Connection ativacao_;
    bool conferenciaPendente_ = false;
    bool atual_ = false; // the current window at the last look
    bool soltos_ = false; // a diagram of the project is being read again
};
