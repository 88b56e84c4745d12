/*
 * Draws a text block together with a rectangle in the note's own colour and transparency, and
 * stores those two values. A value equal to the default shape's is not written, and a missing key
 * leaves the current value in place.
 */
#include "OziTexto.h"

#include "Textos.h"
#include "diagram/EscritorJson.h"
#include "diagram/LeitorJson.h"
#include "diagram/Tela.h"

OziTexto::OziTexto() {
    SetTextoCelula(0, Texto(textos::kTextoPadrao));
    SetTamanhoMinimo(8, 8);
    SetLimites(QRectF(0, 0, 40, 40));
}

void OziTexto::Desenhar(dgr::Tela& tela) const {
    BlocoTexto::Desenhar(tela);
    dgr::Caneta c = CanetaControle();
    // The width is zeroed on a copy, so the control's own pen keeps its width.
    c.largura = 0;
    tela.DefinirCaneta(c);
    tela.DefinirPincel(corFundo_, transpFundo_);
    tela.Retangulo(Limites());
}

void OziTexto::EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const {
    const auto& p = static_cast<const OziTexto&>(padrao);
    if (transpFundo_ != p.transpFundo_)
        o.Chave("transparencia").Inteiro(transpFundo_);
    if (corFundo_ != p.corFundo_)
        o.Chave("corFundo").Inteiro(corFundo_);
}

void OziTexto::LerPropriedades(const dgr::LeitorJson& o) {
    transpFundo_ = o.Inteiro("transparencia", transpFundo_);
    corFundo_ = o.Inteiro("corFundo", corFundo_);
}
