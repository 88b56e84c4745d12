#pragma once

#include <string>

#include "DiretivaReferenciasObj.h"
#include "Exporta.h"
#include "TipoVar.h"

// A variable of a source, and the conversions between variable types, names and sizes that the
// IDE uses wherever it shows, reads or sizes a type. Texts are UTF-8.
class DRAVIK_VISIVEL VarObj : public DiretivaReferenciasObj {
public:
    VarObj(std::string nome, TipoVar tipo, bool importado, unsigned valor, unsigned tamanho);
    ~VarObj();

    // The type's name; `nomesUsuario` selects the user-facing column ("Bool", "Inteiro", "Real").
    // Empty for values above 10.
    static std::string GetNomePorTipo(TipoVar tipo, bool nomesUsuario);
    // Case-insensitive; a name not in the selected column gives tvInvalido.
    static TipoVar GetTipoPorNome(const std::string& nome, bool nomesUsuario);
    // 1, 2 or 4 for the scalar types, -1 for tvInvalido, 0 for arrays and unknown values.
    static int GetTamanhoPorTipo(TipoVar tipo);

    std::uint8_t tipo;
    std::uint32_t tamanho;
};
