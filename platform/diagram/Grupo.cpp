#include "diagram/Grupo.h"

#include "diagram/Linha.h"

namespace dgr {

Grupo::Grupo() {
    ret_ = QRectF();
}

void Grupo::TodosMembros(std::vector<Controle*>& saida) const {
    for (Controle* m : membros_) {
        saida.push_back(m);
        if (auto* g = dynamic_cast<Grupo*>(m)) g->TodosMembros(saida);
    }
}

QRectF Grupo::Limites() const {
    if (membros_.empty()) return ret_;
    QVector<QPointF> cantos;
    cantos.reserve(static_cast<int>(membros_.size()) * 2);
    for (Controle* m : membros_) {
        const QRectF r = m->Limites();
        cantos.push_back(r.topLeft());
        cantos.push_back(r.bottomRight());
    }
    return LimitesPontos(cantos);
}

void Grupo::SetLimites(const QRectF& novo) {
    const QRectF velho = Limites();
    if (membros_.empty() || novo == velho) return;
    const double sx = velho.width() != 0 ? novo.width() / velho.width() : 1;
    const double sy = velho.height() != 0 ? novo.height() / velho.height() : 1;
    auto mapear = [&](QPointF p) {
        return QPointF(novo.left() + (p.x() - velho.left()) * sx, novo.top() + (p.y() - velho.top()) * sy);
    };
    for (Controle* m : membros_) {
        if (auto* l = dynamic_cast<Linha*>(m)) {
            QVector<QPointF> pts = l->Pontos();
            for (QPointF& p : pts)
                p = mapear(p);
            l->SetPontos(pts);
        } else if (auto* b = dynamic_cast<Bloco*>(m)) {
            const QRectF r = b->Limites();
            b->SetLimites(QRectF(mapear(r.topLeft()), mapear(r.bottomRight())));
        }
    }
    Alterado();
}

void Grupo::MoverPor(double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    for (Controle* m : membros_)
        m->MoverPor(dx, dy);
    Alterado();
}

bool Grupo::Contem(QPointF p, double tolerancia) const {
    for (Controle* m : membros_)
        if (m->Visivel() && m->Contem(p, tolerancia)) return true;
    return false;
}

void Grupo::SetAlcasOcultas(bool o) {
    Controle::SetAlcasOcultas(o);
    for (Controle* m : membros_)
        m->SetAlcasOcultas(o);
}

} // namespace dgr
