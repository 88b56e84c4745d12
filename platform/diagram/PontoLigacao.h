#pragma once

#include "diagram/Tipos.h"

#include <vector>

namespace dgr {

class Controle;
class Linha;

// One end of a line: 0 the source, 1 the target.
enum Extremo : int { ExtremoOrigem = 0, ExtremoDestino = 1 };

// A pointer whose target is const when the pointer is: a const anchor list hands out const lines.
template <typename T> class PonteiroPropagado {
public:
    PonteiroPropagado(T* p = nullptr) : p_(p) {}
    T* get() { return p_; }
    const T* get() const { return p_; }
    T* operator->() { return p_; }
    const T* operator->() const { return p_; }
    bool operator==(const PonteiroPropagado&) const = default;
    friend bool operator==(const PonteiroPropagado& a, const T* b) { return a.p_ == b; }

private:
    T* p_;
};

struct LinhaAncorada {
    PonteiroPropagado<Linha> linha;
    Extremo extremo;
    bool operator==(const LinhaAncorada&) const = default;
};

// A point of a control where line ends anchor. Its position is in the owner's reference frame; the
// anchored ends are kept in the order they were anchored.
class PontoLigacao {
public:
    PontoLigacao(Controle* dono, QPointF posicao, int orientacao)
        : dono_(dono), pos_(posicao), orient_(orientacao) {}

    Controle* Dono() { return dono_; }
    const Controle* Dono() const { return dono_; }
    int Indice() const;
    QPointF Posicao() const { return pos_; }
    void SetPosicao(QPointF p);
    int Orientacao() const { return orient_; }
    void SetOrientacao(int o) { orient_ = o; }
    // Position in drawing units.
    QPointF PosicaoDesenho() const;

    // Const: the lines const. Changeable: a copy, since the list is the kit's bookkeeping.
    const std::vector<LinhaAncorada>& Ancoradas() const { return ancoradas_; }
    std::vector<LinhaAncorada> Ancoradas() { return ancoradas_; }
    bool TemLinha() const { return !ancoradas_.empty(); }

private:
    friend class Controle;
    friend class Desenho;
    friend class Linha;
    friend class LeitorTextoDesenho;
    Controle* dono_;
    QPointF pos_;
    int orient_;
    std::vector<LinhaAncorada> ancoradas_;
};

} // namespace dgr
