/*
 * Outlines a triangle with its apex at top centre and its base below.
 */
#include "OziTriangulo.h"

OziTriangulo::OziTriangulo() {
    SetTamanhoMinimo(8, 8);
    SetLimites(QRectF(0, 0, 96, 96));
}

dgr::Caminho OziTriangulo::CaminhoBloco() const {
    dgr::Caminho c;
    c.pontos = {{0, 100}, {50, 0}, {100, 100}};
    return c;
}
