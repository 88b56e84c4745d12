#pragma once

#include <QDialog>

#include "Removivel.h"

class Diagrama;
class Projeto;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The execution order of an equipment project's blocks: every diagram with its blocks in list
// order; a block moves up or down within its diagram, applied to the diagram at once. Each move
// asks the gate as it happens: a build or a session may have begun, or the project gone, since the
// dialog opened.
class TFormOrdemBlocos : public QDialog {
public:
    TFormOrdemBlocos(QWidget* dono, Projeto* projeto);

    // The tree anew: one root per diagram (loaded when needed; a failed load ends the list there),
    // one child per block.
    void PreencherArvore();
    void btCimaClick();
    void btBaixoClick();

    // Text of a block's node: position from 1, " - ", library block's name, " (" id + 1 ")".
    static QString TextoBloco(const Diagrama& diagrama, int indice);

    QTreeWidget* vt = nullptr;
    QPushButton* btCima = nullptr;
    QPushButton* btBaixo = nullptr;
    QPushButton* btCriar = nullptr;

private:
    void vtChange(QTreeWidgetItem* no);
    void AjustarLargura();
    void Mover(int passo);
    Diagrama* DiagramaDoNo(const QTreeWidgetItem* no) const;

    RefRemovivel<Projeto> projeto_;
};
