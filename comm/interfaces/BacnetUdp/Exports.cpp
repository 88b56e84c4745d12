// The C exports of the BacnetUdp package (the dialogs are in Dialogos.cpp).

#include "ExportaInterface.h"
#include "KyInterfaceBacnetUdp.h"

KY_EXPORTS_INTERFACE(bacnetudp, KyInterfaceBacnetUdp, "1.05", "BACnet/IP")

DRAVIK_EXPORTA const char* _FormatAddress(unsigned endereco) {
    return exporta_interface::TextoNumero(endereco);
}
