// The TEV module package: identity and the setpoint table. Nothing leaves an export as an
// exception.

#include "ExportsPacote.h"
#include "ModuloTEV0.h"

constexpr kit::Pacote kPacote{
    .identidade = tev0::kIdentidade,
    .compilar = kit::CompilarCom<tev0::Compilar>,
};

DRAVIK_EXPORTS_MODULO(kPacote)
