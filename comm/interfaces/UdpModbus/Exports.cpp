// The C exports of the UdpModbus package.

#include "ExportaInterface.h"
#include "KyInterfaceUdpModbus.h"
#include "TFormUdpModbusConfig.h"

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

KY_EXPORTA bool _ShowConfigDialog(QWidget* dono, void* bloco, int* tamanho) {
    return kydialogos::MostrarConfig<udpmodbus::TFormUdpModbusConfig, std::uint8_t>(dono, bloco, tamanho,
                                                                                    udpmodbus::kTamanhoBloco);
}

KY_EXPORTA bool _ShowAddressDialog(QWidget* dono, unsigned* endereco) {
    return kydialogos::MostrarEndereco<udpmodbus::TFormUdpModbusAddress>(dono, endereco);
}

KY_EXPORTA const char* _GetInterfaceVersion() {
    return "1.03";
}
KY_EXPORTA const char* _GetInterfaceDescription() {
    return "Modbus UDP";
}

KY_EXPORTA void* _GetDefaultConfigs(int* tamanho) {
    std::uint8_t* b = modbus::NovoBloco(udpmodbus::kTamanhoBloco, tamanho);
    if (b != nullptr)
        udpmodbus::EscreverBloco(udpmodbus::Configuracao{}, b);
    return b;
}

KY_EXPORTA const char* _FormatAddress(unsigned endereco) {
    static char texto[16];
    std::snprintf(texto, sizeof texto, "%u.%u.%u.%u", (endereco >> 24) & 0xFFu, (endereco >> 16) & 0xFFu,
                  (endereco >> 8) & 0xFFu, endereco & 0xFFu);
    return texto;
}
