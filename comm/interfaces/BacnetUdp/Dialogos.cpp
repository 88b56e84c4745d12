// The dialog exports of the BacnetUdp package.

#include "ExportaInterface.h"
#include "KyInterfaceBacnetUdp.h"
#include "TFormBacnetUdpAddress.h"
#include "TFormBacnetUdpConfig.h"

KY_EXPORTS_DIALOGOS(bacnetudp, TFormBacnetUdpConfig, TFormBacnetUdpAddress)
