/*
 * Edits the BACnet/IP configuration block in a form. The constructor ties each control to a
 * Configuracao field; LoadConfig and SaveConfig check pointer and size, then move the values
 * between block and controls.
 */
#include "TFormBacnetUdpConfig.h"

#include <QSpinBox>

namespace bacnetudp {

TFormBacnetUdpConfig::TFormBacnetUdpConfig(QWidget* dono)
    : KyInterfaceConfigDialog(dono, QStringLiteral("Configuração da Interface BACnet/IP"), LerBloco,
                              EscreverBloco) {
    Vincular(NovoSpin(QStringLiteral("Timeout:"), "spinTimeout", 300, 5000, 50), &Configuracao::TimeoutMs);
    Vincular(NovoSpin(QStringLiteral("Porta UDP Local:"), "spinPorta", 0, 65535), &Configuracao::PortaLocal);
    Vincular(NovoSpin(QStringLiteral("Retries:"), "spinRetries", 0, 5), &Configuracao::Tentativas);
    VincularInterfaceLocal(static_cast<int>(kMaxCaracteresInterface), &Configuracao::Interface);
    Mostrar(Configuracao{});
}

bool TFormBacnetUdpConfig::LoadConfig(const void* bloco, int tamanho) {
    // A refused block leaves the controls as they were.
    if (bloco == nullptr || tamanho != kTamanhoBloco)
        return false;
    Carregar(static_cast<const std::uint8_t*>(bloco));
    return true;
}

bool TFormBacnetUdpConfig::SaveConfig(void* bloco, int* tamanho) {
    // The caller sets *tamanho to the size of its buffer beforehand; anything but 136 is refused
    // and nothing is written.
    if (bloco == nullptr || tamanho == nullptr || *tamanho != kTamanhoBloco)
        return false;
    Salvar(static_cast<std::uint8_t*>(bloco));
    return true;
}

} // namespace bacnetudp
