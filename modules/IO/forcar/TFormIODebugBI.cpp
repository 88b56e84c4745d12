/*
 * Shows a binary input's state as two radio buttons and offers the chosen state as a single write.
 * The buttons, the forced flag and the error messages are handled by the base class.
 */
#include "TFormIODebugBI.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace io {

TFormIODebugBI::TFormIODebugBI(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug)
    : TFormIODebugBase(dono, debug, kForcadoBI, QStringLiteral("Forçar BI"), kErroForcarBI, kErroAutoBI) {
    setObjectName(QStringLiteral("TFormIODebugBI"));
    // Stays false when the read fails, so FALSE is then selected.
    bool valor = false;
    debug->LerBool(0, &valor);

    auto* grupo = new QGroupBox(QStringLiteral("  VAL  "), this);
    auto* radioFalse = new QRadioButton(QStringLiteral("FALSE"), grupo);
    radioFalse->setObjectName(QStringLiteral("radioFalse"));
    radioTrue_ = new QRadioButton(QStringLiteral("TRUE"), grupo);
    radioTrue_->setObjectName(QStringLiteral("radioTrue"));
    (valor ? radioTrue_ : radioFalse)->setChecked(true);
    auto* radios = new QHBoxLayout(grupo);
    radios->addWidget(radioFalse);
    radios->addWidget(radioTrue_);
    Montar(grupo);
}

// Only radioTrue_ is kept: the two buttons share a parent and exclude each other, so TRUE
// unchecked means FALSE.
std::vector<Escrita> TFormIODebugBI::EscritasValores() {
    const bool valor = radioTrue_->isChecked();
    return {[valor](LeituraEscritaModuloDebugGenerica& d) { return d.EscreverBool(0, valor); }};
}

} // namespace io
