#pragma once

#include "diagram/Bloco.h"

namespace dgr {

// A small block with one link point in its middle, where lines meet.
class JuncaoLinha : public Bloco {
public:
    static constexpr double TamanhoPadrao = 14;
    JuncaoLinha();
    QString NomeClasse() const override { return QStringLiteral("JuncaoLinha"); }
    Caminho CaminhoBloco() const override;
};

} // namespace dgr
