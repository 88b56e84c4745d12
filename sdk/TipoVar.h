#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Windows1252.h"

// Variable type. The numbers are stored in files and images: never renumber.
// Unscoped on purpose: values read from files may lie outside the named ones.
enum TipoVar : std::uint8_t {
    tvBit = 0,
    tvU8 = 1,
    tvS8 = 2,
    tvS16 = 3,
    tvU16 = 4,
    tvU32 = 5,
    tvS32 = 6,
    tvFloat = 7,
    tvArray = 8,
    tvDynArray = 9,
    tvInvalido = 10, // also marks a parameter attribute
};

// Bytes a variable of the type takes: 1, 2 or 4 for the scalar types. Arrays take the size they
// are declared with, so 0 here, and so does what is no type (tvInvalido, values read from a file
// beyond the named ones): sums of sizes count them as nothing.
constexpr int TamanhoTipoVar(int tipo) noexcept {
    switch (tipo) {
    case tvBit:
    case tvU8:
    case tvS8:
        return 1;
    case tvS16:
    case tvU16:
        return 2;
    case tvU32:
    case tvS32:
    case tvFloat:
        return 4;
    default:
        return 0;
    }
}

// The integer values a variable of the type holds, the one range every dialog and the build check:
// for Array and DynArray one element, a byte, signed or not (-128..255, as `.db` takes it). None for
// Float and for what is no type.
struct FaixaInteiros {
    std::int64_t minimo, maximo;
};

constexpr std::optional<FaixaInteiros> FaixaTipoVar(int tipo) noexcept {
    switch (tipo) {
    case tvBit:
        return FaixaInteiros{0, 1};
    case tvU8:
        return FaixaInteiros{0, 255};
    case tvS8:
        return FaixaInteiros{-128, 127};
    case tvS16:
        return FaixaInteiros{-32768, 32767};
    case tvU16:
        return FaixaInteiros{0, 65535};
    case tvU32:
        return FaixaInteiros{0, 4294967295LL};
    case tvS32:
        return FaixaInteiros{-2147483648LL, 2147483647LL};
    case tvArray:
    case tvDynArray:
        return FaixaInteiros{-128, 255};
    default:
        return std::nullopt;
    }
}

// The type's name (UTF-8); `usuario` selects the user-facing column ("Bool", "Inteiro", "Real").
// Empty for values above tvInvalido.
constexpr std::string_view NomeTipoVar(int tipo, bool usuario) noexcept {
    constexpr std::string_view kInterno[] = {"Bit", "U8",    "S8",    "S16",      "U16",     "U32",
                                             "S32", "Float", "Array", "DynArray", "Inválido"};
    constexpr std::string_view kUsuario[] = {"Bool",    "U8",   "S8",    "S16",      "U16",     "U32",
                                             "Inteiro", "Real", "Array", "DynArray", "Inválido"};
    if (tipo < tvBit || tipo > tvInvalido)
        return {};
    return usuario ? kUsuario[tipo] : kInterno[tipo];
}

// The type a name gives, case-insensitive, in the selected column only; tvInvalido for any other.
inline TipoVar TipoVarPorNome(std::string_view nome, bool usuario) {
    const std::string n = win1252::MinusculasUtf8(nome);
    for (int t = tvBit; t <= tvInvalido; ++t)
        if (n == win1252::MinusculasUtf8(NomeTipoVar(t, usuario)))
            return static_cast<TipoVar>(t);
    return tvInvalido;
}
