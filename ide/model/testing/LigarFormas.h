#pragma once

#include <memory>

#include "Diagrama.h"
#include "OziLabel.h"
#include "OziLink.h"
#include "OziLinha.h"
#include "Projeto.h"
#include "diagram/Desenho.h"

// A line in the drawing from a link or label of it to another.
inline OziLinha* LigarNoDesenho(dgr::Desenho& w, const dgr::Controle* de, const dgr::Controle* para) {
    auto* l = w.Adicionar(std::make_unique<OziLinha>());
    const auto ponto = [&w](const dgr::Controle* c) {
        dgr::Controle* m = w.Alteravel(c);
        if (auto* k = dynamic_cast<OziLink*>(m))
            return k->GetLinkPoint();
        return static_cast<OziLabel*>(m)->GetLinkPoint();
    };
    l->Ancorar(dgr::ExtremoOrigem, ponto(de));
    l->Ancorar(dgr::ExtremoDestino, ponto(para));
    return l;
}

// The same in the diagram's drawing, with the gate's licence for an edit of its project, as a door
// asks for it.
inline OziLinha* LigarFormas(Diagrama* d, const dgr::Controle* de, const dgr::Controle* para) {
    return LigarNoDesenho(*d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar)), de, para);
}
