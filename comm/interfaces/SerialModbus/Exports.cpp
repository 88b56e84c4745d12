// The C exports of the SerialModbus package.

#include "ExportaInterface.h"
#include "KyInterfaceSerialModbusSerial.h"
#include "TFormSerialModbusSerialConfig.h"

// Exposes the serial Modbus RTU interface and its two dialogs through the shared export macros,
// with addresses formatted as plain numbers.
KY_EXPORTS_INTERFACE(serialmodbus, KyInterfaceSerialModbusSerial, "1.06", "Modbus RTU (Serial)")

KY_EXPORTS_DIALOGOS(serialmodbus, TFormSerialModbusSerialConfig, TFormModbusSerialAddress)

DRAVIK_EXPORTA const char* _FormatAddress(unsigned endereco) {
    return exporta_interface::TextoNumero(endereco);
}
