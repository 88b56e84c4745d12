/*
 * Gives a block its starting values and runs a build, with a compiler made for that one call so
 * that no reader carries over to the next.
 */
#include "ModuloWEBS.h"

#include <utility>

#include "KyWEBS_Compiler.h"

namespace webs {

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    // TLS 1.3 unless the user chooses otherwise.
    static const std::pair<const char*, const char*> kPadroes[] = {
        {"URL", ""},
        {"TRANSPORT", "4"},
        {"AUTH_TYPE", "0"},
        {"AUTH_PARAMS", ""},
        {"CONTENT_TYPE", "application/json"},
        {"HEADERS", ""},
        {"payload_data", ""},
    };
    // Written without looking at what the block holds, so a configured block would lose its
    // values.
    for (const auto& [chave, valor] : kPadroes)
        bloco.SetValorParamModulo(Modulo(), QLatin1String(chave), QString::fromLatin1(valor));
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    return KyWEBS_Compiler(erros).Compilar(blocos, codigo);
}

} // namespace webs
