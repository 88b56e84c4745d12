// The editing operations of a diagram: placing, removing, pasting and replacing blocks.
#include "Diagrama.h"

#include <algorithm>
#include <map>

#include <QFileInfo>
#include <QStringList>

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "GrupoProjetosBase.h"
#include "OziGroupBox.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "OziTexto.h"
#include "Projeto.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "Textos.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"

namespace {

// Length of the "_copy" suffix with its 4 digits.
constexpr int kSufixoCopia = 9;

// Cuts the last 9 characters, so "Linha1_copy0003" gives "Linha1". The suffix itself is not
// checked: the result means something only for names given by NomearCopia with a four-digit
// counter, and a name of 9 characters or fewer gives an empty string.
QString SemSufixo(const QString& nome) {
    return nome.left(std::max<qsizetype>(0, nome.size() - kSufixoCopia));
}

// MoverPor takes a distance, so the wanted corner is turned into an offset from the present
// bounds: a group with its left at 10 and a target of 26 moves by 16.
void Posicionar(dgr::Grupo& g, double esquerda, double topo) {
    const QRectF r = g.Limites();
    g.MoverPor(esquerda - r.left(), topo - r.top());
}

} // namespace

// A diagram with no project, or whose project has no group, counts as not compiling.
bool Diagrama::EmCompilacao() const {
    const Projeto* p = GetProjeto();
    return p && p->GetGrupo() && p->GetGrupo()->GetEstado().Compilando(p);
}

dgr::Desenho* Diagrama::MudarDesenho(const Licenca& licenca) {
    licenca.Exigir(GetProjeto());
    return desenho_.get();
}

// Without a project, a fresh EstadoGrupo is asked with a null project, so the caller gets a Pedido
// in either case.
Pedido Diagrama::LicenciarAlteracao() const {
    const Projeto* p = GetProjeto();
    return p ? p->Licenciar(Ato::Editar) : EstadoGrupo().Pedir(Ato::Editar, nullptr);
}

QString Diagrama::RecusaAlteracao() const {
    const Projeto* p = GetProjeto();
    return p && p->GetGrupo() ? p->GetGrupo()->Recusa(Ato::Editar, p) : QString();
}

// Alteravel turns the caller's const pointer into an editable control of this drawing; when it
// gives null, or no drawing is loaded, nothing is selected.
void Diagrama::Selecionar(const dgr::Controle* c, bool sim) {
    if (dgr::Controle* m = desenho_ ? desenho_->Alteravel(c) : nullptr)
        desenho_->Selecionar(m, sim);
}

void Diagrama::DesselecionarTudo() {
    if (desenho_)
        desenho_->DesselecionarTudo();
}

// The group stays in `temp`, so `temp` must live until the group has been moved out with
// MoverPara. A drawing that cannot be loaded, or that yields no group, throws std::runtime_error;
// both callers call this before they change the diagram's lists for that block.
dgr::Grupo* Diagrama::DesenhoAgrupado(const BlocoLib& bloco, dgr::Desenho& temp) {
    QString erro;
    if (!bloco.CarregarDesenho(temp, &erro))
        throw std::runtime_error(erro.toStdString());
    temp.SelecionarTudo();
    dgr::Grupo* g = temp.AgruparSelecao();
    if (!g)
        throw std::runtime_error("bloco sem desenho");
    return g;
}

// Appends at the end, so a new instance runs last until it is moved. `blocos_` owns it and the
// answer is a plain pointer to it. ColocarBloco relies on this position to undo a refused block.
BlocoProjetoExe* Diagrama::NovoBloco(const QString& arquivo, int id) {
    Projeto* p = GetProjeto();
    blocos_.push_back(std::make_unique<BlocoProjetoExe>(id, arquivo, this, p ? p->GetBiblioteca() : nullptr));
    return blocos_.back().get();
}

BlocoProjetoExe* Diagrama::InserirBloco(const Licenca& licenca, int x, int y, const BlocoLib& bloco,
                                        bool centralizar) {
    licenca.Exigir(GetProjeto());
    return ColocarBloco(x, y, bloco, centralizar);
}

// The group is prepared in a temporary drawing and reaches the diagram's own drawing only after a
// package has had its chance to refuse the block, so a refusal has no shapes to undo.
BlocoProjetoExe* Diagrama::ColocarBloco(int x, int y, const BlocoLib& bloco, bool centralizar) {
    dgr::Desenho temp;
    dgr::Grupo* g = DesenhoAgrupado(bloco, temp);
    const QRectF r = g->Limites();
    int esquerda = x, topo = y;
    if (centralizar) {
        // The caller gives the point in drawing coordinates.
        esquerda = static_cast<int>(x - r.width() / 2);
        topo = static_cast<int>(y - r.height() / 2);
    }
    RenomearTodos(temp);
    bool temLink = false;
    for (int i = 0; i < temp.NumControles() && !temLink; ++i)
        temLink = dynamic_cast<OziLink*>(temp.ControleIndice(i)) != nullptr;
    // A centred block with at least one link is snapped to a grid of 8, towards zero: centring a
    // width of 50 on x = 100 gives 75, and 75 - 75 % 8 = 72. A position given as the top left is
    // kept exactly, which the replacement of outdated blocks needs.
    if (centralizar && temLink) {
        esquerda -= esquerda % 8;
        topo -= topo % 8;
    }
    Posicionar(*g, esquerda, topo);
    g->SetAlcasOcultas(true);

    BlocoProjetoExe* b = nullptr;
    if (EhDeEquipamento()) {
        Projeto* p = GetProjeto();
        // The id and the list entry are taken before the default values are written; the refusal
        // branch below must give back both.
        b = NovoBloco(bloco.arquivo, p->NovoIdBloco());
        g->SetTag(b->GetId());
        g->SetDados(bloco.arquivo);
        b->SetVersao(bloco.versaoGrafica);
        b->SetVars(&bloco.vars);
        b->SetParams(&bloco.params);
        b->SetConfigs(&bloco.configs);
        b->SetAcumuladores(&bloco.acumuladores);
        b->SetModulos(&bloco.modulos);
        b->SetBlocoLib(&bloco);
        if (const QString recusa = p->EscreverValoresPadrao(*b); !recusa.isEmpty()) {
            // A package refused the block here: the diagram stays as it was.
            const int id = b->GetId();
            // The refused instance is the last entry, as NovoBloco has just appended it. Its id
            // was copied first because `b` dangles after this line; the group goes away with
            // `temp`.
            blocos_.pop_back();
            p->LiberarIdBloco(id);
            MostrarDialogo(TipoDialogo::Erro, recusa);
            return nullptr;
        }
        b->SetGrupo(g);
        b->RefazerTextos();
    }
    desenho_->DesselecionarTudo();
    // The group now belongs to the diagram's drawing and outlives `temp`; `g` stays in use for the
    // links and the group list.
    temp.MoverPara({g}, *desenho_);
    bloco.AssociarLinks(*g);
    grupos_.push_back(g);
    return b;
}

// The instance, its group and its id go together. With `apagarDesenho` false the shapes are left
// alone, but the group still leaves `grupos_` and the id is still given back.
void Diagrama::TirarBloco(int id, bool apagarDesenho) {
    // The drawing's removal notification calls back for the group being deleted here.
    if (id == removendo_)
        return;
    // The previous value is kept and restored at the end, so a nested removal of another block
    // does not lift the guard of the outer one.
    const int anterior = removendo_;
    removendo_ = id;
    const auto it =
        std::find_if(blocos_.begin(), blocos_.end(), [&](const auto& b) { return b->GetId() == id; });
    if (it != blocos_.end()) {
        // The instance leaves the list before its drawing is deleted, so code called back during
        // the deletion no longer finds it there, while `b` keeps it alive until the shapes are
        // gone.
        std::unique_ptr<BlocoProjetoExe> b = std::move(*it);
        blocos_.erase(it);
        if (dgr::Grupo* g = b->Grupo();
            apagarDesenho && g && desenho_ && g->DesenhoDono() == desenho_.get()) {
            // The group leaves the list before ApagarSelecao destroys it; otherwise the scan by
            // tag further down would read a deleted group.
            std::erase(grupos_, g);
            desenho_->DesselecionarTudo();
            desenho_->Selecionar(g);
            desenho_->ApagarSelecao();
        }
        b.reset();
        if (GetProjeto())
            GetProjeto()->SetModificado(true);
    }
    // Runs even when no instance was found, so a group that still carries this id is dropped from
    // the list too. The id is given back after that, once neither list uses it.
    std::erase_if(grupos_, [&](const dgr::Grupo* g) { return g->Tag() == id; });
    if (GetProjeto())
        GetProjeto()->LiberarIdBloco(id);
    removendo_ = anterior;
}

void Diagrama::RemoverBloco(const Licenca& licenca, int id) {
    licenca.Exigir(GetProjeto());
    TirarBloco(id, true);
}

bool Diagrama::Recarregar(const Licenca& licenca) {
    licenca.Exigir(GetProjeto());
    // The ids must be given back while `blocos_` still holds the old instances, because Ler
    // replaces them. The labels are refreshed below even when the read failed, since the old
    // contents are gone then as well.
    LiberarIdsBlocos();
    const bool ok = Ler();
    if (Projeto* p = GetProjeto())
        p->AtualizarLabels(licenca, nullptr, nullptr);
    return ok;
}

// The span looks straight into `links_`: it must not be kept across an insertion or removal of
// links.
std::span<OziLink* const> Diagrama::MudarLinks(const Licenca& licenca) {
    licenca.Exigir(GetProjeto());
    return links_;
}

// Gives back the ids but leaves the instances in place, so the caller must replace or drop them
// next.
void Diagrama::LiberarIdsBlocos() {
    if (!GetProjeto())
        return;
    for (const auto& b : blocos_)
        GetProjeto()->LiberarIdBloco(b->GetId());
}

// Swaps the owning pointers, not the objects, so pointers to either block stay valid. Nothing
// happens when both are the same block or one is not in this diagram.
void Diagrama::TrocarBlocos(const Licenca& licenca, BlocoProjetoExe* a, BlocoProjetoExe* b) {
    licenca.Exigir(GetProjeto());
    const auto pos = [&](BlocoProjetoExe* x) {
        return std::find_if(blocos_.begin(), blocos_.end(), [&](const auto& p) { return p.get() == x; });
    };
    const auto ia = pos(a), ib = pos(b);
    if (ia != blocos_.end() && ib != blocos_.end() && ia != ib)
        std::iter_swap(ia, ib);
}

// A copy may still sit in a temporary drawing, so the name is looked up both in the diagram and in
// the copy's own drawing, where the copy itself does not count as a clash.
bool Diagrama::NomeExiste(const QString& nome, const dgr::Controle* copia) const {
    if (desenho_ && desenho_->PorNome(nome))
        return true;
    const dgr::Desenho* d = copia->DesenhoDono();
    return d && d->PorNome(nome) && d->PorNome(nome) != copia;
}

void Diagrama::NomearCopia(const dgr::Controle* modelo, dgr::Controle* copia) {
    const int inicio = contadorCopia_;
    const auto nomear = [&](const dgr::Controle* m, dgr::Controle* c) {
        QString nome;
        // The counter moves on only after a clash and keeps the number it used. The first copy of
        // "Linha1" becomes "Linha1_copy0001", a second one "Linha1_copy0002", and a copy of
        // "Linha2" made next can take 0002 as well.
        while (NomeExiste(
            nome = m->Nome() + QStringLiteral("_copy%1").arg(contadorCopia_, 4, 10, QChar(u'0')), c))
            ++contadorCopia_;
        c->SetNome(nome);
    };
    nomear(modelo, copia);
    auto* gm = dynamic_cast<const dgr::Grupo*>(modelo);
    auto* gc = dynamic_cast<dgr::Grupo*>(copia);
    if (!gm || !gc)
        return;
    // Members start again from the number the group started with, each moving on at its own
    // clashes. They are paired by index, up to the shorter of the two groups, so members beyond
    // that keep their names.
    contadorCopia_ = inicio;
    for (int i = 0; i < gm->NumMembros() && i < gc->NumMembros(); ++i)
        nomear(gm->Membro(i), gc->Membro(i));
}

// The order matters: ColarFormas clears the selection, both paste steps select what they add, and
// ReconectarLinhas finds the pasted controls through that selection and their "_copy" names.
void Diagrama::Colar(const Licenca& licenca, std::span<const dgr::Controle* const> formas,
                     const std::vector<BlocoProjetoExe*>& blocos) {
    licenca.Exigir(GetProjeto());
    ColarFormas(formas);
    ColarBlocos(blocos);
    ReconectarLinhas(formas, blocos);
}

void Diagrama::ApagarRecortados(const Licenca& licenca, std::span<const dgr::Controle* const> formas,
                                const std::vector<BlocoProjetoExe*>& blocos) {
    licenca.Exigir(GetProjeto());
    // Only the group is deleted here; its instance follows through the drawing's removal
    // notification. A block without a group is passed over.
    for (BlocoProjetoExe* b : blocos)
        if (dgr::Grupo* g = b->Grupo()) {
            desenho_->DesselecionarTudo();
            desenho_->Selecionar(g);
            desenho_->ApagarSelecao();
        }
    for (const dgr::Controle* c : formas)
        if (dgr::Controle* m = desenho_->Alteravel(c))
            desenho_->Remover(m);
}

// Copies lines, labels and texts, shifted by 16 in both directions; other kinds of shape are
// ignored. `linhasColadas_` ends up with the lines of this paste alone.
void Diagrama::ColarFormas(std::span<const dgr::Controle* const> formas) {
    linhasColadas_.clear();
    desenho_->DesselecionarTudo();
    for (const dgr::Controle* f : formas) {
        if (auto* l = dynamic_cast<const OziLinha*>(f)) {
            auto* nova = desenho_->Adicionar(std::make_unique<OziLinha>());
            NomearCopia(l, nova);
            QVector<QPointF> pontos = l->Pontos();
            for (QPointF& p : pontos)
                p += QPointF(16, 16);
            nova->SetPontos(pontos);
            nova->SetFormato(l->GetFormato());
            desenho_->Selecionar(nova);
            linhasColadas_.push_back(nova);
        } else if (auto* lb = dynamic_cast<const OziLabel*>(f)) {
            auto* novo = desenho_->Adicionar(std::make_unique<OziLabel>());
            NomearCopia(lb, novo);
            novo->SetNomeLabel(lb->nomeLabel());
            novo->SetPosicao(lb->posicao());
            // SetPosicao comes first, and the shift is then measured from wherever the label
            // stands: a source at left 100 and a new label at 0 give a move of 116.
            novo->MoverPor(lb->Esquerda() + 16 - novo->Esquerda(), lb->Topo() + 16 - novo->Topo());
            desenho_->Selecionar(novo);
        } else if (auto* t = dynamic_cast<const OziTexto*>(f)) {
            auto* novo = desenho_->Adicionar(std::make_unique<OziTexto>());
            NomearCopia(t, novo);
            novo->SetTextoCelula(0, t->TextoCelula(0));
            novo->SetRestricoes(t->Restricoes());
            novo->SetCaneta(t->CanetaControle());
            novo->SetFonte(t->FonteControle());
            novo->SetCor(t->Cor());
            novo->SetTamanhoMinimo(t->LarguraMinima(), t->AlturaMinima());
            novo->SetLimites(QRectF(t->Esquerda() + 16, t->Topo() + 16, t->Largura(), t->Altura()));
            novo->SetAngulo(t->Angulo());
            novo->SetTransparenciaFundo(t->transparencia());
            novo->SetCorFundo(t->corFundo());
            desenho_->Selecionar(novo);
        }
    }
}

// The instance's values come from the clone, but its shapes and version come from the library's
// present definition, not from the copied group. Pasted blocks go to the end of the execution
// order, in the order given.
void Diagrama::ColarBlocos(const std::vector<BlocoProjetoExe*>& blocos) {
    Projeto* p = GetProjeto();
    Biblioteca* bib = p->GetBiblioteca();
    for (BlocoProjetoExe* copiado : blocos) {
        // A block whose library definition is gone is not pasted.
        BlocoLib* lib = bib->GetBlocoPorArquivo(copiado->GetCaminho());
        if (!lib || !copiado->GetGrupo())
            continue;
        std::unique_ptr<BlocoProjetoExe> clone = copiado->Clonar();
        dgr::Desenho temp;
        dgr::Grupo* g = DesenhoAgrupado(*lib, temp);
        // Named while still in `temp`, so the names are settled before the group enters the
        // diagram's drawing.
        NomearCopia(copiado->GetGrupo(), g);
        g->SetDados(copiado->GetCaminho());
        const QRectF r = copiado->GetGrupo()->Limites();
        Posicionar(*g, r.left() + 16, r.top() + 16);
        g->SetAlcasOcultas(true);
        temp.MoverPara({g}, *desenho_);
        // The clone needs an id of its own, and the group's tag must match it: TirarBloco looks
        // for the instance by id and for the group by tag.
        clone->SetId(p->NovoIdBloco());
        g->SetTag(clone->GetId());
        clone->SetGrupo(g);
        clone->SetVersao(lib->versaoGrafica);
        lib->AssociarLinks(*g);
        desenho_->Selecionar(g);
        clone->RefazerTextos();
        grupos_.push_back(g);
        blocos_.push_back(std::move(clone));
    }
}

void Diagrama::ReconectarLinhas(std::span<const dgr::Controle* const> formas,
                                const std::vector<BlocoProjetoExe*>&) {
    // Selected controls, members of selected groups included, in drawing order.
    std::vector<dgr::Controle*> selecionados;
    for (int i = 0; i < desenho_->NumControles(); ++i) {
        dgr::Controle* c = desenho_->ControleIndice(i);
        if (c->Selecionado() || c->Raiz()->Selecionado())
            selecionados.push_back(c);
    }
    for (const dgr::Controle* f : formas) {
        auto* copiada = dynamic_cast<const OziLinha*>(f);
        if (!copiada)
            continue;
        OziLinha* colada = nullptr;
        // The pasted line is recognised by name: "Linha1_copy0001" without its suffix is "Linha1",
        // the copied line.
        for (dgr::Controle* c : selecionados)
            if (auto* l = dynamic_cast<OziLinha*>(c); l && SemSufixo(l->Nome()) == copiada->Nome()) {
                colada = l;
                break;
            }
        if (!colada)
            continue;
        // Each end is handled by itself. An end that was free, or whose partner was not pasted
        // along, finds no match and is not anchored.
        for (dgr::Extremo e : {dgr::ExtremoDestino, dgr::ExtremoOrigem}) {
            const dgr::Controle* ancorado = copiada->ControleAncorado(e);
            if (!ancorado)
                continue;
            for (dgr::Controle* c : selecionados) {
                if (auto* link = dynamic_cast<OziLink*>(c)) {
                    const dgr::Grupo* gOrig = ancorado->GrupoMestre();
                    // The link's name is compared by prefix, with at most the first 42 characters
                    // of the original. The second test, that the pasted group's name without
                    // suffix is the original group's, tells apart links with equal names in
                    // different blocks.
                    if (link->Nome().startsWith(ancorado->Nome().left(42)) && link->GrupoMestre() && gOrig &&
                        SemSufixo(link->GrupoMestre()->Nome()) == gOrig->Nome()) {
                        colada->Ancorar(e, link->GetLinkPoint());
                        break;
                    }
                } else if (auto* label = dynamic_cast<OziLabel*>(c);
                           label && SemSufixo(label->Nome()) == ancorado->Nome()) {
                    colada->Ancorar(e, label->GetLinkPoint());
                    break;
                }
            }
        }
    }
}

// Blocks with no library block, no group or no place in `blocos_` are left as they are. True means
// the user accepted, even if a package refused some blocks or the file could not be written.
bool Diagrama::SubstituirBlocosDesatualizados(const std::vector<BlocoProjetoExe*>& desatualizados) {
    QStringList nomes;
    for (BlocoProjetoExe* b : desatualizados)
        if (b->GetBlocoLib() && !nomes.contains(b->GetBlocoLib()->nome, Qt::CaseInsensitive))
            nomes.append(b->GetBlocoLib()->nome);
    nomes.sort(Qt::CaseInsensitive);
    QString pergunta = TextoF(textos::kBlocosDesatualizados, {GetNome()});
    for (const QString& n : nomes)
        pergunta += QStringLiteral("- ") + n + QStringLiteral("\r\n");
    pergunta += Texto(textos::kSubstituirBlocosAtualizados);
    if (MostrarDialogo(TipoDialogo::Confirmacao, pergunta) != mrSim)
        return false;

    for (BlocoProjetoExe* velho : desatualizados) {
        const auto lugar =
            std::find_if(blocos_.begin(), blocos_.end(), [&](const auto& b) { return b.get() == velho; });
        if (lugar == blocos_.end() || !velho->GetGrupo() || !velho->GetBlocoLib())
            continue;
        // Taken before ColocarBloco appends the new block, as the old one's index is the place the
        // new one has to get.
        const std::size_t indice = static_cast<std::size_t>(lugar - blocos_.begin());
        const QRectF r = velho->GetGrupo()->Limites();
        BlocoProjetoExe* novo =
            ColocarBloco(static_cast<int>(r.left()), static_cast<int>(r.top()), *velho->GetBlocoLib(), false);
        if (!novo) // refused by a package, as the user was told: the old block stays
            continue;
        // Line ends are keyed by variable name, so they find their link in the new version even if
        // the links come in another order; several lines may end on one link, hence the multimap.
        // They are collected first and anchored afterwards. An end whose variable no longer exists
        // is not anchored to the new block.
        std::multimap<QString, dgr::LinhaAncorada> pontas;
        for (int i = 0; i < velho->GetNumLinks(); ++i)
            for (const dgr::LinhaAncorada& a : velho->GetLink(i)->GetLinkPoint()->Ancoradas())
                pontas.emplace(velho->GetLink(i)->nomeVar(), a);
        for (int i = 0; i < novo->GetNumLinks(); ++i) {
            OziLink* link = novo->Link(i);
            // The link may already be in the list from its insertion into the drawing; it must not
            // appear there twice.
            if (std::find(links_.begin(), links_.end(), link) == links_.end())
                links_.push_back(link);
            const auto [de, ate] = pontas.equal_range(link->nomeVar());
            for (auto it = de; it != ate; ++it)
                it->second.linha->Ancorar(it->second.extremo, link->GetLinkPoint());
        }
        // Values must be copied before the next line destroys the old instance.
        BlocoProjetoExe::CopiarValores(*velho, *novo);
        TirarBloco(velho->GetId(), true);
        // The new block takes the old one's place in the execution order, its group likewise.
        const auto atual =
            std::find_if(blocos_.begin(), blocos_.end(), [&](const auto& b) { return b.get() == novo; });
        // With A, B, C and B outdated, the list is A, B, C, N after placing and A, C, N after the
        // removal; rotating from index 1 gives A, N, C, and the other blocks keep their relative
        // order.
        std::rotate(blocos_.begin() + static_cast<std::ptrdiff_t>(indice), atual, atual + 1);
        if (const auto g = std::find(grupos_.begin(), grupos_.end(), novo->GetGrupo());
            g != grupos_.end() && indice < grupos_.size())
            std::rotate(grupos_.begin() + static_cast<std::ptrdiff_t>(indice), g, g + 1);
    }
    GetProjeto()->RefazerLabels(nullptr, nullptr);
    // The question promised it: the diagram is saved with the new blocks at once. A failed write
    // is said; the replacement then waits, marked, for the user's save.
    SetModificado(true);
    // The path is kept to notice a save that changed it: the project is then marked as modified
    // too.
    const QString antes = GetArquivo();
    if (!Salvar(QFileInfo(antes).absolutePath()))
        MostrarDialogo(
            TipoDialogo::Erro,
            TextoF(textos::kErroSalvarDiagrama, {GetNome(), antes}) +
                (GetErroGravacao().isEmpty() ? QString() : QStringLiteral("\r\n") + GetErroGravacao()));
    else if (GetArquivo() != antes)
        GetProjeto()->SetModificado(true);
    return true;
}

// Returns a copy made under the lock, so the caller can walk it while another thread adds markers.
std::vector<CirculoErro> Diagrama::GetCirculosErro() const {
    std::lock_guard<std::mutex> trava(mutexCirculos_);
    return circulos_;
}

// The index is worked out under the same lock as the insertion, so a marker added by another
// thread cannot shift it. It holds until LimparCirculosErro empties the list.
int Diagrama::AddCirculoErro(const CirculoErro& c) {
    std::lock_guard<std::mutex> trava(mutexCirculos_);
    circulos_.push_back(c);
    return static_cast<int>(circulos_.size()) - 1;
}

void Diagrama::LimparCirculosErro() {
    std::lock_guard<std::mutex> trava(mutexCirculos_);
    circulos_.clear();
}

// Opens the diagram's window if it has none and gives up if there is still none. An index out of
// range, such as one from before the markers were cleared, just brings the window to the front.
void Diagrama::MostrarErro(int posicao) {
    if (!GetEditor())
        Janelas().AbrirComponente(this);
    if (!GetEditor())
        return;
    GetEditor()->TrazerParaFrente();
    const std::vector<CirculoErro> circulos = GetCirculosErro();
    if (posicao < 0 || posicao >= static_cast<int>(circulos.size()))
        return;
    const CirculoErro& c = circulos[static_cast<std::size_t>(posicao)];
    // Shows a 240 by 240 area with the marker in the middle: a marker at (500, 300) gives the area
    // from (380, 180) to (620, 420).
    GetEditor()->MostrarArea(QRectF(c.x - 120, c.y - 120, 240, 240));
}

void Diagrama::EnviarLinhasParaTras(const Licenca& licenca) {
    licenca.Exigir(GetProjeto());
    for (OziLinha* l : linhas_)
        desenho_->EnviarParaTras(l);
    // The group boxes are sent back after the lines, so they end up behind them. They are
    // collected first because sending one back changes the order that the index loop walks.
    std::vector<dgr::Controle*> caixas;
    for (int i = 0; i < desenho_->NumControles(); ++i)
        if (dynamic_cast<OziGroupBox*>(desenho_->ControleIndice(i)))
            caixas.push_back(desenho_->ControleIndice(i));
    for (dgr::Controle* c : caixas)
        desenho_->EnviarParaTras(c);
}

// Searches the block's group at all depths and gives the first link bound to a variable of exactly
// this name, case included. Null when the block or its group is missing or no link matches.
const OziLink* Diagrama::GetLinkPorVar(int id, const QString& nomeVar) const {
    const BlocoProjetoExe* b = GetBlocoPorId(id);
    if (!b || !b->GetGrupo())
        return nullptr;
    std::vector<dgr::Controle*> membros;
    b->Grupo()->TodosMembros(membros);
    for (dgr::Controle* c : membros)
        if (auto* l = dynamic_cast<OziLink*>(c); l && l->GetVar() && l->GetVar()->nome == nomeVar)
            return l;
    return nullptr;
}
