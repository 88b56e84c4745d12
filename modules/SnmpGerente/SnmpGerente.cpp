// The SNMP manager module package: the contract's exports over the module's rules and page.
// Nothing leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloSNMC.h"
#include "TFrameSNMCPropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = snmc::kIdentidade,
    .valoresPadrao = [](auto& bloco, auto*) { snmc::EscreverValoresPadrao(bloco); },
    .pagina = kit::PaginaDe<snmc::TFrameSNMCPropertyEditor>,
    .compilar = kit::CompilarCom<snmc::Compilar>,
};

DRAVIK_EXPORTS_MODULO(kPacote)
