/*
 * Adds the AD choice to the address page as a combo over three numeric codes. The block keeps the
 * code and the combo keeps a position, and kCodigos converts between them: Carregar searches it
 * for the stored code, AplicarMais indexes it with the chosen entry. The base values load first,
 * and a failure there stops the rest.
 */
#include "TFrPropertyEditorMPBUS_EPIV.h"

#include <QComboBox>
#include <QFormLayout>

#include "NumerosModulo.h"

namespace mpbus {

namespace {
// Same order as the combo's entries: entry 1 stands for code 16.
const int kCodigos[] = {4, 16, 17};
} // namespace

TFrPropertyEditorMPBUS_EPIV::TFrPropertyEditorMPBUS_EPIV(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                                         LeituraEscritaModuloGlobaisGenerica* globais)
    : TFrPropertyEditorMPBUS(bloco, dono, globais, 296, 283) {
    setObjectName(QStringLiteral("TFrPropertyEditorMPBUS_EPIV"));
    comboChoice_ = new QComboBox;
    comboChoice_->setObjectName(QStringLiteral("comboChoice"));
    comboChoice_->addItems({QStringLiteral("mV (4)"), QStringLiteral("Ohm range 850 .. 1600 (16)"),
                            QStringLiteral("Ohm range 200 .. 50k (17)")});
    comboChoice_->setCurrentIndex(-1);
    formulario_->addRow(QStringLiteral("AD Choice:"), comboChoice_);
}

bool TFrPropertyEditorMPBUS_EPIV::Carregar() {
    if (!TFrPropertyEditorMPBUS::Carregar())
        return false;
    qint64 codigo = 0;
    if (!kit::TextoParaInteiro(ValorModulo("AD_CHOICE"), codigo))
        return false;
    // Cleared first so that a code outside the table, such as the default 0, shows no choice.
    comboChoice_->setCurrentIndex(-1);
    for (int i = 0; i < 3; ++i)
        if (codigo == kCodigos[i])
            comboChoice_->setCurrentIndex(i);
    return true;
}

void TFrPropertyEditorMPBUS_EPIV::AplicarMais() {
    // With no entry chosen the stored code stays as it is: the build reports one it does not know.
    const int i = comboChoice_->currentIndex();
    EscreverModulo("AD_CHOICE", i >= 0 ? QString::number(kCodigos[i]) : ValorModulo("AD_CHOICE"));
}

} // namespace mpbus
