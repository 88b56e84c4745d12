#pragma once

// The local I/O module's rules apart from its page and dialogs: the kinds of its blocks, the
// values of a new block and the forced state of a running one.

#include <QString>

#include "IdentidadeModulo.h"

class LeituraEscritaModuloGenerica;
class LeituraEscritaModuloDebugGenerica;

namespace io {

inline constexpr const char* kId = "io__";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "I/O", "1.06", 0x142};
inline constexpr const char* kErroNaoSuportado = "Bloco não suportado pelo equipamento!";
inline constexpr const char* kErroCompilar = "Module I/O doesn't need compilation!";
// The block's name, its point parameter, the stored point and the number of points in the list.
inline constexpr const char* kErroPontoForaDaLista =
    "I/O: bloco '%1': %2 %3 não está na lista do equipamento (1 a %4)";
// The point parameter, the stored point and the number of points in the list.
inline constexpr const char* kAvisoPontoForaDaLista =
    "%1 %2 guardado no bloco não está na lista do equipamento (1 a %3). Escolha um ponto da lista.";

struct TipoIO {
    const char* tipo;      // library default of the module parameter "type"
    const char* lista;     // the equipment's list of the controller's points of this kind
    const char* parametro; // block parameter holding the chosen point (1-based)
    int offsetForcado;     // of the forced flag, -1 for outputs
};

// The kind of that text, compared exactly; null for any other.
const TipoIO* AcharTipo(const QString& tipo);
// The block's kind text ("" when its library block names none).
QString LerTipo(LeituraEscritaModuloGenerica& bloco);

// Empty when the project's controller has the points of the block's kind and the block's stored
// point is one of them, else the error text (naming the block for a point beyond the list).
QString BlocoSuportado(LeituraEscritaModuloGenerica& bloco);

// The stored point of a block (1-based) when it is a whole number; -1 when the block has the
// parameter but no number in it; 0 when it lacks the parameter.
int PontoGuardado(LeituraEscritaModuloGenerica& bloco, const TipoIO* tipo);

// A new block's module values. Answers the error text when the controller has no points of the
// block's kind (then only "descr" was written), an empty text otherwise.
QString EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// Whether an input block is forced in the controller; false for outputs and failed reads.
bool BlocoForcado(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco);

} // namespace io
