/*
 * Puts the model's GrupoProjetos behind the GrupoJanela interface; many calls pass straight on to
 * the one group held in grupo_. Code is added where the window side needs more: module windows are
 * closed before their project is removed, casts pick out equipment or block projects, and two
 * factories build a complete new project. Both factories obtain a Pedido before they construct
 * anything and pass it to the calls that change the model, so a refusal ends them with nothing
 * half built.
 */
#include "GrupoProjetosJanela.h"

#include <utility>

#include <QApplication>

#include "Codigo.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "GrupoProjetos.h"
#include "ListaGlobalEquips.h"
#include "ListaMensagens.h"
#include "ProjetoBloco.h"
#include "ProjetoExe.h"
#include "RegraNomes.h"
#include "TFormModuloMain.h"

GrupoProjetosJanela::GrupoProjetosJanela()
    : GrupoProjetosJanela(std::make_unique<GrupoProjetos>(QStringLiteral("Novo Projeto"), true)) {}

// Takes ownership, turning the unique_ptr into the shared one. The group must not be null: the
// other methods dereference grupo_ without a check.
GrupoProjetosJanela::GrupoProjetosJanela(std::unique_ptr<GrupoProjetos> grupo) : grupo_(std::move(grupo)) {}

// A build still running keeps the group until it ends; nothing it completes goes on.
GrupoProjetosJanela::~GrupoProjetosJanela() {
    // Dropping grupo_ need not destroy the group while another owner shares it, so it is told
    // explicitly to wind up here.
    grupo_->Encerrar();
}

std::unique_ptr<GrupoProjetosJanela> GrupoProjetosJanela::Abrir(const QString& arquivo) {
    std::unique_ptr<GrupoProjetos> g = GrupoProjetos::Abrir(arquivo);
    // A failed open passes on as null, so no wrapper ever exists around a missing group.
    if (!g)
        return nullptr;
    return std::make_unique<GrupoProjetosJanela>(std::move(g));
}

ListaMensagens* GrupoProjetosJanela::GetMensagens() const {
    return grupo_->GetMensagens();
}

QString GrupoProjetosJanela::GetPasta() const {
    return grupo_->GetPasta();
}

QString GrupoProjetosJanela::GetNome() const {
    return grupo_->GetNome();
}

QString GrupoProjetosJanela::GetArquivo() const {
    return grupo_->GetArquivo();
}

bool GrupoProjetosJanela::GetModificado() const {
    return grupo_->GetModificado();
}

void GrupoProjetosJanela::SetModificado(bool modificado) {
    grupo_->SetModificado(modificado);
}

int GrupoProjetosJanela::GetNumProjetos() const {
    return grupo_->GetNumProjetos();
}

QList<GrupoJanela::ProjetoNaoAberto> GrupoProjetosJanela::GetProjetosNaoAbertos() const {
    QList<ProjetoNaoAberto> lista;
    // The model and the interface each declare their own ProjetoNaoAberto, so the entries are
    // copied field by field, in the same order.
    for (const GrupoProjetos::ProjetoNaoAberto& n : grupo_->GetProjetosNaoAbertos())
        lista.append({n.arquivo, n.motivo});
    return lista;
}

Projeto* GrupoProjetosJanela::GetProjeto(int i) const {
    return grupo_->GetProjeto(i);
}

Projeto* GrupoProjetosJanela::GetProjetoAtivo() const {
    return grupo_->GetProjetoAtivo();
}

bool GrupoProjetosJanela::SetProjetoAtivo(Projeto* projeto) {
    return grupo_->SetProjetoAtivo(projeto);
}

void GrupoProjetosJanela::AddProjeto(Projeto* projeto) {
    // The act is licensed with a null project because the new one does not belong to the group
    // yet. A refused project may be deleted here, so the caller must not touch its pointer
    // afterwards.
    if (const Pedido pedido = grupo_->Licenciar(Ato::NovoProjeto, nullptr))
        grupo_->AddProjeto(*pedido, projeto);
    else if (grupo_->GetPrincipal())
        delete projeto; // the group takes it, or nobody does
}

void GrupoProjetosJanela::RemoverProjeto(Projeto* projeto) {
    // Module windows hold the project: they go before it. A refused removal leaves them.
    if (grupo_->Recusa(Ato::RemoverProjeto, projeto).isEmpty())
        TFormModuloMain::FecharDoProjeto(projeto);
    // Called after a refusal too: the check above only decides whether the module windows go, and
    // the group gives its own answer to the removal.
    grupo_->RemoverProjeto(projeto);
}

void GrupoProjetosJanela::AbrirEditorModulo(Projeto* projeto, const QString& modulo) {
    // A null project or one of another kind fails the cast and nothing happens.
    if (auto* exe = dynamic_cast<ProjetoExe*>(projeto))
        exe->AbrirEditorModulo(modulo);
}

bool GrupoProjetosJanela::EditarConfiguracao(Projeto* projeto) {
    auto* exe = dynamic_cast<ProjetoExe*>(projeto);
    return exe && exe->EditarConfiguracao(QApplication::activeWindow());
}

DebugExe* GrupoProjetosJanela::GetDebug() const {
    return grupo_->GetDebug();
}

bool GrupoProjetosJanela::MoverProjeto(int de, int para) {
    return grupo_->MoverProjeto(de, para);
}

bool GrupoProjetosJanela::RenomearProjeto(Projeto* projeto, const QString& nome) {
    return grupo_->RenomearProjeto(projeto, nome);
}

bool GrupoProjetosJanela::Renomear(const QString& nome) {
    return grupo_->Renomear(nome);
}

bool GrupoProjetosJanela::Salvar(bool salvarComo) {
    return grupo_->Salvar(salvarComo);
}

QString GrupoProjetosJanela::GetNomeEquipamento(Projeto* projeto) const {
    const auto* exe = dynamic_cast<const ProjetoExe*>(projeto);
    if (!exe)
        return {};
    const Equipamento* e = exe->GetEquipamento();
    // While the project has no resolved model, its equipment file stands in for the model's name,
    // so the tree still has something to show.
    return e ? e->nome : exe->GetArquivoEquipamento();
}

QStringList GrupoProjetosJanela::GetModulosEquipamento(Projeto* projeto) const {
    const auto* exe = dynamic_cast<const ProjetoExe*>(projeto);
    // Both steps can come up empty, a project of another kind or an equipment project without a
    // model, and both end in an empty list.
    const Equipamento* e = exe ? exe->GetEquipamento() : nullptr;
    return e ? e->modulos : QStringList();
}

bool GrupoProjetosJanela::GetModoDebug(Projeto* projeto) const {
    return projeto && projeto->GetModoDebug();
}

Projeto* GrupoProjetosJanela::NovoProjetoExe(const QString& nome, int indiceEquipamento) {
    // The group's own registry wins; the process-wide instance serves when the group has none.
    ListaGlobalEquips* equips =
        grupo_->GetEquipamentos() ? grupo_->GetEquipamentos() : ListaGlobalEquips::GetInstancia();
    // With three models, indices 0 to 2 pass, while 3 and -1 give null.
    if (!equips || indiceEquipamento < 0 || static_cast<std::size_t>(indiceEquipamento) >= equips->Count())
        return nullptr;
    // The name is checked before anything is built, and this one licence then covers the
    // equipment, the first diagram and the joining of the group.
    const Pedido pedido = grupo_->LicenciarNome(Ato::NovoProjeto, TipoNome::Projeto, nullptr, nome, nullptr);
    if (!pedido)
        return nullptr;
    // Held by unique_ptr until the end, so an early return frees the project. The diagram is
    // declared after it and is therefore destroyed before the project it points to.
    auto p = std::make_unique<ProjetoExe>(grupo_.get(), nome, QString(), QString());
    // The first free "Diagram<n>" among the group's equipment projects.
    auto d = std::make_unique<Diagrama>(
        p.get(), grupo_->NomeLivre(TipoNome::Diagrama, p.get(), QStringLiteral("Diagram")), QString());
    // The diagram exists only in memory so far; the flag makes it count as unsaved when the group
    // closes.
    d->SetModificado(true);
    try {
        p->SetEquipamento(*pedido, (*equips)[static_cast<std::size_t>(indiceEquipamento)]->arquivo);
    } catch (const ErroProjetoExe&) {
        return nullptr; // already told
    }
    p->SetModificado(true);
    // The diagram's ownership moves into this call; if it is refused, the unfinished project is
    // dropped as well.
    if (!p->AddDiagrama(*pedido, std::move(d), false))
        return nullptr;
    // Ownership goes from here to the group. The plain pointer is kept because it is also the
    // result.
    Projeto* novo = p.release();
    grupo_->AddProjeto(*pedido, novo);
    return novo;
}

Projeto* GrupoProjetosJanela::NovoProjetoBloco(const QString& nome) {
    // As for an equipment project, a refused name ends the call before anything is created.
    const Pedido pedido = grupo_->LicenciarNome(Ato::NovoProjeto, TipoNome::Projeto, nullptr, nome, nullptr);
    if (!pedido)
        return nullptr;
    auto p = std::make_unique<ProjetoBloco>(grupo_.get(), nome, QString(), QString());
    p->CriarDocumentosNovos();
    Projeto* novo = p.release();
    grupo_->AddProjeto(*pedido, novo);
    return novo;
}

// --- commands: the group's own ---

EstadoGrupo& GrupoProjetosJanela::GetEstado() const {
    return grupo_->GetEstado();
}

void GrupoProjetosJanela::Compilar(Projeto* projeto, bool emCadeia) {
    grupo_->Compilar(projeto, emCadeia);
}

void GrupoProjetosJanela::Limpar(Projeto* projeto, bool emCadeia) {
    grupo_->Limpar(projeto, emCadeia);
}

void GrupoProjetosJanela::Instalar(Projeto* projeto, bool emCadeia) {
    grupo_->Instalar(projeto, emCadeia);
}

void GrupoProjetosJanela::Download(Projeto* projeto, bool emCadeia) {
    grupo_->Download(projeto, emCadeia);
}

bool GrupoProjetosJanela::VerificarInterface(Projeto* projeto) {
    return grupo_->VerificarInterface(projeto);
}

void GrupoProjetosJanela::Cancelar() {
    grupo_->Cancelar();
}

void GrupoProjetosJanela::Conectar(Projeto* projeto) {
    grupo_->Conectar(projeto);
}

void GrupoProjetosJanela::IniciarDebug(Projeto* projeto) {
    grupo_->IniciarDebug(projeto);
}

void GrupoProjetosJanela::Rodar() {
    grupo_->Rodar();
}

void GrupoProjetosJanela::Pausar() {
    grupo_->Pausar();
}

void GrupoProjetosJanela::Passo() {
    grupo_->Passo();
}

void GrupoProjetosJanela::Resetar() {
    grupo_->Resetar();
}

void GrupoProjetosJanela::Parar() {
    grupo_->Parar();
}

void GrupoProjetosJanela::CriarLeituraDiagrama(Diagrama* diagrama) {
    grupo_->CriarLeituraDiagrama(diagrama);
}

// --- documents ---

void GrupoProjetosJanela::NovoDiagrama(Projeto* projeto) {
    grupo_->NovoDiagrama(projeto);
}

void GrupoProjetosJanela::ImportarProjeto() {
    grupo_->ImportarProjeto();
}

void GrupoProjetosJanela::ImportarDiagrama(Projeto* projeto, const QString& arquivo) {
    grupo_->ImportarDiagrama(projeto, arquivo);
}

void GrupoProjetosJanela::DuplicarDiagrama(Projeto* projeto, Diagrama* diagrama) {
    grupo_->DuplicarDiagrama(projeto, diagrama);
}

void GrupoProjetosJanela::RemoverDiagrama(Projeto* projeto, Diagrama* diagrama) {
    grupo_->RemoverDiagrama(projeto, diagrama);
}

void GrupoProjetosJanela::RemoverCodigo(Projeto* projeto, Codigo* codigo) {
    grupo_->RemoverCodigo(projeto, codigo);
}

void GrupoProjetosJanela::MostrarLinhaCodigo(Projeto* projeto, int linha) {
    // Source lines exist for block projects alone here; a null or equipment project is ignored.
    if (auto* bloco = dynamic_cast<ProjetoBloco*>(projeto))
        bloco->MostrarLinhaCodigo(linha);
}
