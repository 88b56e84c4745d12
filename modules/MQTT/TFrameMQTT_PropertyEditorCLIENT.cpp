/*
 * Shows and edits the connection settings of an MQTT client block. The constructor builds the
 * fields, Carregar fills them from the block's module values, and Aplicar checks them and writes
 * them back. The will message has no stored flag of its own: a non-empty will_topic means it is
 * on, and both directions keep to that. Numbers that do not fit their field are kept as read in
 * the InteiroLido members, so that opening and applying the page does not alter them.
 */
#include "TFrameMQTT_PropertyEditorCLIENT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CampoAtivo.h"
#include "EditInteiroCortado.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloMQTT.h"
#include "PaginaMQTT.h"
#include "PaginaModulo.h"
#include "TextoEquipamento.h"

namespace mqtt {

namespace {

// Index of TLS 1.3 in comboTransport_, the fallback when the stored transport is absent or outside
// the list. It must follow that list if entries are added or moved.
constexpr int kTransporteMaisForte = 4;

// Hands back the pointer it was given with its own type, so a widget can be created, named and
// stored in one expression. Without `dica` no tooltip is set.
template <typename W> W* Nomeado(W* w, const char* nome, const char* dica = nullptr) {
    w->setObjectName(QLatin1String(nome));
    if (dica != nullptr)
        w->setToolTip(QString::fromUtf8(dica));
    return w;
}

// Builds the two will message intervals. The upper limit of 1000000 is the same one Carregar crops
// to, so the two have to change together.
QSpinBox* Segundos(const char* nome, const char* dica) {
    auto* e = Nomeado(new widgets::EditInteiroCortado, nome, dica);
    e->setRange(0, 1000000);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

} // namespace

// Only builds the page; no stored value is read here. The fields are created without a parent and
// get one when their rows enter the group layouts.
TFrameMQTT_PropertyEditorCLIENT::TFrameMQTT_PropertyEditorCLIENT(LeituraEscritaModuloGenerica* bloco,
                                                                 QWidget* dono)
    : PaginaCarregada(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameMQTT_PropertyEditorCLIENT"));
    resize(378, 547);
    comboProtocolVersion_ = Nomeado(new QComboBox, "comboProtocolVersion");
    // The position is translated, not stored: index 0 stands for the text "5" and index 1 for "4",
    // in both Carregar and Aplicar.
    comboProtocolVersion_->addItems({QStringLiteral("5.0"), QStringLiteral("3.1.1")});
    editServer_ = Nomeado(new QLineEdit, "editServer", "Configure broker/server address.");
    editServerPort_ = Nomeado(new widgets::EditInteiroCortado, "editServerPort",
                              "Configure broker/server TCP port to connect to.");
    editServerPort_->setRange(0, 65535);
    editServerPort_->setAlignment(Qt::AlignCenter);
    // Versions older than 1.2 stay listed so stored projects keep their choice.
    comboTransport_ = Nomeado(new QComboBox, "comboTransport", "Configure transport layer to be used.");
    // The index itself is what gets stored, so the order is part of the project format: 0 is TCP,
    // 3 is TLS 1.2. Aplicar also takes any index above 0 as TLS, so TCP must stay first.
    comboTransport_->addItems({QStringLiteral("TCP"), QStringLiteral("TLS 1.0"), QStringLiteral("TLS 1.1"),
                               QStringLiteral("TLS 1.2"), QStringLiteral("TLS 1.3")});
    editClientID_ =
        Nomeado(new QLineEdit, "editClientID", "Configure MQTT's client-id CONNECT packet option.");
    comboAuthMethod_ = Nomeado(new QComboBox, "comboAuthMethod",
                               "Select authentication method to use. Use \"MQTT user/pass\" to simple "
                               "authentication (without extended options).");
    // With a single entry, 0 is the only index in range; a stored auth_method of 2 loads as 0 and
    // is written back as 0.
    comboAuthMethod_->addItem(QStringLiteral("MQTT user/pass"));
    editUsername_ = Nomeado(new QLineEdit, "editUsername",
                            "MQTT username. Can be empty depending on authentication method selected.");
    editPassword_ = Nomeado(new QLineEdit, "editPassword",
                            "MQTT password. Can be empty depending on authentication method selected.");
    editPassword_->setEchoMode(QLineEdit::Password);
    checkWill_ =
        Nomeado(new QCheckBox(QStringLiteral("Will message  ")), "checkWill", "Enable will message.");
    editTopic_ = Nomeado(new QLineEdit, "editTopic", "Defines topic to publish will message.");
    editMessage_ = Nomeado(new QLineEdit, "editMessage", "Define will message payload (text format)");
    editWillDelay_ = Segundos("editWillDelay", "Define delay to publish will message after disconnection.");
    editWillExpiry_ = Segundos("editWillExpiry", "Configures will message expiry interval.");
    comboQOS_ = Nomeado(new QComboBox, "comboQOS",
                        "Configure quality of service to be used when publishing will message.");
    // Each entry stands at the index equal to its QoS number, which lets the index be stored
    // directly.
    comboQOS_->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    checkRetain_ = Nomeado(new QCheckBox(QStringLiteral("Retain")), "checkRetain",
                           "Define if will message must be retained in broker.");

    // Returns the group together with its form, since the rows go into the form while the group
    // itself goes into the page's column further down.
    auto grupo = [this](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        auto* f = new QFormLayout(g);
        f->setLabelAlignment(Qt::AlignRight);
        return std::make_pair(g, f);
    };
    auto [protocolo, fp] = grupo(QStringLiteral("  Protocol version  "));
    fp->addRow(QStringLiteral("MQTT:"), comboProtocolVersion_);
    auto [conexao, fc] = grupo(QStringLiteral("  Connection  "));
    fc->addRow(QStringLiteral("Server:"), editServer_);
    fc->addRow(QStringLiteral("Port:"), editServerPort_);
    fc->addRow(QStringLiteral("Transport:"), comboTransport_);
    auto [autenticacao, fa] = grupo(QStringLiteral("  Authentication  "));
    fa->addRow(QStringLiteral("Client ID:"), editClientID_);
    fa->addRow(QStringLiteral("Method:"), comboAuthMethod_);
    fa->addRow(QStringLiteral("Username:"), editUsername_);
    fa->addRow(QStringLiteral("Password:"), editPassword_);
    // This group has no title; the check box in its first row names it.
    auto [will, fw] = grupo(QString());
    fw->addRow(checkWill_);
    fw->addRow(QStringLiteral("Topic:"), editTopic_);
    fw->addRow(QStringLiteral("Message:"), editMessage_);
    fw->addRow(QStringLiteral("Delay (s):"), kit::ComUnidade(editWillDelay_, QStringLiteral("(s)")));
    fw->addRow(QStringLiteral("Expiry (s):"), kit::ComUnidade(editWillExpiry_, QStringLiteral("(s)")));
    fw->addRow(QStringLiteral("QOS:"), comboQOS_);
    fw->addRow(checkRetain_);
    auto* coluna = new QVBoxLayout(this);
    for (QGroupBox* g : {protocolo, conexao, autenticacao, will})
        coluna->addWidget(g);
    // The stretch takes the spare height, so the groups stay together at the top of a tall page.
    coluna->addStretch();
    // The clicked signal comes from the user only; setChecked does not emit it. Carregar therefore
    // has to call checkWillClick itself.
    connect(checkWill_, &QCheckBox::clicked, this, [this] { checkWillClick(); });
}

// The conversions of the connection numbers come before the first field is set, and those of the
// will message before its own fields are. A false return can thus leave the connection fields
// already filled.
bool TFrameMQTT_PropertyEditorCLIENT::Carregar() {
    qint64 porta = 0;
    int transporte = 0;
    int metodo = 0;
    // An absent port becomes 8883 and a stored 70000 is cropped to 65535, while a text that is no
    // number ends the load. Transport and method fall back to their defaults when out of range.
    if (!NumeroPagina(ValorPagina(*bloco_, "port"), 0, 65535, kPortaMQTTTLS, porta) ||
        !ItemPagina(ValorPagina(*bloco_, "transport"), comboTransport_->count(), kTransporteMaisForte,
                    transporte) ||
        !ItemPagina(ValorPagina(*bloco_, "auth_method"), comboAuthMethod_->count(), 0, metodo))
        return false;
    // Only the text "4" selects 3.1.1. An absent or different value shows 5.0.
    comboProtocolVersion_->setCurrentIndex(ValorPagina(*bloco_, "protocol") == QLatin1String("4") ? 1 : 0);
    editServer_->setText(ValorPagina(*bloco_, "server"));
    editServerPort_->setValue(static_cast<int>(porta));
    // Comes after setValue, so the stored text is recorded against a field that already shows its
    // number, cropped or not. An absent port has no text to keep.
    if (const QString lida = ValorPagina(*bloco_, "port"); !lida.isNull())
        portaLida_.Guardar(editServerPort_, lida);
    comboTransport_->setCurrentIndex(transporte);
    editClientID_->setText(ValorPagina(*bloco_, "client_id"));
    comboAuthMethod_->setCurrentIndex(metodo);
    editUsername_->setText(ValorPagina(*bloco_, "username"));
    editPassword_->setText(ValorPagina(*bloco_, "password"));

    const QString topico = ValorPagina(*bloco_, "will_topic");
    qint64 atraso = 0;
    qint64 expiracao = 0;
    int qos = 0;
    // The numbers of the will message are looked at only when there is a topic. Without one they
    // stay 0, and a malformed will_delay does not stop the page from loading.
    if (!topico.isEmpty() && (!NumeroPagina(ValorPagina(*bloco_, "will_delay"), 0, 1000000, 0, atraso) ||
                              !NumeroPagina(ValorPagina(*bloco_, "will_expiry"), 0, 1000000, 0, expiracao) ||
                              !ItemPagina(ValorPagina(*bloco_, "will_qos"), comboQOS_->count(), 0, qos)))
        return false;
    // The check box is derived from the topic. With no topic the other will fields are shown empty
    // or at zero, whatever the block still holds for them.
    checkWill_->setChecked(!topico.isEmpty());
    editTopic_->setText(topico);
    editMessage_->setText(topico.isEmpty() ? QString() : ValorPagina(*bloco_, "will_message"));
    editWillDelay_->setValue(static_cast<int>(atraso));
    editWillExpiry_->setValue(static_cast<int>(expiracao));
    // Values beyond the fields go back as read while untouched.
    if (const QString lido = ValorPagina(*bloco_, "will_delay"); !topico.isEmpty() && !lido.isNull())
        atrasoLido_.Guardar(editWillDelay_, lido);
    if (const QString lido = ValorPagina(*bloco_, "will_expiry"); !topico.isEmpty() && !lido.isNull())
        expiracaoLida_.Guardar(editWillExpiry_, lido);
    comboQOS_->setCurrentIndex(qos);
    checkRetain_->setChecked(!topico.isEmpty() &&
                             ValorPagina(*bloco_, "will_retain") == QLatin1String("true"));
    // Brings the fields into line with the check box just set, as no click has taken place.
    checkWillClick();
    return true;
}

void TFrameMQTT_PropertyEditorCLIENT::checkWillClick() {
    const bool ativo = checkWill_->isChecked();
    // The list type is spelled out because the fields are of different widget classes, from which
    // a common element type cannot be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{editTopic_, editMessage_, editWillDelay_,
                                                      editWillExpiry_, comboQOS_})
        kit::AtivarCampo(w, ativo);
    checkRetain_->setEnabled(ativo);
}

// All checks come before the first write, so a refused page leaves the block's values as they
// were. New checks belong above `escrever`.
bool TFrameMQTT_PropertyEditorCLIENT::Aplicar() {
    // Trimming serves the test only: a server of nothing but spaces is refused, but an accepted
    // text is written with the spaces it has.
    if (editServer_->text().trimmed().isEmpty()) {
        AvisoPagina(this, QStringLiteral("Campo SERVER não pode ficar vazio!"));
        return false;
    }
    const bool will = checkWill_->isChecked();
    // A topic is required here because an empty will_topic is the stored form of "no will
    // message"; accepting it would lose the user's choice on the next load.
    if (will && editTopic_->text().trimmed().isEmpty()) {
        AvisoPagina(this, QStringLiteral("Campo TOPIC não pode ficar vazio!"));
        return false;
    }
    std::vector<std::pair<QString, QString>> textos = {{QStringLiteral("Server"), editServer_->text()},
                                                       {QStringLiteral("Client ID"), editClientID_->text()},
                                                       {QStringLiteral("Username"), editUsername_->text()},
                                                       {QStringLiteral("Password"), editPassword_->text()}};
    // Texts left in the disabled will fields are not going to be stored, so they must not cause a
    // refusal either.
    if (will) {
        textos.emplace_back(QStringLiteral("Will Topic"), editTopic_->text());
        textos.emplace_back(QStringLiteral("Will Message"), editMessage_->text());
    }
    // RecusaTextos answers with the message to show; an empty answer means the texts are accepted.
    if (const QString erro = kit::RecusaTextos(textos); !erro.isEmpty()) {
        AvisoPagina(this, erro);
        return false;
    }
    // The well-known ports say which transport the broker expects there.
    const bool tls = comboTransport_->currentIndex() > 0;
    const int porta = editServerPort_->value();
    // Only the two well-known ports are matched against the transport. TLS 1.2 on 1883 is refused,
    // and so is TCP on 8883, but a port such as 1884 passes with either.
    if (tls && porta == kPortaMQTT) {
        AvisoPagina(this,
                    QStringLiteral("A porta %1 é a do MQTT sem TLS, mas o transporte escolhido é %2: use a "
                                   "porta %3 ou o transporte TCP.")
                        .arg(kPortaMQTT)
                        .arg(comboTransport_->currentText())
                        .arg(kPortaMQTTTLS));
        return false;
    }
    if (!tls && porta == kPortaMQTTTLS) {
        AvisoPagina(this,
                    QStringLiteral("A porta %1 é a do MQTT com TLS, mas o transporte escolhido é TCP: use a "
                                   "porta %2 ou um transporte TLS.")
                        .arg(kPortaMQTTTLS)
                        .arg(kPortaMQTT));
        return false;
    }
    const auto escrever = [this](const char* nome, const QString& valor) {
        bloco_->SetValorParamModulo(Modulo(), QLatin1String(nome), valor);
    };
    // These are the protocol level numbers of MQTT: 4 for version 3.1.1 and 5 for version 5.0.
    escrever("protocol",
             comboProtocolVersion_->currentIndex() == 1 ? QStringLiteral("4") : QStringLiteral("5"));
    escrever("server", editServer_->text());
    // Taken from portaLida_ and not from the spin box, so that a stored port the field had to crop
    // goes back unchanged while the user has not edited it.
    escrever("port", portaLida_.Texto(editServerPort_));
    escrever("transport", QString::number(comboTransport_->currentIndex()));
    escrever("client_id", editClientID_->text());
    escrever("auth_method", QString::number(comboAuthMethod_->currentIndex()));
    escrever("username", editUsername_->text());
    escrever("password", editPassword_->text());
    // With the will message off, its texts are written empty and its numbers as 0, which clears
    // earlier values from the block. The empty topic is what makes Carregar show the box unchecked
    // next time.
    escrever("will_topic", will ? editTopic_->text() : QString());
    escrever("will_message", will ? editMessage_->text() : QString());
    // Same rule as for the port: an untouched interval goes back as it was read. A stored 2000000
    // shows as 1000000 but is not replaced by it.
    escrever("will_delay", will ? atrasoLido_.Texto(editWillDelay_) : QStringLiteral("0"));
    escrever("will_expiry", will ? expiracaoLida_.Texto(editWillExpiry_) : QStringLiteral("0"));
    escrever("will_qos", QString::number(will ? comboQOS_->currentIndex() : 0));
    // The state of the disabled Retain box does not count: without a will message the result is
    // "false".
    escrever("will_retain",
             will && checkRetain_->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    return true;
}

} // namespace mqtt
