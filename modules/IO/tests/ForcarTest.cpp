// The force dialogs offscreen: what they show, what FORÇAR and AUTO write in which order, and a
// failed write that leaves no half-forced point behind.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "DebugFalso.h"
#include "PacoteTeste.h"
#include "ServicoDialogosTeste.h"
#include "TFormIODebugAI.h"
#include "TFormIODebugBI.h"
#include "TFormIODebugPULSE.h"

using kit::DebugFalso;

namespace {

enum class Tipo { AI, BI, PULSE };

// The dialogs get no parent, so the returned pointer is their only owner. PULSE leaves the switch
// for the last return, which gives every path a result.
std::unique_ptr<kit::DialogoForcar> Abrir(Tipo t, DebugFalso& d) {
    switch (t) {
    case Tipo::AI:
        return std::make_unique<io::TFormIODebugAI>(nullptr, &d);
    case Tipo::BI:
        return std::make_unique<io::TFormIODebugBI>(nullptr, &d);
    case Tipo::PULSE:
        break;
    }
    return std::make_unique<io::TFormIODebugPULSE>(nullptr, &d);
}

// Searches the dialog's whole widget tree by object name; null when no button has that name.
QPushButton* Botao(QWidget& w, const char* nome) {
    return w.findChild<QPushButton*>(nome);
}

// Widgets need a QApplication before they are built, so the tests that open dialogs use this
// fixture, while the test of the plain calculation does without it.
class Forcar : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

TEST_F(Forcar, ShowsTheControllersValues) {
    DebugFalso d;
    // The float fills bytes 0 to 3, with VALID at 4 and the forced flag at 5. 21.5 is exact in
    // binary and has one decimal, so neither the float nor the spin box changes it.
    d.PorFloat(0, 21.5f);
    d.memoria[4] = 1;
    d.memoria[5] = 1;
    auto ai = Abrir(Tipo::AI, d);
    EXPECT_EQ(ai->windowTitle(), "Forçar AI");
    EXPECT_EQ(ai->width(), 329);
    EXPECT_DOUBLE_EQ(ai->findChild<QDoubleSpinBox*>("editVal")->value(), 21.5);
    EXPECT_TRUE(ai->findChild<QRadioButton*>("radioTrue")->isChecked());
    EXPECT_TRUE(Botao(*ai, "btnAuto")->isEnabled());
    EXPECT_TRUE(Botao(*ai, "btnForce")->isDefault());

    // Failed reads leave the defaults: 0, FALSE, AUTO disabled.
    DebugFalso falha;
    // The bytes hold 1 although their reads fail: a dialog that ignored the failure would show
    // TRUE and an enabled AUTO.
    falha.memoria[4] = falha.memoria[5] = 1;
    falha.falhasLeitura = {0, 4, 5};
    auto ai2 = Abrir(Tipo::AI, falha);
    EXPECT_DOUBLE_EQ(ai2->findChild<QDoubleSpinBox*>("editVal")->value(), 0.0);
    EXPECT_TRUE(ai2->findChild<QRadioButton*>("radioFalse")->isChecked());
    EXPECT_FALSE(Botao(*ai2, "btnAuto")->isEnabled());

    DebugFalso bi;
    bi.memoria[0] = 1;
    auto dbi = Abrir(Tipo::BI, bi);
    EXPECT_EQ(dbi->windowTitle(), "Forçar BI");
    EXPECT_TRUE(dbi->findChild<QRadioButton*>("radioTrue")->isChecked());
    EXPECT_FALSE(Botao(*dbi, "btnAuto")->isEnabled()); // not forced

    DebugFalso pulso;
    // Above 2147483647, so a count handled as a signed 32-bit number would not come out as
    // 4000000000.
    pulso.PorU32(1, 4000000000u);
    pulso.memoria[0] = 1;
    auto dp = Abrir(Tipo::PULSE, pulso);
    EXPECT_EQ(dp->windowTitle(), "Forçar PULSE");
    EXPECT_DOUBLE_EQ(dp->findChild<QDoubleSpinBox*>("editVal")->value(), 4000000000.0);
    EXPECT_TRUE(Botao(*dp, "btnAuto")->isEnabled());
    // Opening a dialog only reads; the controller must stay untouched until a button is pressed.
    EXPECT_TRUE(d.escritas.isEmpty() && bi.escritas.isEmpty() && pulso.escritas.isEmpty());
}

// FORÇAR and AUTO, each write failing in turn. The forced flag goes first so the block's own code
// stops overwriting the value; a later failure puts it back.
TEST_F(Forcar, ButtonsWriteInOrderAndFailuresLeaveNoHalfForcedPoint) {
    // Each case names one button, at most one failing offset and the complete traffic expected.
    // Comparing attempts with completed writes shows both where the sequence stopped and what was
    // put back.
    struct Caso {
        const char* nome;
        Tipo tipo;
        bool forcadoAntes;
        const char* botao;
        int falhaEm; // offset whose write fails; -1 none
        // Every write tried, the failing one included.
        QStringList tentativas;
        QStringList escritas; // including the mark ("forcado=")
        bool fechou;
        QString mensagem;
    };
    // The two texts differ slightly in wording: AI and PULSE cases expect the first, BI cases the
    // second.
    const QString e1 = QStringLiteral("Erro escrevendo no equipamento!");
    const QString e2 = QStringLiteral("Erro ao escrever no equipamento!");
    // When the AI value fails at offset 0, the flag and VALID are already written, so one more
    // write returns the flag to its earlier state: 0 for a free point, 1 for one already forced.
    // When the flag write itself fails, nothing follows, as nothing was changed. A failed AUTO
    // likewise makes a single attempt and leaves no mark.
    const std::vector<Caso> casos = {
        {"AI forçar",
         Tipo::AI,
         false,
         "btnForce",
         -1,
         {"Bool 5=1", "Bool 4=1", "Float 0=12.5"},
         {"Bool 5=1", "Bool 4=1", "Float 0=12.5", "forcado=1"},
         true,
         {}},
        {"AI flag falha", Tipo::AI, false, "btnForce", 5, {"Bool 5=1"}, {}, false, e1},
        {"AI valid falha",
         Tipo::AI,
         false,
         "btnForce",
         4,
         {"Bool 5=1", "Bool 4=1", "Bool 5=0"},
         {"Bool 5=1", "Bool 5=0", "forcado=0"},
         false,
         e1},
        {"AI valor falha",
         Tipo::AI,
         false,
         "btnForce",
         0,
         {"Bool 5=1", "Bool 4=1", "Float 0=12.5", "Bool 5=0"},
         {"Bool 5=1", "Bool 4=1", "Bool 5=0", "forcado=0"},
         false,
         e1},
        {"AI já forçado, valor falha",
         Tipo::AI,
         true,
         "btnForce",
         0,
         {"Bool 5=1", "Bool 4=1", "Float 0=12.5", "Bool 5=1"},
         {"Bool 5=1", "Bool 4=1", "Bool 5=1", "forcado=1"},
         false,
         e1},
        {"AI auto", Tipo::AI, true, "btnAuto", -1, {"Bool 5=0"}, {"Bool 5=0", "forcado=0"}, true, {}},
        {"AI auto falha", Tipo::AI, true, "btnAuto", 5, {"Bool 5=0"}, {}, false, e1},
        {"BI forçar",
         Tipo::BI,
         false,
         "btnForce",
         -1,
         {"Bool 1=1", "Bool 0=1"},
         {"Bool 1=1", "Bool 0=1", "forcado=1"},
         true,
         {}},
        {"BI valor falha",
         Tipo::BI,
         false,
         "btnForce",
         0,
         {"Bool 1=1", "Bool 0=1", "Bool 1=0"},
         {"Bool 1=1", "Bool 1=0", "forcado=0"},
         false,
         e2},
        {"BI auto falha", Tipo::BI, true, "btnAuto", 1, {"Bool 1=0"}, {}, false, e2},
        {"PULSE forçar",
         Tipo::PULSE,
         false,
         "btnForce",
         -1,
         {"Bool 0=1", "U32 1=7"},
         {"Bool 0=1", "U32 1=7", "forcado=1"},
         true,
         {}},
        {"PULSE valor falha",
         Tipo::PULSE,
         false,
         "btnForce",
         1,
         {"Bool 0=1", "U32 1=7", "Bool 0=0"},
         {"Bool 0=1", "Bool 0=0", "forcado=0"},
         false,
         e1},
        {"PULSE auto", Tipo::PULSE, true, "btnAuto", -1, {"Bool 0=0"}, {"Bool 0=0", "forcado=0"}, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The last check expects only this case's message, so the service must start each round
        // with an empty list.
        teste::ServicoDialogosTeste& servico = teste::Mensagens();
        DebugFalso d;
        // The offsets are spelled out here instead of taken from the dialogs' constants, so a
        // change to a constant shows up as a mismatch.
        const int flag = c.tipo == Tipo::AI ? 5 : c.tipo == Tipo::BI ? 1 : 0;
        // Must be set before Abrir, because the dialog reads the flag once, in its constructor,
        // and restores that state after a failure.
        d.memoria[flag] = c.forcadoAntes ? 1 : 0;
        auto dlg = Abrir(c.tipo, d);
        if (c.tipo == Tipo::AI) {
            dlg->findChild<QDoubleSpinBox*>("editVal")->setValue(12.5);
            dlg->findChild<QRadioButton*>("radioTrue")->setChecked(true);
        } else if (c.tipo == Tipo::BI) {
            dlg->findChild<QRadioButton*>("radioTrue")->setChecked(true);
        } else {
            dlg->findChild<QDoubleSpinBox*>("editVal")->setValue(7.9); // the whole part is forced
        }
        if (c.falhaEm >= 0)
            d.falhasEscrita = {c.falhaEm};
        // Without show, isVisible would be false in every case and could not tell a closed dialog
        // from one left open.
        dlg->show();
        // click runs the connected slot before it returns, so the writes and any message can be
        // checked straight away.
        Botao(*dlg, c.botao)->click();
        EXPECT_EQ(d.tentativas, c.tentativas);
        EXPECT_EQ(d.escritas, c.escritas);
        // A failed write must leave the dialog open, so the user can try again or cancel.
        EXPECT_EQ(dlg->isVisible(), !c.fechou);
        if (c.fechou) {
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
        }
        EXPECT_EQ(servico.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
}

// 7.9 is truncated to 7, not rounded to 8. 0 and -3 end at the lower check; 4294967295 is the
// limit itself, and 1e12 is cut down to it.
TEST(ForcarPulso, CountIsTheWholePartWithinTheCounter) {
    EXPECT_EQ(io::TFormIODebugPULSE::Contagem(7.9), 7u);
    EXPECT_EQ(io::TFormIODebugPULSE::Contagem(0), 0u);
    EXPECT_EQ(io::TFormIODebugPULSE::Contagem(-3), 0u);
    EXPECT_EQ(io::TFormIODebugPULSE::Contagem(4294967295.0), 4294967295u);
    EXPECT_EQ(io::TFormIODebugPULSE::Contagem(1e12), 4294967295u);
}

// Through the package: the dialog is modal within the call; the script answers it.
TEST_F(Forcar, PackageShowsTheKindsDialogModally) {
    teste::PacoteTeste pacote("Modulos", "IO");
    ASSERT_TRUE(pacote.Carregado()) << pacote.Erro();
    auto abrir = pacote.Funcao<FnCreateDebugForm>(contrato_modulo::kCreateDebugForm);
    kit::BlocoFalso b;
    // The package picks the dialog from this library default, so "bi" must lead to the binary one.
    b.Padrao("io__", "type", "bi");
    DebugFalso d;
    QString titulo;
    // Bounds the polling: the first call and 199 repeats make 200 tries, after which the responder
    // stops rescheduling itself.
    int tentativas = 200;
    // Captures itself by reference so that it can queue another try, which means it and the other
    // locals must outlive the pending timers.
    std::function<void()> responder = [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr) {
            if (--tentativas > 0)
                QTimer::singleShot(1, responder);
            return;
        }
        // Noted before the click, since the click closes the dialog.
        titulo = w->windowTitle();
        w->findChild<QRadioButton*>("radioTrue")->setChecked(true);
        w->findChild<QPushButton*>("btnForce")->click();
    };
    // Queued before the call because abrir blocks until the dialog closes; the timer fires inside
    // the dialog's own event loop.
    QTimer::singleShot(0, responder);
    abrir(&d, &b, nullptr);
    // Stays empty if no modal dialog was ever found, so this also proves that one appeared.
    EXPECT_EQ(titulo, "Forçar BI");
    // The flag at 1 comes before the value at 0, the same order as when the dialog is opened
    // directly.
    EXPECT_EQ(d.escritas, QStringList({"Bool 1=1", "Bool 0=1", "forcado=1"}));
}
