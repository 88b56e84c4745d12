// A package that only identifies a controller-side module: its id, description, flags, version
// and the line _Compile answers come from the build (one source, one package per module).

#include "ExportsPacote.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QStringLiteral(MODULO_ID), QStringLiteral(MODULO_DESCRICAO), MODULO_FLAGS};
        },
    .versao = MODULO_VERSAO,
    .semCompilacao = MODULO_MENSAGEM,
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
