// The dialog exports of the BacnetUdp package.

#include "ExportaInterface.h"
#include "KyInterfaceBacnetUdp.h"
#include "TFormBacnetUdpAddress.h"
#include "TFormBacnetUdpConfig.h"

DRAVIK_EXPORTA bool _ShowConfigDialog(QWidget* dono, void* bloco, int* tamanho) {
    return kydialogos::MostrarConfig<bacnetudp::TFormBacnetUdpConfig, std::uint8_t>(dono, bloco, tamanho,
                                                                                    bacnetudp::kTamanhoBloco);
}

DRAVIK_EXPORTA bool _ShowAddressDialog(QWidget* dono, unsigned* endereco) {
    return kydialogos::MostrarEndereco<bacnetudp::TFormBacnetUdpAddress>(dono, endereco);
}
