// An interface package of the tests. Its configuration dialog adds 1 to every byte of the block
// and confirms; the build leaves out exports to make the incomplete packages, or makes one whose
// transport records what the program does with it (COM_TRANSPORTE).
#include <ContratoInterface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

DRAVIK_EXPORTA const char* _GetInterfaceVersion() {
    return "0.1";
}

#ifdef COM_TRANSPORTE
#include <string>

// What the program did with the package, in order, for the tests to read through _Registro.
static std::string registro;

namespace {

class TransporteRegistro : public KyInterface {
public:
    ~TransporteRegistro() override { registro += "destroi;"; }
    bool SetConfig(const void* bloco, int tamanho) override {
        registro += "config";
        for (int i = 0; bloco && i < tamanho; ++i)
            registro += ' ' + std::to_string(static_cast<const std::uint8_t*>(bloco)[i]);
        registro += ';';
        return true;
    }
    bool Open() override { return false; }
    bool Close() override { return true; }
    bool Transaction(unsigned, const std::uint8_t[], unsigned, std::uint8_t**, unsigned*) override {
        return false;
    }
    void FreeResponse(std::uint8_t*) override {}
    unsigned MaxBlockSize() override { return 64; }
    void TimeSync(unsigned) override {}
};

} // namespace

DRAVIK_EXPORTA const char* _Registro() {
    return registro.c_str();
}

DRAVIK_EXPORTA KyInterface* _CreateInterface() {
    registro += "cria;";
    return new TransporteRegistro;
}

DRAVIK_EXPORTA void _DestroyInterface(KyInterface* t) {
    delete t;
}
#elif !defined(SEM_CREATE)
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
#ifdef COM_TRANSPORTE
    registro += "dialogo;";
#endif
#ifdef TAMANHO_MAIOR
    *tamanho += 100;
#endif
    return true;
}
#endif
