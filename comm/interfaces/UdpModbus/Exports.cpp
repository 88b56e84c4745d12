// The C exports of the UdpModbus package.

#include "ExportaInterface.h"
#include "KyInterfaceUdpModbus.h"

#include <cstdio>

using udpmodbus::KyInterfaceUdpModbus;

KY_EXPORTA KyInterface* _CreateInterface() {
    try {
        return new KyInterfaceUdpModbus();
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

// The dialogs come with the package's forms; until then nothing is confirmed.
KY_EXPORTA bool _ShowConfigDialog(QWidget*, void*, int*) {
    return false;
}
KY_EXPORTA bool _ShowAddressDialog(QWidget*, unsigned*) {
    return false;
}

KY_EXPORTA const char* _GetInterfaceVersion() {
    return "1.03";
}
KY_EXPORTA const char* _GetInterfaceDescription() {
    return "Modbus UDP";
}

KY_EXPORTA void* _GetDefaultConfigs(int* tamanho) {
    std::uint8_t* b = modbus::NovoBloco(udpmodbus::kTamanhoBloco, tamanho);
    if (b != nullptr) udpmodbus::EscreverBloco(udpmodbus::Configuracao{}, b);
    return b;
}

KY_EXPORTA const char* _FormatAddress(unsigned endereco) {
    static char texto[16];
    std::snprintf(texto, sizeof texto, "%u.%u.%u.%u", (endereco >> 24) & 0xFFu, (endereco >> 16) & 0xFFu,
                  (endereco >> 8) & 0xFFu, endereco & 0xFFu);
    return texto;
}
