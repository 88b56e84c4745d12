#pragma once

// The MIB text of the agent's objects, apart from any window: a module a strict SMIv2 checker
// accepts. Names are checked, descriptors start in lower case, times are UTC, texts are ASCII
// without double quotes.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "ContratoModulo.h"

namespace snms {

inline constexpr int kNumeroEmpresa = 32473; // the enterprise number set aside for examples
inline constexpr const char* kContato = "suporte@velmora.invalid";

struct ResultadoMIB {
    bool ok = false;
    QStringList linhas;
    QString erro; // the first fault, for the user
};

ResultadoMIB GerarMIB(const ListaBlocosModulo& blocos, const QDateTime& agora);

// The lines as the file holds them: ASCII, CR LF after each. False when it cannot be written.
bool SalvarMIB(const QString& caminho, const QStringList& linhas);

} // namespace snms
