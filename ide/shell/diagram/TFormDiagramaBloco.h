#pragma once

#include "TFormDiagramaBase.h"

// The editor of a block project's drawing: the symbol a library block shows when placed. Adds
// pictures for image shapes, snapping of new shapes to the 8-unit grid, the shape and link
// property dialogs and "Tranformar em bloco".
class TFormDiagramaBloco : public TFormDiagramaBase {
public:
    TFormDiagramaBloco(QWidget* dono, Diagrama* diagrama, Servicos servicos = {});

protected:
    void ControleInserido(dgr::Controle* c) override;
    void MenuContexto(dgr::Controle* c, QPoint tela) override;
    void DuploClique(dgr::Controle* c) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Asks for the picture of a new image shape; false when the shape was given up.
    bool CarregarImagem(dgr::Controle* c);
};
