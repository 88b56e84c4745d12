#pragma once

#include "InteiroLido.h"
#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QTimeEdit;

namespace payload {
class TFrPayloadEditor;
}

namespace webs {

// The HTTP POST block's page: server, transport, authentication, headers and payload, and when
// the block sends by itself.
class TFrPropertyEditorWEBS_POST : public kit::PaginaCarregada<TFrPropertyEditorWEBS_POST> {
public:
    bool Aplicar() override;
    void comboAutenticacaoChange();

private:
    friend class kit::PaginaCarregada<TFrPropertyEditorWEBS_POST>;

    TFrPropertyEditorWEBS_POST(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // False when a stored number or the payload text cannot be read.
    bool Carregar();
    void AdicionarParametro(const QString& nome, const QString& valor);
    bool Recusar(QWidget* foco, const QString& texto);

    LeituraEscritaModuloGenerica* bloco_;
    QTabWidget* pageControl_;
    QLineEdit* editURL_;
    QComboBox* comboTransporte_;
    QComboBox* comboAutenticacao_;
    QTableWidget* listaParametrosAuth_;
    QLineEdit* editContentType_;
    QPlainTextEdit* memoHeadersAdicionais_;
    payload::TFrPayloadEditor* payloadEditor_;
    QTimeEdit* editRTCTime_;
    QSpinBox* editStartOffset_;
    kit::InteiroLido offsetLido_;
};

} // namespace webs
