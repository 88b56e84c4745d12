#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

namespace bacs {

class KyBacnetDestination;

// Edits one destination in place: its transitions, process identifier and the device instance or
// network of the recipient it already has. Days, hours, recipient kind and confirmation are shown
// only.
class TformBacnetDestinationEditor : public QDialog {
public:
    // A destination whose hours are no time of day cannot be shown.
    static bool PodeEditar(const KyBacnetDestination& destino);

    TformBacnetDestinationEditor(QWidget* dono, KyBacnetDestination* destino);

    void Carregar();
    void Salvar();

private:
    void UpdateRecipientGroup();
    void BitBtn2Click();

    KyBacnetDestination* destino;
    QCheckBox* checkDias_[7];
    QTimeEdit* editFromTime_;
    QTimeEdit* editToTime_;
    QRadioButton* radioDeviceID_;
    QSpinBox* editDeviceID_;
    // A stored instance beyond the field's limit is written back as it was unless the user changes it.
    bool deviceTocado_ = false;
    QRadioButton* radioGlobalBroadcast_;
    QRadioButton* radioLocalBroadcast_;
    QRadioButton* radioNetworkBroadcast_;
    QSpinBox* editNetwork_;
    QCheckBox* checkToOffnormal_;
    QCheckBox* checkToFault_;
    QCheckBox* checkToNormal_;
    QDoubleSpinBox* editProcessID_;
    QCheckBox* checkConfirmed_;
};

} // namespace bacs
