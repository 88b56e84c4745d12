#pragma once

#include "diagram/Bloco.h"

namespace dgr {

// A block that shows its first text cell, with no outline of its own.
class BlocoTexto : public Bloco {
public:
    BlocoTexto();
    QString NomeClasse() const override { return QStringLiteral("BlocoTexto"); }
};

} // namespace dgr
