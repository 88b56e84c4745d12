// The group's commands: build chains on build threads and the download of compiled equipment
// projects.

#include "GrupoProjetos.h"

#include <utility>

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "CompilacaoThread.h"
#include "DebugExe.h"
#include "Diagrama.h"
#include "DownloadGrupo.h"
#include "ErroSessao.h"
#include "ExportsModulo.h"
#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloDebug.h"
#include "ListaGlobalBPLs.h"
#include "ListaLabels.h"
#include "ListaMensagens.h"
#include "ListaVarsLeitura.h"
#include "ModuloInfo.h"
#include "ModuloProjeto.h"
#include "OziLabel.h"
#include "OziLink.h"
#include "ProjetoExe.h"
#include "ProjetoSessao.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "TextoValor.h"
#include "Textos.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"

namespace {

// The function-local static is one maker for the whole process, shared by every group. It stays
// empty until DefinirCriadorDebug sets it, and an empty one is what NovoDebug tests for.
GrupoProjetos::CriadorDebug& CriadorDebugAtual() {
    static GrupoProjetos::CriadorDebug c;
    return c;
}

QString U8(const char* texto) {
    return QString::fromUtf8(texto);
}

void Erro(const QString& texto) {
    MostrarDialogo(TipoDialogo::Erro, texto);
}

} // namespace

void GrupoProjetos::DefinirCriadorDebug(CriadorDebug criador) {
    CriadorDebugAtual() = std::move(criador);
}

// Each call makes a new link that the caller owns: from the maker when one is set, otherwise a
// plain DebugExe.
std::unique_ptr<DebugExe> GrupoProjetos::NovoDebug() {
    return CriadorDebugAtual() ? CriadorDebugAtual()() : std::make_unique<DebugExe>();
}

ProjetoSessao GrupoProjetos::SessaoDe(const ProjetoExe& projeto) {
    ProjetoSessao s;
    s.nome = projeto.GetNome();
    s.arquivo = projeto.GetArquivo();
    s.nomeInterface = projeto.nomeInterface;
    s.endereco = projeto.endereco;
    s.versaoConfig = projeto.versaoConfig;
    s.tamanhoConfig = projeto.tamanhoConfig;
    return s;
}

// Null for the last project, for one that is not in the group and for an empty group. In A, B, C,
// B gives C and C gives null. The bound is written i + 1 < size() because size() - 1 would wrap
// around on an empty list.
Projeto* GrupoProjetos::GetProximoProjeto(Projeto* projeto) const {
    for (std::size_t i = 0; i + 1 < projetos_.size(); ++i)
        if (projetos_[i] == projeto)
            return projetos_[i + 1];
    return nullptr;
}

// Reads emCadeia_ and alvo_, so both must be set before a call with true. A chain calls it with
// true again for each project: the state is started anew, but the windows hear only of a change,
// which is why `antes` is read before the state moves.
void GrupoProjetos::SetCompilando(bool ativo) {
    // A chain goes through the group: every project is read by it until it ends.
    const bool antes = GetCompilando();
    if (!ativo)
        GetEstado().TerminarCompilacao();
    else if (emCadeia_)
        GetEstado().IniciarCompilacaoTodos();
    else
        GetEstado().IniciarCompilacao({alvo_});
    if (antes != ativo)
        Janelas().SetCompilando(ativo);
}

// --- build chains ---

bool GrupoProjetos::IniciarThread(Projeto* alvo, int modo, std::function<void(bool)> aoTerminar) {
    auto* t = new CompilacaoThread(true, modo, alvo);
    // Null when no shared_ptr owns the group; shared_from_this() would throw there.
    t->guarda = weak_from_this().lock();
    // Set before start(), so that a short build cannot end without its completion. When the group
    // is closing, only the state is ended: the windows are not told and the chain's next step does
    // not run.
    t->AoTerminar = [this, aoTerminar = std::move(aoTerminar)](bool ok) {
        if (encerrando_) {
            GetEstado().TerminarCompilacao();
            return;
        }
        aoTerminar(ok);
    };
    t->start();
    return true;
}

// True means a thread was started and its completion carries on from there; false means none was,
// and the caller must undo whatever it had set up for the chain.
bool GrupoProjetos::IniciarOperacao(Projeto* projeto, bool emCadeia, int modo) {
    Projeto* alvo = projeto ? projeto : ativo_ ? ativo_ : !projetos_.empty() ? projetos_.front() : nullptr;
    if (!alvo)
        return false;
    // The completion handlers take this as the project just built, and look for the next one from
    // it.
    alvo_ = alvo;
    if (modo == CompilacaoThread::kInstalar && alvo->GetTipo() != Projeto::kProjetoBloco)
        return false;
    // Both checks come before the state changes, so a first project refused here leaves nothing to
    // end. Later in a chain the state is already on, and the completion handler turns it off.
    if (!VerificarSalvo(alvo) || !alvo->CarregarDocumentos())
        return false;
    emCadeia_ = emCadeia;
    SetCompilando(true);
    switch (modo) {
    case CompilacaoThread::kCompilar:
        return IniciarThread(alvo, modo, [this](bool ok) { AoTerminarCompilacao(ok); });
    case CompilacaoThread::kLimpar:
        return IniciarThread(alvo, modo, [this](bool ok) { AoTerminarLimpeza(ok); });
    default:
        return IniciarThread(alvo, modo, [this](bool ok) { AoTerminarInstalacao(ok); });
    }
}

void GrupoProjetos::Compilar(Projeto* projeto, bool emCadeia) {
    if (Recusar(Ato::Compilar, nullptr))
        return;
    cancelar_ = false; // a cancel that came after the last chain ended must not stop this one
    // No completion will come to use up the pending download; left set, it would make a later
    // plain compile download as well.
    if (!IniciarOperacao(projeto, emCadeia, CompilacaoThread::kCompilar))
        DescartarDownload();
}

void GrupoProjetos::Limpar(Projeto* projeto, bool emCadeia) {
    if (Recusar(Ato::Limpar, nullptr))
        return;
    cancelar_ = false;
    IniciarOperacao(projeto, emCadeia, CompilacaoThread::kLimpar);
}

void GrupoProjetos::Instalar(Projeto* projeto, bool emCadeia) {
    if (Recusar(Ato::Instalar, nullptr))
        return;
    cancelar_ = false;
    IniciarOperacao(projeto, emCadeia, CompilacaoThread::kInstalar);
}

void GrupoProjetos::DescartarDownload() {
    downloadPendente_ = false;
    grupoDownload_.reset(); // lists the projects, owns none
}

void GrupoProjetos::CancelarCadeia(const QString& texto) {
    mensagens_->VoltarParaRaiz();
    mensagens_->AddMensagem(tmErro, texto);
    cancelar_ = false;
    SetCompilando(false);
}

// Runs once per project compiled. The cancel is looked at before the project joins the download,
// so a cancelled chain downloads nothing, not even what had already compiled.
void GrupoProjetos::AoTerminarCompilacao(bool ok) {
    if (!ok) {
        SetCompilando(false);
        DescartarDownload();
        return;
    }
    if (cancelar_) {
        CancelarCadeia(U8("Compilação dos outros projetos cancelada"));
        DescartarDownload();
        return;
    }
    // Only a project that compiled gets here, so the list grows in build order. The group is made
    // at the first one and is not principal: it lists projects this group still owns.
    if (downloadPendente_) {
        if (!grupoDownload_)
            grupoDownload_ = std::make_unique<GrupoProjetos>(QString(), false);
        grupoDownload_->AddProjeto(alvo_);
    }
    Projeto* proximo = GetProximoProjeto(alvo_);
    // With equipment E1, block B and equipment E2, a download chain goes from E1 straight to E2.
    // With only E1 and B, the skip ends at null and control falls through to the download.
    if (proximo && emCadeia_) {
        // A download chain compiles only equipment projects.
        while (downloadPendente_ && proximo && proximo->GetTipo() != Projeto::kProjetoExe)
            proximo = GetProximoProjeto(proximo);
        if (proximo) {
            if (!IniciarOperacao(proximo, true, CompilacaoThread::kCompilar)) {
                SetCompilando(false);
                DescartarDownload();
            }
            // The state stays on: the thread just started will come back to this handler.
            return;
        }
    }
    SetCompilando(false);
    if (downloadPendente_)
        IniciarDownloadGrupo();
}

void GrupoProjetos::AoTerminarLimpeza(bool ok) {
    AoTerminarLimpezaOuInstalacao(ok, CompilacaoThread::kLimpar);
}

void GrupoProjetos::AoTerminarInstalacao(bool ok) {
    AoTerminarLimpezaOuInstalacao(ok, CompilacaoThread::kInstalar);
}

// The end of the chain is settled before the cancel is looked at, so a cancel during the last
// project reports nothing; its flag stays set until the next command clears it.
void GrupoProjetos::AoTerminarLimpezaOuInstalacao(bool ok, int modo) {
    if (!ok) {
        SetCompilando(false);
        return;
    }
    Projeto* proximo = GetProximoProjeto(alvo_);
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

bool GrupoProjetos::VerificarInterface(Projeto* projeto) {
    const auto* exe = dynamic_cast<const ProjetoExe*>(projeto);
    if (!exe)
        return false;
    if (exe->nomeInterface.isEmpty()) {
        Erro(Formatar(U8("o projeto %s não tem uma interface definida."), {exe->GetNome()}));
        return false;
    }
    if (!exe->enderecoDefinido) {
        Erro(Formatar(U8("O projeto %s não tem um endereço definido."), {exe->GetNome()}));
        return false;
    }
    return true;
}

void GrupoProjetos::Download(Projeto* projeto, bool emCadeia) {
    if (Recusar(Ato::Download, nullptr))
        return;
    // A chain may start on a block project: it moves forward to the first equipment project, and
    // nothing happens if none follows. Without emCadeia, the project given must itself be
    // equipment.
    if (emCadeia)
        while (projeto && projeto->GetTipo() != Projeto::kProjetoExe)
            projeto = GetProximoProjeto(projeto);
    if (!projeto || projeto->GetTipo() != Projeto::kProjetoExe)
        return;
    // A fresh download group: nothing left over from a chain that ended elsewhere.
    DescartarDownload();
    cancelar_ = false;
    // Set before Compilar, since AoTerminarCompilacao reads it to decide whether to gather
    // projects and download them.
    downloadPendente_ = true;
    Compilar(projeto, emCadeia);
}

// Flag and list are emptied before anything else runs, so the next chain starts with neither.
void GrupoProjetos::IniciarDownloadGrupo() {
    downloadPendente_ = false;
    std::unique_ptr<GrupoProjetos> grupo = std::move(grupoDownload_);
    if (!grupo)
        return;
    // The download has a link of its own; a debug session's transport holds the local port that
    // link needs, and its threads would share the controller with the download. It ends first.
    if (debug_) {
        Parar();
        mensagens_->AddMensagem(tmInformacao, U8("Sessão de debug desconectada para o download."));
    }
    // The sequence owns the list and a link made only after the debug session ended. It is a local
    // passed by reference, so both are freed when this function returns.
    DownloadGrupo sequencia(std::move(grupo), NovoDebug());
    Janelas().MostrarStatusDownload(sequencia);
}
