// The one IPv4 field: which texts are addresses and what they hold, and what typing may enter.

#include <gtest/gtest.h>

#include <QValidator>

#include "AplicacaoTeste.h"
#include "EditIPv4.h"

using widgets::EditIPv4;

TEST(EditIPv4, TextsThatAreAddresses) {
    const struct {
        const char* texto;
        bool valido;
        std::uint32_t valor;
    } casos[] = {
        {"192.168.0.10", true, 0xC0A8000A},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFF},
        {"127.0.0.1", true, 0x7F000001},
        {" 10.0.0.1 ", true, 0x0A000001},      // blanks around the text
        {"010.001.000.009", true, 0x0A010009}, // leading zeros are decimal
        {"256.0.0.1", false, 0},
        {"1.2.3.999", false, 0},
        {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0},
        {"1.2..4", false, 0},
        {"1.2.3.", false, 0},
        {".1.2.3", false, 0},
        {"", false, 0},
        {"1.2.3.4a", false, 0},
        {"1.2.3.-4", false, 0},
        {"1.2.3.+4", false, 0},
        {"1. 2.3.4", false, 0},
        {"0001.2.3.4", false, 0},
        {"0x7F.0.0.1", false, 0},
        {"１.2.3.4", false, 0}, // a full-width digit
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        std::uint32_t v = 0xDEADBEEF;
        EXPECT_EQ(EditIPv4::TextoParaIPv4(QString::fromUtf8(c.texto), v), c.valido);
        EXPECT_EQ(v, c.valido ? c.valor : 0xDEADBEEF);
    }
}

TEST(EditIPv4, ValueRoundTripsThroughTheField) {
    teste::AplicacaoTeste();
    EditIPv4 e;
    // Both ends of the range, and 0x01020304, whose four different bytes would betray a swapped
    // pair.
    for (const std::uint32_t v : {0u, 0xC0A8000Au, 0xFFFFFFFFu, 0x01020304u}) {
        e.DefinirValor(v);
        std::uint32_t lido = 0;
        ASSERT_TRUE(e.Valor(lido));
        EXPECT_EQ(lido, v);
    }
    // The round trip alone would pass if both directions reversed the bytes; this text fixes the
    // order.
    EXPECT_EQ(EditIPv4::FormatarIP(0xC0A8000A), "192.168.0.10");
    // Typing may pass through partial texts, never through letters.
    int pos = 0;
    QString parcial = QStringLiteral("192.168.");
    // Intermediate or Acceptable will do: only Invalid would stop the user from typing on.
    EXPECT_NE(e.validator()->validate(parcial, pos), QValidator::Invalid);
    QString letra = QStringLiteral("192.a");
    EXPECT_EQ(e.validator()->validate(letra, pos), QValidator::Invalid);
    // setText does not ask the validator, so the field can hold a partial address, and Valor must
    // then fail and leave v at 7.
    e.setText(QStringLiteral("192.168"));
    std::uint32_t v = 7;
    EXPECT_FALSE(e.Valor(v));
    EXPECT_EQ(v, 7u);
}
