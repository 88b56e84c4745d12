#pragma once

#include "FonteInterface.h"

class Opcoes;

// The interface packages the settings loaded at start-up: only a registered package is used, with
// its saved configuration block.
class FonteInterfacesOpcoes : public FonteInterface {
public:
    explicit FonteInterfacesOpcoes(Opcoes* opcoes) : opcoes_(opcoes) {}
    std::unique_ptr<TransporteSessao> Criar(const QString& nomeInterface) override;

private:
    Opcoes* opcoes_;
};
