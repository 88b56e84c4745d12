/*
 * Chooses the property page by the object kind read from the block. Three kinds have a page of
 * their own; the rest, a block without a kind included, go to the general page, which fills in the
 * reason itself.
 */
#include "EditorPropriedadesBACS.h"

#include "ModuloBACS.h"
#include "TFrameBACSNotificationClassPropertyEditor.h"
#include "TFrameBACSPropertyEditor.h"
#include "TFrameBACSZEBPropertyEditor.h"
#include "TFrameBACS_ZEBTOUCH_PropertyEditor.h"

namespace bacs {

TFrameModuloGenerico* CriarEditorPropriedades(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                              QString* motivo) {
    const QString objeto = LerObjeto(*bloco);
    TFrameModuloGenerico* pagina = nullptr;
    if (objeto == QLatin1String("zeb"))
        pagina = TFrameBACSZEBPropertyEditor::Criar(bloco, dono);
    else if (objeto == QLatin1String("notificationclass"))
        pagina = TFrameBACSNotificationClassPropertyEditor::Criar(bloco, dono);
    else if (objeto == QLatin1String("zebtouch"))
        pagina = TFrameBACS_ZEBTOUCH_PropertyEditor::Criar(bloco, dono);
    else
        return TFrameBACSPropertyEditor::Criar(bloco, dono, motivo);
    // The three special pages take no `motivo`, so a null one gets this common text here.
    if (pagina == nullptr && motivo != nullptr)
        *motivo = QStringLiteral("os valores do bloco não puderam ser lidos!");
    return pagina;
}

} // namespace bacs
