// The bounded whole-number field: whatever number is typed, the field holds it cropped to its
// limits once it is left; what is no number is never taken.

#include <climits>

#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

#include "AplicacaoTeste.h"
#include "CampoDigitado.h"
#include "EditInteiroCortado.h"

namespace {

struct Caso {
    const char* nome;
    double minimo;
    double maximo;
    const char* sufixo;
    const char* digitado;
    double valor; // held after leaving, the field having held `kAntes` before
};

constexpr int kAntes = 700;

const Caso kCasos[] = {
    {"over the maximum", 0, 65535, "", "70000", 65535},
    {"far over the maximum", 100, 5000, "", "99999999999999999999999", 5000},
    {"under the minimum", 100, 5000, "", "50", 100},
    {"negative under a minimum of 0", 0, 60, "", "-5", 0},
    {"in range", 100, 5000, "", "4321", 4321},
    {"in range with blanks", 100, 5000, "", " 250 ", 250},
    {"with a suffix, over", 100, 5000, " ms", "6000", 5000},
    {"with a suffix, under", 100, 5000, " ms", "50", 100},
    {"with a suffix, in range", 100, 5000, " ms", "1500", 1500},
    {"a negative range", -32768, 32767, "", "-40000", -32768},
    {"far under the lowest int", INT_MIN, INT_MAX, "", "-99999999999", INT_MIN},
    {"the lowest int", INT_MIN, INT_MAX, "", "-2147483648", INT_MIN},
    {"far over the highest int", INT_MIN, INT_MAX, "", "99999999999", INT_MAX},
    {"letters are refused", 100, 5000, "", "abc", kAntes},
    {"a sign alone keeps the value", 100, 5000, "", "-", kAntes},
};

} // namespace

TEST(EditInteiroCortado, TypedNumbersAreCroppedToTheLimitsWhenLeft) {
    teste::AplicacaoTeste();
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        widgets::EditInteiroCortado campo;
        campo.setRange(static_cast<int>(c.minimo), static_cast<int>(c.maximo));
        campo.setSuffix(QString::fromLatin1(c.sufixo));
        campo.setValue(kAntes);
        teste::DigitarESair(&campo, QString::fromLatin1(c.digitado));
        EXPECT_EQ(campo.value(), static_cast<int>(c.valor));
        EXPECT_EQ(campo.text(), QString::number(campo.value()) + QString::fromLatin1(c.sufixo));
        EXPECT_TRUE(campo.hasAcceptableInput()) << "the field refuses the text it shows";
    }
}

// A field shows its value as it reads it, sign and digits, under any locale: a locale's group
// separators or digits would make a text the field itself refuses, which no key can then edit.
TEST(EditInteiroCortado, ShowsATextItAcceptsUnderAnyLocale) {
    teste::AplicacaoTeste();
    const QLocale locais[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                              QLocale(QLocale::Portuguese, QLocale::Brazil),
                              QLocale(QLocale::Arabic, QLocale::Egypt)};
    for (const QLocale& local : locais) {
        SCOPED_TRACE(local.name().toStdString());
        for (const int valor : {INT_MIN, -5000, 0, 1234567, INT_MAX}) {
            SCOPED_TRACE(valor);
            widgets::EditInteiroCortado campo;
            campo.setLocale(local);
            campo.setRange(INT_MIN, INT_MAX);
            campo.setValue(valor);
            EXPECT_EQ(campo.text(), QString::number(valor));
            EXPECT_TRUE(campo.hasAcceptableInput());
        }
        widgets::EditInteiroLongoCortado longo;
        longo.setLocale(local);
        longo.setRange(0, 4294967295.0);
        longo.setValue(4294967295.0);
        EXPECT_EQ(longo.text(), QStringLiteral("4294967295"));
        EXPECT_TRUE(longo.hasAcceptableInput());
    }
    // The text shown, edited as a user edits it: the last digit taken away.
    widgets::EditInteiroCortado campo;
    campo.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    campo.setRange(INT_MIN, INT_MAX);
    campo.setValue(INT_MIN);
    QLineEdit* linha = teste::LinhaDoCampo(&campo);
    linha->end(false);
    QTest::keyClick(linha, Qt::Key_Backspace);
    teste::Sair(&campo);
    EXPECT_EQ(campo.value(), -214748364);
}

// The field for limits beyond an int: an interval up to 2^32 - 1 seconds.
TEST(EditInteiroCortado, WideLimitsCropAlike) {
    teste::AplicacaoTeste();
    const struct {
        const char* digitado;
        double valor;
    } casos[] = {
        {"99999999999", 4294967295.0},
        {"4294967295", 4294967295.0},
        {"3000000000", 3000000000.0},
        {"-1", 0},
        {"abc", kAntes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        widgets::EditInteiroLongoCortado campo;
        campo.setRange(0, 4294967295.0);
        campo.setValue(kAntes);
        teste::DigitarESair(&campo, QString::fromLatin1(c.digitado));
        EXPECT_EQ(campo.value(), c.valor);
        EXPECT_EQ(campo.text(), QString::number(c.valor, 'f', 0));
    }
}
