#pragma once

#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;
class QComboBox;
class QLineEdit;

namespace mqtt {

// The subscribe block's page: the topic and how its messages are taken.
class TFrameMQTT_PropertyEditorSUB : public kit::PaginaCarregada<TFrameMQTT_PropertyEditorSUB> {
public:
    bool Aplicar() override;

private:
    friend class kit::PaginaCarregada<TFrameMQTT_PropertyEditorSUB>;

    TFrameMQTT_PropertyEditorSUB(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // False when a stored number is no decimal number.
    bool Carregar();

    LeituraEscritaModuloGenerica* bloco_;
    QLineEdit* editTopic_;
    QComboBox* comboMaxQOS_;
    QComboBox* comboRetainHandling_;
};

} // namespace mqtt
