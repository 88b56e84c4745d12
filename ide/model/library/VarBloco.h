#pragma once

#include <cstdint>
#include <stdexcept>

#include <QString>

#include "TipoVar.h"

// Raised where the platform raises its conversion error: a text that is no number.
class ErroConversao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TipoVarBloco : std::uint8_t {
    tvbEntrada = 0,
    tvbInterna = 1,
    tvbParametro = 2,
    tvbConfiguracao = 3,
    tvbAcumulador = 4,
};

// A variable of a block definition.
class VarBloco {
public:
    QString nome;
    std::uint8_t tipo_var = tvBit;
    std::uint8_t tipo_var_bloco = tvbEntrada;
    QString vdefault;
    int tam_array = -1;
    QString debug_as;

    VarBloco(const QString& nome, std::uint8_t tipo_var, std::uint8_t tipo_var_bloco, const QString& vdefault,
             int tam_array, const QString& debug_as);
    virtual ~VarBloco() = default;
    VarBloco(const VarBloco&) = default;
    VarBloco& operator=(const VarBloco&) = default;

    bool EhArray() const { return tipo_var == tvArray || tipo_var == tvDynArray; }
};

// A parameter: a variable with optional limits (empty: none).
class ParamBloco : public VarBloco {
public:
    QString min;
    QString max;

    ParamBloco(const QString& nome, std::uint8_t tipo_var);

    void SetLimites(const QString& minimo, const QString& maximo);
    // S32 and Float values must lie within the limits; other types are always valid. Raises
    // ErroConversao when the value or a non-empty limit is no number.
    bool ValorValido(const QString& valor) const;
};

class ConfigBloco : public ParamBloco {
public:
    ConfigBloco(const QString& nome, std::uint8_t tipo_var, int tam_array, const QString& debug_as);
};

class AcumuladorBloco : public VarBloco {
public:
    AcumuladorBloco(const QString& nome, std::uint8_t tipo_var, int tam_array);
};
