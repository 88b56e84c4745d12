#pragma once

#include <QString>

// Natural order: runs of digits compare by value, letters without regard to case, white space
// skipped.
// Answers <0, 0 or >0.
int CompararNatural(const QString& a, const QString& b);

inline bool MenorNatural(const QString& a, const QString& b) {
    return CompararNatural(a, b) < 0;
}
