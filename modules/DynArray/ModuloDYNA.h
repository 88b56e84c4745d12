#pragma once

// The dynamic array module's rules apart from its page: what a block's library definition says
// of its array, and the two values a count gives.

#include <QString>

#include "IdentidadeModulo.h"

class LeituraEscritaModuloGenerica;

namespace dynarray {

inline constexpr const char* kId = "dyna";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "DynArray", "1.00", 0x442};
inline constexpr const char* kMensagemCompilar = "Module DynArray doesn't need compilation!";

struct DefinicaoArray {
    QString parametro; // block parameter holding the element count
    QString array;     // the array variable
    int tamanhoElemento = 0;
    int minimo = 0;
    int maximo = 0;
    QString rotulo;
};

// The library definition and the instance's count. Throws std::runtime_error when a value is
// missing or no integer, or the limits cannot hold an array.
DefinicaoArray LerDefinicao(LeituraEscritaModuloGenerica& bloco);
int LerContagem(LeituraEscritaModuloGenerica& bloco, const DefinicaoArray& d);

// Sets the array's size to count × element size, then writes the count.
void GravarContagem(LeituraEscritaModuloGenerica& bloco, const DefinicaoArray& d, int contagem);

} // namespace dynarray
