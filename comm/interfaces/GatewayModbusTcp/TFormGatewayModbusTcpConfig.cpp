#include "TFormGatewayModbusTcpConfig.h"

#include "KyInterfaceGatewayModbusTcp.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace gatewaymodbustcp {

TFormGatewayModbusTcpConfig::TFormGatewayModbusTcpConfig(QWidget* dono)
    : FormularioInterface(dono, QStringLiteral("Interface Modbus TCP Gateway")) {
    gateway_ = NovoIPv4(QStringLiteral("Endereço Gateway:"), "editGateway");
    porta_ = NovoSpin(QStringLiteral("Porta:"), "spinPorta", 0, 65535);
    timeout_ = NovoSpin(QStringLiteral("Timeout:"), "spinTimeout", 500, 30000);
    manter_ = new QCheckBox(QStringLiteral("Manter conexão"), this);
    manter_->setObjectName(QStringLiteral("checkManter"));
    campos_->addRow(QString(), manter_);
    const Configuracao padrao;
    gateway_->DefinirValor(padrao.Gateway);
    porta_->setValue(padrao.Porta);
    timeout_->setValue(static_cast<int>(padrao.TimeoutMs));
    manter_->setChecked(padrao.ManterConexao);
}

void TFormGatewayModbusTcpConfig::Carregar(const std::uint8_t* bloco) {
    const Configuracao c = LerBloco(bloco);
    gateway_->DefinirValor(c.Gateway);
    porta_->setValue(c.Porta);
    timeout_->setValue(static_cast<int>(std::min<std::uint32_t>(c.TimeoutMs, 30000)));
    manter_->setChecked(c.ManterConexao);
}

bool TFormGatewayModbusTcpConfig::Validar() {
    return IPv4Valido(gateway_);
}

void TFormGatewayModbusTcpConfig::Salvar(std::uint8_t* bloco) {
    Configuracao c = LerBloco(bloco);
    std::uint32_t gateway = 0;
    c.Gateway = gateway_->Valor(gateway) ? gateway : 0;
    c.Porta = static_cast<std::uint16_t>(porta_->value());
    c.TimeoutMs = static_cast<std::uint32_t>(timeout_->value());
    c.ManterConexao = manter_->isChecked();
    EscreverBloco(c, bloco);
}

} // namespace gatewaymodbustcp
