/*
 * Edits a publish block: its topic and message options, its publishing clock, and what depends on
 * the value format. The constructor builds the fields common to the formats; Carregar reads the
 * format, shows the matching change-of-value field or adds a payload editor, and keeps the format
 * in `formato_` so that Aplicar writes the matching parameter. Message options are module values,
 * while the clock and change settings are the block's own CFG_ parameters.
 */
#include "TFrameMQTT_PropertyEditorPUB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <cmath>

#include "CampoReal.h"
#include "EditInteiroCortado.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloMQTT.h"
#include "NumerosModulo.h"
#include "PaginaMQTT.h"
#include "PaginaModulo.h"
#include "Payload.h"
#include "TFrPayloadEditor.h"
#include "TextoEquipamento.h"

namespace mqtt {

namespace {

// Gives back the same pointer with its own type, so creation, naming and assignment fit in one
// expression.
template <typename W> W* Nomeado(W* w, const char* nome, const char* dica) {
    w->setObjectName(QLatin1String(nome));
    w->setToolTip(QString::fromUtf8(dica));
    return w;
}

// Does for the block's own parameters what ValorPagina does for the module's: null means absent,
// and a present value never comes back null.
QString Param(LeituraEscritaModuloGenerica& bloco, const char* nome) {
    QString v;
    if (!bloco.GetValorParam(QLatin1String(nome), v))
        return {};
    return v.isNull() ? QStringLiteral("") : v;
}

} // namespace

// The format is not known yet at this point, so the change-of-value fields for numbers and for
// bool are both created, and no payload editor is.
TFrameMQTT_PropertyEditorPUB::TFrameMQTT_PropertyEditorPUB(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : PaginaCarregada(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameMQTT_PropertyEditorPUB"));
    resize(416, 645);
    editTopic_ = Nomeado(new QLineEdit, "editTopic", "Configure MQTT Topic to publish.");
    editTopic_->setAlignment(Qt::AlignCenter);
    comboQOS_ = Nomeado(new QComboBox, "comboQOS", "Defines MQTT quality of service for this publish.");
    comboQOS_->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    // A whole number up to 2^32 - 1, which an int spin box cannot hold.
    editExpiry_ =
        Nomeado(new widgets::EditInteiroLongoCortado, "editExpiry", "Define MQTT's message expiry interval");
    // A double holds every whole number of this range exactly, so the conversions in Carregar and
    // Aplicar lose nothing.
    editExpiry_->setRange(0, 4294967295.0);
    editExpiry_->setAlignment(Qt::AlignCenter);
    checkRetain_ = Nomeado(new QCheckBox(QStringLiteral("Retain")), "checkRetain",
                           "Defines if publish message must be retained in broker");
    editRTCTime_ =
        Nomeado(new QTimeEdit, "editRTCTime",
                "Publish value at every hour/minute defined here. This is in sync with controller's RTC.");
    editRTCTime_->setDisplayFormat(QStringLiteral("HH:mm"));
    editRTCTime_->setAlignment(Qt::AlignCenter);
    editStartOffset_ =
        Nomeado(new widgets::EditInteiroCortado, "editStartOffset",
                "Define the start offset of publish time. If configured to publish every 1 hour "
                "and start offset is 30 minutes, then values will be published at 01:30, 02:30, ...");
    editStartOffset_->setRange(0, 60);
    // The same 60 that Carregar uses when CFG_RTCOFFSET is absent.
    editStartOffset_->setValue(60);
    editStartOffset_->setAlignment(Qt::AlignCenter);
    labelCOV_ = new QLabel(QStringLiteral("Value change:"));
    labelCOV_->setObjectName(QStringLiteral("labelCOV"));
    editCOVValue_ =
        Nomeado(new kit::CampoReal, "editCOVValue",
                "Define the minimum change of value that fires a publish. Use 0 to disable COV publishing.");
    editCOVValue_->setRange(0, 1e9);
    // This 1 is what the page shows when the block has no CFG_COV, because Carregar then leaves
    // the number alone.
    editCOVValue_->setValue(1);
    checkCOV_ = Nomeado(new QCheckBox(QStringLiteral("Enable COV")), "checkCOV",
                        "Enable publish by change ov input value");
    // Hidden until Carregar finds the bool format, where it takes the place of the number.
    checkCOV_->setVisible(false);

    auto* mqtt = new QGroupBox(QStringLiteral("  MQTT  "), this);
    auto* fm = new QFormLayout(mqtt);
    fm->setLabelAlignment(Qt::AlignRight);
    fm->addRow(QStringLiteral("Topic:"), editTopic_);
    fm->addRow(QStringLiteral("QOS:"), comboQOS_);
    fm->addRow(QStringLiteral("Expiry interval:"), kit::ComUnidade(editExpiry_, QStringLiteral("(s)")));
    fm->addRow(checkRetain_);
    auto* publicacao = new QGroupBox(QStringLiteral("  Publish  "), this);
    auto* fp = new QFormLayout(publicacao);
    fp->setLabelAlignment(Qt::AlignRight);
    fp->addRow(QStringLiteral("Time:"), kit::ComUnidade(editRTCTime_, QStringLiteral("(hour:minutes)")));
    fp->addRow(QStringLiteral("Start offset:"), kit::ComUnidade(editStartOffset_, QStringLiteral("minutos")));
    // One row holds both the number and the check box, since a format shows one of them at most.
    auto* cov = new QWidget;
    auto* lc = new QHBoxLayout(cov);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(editCOVValue_);
    lc->addWidget(checkCOV_);
    lc->addStretch();
    fp->addRow(labelCOV_, cov);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(mqtt);
    coluna->addWidget(publicacao);
    // Carregar inserts the payload editor ahead of this stretch by position, so items added to the
    // column change the index it needs.
    coluna->addStretch();
}

// Ends with false on the first text that cannot be converted. The numeric options and the time are
// tested before any field is set; the change value and the payload are tested after that.
bool TFrameMQTT_PropertyEditorPUB::Carregar() {
    bloco_->GetDefaultParamModulo(Modulo(), QStringLiteral("format"), formato_);
    int qos = 0;
    qint64 expiracao = 0;
    qint64 minutos = 0;
    qint64 atraso = 0;
    // Beyond the limits a number is cropped: an offset of 75 loads as 60. An absent offset also
    // gives 60, and an absent expiry gives 0.
    if (!ItemPagina(ValorPagina(*bloco_, "qos"), comboQOS_->count(), 0, qos) ||
        !NumeroPagina(ValorPagina(*bloco_, "expiry"), 0, 0xFFFFFFFF, 0, expiracao) ||
        !NumeroPagina(Param(*bloco_, "CFG_RTCOFFSET"), 0, 60, 60, atraso))
        return false;
    const QString rtc = Param(*bloco_, "CFG_RTCTIME");
    // The time is stored as minutes of the day, 0 to 1439. A text that is not accepted for that
    // range ends the load, and an absent one leaves 00:00.
    if (!rtc.isNull() && !kit::TextoParaInteiroEntre(rtc, 0, 24 * 60 - 1, minutos))
        return false;
    editTopic_->setText(ValorPagina(*bloco_, "topic"));
    comboQOS_->setCurrentIndex(qos);
    editExpiry_->setValue(static_cast<double>(expiracao));
    checkRetain_->setChecked(ValorPagina(*bloco_, "retain") == QLatin1String("true"));
    // A stored 90 gives hour 1 and minute 30, shown as 01:30. Aplicar does the reverse.
    editRTCTime_->setTime(QTime(static_cast<int>(minutos / 60), static_cast<int>(minutos % 60)));
    editStartOffset_->setValue(static_cast<int>(atraso));

    if (formato_ == QLatin1String("bool")) {
        labelCOV_->setVisible(false);
        editCOVValue_->setVisible(false);
        checkCOV_->setVisible(true);
        checkCOV_->setChecked(Param(*bloco_, "CFG_COVENABLED") == QLatin1String("1"));
    } else if (formato_ == QLatin1String("int") || formato_ == QLatin1String("float")) {
        const QString texto = Param(*bloco_, "CFG_COV");
        double valor = 1;
        if (!texto.isNull() && !kit::TextoParaReal(texto, valor))
            return false;
        // An int block shows no decimals and a float block one.
        editCOVValue_->SetCasas(formato_ == QLatin1String("int") ? 0 : 1);
        // The stored text is handed over as it stands, not the converted `valor`, which served
        // only to test it.
        if (!texto.isNull())
            editCOVValue_->SetTextoArmazenado(texto);
    } else if (formato_ == QLatin1String("payload")) {
        // A payload is published on its clock only: no change of a value to watch.
        labelCOV_->setVisible(false);
        editCOVValue_->setVisible(false);
        QString texto;
        QString erro;
        // Malformado ends the load. Lido fills the editor, Ilegivel shows the reason in it, and
        // any other outcome leaves it as created.
        const payload::LeituraPayload lido = payload::LerPayload(*bloco_, Modulo(), texto, &erro);
        if (lido == payload::LeituraPayload::Malformado)
            return false;
        // Created for the payload format only; the pointer stays null for the others, and Aplicar
        // tests it for that reason.
        payloadEditor_ = new payload::TFrPayloadEditor(this);
        payloadEditor_->setObjectName(QStringLiteral("payloadEditor"));
        // Position 2 is right after the MQTT and Publish groups and before the final stretch. The
        // cast relies on the constructor having given the page a QVBoxLayout.
        static_cast<QVBoxLayout*>(layout())->insertWidget(2, payloadEditor_, 1);
        if (lido == payload::LeituraPayload::Lido)
            payloadEditor_->SetPayload(texto);
        else if (lido == payload::LeituraPayload::Ilegivel)
            payloadEditor_->MostrarNaoLido(erro);
    }
    return true;
}

// Both checks come before the first write, so a refusal leaves the block unchanged.
bool TFrameMQTT_PropertyEditorPUB::Aplicar() {
    if (editTopic_->text().trimmed().isEmpty()) {
        AvisoPagina(this, QStringLiteral("Campo TOPIC não pode ficar vazio!"));
        return false;
    }
    // The payload is checked along with the topic. A block without an editor passes an empty text
    // in its place.
    if (const QString erro =
            kit::RecusaTextos({{QStringLiteral("Topic"), editTopic_->text()},
                               {QStringLiteral("Payload"),
                                payloadEditor_ != nullptr ? payloadEditor_->GetPayload() : QString()}});
        !erro.isEmpty()) {
        AvisoPagina(this, erro);
        return false;
    }
    const auto escrever = [this](const char* nome, const QString& valor) {
        bloco_->SetValorParamModulo(Modulo(), QLatin1String(nome), valor);
    };
    escrever("topic", editTopic_->text());
    escrever("qos", QString::number(comboQOS_->currentIndex()));
    // The cast matters: QString::number on a double keeps six significant digits by default and
    // would turn 4294967295 into 4.29497e+09.
    escrever("expiry", QString::number(static_cast<qint64>(editExpiry_->value())));
    escrever("retain", checkRetain_->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    const QTime t = editRTCTime_->time();
    // Hours and minutes go back to minutes of the day, so 01:30 is written as 90.
    bloco_->SetValorParam(QStringLiteral("CFG_RTCTIME"), QString::number(t.hour() * 60 + t.minute()));
    bloco_->SetValorParam(QStringLiteral("CFG_RTCOFFSET"), QString::number(editStartOffset_->value()));
    // Each format writes its own parameter and leaves the others alone. An int change value is cut
    // to a whole number, while a float goes out as the text its field supplies. The payload is
    // written as hex, and only if the editor says its text is to be stored; otherwise the stored
    // payload_data stays as it is.
    if (formato_ == QLatin1String("bool"))
        bloco_->SetValorParam(QStringLiteral("CFG_COVENABLED"),
                              checkCOV_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    else if (formato_ == QLatin1String("int"))
        bloco_->SetValorParam(QStringLiteral("CFG_COV"),
                              QString::number(static_cast<qint64>(std::trunc(editCOVValue_->value()))));
    else if (formato_ == QLatin1String("float"))
        bloco_->SetValorParam(QStringLiteral("CFG_COV"), editCOVValue_->TextoArmazenado());
    else if (payloadEditor_ != nullptr && payloadEditor_->TextoParaGravar())
        escrever("payload_data", payload::PayloadParaHex(payloadEditor_->GetPayload()));
    return true;
}

} // namespace mqtt
