// A module package whose static destructor writes its own data, as an object that clears a table at
// the program's end does. Linked to bind every symbol at its load, its data lies right after the
// part the loader protects once it has relocated.
#include <cstring>

#include "ContratoModulo.h"

namespace {

// Six pages of data of its own, not zero-filled.
char dados[6 * 4096] = {1};

struct Limpeza {
    ~Limpeza() { std::memset(dados, 0, sizeof dados); }
} limpeza;

} // namespace

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral("fimd");
    *descricao = QStringLiteral("Fim que escreve");
    *flags = 0;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return dados[0] != 0 ? "1.0" : "";
}
