#pragma once

// Generated assembler text handed to our own compiler, as the build hands it.

#include <QStringList>

#include "Compilar.h"
#include "TextoAnsi.h"

namespace teste {

inline Linhas ParaLinhas(const QStringList& texto) {
    Linhas linhas;
    linhas.reserve(static_cast<std::size_t>(texto.size()));
    for (const QString& l : texto)
        linhas.push_back(ParaAnsi(l).toStdString());
    return linhas;
}

// The compiler's messages, one per line, for a failure's explanation.
inline std::string Erros(const Resultado& r) {
    std::string s;
    for (const Mensagem& m : r.mensagens)
        s += std::to_string(m.linha) + ": " + m.texto + "\n";
    return s;
}

} // namespace teste
