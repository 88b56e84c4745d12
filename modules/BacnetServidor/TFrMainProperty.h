#pragma once

// The dialog the main editor opens on a row: the block's own property page (the general one, or
// that of a notification class or a room display); "Salvar" applies it and closes the dialog only
// when the page takes its values.

#include <QDialog>

class LeituraEscritaModuloGenerica;
class QPushButton;
class TFrameModuloGenerico;

namespace bacs {

class TFrMainProperty : public QDialog {
public:
    TFrMainProperty(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar();
    // Null when the block's stored values do not read: nothing to show, and Motivo says why.
    TFrameModuloGenerico* Editor() const { return editor_; }
    const QString& Motivo() const { return motivo_; }

private:
    QString motivo_;
    TFrameModuloGenerico* editor_;
};

} // namespace bacs
