// The C exports of the BacnetUdp package (the dialogs are in Dialogos.cpp).

#include "ExportaInterface.h"
#include "KyInterfaceBacnetUdp.h"

#include <cstdio>

using bacnetudp::KyInterfaceBacnetUdp;

KY_EXPORTA KyInterface* _CreateInterface() {
    try {
        return new KyInterfaceBacnetUdp();
    } catch (...) {
        return nullptr;
    }
}

KY_EXPORTA void _DestroyInterface(KyInterface* transporte) {
    try {
        delete transporte;
    } catch (...) {
    }
}

KY_EXPORTA const char* _GetInterfaceVersion() {
    return "1.05";
}
KY_EXPORTA const char* _GetInterfaceDescription() {
    return "BACnet/IP";
}

KY_EXPORTA void* _GetDefaultConfigs(int* tamanho) {
    std::uint8_t* b = modbus::NovoBloco(bacnetudp::kTamanhoBloco, tamanho);
    if (b != nullptr)
        bacnetudp::EscreverBloco(bacnetudp::Configuracao{}, b);
    return b;
}

KY_EXPORTA const char* _FormatAddress(unsigned endereco) {
    static char texto[16];
    std::snprintf(texto, sizeof texto, "%u", endereco);
    return texto;
}
