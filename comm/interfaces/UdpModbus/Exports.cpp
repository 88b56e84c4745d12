// The C exports of the UdpModbus package.

#include "ExportaInterface.h"
#include "KyInterfaceUdpModbus.h"
#include "TFormUdpModbusConfig.h"

#include <cstdio>

KY_EXPORTS_INTERFACE(udpmodbus, KyInterfaceUdpModbus, "1.03", "Modbus UDP")

KY_EXPORTS_DIALOGOS(udpmodbus, TFormUdpModbusConfig, TFormUdpModbusAddress)

DRAVIK_EXPORTA const char* _FormatAddress(unsigned endereco) {
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    // Four three-digit numbers, three dots and the terminating zero take exactly 16 bytes.
    static char texto[16];
    std::snprintf(texto, sizeof texto, "%u.%u.%u.%u", (endereco >> 24) & 0xFFu, (endereco >> 16) & 0xFFu,
                  (endereco >> 8) & 0xFFu, endereco & 0xFFu);
    return texto;
}
