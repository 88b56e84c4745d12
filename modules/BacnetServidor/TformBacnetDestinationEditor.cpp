/*
 * Shows one notification destination in a fixed-size dialog and writes the fields back into the
 * same object when the user saves. The constructor builds the widgets and then calls Carregar; the
 * save button runs Salvar and closes, while cancelling leaves the object alone. The object is held
 * by pointer and must outlive the dialog. Hours are kept as hhmm numbers, days and transitions as
 * bits, and the recipient as either a device instance or an address.
 */
#include "TformBacnetDestinationEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "BotoesDialogo.h"
#include "EditInteiroCortado.h"
#include "KyBacnetDestination.h"
#include "TFrameBACSPropertyEditor.h"

namespace bacs {

namespace {

// What the field takes; a stored device instance may be any 32-bit number.
constexpr int kInstanciaDispositivoMaxima = 4194302;

// Hands back the same pointer with its own type, so a widget can be created, named and stored in
// one expression.
template <typename W> W* Nomeado(W* w, const char* nome) {
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Splits an hhmm number into hours and minutes: 2359 gives 23 and 59 and passes, while 1260 fails
// on its minutes and 2400 on its hours.
bool HoraValida(std::uint16_t hhmm) {
    return hhmm / 100 <= 23 && hhmm % 100 <= 59;
}

} // namespace

// To be asked before the dialog is built. QTimeEdit ignores an invalid QTime, so the field would
// stay at its earlier time and Salvar would write that over the stored hour.
bool TformBacnetDestinationEditor::PodeEditar(const KyBacnetDestination& d) {
    return HoraValida(d.fromTime) && HoraValida(d.toTime);
}

TformBacnetDestinationEditor::TformBacnetDestinationEditor(QWidget* dono, KyBacnetDestination* d)
    : QDialog(dono), destino(d) {
    setObjectName(QStringLiteral("TformBacnetDestinationEditor"));
    setWindowTitle(QStringLiteral("Alterar BacnetDestination"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));

    auto* dias = Nomeado(new QGroupBox(QStringLiteral("  Valid days  ")), "GroupBox1");
    auto* gd = new QGridLayout(dias);
    const char* const letras[] = {"2", "3", "4", "5", "6", "S", "D"};
    // The position in both tables is also the bit in validDays: checkSEG is bit 0 and checkDOM bit
    // 6. Reordering them would change which day a stored bit shows.
    const char* const nomes[] = {"checkSEG", "checkTER", "checkQUA", "checkQUI",
                                 "checkSEX", "checkSAB", "checkDOM"};
    for (int i = 0; i < 7; ++i) {
        gd->addWidget(new QLabel(QString::fromLatin1(letras[i])), 0, i, Qt::AlignCenter);
        checkDias_[i] = Nomeado(new QCheckBox, nomes[i]);
        // Disabled boxes still take part in Salvar, which reads back the state Carregar gave them.
        checkDias_[i]->setEnabled(false);
        gd->addWidget(checkDias_[i], 1, i, Qt::AlignCenter);
    }
    editFromTime_ = Nomeado(new QTimeEdit, "editFromTime");
    editToTime_ = Nomeado(new QTimeEdit, "editToTime");
    for (QTimeEdit* t : {editFromTime_, editToTime_}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        t->setEnabled(false);
    }
    auto* horas = new QHBoxLayout;
    horas->addWidget(editFromTime_);
    horas->addWidget(new QLabel(QStringLiteral("até")));
    horas->addWidget(editToTime_);
    gd->addLayout(horas, 2, 0, 1, 7);

    auto* recipiente = Nomeado(new QGroupBox(QStringLiteral("  Recipient  ")), "RadioGroup1");
    auto* gr = new QGridLayout(recipiente);
    radioDeviceID_ = Nomeado(new QRadioButton(QStringLiteral("Device ID")), "radioDeviceID");
    editDeviceID_ = Nomeado(new widgets::EditInteiroCortado, "editDeviceID");
    editDeviceID_->setRange(0, kInstanciaDispositivoMaxima);
    connect(editDeviceID_, &QSpinBox::valueChanged, this, [this] { deviceTocado_ = true; });
    radioGlobalBroadcast_ =
        Nomeado(new QRadioButton(QStringLiteral("Global broadcast")), "radioGlobalBroadcast");
    radioLocalBroadcast_ =
        Nomeado(new QRadioButton(QStringLiteral("Local broadcast")), "radioLocalBroadcast");
    radioNetworkBroadcast_ =
        Nomeado(new QRadioButton(QStringLiteral("Network broadcast")), "radioNetworkBroadcast");
    editNetwork_ = Nomeado(new widgets::EditInteiroCortado, "editNetwork");
    editNetwork_->setRange(1, 65535);
    editNetwork_->setValue(1);
    auto* radios = new QButtonGroup(this);
    for (QRadioButton* r :
         {radioDeviceID_, radioGlobalBroadcast_, radioLocalBroadcast_, radioNetworkBroadcast_}) {
        r->setEnabled(false);
        radios->addButton(r);
        // Runs when a button goes on or off, including when Carregar checks one, so both number
        // fields must already exist here.
        connect(r, &QRadioButton::toggled, this, [this] { UpdateRecipientGroup(); });
    }
    for (QSpinBox* s : {editDeviceID_, editNetwork_})
        s->setAlignment(Qt::AlignCenter);
    gr->addWidget(radioDeviceID_, 0, 0);
    gr->addWidget(editDeviceID_, 0, 1);
    gr->addWidget(radioGlobalBroadcast_, 1, 0);
    gr->addWidget(radioLocalBroadcast_, 2, 0);
    gr->addWidget(radioNetworkBroadcast_, 3, 0);
    gr->addWidget(editNetwork_, 3, 1);

    auto* outros = Nomeado(new QGroupBox(QStringLiteral("  Other  ")), "GroupBox2");
    auto* go = new QGridLayout(outros);
    editProcessID_ = Nomeado(new widgets::EditInteiroLongoCortado, "editProcessID");
    // The identifier uses the full unsigned 32-bit range, which the int of a QSpinBox cannot hold;
    // a double holds each of these whole numbers exactly.
    editProcessID_->setRange(0, 4294967295.0);
    editProcessID_->setAlignment(Qt::AlignCenter);
    checkConfirmed_ = Nomeado(new QCheckBox(QStringLiteral("Use confirmed notifications")), "checkConfirmed");
    checkConfirmed_->setEnabled(false);
    go->addWidget(Nomeado(new QLabel(QStringLiteral("Process ID:")), "StaticText9"), 0, 0);
    go->addWidget(editProcessID_, 0, 1);
    go->addWidget(checkConfirmed_, 1, 0, 1, 2);

    auto* transicoes = Nomeado(new QGroupBox(QStringLiteral("  Enabled transitions  ")), "GroupBox3");
    auto* gt = new QHBoxLayout(transicoes);
    checkToOffnormal_ = Nomeado(new QCheckBox(QStringLiteral("To-Offnormal")), "checkToOffnormal");
    checkToFault_ = Nomeado(new QCheckBox(QStringLiteral("To-Fault")), "checkToFault");
    checkToNormal_ = Nomeado(new QCheckBox(QStringLiteral("To-Normal")), "checkToNormal");
    gt->addWidget(checkToOffnormal_);
    gt->addWidget(checkToFault_);
    gt->addWidget(checkToNormal_);

    auto* botoes = widgets::BotoesDialogo(widgets::OrdemBotoes::CancelarAEsquerda, this);
    auto* cancelar =
        Nomeado(botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole), "BitBtn1");
    auto* salvar =
        Nomeado(botoes->addButton(QStringLiteral("Salvar"), QDialogButtonBox::AcceptRole), "BitBtn2");
    salvar->setDefault(true);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(salvar, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(dias);
    coluna->addWidget(recipiente);
    coluna->addWidget(transicoes);
    coluna->addWidget(outros);
    coluna->addWidget(botoes);
    setFixedSize(339, 449);
    // Comes last because it fills every widget created above.
    Carregar();
}

void TformBacnetDestinationEditor::Carregar() {
    for (int i = 0; i < 7; ++i)
        checkDias_[i]->setChecked((destino->validDays & (1u << i)) != 0);
    editFromTime_->setTime(QTime(destino->fromTime / 100, destino->fromTime % 100, 0, 0));
    // The end hour covers its whole last minute: 1730 becomes 17:30:59.999. Salvar reads hour and
    // minute only, so 1730 comes back.
    editToTime_->setTime(QTime(destino->toTime / 100, destino->toTime % 100, 59, 999));
    const KyBacnetRecipient& r = destino->recipient;
    if (r.kind == KyBacnetRecipient::kDispositivo) {
        // Filling the field must not count as a change by the user, which valueChanged would
        // record in deviceTocado_.
        const QSignalBlocker semAviso(editDeviceID_);
        // Limits the number before the cast to int, since a large 32-bit value would turn
        // negative. A stored 4194303 is shown as 4194302.
        editDeviceID_->setValue(
            static_cast<int>(std::min<std::uint32_t>(r.deviceInstance, kInstanciaDispositivoMaxima)));
        radioDeviceID_->setChecked(true);
    } else if (r.address.macLength == 0) {
        if (r.address.networkNumber == 65535)
            radioGlobalBroadcast_->setChecked(true);
        else if (r.address.networkNumber != 0) {
            editNetwork_->setValue(r.address.networkNumber);
            radioNetworkBroadcast_->setChecked(true);
        } else
            radioLocalBroadcast_->setChecked(true);
    }
    deviceTocado_ = false;
    // Needed when no button was checked above: no toggled signal has come then, and both number
    // fields would still be enabled.
    UpdateRecipientGroup();
    checkToOffnormal_->setChecked((destino->transitions & 1) != 0);
    checkToFault_->setChecked((destino->transitions & 2) != 0);
    checkToNormal_->setChecked((destino->transitions & 4) != 0);
    editProcessID_->setValue(destino->processIdentifier);
    checkConfirmed_->setChecked(destino->issueConfirmedNotifications);
}

// Switches both number fields off first, so that at most the one belonging to the checked button
// ends up enabled.
void TformBacnetDestinationEditor::UpdateRecipientGroup() {
    TFrameBACSPropertyEditor::Ativar(editDeviceID_, false);
    TFrameBACSPropertyEditor::Ativar(editNetwork_, false);
    if (radioDeviceID_->isChecked())
        TFrameBACSPropertyEditor::Ativar(editDeviceID_, true);
    else if (radioNetworkBroadcast_->isChecked())
        TFrameBACSPropertyEditor::Ativar(editNetwork_, true);
}

// Copies the fields into the destination without checking them; the ranges set in the constructor
// keep the numbers within their types.
void TformBacnetDestinationEditor::Salvar() {
    std::uint8_t dias = 0;
    // Builds the mask from zero: the first five boxes checked give 1 + 2 + 4 + 8 + 16 = 31.
    for (int i = 0; i < 7; ++i)
        if (checkDias_[i]->isChecked())
            dias |= static_cast<std::uint8_t>(1u << i);
    destino->validDays = dias;
    // Packs the time back into hhmm, so 18:30 becomes 18 * 100 + 30 = 1830.
    destino->fromTime =
        static_cast<std::uint16_t>(editFromTime_->time().hour() * 100 + editFromTime_->time().minute());
    destino->toTime =
        static_cast<std::uint16_t>(editToTime_->time().hour() * 100 + editToTime_->time().minute());
    KyBacnetRecipient& r = destino->recipient;
    if (radioDeviceID_->isChecked()) {
        // An untouched field may show a limited number, so the stored instance stays: 4194303,
        // shown as 4194302, is kept as 4194303. The kind is tested here before the next line
        // overwrites it, because an address recipient has no instance to keep.
        if (deviceTocado_ || r.kind != KyBacnetRecipient::kDispositivo)
            r.deviceInstance = static_cast<std::uint32_t>(editDeviceID_->value());
        r.kind = KyBacnetRecipient::kDispositivo;
    } else if (radioGlobalBroadcast_->isChecked()) {
        r.kind = KyBacnetRecipient::kEndereco;
        r.address.SetGlobalBroadcast();
    } else if (radioLocalBroadcast_->isChecked()) {
        r.kind = KyBacnetRecipient::kEndereco;
        r.address.SetLocalBroadcast();
    } else if (radioNetworkBroadcast_->isChecked()) {
        r.kind = KyBacnetRecipient::kEndereco;
        r.address.networkNumber = static_cast<std::uint16_t>(editNetwork_->value());
        // Zero length is what makes Carregar read the address as a broadcast and not as a single
        // station.
        r.address.macLength = 0;
    }
    // Uses the same bits that Carregar tests: To-Offnormal with To-Normal gives 1 | 4 = 5.
    destino->transitions = static_cast<std::uint8_t>((checkToOffnormal_->isChecked() ? 1 : 0) |
                                                     (checkToFault_->isChecked() ? 2 : 0) |
                                                     (checkToNormal_->isChecked() ? 4 : 0));
    destino->processIdentifier = static_cast<std::uint32_t>(editProcessID_->value());
    destino->issueConfirmedNotifications = checkConfirmed_->isChecked();
}

void TformBacnetDestinationEditor::BitBtn2Click() {
    // Saves before closing, so the destination is already up to date when the caller sees the
    // dialog accepted.
    Salvar();
    accept();
}

} // namespace bacs
