/*
 * Looks up the functions of a module package by their contract names, all at construction, using
 * the package handle held by the ModuloInfo. The results are a snapshot: if the package is loaded
 * afterwards, a new object is needed to see its exports.
 */
#include "ExportsModulo.h"

#include "ModuloInfo.h"

namespace {

// F must match the function's real signature, since the address is cast to it unchecked.
template <typename F> ExportacaoPacote<F> Resolver(const ModuloInfo& info, const char* nome) {
    return ExportacaoPacote<F>(info.pacote, nome);
}

} // namespace

ExportsModulo::ExportsModulo(const ModuloInfo& info)
    : writeDefaultValues(Resolver<FnWriteDefaultValues>(info, contrato_modulo::kWriteDefaultValues)),
      createPropertyEditor(Resolver<FnCreatePropertyEditor>(info, contrato_modulo::kCreatePropertyEditor)),
      createMainEditor(Resolver<FnCreateMainEditor>(info, contrato_modulo::kCreateMainEditor)),
      createDebugForm(Resolver<FnCreateDebugForm>(info, contrato_modulo::kCreateDebugForm)),
      blockIsForced(Resolver<FnBlockIsForced>(info, contrato_modulo::kBlockIsForced)),
      precompile(Resolver<FnPrecompile>(info, contrato_modulo::kPrecompile)),
      compile(Resolver<FnCompile>(info, contrato_modulo::kCompile)),
      checkBlock(Resolver<FnCheckBlock>(info, contrato_modulo::kCheckBlock)) {}
