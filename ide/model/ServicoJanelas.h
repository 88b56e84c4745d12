#pragma once

#include <QString>

class ComponenteProjeto;

// What the documents and projects ask of the main window. The shell installs the real one at
// start-up; without one (tools, tests) nothing is shown.
class ServicoJanelas {
public:
    virtual ~ServicoJanelas() = default;
    // Opens (or brings forward) the editor window of the document; it sets the document's editor.
    virtual void AbrirComponente(ComponenteProjeto*) {}
    // The status bar's loading text (empty clears it); pending window messages are processed.
    virtual void SetTextoCarregamento(const QString&) {}
    // Repaints the project tree (unsaved projects are shown).
    virtual void AtualizarProjetos() {}
};

// Installs a service (not owned; null restores the built-in one) and answers the previous one.
ServicoJanelas* DefinirServicoJanelas(ServicoJanelas* servico);
ServicoJanelas& Janelas();
