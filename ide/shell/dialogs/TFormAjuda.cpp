/*
 * Shows a help stream in a read-only rich text view that fills the dialog. The caret is kept out
 * of sight in two ways: an invisible button holds the focus, and an event filter sets the cursor
 * width back to zero.
 */
#include "TFormAjuda.h"

#include <QEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "EditTexto.h"
#include "TextoRtf.h"

TFormAjuda::TFormAjuda(QWidget* dono, const QByteArray& ajuda) : QDialog(dono) {
    setWindowTitle(QStringLiteral("Ajuda"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    redit = new widgets::EditTextoRico(this);
    redit->setReadOnly(true);
    // Read only, but the text can still be selected and copied.
    redit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    redit->setCursorWidth(0);
    LerRtf(ajuda, *redit->document());
    redit->moveCursor(QTextCursor::Start);
    redit->installEventFilter(this);
    // Mouse and paint events go to the viewport, not to the editor, so both are watched.
    redit->viewport()->installEventFilter(this);
    layout->addWidget(redit);
    Button1 = new QPushButton(this);
    // A button of zero size can take the focus without being seen.
    Button1->setFixedSize(0, 0);
    Button1->setFlat(true);
    layout->addWidget(Button1);
    resize(594, 422);
    Button1->setFocus();
}

bool TFormAjuda::eventFilter(QObject* objeto, QEvent* evento) {
    // Whatever happens in the text, the caret stays hidden.
    if (objeto == redit || objeto == redit->viewport())
        if (redit->cursorWidth() != 0)
            redit->setCursorWidth(0);
    return QDialog::eventFilter(objeto, evento);
}
