#pragma once

#include <memory>

#include <QString>

class LeituraEscritaModuloDebugGenerica;
class QDialog;
class QWidget;

namespace bacs {

// The force dialog of a running block of that kind, subtype and layout version; null for a block
// without one.
std::unique_ptr<QDialog> CriarDialogoDebug(const QString& objeto, const QString& subtipo, int versao,
                                           LeituraEscritaModuloDebugGenerica* debug, QWidget* dono);

} // namespace bacs
