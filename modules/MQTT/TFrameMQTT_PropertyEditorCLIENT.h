/*
 * Declares the page that edits a client block. It reads the block when loaded and writes to it in
 * Aplicar, with the InteiroLido members carrying stored numbers from one to the other.
 */
#pragma once

#include "InteiroLido.h"
#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace mqtt {

// The client block's page: protocol, broker, authentication and the will message.
class TFrameMQTT_PropertyEditorCLIENT : public kit::PaginaCarregada<TFrameMQTT_PropertyEditorCLIENT> {
public:
    bool Aplicar() override;
    void checkWillClick();

private:
    // The base template needs this to reach the private constructor and Carregar.
    friend class kit::PaginaCarregada<TFrameMQTT_PropertyEditorCLIENT>;

    TFrameMQTT_PropertyEditorCLIENT(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // False when a stored number is no decimal number.
    bool Carregar();

    // Used again in Aplicar, so the block must still exist then.
    LeituraEscritaModuloGenerica* bloco_;
    QComboBox* comboProtocolVersion_;
    QLineEdit* editServer_;
    QSpinBox* editServerPort_;
    // The text of the port as stored, for writing back while the field is untouched.
    kit::InteiroLido portaLida_;
    QComboBox* comboTransport_;
    QLineEdit* editClientID_;
    QComboBox* comboAuthMethod_;
    QLineEdit* editUsername_;
    QLineEdit* editPassword_;
    QCheckBox* checkWill_;
    QLineEdit* editTopic_;
    QLineEdit* editMessage_;
    QSpinBox* editWillDelay_;
    QSpinBox* editWillExpiry_;
    kit::InteiroLido atrasoLido_;
    kit::InteiroLido expiracaoLida_;
    QComboBox* comboQOS_;
    QCheckBox* checkRetain_;
};

} // namespace mqtt
