#pragma once

// The text editors of the program and of the packages. What the clipboard or a drop brings in is
// taken as plain text or not at all: an empty clipboard, a picture or a list of files adds
// nothing (the platform's own paste of mime data with no format at all crashes), and markup is
// never parsed with its pictures and style sheets fetched.

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

namespace widgets {

// The mime data holds plain text.
bool TemTextoSimples(const QMimeData* dados);
// The mime data holds something to paste as text.
bool TemTextoColavel(const QMimeData* dados);
// The text to paste: the plain text when there is one, else the text the markup shows (nothing it
// refers to is read); empty when there is none.
QString TextoColavel(const QMimeData* dados);

template <class Editor> class SoTexto : public Editor {
public:
    using Editor::Editor;

protected:
    bool canInsertFromMimeData(const QMimeData* dados) const override {
        return !this->isReadOnly() && TemTextoColavel(dados);
    }
    void insertFromMimeData(const QMimeData* dados) override {
        if (this->isReadOnly())
            return;
        const QString texto = TextoColavel(dados);
        if (texto.isEmpty())
            return;
        // Typed text's way in: the format at the caret, one step to undo.
        QTextCursor c = this->textCursor();
        c.insertText(texto);
        this->setTextCursor(c);
        this->ensureCursorVisible();
    }
};

using EditTexto = SoTexto<QPlainTextEdit>;
using EditTextoRico = SoTexto<QTextEdit>;

} // namespace widgets
