/*
 * Looks up in the registry the modules that a block names and calls the default-value function
 * each loaded package exports. The calls write to the block through one shared accessor, while
 * access to the project's globals is built afresh for each module that uses them.
 */
#include "ValoresPadraoModulos.h"

#include "BlocoProjetoExe.h"
#include "ExportsModulo.h"
#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloGlobais.h"
#include "ListaGlobalBPLs.h"
#include "ListasBloco.h"
#include "ModuloInfo.h"
#include "ModuloProjeto.h"

#include <optional>

QString EscreverValoresPadraoModulos(BlocoProjetoExe& bloco, Equipamento* equipamento,
                                     GlobaisModulosProjeto* globais, const ListaGlobalBPLs* modulos) {
    const ListaModulos* referencias = bloco.GetDefModulos();
    const ListaGlobalBPLs* registro = modulos != nullptr ? modulos : ListaGlobalBPLs::GetInstancia();
    if (referencias == nullptr || registro == nullptr)
        return {};
    // Placing the block is the edit the gate allowed.
    LeituraEscritaModulo acesso(&bloco, equipamento, EscritaPacote::Programa);
    for (const ModuloProjeto* referencia : referencias->Itens()) {
        ModuloInfo* info = registro->GetModulo(referencia->GetNome());
        if (info == nullptr)
            continue;
        const auto escrever = ExportsModulo(*info).writeDefaultValues;
        if (!escrever)
            continue;
        // Lives for one pass of the loop, so one module's globals access ends before the next
        // module is called. Left empty, it reaches the function as a null pointer.
        std::optional<LeituraEscritaModuloGlobais> acessoGlobais;
        if (info->UsaGlobais && globais != nullptr)
            acessoGlobais.emplace(globais, EscritaPacote::Programa, registro);
        if (QString recusa = escrever(&acesso, acessoGlobais ? &*acessoGlobais : nullptr); !recusa.isEmpty())
            return recusa;
    }
    return {};
}
