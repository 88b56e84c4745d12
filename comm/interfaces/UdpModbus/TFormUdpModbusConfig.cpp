#include "TFormUdpModbusConfig.h"

#include <QSpinBox>

namespace udpmodbus {

TFormUdpModbusConfig::TFormUdpModbusConfig(QWidget* dono)
    : FormularioConfig(dono, QStringLiteral("Configuração da Interface Modbus UDP"), LerBloco,
                       EscreverBloco) {
    Vincular(NovoSpin(QStringLiteral("Timeout:"), "spinTimeout", 100, 5000), &Configuracao::TimeoutMs);
    Vincular(NovoSpin(QStringLiteral("Porta UDP Local:"), "spinPorta", 0, 65535), &Configuracao::PortaLocal);
    VincularInterfaceLocal(static_cast<int>(kMaxCaracteresInterface), &Configuracao::Interface);
    Mostrar(Configuracao{});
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
