// The C exports of the GatewayModbusTcp package.

#include "ExportaInterface.h"
#include "KyInterfaceGatewayModbusTcp.h"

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

// The dialogs come with the package's forms; until then nothing is confirmed.
KY_EXPORTA bool _ShowConfigDialog(QWidget*, void*, int*) {
    return false;
}
KY_EXPORTA bool _ShowAddressDialog(QWidget*, unsigned*) {
    return false;
}

KY_EXPORTA const char* _GetInterfaceVersion() {
    return "1.02";
}
KY_EXPORTA const char* _GetInterfaceDescription() {
    return "Modbus/TCP Gateway";
}

KY_EXPORTA void* _GetDefaultConfigs(int* tamanho) {
    std::uint8_t* b = modbus::NovoBloco(gatewaymodbustcp::kTamanhoBloco, tamanho);
    if (b != nullptr) gatewaymodbustcp::EscreverBloco(gatewaymodbustcp::Configuracao{}, b);
    return b;
}

KY_EXPORTA const char* _FormatAddress(unsigned endereco) {
    static char texto[12];
    std::snprintf(texto, sizeof texto, "%u", endereco);
    return texto;
}
