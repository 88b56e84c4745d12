#pragma once

#include <functional>

#include "ContratoModulo.h"
#include "TFrameModuloGenerico.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace snms {

// The module window: the project's objects by OID, their page on double-click, and the MIB.
class TFrameSNMSMainEditor : public TFrameModuloGenerico {
public:
    TFrameSNMSMainEditor(ListaBlocosModulo* blocos, QWidget* dono, NotificacaoModulo* aoModificar);

    bool Aplicar() override { return true; }
    void Carregar();
    // The object page of a row in a modal dialog; applied and reloaded when it closes with OK.
    void EditarLinha(QTreeWidgetItem* linha);
    void GerarMIB();

    // Where the MIB goes: the save dialog, replaceable by tests. Empty: cancelled.
    std::function<QString()> escolherArquivo;
    // Called with the dialog just built, before it runs: tests answer it.
    std::function<void(QDialog&)> aoAbrirDialogo;

private:
    ListaBlocosModulo* blocos_;
    NotificacaoModulo* aoModificar_;
    QTreeWidget* vt_;
};

} // namespace snms
