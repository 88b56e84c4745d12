/*
 * Sorts controls into small type numbers, parses decimal input and makes the shape classes known
 * to the drawing kit, whose registry is a single shared instance.
 */
#include "FuncoesFormas.h"

#include "Numeros.h"
#include "OziCirculo.h"
#include "OziGroupBox.h"
#include "OziImagem.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "OziPoligono.h"
#include "OziTexto.h"
#include "OziTriangulo.h"
#include "diagram/RegistroClasses.h"

// The casts also accept classes derived from the three shapes, and a null pointer fails each cast
// and so ends at 0.
int GetTipoControle(const dgr::Controle* controle) {
    if (dynamic_cast<const OziLink*>(controle))
        return 1;
    if (dynamic_cast<const OziLabel*>(controle))
        return 2;
    if (dynamic_cast<const OziLinha*>(controle))
        return 3;
    return 0;
}

bool TryStrToFloatQualquerSeparador(const QString& texto, float& valor) {
    // Blanks around the number are allowed, as the platform's conversion allows them.
    return TextoParaFloat(texto.trimmed(), valor);
}

// A new shape class has to be added here to be known to the registry by this route.
void RegistrarFormas() {
    dgr::RegistroClasses& r = dgr::RegistroClasses::Instancia();
    r.Registrar<OziLink>();
    r.Registrar<OziLinha>();
    r.Registrar<OziCirculo>();
    r.Registrar<OziTriangulo>();
    r.Registrar<OziLabel>();
    r.Registrar<OziPoligono>();
    r.Registrar<OziGroupBox>();
    r.Registrar<OziTexto>();
    r.Registrar<OziImagem>();
}
