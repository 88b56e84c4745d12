/*
 * Colours come from the application palette, not the field's own, so repeated calls never build on
 * an earlier override.
 */
#include "CampoAtivo.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace kit {

void AtivarCampo(QWidget* campo, bool ativo, bool pintar) {
    campo->setEnabled(ativo);
    if (!pintar)
        return;
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, QGuiApplication::palette().color(ativo ? QPalette::Base : QPalette::Button));
    campo->setPalette(p);
}

} // namespace kit
