/*
 * Declares a block that supplies its own outline path and class name.
 */
#pragma once

#include "diagram/Bloco.h"

class OziCirculo : public dgr::Bloco {
public:
    OziCirculo();
    QString NomeClasse() const override { return QStringLiteral("OziCirculo"); }
    dgr::Caminho CaminhoBloco() const override;
};
