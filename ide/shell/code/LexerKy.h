#pragma once

#include <QByteArray>
#include <QSet>

#include <Qsci/qscilexercustom.h>

// Colouring of the VM assembler: reserved words, comments ("//" to the end of the line and
// "/*" to "*/"), texts in double quotes and numbers. Identifiers take letters, digits, "_" and
// "."; reserved words are matched without regard to case.
class LexerKy : public QsciLexerCustom {
public:
    enum Estilo : int { Padrao = 0, Comentario = 1, Texto = 2, Numero = 3, PalavraReservada = 4 };

    explicit LexerKy(QObject* pai = nullptr);

    const char* language() const override { return "Ky"; }
    QString description(int estilo) const override;
    QColor defaultColor(int estilo) const override;
    void styleText(int inicio, int fim) override;

private:
    QSet<QByteArray> palavras_; // lower case
};
