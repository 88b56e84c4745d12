/*
 * Compares two strings with one cursor in each, skipping white space before each step, then taking
 * a whole digit run from both sides or one case-folded character from both. The first difference
 * decides; without one, the string with text left over is the greater.
 */
#include "OrdemNatural.h"

namespace {

bool Digito(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Blank, tab, line feed, vertical tab, form feed, carriage return.
bool Branco(QChar c) {
    return c.unicode() == ' ' || (c.unicode() >= '\t' && c.unicode() <= '\r');
}

void PularBrancos(const QString& s, qsizetype& i) {
    while (i < s.size() && Branco(s[i]))
        ++i;
}

} // namespace

int CompararNatural(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    int desempate = 0; // leading zeros decide only when all else is equal
    for (;;) {
        PularBrancos(a, i);
        PularBrancos(b, j);
        if (i >= a.size() || j >= b.size())
            break;
        if (Digito(a[i]) && Digito(b[j])) {
            qsizetype ii = i, jj = j;
            while (ii < a.size() && a[ii] == u'0')
                ++ii;
            while (jj < b.size() && b[jj] == u'0')
                ++jj;
            qsizetype fi = ii, fj = jj;
            while (fi < a.size() && Digito(a[fi]))
                ++fi;
            while (fj < b.size() && Digito(b[fj]))
                ++fj;
            // With leading zeros skipped, the longer run is the larger number: 10 beats 9 by
            // length. Nothing is converted, so runs of any length compare without overflow.
            if (fi - ii != fj - jj)
                return (fi - ii) < (fj - jj) ? -1 : 1;
            for (qsizetype k = 0; k < fi - ii; ++k)
                if (a[ii + k] != b[jj + k])
                    return a[ii + k] < b[jj + k] ? -1 : 1;
            // Only the first difference in zeros is kept, more zeros first: "007" sorts before
            // "7".
            if (desempate == 0 && (ii - i) != (jj - j))
                desempate = (ii - i) > (jj - j) ? -1 : 1;
            i = fi;
            j = fj;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i, ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return desempate;
}
