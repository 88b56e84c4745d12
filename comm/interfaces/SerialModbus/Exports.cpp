// The C exports of the SerialModbus package.

#include "ExportaInterface.h"
#include "KyInterfaceSerialModbusSerial.h"
#include "TFormSerialModbusSerialConfig.h"

#include <cstdio>

KY_EXPORTS_INTERFACE(serialmodbus, KyInterfaceSerialModbusSerial, "1.06", "Modbus RTU (Serial)")

DRAVIK_EXPORTA bool _ShowConfigDialog(QWidget* dono, void* bloco, int* tamanho) {
    return kydialogos::MostrarConfig<serialmodbus::TFormSerialModbusSerialConfig, std::uint8_t>(
        dono, bloco, tamanho, serialmodbus::kTamanhoBloco);
}

DRAVIK_EXPORTA bool _ShowAddressDialog(QWidget* dono, unsigned* endereco) {
    return kydialogos::MostrarEndereco<serialmodbus::TFormModbusSerialAddress>(dono, endereco);
}

DRAVIK_EXPORTA const char* _FormatAddress(unsigned endereco) {
    static char texto[12];
    std::snprintf(texto, sizeof texto, "%u", endereco);
    return texto;
}
