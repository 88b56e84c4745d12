// The C exports of the GatewayModbusTcp package.

#include "ExportaInterface.h"
#include "KyInterfaceGatewayModbusTcp.h"
#include "TFormGatewayModbusTcpConfig.h"

// Exposes the Modbus/TCP gateway interface and its two dialogs through the shared export macros,
// and formats a controller's address as a plain number.
KY_EXPORTS_INTERFACE(gatewaymodbustcp, KyInterfaceGatewayModbusTcp, "1.02", "Modbus/TCP Gateway")

KY_EXPORTS_DIALOGOS(gatewaymodbustcp, TFormGatewayModbusTcpConfig, TFormGatewayModbusTcpAddress)

DRAVIK_EXPORTA const char* _FormatAddress(unsigned endereco) {
    return exporta_interface::TextoNumero(endereco);
}
