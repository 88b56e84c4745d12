/*
 * Declares a block whose outline is a triangle fitted to its limits.
 */
#pragma once

#include "diagram/Bloco.h"

class OziTriangulo : public dgr::Bloco {
public:
    OziTriangulo();
    QString NomeClasse() const override { return QStringLiteral("OziTriangulo"); }
    dgr::Caminho CaminhoBloco() const override;
};
