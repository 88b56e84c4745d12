/*
 * Keeps the table of the main window's commands and turns its rows into actions. Porta makes a
 * QAction from a row and stores it with a function that finds its target. A trigger goes to
 * Executar, which tests the row's requirement, asks the group for a refusal, runs the row's
 * function and refreshes the controls through Atualizar. Enabling and running share the test in
 * Atende, so a row's function may rely on what its requirement promises, such as an open group.
 * Controls keep pointers to the rows, so the table stays fixed once built.
 */
#include "Comandos.h"

#include <exception>

#include <QAction>
#include <QMdiArea>

#include "GrupoJanela.h"
#include "Projeto.h"
#include "ServicoDialogos.h"
#include "TFormOrdemBlocos.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"

namespace {

using C = TMainForm;
using R = Requisito;

// Null when no group is open. The rows dereference the result without a test, so a row that uses
// it needs a requirement that Atende grants only with a group; Nenhum and SemAbas do not give
// that.
GrupoJanela* G(TMainForm& j) {
    return j.GetGrupo();
}

// Fills the action column where a trigger has nothing to run: check controls, whose state Qt flips
// by itself, and rows marked Nunca. Executar calls the pointer without a null test, so a row must
// not leave it empty.
void Nada(TMainForm&, const AlvoComando&) {}

// "Compilar Todos" and "Limpar Todos": the chain starts at the group's first project.
void TodosOsProjetos(TMainForm& j, void (GrupoJanela::*fazer)(Projeto*, bool)) {
    // An empty group has no project 0 to start from. The true flag is what sets this apart from
    // the rows for a single project, which pass false to the same two methods.
    if (G(j)->GetNumProjetos() > 0)
        (G(j)->*fazer)(G(j)->GetProjeto(0), true);
}

// Every row; the order is the order of the ribbon and of each menu where several share one.
// Columns: id, text, picture, shortcut, act (the group's state alone says whether it runs now),
// need, action.
// clang-format off
std::vector<DefComando> Linhas() {
    // The lambdas capture nothing, because acao is a plain function pointer: whatever a row works
    // on has to come from the window or the target. Ids must be unique, since a lookup stops at
    // the first match. Rows that leave out the last column are not checkable.
    return {
        // --- ribbon and menu bar ---
        {"novo", "Novo...", C::cmNovo, QKeySequence::New, Ato::NovoGrupo, R::Nenhum,
         [](C& j, const AlvoComando&) { j.NovoProjeto(true); }},
        {"carregar", "Carregar...", C::cmCarregar, QKeySequence::Open, Ato::Abrir, R::Nenhum,
         [](C& j, const AlvoComando&) { j.Abrir(); }},
        {"salvar", "Salvar", C::cmSalvar, QKeySequence::Save, Ato::Consultar, R::Grupo,
         [](C& j, const AlvoComando&) { G(j)->Salvar(false); }},
        {"salvarComo", "Salvar como...", C::cmSalvarComo, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S),
         Ato::SalvarComo, R::Grupo, [](C& j, const AlvoComando&) { G(j)->Salvar(true); }},
        {"imprimirTudo", "Imprimir tudo...", C::cmImprimirTudo, QKeySequence::Print, Ato::Consultar, R::Grupo,
         [](C& j, const AlvoComando&) { j.ImprimirTudo(); }},
        // Options change what a build reads and what a session runs.
        {"opcoesProjeto", "Opções do projeto", C::cmOpcoesProjeto, {}, Ato::Opcoes, R::Projeto,
         [](C& j, const AlvoComando& a) { j.EditarOpcoesProjeto(a.projeto); }},
        {"exportarDiagrama", "Exportar diagrama", C::cmExportarDiagrama, {}, Ato::Consultar, R::Grupo,
         [](C& j, const AlvoComando&) { j.MostrarFormatosExportar(); }},
        {"exportarBMP", "BMP", -1, {}, Ato::Consultar, R::Grupo,
         [](C& j, const AlvoComando&) { j.ExportarDiagramas(QStringLiteral("BMP")); }},
        {"exportarPNG", "PNG", -1, {}, Ato::Consultar, R::Grupo,
         [](C& j, const AlvoComando&) { j.ExportarDiagramas(QStringLiteral("PNG")); }},
        {"exportarJPG", "JPG", -1, {}, Ato::Consultar, R::Grupo,
         [](C& j, const AlvoComando&) { j.ExportarDiagramas(QStringLiteral("JPG")); }},
        // While a build runs the same command cancels it.
        {"compilar", "Compilar", C::cmCompilar, QKeySequence(Qt::CTRL | Qt::Key_B), Ato::CompilarOuCancelar, R::Projeto,
         [](C& j, const AlvoComando& a) {
             // Read at the moment of the trigger, so one control can start a build and later
             // cancel it. Cancelling ignores the target, yet the row still requires one: without a
             // project, Executar returns before reaching this.
             if (G(j)->GetCompilando())
                 G(j)->Cancelar();
             else
                 G(j)->Compilar(a.projeto, false);
         }},
        {"arrastar", "Arrastar", C::cmArrastar, QKeySequence(Qt::CTRL | Qt::Key_H), Ato::Consultar, R::Nenhum,
         Nada, true},
        {"selecionarTudo", "Selecionar tudo", C::cmSelecionarTudo, QKeySequence::SelectAll, Ato::Consultar,
         R::Nenhum, [](C& j, const AlvoComando&) { j.SelecionarTudo(); }},
        {"copiar", "Copiar", C::cmCopiar, QKeySequence::Copy, Ato::Consultar, R::Nenhum,
         [](C& j, const AlvoComando&) { j.Copiar(false); }},
        // On the document of the window in front; a paste of a cut asks for the cut's document too.
        {"recortar", "Recortar", C::cmRecortar, QKeySequence::Cut, Ato::Editar, R::Nenhum,
         [](C& j, const AlvoComando&) { j.Copiar(true); }},
        {"colar", "Colar", C::cmColar, QKeySequence::Paste, Ato::Editar, R::Nenhum,
         [](C& j, const AlvoComando&) { j.Colar(); }},
        {"novoDiagrama", "Novo diagrama", C::cmNovoDiagrama, {}, Ato::NovoDiagrama, R::Exe,
         [](C& j, const AlvoComando& a) { G(j)->NovoDiagrama(a.projeto); }},
        {"novoCodigo", "Novo código", C::cmNovoCodigo, {}, Ato::NovoCodigo, R::Nunca, Nada},
        {"ordemExecucao", "Ordem de execução", C::cmOrdemExecucao, {}, Ato::Ordenar, R::Exe,
         [](C& j, const AlvoComando& a) {
             // The table asked the gate before; each move asks it again as it changes the order.
             TFormOrdemBlocos ordem(&j, a.projeto);
             // The call blocks until the dialog closes, so the dialog can live on the stack, and
             // Executar refreshes the controls only after the user is done.
             ordem.exec();
         }},
        {"conectar", "Conectar", C::cmConectar, {}, Ato::Conectar, R::SemSessao,
         [](C& j, const AlvoComando& a) { G(j)->Conectar(a.projeto); }},
        {"iniciarDebug", "Iniciar debug", C::cmIniciarDebug, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D),
         Ato::Conectar, R::SemSessao, [](C& j, const AlvoComando& a) { G(j)->IniciarDebug(a.projeto); }},
        {"rodar", "Rodar", C::cmRodar, QKeySequence(Qt::Key_F5), Ato::Depurar, R::SessaoParada,
         [](C& j, const AlvoComando&) { G(j)->Rodar(); }},
        {"pausar", "Pausar", C::cmPausar, {}, Ato::Depurar, R::SessaoRodando,
         [](C& j, const AlvoComando&) { G(j)->Pausar(); }},
        {"passo", "Passo", C::cmPasso, QKeySequence(Qt::Key_F8), Ato::Depurar, R::Sessao,
         [](C& j, const AlvoComando&) { G(j)->Passo(); }},
        {"resetar", "Resetar", C::cmResetar, {}, Ato::Depurar, R::Sessao,
         [](C& j, const AlvoComando&) { G(j)->Resetar(); }},
        {"desconectar", "Desconectar", C::cmDesconectar, {}, Ato::Depurar, R::Sessao,
         [](C& j, const AlvoComando&) { G(j)->Parar(); }},
        // --- the menu bar's own ---
        {"opcoesIDE", "Opções...", -1, {}, Ato::Consultar, R::Nenhum,
         [](C& j, const AlvoComando&) { j.OpcoesIDE(); }},
        {"sair", "Sair", -1, {}, Ato::Consultar, R::Nenhum, [](C& j, const AlvoComando&) { j.close(); }},
        {"mostrarProjetos", "Projetos", -1, {}, Ato::Consultar, R::Nenhum,
         [](C& j, const AlvoComando&) { j.MostrarPainel(j.dpProjeto); }},
        {"mostrarBiblioteca", "Biblioteca", -1, {}, Ato::Consultar, R::Nenhum,
         [](C& j, const AlvoComando&) { j.MostrarPainel(j.dpBiblioteca); }},
        {"mostrarCompilacao", "Compilação", -1, {}, Ato::Consultar, R::Nenhum,
         [](C& j, const AlvoComando&) { j.MostrarPainel(j.dpCompilacao); }},
        {"cascata", "Cascata", -1, {}, Ato::Consultar, R::SemAbas,
         [](C& j, const AlvoComando&) { j.MDI->cascadeSubWindows(); }},
        {"horizontal", "Horizontal", -1, {}, Ato::Consultar, R::SemAbas,
         [](C& j, const AlvoComando&) { j.LadoALado(false); }},
        {"vertical", "Vertical", -1, {}, Ato::Consultar, R::SemAbas,
         [](C& j, const AlvoComando&) { j.LadoALado(true); }},
        // Its check is the setting; the window applies it as the check changes.
        {"mostrarAbas", "Mostrar Abas", -1, {}, Ato::Consultar, R::Nenhum, Nada, true},
        {"sobre", "Sobre...", -1, {}, Ato::Consultar, R::Nenhum, [](C& j, const AlvoComando&) { j.Sobre(); }},
        // --- the project tree's context menus, on the node each was opened on ---
        {"arvore.novoProjeto", "Adicionar Equipamento ou Bloco Novo...", -1, {}, Ato::NovoProjeto, R::Grupo,
         [](C& j, const AlvoComando&) { j.NovoProjeto(false); }},
        {"arvore.importarProjeto", "Importar Equipamento ou Bloco...", -1, {}, Ato::ImportarProjeto,
         R::Grupo, [](C& j, const AlvoComando&) { G(j)->ImportarProjeto(); }},
        {"arvore.renomear", "Renomear", -1, QKeySequence(Qt::Key_F2), Ato::Renomear, R::Nenhum,
         [](C& j, const AlvoComando& a) { j.fProjetos->Renomear(a.no); }},
        {"arvore.downloadTodos", "Download Todos", -1, {}, Ato::Download, R::Grupo,
         [](C& j, const AlvoComando&) { j.fProjetos->DownloadTodos(); }},
        {"arvore.compilarTodos", "Compilar Todos", -1, {}, Ato::Compilar, R::Grupo,
         [](C& j, const AlvoComando&) { TodosOsProjetos(j, &GrupoJanela::Compilar); }},
        {"arvore.limparTodos", "Limpar Todos", -1, {}, Ato::Limpar, R::Grupo,
         [](C& j, const AlvoComando&) { TodosOsProjetos(j, &GrupoJanela::Limpar); }},
        {"arvore.mostrarNaPasta", "Mostrar no Explorer", -1, {}, Ato::Consultar, R::Nenhum,
         [](C& j, const AlvoComando& a) { j.fProjetos->MostrarNoNaPasta(a.no); }},
        {"arvore.removerProjeto", "Remover", -1, {}, Ato::RemoverProjeto, R::Projeto,
         [](C& j, const AlvoComando& a) { j.fProjetos->RemoverProjeto(a.no); }},
        {"arvore.exportarProjeto", "Exportar...", -1, {}, Ato::Consultar, R::Projeto,
         [](C& j, const AlvoComando& a) { j.fProjetos->ExportarProjeto(a.no); }},
        {"arvore.download", "Download", -1, {}, Ato::Download, R::Exe,
         [](C& j, const AlvoComando& a) {
             // A false answer from the interface check skips the download; the controls are
             // refreshed either way.
             if (G(j)->VerificarInterface(a.projeto))
                 G(j)->Download(a.projeto, false);
         }},
        {"arvore.compilar", "Compilar", -1, {}, Ato::Compilar, R::Projeto,
         [](C& j, const AlvoComando& a) { G(j)->Compilar(a.projeto, false); }},
        {"arvore.instalar", "Instalar", -1, {}, Ato::Instalar, R::Bloco,
         [](C& j, const AlvoComando& a) { G(j)->Instalar(a.projeto, false); }},
        {"arvore.limpar", "Limpar", -1, {}, Ato::Limpar, R::Projeto,
         [](C& j, const AlvoComando& a) { G(j)->Limpar(a.projeto, false); }},
        {"arvore.opcoes", "Opções...", -1, {}, Ato::Opcoes, R::Projeto,
         [](C& j, const AlvoComando& a) { j.EditarOpcoesProjeto(a.projeto); }},
        {"arvore.novoDiagrama", "Novo...", -1, {}, Ato::NovoDiagrama, R::Exe,
         [](C& j, const AlvoComando& a) { G(j)->NovoDiagrama(a.projeto); }},
        {"arvore.importarDiagrama", "Importar...", -1, {}, Ato::NovoDiagrama, R::Exe,
         [](C& j, const AlvoComando& a) { j.fProjetos->ImportarDiagrama(a.no); }},
        {"arvore.duplicar", "Duplicar", -1, {}, Ato::NovoDiagrama, R::Exe,
         [](C& j, const AlvoComando& a) { j.fProjetos->DuplicarDiagrama(a.no); }},
        {"arvore.exportarDiagrama", "Exportar...", -1, {}, Ato::Consultar, R::Exe,
         [](C& j, const AlvoComando& a) { j.fProjetos->ExportarDiagrama(a.no); }},
        {"arvore.removerDiagrama", "Remover", -1, {}, Ato::Remover, R::Exe,
         [](C& j, const AlvoComando& a) { j.fProjetos->RemoverDiagrama(a.no); }},
        {"arvore.novoCodigo", "Novo...", -1, {}, Ato::NovoCodigo, R::Nunca, Nada},
        {"arvore.importarCodigo", "Importar...", -1, {}, Ato::NovoCodigo, R::Nunca, Nada},
        {"arvore.removerCodigo", "Remover código", -1, {}, Ato::Remover, R::Exe,
         [](C& j, const AlvoComando& a) { j.fProjetos->RemoverCodigo(a.no); }},
        {"arvore.mostrarCodigoNaPasta", "Mostrar no Explorer", -1, {}, Ato::Consultar, R::Nunca, Nada},
        {"arvore.novoModulo", "Novo módulo", -1, {}, Ato::Editar, R::Bloco,
         [](C& j, const AlvoComando& a) { j.fProjetos->NovoModulo(a.no); }},
        {"arvore.removerModulo", "Remover", -1, {}, Ato::Editar, R::Bloco,
         [](C& j, const AlvoComando& a) { j.fProjetos->RemoverModulo(a.no); }},
        {"arvore.editar", "Editar", -1, {}, Ato::Consultar, R::Projeto,
         [](C& j, const AlvoComando& a) { j.fProjetos->DuploClique(a.no); }},
    };
}
// clang-format on

} // namespace

// Built on the first call and kept until the program ends. The vector is const and never
// reallocates, so the row pointers held by the controls and returned by ComandoPorId stay valid.
const std::vector<DefComando>& TabelaComandos() {
    static const std::vector<DefComando> tabela = Linhas();
    return tabela;
}

// Compares whole ids, case included, so "compilar" finds the ribbon's row and not
// "arvore.compilar". The result points into the table and must not be deleted.
const DefComando* ComandoPorId(const QString& id) {
    for (const DefComando& c : TabelaComandos())
        if (id == QLatin1String(c.id))
            return &c;
    return nullptr;
}

// The window is also the QObject parent, so this object does not outlive the window whose
// reference it keeps.
PortasComandos::PortasComandos(TMainForm& janela) : QObject(&janela), janela_(janela) {}

QAction* PortasComandos::Porta(const char* id, QObject* dono, std::function<AlvoComando()> alvo,
                               const QString& texto, bool comAtalho) {
    const DefComando* c = ComandoPorId(QLatin1String(id));
    // The id must be one of the table's, as the row is dereferenced from here on.
    Q_ASSERT(c);
    // The table holds accented texts as UTF-8 bytes, which is why they are converted explicitly.
    auto* a = new QAction(texto.isEmpty() ? QString::fromUtf8(c->texto) : texto, dono);
    // Picture 0 is valid; only a negative number means none.
    if (c->icone >= 0)
        a->setIcon(TMainForm::IconeComando(c->icone));
    // Qt treats a key shared by two enabled actions of a window as ambiguous and triggers neither.
    // A second control for the same row therefore passes false. The tree's own compile row has no
    // key, so it does not compete with Ctrl+B of the ribbon's.
    if (comAtalho && !c->atalho.isEmpty())
        a->setShortcut(c->atalho);
    a->setCheckable(c->marca);
    // The lambda takes its own copy of the target function, because the parameter is moved into
    // the list just below. Calling it at each trigger, not once here, lets the control follow a
    // change of active project or node. The signal is triggered and not toggled, so setting a
    // check from code does not run the command.
    connect(a, &QAction::triggered, this, [this, c, alvo] { Executar(*c, alvo()); });
    portas_.push_back({c, a, std::move(alvo)});
    // The parameter has been moved from by now, so the target function is called through the
    // stored entry.
    a->setEnabled(Habilitado(*c, portas_.back().alvo()));
    return a;
}

// Works from three values: the group, the type of the target project (-1 without one) and the
// group's state, which is null exactly when the group is. Each case tests the pointer before using
// it. With a group open and a block project as target, Projeto and Bloco hold while Exe and
// SemSessao fail; with no group, Nenhum still holds.
bool PortasComandos::Atende(Requisito r, const AlvoComando& alvo) const {
    const GrupoJanela* g = janela_.GetGrupo();
    const int tipo = alvo.projeto ? alvo.projeto->GetTipo() : -1;
    const EstadoGrupo* e = g ? &g->GetEstado() : nullptr;
    switch (r) {
    case R::Nenhum:
        return true;
    case R::Grupo:
        return g != nullptr;
    case R::Projeto:
        return g && alvo.projeto;
    case R::Exe:
        return g && tipo == Projeto::kProjetoExe;
    case R::Bloco:
        return g && tipo == Projeto::kProjetoBloco;
    // The session is asked of the group and not of the target, so a session on one equipment
    // project also disables connecting for another.
    case R::SemSessao:
        return e && tipo == Projeto::kProjetoExe && !e->Depurando();
    case R::Sessao:
        return e && e->Depurando();
    // This case needs a program that is not running and the next one needs a running one, so Rodar
    // and Pausar are never enabled together. Passo and Resetar ask only for Sessao and are offered
    // in both states.
    case R::SessaoParada:
        return e && e->Depurando() && !e->Rodando();
    case R::SessaoRodando:
        return e && e->Rodando();
    // Porta evaluates this while it makes a control, so a null MDI simply leaves the control
    // disabled until a later Atualizar.
    case R::SemAbas:
        return janela_.MDI && janela_.MDI->viewMode() != QMdiArea::TabbedView;
    case R::Nunca:
        return false;
    }
    // Each enumerator returns in its own case, so this is reached only by a value outside the
    // enumeration, which counts as not met. A new enumerator needs its own case, or its commands
    // stay disabled.
    return false;
}

QString PortasComandos::Recusa(const DefComando& c, const AlvoComando& alvo) const {
    const GrupoJanela* g = janela_.GetGrupo();
    // Without a group there is no state that could refuse, so the text is empty and commands such
    // as Novo and Carregar can run. Rows that need a group have already been stopped by Atende
    // when Executar gets here.
    return g ? g->Recusa(c.ato, alvo.projeto) : QString();
}

bool PortasComandos::Habilitado(const DefComando& c, const AlvoComando& alvo) const {
    // A refused command stays enabled: the user is told why in the one box.
    return Atende(c.requisito, alvo);
}

void PortasComandos::Executar(const DefComando& c, const AlvoComando& alvo) {
    // The enabled state dates from the last Atualizar, while the target was worked out just now,
    // so the requirement is tested again. If it no longer holds, for instance because the session
    // has ended meanwhile, the trigger is dropped without a message.
    if (!Atende(c.requisito, alvo))
        return;
    // The requirement comes first because a refusal explains a command that is offered but may not
    // run at present. Nothing has changed on this path, so it returns without a refresh.
    if (const QString recusa = Recusa(c, alvo); !recusa.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, recusa);
        return;
    }
    // This runs inside a slot, and Qt does not support exceptions thrown through its event loop,
    // so a failing command is reported here and the program goes on.
    try {
        c.acao(janela_, alvo);
    } catch (const std::exception& e) {
        MostrarDialogo(TipoDialogo::Erro, QString::fromUtf8(e.what()));
    }
    // Also reached after a caught exception, as an action that failed halfway may already have
    // changed the state the controls depend on.
    Atualizar();
}

void PortasComandos::Atualizar() {
    // Each action belongs to the owner given to Porta and may be deleted with it, for example
    // along with a menu, which turns its QPointer null. Those entries must go before the loop,
    // which dereferences every action; it also keeps the list from growing with each menu built.
    std::erase_if(portas_, [](const PortaFeita& p) { return !p.acao; });
    for (const PortaFeita& p : portas_)
        p.acao->setEnabled(Habilitado(*p.def, p.alvo()));
}
