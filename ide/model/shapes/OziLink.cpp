/*
 * Binds a connection point to a variable and finds what lies across its first anchored line.
 * SetVar copies the variable's name and format into the link, and the two peer lookups share
 * ControleNaOutraPonta, differing only in the class they cast to. Properties are written where
 * they differ from a default link and read back with the current value as the fallback.
 */
#include "OziLink.h"

#include "OziLabel.h"
#include "VarBloco.h"
#include "diagram/EscritorJson.h"
#include "diagram/LeitorJson.h"
#include "diagram/Linha.h"

#include <utility>

OziLink::OziLink() {
    const double lado = TamanhoPadrao - 4;
    SetLimites(QRectF(0, 0, lado, lado));
    fonteTexto_.nome = QStringLiteral("Calibri");
    fonteTexto_.tamanho = 8;
    SetPosTexto(ptxEsquerda);
}

void OziLink::SetPosTexto(PosicaoTexto p) {
    // An unknown position is ignored, which also keeps the table lookup below within its four
    // entries.
    if (p < ptxEsquerda || p > ptxBaixo)
        return;
    posTexto_ = p;
    // The name sits on one side; lines leave on the other.
    static const int orientacao[] = {dgr::OrientacaoDireita, dgr::OrientacaoEsquerda, dgr::OrientacaoBaixo,
                                     dgr::OrientacaoCima};
    GetLinkPoint()->SetOrientacao(orientacao[p]);
    Alterado();
}

void OziLink::SetVar(const VarBloco* var) {
    var_ = var;
    // The stored name is what binds the link again when the drawing is read or saved: an unbound
    // link keeps none.
    if (!var) {
        nomeVar_.clear();
        return;
    }
    // Name and format are copied at this moment; a later change to the variable shows here only
    // after another SetVar.
    nomeVar_ = var->nome;
    formato_ = FormatoDoTipo(var->tipo_var);
}

const dgr::Controle* OziLink::ControleNaOutraPonta() const {
    const auto& ancoradas = GetLinkPoint()->Ancoradas();
    if (ancoradas.empty())
        return nullptr;
    const dgr::Linha* l = ancoradas.front().linha.get();
    const dgr::Controle* c = l->ControleAncorado(dgr::ExtremoDestino);
    // This link may be at either end. For a line from A to B, A sees the destination B; asked from
    // B, the destination is B itself, so the origin A is returned.
    return c == this ? l->ControleAncorado(dgr::ExtremoOrigem) : c;
}

const dgr::Controle* OziLink::GetLinkConectado() const {
    return dynamic_cast<const OziLink*>(ControleNaOutraPonta());
}

// A changeable link reaches its peers changeable: they are controls of the same drawing.
dgr::Controle* OziLink::GetLinkConectado() {
    // The as_const picks the const overload; without it this function would call itself for ever.
    return const_cast<dgr::Controle*>(std::as_const(*this).GetLinkConectado());
}

const OziLabel* OziLink::GetLabelConectado() const {
    return dynamic_cast<const OziLabel*>(ControleNaOutraPonta());
}

OziLabel* OziLink::GetLabelConectado() {
    return const_cast<OziLabel*>(std::as_const(*this).GetLabelConectado());
}

void OziLink::EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const {
    const auto& p = static_cast<const OziLink&>(padrao);
    if (formato_ != p.formato_)
        o.Chave("formato").Texto(NomesFormatoLink()[formato_]);
    if (index_ != p.index_)
        o.Chave("index").Inteiro(index_);
    if (pct_ != p.pct_)
        o.Chave("pct").Numero(pct_);
    if (idVar_ != p.idVar_)
        o.Chave("idVar").Inteiro(idVar_);
    if (nomeVar_ != p.nomeVar_)
        o.Chave("nomeVar").Texto(nomeVar_);
    if (posTexto_ != p.posTexto_)
        o.Chave("posTexto").Texto(NomesPosicaoTexto()[posTexto_]);
    if (distTexto_ != p.distTexto_)
        o.Chave("distTexto").Inteiro(distTexto_);
    if (horTexto_ != p.horTexto_)
        o.Chave("horTexto").Logico(horTexto_);
    if (fonteTexto_ != p.fonteTexto_)
        o.Chave("fonteTexto").FonteJson(fonteTexto_);
}

void OziLink::LerPropriedades(const dgr::LeitorJson& o) {
    formato_ = static_cast<FormatoLink>(o.Enumeracao("formato", NomesFormatoLink(), formato_));
    index_ = o.Inteiro("index", index_);
    pct_ = static_cast<float>(o.Coordenada("pct", pct_)); // bounded: a float cannot hold any double
    idVar_ = o.Inteiro("idVar", idVar_);
    nomeVar_ = o.Texto("nomeVar", nomeVar_);
    // Goes through the setter so that the link point's orientation, which is not written above, is
    // rebuilt from the position.
    SetPosTexto(static_cast<PosicaoTexto>(o.Enumeracao("posTexto", NomesPosicaoTexto(), posTexto_)));
    distTexto_ = o.Inteiro("distTexto", distTexto_);
    horTexto_ = o.Logico("horTexto", horTexto_);
    fonteTexto_ = o.LerFonte("fonteTexto", fonteTexto_);
}
