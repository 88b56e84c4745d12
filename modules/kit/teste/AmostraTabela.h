#pragma once

// A table's code against its golden sample, tests/amostras/<nome> of the package's tests: on a
// difference the code is left under the same name in the package's build folder. For the test
// programs built with their samples (DRAVIK_AMOSTRAS, DRAVIK_SAIDA).

#include <string>

#include <QStringList>

#include "AmostraTexto.h"

namespace kit {

inline ::testing::AssertionResult IgualAAmostra(const QStringList& codigo, const std::string& nome) {
    const std::string amostra = DRAVIK_AMOSTRAS "/" + nome;
    const std::string saida = DRAVIK_SAIDA "/" + nome;
    return teste::IgualAAmostra((codigo.join(u'\n') + u'\n').toUtf8(), amostra.c_str(), saida.c_str());
}

} // namespace kit
