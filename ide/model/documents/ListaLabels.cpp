/*
 * Checks a group of same-named labels and formats the lines drawn at them. VerificarLigacoes finds
 * the source label and leaves it in origem_, which AtualizarFormatoLinhas then reads. The label
 * pointers are borrowed, so the list must be cleared or rebuilt before a label in it is destroyed.
 */
#include "ListaLabels.h"

#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "VarBloco.h"

void ListaLabels::Limpar() {
    labels_.clear();
    origem_ = nullptr;
}

bool ListaLabels::TemErro() {
    // The order matters: VerificarTipos casts and dereferences without checks, relying on
    // VerificarLigacoes to have stopped at a control that is no link or has no variable.
    return TemLabelDesconectado() || VerificarLigacoes() || VerificarTipos();
}

bool ListaLabels::TemLabelDesconectado() const {
    for (const OziLabel* l : labels_)
        if (!l->GetLinkPoint()->TemLinha())
            return true;
    return false;
}

bool ListaLabels::VerificarLigacoes() {
    origem_ = nullptr;
    int saidas = 0, entradas = 0;
    for (OziLabel* l : labels_)
        for (dgr::Controle* c : l->GetConectados()) {
            auto* link = dynamic_cast<OziLink*>(c);
            // A link bound to nothing is as good as no link.
            if (!link || !link->GetVar())
                return true;
            if (link->GetVar()->tipo_var_bloco != tvbEntrada) {
                origem_ = l;
                ++saidas;
            } else {
                ++entradas;
                // A label that already gave the output may not feed an input as well.
                if (origem_ == l)
                    return true;
            }
        }
    // One output with three inputs is right; two outputs, or an output with no input, is wrong.
    return !(saidas == 1 && entradas >= 1);
}

bool ListaLabels::VerificarTipos() const {
    const VarBloco* ref = nullptr;
    for (const OziLabel* l : labels_)
        for (const dgr::Controle* c : l->GetConectados()) {
            const VarBloco* v = static_cast<const OziLink*>(c)->GetVar();
            if (!ref) {
                ref = v;
                continue;
            }
            const int a = ref->tipo_var, b = v->tipo_var;
            // Integer types mix freely, bit and float fit only themselves: after a first link of
            // u16, an s8 passes and a float fails.
            if (a == b || b > tvFloat)
                continue;
            if (a == tvBit || a == tvFloat)
                return true;
            if (a >= tvU8 && a <= tvS32 && (b == tvBit || b == tvFloat))
                return true;
        }
    return false;
}

void ListaLabels::AtualizarFormatoLinhas() {
    FormatoLink f = lktNenhum;
    // TemErro comes first because it also sets origem_; a wrong group keeps lktNenhum.
    if (!TemErro() && origem_ && !origem_->GetConectados().empty())
        if (auto* link = dynamic_cast<OziLink*>(origem_->GetConectados().front()); link && link->GetVar())
            f = FormatoDoTipo(link->GetVar()->tipo_var);
    for (OziLabel* l : labels_)
        for (dgr::LinhaAncorada a : l->GetLinkPoint()->Ancoradas())
            if (auto* linha = dynamic_cast<OziLinha*>(a.linha.get()))
                linha->SetFormato(f);
}
