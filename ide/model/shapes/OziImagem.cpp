/*
 * Draws a block's picture across its bounds with pen and brush switched off, and no picture when
 * it is empty.
 */
#include "OziImagem.h"

#include "diagram/Tela.h"

OziImagem::OziImagem() {
    SetTamanhoMinimo(8, 8);
    SetLimites(QRectF(0, 0, 96, 96));
}

void OziImagem::Desenhar(dgr::Tela& tela) const {
    tela.DefinirCaneta({0, 1, dgr::CanetaNenhuma});
    tela.DefinirPincel(dgr::CorNenhuma, 100);
    if (!Imagem().isEmpty())
        tela.Imagem(Limites(), Imagem());
}
