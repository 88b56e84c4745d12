/*
 * Writes a new block's starting parameters and runs the build of the module table. The two are
 * independent: one acts on a single block, the other passes the whole list through a Compilador
 * that lives for one call.
 */
#include "ModuloSNMC.h"

#include "Compilador.h"

namespace snmc {

namespace {
const QString kModulo = QString::fromLatin1(kId);
} // namespace

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    const auto escrever = [&](const char* nome, const QString& valor) {
        bloco.SetValorParamModulo(kModulo, QString::fromLatin1(nome), valor);
    };
    escrever("agent_ip", QString::number(kAgentePadrao));
    escrever("agent_port", QStringLiteral("161"));
    escrever("object_id", QStringLiteral("1.3.0"));
    escrever("description", QString());
    escrever("community", QString::fromLatin1(kCommunityPadrao));
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    return Compilador(erros).Compilar(blocos, codigo);
}

} // namespace snmc
