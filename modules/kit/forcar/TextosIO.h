/*
 * Maps the message ids of the input dialogs to the texts shown when a write fails.
 */
#pragma once

// The package's string table.

#include <QString>

namespace io {

enum IdTexto : int {
    kErroAutoAI = 12000,
    kErroForcarAI = 12001,
    kErroForcarBI = 12002,
    kErroAutoBI = 12003,
    kErroAutoPULSE = 12004,
    kErroForcarPULSE = 12005,
};

// The two BI ids share one wording and the other ids another; a value outside the enum also gets
// the latter.
inline QString Texto(IdTexto id) {
    switch (id) {
    case kErroForcarBI:
    case kErroAutoBI:
        return QStringLiteral("Erro ao escrever no equipamento!");
    case kErroAutoAI:
    case kErroForcarAI:
    case kErroAutoPULSE:
    case kErroForcarPULSE:
        break;
    }
    return QStringLiteral("Erro escrevendo no equipamento!");
}

} // namespace io
