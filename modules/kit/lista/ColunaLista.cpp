/*
 * Compares two cell texts by the column's sort rule, converting them to integers where the rule
 * asks for it.
 */
#include "ColunaLista.h"

#include "NumerosModulo.h"

namespace kit {

bool ColunaLista::Menor(const QString& a, const QString& b) const {
    switch (ordem) {
    case Ordem::Nenhuma:
        return false;
    case Ordem::Inteiro: {
        qint64 x = 0, y = 0;
        if (!TextoParaInteiro(a, x))
            x = naoNumero;
        if (!TextoParaInteiro(b, y))
            y = naoNumero;
        return x < y;
    }
    // "9", "10", "Abc", "abc" is the resulting order: 9 before 10 by value, numbers ahead of
    // texts, capitals ahead by code.
    case Ordem::NumerosAntesDeTextos: {
        qint64 x = 0, y = 0;
        const bool na = TextoParaInteiro(a, x), nb = TextoParaInteiro(b, y);
        if (na && nb)
            return x < y;
        if (na != nb)
            return na;
        break;
    }
    case Ordem::Texto:
        break;
    }
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace kit
