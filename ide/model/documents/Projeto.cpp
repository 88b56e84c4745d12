/*
 * Keeps a project with its diagrams and code documents: their order, names, files, build outputs
 * and the label connections that cross diagrams. The calls that take a licence demand it before
 * they touch anything, then pass the work to helpers that ask for none. GravarArquivoProjeto takes
 * the stamp that ArquivoGravado uses after the write. The output methods share saidasMantidas_ and
 * saidasGravadas_: RemoverSaidas fills the first, and AnotarSaidas reads both. While exportando_
 * is set, a save writes copies and leaves the project's path, XML and modified flags alone.
 * RefazerLabels rebuilds the label lists in a fixed order.
 */
#include "Projeto.h"

#include <algorithm>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <pugixml.hpp>

#include "ArquivoXml.h"
#include "Biblioteca.h"
#include "Codigo.h"
#include "Compilador.h"
#include "Diagrama.h"
#include "GrupoProjetosBase.h"
#include "GuardaArquivos.h"
#include "ListaLabels.h"
#include "ListaMensagens.h"
#include "Opcoes.h"
#include "OrdemNatural.h"
#include "OziLabel.h"
#include "OziLink.h"
#include "PalavrasReservadas.h"
#include "RegraNomes.h"
#include "SaidasCompilacao.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "Textos.h"
#include "ThreadInterface.h"
#include "VarBloco.h"

Projeto::Projeto(GrupoProjetosBase* grupo, const QString& nome, const QString& descricao,
                 const QString& versao, Opcoes* opcoes)
    : palavras_(std::make_unique<std::vector<std::string>>(PalavrasReservadas())),
      opcoes_(opcoes ? opcoes : Opcoes::GetInstancia()), grupo_(grupo), nome_(nome), descricao_(descricao),
      versao_(versao), mensagens_(grupo ? grupo->GetMensagens() : nullptr),
      xml_(std::make_unique<pugi::xml_document>()) {
    auto decl = xml_->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    // The compiler gets the address of arquivoUtf8_, not its text, because the path is set later
    // by DefinirArquivo.
    compilador_ = std::make_unique<Compilador>(&arquivoUtf8_, opcoes_->GetPastaIncludes().toStdString(),
                                               palavras_.get(), mensagens_, this);
}

Projeto::~Projeto() {
    // Documents go first: their drawings' labels point into the label groups.
    diagramas_.clear();
    codigos_.clear();
    gruposLabels_.clear();
}

// The path is kept in two forms that must change together, so a new path should be set through
// here.
void Projeto::DefinirArquivo(const QString& arquivo) {
    arquivo_ = arquivo;
    arquivoUtf8_ = arquivo.toStdString();
}

void Projeto::SetXml(std::unique_ptr<pugi::xml_document> xml) {
    // During an export the new document is dropped and the project keeps the XML of its own file.
    if (xml && !exportando_)
        xml_ = std::move(xml);
}

void Projeto::SetModificado(bool modificado) {
    if (exportando_)
        return;
    // Recorded even when the visible flag does not change. If a document had already set the flag,
    // the project's own change would otherwise be lost once that document is saved.
    modificadoProprio_ = modificado;
    if (modificado == modificado_)
        return;
    modificado_ = modificado;
    Janelas().AtualizarProjetos();
}

void Projeto::DocumentoModificado(bool modificado) {
    if (exportando_)
        return;
    // Recomputed from the project's own flag and the documents: with two modified diagrams, saving
    // one leaves the project modified until the other is saved too.
    bool algum = modificado || modificadoProprio_;
    for (const auto& d : diagramas_)
        algum = algum || d->GetModificado();
    for (const auto& c : codigos_)
        algum = algum || c->GetModificado();
    // The windows are told only when the combined answer changes.
    if (algum == modificado_)
        return;
    modificado_ = algum;
    Janelas().AtualizarProjetos();
}

bool Projeto::GravarArquivoProjeto(const pugi::xml_document& xml, const QString& caminho, QString& erro) {
    erro.clear();
    // A copy: the user answered for what lies there; the project's own stamp stays.
    if (exportando_)
        return GravarArquivoDocumento(caminho, TextoXml(xml), &erro, {}, ModoDaCopia(arquivo_));
    const QByteArray bytes = TextoXml(xml);
    // Taken before the write replaces the file; ArquivoGravado passes it on as the state of the
    // previous file.
    antesDaGravacao_ = EstampaDoArquivo();
    const auto gravar = [&](EstampaArquivo& escrito) {
        const bool gravado = SalvarSobreLido(caminho, bytes, arquivo_, estampa_, erro);
        // The stamp is handed out whether or not the write worked; the returned bool tells the
        // group which it was.
        escrito = estampa_;
        return gravado;
    };
    // Through the group: it is told what its save writes.
    EstampaArquivo escrito;
    return grupo_ ? grupo_->GravarArquivoDoGrupo(caminho, bytes, erro, gravar) : gravar(escrito);
}

// A project without a group is answered by a fresh EstadoGrupo, so callers need no special case.
// With a group the request goes through the group itself, while Pedir asks its state directly.
Pedido Projeto::Licenciar(Ato ato) const {
    if (grupo_)
        return grupo_->Licenciar(ato, this);
    return EstadoGrupo().Pedir(ato, this);
}

Pedido Projeto::Pedir(Ato ato) const {
    return grupo_ ? grupo_->GetEstado().Pedir(ato, this) : EstadoGrupo().Pedir(ato, this);
}

QString Projeto::GetPastaGrupo() const {
    return grupo_ ? grupo_->GetPasta() : QString();
}

// A library set on the project wins over the shared instance.
Biblioteca* Projeto::GetBiblioteca() const {
    return biblioteca_ ? biblioteca_ : Biblioteca::GetInstancia();
}

// Stable: documents of one name (read from a file) keep the order they were read in.
void Projeto::OrdenarDiagramas() {
    std::stable_sort(diagramas_.begin(), diagramas_.end(),
                     [](const auto& a, const auto& b) { return MenorNatural(a->GetNome(), b->GetNome()); });
}

void Projeto::OrdenarCodigos() {
    std::stable_sort(codigos_.begin(), codigos_.end(),
                     [](const auto& a, const auto& b) { return MenorNatural(a->GetNome(), b->GetNome()); });
}

// Ownership passes in with the call, so a diagram that does not load is destroyed and the caller's
// pointer is gone even when the result is false.
bool Projeto::AddDiagrama(const Licenca& licenca, std::unique_ptr<Diagrama> diagrama, bool semAtualizar) {
    licenca.Exigir(this);
    return IncluirDiagrama(std::move(diagrama), semAtualizar);
}

void Projeto::RemoverDiagrama(const Licenca& licenca, Diagrama* diagrama) {
    licenca.Exigir(this);
    TirarDiagrama(diagrama);
}

bool Projeto::AddCodigo(const Licenca& licenca, std::unique_ptr<Codigo> codigo) {
    licenca.Exigir(this);
    return IncluirCodigo(std::move(codigo));
}

void Projeto::RemoverCodigo(const Licenca& licenca, Codigo* codigo) {
    licenca.Exigir(this);
    TirarCodigo(codigo);
}

bool Projeto::IncluirDiagrama(std::unique_ptr<Diagrama> diagrama, bool) {
    // Loaded before it joins the list, so a failed load leaves diagramas_ as it was.
    if (!diagrama || !diagrama->Carregar())
        return false;
    diagramas_.push_back(std::move(diagrama));
    OrdenarDiagramas();
    return true;
}

// Takes the diagram in without loading it, unlike IncluirDiagrama. One that is not loaded yet gets
// its chance in CarregarDocumentos.
void Projeto::ManterDiagrama(std::unique_ptr<Diagrama> diagrama) {
    if (!diagrama)
        return;
    diagramas_.push_back(std::move(diagrama));
    OrdenarDiagramas();
}

void Projeto::ManterCodigo(std::unique_ptr<Codigo> codigo) {
    if (!codigo)
        return;
    codigos_.push_back(std::move(codigo));
    OrdenarCodigos();
}

// The diagram is destroyed in either case: erased when the project lists it, deleted when it does
// not. The caller must not use the pointer afterwards, and must not pass one that something else
// owns.
void Projeto::TirarDiagrama(Diagrama* diagrama) {
    if (!diagrama)
        return;
    auto it = std::find_if(diagramas_.begin(), diagramas_.end(),
                           [&](const auto& d) { return d.get() == diagrama; });
    if (it != diagramas_.end())
        diagramas_.erase(it);
    else
        delete diagrama;
}

bool Projeto::IncluirCodigo(std::unique_ptr<Codigo> codigo) {
    if (!codigo || !codigo->Carregar())
        return false;
    codigos_.push_back(std::move(codigo));
    OrdenarCodigos();
    return true;
}

// Same ownership rule as TirarDiagrama: listed or not, the document is gone on return.
void Projeto::TirarCodigo(Codigo* codigo) {
    if (!codigo)
        return;
    auto it =
        std::find_if(codigos_.begin(), codigos_.end(), [&](const auto& c) { return c.get() == codigo; });
    if (it != codigos_.end())
        codigos_.erase(it);
    else
        delete codigo;
}

// The comparison is exact, case included; with duplicate names the first in sorted order is
// returned.
Diagrama* Projeto::GetDiagramaPorNome(const QString& nome) const {
    for (const auto& d : diagramas_)
        if (d->GetNome() == nome)
            return d.get();
    return nullptr;
}

Codigo* Projeto::GetCodigoPorNome(const QString& nome) const {
    for (const auto& c : codigos_)
        if (c->GetNome() == nome)
            return c.get();
    return nullptr;
}

QString Projeto::ConflitoNomeDiagrama(const QString& nome, const Diagrama* excluido) const {
    return RecusaNomeDocumento(TipoNome::Diagrama, this, nome, excluido);
}

bool Projeto::RenomearDiagrama(const Licenca& licenca, Diagrama* diagrama, const QString& nome) {
    licenca.Exigir(this);
    // An unchanged name is no error: no box is shown, but false is returned, so false alone does
    // not mean that something went wrong.
    if (nome == diagrama->GetNome()) {
        OrdenarDiagramas();
        return false;
    }
    // The naming rule: the door asked it with the gate; asked again, it holds by construction.
    if (const QString recusa = ConflitoNomeDiagrama(nome, diagrama); !recusa.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, recusa);
        return false;
    }
    // The file name is settled first; the name, the title and the modified flags change only after
    // it is accepted, so a refusal leaves the document as it was.
    const bool ok = diagrama->RenomearArquivo(licenca, nome + QStringLiteral(".dvdgr"));
    if (ok) {
        diagrama->SetNome(licenca, nome);
        diagrama->SetModificado(true);
        if (diagrama->GetEditor())
            diagrama->GetEditor()->SetTitulo(nome + u'*');
        SetModificado(true);
    }
    // Sorting moves the owning pointers and not the diagrams, so `diagrama` stays valid.
    OrdenarDiagramas();
    if (!ok) {
        // The name is free but its file is there (another document's, kept by a rename until the
        // save, or one nobody names): the box says which file.
        const QString pasta =
            diagrama->GetArquivo().isEmpty() ? GetPastaGrupo() : QFileInfo(diagrama->GetArquivo()).path();
        const QString arquivo = pasta + u'/' + nome + QStringLiteral(".dvdgr");
        MostrarDialogo(TipoDialogo::Erro, !pasta.isEmpty() && ArquivosDeixados::Ocupado(arquivo, QString())
                                              ? TextoF(textos::kArquivoJaExisteNaPasta, {arquivo})
                                              : TextoF(textos::kProjetoNaoRenomeado, {nome}));
    }
    return ok;
}

// Nothing is written here and nome_ is not changed. The method checks that the new path is free,
// for instance /g/Bomba.dvequip when /g/Motor.dvequip becomes Bomba, and marks the project
// modified so that a save follows.
bool Projeto::RenomearArquivo(const Licenca& licenca, const QString& nome) {
    licenca.Exigir(this);
    const QString ext = tipo_ == kProjetoBloco ? QStringLiteral(".dvbloco") : QStringLiteral(".dvequip");
    if (!deixados_.Livre(QFileInfo(arquivo_).path() + u'/' + nome + ext, arquivo_))
        return false;
    deixados_.Renomeado();
    SetModificado(true);
    return true;
}

void Projeto::ArquivoGravado(const QString& arquivo) {
    if (exportando_)
        return;
    // Copied before DefinirArquivo overwrites it; deixados_ needs the old path, its stamp from
    // before the write, and the new path.
    const QString anterior = arquivo_;
    DefinirArquivo(arquivo);
    deixados_.Gravado(anterior, antesDaGravacao_, arquivo);
}

void Projeto::ConfirmarSaidas() {
    if (arquivo_.isEmpty())
        return;
    // Outputs lie in the folder of the project file, which is why a project without a file has
    // nothing to ask about.
    SaidasCompilacao saidas(QFileInfo(arquivo_).absolutePath());
    QStringList comuns;
    // A folder, a FIFO or a link is never removed: the clean keeps it and says so.
    for (const QString& c : saidas.Alheias(Saidas()))
        if (GuardaArquivos::Comum(c))
            comuns << c;
    // Without a yes nothing is accepted, and the files remain foreign to the program.
    if (comuns.isEmpty() ||
        MostrarDialogo(TipoDialogo::Confirmacao,
                       TextoF(textos::kSaidasAlheias, {nome_, GuardaArquivos::UmPorLinha(comuns)})) != mrSim)
        return;
    // Before the build clears its messages: said in a box.
    if (const QString aviso = saidas.Aceitar(comuns); !aviso.isEmpty())
        MostrarDialogo(TipoDialogo::Erro, aviso);
}

// The guard is local and its Informar is not called: what it kept goes to saidasMantidas_ and to
// the message list instead of a box. Stamps from the previous build are dropped first.
bool Projeto::RemoverSaidas(bool informar) {
    saidasGravadas_.clear();
    GuardaArquivos guarda;
    const bool ok = SaidasCompilacao(QFileInfo(arquivo_).absolutePath()).Remover(Saidas(), guarda);
    saidasMantidas_ = guarda.Mantidos();
    for (const QString& c : saidasMantidas_) {
        if (!mensagens_)
            break;
        if (GuardaArquivos::Comum(c))
            mensagens_->AddMensagem(tmInformacao,
                                    TextoF(textos::kSaidaMantida, {QDir::toNativeSeparators(c)}));
        else if (informar)
            mensagens_->AddMensagem(tmInformacao, TextoNaoComum(c, true));
    }
    return ok;
}

// A path with nothing on it gets the same text as a foreign regular file; the other text is for
// something there that is no regular file.
QString Projeto::SaidaRecusada(const QString& caminho) {
    return GuardaArquivos::Comum(caminho) || !GuardaArquivos::Existe(caminho)
               ? TextoF(textos::kSaidaAlheia, {QDir::toNativeSeparators(caminho)})
               : TextoNaoComum(caminho, true);
}

void Projeto::AnotarSaidas(const QStringList& porNome) {
    // Emptied even when the method returns early, so that stamps of one build cannot be noted for
    // the next.
    const std::vector<EstampaArquivo> gravadas = std::exchange(saidasGravadas_, {});
    if (arquivo_.isEmpty())
        return;
    const QString aviso =
        SaidasCompilacao(QFileInfo(arquivo_).absolutePath()).Anotar(porNome, saidasMantidas_, gravadas);
    if (!aviso.isEmpty() && mensagens_)
        mensagens_->AddMensagem(tmErro, aviso);
}

bool Projeto::SaidaLivre(const QString& caminho) const {
    // Both sides are cleaned, so /g/./a.txt matches a kept /g/a.txt.
    const QString c = QDir::cleanPath(caminho);
    return std::none_of(saidasMantidas_.begin(), saidasMantidas_.end(),
                        [&](const QString& m) { return QDir::cleanPath(m) == c; });
}

// For an equipment project Motor with a diagram Main, the folder /x gives /x/Motor.dvequip and
// /x/Main.dvdgr. A block project gives just its .dvbloco file.
QStringList Projeto::ArquivosEm(const QString& pasta) const {
    const QString dir = QDir::cleanPath(pasta) + u'/';
    QStringList r{dir + nome_ +
                  (tipo_ == kProjetoBloco ? QStringLiteral(".dvbloco") : QStringLiteral(".dvequip"))};
    if (tipo_ != kProjetoExe)
        return r;
    for (const auto& d : diagramas_)
        r << dir + d->GetNome() + QStringLiteral(".dvdgr");
    for (const auto& c : codigos_)
        r << dir + c->GetNome() + QStringLiteral(".dvasm");
    return r;
}

bool Projeto::Exportar(const QString& pasta, ComponenteProjeto* documento) {
    // A block project's documents live inside its file: only the whole project is copied.
    if (documento && tipo_ != kProjetoExe)
        return false;
    QStringList alvos = ArquivosEm(pasta);
    if (documento) {
        // The type is found by looking for the pointer in diagramas_; a document not found there
        // is taken as code.
        const bool diagrama = std::any_of(diagramas_.begin(), diagramas_.end(),
                                          [&](const auto& d) { return d.get() == documento; });
        alvos = {QDir::cleanPath(pasta) + u'/' + documento->GetNome() +
                 (diagrama ? QStringLiteral(".dvdgr") : QStringLiteral(".dvasm"))};
    }
    // The project's own files are what a build reads: a copy never goes over them.
    const auto proprio = [this](const QString& c) { return NomeiaArquivo(c); };
    const auto pastaDe = [&pasta](const QString& arquivo) {
        return !arquivo.isEmpty() && QDir(pasta) == QDir(QFileInfo(arquivo).absolutePath());
    };
    // Refused both when a target is one of the project's files and when the folder is the one the
    // project or the document lives in, even if no file there would be hit.
    if (std::any_of(alvos.begin(), alvos.end(), proprio) || pastaDe(arquivo_) ||
        (documento && pastaDe(documento->GetArquivo()))) {
        MostrarDialogo(TipoDialogo::Erro,
                       TextoF(textos::kExportarSobreProprio, {QDir::toNativeSeparators(pasta)}));
        return false;
    }
    // The predicate claims no file as the program's own, so whatever lies at a target is asked
    // about.
    if (!GuardaArquivos::ConfirmarSubstituir(alvos, [](const QString&) { return false; }))
        return false;
    // Each export starts and ends with no copy named: the project's own saves name its files.
    const auto semCopias = [this] {
        exportando_ = false;
        for (const auto& d : diagramas_)
            d->copia_.clear();
        for (const auto& c : codigos_)
            c->copia_.clear();
    };
    semCopias();
    // From here the save paths write copies: SetXml, SetModificado, DocumentoModificado and
    // ArquivoGravado return without changing anything.
    exportando_ = true;
    // The guard resets the flag on every way out, an exception included; a flag left set would
    // make later real saves behave as exports.
    const auto fim = qScopeGuard(semCopias);
    const bool ok = documento ? documento->Salvar(pasta) : Salvar(pasta);
    // Only a single document's write error is shown here; a failed export of the whole project is
    // just returned.
    if (!ok && documento && !documento->GetErroGravacao().isEmpty())
        MostrarDialogo(TipoDialogo::Erro, documento->GetErroGravacao());
    return ok;
}

// Covers the project file and its documents' files by the paths they hold now, not by names they
// will get at the next save.
bool Projeto::NomeiaArquivo(const QString& arquivo) const {
    const auto mesmo = [&arquivo](const auto& d) {
        return ArquivosDeixados::MesmoArquivo(d->GetArquivo(), arquivo);
    };
    return ArquivosDeixados::MesmoArquivo(arquivo_, arquivo) ||
           std::any_of(diagramas_.begin(), diagramas_.end(), mesmo) ||
           std::any_of(codigos_.begin(), codigos_.end(), mesmo);
}

void Projeto::RemoverArquivosDeixados(const QString& pasta, GuardaArquivos& guarda,
                                      const std::function<bool(const QString&)>& nomeadoNoDisco) {
    // Starts with this project, so the check also works without a group; the loop then skips it to
    // avoid a second entry.
    std::vector<const Projeto*> projetos{this};
    for (int i = 0; grupo_ && i < grupo_->GetNumProjetos(); ++i)
        if (const Projeto* p = grupo_->GetProjeto(i); p && p != this)
            projetos.push_back(p);
    // A file some project or document still names (two that shared one), or a file on disk, is kept.
    const auto nomeado = [&projetos, &nomeadoNoDisco](const QString& arquivo) {
        return std::any_of(projetos.begin(), projetos.end(),
                           [&](const Projeto* p) { return p->NomeiaArquivo(arquivo); }) ||
               (nomeadoNoDisco && nomeadoNoDisco(arquivo));
    };
    // Outputs of a former name go too. The base name keeps inner dots: Motor.v2.dvequip gives
    // Motor.v2. They are worked out from deixados_ before Remover is called on it below.
    QStringList saidasAntigas;
    for (const QString& antigo : deixados_.Lista())
        if (QDir::cleanPath(QFileInfo(antigo).path()) == QDir::cleanPath(pasta) && !nomeado(antigo))
            saidasAntigas << SaidasDoNome(QFileInfo(antigo).completeBaseName());
    SaidasCompilacao(pasta).Remover(saidasAntigas, guarda);
    deixados_.Remover(pasta, nomeado, guarda);
    for (const auto& d : diagramas_)
        d->GetArquivosDeixados().Remover(pasta, nomeado, guarda);
    for (const auto& c : codigos_)
        c->GetArquivosDeixados().Remover(pasta, nomeado, guarda);
}

// One failure does not stop the others: each document that cannot be loaded gets its own box and
// the result is false. Loaded ones are skipped, so the call can be repeated.
bool Projeto::CarregarDocumentos() {
    bool ok = true;
    for (const auto& d : diagramas_)
        if (!d->GetCarregado() && !d->Carregar()) {
            MostrarDialogo(TipoDialogo::Erro,
                           TextoF(textos::kNaoFoiPossivelCarregarDiagrama, {d->GetNome()}));
            ok = false;
        }
    for (const auto& c : codigos_)
        if (!c->GetCarregado() && !c->Carregar()) {
            MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kNaoFoiPossivelCarregarCodigo, {c->GetNome()}));
            ok = false;
        }
    return ok;
}

void Projeto::RepintarDiagramas() {
    // The build thread asks too; windows are painted on the user-interface thread only.
    ChamarNaInterface([this] {
        for (const auto& d : diagramas_)
            if (d->GetEditor())
                d->GetEditor()->Repintar();
    });
}

// Gives the lowest free id and reserves it. With {0,1,2} the highest id equals the count less one,
// so the answer is 3 without a search; with {0,2} the search starts at 0 and stops at 1. This
// relies on ids_ being sorted and free of negative ids.
int Projeto::NovoIdBloco() {
    // Ids in use are mostly 0..n-1: then the next is n.
    int id = ids_.empty() || *ids_.rbegin() == static_cast<int>(ids_.size()) - 1
                 ? static_cast<int>(ids_.size())
                 : 0;
    // Also reached for an empty set, where the loop does nothing and 0 is the right answer.
    if (id == 0)
        for (int usado : ids_) {
            if (usado != id)
                break;
            ++id;
        }
    ids_.insert(id);
    return id;
}

// A freed id becomes a gap that NovoIdBloco may give to the next block, so it must not be freed
// while a block still uses it.
void Projeto::LiberarIdBloco(int id) {
    ids_.erase(id);
}

void Projeto::AtualizarLabels(const Licenca& licenca, const std::vector<Diagrama*>* diagramas,
                              ListaLabels* grupo) {
    licenca.Exigir(this);
    RefazerLabels(diagramas, grupo);
}

// A null `diagramas` refreshes the project's whole list, while a given one limits the refresh to
// those diagrams. The label passes below still look at the labels of the whole project, since
// namesakes may lie in other diagrams.
void Projeto::RefazerLabels(const std::vector<Diagrama*>* diagramas, ListaLabels* grupo) {
    const auto atualizar = [](Diagrama* d) {
        d->AtualizarLinhas();
        d->AtualizarLigacoesLinks();
        d->AtualizarFormatoLinhas();
    };
    if (diagramas)
        for (Diagrama* d : *diagramas)
            atualizar(d);
    else
        for (const auto& d : diagramas_)
            atualizar(d.get());
    // Runs after the links are refreshed and before AgruparLabels, which destroys the old groups:
    // a `grupo` taken from them would be dangling afterwards.
    AtualizarConexoesLabels(grupo);
    AgruparLabels();
}

void Projeto::AtualizarConexoesLabels(ListaLabels* grupo) {
    // A null group means every label, an empty one means none.
    if (grupo && grupo->GetNumLabels() == 0)
        return;
    std::vector<OziLabel*> todos;
    for (const auto& d : diagramas_)
        for (OziLabel* l : d->LabelsMutaveis())
            todos.push_back(l);
    // A separate pass, because the loop below reads the connections of labels it has not yet
    // reached as x.
    for (OziLabel* l : todos)
        l->AtualizarConectados();
    // Chosen by name and not by pointer, so a namesake missing from `grupo` is rebuilt as well.
    const auto selecionado = [&](const OziLabel* x) {
        if (!grupo)
            return true;
        for (int i = 0; i < grupo->GetNumLabels(); ++i)
            if (grupo->GetLabel(i)->nomeLabel() == x->nomeLabel())
                return true;
        return false;
    };
    for (OziLabel* x : todos) {
        if (!selecionado(x))
            continue;
        // An existing list is emptied and filled again instead of replaced, so whoever shares it
        // sees the new content.
        if (!x->GetListaLabels())
            x->SetListaLabels(std::make_shared<ListaLabels>());
        ListaLabels& proprio = *x->GetListaLabels();
        proprio.Limpar();
        for (OziLabel* y : todos) {
            // A label is left out of its own list: of three labels named A, each lists the other
            // two.
            if (y == x || y->nomeLabel() != x->nomeLabel())
                continue;
            proprio.AddLabel(y);
            const auto& c = y->GetConectados();
            // A label with several connections, or none, is listed but cannot be the source. If
            // more than one namesake qualifies, the last one read wins.
            if (c.size() != 1)
                continue;
            auto* link = dynamic_cast<OziLink*>(c.front());
            if (link && link->GetVar() && link->GetVar()->tipo_var_bloco != tvbEntrada)
                proprio.SetLabelOrigem(y);
        }
    }
}

// Builds the project's groups, which hold all labels of a name, unlike the lists of the labels
// themselves. They serve the check and the line formats.
void Projeto::AgruparLabels() {
    gruposLabels_.clear();
    for (const auto& d : diagramas_)
        for (OziLabel* l : d->LabelsMutaveis()) {
            ListaLabels* alvo = nullptr;
            // GetLabel(0) needs a group that is not empty, which holds because a new group
            // receives its first label in the same step.
            for (const auto& g : gruposLabels_)
                if (g->GetLabel(0)->nomeLabel() == l->nomeLabel()) {
                    alvo = g.get();
                    break;
                }
            if (!alvo)
                alvo = gruposLabels_.emplace_back(std::make_unique<ListaLabels>()).get();
            alvo->AddLabel(l);
        }
    // Done once the groups are complete: a group still lacking its output or inputs would count as
    // wrong and lose its format.
    for (const auto& g : gruposLabels_)
        g->AtualizarFormatoLinhas();
}
