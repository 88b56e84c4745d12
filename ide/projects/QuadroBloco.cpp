/*
 * Fixes the frame's slots once, in the constructor; lookups then only search that list. The
 * constructor and TemBase both take the base from VarBase, so they agree on whether slot 0 is the
 * base.
 */
#include "QuadroBloco.h"

#include "ListasBloco.h"
#include "VarBloco.h"

QuadroBloco::QuadroBloco(const ListaVarsBloco& vars, const ListaParamsBloco& params,
                         const ListaConfigsBloco& configs, const ListaAcumuladoresBloco& acumuladores)
    : base_(VarBase(vars, configs, acumuladores)) {
    if (base_)
        slots_.push_back({kBase, nullptr});
    // With data, two inputs and one parameter, the inputs get slots 1 and 2 and the parameter 3;
    // without data each moves down by one.
    for (const VarBloco* v : vars.Itens())
        if (v->tipo_var_bloco == tvbEntrada)
            slots_.push_back({kEntrada, v});
    for (const ParamBloco* p : params.Itens())
        slots_.push_back({kParametro, p});
    if (slots_.empty())
        slots_.push_back({kVazio, nullptr});
}

bool QuadroBloco::TemBase(const ListaVarsBloco& vars, const ListaConfigsBloco& configs,
                          const ListaAcumuladoresBloco& acumuladores) {
    return VarBase(vars, configs, acumuladores) != nullptr;
}

const VarBloco* QuadroBloco::VarBase(const ListaVarsBloco& vars, const ListaConfigsBloco& configs,
                                     const ListaAcumuladoresBloco& acumuladores) {
    for (const VarBloco* v : vars.Itens())
        if (v->tipo_var_bloco == tvbInterna)
            return v;
    if (!configs.Itens().empty())
        return configs.Itens().front();
    if (!acumuladores.Itens().empty())
        return acumuladores.Itens().front();
    return nullptr;
}

int QuadroBloco::GetSlot(const QString& nome) const {
    // The base and the empty slot have a null var and never match. If an input and a parameter
    // share a name, the input's slot is returned.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].var && slots_[i].var->nome == nome)
            return static_cast<int>(i);
    return -1;
}
