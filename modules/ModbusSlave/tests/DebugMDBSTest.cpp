// The nine force/auto dialogs offscreen: what each opens with, the order and values of the writes
// of FORÇAR and AUTO, failures that keep the dialog open, and a picture of each.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "BlocoFalso.h"
#include "CampoFloat.h"
#include "DebugFalso.h"
#include "ModuloMDBS.h"
#include "ServicoDialogosTeste.h"
#include "TFormMDBSDebug.h"

using kit::BlocoFalso;
using kit::DebugFalso;

namespace {

// Drives one dialog class, TFormMDBSDebug, through the nine descriptors that DialogoDoBloco picks
// from a block's type, write and config strings. A test fills a DebugFalso as the register memory,
// builds the dialog over it, clicks a button and then compares what the fake recorded: escritas
// for writes that went through, tentativas for attempts including refused ones, and forcado for
// the final mark. The order is part of the contract: force flag, then value, then the mark. The
// dialogs are not run modally, so result() is read right after the click.
class DebugMDBS : public ::testing::Test, public teste::ComAplicacao {};

// The block is a local that is gone on return, so the reference handed back has to be to a
// descriptor that lives outside the block.
const mdbs::DialogoDebug& Dialogo(const char* tipo, const char* escrita, const char* config) {
    BlocoFalso b;
    b.Padrao("mdbs", "type", tipo).Padrao("mdbs", "write", escrita).Padrao("mdbs", "config", config);
    const mdbs::DialogoDebug* d = mdbs::DialogoDoBloco(b);
    EXPECT_NE(d, nullptr);
    return *d;
}

} // namespace

TEST_F(DebugMDBS, ForceWritesFlagThenValue) {
    struct Caso {
        const char* tipo;
        const char* config;
        const char* classe;
        const char* titulo;
        QStringList escritas; // FORÇAR with TRUE chosen or the value 1234 typed
    };
    // In each list the flag comes first and the value second. The CFG dialogs have the flag at 0
    // and the value at 1; the IN ones have the value at 0 and the flag after it, at 2 for I16 and
    // at 4 for the four-byte I32 and FLOAT.
    const Caso casos[] = {
        {"bit", "y", "TFormMDBSDebugCFGBOOL", "Forçar CFG BOOL", {"Bool 0=1", "Bool 1=1", "forcado=1"}},
        {"bit", "n", "TFormMDBSDebugINBOOL", "Forçar IN BOOL", {"Bool 1=1", "Bool 0=1", "forcado=1"}},
        {"schedule", "x", "TFormMDBSDebugSCHEDULE", "Forçar SCHEDULE", {"Bool 5=1", "Bool 4=1", "forcado=1"}},
        {"s16", "n", "TFormMDBSDebugINI16", "Forçar IN I16", {"Bool 2=1", "S16 0=1234", "forcado=1"}},
        {"s16", "y", "TFormMDBSDebugCFGI16", "Forçar CFG I16", {"Bool 0=1", "S16 1=1234", "forcado=1"}},
        {"s32", "y", "TFormMDBSDebugCFGI32", "Forçar CFG I32", {"Bool 0=1", "S32 1=1234", "forcado=1"}},
        {"s32", "n", "TFormMDBSDebugINI32", "Forçar IN I32", {"Bool 4=1", "S32 0=1234", "forcado=1"}},
        {"float",
         "y",
         "TFormMDBSDebugCFGFLOAT",
         "Forçar CFG FLOAT",
         {"Bool 0=1", "Float 1=1234", "forcado=1"}},
        {"float", "n", "TFormMDBSDebugINFLOAT", "Forçar IN FLOAT", {"Bool 4=1", "Float 0=1234", "forcado=1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        const mdbs::DialogoDebug& d = Dialogo(c.tipo, "y", c.config);
        EXPECT_STREQ(d.classe, c.classe);
        DebugFalso mem;
        mdbs::TFormMDBSDebug f(nullptr, &mem, d);
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titulo));
        // The fresh memory has a zero flag, so nothing is forced and there is nothing for AUTO to
        // release.
        EXPECT_FALSE(f.btnAuto->isEnabled());
        f.grab().save(QStringLiteral(DRAVIK_SAIDA "/%1.png").arg(QString::fromLatin1(c.classe)));
        // A dialog has only one kind of input and the pointers of the others are null, which is
        // how the right one is found here.
        if (f.radioTrue != nullptr)
            f.radioTrue->setChecked(true);
        else if (f.editInteiro != nullptr)
            f.editInteiro->setValue(1234);
        else
            f.editReal->setValue(1234);
        f.btnForce->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(mem.escritas, c.escritas);
        EXPECT_TRUE(mem.forcado);
    }
}

TEST_F(DebugMDBS, OpensWithTheOppositeOfTheLiveValue) {
    DebugFalso mem;
    mem.memoria[0] = 1; // IN BOOL: value 1, flag 1
    mem.memoria[1] = 1;
    mdbs::TFormMDBSDebug f(nullptr, &mem, Dialogo("bit", "y", "n"));
    EXPECT_TRUE(f.radioFalse->isChecked());
    EXPECT_TRUE(f.btnAuto->isEnabled());
    f.btnForce->click(); // untouched: forces the opposite
    EXPECT_EQ(mem.escritas, QStringList({"Bool 1=1", "Bool 0=0", "forcado=1"}));

    // With zeroed memory the opposite is TRUE, and the zero flag leaves AUTO disabled.
    DebugFalso zero;
    mdbs::TFormMDBSDebug g(nullptr, &zero, Dialogo("bit", "y", "n"));
    EXPECT_TRUE(g.radioTrue->isChecked());
    EXPECT_FALSE(g.btnAuto->isEnabled());
}

TEST_F(DebugMDBS, ShowsLiveNumbers) {
    DebugFalso mem;
    mem.PorFloat(0, 21.37f);
    mdbs::TFormMDBSDebug f(nullptr, &mem, Dialogo("float", "y", "n"));
    // One decimal shown; untouched, the value read goes back as it was.
    EXPECT_EQ(f.editReal->text(), "21,4");
    f.btnForce->click();
    // Compared exactly: a dialog that wrote back its own displayed text would store 21.4 instead
    // of 21.37.
    EXPECT_EQ(mem.FloatEm(0), 21.37f);

    DebugFalso i16;
    // 0xFF38 is 65336, which as a signed 16-bit number is 65336 - 65536 = -200.
    i16.memoria[1] = 0xFF; // CFG I16: value at 1, big-endian
    i16.memoria[2] = 0x38;
    mdbs::TFormMDBSDebug g(nullptr, &i16, Dialogo("s16", "y", "y"));
    EXPECT_EQ(g.editInteiro->value(), -200);
    EXPECT_EQ(g.editInteiro->minimum(), -32768);
    EXPECT_EQ(g.editInteiro->maximum(), 32767);
    // A value typed beyond the limits is cropped.
    g.editInteiro->findChild<QLineEdit*>()->setText("99999");
    g.btnForce->click();
    // Entry 0 is the flag and entry 1 the value: 99999 is cut to the 16-bit maximum.
    EXPECT_EQ(i16.escritas.value(1), "S16 1=32767");
}

TEST_F(DebugMDBS, AutoClearsOnlyTheFlag) {
    DebugFalso mem;
    // Byte 4 is the flag of IN FLOAT, and without it AUTO would be disabled. The value in bytes 0
    // to 3 must not appear among the writes.
    mem.memoria[4] = 1;
    mem.forcado = true;
    mdbs::TFormMDBSDebug f(nullptr, &mem, Dialogo("float", "y", "n"));
    ASSERT_TRUE(f.btnAuto->isEnabled());
    f.btnAuto->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(mem.escritas, QStringList({"Bool 4=0", "forcado=0"}));
    EXPECT_FALSE(mem.forcado);
}

TEST_F(DebugMDBS, FailedWritesKeepTheDialogOpen) {
    struct Caso {
        const char* tipo;
        int falha;
        bool autoClick;
        QStringList tentativas;
    };
    const Caso casos[] = {
        // The flag refused: the value is never written.
        {"s16", 2, false, {"Bool 2=1"}},
        // The value refused after the flag: the flag goes back as it was.
        {"s16", 0, false, {"Bool 2=1", "S16 0=0", "Bool 2=0"}},
        {"bit", 1, true, {"Bool 1=0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.falha);
        // Fetched for each case, since the exact count of one below holds only if no message of an
        // earlier case is still there.
        auto& mensagens = teste::Mensagens();
        DebugFalso mem;
        // The refused address also starts at 1. In the bit case that is the flag, which enables
        // AUTO; in the second s16 case it is the value, so the flag at 2 was 0 and is restored to
        // 0.
        mem.memoria[static_cast<std::size_t>(c.falha)] = 1;
        mem.falhasEscrita.insert(c.falha);
        mdbs::TFormMDBSDebug f(nullptr, &mem, Dialogo(c.tipo, "y", "n"));
        if (f.editInteiro != nullptr)
            f.editInteiro->setValue(0);
        (c.autoClick ? f.btnAuto : f.btnForce)->click();
        EXPECT_EQ(f.result(), 0);
        EXPECT_EQ(mem.tentativas, c.tentativas);
        // The mark is set only after both writes succeed, so a refused flag or value leaves it
        // false.
        EXPECT_FALSE(mem.forcado);
        EXPECT_EQ(mensagens.mensagens.size(), 1);
    }
    // Cancelar writes nothing.
    DebugFalso mem;
    mdbs::TFormMDBSDebug f(nullptr, &mem, Dialogo("schedule", "n", "n"));
    f.btnCancelar->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(mem.tentativas.isEmpty());
}
