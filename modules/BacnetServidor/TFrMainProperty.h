#pragma once

// The dialog the main editor opens on a row: the object's general property frame for that block,
// "Salvar" applies it.

#include <QDialog>

class LeituraEscritaModuloGenerica;
class QPushButton;

namespace bacs {

class TFrameBACSPropertyEditor;

class TFrMainProperty : public QDialog {
public:
    TFrMainProperty(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar();
    // Null when the block's stored values do not read: nothing to show, and Motivo says why.
    TFrameBACSPropertyEditor* Editor() const { return editor_; }
    const QString& Motivo() const { return motivo_; }

private:
    QString motivo_;
    TFrameBACSPropertyEditor* editor_;
};

} // namespace bacs
