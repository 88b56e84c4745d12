#pragma once

// The SNMP agent module's rules apart from its pages and dialogs: object kinds, a new block's
// defaults and names, the module table and the MIB text.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace snms {

inline constexpr const char* kId = "snms";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "SNMP Slave", "1.01", 0x1F7};

enum class Familia { Bit, Int, Float };

// One object kind: its "type" text, its code in the table, its family, whether it takes a value
// from the network (in and cfg), its label in the editor, and where its value and forced flag
// lie in the block's data while debugging (-1: no debug dialog).
struct TipoObjeto {
    const char* texto;
    int codigo;
    Familia familia;
    bool escrita;
    const char* rotulo;
    int offsetValor;
    int offsetForcado;
};

// The kind of that text (exact), or null.
const TipoObjeto* TipoPorTexto(const QString& texto);
// The library's "type" of the block, empty when it has none.
QString TipoDoBloco(LeituraEscritaModuloGenerica& bloco);
QString ValorModulo(LeituraEscritaModuloGenerica& bloco, const char* nome, bool* achou = nullptr);
const char* TipoDeclarado(Familia f);
bool TemFaixa(const TipoObjeto& t);
// A range text ("MIN", "MAX") of a kind with a range as the table takes it: its first "," read as
// ".", then a 32-bit integer for the int kinds, a decimal number for the float kinds. `forma` is the
// text the table writes.
bool LerFaixa(const TipoObjeto& t, QString texto, QString& forma);

// A placed block's defaults; the numbering counters are the project's globals, read on every
// call so that each project counts on its own.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, LeituraEscritaModuloGlobaisGenerica* globais);

// The source of __module_snms_table into `codigo`, or false with the error lines.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace snms
