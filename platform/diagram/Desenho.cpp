/*
 * Keeps a drawing's controls in one owning list that runs from back to front, next to a name index
 * and a count of selected controls, and every insertion, removal or selection change here updates
 * these together. Groups, link points and line anchors are plain pointers between controls in that
 * list, so a control is untied from the others before it leaves. Changes end in notifications to
 * the observers, and user-level edits also reach the modified hook; most of these stay silent
 * while carregando_ is set. Deletions all pass through RemoverVarios, and insertions through
 * Adicionar.
 */
#include "diagram/Desenho.h"

#include "diagram/Grupo.h"
#include "diagram/Linha.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace dgr {

Desenho::Desenho() = default;

// The back pointers are cleared first so that no control can reach the drawing through desenho_
// while the list is being destroyed.
Desenho::~Desenho() {
    for (auto& c : controles_)
        c->desenho_ = nullptr;
    controles_.clear();
}

int Desenho::IndiceDe(const Controle* c) const {
    for (std::size_t i = 0; i < controles_.size(); ++i)
        if (controles_[i].get() == c)
            return static_cast<int>(i);
    return -1;
}

// Each base has its own counter, which keeps its value between calls, so a number freed by a
// deletion is not handed out again until Limpar resets it. With "Bloco1" already taken and a new
// counter, the loop tries 1, finds it used and returns "Bloco2".
QString Desenho::NovoNome(const QString& base) {
    int& n = proximoNumero_[base];
    QString nome;
    do {
        nome = base + QString::number(++n);
    } while (porNome_.contains(nome));
    return nome;
}

Controle* Desenho::Adicionar(std::unique_ptr<Controle> c) {
    if (!c)
        return nullptr;
    if (!Controle::NomeValido(c->nome_) || porNome_.contains(c->nome_))
        c->nome_ = NovoNome(c->NomeClasse());
    Controle* p = c.get();
    p->desenho_ = this;
    // A control may arrive still marked as selected; clearing the mark keeps numSel_ equal to the
    // number of marked controls.
    p->selecionado_ = false;
    porNome_.insert(p->nome_, p);
    controles_.push_back(std::move(c));
    // The control is already owned and indexed when observers hear of it, so they can look it up
    // by name or index.
    if (!carregando_) {
        for (ObservadorDesenho* o : observadores_)
            o->ControleInserido(p);
        NotificarModificacao();
    }
    return p;
}

// The check comes before any change, so a refused name leaves control and index as they were. The
// control's own current name counts as taken here too.
void Desenho::RenomearInterno(Controle* c, const QString& nome) {
    if (porNome_.contains(nome))
        throw ErroNome(QStringLiteral("Já existe um componente com o nome '%1'").arg(nome).toStdString());
    porNome_.remove(c->nome_);
    c->nome_ = nome;
    porNome_.insert(nome, c);
}

namespace {

// Sorting brings equal pointers together, which std::unique needs. The result is in address order,
// so use it only where order does not matter.
template <typename T> void SemRepetir(std::vector<T*>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

} // namespace

// Null and controls of another drawing are ignored here because RemoverVarios dereferences its
// entries unchecked. The modified hook is left to the caller.
void Desenho::Remover(Controle* c) {
    if (!c || c->desenho_ != this)
        return;
    RemoverVarios({c});
}

// Marks what goes, then detaches, notifies and compacts the drawing once: a per-control look-up or
// partition would make deleting a large selection quadratic.
void Desenho::RemoverVarios(const std::vector<Controle*>& raizes) {
    std::vector<Controle*> lista;
    std::vector<Controle*> sub;
    for (Controle* r : raizes) {
        // A root already marked was reached as a member of an earlier root. Skipping it keeps each
        // control in the list once, so it is counted, reported and deleted once.
        if (r->desenho_ != this || r->saindo_)
            continue;
        sub.assign(1, r);
        if (auto* g = dynamic_cast<Grupo*>(r))
            g->TodosMembros(sub);
        for (Controle* x : sub)
            if (!x->saindo_) {
                x->saindo_ = true;
                lista.push_back(x);
            }
    }
    if (lista.empty())
        return;
    for (Controle* x : lista) {
        // The mark and count are changed directly instead of through Selecionar, so a large
        // deletion gives one selection notice at the end, not one per control.
        if (x->selecionado_) {
            x->selecionado_ = false;
            --numSel_;
        }
        // The hook runs before anything is detached: groups, anchors and names of the whole batch
        // are still in place.
        if (ganchos.removido)
            ganchos.removido(x);
    }

    std::vector<Grupo*> pais;          // groups that stay and lose members
    std::vector<PontoLigacao*> pontos; // link points that stay and lose line ends
    for (Controle* x : lista) {
        if (Grupo* g = x->grupo_; g && !g->saindo_)
            pais.push_back(g);
        x->grupo_ = nullptr;
        if (auto* g = dynamic_cast<Grupo*>(x))
            g->membros_.clear();
        for (auto& p : x->pontos_) {
            // Lines anchored at a departing control get a free end. The anchor is cleared directly
            // and the list emptied afterwards, so the list does not change while it is walked.
            // Only lines that stay are reported as changed.
            for (LinhaAncorada& a : p->ancoradas_) {
                a.linha->ancora_[a.extremo] = nullptr;
                if (!a.linha->saindo_)
                    NotificarAlteracao(a.linha.get());
            }
            p->ancoradas_.clear();
        }
        if (auto* l = dynamic_cast<Linha*>(x))
            for (PontoLigacao*& p : l->ancora_)
                if (p) {
                    // The point of a staying control still lists this line. It is collected and
                    // cleaned once below, however many of its lines are leaving.
                    if (!p->dono_->saindo_)
                        pontos.push_back(p);
                    p = nullptr;
                }
    }
    SemRepetir(pais);
    // This and the clean-up of link points read saindo_ through the member and line pointers, so
    // both must run before the controls are destroyed.
    for (Grupo* g : pais)
        std::erase_if(g->membros_, [](const Controle* m) { return m->saindo_; });
    SemRepetir(pontos);
    for (PontoLigacao* p : pontos)
        std::erase_if(p->ancoradas_, [](const LinhaAncorada& a) { return a.linha->saindo_; });

    // Members before their groups.
    for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
        for (ObservadorDesenho* o : observadores_)
            o->ControleRemovido(*it);
        porNome_.remove((*it)->nome_);
    }
    std::vector<std::unique_ptr<Controle>> mortos;
    mortos.reserve(lista.size());
    // fim is the next slot to fill, and survivors slide down to it in order. From [A, x, B, y, C]
    // with x and y leaving, B moves to slot 1, C to slot 2, and the list is cut to 3.
    std::size_t fim = 0;
    for (std::size_t i = 0; i < controles_.size(); ++i) {
        if (controles_[i]->saindo_)
            mortos.push_back(std::move(controles_[i]));
        else if (i != fim)
            controles_[fim++] = std::move(controles_[i]);
        else
            ++fim;
    }
    controles_.resize(fim);
    for (auto& m : mortos)
        m->desenho_ = nullptr;
    mortos.clear();

    // A group left without members goes too.
    std::vector<Controle*> vazios;
    // Removing an emptied group may empty its own parent, so the call repeats one level up each
    // time. If A holds only B and B only m, deleting m removes B, then A. Only the last call
    // reports the selection.
    for (Grupo* g : pais)
        if (g->membros_.empty())
            vazios.push_back(g);
    if (vazios.empty())
        NotificarSelecao();
    else
        RemoverVarios(vazios);
}

void Desenho::ApagarSelecao() {
    std::vector<Controle*> raizes;
    for (Controle* c : Selecionados()) {
        bool dentro = false;
        // A control inside a selected group is left to that group, at any depth. If the group
        // itself is restricted by SemApagar, neither is deleted; if it is not, its members go with
        // it whatever their own restrictions.
        for (Grupo* g = c->grupo_; g && !dentro; g = g->grupo_)
            dentro = g->selecionado_;
        if (!dentro && !c->Restrito(SemApagar))
            raizes.push_back(c);
    }
    if (raizes.empty())
        return;
    RemoverVarios(raizes);
    NotificarModificacao();
}

// Observers get no removal notice per control, and the removed hook is not called. By the time
// DesenhoRecarregado arrives the controls are destroyed, so pointers kept from before must be
// dropped, not used. Grid, page and background stay.
void Desenho::Limpar() {
    for (auto& c : controles_)
        c->desenho_ = nullptr;
    controles_.clear();
    porNome_.clear();
    proximoNumero_.clear();
    numSel_ = 0;
    for (ObservadorDesenho* o : observadores_)
        o->DesenhoRecarregado();
}

void Desenho::Selecionar(Controle* c, bool sim) {
    if (!c || c->desenho_ != this || c->selecionado_ == sim)
        return;
    // The restriction blocks only selecting; a control already selected can still be deselected.
    if (sim && c->Restrito(SemSelecionar))
        return;
    c->selecionado_ = sim;
    numSel_ += sim ? 1 : -1;
    NotificarAlteracao(c);
    NotificarSelecao();
}

// Groups and their members are marked alike, so ApagarSelecao has to sort out the nesting.
// Observers get one selection notice and no change notice per control.
void Desenho::SelecionarTudo() {
    for (auto& c : controles_)
        if (!c->selecionado_ && !c->Restrito(SemSelecionar)) {
            c->selecionado_ = true;
            ++numSel_;
        }
    NotificarSelecao();
}

void Desenho::DesselecionarTudo() {
    if (numSel_ == 0)
        return;
    for (auto& c : controles_)
        if (c->selecionado_) {
            c->selecionado_ = false;
            NotificarAlteracao(c.get());
        }
    numSel_ = 0;
    NotificarSelecao();
}

namespace {

// The selected controls in drawing order, changeable or const as the drawing is.
template <class C> std::vector<C*> SelecionadosDe(const std::vector<std::unique_ptr<Controle>>& controles, int n) {
    std::vector<C*> r;
    if (n == 0)
        return r;
    for (const auto& c : controles)
        if (c->Selecionado())
            r.push_back(c.get());
    return r;
}

} // namespace

std::vector<Controle*> Desenho::Selecionados() {
    return SelecionadosDe<Controle>(controles_, numSel_);
}

std::vector<const Controle*> Desenho::Selecionados() const {
    return SelecionadosDe<const Controle>(controles_, numSel_);
}

// Existing groups are nested whole, not split: given a member of G and a free control b, the new
// group holds G and b. A single root is enough to form a group.
Grupo* Desenho::Agrupar(const std::vector<Controle*>& controles) {
    QSet<Controle*> raizes;
    for (Controle* c : controles)
        if (c && c->desenho_ == this)
            raizes.insert(c->Raiz());
    if (raizes.isEmpty())
        return nullptr;
    auto g = std::make_unique<Grupo>();
    Grupo* grupo = g.get();
    // Walking the drawing's list instead of the set gives the members their drawing order. They
    // are filled in before Adicionar, so observers of the insertion see a complete group.
    for (auto& c : controles_)
        if (raizes.contains(c.get())) {
            grupo->membros_.push_back(c.get());
            c->grupo_ = grupo;
        }
    Adicionar(std::move(g));
    DesselecionarTudo();
    Selecionar(grupo);
    NotificarModificacao();
    return grupo;
}

void Desenho::Desagrupar(Grupo* g) {
    if (!g || g->desenho_ != this)
        return;
    Grupo* pai = g->grupo_;
    std::vector<Controle*> membros = g->membros_;
    // The group must be empty before Remover, which would otherwise delete the members along with
    // it.
    g->membros_.clear();
    for (Controle* m : membros)
        m->grupo_ = nullptr;
    // The members take the group's place in its parent: [a, g, b] with g holding x and y becomes
    // [a, x, y, b]. A group with grupo_ set must be listed in that parent, since the find result
    // is erased unchecked.
    if (pai) {
        auto& pm = pai->membros_;
        auto it = std::find(pm.begin(), pm.end(), g);
        it = pm.erase(it);
        pm.insert(it, membros.begin(), membros.end());
        for (Controle* m : membros)
            m->grupo_ = pai;
        g->grupo_ = nullptr;
    }
    Remover(g);
    NotificarModificacao();
}

void Desenho::TrazerParaFrente(Controle* c) {
    if (!c || c->desenho_ != this)
        return;
    std::vector<Controle*> lista{c};
    if (auto* g = dynamic_cast<Grupo*>(c))
        g->TodosMembros(lista);
    const QSet<Controle*> mover(lista.begin(), lista.end());
    // Controls outside the set go first in the list, so those moved end at the back of it, which
    // is drawn last. The stable partition keeps the relative order on both sides.
    std::stable_partition(controles_.begin(), controles_.end(),
                          [&](const std::unique_ptr<Controle>& x) { return !mover.contains(x.get()); });
    NotificarOrdem();
    NotificarModificacao();
}

void Desenho::EnviarParaTras(Controle* c) {
    if (!c || c->desenho_ != this)
        return;
    std::vector<Controle*> lista{c};
    if (auto* g = dynamic_cast<Grupo*>(c))
        g->TodosMembros(lista);
    const QSet<Controle*> mover(lista.begin(), lista.end());
    std::stable_partition(controles_.begin(), controles_.end(),
                          [&](const std::unique_ptr<Controle>& x) { return mover.contains(x.get()); });
    NotificarOrdem();
    NotificarModificacao();
}

std::vector<Controle*> Desenho::MoverPara(const std::vector<Controle*>& controles, Desenho& destino) {
    std::vector<Controle*> raizes;
    QSet<Controle*> conjunto;
    for (Controle* c : controles) {
        // A control already in the set came with a group listed earlier, so it is not a root of
        // its own.
        if (!c || c->desenho_ != this || conjunto.contains(c))
            continue;
        raizes.push_back(c);
        std::vector<Controle*> lista{c};
        if (auto* g = dynamic_cast<Grupo*>(c))
            g->TodosMembros(lista);
        for (Controle* x : lista)
            conjunto.insert(x);
    }
    if (&destino == this || raizes.empty())
        return {};
    // Anchors across the border are let go; the rest travel with their controls.
    for (Controle* x : conjunto) {
        for (int i = 0; i < x->NumPontos(); ++i) {
            for (LinhaAncorada a : x->Ponto(i)->Ancoradas())
                if (!conjunto.contains(a.linha.get()))
                    a.linha->Desancorar(a.extremo);
        }
        if (auto* l = dynamic_cast<Linha*>(x))
            for (Extremo e : {ExtremoOrigem, ExtremoDestino})
                if (l->ControleAncorado(e) && !conjunto.contains(l->ControleAncorado(e)))
                    l->Desancorar(e);
    }
    // A root whose group stays behind leaves it; one whose group also moves keeps its membership.
    for (Controle* r : raizes)
        if (Grupo* g = r->grupo_; g && !conjunto.contains(g)) {
            auto& m = g->membros_;
            m.erase(std::remove(m.begin(), m.end(), r), m.end());
            r->grupo_ = nullptr;
        }
    std::vector<std::unique_ptr<Controle>> saem;
    auto fim =
        std::stable_partition(controles_.begin(), controles_.end(), [&](const std::unique_ptr<Controle>& x) {
            return !conjunto.contains(x.get());
        });
    for (auto it = fim; it != controles_.end(); ++it)
        saem.push_back(std::move(*it));
    controles_.erase(fim, controles_.end());
    // The controls have left the list but are still alive, held by saem, while observers are told.
    // Ownership then passes on without changing addresses, so the returned roots and the anchors
    // inside the set remain valid.
    for (auto& c : saem) {
        if (c->selecionado_) {
            c->selecionado_ = false;
            --numSel_;
        }
        porNome_.remove(c->nome_);
        for (ObservadorDesenho* o : observadores_)
            o->ControleRemovido(c.get());
    }
    for (auto& c : saem)
        destino.Adicionar(std::move(c));
    NotificarSelecao();
    return raizes;
}

Controle* Desenho::ControleNoPonto(QPointF p, double tolerancia) {
    // as_const picks the const overload; without it this function would call itself. The cast is
    // sound because the drawing is not const here.
    return const_cast<Controle*>(std::as_const(*this).ControleNoPonto(p, tolerancia));
}

const Controle* Desenho::ControleNoPonto(QPointF p, double tolerancia) const {
    for (auto it = controles_.rbegin(); it != controles_.rend(); ++it) {
        const Controle* c = it->get();
        if (!c->Visivel() || dynamic_cast<const Grupo*>(c))
            continue;
        if (c->Contem(p, tolerancia))
            return c;
    }
    return nullptr;
}

PontoLigacao* Desenho::PontoNoPonto(QPointF p, double tolerancia, const Controle* ignorar) {
    return const_cast<PontoLigacao*>(std::as_const(*this).PontoNoPonto(p, tolerancia, ignorar));
}

const PontoLigacao* Desenho::PontoNoPonto(QPointF p, double tolerancia, const Controle* ignorar) const {
    const PontoLigacao* melhor = nullptr;
    double dmin = std::numeric_limits<double>::max();
    for (auto& c : controles_) {
        if (c.get() == ignorar || !c->Visivel())
            continue;
        const Controle& k = *c;
        for (int i = 0; i < k.NumPontos(); ++i) {
            const QPointF q = k.Ponto(i)->PosicaoDesenho() - p;
            const double d = std::hypot(q.x(), q.y());
            // The strict comparison with dmin means that, of two points equally near, the one
            // found first wins, which is the one nearer the back.
            if (d <= tolerancia && d < dmin) {
                dmin = d;
                melhor = k.Ponto(i);
            }
        }
    }
    return melhor;
}

bool Desenho::PodeLigar(Linha* linha, PontoLigacao* a, PontoLigacao* b) {
    // With one end free only the other point counts.
    const bool padrao =
        linha && (a || b) && a != b && (!a || a->Dono() != linha) && (!b || b->Dono() != linha);
    // The hook's result is final: it may refuse what the kit accepts or accept what the kit
    // refuses.
    if (ganchos.aceitarLigacao)
        return ganchos.aceitarLigacao(linha, a, b, padrao);
    return padrao;
}

PontoLigacao* Desenho::PontoParaLigar(Linha* linha, Extremo extremo, QPointF p, double alcance,
                                      bool* recusado) {
    PontoLigacao* outro =
        linha ? linha->Ancora(extremo == ExtremoOrigem ? ExtremoDestino : ExtremoOrigem) : nullptr;
    std::vector<std::pair<double, PontoLigacao*>> perto;
    for (auto& c : controles_) {
        if (c.get() == linha || !c->Visivel())
            continue;
        for (int i = 0; i < c->NumPontos(); ++i) {
            const QPointF q = c->Ponto(i)->PosicaoDesenho() - p;
            const double d = std::hypot(q.x(), q.y());
            if (d <= alcance && c->Ponto(i) != outro)
                perto.emplace_back(d, c->Ponto(i));
        }
    }
    // Points at equal distance keep drawing order, so the choice is repeatable.
    std::stable_sort(perto.begin(), perto.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (recusado)
        *recusado = false;
    // Stops at the first point accepted, so recusado can be true even when a point is returned:
    // with points at 3 and 5 in reach, the first refused and the second accepted, the result is
    // the one at 5. The line's other anchor was left out earlier and does not count as refused.
    for (const auto& [d, pl] : perto) {
        if (extremo == ExtremoOrigem ? PodeLigar(linha, pl, outro) : PodeLigar(linha, outro, pl))
            return pl;
        if (recusado)
            *recusado = true;
    }
    return nullptr;
}

QRectF Desenho::LimitesTotais() const {
    QVector<QPointF> cantos;
    for (auto& c : controles_) {
        if (!c->Visivel() || dynamic_cast<Grupo*>(c.get()))
            continue;
        const QRectF r = c->Limites();
        cantos << r.topLeft() << r.bottomRight();
    }
    return LimitesPontos(cantos);
}

// With a step of 8, x = 13 gives 1.625, rounds to 2 and lands on 16. A step of zero or less
// returns the point unchanged and avoids dividing by zero.
QPointF Desenho::AlinharNaGrade(QPointF p) const {
    if (!grade_.alinhar || grade_.x <= 0 || grade_.y <= 0)
        return p;
    return {std::round(p.x() / grade_.x) * grade_.x, std::round(p.y() / grade_.y) * grade_.y};
}

// Floor goes up-left on both sides of the origin: with a step of 8, 13 lands on 8 and -3 on -8.
QPointF Desenho::AlinharAbaixoNaGrade(QPointF p) const {
    if (!grade_.alinhar || grade_.x <= 0 || grade_.y <= 0)
        return p;
    return {std::floor(p.x() / grade_.x) * grade_.x, std::floor(p.y() / grade_.y) * grade_.y};
}

// Drops every entry of the observer. It must not be called from inside a notification, because
// those loops walk this same vector.
void Desenho::RemoverObservador(ObservadorDesenho* o) const {
    observadores_.erase(std::remove(observadores_.begin(), observadores_.end(), o), observadores_.end());
}

void Desenho::NotificarModificacao() {
    if (!carregando_ && ganchos.modificado)
        ganchos.modificado();
}

void Desenho::NotificarAlteracao(Controle* c) {
    if (carregando_)
        return;
    for (ObservadorDesenho* o : observadores_)
        o->ControleAlterado(c);
}

void Desenho::NotificarOrdem() {
    for (ObservadorDesenho* o : observadores_)
        o->OrdemAlterada();
}

void Desenho::NotificarSelecao() {
    if (carregando_)
        return;
    for (ObservadorDesenho* o : observadores_)
        o->SelecaoAlterada();
}

} // namespace dgr
