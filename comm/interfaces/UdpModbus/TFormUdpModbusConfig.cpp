#include "TFormUdpModbusConfig.h"

#include "KyInterfaceUdpModbus.h"

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

namespace udpmodbus {

namespace {
constexpr int kMaxCaracteresInterface = 64; // the terminating zero comes after
}

TFormUdpModbusConfig::TFormUdpModbusConfig(QWidget* dono)
    : FormularioInterface(dono, QStringLiteral("Configuração da Interface Modbus UDP")) {
    timeout_ = NovoSpin(QStringLiteral("Timeout:"), "spinTimeout", 100, 5000);
    porta_ = NovoSpin(QStringLiteral("Porta UDP Local:"), "spinPorta", 0, 65535);
    interface_ = NovaInterfaceLocal(kMaxCaracteresInterface);
    const Configuracao padrao;
    timeout_->setValue(static_cast<int>(padrao.TimeoutMs));
    porta_->setValue(padrao.PortaLocal);
}

void TFormUdpModbusConfig::Carregar(const std::uint8_t* bloco) {
    const Configuracao c = LerBloco(bloco);
    timeout_->setValue(static_cast<int>(std::min<std::uint32_t>(c.TimeoutMs, 5000)));
    porta_->setValue(c.PortaLocal);
    interface_->setEditText(QString::fromStdString(c.Interface));
}

void TFormUdpModbusConfig::Salvar(std::uint8_t* bloco) {
    Configuracao c;
    c.TimeoutMs = static_cast<std::uint32_t>(timeout_->value());
    c.PortaLocal = static_cast<std::uint16_t>(porta_->value());
    c.Interface = InterfaceLocal().value_or(QString()).toStdString();
    EscreverBloco(c, bloco);
}

TFormUdpModbusAddress::TFormUdpModbusAddress(QWidget* dono)
    : FormularioInterface(dono, QStringLiteral("Configurações de endereçamento")) {
    ip_ = NovoIPv4(QStringLiteral("Endereço IP:"), "editEndereco");
}

void TFormUdpModbusAddress::showEvent(QShowEvent* e) {
    ip_->setEnabled(true);
    // 0.0.0.0 is no controller's address: no address yet, and the user types one.
    if (Endereco == 0)
        ip_->clear();
    else
        ip_->DefinirValor(Endereco);
    FormularioInterface::showEvent(e);
}

bool TFormUdpModbusAddress::Validar() {
    return IPv4Valido(ip_);
}

void TFormUdpModbusAddress::hideEvent(QHideEvent* e) {
    // Only a cancelled form leaves with a text that is no whole address; the caller keeps its own.
    std::uint32_t ip = 0;
    Endereco = ip_->Valor(ip) ? ip : 0;
    FormularioInterface::hideEvent(e);
}

} // namespace udpmodbus
