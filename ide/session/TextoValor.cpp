#include "TextoValor.h"

#include <Textos.h>

QString TextoReal(double valor) {
    return QString::number(valor, 'f', 1).replace('.', ',');
}

QString TextoValor(const VarVariant& valor) {
    switch (valor.tipo) {
    case VarVariant::kBool:
        return valor.GetBool() ? "T" : "F";
    case VarVariant::kInteiro:
        return QString::number(valor.GetInteiro());
    case VarVariant::kReal:
        return TextoReal(valor.GetReal());
    case VarVariant::kErro:
        return Texto(textos::kValorErro);
    default:
        return {};
    }
}
