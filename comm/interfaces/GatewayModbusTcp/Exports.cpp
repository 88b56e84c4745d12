// The C exports of the GatewayModbusTcp package.

#include "ExportaInterface.h"
#include "KyInterfaceGatewayModbusTcp.h"
#include "TFormGatewayModbusTcpConfig.h"

#include <cstdio>

KY_EXPORTS_INTERFACE(gatewaymodbustcp, KyInterfaceGatewayModbusTcp, "1.02", "Modbus/TCP Gateway")

DRAVIK_EXPORTA bool _ShowConfigDialog(QWidget* dono, void* bloco, int* tamanho) {
    return kydialogos::MostrarConfig<gatewaymodbustcp::TFormGatewayModbusTcpConfig, std::uint8_t>(
        dono, bloco, tamanho, gatewaymodbustcp::kTamanhoBloco);
}

DRAVIK_EXPORTA bool _ShowAddressDialog(QWidget* dono, unsigned* endereco) {
    return kydialogos::MostrarEndereco<gatewaymodbustcp::TFormGatewayModbusTcpAddress>(dono, endereco);
}

DRAVIK_EXPORTA const char* _FormatAddress(unsigned endereco) {
    static char texto[12];
    std::snprintf(texto, sizeof texto, "%u", endereco);
    return texto;
}
