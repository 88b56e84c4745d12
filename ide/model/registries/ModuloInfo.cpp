/*
 * Unpacks a module's flags word into one bool per flag and checks that its id is usable.
 */
#include "ModuloInfo.h"

#include <algorithm>

#include "ContratoModulo.h"

void ModuloInfo::DefinirFlags(std::uint32_t f) {
    const auto tem = [f](FlagModulo bit) { return (f & bit) != 0; };
    TemEditorPrincipal = tem(fmTemEditorPrincipal);
    TemEditorPropriedades = tem(fmTemEditorPropriedades);
    TemInit = tem(fmTemInit);
    TemExec = tem(fmTemExec);
    TemTabela = tem(fmTemTabela);
    OcultaConfigs = tem(fmOcultaConfigs);
    OcultaParams = tem(fmOcultaParams);
    UsaGlobais = tem(fmUsaGlobais);
    TemDebug = tem(fmTemDebug);
    TemPrecompile = tem(fmTemPrecompile);
    SomenteIDE = tem(fmSomenteIDE);
}

bool ModuloInfo::IdValido(const QString& nome) {
    // all_of is true for an empty range, hence the separate emptiness test.
    return !nome.isEmpty() && std::all_of(nome.begin(), nome.end(), [](QChar c) {
        // isLetterOrNumber alone would accept 'ç'; "bacs_2" passes, "a-b" fails.
        return c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_');
    });
}
