// The one force/AUTO dialog of the packages: the forcing order with its way back on a failed
// write, exact float values, and the fields' limits.

#include <bit>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "AplicacaoTeste.h"
#include "CampoFloat.h"
#include "DebugFalso.h"
#include "DialogoForcar.h"
#include "ServicoDialogosTeste.h"

using kit::DebugFalso;

namespace {

// Flag at 8, a float at 0 and a 16-bit integer at 4.
class DialogoTeste : public kit::DialogoForcar {
public:
    // The base class gets the flag's address and the messages for a failed force and a failed
    // AUTO. The fields are made next, each reading its own address, and Montar comes last, with
    // the values' widget already filled.
    explicit DialogoTeste(DebugFalso& d)
        : DialogoForcar(nullptr, &d, 8, QStringLiteral("Forçar"), QStringLiteral("falhou FORÇAR"),
                        QStringLiteral("falhou AUTO")) {
        auto* valores = new QWidget(this);
        auto* l = new QVBoxLayout(valores);
        real = CampoFloatEm(valores, 0, "editReal");
        inteiro = CampoInteiroEm(valores, 4, 2, "editInteiro");
        l->addWidget(real);
        l->addWidget(inteiro);
        Montar(valores);
    }
    kit::CampoFloat* real;
    QSpinBox* inteiro;

protected:
    // The order of this list is the order in which the values are written after the flag: the
    // float at 0, then the integer at 4.
    std::vector<kit::Escrita> EscritasValores() override {
        return {EscritaFloat(0, real), EscritaInteiro(4, 2, inteiro)};
    }
};

class Forcar : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

TEST_F(Forcar, FlagFirstAndBackAsFoundWhenAValueFails) {
    // `falhas` holds the addresses that refuse a write and `tentativas` each write expected,
    // refused ones included, in order.
    struct Caso {
        const char* nome;
        bool forcadoAntes;
        const char* botao;
        std::set<int> falhas;
        QStringList tentativas;
        bool forcadoDepois;
        bool fechou;
        QString mensagem;
    };
    // When a value is refused, the flag goes back to what it was before: "Bool 8=0" if the block
    // was free, "Bool 8=1" if it was already forced. A refused flag stops everything before a
    // value is written. The dialog closes just in the two cases without a failure.
    const Caso casos[] = {
        {"forçar", false, "btnForce", {}, {"Bool 8=1", "Float 0=2.5", "S16 4=-7"}, true, true, {}},
        {"flag recusada", false, "btnForce", {8}, {"Bool 8=1"}, false, false, "falhou FORÇAR"},
        {"valor recusado",
         false,
         "btnForce",
         {4},
         {"Bool 8=1", "Float 0=2.5", "S16 4=-7", "Bool 8=0"},
         false,
         false,
         "falhou FORÇAR"},
        {"já forçado, valor recusado",
         true,
         "btnForce",
         {0},
         {"Bool 8=1", "Float 0=2.5", "Bool 8=1"},
         true,
         false,
         "falhou FORÇAR"},
        {"auto", true, "btnAuto", {}, {"Bool 8=0"}, false, true, {}},
        {"auto recusado", true, "btnAuto", {8}, {"Bool 8=0"}, true, false, "falhou AUTO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto& mensagens = teste::Mensagens();
        DebugFalso d;
        d.PorFloat(0, 2.5f);
        // 0xFFF9 with the high byte first is -7 as a signed 16-bit number, the "S16 4=-7" of the
        // cases.
        d.memoria[4] = 0xFF;
        d.memoria[5] = 0xF9;
        d.memoria[8] = c.forcadoAntes;
        d.forcado = c.forcadoAntes;
        d.falhasEscrita = c.falhas;
        DialogoTeste f(d);
        EXPECT_EQ(f.btnAuto->isEnabled(), c.forcadoAntes);
        f.findChild<QPushButton*>(c.botao)->click();
        EXPECT_EQ(d.tentativas, c.tentativas);
        EXPECT_EQ(d.memoria[8] != 0, c.forcadoDepois);
        EXPECT_EQ(d.forcado, c.forcadoDepois);
        EXPECT_EQ(f.result() == QDialog::Accepted, c.fechou);
        // A dialog left open after a failure must offer AUTO according to the flag as it now
        // stands.
        if (!c.fechou) {
            EXPECT_EQ(f.btnAuto->isEnabled(), c.forcadoDepois);
        }
        EXPECT_EQ(mensagens.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
}

TEST_F(Forcar, AFlagThatCannotBePutBackLeavesTheBlockMarkedForced) {
    DebugFalso d;
    bool forcado = false;
    // The flag goes in, then the line drops: the value fails and so does putting the flag back.
    const kit::Escrita queda = [](LeituraEscritaModuloDebugGenerica& debug) {
        static_cast<DebugFalso&>(debug).falhasEscrita = {0, 1};
        return false;
    };
    EXPECT_FALSE(kit::Forcar(d, 1, forcado, {queda}));
    EXPECT_TRUE(forcado);
    EXPECT_TRUE(d.forcado);
    EXPECT_EQ(d.memoria[1], 1);
    EXPECT_EQ(d.tentativas, QStringList({"Bool 1=1", "Bool 1=0"}));
}

// What was read goes back bit for bit unless edited, whatever one decimal shows of it.
TEST_F(Forcar, UntouchedFloatsAreWrittenBackExactly) {
    // The values are picked to lose something in a one-decimal text: 1e-10 would show as zero, the
    // largest floats have 39 digits, and 16777217 is itself not a float and becomes 16777216 in
    // the literal.
    for (const float v : {21.37f, -3.25f, 1e-10f, 0.000123456f, 3.0e38f, -std::numeric_limits<float>::max(),
                          16777217.0f, 0.1f}) {
        SCOPED_TRACE(v);
        DebugFalso d;
        d.PorFloat(0, v);
        DialogoTeste f(d);
        f.btnForce->click();
        // Comparing the bits leaves no room for a rounding that still compares equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(d.FloatEm(0)), std::bit_cast<std::uint32_t>(v));
    }
    DebugFalso d;
    d.PorFloat(0, 21.37f);
    DialogoTeste f(d);
    EXPECT_EQ(f.real->text(), "21,4");
    // Typing the same number that is shown still counts as an edit: the block then gets 21.4, no
    // longer the 21.37 that was read.
    f.real->findChild<QLineEdit*>()->setText("21.4");
    f.btnForce->click();
    EXPECT_EQ(d.FloatEm(0), 21.4f);
}

TEST_F(Forcar, FieldsKeepToTheirTypesLimits) {
    DebugFalso d;
    DialogoTeste f(d);
    // A 16-bit field crops what is typed beyond it; a float field takes nothing beyond a float.
    f.inteiro->findChild<QLineEdit*>()->setText("99999");
    f.real->findChild<QLineEdit*>()->setText("1e300");
    f.btnForce->click();
    // Entry 2 is the integer, after the flag and the float: 99999 was cropped to 32767.
    EXPECT_EQ(d.tentativas.value(2), "S16 4=32767");
    EXPECT_EQ(d.FloatEm(0), std::numeric_limits<float>::max());
    EXPECT_EQ(f.inteiro->minimum(), -32768);
}

// Also fixes the dialog's width and its default button. Cancelling must not even attempt a write,
// so `tentativas` is checked.
TEST_F(Forcar, CancelarWritesNothing) {
    DebugFalso d;
    DialogoTeste f(d);
    EXPECT_EQ(f.width(), 329);
    EXPECT_TRUE(f.btnForce->isDefault());
    f.btnCancelar->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(d.tentativas.isEmpty());
}
