#pragma once

#include "TipoVar.h"

#include <QStringList>

// Value format of a link or line. Stored in drawings by name: never rename.
enum FormatoLink : int { lktNenhum = 0, lktBool = 1, lktInt = 2, lktReal = 3 };

// Side of a label's arrow tip and link point.
enum PosLabel : int { plbEsquerda = 0, plbDireita = 1 };

// Where a link writes its variable's name.
enum PosicaoTexto : int { ptxEsquerda = 0, ptxDireita = 1, ptxCima = 2, ptxBaixo = 3 };

inline const QStringList& NomesFormatoLink() {
    static const QStringList n{"lktNenhum", "lktBool", "lktInt", "lktReal"};
    return n;
}
inline const QStringList& NomesPosLabel() {
    static const QStringList n{"plbEsquerda", "plbDireita"};
    return n;
}
inline const QStringList& NomesPosicaoTexto() {
    static const QStringList n{"ptxEsquerda", "ptxDireita", "ptxCima", "ptxBaixo"};
    return n;
}

// Platform colour (0x00BBGGRR) of a format; lktNenhum is red.
inline int CorFormato(FormatoLink f) {
    switch (f) {
    case lktBool:
        return 0xFF7E00;
    case lktInt:
        return 0x36AF36;
    case lktReal:
        return 0xCC32CC;
    default:
        return 0x0000FF;
    }
}

inline FormatoLink FormatoDoTipo(int tipo) {
    switch (tipo) {
    case tvBit:
        return lktBool;
    case tvU8:
    case tvS8:
    case tvS16:
    case tvU16:
    case tvU32:
    case tvS32:
        return lktInt;
    case tvFloat:
        return lktReal;
    default:
        return lktNenhum;
    }
}
