// A package that only identifies a controller-side module: its id, description, flags, version
// and the line _Compile answers come from the build (one source, one package per module).

#include "ExportsPacote.h"

constexpr kit::Pacote kPacote{
    .identidade = {MODULO_ID, MODULO_DESCRICAO, MODULO_VERSAO, MODULO_FLAGS},
    .semCompilacao = MODULO_MENSAGEM,
};

DRAVIK_EXPORTS_MODULO(kPacote)
