#pragma once

#include "Diagrama.h"
#include "Projeto.h"

// The drawing to change, with the gate's licence for an edit of its project, as a door asks for it.
inline dgr::Desenho* Mudar(Diagrama* d) {
    return d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar));
}
