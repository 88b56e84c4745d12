/*
 * Outlines a block as the ellipse filling its original rectangle, 96 by 96 at first.
 */
#include "OziCirculo.h"

OziCirculo::OziCirculo() {
    SetTamanhoMinimo(8, 8);
    SetLimites(QRectF(0, 0, 96, 96));
}

dgr::Caminho OziCirculo::CaminhoBloco() const {
    dgr::Caminho c;
    c.tipo = dgr::Caminho::Elipse;
    c.elipse = RetanguloOriginal();
    return c;
}
