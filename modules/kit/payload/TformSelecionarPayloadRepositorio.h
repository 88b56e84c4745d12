#pragma once

// Picks an entry of the payload repository, showing its text before it is taken.

#include <QDialog>

#include "RepositorioPayload.h"

class QComboBox;
class QPlainTextEdit;

namespace payload {

class TformSelecionarPayloadRepositorio : public QDialog {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancelar = 2;

    explicit TformSelecionarPayloadRepositorio(QWidget* dono = nullptr,
                                               RepositorioPayload repositorio = RepositorioPayload());

    // The previewed text (after OK, the chosen entry's).
    QString TextoEscolhido() const;

    void Confirmar();
    // Escape and Cancelar close with the picker's own cancel result.
    void reject() override;

private:
    void AtualizarPreview();

    RepositorioPayload repositorio_;
    QComboBox* comboPayload_;
    QPlainTextEdit* memoConteudo_;
};

} // namespace payload
