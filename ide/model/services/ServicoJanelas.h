#pragma once

#include <QString>

class ComponenteProjeto;
class SequenciaDownload;

// What the documents, projects and the group's commands ask of the main window. The shell installs
// the real one at start-up; without one (tools, tests) nothing is shown.
class ServicoJanelas {
public:
    virtual ~ServicoJanelas() = default;
    // Opens (or brings forward) the editor window of the document; it sets the document's editor.
    virtual void AbrirComponente(ComponenteProjeto*) {}
    // The status bar's loading text (empty clears it); pending window messages are processed.
    virtual void SetTextoCarregamento(const QString&) {}
    // Repaints the project tree (unsaved projects are shown).
    virtual void AtualizarProjetos() {}

    // The build state: entering it empties the message panel and the group's messages.
    virtual void SetCompilando(bool) {}
    // The connection and state texts of the status bar, and the cycles-per-second text.
    virtual void SetStatus(const QString&, const QString&) {}
    virtual void SetStatusCiclos(const QString&) {}
    // Enabling of the debug commands per session state; connected and disconnected also set and
    // clear the active equipment project's debug mode.
    virtual void SetEstadoConectado() {}
    virtual void SetEstadoDesconectado() {}
    virtual void SetEstadoRodando() {}
    virtual void SetEstadoParado() {}
    // The run and pause buttons on their own (a connection finds the program running).
    virtual void SetBotoesExecucao(bool /*rodar*/, bool /*pausar*/) {}
    // The download text and progress bar of the status bar.
    virtual void SetTextoDownload(const QString&) {}
    virtual void SetProgressoDownload(int) {}
    virtual void MostrarProgressoDownload(bool) {}
    // The download status dialog over the sequence, modal; it starts the sequence and returns when
    // the user closes it.
    virtual void MostrarStatusDownload(SequenciaDownload&) {}
};

// Installs a service (not owned; null restores the built-in one) and answers the previous one.
ServicoJanelas* DefinirServicoJanelas(ServicoJanelas* servico);
// The service; on the user-interface thread only (debug builds stop elsewhere): other threads reach
// windows through ChamarNaInterface.
ServicoJanelas& Janelas();
