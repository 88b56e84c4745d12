/*
 * Sorts a shape into a small integer code by its dynamic type, reads a decimal written with either
 * separator, and enters the shape classes in the shared class registry.
 */
#include "FuncoesFormas.h"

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

#include <QLocale>

#include <cmath>

int GetTipoControle(const dgr::Controle* controle) {
    // A null pointer fails every cast and gives 0, like any other shape.
    if (dynamic_cast<const OziLink*>(controle)) return 1;
    if (dynamic_cast<const OziLabel*>(controle)) return 2;
    if (dynamic_cast<const OziLinha*>(controle)) return 3;
    return 0;
}

bool TryStrToFloatQualquerSeparador(const QString& texto, float& valor) {
    const QString t = texto.trimmed();
    const QLocale c = QLocale::c();
    bool ok = false;
    float v = 0;
    // With ',' as the separator a '.' is no part of a number.
    if (!t.contains(QLatin1Char('.')))
        v = c.toFloat(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    // "1,5" and "1.5" both give 1.5; text with both marks, such as "1.234,5", skips both attempts
    // and fails.
    if (!ok && !t.contains(QLatin1Char(','))) v = c.toFloat(t, &ok);
    // Infinities and NaN count as failures too, and a failure leaves valor as it was.
    if (!ok || !std::isfinite(v)) return false;
    valor = v;
    return true;
}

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
