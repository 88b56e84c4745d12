// The C exports of the SerialModbus package.

#include "ExportaInterface.h"
#include "KyInterfaceSerialModbusSerial.h"
#include "TFormSerialModbusSerialConfig.h"

#include <cstdio>

using serialmodbus::KyInterfaceSerialModbusSerial;

KY_EXPORTA KyInterface* _CreateInterface() {
    try {
        return new KyInterfaceSerialModbusSerial();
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
    return kydialogos::MostrarConfig<serialmodbus::TFormSerialModbusSerialConfig, std::uint8_t>(
        dono, bloco, tamanho, serialmodbus::kTamanhoBloco);
}

KY_EXPORTA bool _ShowAddressDialog(QWidget* dono, unsigned* endereco) {
    return kydialogos::MostrarEndereco<serialmodbus::TFormModbusSerialAddress>(dono, endereco);
}

KY_EXPORTA const char* _GetInterfaceVersion() {
    return "1.06";
}
KY_EXPORTA const char* _GetInterfaceDescription() {
    return "Modbus RTU (Serial)";
}

KY_EXPORTA void* _GetDefaultConfigs(int* tamanho) {
    std::uint8_t* b = modbus::NovoBloco(serialmodbus::kTamanhoBloco, tamanho);
    if (b != nullptr)
        serialmodbus::EscreverBloco(serialmodbus::Configuracao{}, b);
    return b;
}

KY_EXPORTA const char* _FormatAddress(unsigned endereco) {
    static char texto[12];
    std::snprintf(texto, sizeof texto, "%u", endereco);
    return texto;
}
