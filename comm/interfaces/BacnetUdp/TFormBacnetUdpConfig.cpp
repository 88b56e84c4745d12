#include "TFormBacnetUdpConfig.h"

#include "KyInterfaceBacnetUdp.h"

#include <QComboBox>
#include <QSpinBox>

namespace bacnetudp {

TFormBacnetUdpConfig::TFormBacnetUdpConfig(QWidget* dono)
    : KyInterfaceConfigDialog(dono, QStringLiteral("Configuração da Interface BACnet/IP")) {
    timeout_ = NovoSpin(QStringLiteral("Timeout:"), "spinTimeout", 300, 5000, 50);
    porta_ = NovoSpin(QStringLiteral("Porta UDP Local:"), "spinPorta", 0, 65535);
    retries_ = NovoSpin(QStringLiteral("Retries:"), "spinRetries", 0, 5);
    interface_ = NovaInterfaceLocal(static_cast<int>(kMaxCaracteresInterface));
    const Configuracao padrao;
    timeout_->setValue(static_cast<int>(padrao.TimeoutMs));
    porta_->setValue(padrao.PortaLocal);
    retries_->setValue(padrao.Tentativas);
}

bool TFormBacnetUdpConfig::LoadConfig(const void* bloco, int tamanho) {
    if (bloco == nullptr || tamanho != kTamanhoBloco)
        return false;
    const Configuracao c = LerBloco(static_cast<const std::uint8_t*>(bloco));
    // A value beyond a control's range shows as the nearest limit.
    timeout_->setValue(static_cast<int>(std::min<std::uint32_t>(c.TimeoutMs, 5000)));
    porta_->setValue(c.PortaLocal);
    retries_->setValue(c.Tentativas);
    interface_->setEditText(QString::fromStdString(c.Interface));
    return true;
}

bool TFormBacnetUdpConfig::SaveConfig(void* bloco, int* tamanho) {
    if (bloco == nullptr || tamanho == nullptr || *tamanho != kTamanhoBloco)
        return false;
    Configuracao c;
    c.TimeoutMs = static_cast<std::uint32_t>(timeout_->value());
    c.PortaLocal = static_cast<std::uint16_t>(porta_->value());
    c.Tentativas = static_cast<std::uint8_t>(retries_->value());
    c.Interface = InterfaceLocal().value_or(QString()).toStdString();
    EscreverBloco(c, static_cast<std::uint8_t*>(bloco));
    return true;
}

} // namespace bacnetudp
static_assert(bacnetudp::kTamanhoBlocoConfig == bacnetudp::kTamanhoBloco);
