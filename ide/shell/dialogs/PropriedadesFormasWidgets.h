#pragma once

#include "ServicoPropriedadesFormas.h"

// The shapes' property dialogs of the shell, each shown modally and freed afterwards.
class PropriedadesFormasWidgets : public ServicoPropriedadesFormas {
public:
    bool EditarForma(QWidget* dono, dgr::Bloco* bloco, ProjetoFormas* projeto) override;
    bool EditarFormaLinha(QWidget* dono, dgr::Linha* linha, ProjetoFormas* projeto) override;
    bool EditarGrupo(QWidget* dono, OziGroupBox* grupo) override;
    bool EditarLabel(QWidget* dono, OziLabel* label, ProjetoFormas* projeto) override;
    bool EditarLink(QWidget* dono, OziLink* link, ProjetoBlocoFormas* projeto) override;
};
