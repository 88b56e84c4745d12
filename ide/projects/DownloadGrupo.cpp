/*
 * Downloads a group's projects one after another over a single link and reports to the caller's
 * callbacks. The constructor makes one row per project, and Iniciar begins at row 0. The end of a
 * download, or a start that failed, leads to AoTerminar, which advances atual_ and starts the next
 * row. That index picks both the row and the project, so the group's order must not change between
 * construction and the end.
 */
#include "DownloadGrupo.h"

#include <QLibrary>

#include "ContratoInterface.h"
#include "DebugExe.h"
#include "ErroSessao.h"
#include "ExportacaoPacote.h"
#include "GrupoProjetos.h"
#include "Opcoes.h"
#include "ProjetoExe.h"

DownloadGrupo::DownloadGrupo(std::unique_ptr<GrupoProjetos> grupo, std::unique_ptr<DebugExe> link)
    : DownloadGrupo(grupo.get(), link.get()) {
    // Moved only after the delegated constructor has read the raw pointers; the parameters own
    // both objects until then.
    grupoProprio_ = std::move(grupo);
    linkProprio_ = std::move(link);
}

DownloadGrupo::DownloadGrupo(GrupoProjetos* grupo, DebugExe* link) : grupo_(grupo), link_(link) {
    const int n = grupo_ ? grupo_->GetNumProjetos() : 0;
    for (int i = 0; i < n; ++i) {
        const auto* p = dynamic_cast<const ProjetoExe*>(grupo_->GetProjeto(i));
        linhas_.push_back({grupo_->GetProjeto(i)->GetNome(),
                           p ? FormatarEndereco(p->GetNomeInterface(), p->GetEndereco()) : QString()});
    }
}

// The link goes first: a download still under way reports into this object.
DownloadGrupo::~DownloadGrupo() {
    // Members die in reverse order of declaration, so without this eventos_ would be gone before
    // the link.
    linkProprio_.reset();
}

const QString& DownloadGrupo::TextoCancelado() {
    static const QString t = QStringLiteral("Cancelado");
    return t;
}

QString DownloadGrupo::FormatarEndereco(const QString& nomeInterface, unsigned endereco) {
    // Only a package the settings registered from "Interfaces", by its bare name.
    const InterfaceConfig* cfg =
        nomeInterface.isEmpty() ? nullptr : Opcoes::GetInstancia()->GetInterfaceConfig(nomeInterface);
    if (cfg && cfg->pacote) {
        if (const ExportacaoPacote<FnFormatAddress> formatar(cfg->pacote, contrato_interface::kFormatAddress);
            formatar) {
            // A null text, like a missing package or export, falls through to the decimal form.
            const char* texto = formatar(endereco);
            if (texto)
                return QString::fromUtf8(texto);
        }
    }
    return QString::number(endereco);
}

void DownloadGrupo::Iniciar(Eventos eventos) {
    eventos_ = std::move(eventos);
    atual_ = 0;
    terminou_ = false;
    IniciarProximo();
}

void DownloadGrupo::IniciarProximo() {
    if (atual_ >= static_cast<int>(linhas_.size())) {
        terminou_ = true; // nothing to download
        if (eventos_.terminou)
            eventos_.terminou();
        return;
    }
    auto* p = dynamic_cast<ProjetoExe*>(grupo_->GetProjeto(atual_));
    QString erro;
    if (!p || !link_) {
        erro = QStringLiteral("-");
    } else {
        try {
            // Copied because atual_ moves on, while these callbacks must keep naming their own
            // row.
            const int linha = atual_;
            link_->IniciarDownload(
                GrupoProjetos::SessaoDe(*p), false,
                [this, linha](int v) {
                    if (eventos_.progresso)
                        eventos_.progresso(linha, v);
                },
                [this, linha](const QString& t, int cor) {
                    if (eventos_.status)
                        eventos_.status(linha, t, cor);
                },
                [this](const QString&) { AoTerminar(); });
            // The end callback advances the sequence; falling through would advance it a second
            // time.
            return;
        } catch (const ErroSessao& e) {
            erro = e.Texto();
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    }
    // It never started: its row shows why and the next one goes on.
    if (eventos_.status)
        eventos_.status(atual_, erro, 0xFF);
    AoTerminar();
}

void DownloadGrupo::AoTerminar() {
    if (terminou_)
        return;
    ++atual_;
    const int n = static_cast<int>(linhas_.size());
    // Cancelling takes effect only between downloads: with 4 rows, cancelled during row 1, that
    // row ends, atual_ becomes 2, and rows 2 and 3 are reported as cancelled.
    if (atual_ < n && !cancelar_) {
        IniciarProximo();
        return;
    }
    for (int i = atual_; i < n; ++i)
        if (eventos_.status)
            eventos_.status(i, TextoCancelado(), 0);
    // Set before the callback, so that Terminou() is already true inside it.
    terminou_ = true;
    if (eventos_.terminou)
        eventos_.terminou();
}
