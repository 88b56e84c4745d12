/*
 * Gives the normal and the selected pen of a connection the same colour and width, so both follow
 * the value format and, for live Bool lines, the value shown.
 */
#include "OziLinha.h"

#include "FuncoesFormas.h"

OziLinha::OziLinha() {
    const dgr::Caneta vermelha{CorFormato(lktNenhum), 2, dgr::CanetaSolida};
    SetCaneta(vermelha);
    SetCanetaSelecao(vermelha);
    SetSegmentoMinimo(4);
}

void OziLinha::SetFormato(FormatoLink f) {
    if (f < lktNenhum || f > lktReal)
        f = lktNenhum;
    formato_ = f;
    dgr::Caneta c = CanetaControle(), s = CanetaSelecao();
    c.cor = s.cor = CorFormato(f);
    if (f == lktNenhum)
        c.estilo = s.estilo = dgr::CanetaSolida;
    SetCaneta(c);
    SetCanetaSelecao(s);
}

void OziLinha::AtualizarConexoes() {
    for (dgr::Extremo e : {dgr::ExtremoOrigem, dgr::ExtremoDestino}) {
        // The control is stored before its kind is asked for, because the kind is derived from it;
        // a free end records null and 0.
        controle_[e] = ControleAncorado(e);
        tipo_[e] = controle_[e] ? GetTipoControle(controle_[e]) : 0;
    }
}

void OziLinha::SetLarguraCanetas(double l) {
    dgr::Caneta c = CanetaControle(), s = CanetaSelecao();
    c.largura = s.largura = l;
    SetCaneta(c);
    SetCanetaSelecao(s);
}

void OziLinha::SetAoVivo(bool ligado) {
    if (aoVivo_ == ligado)
        return;
    aoVivo_ = ligado;
    // A true value may have left the pens 4 wide, so leaving live mode puts them back to 2.
    if (!ligado)
        SetLarguraCanetas(2);
}

void OziLinha::MostrarValorBool(bool valor) {
    if (!aoVivo_ || formato_ != lktBool)
        return;
    SetLarguraCanetas(valor ? 4 : 2);
}
