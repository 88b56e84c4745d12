#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QComboBox;
class QLineEdit;

namespace mqtt {

// The subscribe block's page: the topic and how its messages are taken.
class TFrameMQTT_PropertyEditorSUB : public TFrameModuloGenerico {
public:
    // Null when a stored number is no decimal number.
    static TFrameMQTT_PropertyEditorSUB* Criar(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar() override;

private:
    TFrameMQTT_PropertyEditorSUB(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Carregar();

    LeituraEscritaModuloGenerica* bloco_;
    QLineEdit* editTopic_;
    QComboBox* comboMaxQOS_;
    QComboBox* comboRetainHandling_;
};

} // namespace mqtt
