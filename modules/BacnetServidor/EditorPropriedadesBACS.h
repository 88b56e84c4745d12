#pragma once

#include <QString>

class LeituraEscritaModuloGenerica;
class QWidget;
class TFrameModuloGenerico;

namespace bacs {

// The page of the block's kind: room display, notification class, touch room display, or the
// general one for any other kind or none. Null when the block's values cannot be shown, and then
// `motivo`, when given, says why.
TFrameModuloGenerico* CriarEditorPropriedades(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                              QString* motivo = nullptr);

} // namespace bacs
