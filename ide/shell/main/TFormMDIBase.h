#pragma once

#include <QMdiSubWindow>

#include "JanelaDocumento.h"

class ComponenteProjeto;

// Base of the document editor windows: binds the window to its document, which holds it as its
// editor while it is open, and asks to save a changed document of a block project on closing.
class TFormMDIBase : public QMdiSubWindow, public JanelaDocumento {
public:
    // Takes the document's name as caption and loads the document when not loaded yet; a failed
    // load leaves Falhou() true and the window is given up by its maker.
    TFormMDIBase(QWidget* dono, ComponenteProjeto* componente);
    ~TFormMDIBase() override;

    ComponenteProjeto* GetComponente() const { return componente_; }
    bool Falhou() const { return falhou_; }

    void SetTitulo(const QString& titulo) override { setWindowTitle(titulo); }
    void TrazerParaFrente() override;
    // Shown unless closed or hidden: a tab behind another still counts.
    bool Visivel() const override { return !isHidden(); }

    // The close decision of a block project's document; false keeps the window. An equipment
    // project's editors decide themselves (true here).
    bool FormClose();
    // Whether the edits the user declined to save may go now; false keeps the window open.
    virtual bool PodeDescartar() { return true; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    ComponenteProjeto* componente_;
    bool falhou_ = false;
};
