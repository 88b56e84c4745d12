/*
 * Edits a subscribe block through three module values: the topic, the highest QoS accepted and the
 * handling of retained messages. Carregar fills the fields from the block, and Aplicar checks the
 * topic and writes all three back. Both lists are stored by index.
 */
#include "TFrameMQTT_PropertyEditorSUB.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "LeituraEscritaModuloGenerica.h"
#include "ModuloMQTT.h"
#include "PaginaMQTT.h"
#include "TextoEquipamento.h"

namespace mqtt {

// The fields get their parent when their rows enter the form; their values come later, from
// Carregar.
TFrameMQTT_PropertyEditorSUB::TFrameMQTT_PropertyEditorSUB(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : PaginaCarregada(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameMQTT_PropertyEditorSUB"));
    resize(344, 107);
    editTopic_ = new QLineEdit;
    editTopic_->setObjectName(QStringLiteral("editTopic"));
    editTopic_->setToolTip(QStringLiteral("Defines MQTT topic to subscribe"));
    editTopic_->setAlignment(Qt::AlignCenter);
    comboMaxQOS_ = new QComboBox;
    comboMaxQOS_->setObjectName(QStringLiteral("comboMaxQOS"));
    comboMaxQOS_->setToolTip(QStringLiteral("Defines maximum QOS accepted."));
    // Each index equals its QoS number, so the order must not change.
    comboMaxQOS_->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    comboRetainHandling_ = new QComboBox;
    comboRetainHandling_->setObjectName(QStringLiteral("comboRetainHandling"));
    comboRetainHandling_->setToolTip(
        QStringLiteral("Defines how to handle with existing retained messages at time of subscription."));
    // The order follows the Retain Handling values 0, 1 and 2 of MQTT 5, as the index is stored
    // directly.
    comboRetainHandling_->addItems({QStringLiteral("Send retained messages"),
                                    QStringLiteral("Send if subscription does not exist"),
                                    QStringLiteral("Do not send")});
    auto* f = new QFormLayout(this);
    f->setLabelAlignment(Qt::AlignRight);
    f->addRow(QStringLiteral("Topic:"), editTopic_);
    f->addRow(QStringLiteral("Max QOS:"), comboMaxQOS_);
    f->addRow(QStringLiteral("Retain handling:"), comboRetainHandling_);
}

bool TFrameMQTT_PropertyEditorSUB::Carregar() {
    int qos = 0;
    int retencao = 0;
    // Both texts are converted before a field is set. An absent or out of range max_qos, such as
    // 5, gives 2, but a text that is no number ends the load.
    if (!ItemPagina(ValorPagina(*bloco_, "max_qos"), comboMaxQOS_->count(), 2, qos) ||
        !ItemPagina(ValorPagina(*bloco_, "retain_handling"), comboRetainHandling_->count(), 0, retencao))
        return false;
    editTopic_->setText(ValorPagina(*bloco_, "topic"));
    comboMaxQOS_->setCurrentIndex(qos);
    comboRetainHandling_->setCurrentIndex(retencao);
    return true;
}

bool TFrameMQTT_PropertyEditorSUB::Aplicar() {
    // Spaces alone count as empty, though an accepted topic is stored untrimmed.
    if (editTopic_->text().trimmed().isEmpty()) {
        AvisoPagina(this, QStringLiteral("Campo TOPIC não pode ficar vazio!"));
        return false;
    }
    // Comes before the writes, so a refused topic leaves all three stored values as they were.
    if (const QString erro = kit::RecusaTexto(QStringLiteral("Topic"), editTopic_->text()); !erro.isEmpty()) {
        AvisoPagina(this, erro);
        return false;
    }
    const QString m = Modulo();
    bloco_->SetValorParamModulo(m, QStringLiteral("topic"), editTopic_->text());
    bloco_->SetValorParamModulo(m, QStringLiteral("max_qos"), QString::number(comboMaxQOS_->currentIndex()));
    bloco_->SetValorParamModulo(m, QStringLiteral("retain_handling"),
                                QString::number(comboRetainHandling_->currentIndex()));
    return true;
}

} // namespace mqtt
