#include "EditorPropriedadesBACS.h"

#include "ModuloBACS.h"
#include "TFrameBACSNotificationClassPropertyEditor.h"
#include "TFrameBACSPropertyEditor.h"
#include "TFrameBACSZEBPropertyEditor.h"
#include "TFrameBACS_ZEBTOUCH_PropertyEditor.h"

namespace bacs {

TFrameModuloGenerico* CriarEditorPropriedades(LeituraEscritaModuloGenerica* bloco, QWidget* dono) {
    const QString objeto = LerObjeto(*bloco);
    if (objeto == QLatin1String("zeb"))
        return TFrameBACSZEBPropertyEditor::Criar(bloco, dono);
    if (objeto == QLatin1String("notificationclass"))
        return TFrameBACSNotificationClassPropertyEditor::Criar(bloco, dono);
    if (objeto == QLatin1String("zebtouch"))
        return TFrameBACS_ZEBTOUCH_PropertyEditor::Criar(bloco, dono);
    return TFrameBACSPropertyEditor::Criar(bloco, dono);
}

} // namespace bacs
