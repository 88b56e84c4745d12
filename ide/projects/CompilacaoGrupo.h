#pragma once

#include <functional>
#include <memory>

#include <QString>

class GrupoProjetos;
class Projeto;

// Runs the group's build chains, one build thread at a time: the target, the chain through the
// group, its cancel, and a download waiting on the build. The only writer of "building" in the
// group's state. Lives as long as its group; a build thread keeps the group (and so this) alive
// when the group is owned through a shared_ptr.
class CompilacaoGrupo {
public:
    explicit CompilacaoGrupo(GrupoProjetos& grupo);
    ~CompilacaoGrupo();
    CompilacaoGrupo(const CompilacaoGrupo&) = delete;
    CompilacaoGrupo& operator=(const CompilacaoGrupo&) = delete;

    // Null is the active project (or the first one); emCadeia goes on through the group.
    void Compilar(Projeto* projeto, bool emCadeia);
    void Limpar(Projeto* projeto, bool emCadeia);
    void Instalar(Projeto* projeto, bool emCadeia);
    // Compiles the equipment project (or with emCadeia every equipment project from it on) and
    // downloads what compiled.
    void Download(Projeto* projeto, bool emCadeia);
    void Cancelar() { cancelar_ = true; }
    // The check before a single download; false after its error box.
    static bool VerificarInterface(Projeto* projeto);
    // Builds `projeto` alone for a session, then `aoCompilar` with the result (the build state
    // already ended). False when nothing was started.
    bool CompilarParaSessao(Projeto* projeto, std::function<void(bool)> aoCompilar);

    // The group is let go: a running build is asked to stop and its completion starts nothing
    // more. With `aguardar`, waits a while for the build threads (processing events).
    void Encerrar(bool aguardar);

private:
    // Before a build starts on `projeto`: saved, its documents loaded, its outputs confirmed.
    bool Preparar(Projeto* projeto);
    bool IniciarOperacao(Projeto* projeto, bool emCadeia, int modo);
    bool IniciarThread(Projeto* alvo, int modo, std::function<void(bool)> aoTerminar);
    void AoTerminarCompilacao(bool ok);
    void AoTerminarLimpezaOuInstalacao(bool ok, int modo);
    void CancelarCadeia(const QString& texto);
    void SetCompilando(bool ativo);
    void DescartarDownload();
    void IniciarDownloadGrupo();

    GrupoProjetos& grupo_;
    Projeto* alvo_ = nullptr;
    bool emCadeia_ = false;
    bool cancelar_ = false;
    bool downloadPendente_ = false;
    bool encerrando_ = false; // the group goes: completions start nothing more
    // Lists the projects that compiled for the pending download, owns none.
    std::unique_ptr<GrupoProjetos> grupoDownload_;
};
