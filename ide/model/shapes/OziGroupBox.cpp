/*
 * Draws and stores a titled frame. The base block is left without fill or pen, so the visible
 * frame comes from this class's own colour, transparency and corner values. Saving leaves out what
 * equals the default object, and loading starts from the values already held, so the two must use
 * the same keys.
 */
#include "OziGroupBox.h"

#include "diagram/EscritorJson.h"
#include "diagram/LeitorJson.h"
#include "diagram/Tela.h"

OziGroupBox::OziGroupBox() {
    fonte_.nome = QStringLiteral("Segoe UI");
    fonte_.tamanho = 12;
    SetRestricoes(dgr::BitRestricao(dgr::SemGirar) | dgr::BitRestricao(dgr::SemEditarTexto) |
                  dgr::BitRestricao(dgr::SemEspelhar) | dgr::BitRestricao(dgr::SemEditarPontos));
    // The frame is its rounded rectangle; the kit's own fill would hide what lies behind.
    SetCor(dgr::CorNenhuma);
    SetCorSelecionada(dgr::CorNenhuma);
    SetCaneta({0, 1, dgr::CanetaNenhuma});
    SetTamanhoMinimo(80, 80);
    SetLimites(QRectF(0, 0, 200, 200));
}

void OziGroupBox::Desenhar(dgr::Tela& tela) const {
    Bloco::Desenhar(tela);
    const QRectF r = Limites();
    tela.DefinirCaneta({0, 1, dgr::CanetaSolida});
    tela.DefinirPincel(corGrupo_, transpGrupo_);
    tela.RetanguloArredondado(r, arredondamento_, arredondamento_);
    tela.DefinirFonte(fonte_);
    // The title sits in a 20-unit strip above the frame, outside its bounds. With a corner value
    // of 30 it starts 30 / 2 + 2 = 17 units from the left; the extra 999 on the right gives long
    // titles room.
    tela.Texto(
        QRectF(QPointF(r.left() + arredondamento_ / 2 + 2, r.top() - 20), QPointF(r.right() + 999, r.top())),
        texto_, dgr::AlinharEsquerda | dgr::AlinharBase);
}

void OziGroupBox::EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const {
    // The cast is unchecked: the default object must be an OziGroupBox too.
    const auto& p = static_cast<const OziGroupBox&>(padrao);
    if (fonte_ != p.fonte_)
        o.Chave("fonte").FonteJson(fonte_);
    if (arredondamento_ != p.arredondamento_)
        o.Chave("arredondamento").Inteiro(arredondamento_);
    if (texto_ != p.texto_)
        o.Chave("texto").Texto(texto_);
    if (corGrupo_ != p.corGrupo_)
        o.Chave("cor").Inteiro(corGrupo_);
    if (transpGrupo_ != p.transpGrupo_)
        o.Chave("transparencia").Inteiro(transpGrupo_);
}

void OziGroupBox::LerPropriedades(const dgr::LeitorJson& o) {
    fonte_ = o.LerFonte("fonte", fonte_);
    arredondamento_ = o.Inteiro("arredondamento", arredondamento_);
    texto_ = o.Texto("texto", texto_);
    corGrupo_ = o.Inteiro("cor", corGrupo_);
    transpGrupo_ = o.Inteiro("transparencia", transpGrupo_);
}
