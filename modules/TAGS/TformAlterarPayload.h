#pragma once

// Creates or changes one entry of the payload repository: its name and its text.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace tags {

class TformAlterarPayload : public QDialog {
public:
    static constexpr int kSalvar = 1;
    static constexpr int kCancelar = 2;

    // With a name, the entry is being changed: the name cannot be edited.
    explicit TformAlterarPayload(QWidget* dono, const QString& nome = {}, const QString& texto = {});

    QString Nome() const;
    QString Texto() const;

    void Salvar();
    // Escape and Cancelar close with the dialog's own cancel result.
    void reject() override;

private:
    QLineEdit* editName_;
    QPlainTextEdit* payloadData_;
};

} // namespace tags
