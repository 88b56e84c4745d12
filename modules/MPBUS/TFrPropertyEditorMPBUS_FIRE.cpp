/*
 * Adds two commands to the address page, kept as block parameters. Carregar turns the stored texts
 * into combo positions, ParametrosEscritos tells the base which parameters are about to be
 * written, and AplicarMais writes them once the base has checked them and saved the address.
 */
#include "TFrPropertyEditorMPBUS_FIRE.h"

#include <QComboBox>
#include <QFormLayout>

#include "LeituraEscritaModuloGenerica.h"

namespace mpbus {

namespace {
// Decimal texts in the order of the combo's entries, whose labels give them in hex: entry 1 is
// 0x61, which is 97.
const QStringList kTestes = {QStringLiteral("85"), QStringLiteral("97"), QStringLiteral("98"),
                             QStringLiteral("170")};
} // namespace

TFrPropertyEditorMPBUS_FIRE::TFrPropertyEditorMPBUS_FIRE(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                                         LeituraEscritaModuloGlobaisGenerica* globais)
    : TFrPropertyEditorMPBUS(bloco, dono, globais, 296, 283) {
    setObjectName(QStringLiteral("TFrPropertyEditorMPBUS_FIRE"));
    comboOpenCmd_ = new QComboBox;
    comboOpenCmd_->setObjectName(QStringLiteral("comboOpenCmd"));
    comboOpenCmd_->addItems({QStringLiteral("open (1)"), QStringLiteral("100% (7)")});
    comboTestRun_ = new QComboBox;
    comboTestRun_->setObjectName(QStringLiteral("comboTestRun"));
    comboTestRun_->addItems(
        {QStringLiteral("Start adaption (0x55)"), QStringLiteral("Start fire test run (0x61)"),
         QStringLiteral("Start free damper test (0x62)"), QStringLiteral("Start synchronisation (0xAA)")});
    comboOpenCmd_->setCurrentIndex(-1);
    comboTestRun_->setCurrentIndex(-1);
    formulario_->addRow(QStringLiteral("Open command:"), comboOpenCmd_);
    formulario_->addRow(QStringLiteral("TestRun command:"), comboTestRun_);
}

bool TFrPropertyEditorMPBUS_FIRE::Carregar() {
    if (!TFrPropertyEditorMPBUS::Carregar())
        return false;
    QString v;
    bloco_->GetValorParam(QStringLiteral("OPEN_CMD"), v);
    // Any text but "7" shows as "open (1)", so after loading this combo has a choice.
    comboOpenCmd_->setCurrentIndex(v == QLatin1String("7") ? 1 : 0);
    v.clear();
    bloco_->GetValorParam(QStringLiteral("TEST_CMD"), v);
    // indexOf gives -1 for a text not in the list, which leaves the combo without a choice.
    comboTestRun_->setCurrentIndex(static_cast<int>(kTestes.indexOf(v)));
    return true;
}

QStringList TFrPropertyEditorMPBUS_FIRE::ParametrosEscritos() const {
    QStringList nomes{QStringLiteral("OPEN_CMD")};
    // Must follow the same condition as the write in AplicarMais: with no test run chosen,
    // TEST_CMD is neither checked nor written, and its stored value stays.
    if (comboTestRun_->currentIndex() >= 0)
        nomes << QStringLiteral("TEST_CMD");
    return nomes;
}

void TFrPropertyEditorMPBUS_FIRE::AplicarMais() {
    bloco_->SetValorParam(QStringLiteral("OPEN_CMD"),
                          comboOpenCmd_->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("7"));
    if (comboTestRun_->currentIndex() >= 0)
        bloco_->SetValorParam(QStringLiteral("TEST_CMD"), kTestes.at(comboTestRun_->currentIndex()));
}

} // namespace mpbus
