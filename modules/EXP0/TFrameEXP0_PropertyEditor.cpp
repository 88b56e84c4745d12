/*
 * Lets the user bind a block to a slot and one of its channels and give the point a name. Carregar
 * fills the lists from the project's globals and the block's parameters, comboExpansaoChange
 * rebuilds the channel list whenever the slot changes, and Aplicar writes the result back to the
 * block. The block type, read once at construction, decides which channels are offered and makes
 * the page of a status block inert.
 */
#include "TFrameEXP0_PropertyEditor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "LeituraEscritaModuloGenerica.h"
#include "LeituraEscritaModuloGlobaisGenerica.h"
#include "ModuloEXP0.h"
#include "NumerosModulo.h"

namespace exp0 {

namespace {

const QString kModulo = QString::fromLatin1(kId);

// A block parameter holding a number; absent reads -1 (nothing chosen). False when it is no number.
bool ParamNumero(LeituraEscritaModuloGenerica& bloco, const char* nome, qint64& valor) {
    QString texto;
    valor = -1;
    if (!bloco.GetValorParam(QString::fromLatin1(nome), texto))
        return true;
    return kit::TextoParaInteiro(texto, valor);
}

} // namespace

// bloco is dereferenced to initialise tipo_, so it must not be null; globais may be null, which
// leaves the lists empty.
TFrameEXP0_PropertyEditor::TFrameEXP0_PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                                     LeituraEscritaModuloGlobaisGenerica* globais)
    : PaginaCarregada(dono), bloco_(bloco), globais_(globais), tipo_(LerTipo(*bloco)) {
    setObjectName(QStringLiteral("TFrameEXP0_PropertyEditor"));
    resize(250, 124);
    comboExpansao_ = new QComboBox;
    comboExpansao_->setObjectName(QStringLiteral("comboExpansao"));
    labelES_ = new QLabel;
    labelES_->setObjectName(QStringLiteral("labelES"));
    comboIO_ = new QComboBox;
    comboIO_->setObjectName(QStringLiteral("comboIO"));
    editName_ = new QLineEdit;
    editName_->setObjectName(QStringLiteral("editName"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Expansão:"), comboExpansao_);
    form->addRow(labelES_, comboIO_);
    form->addRow(QStringLiteral("Nome:"), editName_);
}

bool TFrameEXP0_PropertyEditor::Carregar() {
    if (tipo_ == QLatin1String("status")) {
        hide();
        return true;
    }
    const bool entrada = tipo_ == QLatin1String("ai") || tipo_ == QLatin1String("bi");
    labelES_->setText(entrada ? QStringLiteral("Entrada:") : QStringLiteral("Saida:"));
    for (int n = 0; n < kSlots && globais_ != nullptr; ++n) {
        QString modelo;
        // Each entry carries its slot number as data because positions shift: with slots 1 and 6
        // in use, position 1 is slot 6.
        if (globais_->GetGlobal(kModulo, QStringLiteral("model%1").arg(n), modelo) &&
            modelo != QLatin1String("0"))
            comboExpansao_->addItem(QStringLiteral("Expansão %1").arg(n), n);
    }
    qint64 expansao = -1;
    qint64 io = -1;
    if (!ParamNumero(*bloco_, "EXPANSAO", expansao) || !ParamNumero(*bloco_, "IO", io))
        return false;
    // Adding the first item selects it, so the index is set explicitly here; a stored slot that is
    // not listed ends as -1, no selection.
    comboExpansao_->setCurrentIndex(
        expansao >= 0 && expansao < kSlots ? comboExpansao_->findData(static_cast<int>(expansao)) : -1);
    // Called by hand before connecting, so the channels are filled once whatever the index was,
    // and are there when the IO position is checked against their count.
    comboExpansaoChange();
    connect(comboExpansao_, &QComboBox::currentIndexChanged, this, [this] { comboExpansaoChange(); });
    comboIO_->setCurrentIndex(io >= 0 && io < comboIO_->count() ? static_cast<int>(io) : -1);
    QString nome;
    bloco_->GetValorParamModulo(kModulo, QStringLiteral("NAME"), nome);
    editName_->setText(nome);
    return true;
}

void TFrameEXP0_PropertyEditor::comboExpansaoChange() {
    comboIO_->clear();
    if (comboExpansao_->currentIndex() < 0 || globais_ == nullptr)
        return;
    QString texto;
    qint64 modelo = 0;
    globais_->GetGlobal(kModulo, QStringLiteral("model%1").arg(comboExpansao_->currentData().toInt()), texto);
    if (kit::TextoParaInteiro(texto, modelo))
        comboIO_->addItems(Canais(static_cast<int>(modelo), tipo_));
    // addItems selects the first channel by itself; undoing that makes a newly chosen slot start
    // without a channel.
    comboIO_->setCurrentIndex(-1);
}

bool TFrameEXP0_PropertyEditor::Aplicar() {
    // The hidden page of a status block binds nothing.
    if (tipo_ == QLatin1String("status"))
        return true;
    // The slot number is saved, not the list position; with nothing selected both parameters
    // become -1 and the shown texts are empty.
    const int slot = comboExpansao_->currentIndex() >= 0 ? comboExpansao_->currentData().toInt() : -1;
    bloco_->SetValorParam(QStringLiteral("EXPANSAO"), QString::number(slot));
    bloco_->SetValorParam(QStringLiteral("IO"), QString::number(comboIO_->currentIndex()));
    bloco_->SetValorParamModulo(kModulo, QStringLiteral("NAME"), editName_->text());
    bloco_->SetValorParamModulo(kModulo, QStringLiteral("EXP_STR"), comboExpansao_->currentText());
    bloco_->SetValorParamModulo(kModulo, QStringLiteral("IO_STR"), comboIO_->currentText());
    return true;
}

} // namespace exp0
