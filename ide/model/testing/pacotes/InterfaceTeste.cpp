// An interface package of the tests. Its configuration dialog adds 1 to every byte of the block
// and confirms; the build leaves out exports to make the incomplete packages, or makes one whose
// dialog confirms only when the program gave the block to a transport of its own first
// (COM_TRANSPORTE).
#include <ContratoInterface.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

DRAVIK_EXPORTA const char* _GetInterfaceVersion() {
    return "0.1";
}

#ifdef COM_TRANSPORTE
#include <vector>

// What the program did with the package: the transports alive and the last block one was given.
static int vivos = 0;
static std::vector<std::uint8_t> recebido;

namespace {

class TransporteRegistro : public KyInterface {
public:
    TransporteRegistro() { ++vivos; }
    ~TransporteRegistro() override { --vivos; }
    bool SetConfig(const void* bloco, int tamanho) override {
        const auto* b = static_cast<const std::uint8_t*>(bloco);
        recebido.assign(b, b + (bloco ? tamanho : 0));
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

DRAVIK_EXPORTA KyInterface* _CreateInterface() {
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
#ifdef COM_TRANSPORTE
    // Confirms only with one transport alive that was given this very block first.
    if (vivos != 1 || recebido != std::vector<std::uint8_t>(b, b + *tamanho))
        return false;
#endif
    for (int i = 0; i < *tamanho; ++i)
        ++b[i];

#ifdef TAMANHO_MAIOR
    *tamanho += 100;
#endif
    return true;
}
#endif
