#pragma once

#include "diagram/Bloco.h"

// A picture; only the picture shows, never fill or outline.
class OziImagem : public dgr::Bloco {
public:
    OziImagem();
    QString NomeClasse() const override { return QStringLiteral("OziImagem"); }
    void Desenhar(dgr::Tela& tela) const override;
};
