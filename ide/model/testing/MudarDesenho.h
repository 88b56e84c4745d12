#pragma once

#include "Diagrama.h"
#include "Projeto.h"

// The drawing to change, with the gate's licence for an edit of its project, as a door asks for it.
inline dgr::Desenho* Mudar(Diagrama* d) {
    return d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar));
}

// A shape the diagram lists, to change: the same shape in the drawing the licence hands out.
template <class T> T* MudarForma(Diagrama* d, const T* forma) {
    return static_cast<T*>(Mudar(d)->Alteravel(forma));
}
