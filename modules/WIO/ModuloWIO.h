#pragma once

// The web I/O module's rules apart from its pages: the point kinds, a new point's defaults and the
// module table.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace wio {

inline constexpr const char* kId = "wio_";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "Web I/O", "1.01", 0xD6};

// One point kind: its text, its code in the table, the type word of its variable, its record
// length and the prefix of a new point's tag.
struct TipoPonto {
    const char* texto;
    int codigo;
    const char* tipoVar;
    int tamanho;
    const char* prefixoTag;
};

enum class Familia { BI, AIF, AII, BO, AOF, AOI };

// The kind of that text (exact), or null.
const TipoPonto* TipoPorTexto(const QString& texto);
Familia FamiliaDe(const TipoPonto& tipo);
// The kind the library block gives the point, or null.
const TipoPonto* TipoDoBloco(LeituraEscritaModuloGenerica& bloco);

// A float limit as the table takes it: a 32-bit float that the table's float text writes without
// an exponent (the assembler reads no exponent).
bool LimiteFloat(const QString& texto, float& valor);
// An integer limit: a signed 32-bit number.
bool LimiteInteiro(const QString& texto, qint32& valor);

// A new point: the next id of the project and the defaults of its kind.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, LeituraEscritaModuloGlobaisGenerica* globais);

// The source of __module_wio__table into `codigo`, or false with the error lines.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace wio
