/*
 * Holds the rules a block follows from its creation to the build. The profile read from the block
 * decides which options it has, the defaults switch those on and set address 1, and Compilar runs
 * the compiler over the blocks, then saves a copy of a finished table.
 */
#include "ModuloMPBUS.h"

#include "CopiaTabela.h"
#include "MPBUS_Compiler.h"

namespace mpbus {

namespace {
const QString kModulo = QString::fromLatin1(kId);
} // namespace

// These names must match the option names in the compiler's binding rows and on the profile's
// page: a row whose option was never written is skipped.
QStringList OpcoesDoProfile(const QString& profile) {
    const QStringList sensor = {"READ_T", "READ_RH", "READ_CO2", "READ_DEW"};
    if (profile == QLatin1String("RS"))
        return sensor;
    if (profile == QLatin1String("ROU"))
        return sensor + QStringList{"READ_SP",      "READ_VENT",      "WRITE_WARNING",
                                    "WRITE_WINDOW", "WRITE_HEATCOOL", "READ_MODE"};
    if (profile == QLatin1String("EPIV4"))
        return {"READ_POSITION",    "READ_SENSOR1",  "READ_ANALOGSP",  "READ_VOLFLOW",  "READ_GLYCOL",
                "READ_TEMPERATURE", "READ_TOTALVOL", "WRITE_SETPOINT", "WRITE_OVERRIDE"};
    return {};
}

QString ProfileDoBloco(LeituraEscritaModuloGenerica& bloco) {
    QString profile;
    if (!bloco.GetDefaultParamModulo(kModulo, QStringLiteral("profile"), profile))
        return {};
    return profile;
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    const QString profile = ProfileDoBloco(bloco);
    bloco.SetValorParamModulo(kModulo, QStringLiteral("ADDRESS"), QStringLiteral("1"));
    for (const QString& opcao : OpcoesDoProfile(profile))
        bloco.SetValorParamModulo(kModulo, opcao, QStringLiteral("1"));
    // 0 is none of the codes the "EPIV" page offers, so a new block opens with no AD choice
    // selected.
    if (profile == QLatin1String("EPIV"))
        bloco.SetValorParamModulo(kModulo, QStringLiteral("AD_CHOICE"), QStringLiteral("0"));
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros,
              LeituraEscritaModuloGlobaisGenerica* globais) {
    // A new compiler for each call, so its groups start empty and no rows carry over from an
    // earlier build.
    if (!MPBUS_Compiler(erros).Compilar(blocos, codigo))
        return false;
    kit::SalvarCopiaTabela(globais, QStringLiteral("mpbus.src"), codigo, erros);
    return true;
}

} // namespace mpbus
