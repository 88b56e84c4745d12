/*
 * Makes a set of controls behave as one block by passing resizing, moves, hit tests and handle
 * hiding on to the members. While there are members the bounds are worked out from them on each
 * call, so a member moved on its own changes the group's bounds as well. Inner groups answer the
 * same calls, which makes nesting plain recursion.
 */
#include "diagram/Grupo.h"

#include "diagram/Linha.h"

namespace dgr {

Grupo::Grupo() {
    ret_ = QRectF();
}

// Each group comes before its own members; results are added to saida without clearing it.
void Grupo::TodosMembros(std::vector<Controle*>& saida) {
    for (Controle* m : membros_) {
        saida.push_back(m);
        if (auto* g = dynamic_cast<Grupo*>(m))
            g->TodosMembros(saida);
    }
}

void Grupo::TodosMembros(std::vector<const Controle*>& saida) const {
    for (const Controle* m : membros_) {
        saida.push_back(m);
        if (const auto* g = dynamic_cast<const Grupo*>(m))
            g->TodosMembros(saida);
    }
}

QRectF Grupo::Limites() const {
    if (membros_.empty())
        return ret_;
    // The extremes of the members' corners, without a list of them: painting asks this often.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The first corner seeds the extremes; starting from 0 would pull the origin into the bounds.
    bool primeiro = true;
    for (Controle* m : membros_) {
        const QRectF r = m->Limites();
        for (const QPointF& p : {r.topLeft(), r.bottomRight()}) {
            if (primeiro) {
                x0 = x1 = p.x();
                y0 = y1 = p.y();
                primeiro = false;
                continue;
            }
            x0 = p.x() < x0 ? p.x() : x0;
            x1 = p.x() > x1 ? p.x() : x1;
            y0 = p.y() < y0 ? p.y() : y0;
            y1 = p.y() > y1 ? p.y() : y1;
        }
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

void Grupo::SetLimites(const QRectF& novo) {
    const QRectF velho = Limites();
    if (membros_.empty() || novo == velho)
        return;
    // An axis without extent, such as the height of a lone horizontal line, keeps scale 1 to avoid
    // dividing by zero. With old left 10 and width 100, new left 0 and width 200, x = 60 maps to
    // 100.
    const double sx = velho.width() != 0 ? novo.width() / velho.width() : 1;
    const double sy = velho.height() != 0 ? novo.height() / velho.height() : 1;
    auto mapear = [&](QPointF p) {
        return QPointF(novo.left() + (p.x() - velho.left()) * sx, novo.top() + (p.y() - velho.top()) * sy);
    };
    for (Controle* m : membros_) {
        // Lines are scaled through their handle points, and SetPontos then returns anchored ends
        // to their link points. Inner groups take the Bloco branch and scale their own members.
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
    if (dx == 0 && dy == 0)
        return;
    for (Controle* m : membros_)
        m->MoverPor(dx, dy);
    Alterado();
}

bool Grupo::Contem(QPointF p, double tolerancia) const {
    // Only visible members count, so the empty space between them is not a hit.
    for (Controle* m : membros_)
        if (m->Visivel() && m->Contem(p, tolerancia))
            return true;
    return false;
}

void Grupo::SetAlcasOcultas(bool o) {
    Controle::SetAlcasOcultas(o);
    for (Controle* m : membros_)
        m->SetAlcasOcultas(o);
}

} // namespace dgr
