// Texts of the tables: what Windows-1252 carries passes, anything else is named with its field.

#include <gtest/gtest.h>

#include "TextoEquipamento.h"

TEST(TextoEquipamento, RefusesWhatWindows1252CannotCarry) {
    struct Caso {
        QString texto;
        QString erro;
    };
    const std::vector<Caso> casos = {
        {"", {}},
        {"broker.exemplo.com:8883/ação?x='1'", {}},
        {"€ “aspas” … Œ ÿ", {}}, // the code page's high half
        {"\t\r\n", {}},          // control characters are the table writer's matter
        {"açúcar 温度", "Campo Topic: o caractere \"温\" não pode ser gravado no equipamento."},
        {"a😀", "Campo Topic: o caractere \"😀\" não pode ser gravado no equipamento."},
        {"Ā", "Campo Topic: o caractere \"Ā\" não pode ser gravado no equipamento."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(kit::RecusaTexto("Topic", c.texto).toStdString(), c.erro.toStdString());
        EXPECT_EQ(kit::CabeNoEquipamento(c.texto), c.erro.isEmpty());
    }
    EXPECT_EQ(kit::RecusaTextos({{"Server", "ok"}, {"Username", "Ωmega"}, {"Password", "ж"}}).toStdString(),
              "Campo Username: o caractere \"Ω\" não pode ser gravado no equipamento.");
    EXPECT_TRUE(kit::RecusaTextos({{"Server", "ok"}}).isEmpty());
}
