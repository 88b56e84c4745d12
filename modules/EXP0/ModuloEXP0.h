#pragma once

// The I/O expansion module's rules apart from its editors: a new block's values, the channels a
// unit offers a block, the forced state of an input and the module table built from the project's
// slot globals.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace exp0 {

inline constexpr const char* kId = "exp0";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "Expansões", "1.10", 0x1D7};
inline constexpr int kSlots = 8;

inline constexpr const char* kErroModelo = "Expansões: modelo inválido na expansão %1 (%2)!";
inline constexpr const char* kErroConfig = "Expansões: configuração inválida na expansão %1 (%2)!";
inline constexpr const char* kErroTipoCanal =
    "Expansões: na expansão %1, o canal %2 tem o valor %3, que não é um tipo do modelo!";

// The block's kind: the library default of the module parameter "type".
QString LerTipo(LeituraEscritaModuloGenerica& bloco);

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The channels a unit model offers a block of that kind, in the order the block parameter "IO"
// counts them.
QStringList Canais(int modelo, const QString& tipo);

bool BlocoForcado(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco);

// Empty when every digit of a unit model's configuration string is a type its channel offers;
// else the channel and digit of the first that is not. A string of another length, or of a model
// the editor has no frame for, is not judged here.
QString CanalSemTipo(qint64 modelo, const QString& config, QString& digito);

// The source of __module_exp0_table into `codigo`, or false with error lines about the project.
bool Compilar(LeituraEscritaModuloGlobaisGenerica* globais, QStringList& codigo, ListaErrosModulo& erros);

} // namespace exp0
