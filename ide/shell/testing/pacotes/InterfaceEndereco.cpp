// An interface package of the shell's tests: its address dialog adds 10 to the address and
// confirms (CANCELA: cancels); its address text is "end <n>" (SEM_FORMATO: no such export).
#include <ContratoInterface.h>

#include <cstdio>

DRAVIK_EXPORTA const char* _GetInterfaceVersion() {
    return "0.1";
}

DRAVIK_EXPORTA bool _ShowAddressDialog(QWidget*, unsigned* endereco) {
#ifdef CANCELA
    (void)endereco;
    return false;
#else
    *endereco += 10;
    return true;
#endif
}

#ifndef SEM_FORMATO
DRAVIK_EXPORTA const char* _FormatAddress(unsigned endereco) {
    static char texto[32];
    std::snprintf(texto, sizeof texto, "end %u", endereco);
    return texto;
}
#endif
