// An equipment package of the tests: versions 1 to 3, a block of 8 + 2 * version bytes whose last
// byte is the sum of the others.
#include <cstdint>
#include <cstring>

#include "ContratoEquipamento.h"

namespace equip_teste {

int Tamanho(int versao) {
    return 8 + 2 * versao;
}
bool Suportada(int versao) {
    return versao >= 1 && versao <= 3;
}

std::uint8_t Soma(const std::uint8_t* b, int n) {
    std::uint8_t s = 0;
    for (int i = 0; i < n - 1; ++i)
        s = static_cast<std::uint8_t>(s + b[i]);
    return s;
}

} // namespace equip_teste

using namespace equip_teste;

DRAVIK_EXPORTA int _GetEquipVersion() {
    return 3;
}

DRAVIK_EXPORTA int _ConfigSize(unsigned int versaoPedida, int* tamanho) {
    const int versao = static_cast<int>(versaoPedida);
    if (versao == 99) { // an odd answer: a size and a code nobody has a message for
        *tamanho = 5;
        return 3;
    }
    if (versao == 98) { // a size no caller can allocate
        *tamanho = -4;
        return 0;
    }
    if (!Suportada(versao)) return 1;
    *tamanho = Tamanho(versao);
    return 0;
}

DRAVIK_EXPORTA int _GetDefaults(int versao, std::uint8_t* bloco, int tamanho) {
    if (versao == 7) return 3;
    if (!Suportada(versao)) return 1;
    if (tamanho != Tamanho(versao)) return 2;
    for (int i = 0; i < tamanho - 1; ++i)
        bloco[i] = static_cast<std::uint8_t>(versao * 16 + i);
    bloco[tamanho - 1] = Soma(bloco, tamanho);
    return 0;
}

DRAVIK_EXPORTA bool _EditConfigs(QWidget*, int versao, std::uint8_t* bloco, int tamanho) {
    if (!Suportada(versao) || tamanho != Tamanho(versao)) return false;
    bloco[0] = 0xEE;
    bloco[tamanho - 1] = Soma(bloco, tamanho);
    return true;
}

DRAVIK_EXPORTA int _ChangeVersion(int va, const std::uint8_t* antigo, int ta, int vn, std::uint8_t* novo, int tn) {
    if (!Suportada(va) || !Suportada(vn)) return 1;
    if (ta != Tamanho(va) || tn != Tamanho(vn)) return 2;
    if (antigo[ta - 1] != Soma(antigo, ta)) return 3;
    _GetDefaults(vn, novo, tn);
    std::memcpy(novo, antigo, static_cast<std::size_t>((ta < tn ? ta : tn) - 1));
    novo[tn - 1] = Soma(novo, tn);
    return 0;
}
