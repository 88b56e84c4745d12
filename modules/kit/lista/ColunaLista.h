#pragma once

// One column of a module list editor: its caption, width, alignment and how a header click sorts
// its rows.

#include <QString>
#include <QtGlobal>

namespace kit {

struct ColunaLista {
    enum class Ordem {
        // By character codes, case-sensitive.
        Texto,
        // By the texts taken as integers; a text that is none counts as `naoNumero`.
        Inteiro,
        // Numbers by value before texts, texts by character codes.
        NumerosAntesDeTextos,
        // A header click does not sort by this column.
        Nenhuma
    };

    QString titulo;
    int largura = 100;
    // Of the header and of the cells.
    Qt::Alignment alinhamento = Qt::AlignHCenter;
    Ordem ordem = Ordem::Texto;
    qint64 naoNumero = -1;

    // A strict order for any mix of texts, so that sorting is well defined.
    bool Menor(const QString& a, const QString& b) const;
};

} // namespace kit
