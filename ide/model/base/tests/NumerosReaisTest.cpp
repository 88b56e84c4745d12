// The stored text of a real value reads back as the same value, under every locale the machine and
// Qt know: the text depends on the value alone.

#include <cfloat>
#include <clocale>
#include <string>

#include <QLocale>

#include <gtest/gtest.h>

#include "Numeros.h"

namespace {

struct Caso {
    const char* nome;
    double valor;
    const char* texto; // exact stored text; null: only the round trip and the shape are checked
};

const Caso kCasos[] = {
    {"whole", 5.0, "5,0"},
    {"huge whole", 1234567890123.0, "1234567890123,0"},
    {"1/3", 1.0 / 3.0, "0,3333333333333333"},
    {"negative 1/3", -1.0 / 3.0, "-0,3333333333333333"},
    {"negative", -21.5, "-21,5"},
    {"tenth", 0.1, "0,1"},
    {"a float's value", static_cast<double>(22.3f), "22,299999237060547"},
    {"zero", 0.0, "0,0"},
    {"negative zero", -0.0, "0,0"},
    {"1e22", 1e22, "10000000000000000000000,0"},
    {"largest", DBL_MAX, nullptr},
    {"most negative", -DBL_MAX, nullptr},
    {"smallest normal", DBL_MIN, nullptr},
    {"smallest subnormal", 4.9406564584124654e-324, nullptr},
    {"negative tiny", -1e-300, nullptr},
    {"largest float", static_cast<double>(FLT_MAX), nullptr},
};

// The stored shape: an optional "-", digits, one "," and digits; nothing of a locale or exponent.
bool FormaGuardada(const QString& t) {
    int virgulas = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u',')
            ++virgulas;
        else if (!(c >= u'0' && c <= u'9') && !(i == 0 && c == u'-'))
            return false;
    }
    return virgulas == 1 && !t.startsWith(u',') && !t.endsWith(u',');
}

// Every case under the current locale: the exact texts, the shape, and the way back.
void ConferirCasos(const std::string& onde) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(onde + ": " + c.nome);
        const QString t = RealParaTexto(c.valor);
        if (c.texto) {
            EXPECT_EQ(t.toStdString(), c.texto);
        }
        EXPECT_TRUE(FormaGuardada(t)) << t.toStdString();
        double lido = 7;
        ASSERT_TRUE(TextoParaReal(t, lido)) << t.toStdString();
        EXPECT_EQ(lido, c.valor) << t.toStdString();
    }
}

TEST(NumerosReais, StoredTextReadsBackAsTheSameValueInEveryLocale) {
    const std::string antigoC = std::setlocale(LC_ALL, nullptr);
    const QLocale antigoQt;
    ConferirCasos("C");
    int locais = 0;
    for (const QLocale& l :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        QLocale::setDefault(l);
        // The C library's twin where the machine has it; Qt's alone otherwise.
        const std::string nome = l.name().toStdString() + ".UTF-8";
        std::setlocale(LC_ALL, nome.c_str());
        ConferirCasos(nome);
        std::setlocale(LC_ALL, antigoC.c_str());
        if (HasFailure())
            break;
        ++locais;
    }
    QLocale::setDefault(antigoQt);
    EXPECT_GT(locais, 100);
}

} // namespace
