// An interface package of the tests. Its configuration dialog adds 1 to every byte of the block
// and confirms; the build leaves out exports to make the incomplete packages.
#include <ContratoInterface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

DRAVIK_EXPORTA const char* _GetInterfaceVersion() {
    return "0.1";
}

#ifndef SEM_CREATE
DRAVIK_EXPORTA KyInterface* _CreateInterface() {
    return nullptr;
}
#endif

#ifndef SEM_DEFAULTS
DRAVIK_EXPORTA void* _GetDefaultConfigs(int* tamanho) {
    static const std::uint8_t padrao[] = {0x10, 0x20, 0x30};
    void* bloco = std::malloc(sizeof padrao);
    if (bloco)
        std::memcpy(bloco, padrao, sizeof padrao);
    *tamanho = bloco ? static_cast<int>(sizeof padrao) : 0;
    return bloco;
}
#endif

#ifndef SEM_DIALOG
DRAVIK_EXPORTA bool _ShowConfigDialog(QWidget*, void* bloco, int* tamanho) {
    if (!bloco || !tamanho)
        return false;
    auto* b = static_cast<std::uint8_t*>(bloco);
    for (int i = 0; i < *tamanho; ++i)
        ++b[i];
#ifdef TAMANHO_MAIOR
    *tamanho += 100;
#endif
    return true;
}
#endif
