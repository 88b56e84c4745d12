#pragma once

#include <functional>

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QTreeWidget;

namespace lint {

// The linearization block's page: its points as rows IN, OUT in ascending IN.
class TFrameLINTPropertyEditor : public TFrameModuloGenerico {
public:
    TFrameLINTPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Aplicar() override;

    // "Add": asks for a pair and inserts it in order of IN.
    void BitBtn1Click();
    // "Remove": deletes the selected row.
    void BitBtn2Click();
    // The rows as stored: "IN=OUT" each.
    QStringList Linhas() const;

    // Asks the user for a pair; the pair dialog by default, replaced by tests.
    std::function<bool(QString& in, QString& out)> pedirPar;

    QTreeWidget* ListaValores;

private:
    LeituraEscritaModuloGenerica* bloco_;
};

} // namespace lint
