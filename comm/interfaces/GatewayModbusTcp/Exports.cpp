// The C exports of the GatewayModbusTcp package.

#include "ExportaInterface.h"
#include "KyInterfaceGatewayModbusTcp.h"
#include "TFormGatewayModbusTcpConfig.h"

#include <cstdio>

using gatewaymodbustcp::KyInterfaceGatewayModbusTcp;

KY_EXPORTA KyInterface* _CreateInterface() {
    try {
        return new KyInterfaceGatewayModbusTcp();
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
    return kydialogos::MostrarConfig<gatewaymodbustcp::TFormGatewayModbusTcpConfig, std::uint8_t>(
        dono, bloco, tamanho, gatewaymodbustcp::kTamanhoBloco);
}

KY_EXPORTA bool _ShowAddressDialog(QWidget* dono, unsigned* endereco) {
    return kydialogos::MostrarEndereco<gatewaymodbustcp::TFormGatewayModbusTcpAddress>(dono, endereco);
}

KY_EXPORTA const char* _GetInterfaceVersion() {
    return "1.02";
}
KY_EXPORTA const char* _GetInterfaceDescription() {
    return "Modbus/TCP Gateway";
}

KY_EXPORTA void* _GetDefaultConfigs(int* tamanho) {
    std::uint8_t* b = modbus::NovoBloco(gatewaymodbustcp::kTamanhoBloco, tamanho);
    if (b != nullptr)
        gatewaymodbustcp::EscreverBloco(gatewaymodbustcp::Configuracao{}, b);
    return b;
}

KY_EXPORTA const char* _FormatAddress(unsigned endereco) {
    static char texto[12];
    std::snprintf(texto, sizeof texto, "%u", endereco);
    return texto;
}
