/*
 * Builds the gateway's configuration form by binding each control to a Configuracao field, then
 * shows the defaults, such as port 502 and 3000 ms.
 */
#include "TFormGatewayModbusTcpConfig.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>

namespace gatewaymodbustcp {

TFormGatewayModbusTcpConfig::TFormGatewayModbusTcpConfig(QWidget* dono)
    : FormularioConfig(dono, QStringLiteral("Interface Modbus TCP Gateway"), LerBloco, EscreverBloco) {
    // Kept in gateway_ because Validar needs this control again.
    gateway_ = Vincular(NovoIPv4(QStringLiteral("Endereço Gateway:"), "editGateway"), &Configuracao::Gateway);
    Vincular(NovoSpin(QStringLiteral("Porta:"), "spinPorta", 0, 65535), &Configuracao::Porta);
    Vincular(NovoSpin(QStringLiteral("Timeout:"), "spinTimeout", 500, 30000), &Configuracao::TimeoutMs);
    auto* manter = new QCheckBox(QStringLiteral("Manter conexão"), this);
    manter->setObjectName(QStringLiteral("checkManter"));
    campos_->addRow(QString(), manter);
    Vincular(manter, &Configuracao::ManterConexao);
    Mostrar(Configuracao{});
}

// Only the address is checked here; the spin boxes already hold their numbers within range.
bool TFormGatewayModbusTcpConfig::Validar() {
    return IPv4Valido(gateway_);
}

} // namespace gatewaymodbustcp
