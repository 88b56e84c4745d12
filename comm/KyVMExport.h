#pragma once

// What the KyVMProtocol library exports; everything else stays hidden.
#if defined(__GNUC__)
#define KY_VMPROTOCOL_API __attribute__((visibility("default")))
#else
#define KY_VMPROTOCOL_API
#endif
