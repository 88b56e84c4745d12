/*
 * Ties an editor window to its document from load to close. The constructor loads the document and
 * records a failure, FormClose settles unsaved changes, and closeEvent then undoes both links, the
 * main window's list and the document's editor pointer, before the window deletes itself. The
 * destructor undoes the same links for a window deleted without being closed.
 */
#include "TFormMDIBase.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "ComponenteProjeto.h"
#include "GrupoJanela.h"
#include "Projeto.h"
#include "ServicoDialogos.h"
#include "TMainForm.h"
#include "Textos.h"

TFormMDIBase::TFormMDIBase(QWidget* dono, ComponenteProjeto* componente)
    : QMdiSubWindow(dono), componente_(componente) {
    // Qt must not delete the window on close: closeEvent unlinks it first and then calls
    // deleteLater itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(componente->GetNome() + (componente->GetModificado() ? QStringLiteral("*") : QString()));
    if (!componente->GetCarregado() && !componente->Carregar())
        falhou_ = true;
    // The main window reads this property to decide whether to show the window.
    setProperty("falhou", falhou_);
}

TFormMDIBase::~TFormMDIBase() {
    if (MainForm)
        MainForm->RemoverForm(this);
    // The document no longer holds a window that is going away.
    if (componente_ && componente_->GetEditor() == this)
        componente_->SoltarEditor();
}

void TFormMDIBase::TrazerParaFrente() {
    show();
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
    raise();
}

bool TFormMDIBase::FormClose() {
    Projeto* p = componente_->GetProjeto();
    if (p && p->GetTipo() == Projeto::kProjetoExe)
        return true;
    if (componente_->GetModificado()) {
        if (MostrarDialogo(TipoDialogo::Confirmacao, Texto(textos::kSalvarAlteracoes), RespostaSegura::Sim) ==
            mrSim) {
            GrupoJanela* g = MainForm ? MainForm->GetGrupo() : nullptr;
            if (g && !g->GetArquivo().isEmpty()) {
                if (componente_->Salvar(g->GetPasta()))
                    componente_->SetModificado(false);
            } else if (g && g->Salvar(false)) {
                // Never saved into an empty folder: the group chooses its folder first.
                componente_->SetModificado(false);
            }
        } else {
            if (!PodeDescartar())
                return false;
            componente_->SetModificado(false);
        }
    }
    return true;
}

void TFormMDIBase::closeEvent(QCloseEvent* e) {
    if (!FormClose()) {
        e->ignore();
        return;
    }
    e->accept();
    if (MainForm)
        MainForm->RemoverForm(this);
    // The document forgets its window; the window frees itself.
    if (componente_->GetEditor() == this)
        componente_->SoltarEditor();
    // The destructor runs later, when the document may be gone; null makes it skip the document.
    componente_ = nullptr;
    deleteLater();
}
