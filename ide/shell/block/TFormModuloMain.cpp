#include "TFormModuloMain.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>

#include "ComponenteProjeto.h"
#include "ExportsModulo.h"
#include "LeituraEscritaModuloGlobais.h"
#include "ListaGlobalBPLs.h"
#include "ProjetoExe.h"
#include "ServicoDialogos.h"

namespace {

// Every module window alive, so that the open one is found and a closing project takes its
// windows along.
std::vector<TFormModuloMain*>& Abertas() {
    static std::vector<TFormModuloMain*> janelas;
    return janelas;
}

// Rebuilds running, in any module window.
int& Reconstrucoes() {
    static int n = 0;
    return n;
}

const ModuloInfo* InfoDe(const ProjetoExe* projeto, const QString& modulo) {
    const ListaGlobalBPLs* registro = projeto ? projeto->GetModulos() : nullptr;
    return registro ? registro->GetModulo(modulo) : nullptr;
}

} // namespace

TFormModuloMain::TFormModuloMain(QWidget* dono, ProjetoExe* projeto, const QString& modulo)
    : QMdiSubWindow(dono), modulo_(modulo), projeto_(projeto) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    const ModuloInfo* info = InfoDe(projeto, modulo);
    setWindowTitle(QStringLiteral("Propriedades ") + (info ? info->descricao : modulo));
    resize(344, 279);
    Abertas().push_back(this);
    // Every change of activation is looked at once its events have run: what the program does on
    // the way (a relayout of the tabs, a box, a preview) leaves the same window in front. What a
    // rebuild does to focus and activation, here or in another module window, is not looked at.
    ativacao_ = connect(this, &QMdiSubWindow::windowStateChanged, this,
                        [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                            if (((antes ^ agora) & Qt::WindowActive) && Reconstrucoes() == 0)
                                AgendarConferencia();
                        });
}

TFormModuloMain::~TFormModuloMain() {
    // The base window is deactivated after this part is gone.
    disconnect(ativacao_);
    std::erase(Abertas(), this);
    LiberarEditor();
}

int TFormModuloMain::GetNumBlocos() const {
    return blocos_ ? static_cast<int>(blocos_->Count()) : 0;
}

void TFormModuloMain::LiberarEditor() {
    // The editor holds the block objects: it goes first.
    if (editor_) {
        QWidget* e = editor_;
        editor_ = nullptr;
        // A focus left inside would move on to the next widget that takes it, maybe in another
        // window, which that would activate.
        if (QWidget* foco = QApplication::focusWidget(); foco && e->isAncestorOf(foco))
            foco->clearFocus();
        setWidget(nullptr);
        delete e;
    }
    globais_.reset();
    blocos_.reset();
}

bool TFormModuloMain::EhAtual() const {
    // A window outside an area is the only one.
    const QMdiArea* area = mdiArea();
    return !area || area->currentSubWindow() == this;
}

void TFormModuloMain::AgendarConferencia() {
    if (conferenciaPendente_)
        return;
    conferenciaPendente_ = true;
    // The activating click may be on a widget of the old editor: it is replaced afterwards.
    QMetaObject::invokeMethod(
        this, [this] { ConferirAtivacao(); }, Qt::QueuedConnection);
}

void TFormModuloMain::ConferirAtivacao() {
    conferenciaPendente_ = false;
    // The read runs the event loop (its progress text): no block to build on until it ends.
    if (soltos_)
        return;
    const bool trazida = EhAtual() && !atual_;
    atual_ = EhAtual();
    if (trazida)
        FormActivate();
}

void TFormModuloMain::FormActivate() {
    if (soltos_)
        return;
    struct Reconstruindo {
        Reconstruindo() { ++Reconstrucoes(); }
        ~Reconstruindo() { --Reconstrucoes(); }
    } reconstruindo;
    QMdiArea* area = mdiArea();
    const QPointer<QMdiSubWindow> atual = area ? area->currentSubWindow() : nullptr;
    const bool tinhaFoco = isAncestorOf(QApplication::focusWidget());
    Reconstruir();
    // The window in front stays in front, and the focus the old editor had goes to the new one.
    if (area && atual && area->currentSubWindow() != atual)
        area->setActiveSubWindow(atual);
    if (tinhaFoco)
        setFocus(Qt::OtherFocusReason);
}

void TFormModuloMain::Reconstruir() {
    if (!projeto_)
        return;
    LiberarEditor();
    const ModuloInfo* info = InfoDe(projeto_, modulo_);
    if (!info)
        return;
    const ExportsModulo exports(*info);
    if (!exports.createMainEditor)
        return;
    try {
        blocos_ = projeto_->CriarListaLeituraEscritaModulo(modulo_, EscritaPacote::Usuario);
        if (info->UsaGlobais)
            globais_ = std::make_unique<LeituraEscritaModuloGlobais>(projeto_, EscritaPacote::Usuario,
                                                                     projeto_->GetModulos());
        NotificacaoModulo* aoModificar = this;
        SetEditor(exports.createMainEditor(blocos_.get(), this, aoModificar, globais_.get()));
    } catch (const std::exception& e) {
        MostrarDialogo(TipoDialogo::Erro, QString::fromStdString(e.what()));
    }
}

void TFormModuloMain::SetEditor(QWidget* editor) {
    editor_ = editor;
    if (!editor_)
        return;
    // The window activates itself whenever the widget it holds is shown, and would show this one
    // later by itself: shown now, before the window watches it, the editor activates nothing.
    if (editor_->parentWidget() != this)
        editor_->setParent(this);
    editor_->show();
    setWidget(editor_);
}

void TFormModuloMain::AoModificar(ComponenteProjeto* documento) {
    if (projeto_)
        projeto_->SetModificado(true);
    if (documento)
        documento->SetModificado(true);
}

void TFormModuloMain::closeEvent(QCloseEvent* e) {
    LiberarEditor();
    if (projeto_)
        projeto_->FecharEditorModulo(modulo_);
    projeto_ = nullptr;
    QMdiSubWindow::closeEvent(e);
    e->accept();
    deleteLater();
}

TFormModuloMain* TFormModuloMain::Procurar(const Projeto* projeto, const QString& modulo) {
    for (TFormModuloMain* j : Abertas())
        if (j->projeto_ && j->projeto_ == projeto && j->modulo_ == modulo)
            return j;
    return nullptr;
}

TFormModuloMain* TFormModuloMain::Abrir(ProjetoExe* projeto, const QString& modulo, QMdiArea* area) {
    if (!projeto)
        return nullptr;
    TFormModuloMain* janela = Procurar(projeto, modulo);
    if (!janela) {
        janela = new TFormModuloMain(nullptr, projeto, modulo);
        if (area)
            area->addSubWindow(janela);
        janela->AgendarConferencia();
    }
    if (!projeto->editoresModulos.contains(modulo))
        projeto->editoresModulos.append(modulo);
    janela->show();
    if (area)
        area->setActiveSubWindow(janela);
    janela->raise();
    return janela;
}

void TFormModuloMain::SoltarBlocosDoProjeto(const Projeto* projeto, bool soltar) {
    for (TFormModuloMain* j : Abertas())
        if (j->projeto_ && j->projeto_ == projeto) {
            j->soltos_ = soltar;
            if (soltar) {
                j->LiberarEditor();
                // The next look after the read finds it in front as if newly brought there.
                j->atual_ = false;
            } else {
                j->AgendarConferencia();
            }
        }
}

void TFormModuloMain::FecharDoProjeto(const Projeto* projeto) {
    for (TFormModuloMain* j : std::vector<TFormModuloMain*>(Abertas()))
        if (j->projeto_ && (!projeto || j->projeto_ == projeto))
            j->close();
}
