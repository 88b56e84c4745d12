#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QFrame;
class QHBoxLayout;

// Base of the program's modal message boxes: a picture at the left, the text in a read-only memo
// on a coloured panel at the right, the buttons below. It ends only through its buttons.
class TFormGeral : public QDialog {
public:
    TFormGeral(QWidget* dono, const QString& texto);

    // Design height of the panel, for up to four lines; each line beyond grows panel and box.
    static constexpr int kAlturaPainel = 69;
    static constexpr int kAlturaLinha = 15;

    QPlainTextEdit* lbMsg = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* JvImage1 = nullptr;

    // The memo's rows as shown at its width (long lines wrap).
    int LinhasTexto() const;

protected:
    // A derived box sets its look and buttons; a button ends the box with its result.
    void Configurar(const QString& titulo, int corPainel, const QString& icone);
    QPushButton* AddBotao(const QString& texto, int resultado);
    // The button Escape presses: the box's cancelling one, or the only button of a box that tells.
    // Unset, Escape does nothing: no key answers a question for the user.
    void SetBotaoEscape(QPushButton* botao);
    // The button Enter presses, which also takes the focus first.
    void SetBotaoPadrao(QPushButton* botao);
    void SetTexto(const QString& texto);

    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void AjustarAltura();
    QHBoxLayout* botoes_ = nullptr;
    QPushButton* padrao_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    int extra_ = 0;
};
