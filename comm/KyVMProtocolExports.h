#pragma once

// The C exports of the KyVMProtocol library. Apart from the class: `_CreateInterface` is also the
// name of an interface package's export (sdk/ContratoInterface.h), with another signature, so no
// unit may see both.

#include "KyVMProtocolClass.h"

extern "C" {
DRAVIK_VISIVEL const char* _GetModuleVersion();
DRAVIK_VISIVEL KyVMProtocolClass* _CreateInterface(KyInterface* transporte);
}
