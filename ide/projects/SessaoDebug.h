#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "Removivel.h"

class CompilacaoGrupo;
class DebugExe;
class Diagrama;
class GrupoProjetos;
class ListaVarsLeitura;
class OziLink;
class Projeto;
class ProjetoExe;
struct ProjetoSessao;

// The group's debug session: connect or debug start (after a build of its project), run control,
// and the live values of the open diagrams. Sets the group state's debugged project, and whether
// its program runs as the controller reports it. Lives as long as its group.
class SessaoDebug {
public:
    SessaoDebug(GrupoProjetos& grupo, CompilacaoGrupo& compilacao);
    ~SessaoDebug();
    SessaoDebug(const SessaoDebug&) = delete;
    SessaoDebug& operator=(const SessaoDebug&) = delete;

    // Makes the controller link objects of the commands; tests give one with their own transport.
    // Null: a link over the interface packages of the settings.
    using CriadorDebug = std::function<std::unique_ptr<DebugExe>()>;
    static void DefinirCriadorDebug(CriadorDebug criador);
    static std::unique_ptr<DebugExe> NovoDebug();
    // What the session takes of an equipment project.
    static ProjetoSessao SessaoDe(const ProjetoExe& projeto);

    // Compile, then attach to the controller that runs the image, or download it and stop at the
    // main loop.
    void Conectar(Projeto* projeto);
    void IniciarDebug(Projeto* projeto);
    void Rodar();
    void Pausar();
    void Passo();
    void Resetar();
    // Disconnects; the program keeps running on the controller.
    void Parar();
    // The group is let go: the link ends, with no word to the windows.
    void Encerrar();
    DebugExe* GetDebug() const { return debug_.get(); }
    // Null once the project is removed.
    ProjetoExe* GetAlvo() const { return alvo_.Get(); }

    // Live values of the open diagrams of the debug target.
    void CriarLeiturasDiagramas();
    void CriarLeituraDiagrama(Diagrama* diagrama);
    // The reader's callbacks; true drops the list.
    bool AoLerLista(ListaVarsLeitura* lista);
    void AoTerminarCiclo();

private:
    // `verbo` names the act in what refuses it.
    void Iniciar(Projeto* projeto, const char* verbo, void (SessaoDebug::*aoCompilar)(bool));
    void AoCompilarParaConectar(bool ok);
    void AoCompilarParaDebug(bool ok);
    void AoTerminarDownloadDebug(const QString& erro);
    void Ativar(bool aposDownload);
    // The controller reports the program no longer runs.
    void AoParar();
    void LerForcados();
    void AddEntrada(ListaVarsLeitura& lista, const OziLink* link, Diagrama* diagrama);
    QString TextoConexao();
    // The link is gone: the group's state is no longer debugging.
    void FimSessao();

    GrupoProjetos& grupo_;
    CompilacaoGrupo& compilacao_;
    std::unique_ptr<DebugExe> debug_;
    // The controller reported the program running since the last run command: only a stop after
    // that answers it (an earlier command's stop may arrive late).
    bool vistoRodando_ = false;
    // The project may be removed during the session; the reader's lists notice their diagrams and
    // blocks going the same way.
    RefRemovivel<ProjetoExe> alvo_;
};
