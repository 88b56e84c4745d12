#pragma once

namespace dgr {
class Controle;
}

// What the shape dialogs need of the project that holds the shape.
class ProjetoFormas {
public:
    virtual ~ProjetoFormas() = default;
    // The document that owns the shape's drawing is marked modified and its drawing repainted.
    virtual void DesenhoModificado(dgr::Controle* forma) = 0;
    // The project is marked modified.
    virtual void SetModificado() = 0;
};
