#pragma once

#include <QByteArray>
#include <QDialog>

class QPushButton;
class QTextEdit;

// A block's help text, read only, without a caret. Shown modally by the library panel, the
// diagram editor's help key and the block property dialog.
class TFormAjuda : public QDialog {
public:
    // `ajuda`: one of a block's help streams (rich text, or plain text).
    TFormAjuda(QWidget* dono, const QByteArray& ajuda);

    QTextEdit* redit = nullptr;
    // Holds the keyboard focus, so that no caret shows in the text.
    QPushButton* Button1 = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
