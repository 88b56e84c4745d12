/*
 * Each build runs as a cycle: the target is checked and prepared, the state turns to building, a
 * thread does the work, and its completion either ends the state or starts the next project
 * through the same steps. The target, chain, cancel and pending-download fields carry the chain
 * from one completion to the next. Compiled projects are collected along the way when a download
 * waits, and it starts only after the last of them succeeded. A failure, a cancel or a project
 * that can't start ends the chain and drops that list.
 */
#include "CompilacaoGrupo.h"

#include <utility>

#include "CompilacaoThread.h"
#include "DebugExe.h"
#include "DownloadGrupo.h"
#include "GrupoProjetos.h"
#include "ListaMensagens.h"
#include "ProjetoExe.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "SessaoDebug.h"
#include "Textos.h"

namespace {

// How long closing the group waits for a cancelled build to end.
constexpr int kEsperaCompilacaoMs = 60000;

QString U8(const char* texto) {
    return QString::fromUtf8(texto);
}

void Erro(const QString& texto) {
    MostrarDialogo(TipoDialogo::Erro, texto);
}

} // namespace

CompilacaoGrupo::CompilacaoGrupo(GrupoProjetos& grupo) : grupo_(grupo) {}

CompilacaoGrupo::~CompilacaoGrupo() = default;

void CompilacaoGrupo::Encerrar(bool aguardar) {
    // Set before the wait below, because completions run inside it and must already see that the
    // group is closing.
    encerrando_ = true;
    cancelar_ = true;
    // A build thread works on the projects and calls back here.
    if (aguardar && grupo_.GetCompilando())
        CompilacaoThread::AguardarTodas(kEsperaCompilacaoMs);
    // Without the wait the list stays until this object is destroyed.
    if (aguardar)
        grupoDownload_.reset();
}

// Reads emCadeia_ and alvo_, so both must be set before a call with true.
void CompilacaoGrupo::SetCompilando(bool ativo) {
    // A chain goes through the group: every project is read by it until it ends.
    EstadoGrupo& estado = grupo_.GetEstado();
    // Read before the state changes. Each later project of a chain calls this with true again
    // while the state is still building, so the windows hear only of the real start and end.
    const bool antes = estado.Compilando();
    if (!ativo)
        estado.TerminarCompilacao();
    else if (emCadeia_)
        estado.IniciarCompilacaoTodos();
    else
        estado.IniciarCompilacao({alvo_});
    if (antes != ativo)
        Janelas().SetCompilando(ativo);
}

// --- build chains ---

bool CompilacaoGrupo::IniciarThread(Projeto* alvo, int modo, std::function<void(bool)> aoTerminar) {
    // Created suspended, because the guard and the callback must be in place before the thread
    // runs.
    auto* t = new CompilacaoThread(true, modo, alvo);
    // Null when no shared_ptr owns the group; the owner must then keep the group alive until the
    // thread ends.
    t->guarda = grupo_.weak_from_this().lock();
    t->AoTerminar = [this, aoTerminar = std::move(aoTerminar)](bool ok) {
        // On closing, the state is ended directly rather than through SetCompilando, so the
        // windows are not called, and the callback that could start another project is skipped.
        if (encerrando_) {
            grupo_.GetEstado().TerminarCompilacao();
            return;
        }
        aoTerminar(ok);
    };
    t->start();
    return true;
}

bool CompilacaoGrupo::Preparar(Projeto* projeto) {
    // An unsaved project stops here before its documents are loaded; the outputs are confirmed
    // only once both checks pass.
    if (!grupo_.VerificarSalvo(projeto) || !projeto->CarregarDocumentos())
        return false;
    projeto->ConfirmarSaidas();
    return true;
}

bool CompilacaoGrupo::IniciarOperacao(Projeto* projeto, bool emCadeia, int modo) {
    // The fallback order is the given project, the active one, then the first; an empty group
    // gives null and nothing starts.
    Projeto* alvo = projeto                    ? projeto
                    : grupo_.GetProjetoAtivo() ? grupo_.GetProjetoAtivo()
                    : grupo_.GetNumProjetos()  ? grupo_.GetProjeto(0)
                                               : nullptr;
    if (!alvo)
        return false;
    // The completion looks for the next project from alvo_, so every step of a chain must move it
    // forward.
    alvo_ = alvo;
    // Only block projects can be installed. In an install chain, a next project of another type
    // makes this return false, and the caller ends the chain there.
    if (modo == CompilacaoThread::kInstalar && alvo->GetTipo() != Projeto::kProjetoBloco)
        return false;
    if (!Preparar(alvo))
        return false;
    // Set before SetCompilando, which uses it to mark either the whole group or just the target as
    // building.
    emCadeia_ = emCadeia;
    SetCompilando(true);
    switch (modo) {
    case CompilacaoThread::kCompilar:
        return IniciarThread(alvo, modo, [this](bool ok) { AoTerminarCompilacao(ok); });
    default:
        return IniciarThread(alvo, modo, [this, modo](bool ok) { AoTerminarLimpezaOuInstalacao(ok, modo); });
    }
}

// Takes a path apart from the chains: its completion neither looks for a next project nor touches
// the pending download.
bool CompilacaoGrupo::CompilarParaSessao(Projeto* projeto, std::function<void(bool)> aoCompilar) {
    if (!Preparar(projeto))
        return false;
    alvo_ = projeto;
    emCadeia_ = false;
    SetCompilando(true);
    cancelar_ = false;
    return IniciarThread(projeto, CompilacaoThread::kCompilar,
                         [this, aoCompilar = std::move(aoCompilar)](bool ok) {
                             // The state ends before the callback, so the callback can start work
                             // that is refused during a build.
                             SetCompilando(false);
                             aoCompilar(ok);
                         });
}

void CompilacaoGrupo::Compilar(Projeto* projeto, bool emCadeia) {
    if (grupo_.Recusar(Ato::Compilar, nullptr))
        return;
    cancelar_ = false; // a cancel that came after the last chain ended must not stop this one
    // Download marks its download as pending before calling here, so a build that can't start must
    // take that mark back.
    if (!IniciarOperacao(projeto, emCadeia, CompilacaoThread::kCompilar))
        DescartarDownload();
}

void CompilacaoGrupo::Limpar(Projeto* projeto, bool emCadeia) {
    if (grupo_.Recusar(Ato::Limpar, nullptr))
        return;
    cancelar_ = false;
    IniciarOperacao(projeto, emCadeia, CompilacaoThread::kLimpar);
}

void CompilacaoGrupo::Instalar(Projeto* projeto, bool emCadeia) {
    if (grupo_.Recusar(Ato::Instalar, nullptr))
        return;
    cancelar_ = false;
    IniciarOperacao(projeto, emCadeia, CompilacaoThread::kInstalar);
}

void CompilacaoGrupo::DescartarDownload() {
    downloadPendente_ = false;
    grupoDownload_.reset();
}

// Clears the cancel once it is reported and ends the building state. A pending download is left to
// the caller.
void CompilacaoGrupo::CancelarCadeia(const QString& texto) {
    ListaMensagens* mensagens = grupo_.GetMensagens();
    mensagens->VoltarParaRaiz();
    mensagens->AddMensagem(tmErro, texto);
    cancelar_ = false;
    SetCompilando(false);
}

void CompilacaoGrupo::AoTerminarCompilacao(bool ok) {
    // One failure drops the whole download: if A compiled and B fails, A is not downloaded either.
    if (!ok) {
        SetCompilando(false);
        DescartarDownload();
        return;
    }
    // Tested before alvo_ joins the download list and before the search for a next project, so a
    // cancel during the last or only project is reported too.
    if (cancelar_) {
        CancelarCadeia(U8("Compilação dos outros projetos cancelada"));
        DescartarDownload();
        return;
    }
    if (downloadPendente_) {
        if (!grupoDownload_)
            grupoDownload_ = std::make_unique<GrupoProjetos>(QString(), false);
        grupoDownload_->AddProjeto(alvo_);
    }
    Projeto* proximo = grupo_.GetProximoProjeto(alvo_);
    if (proximo && emCadeia_) {
        // A download chain compiles only equipment projects.
        while (downloadPendente_ && proximo && proximo->GetTipo() != Projeto::kProjetoExe)
            proximo = grupo_.GetProximoProjeto(proximo);
        if (proximo) {
            if (!IniciarOperacao(proximo, true, CompilacaoThread::kCompilar)) {
                SetCompilando(false);
                DescartarDownload();
            }
            // The next thread is running or the chain was just ended, so the code below must not
            // run.
            return;
        }
    }
    // The build ends before the download starts, so the projects are no longer marked as building
    // while it runs.
    SetCompilando(false);
    if (downloadPendente_)
        IniciarDownloadGrupo();
}

void CompilacaoGrupo::AoTerminarLimpezaOuInstalacao(bool ok, int modo) {
    if (!ok) {
        SetCompilando(false);
        return;
    }
    Projeto* proximo = grupo_.GetProximoProjeto(alvo_);
    // Clearing the flag at the last project makes the run end normally below, so a cancel that
    // comes during it gives no message, unlike in a compile chain.
    if (!proximo)
        emCadeia_ = false;
    if (!emCadeia_) {
        SetCompilando(false);
        return;
    }
    if (cancelar_) {
        CancelarCadeia(modo == CompilacaoThread::kLimpar ? U8("Limpeza dos outros projetos cancelada")
                                                         : U8("Instalação dos outros projetos cancelada"));
        return;
    }
    if (!IniciarOperacao(proximo, true, modo))
        SetCompilando(false);
}

// --- download ---

bool CompilacaoGrupo::VerificarInterface(Projeto* projeto) {
    const auto* exe = dynamic_cast<const ProjetoExe*>(projeto);
    if (!exe)
        return false;
    if (exe->GetNomeInterface().isEmpty()) {
        Erro(Formatar(U8("o projeto %s não tem uma interface definida."), {exe->GetNome()}));
        return false;
    }
    if (!exe->EnderecoDefinido()) {
        Erro(Formatar(U8("O projeto %s não tem um endereço definido."), {exe->GetNome()}));
        return false;
    }
    return true;
}

void CompilacaoGrupo::Download(Projeto* projeto, bool emCadeia) {
    if (grupo_.Recusar(Ato::Download, nullptr))
        return;
    // A chain may start on any project and moves on to the first equipment project; without
    // emCadeia another type is simply ignored. Null is not replaced by the active project here.
    if (emCadeia)
        while (projeto && projeto->GetTipo() != Projeto::kProjetoExe)
            projeto = grupo_.GetProximoProjeto(projeto);
    if (!projeto || projeto->GetTipo() != Projeto::kProjetoExe)
        return;
    // A fresh download group: nothing left over from a chain that ended elsewhere.
    DescartarDownload();
    cancelar_ = false;
    // Must follow DescartarDownload, which clears this flag, and precede Compilar, whose
    // completions read it.
    downloadPendente_ = true;
    Compilar(projeto, emCadeia);
}

void CompilacaoGrupo::IniciarDownloadGrupo() {
    downloadPendente_ = false;
    // The list moves to a local first, so the member is already empty for a later download while
    // this one is shown.
    std::unique_ptr<GrupoProjetos> grupo = std::move(grupoDownload_);
    if (!grupo)
        return;
    // The download has a link of its own; a debug session's transport holds the local port that
    // link needs, and its threads would share the controller with the download. It ends first.
    if (grupo_.GetDebug()) {
        grupo_.Parar();
        grupo_.GetMensagens()->AddMensagem(tmInformacao, U8("Sessão de debug desconectada para o download."));
    }
    DownloadGrupo sequencia(std::move(grupo), SessaoDebug::NovoDebug());
    Janelas().MostrarStatusDownload(sequencia);
}
