// The TEV module package: identity and the setpoint table. Nothing leaves an export as an
// exception.

#include "ExportsPacote.h"
#include "ModuloTEV0.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(tev0::kId), QString::fromUtf8(tev0::kDescricao),
                                   tev0::kFlags};
        },
    .versao = tev0::kVersao,
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto*) { return tev0::Compilar(blocos, codigo, erros); },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
