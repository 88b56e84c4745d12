// The force dialogs offscreen: the dialog a running block gets, what it shows of the live data,
// what FORÇAR and AUTO write in which order, and failed writes that leave the controller's flag
// and the block's mark agreeing.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>

#include "AplicacaoTeste.h"
#include "DebugFalso.h"
#include "DialogoDebugBACS.h"
#include "ModuloBACS.h"
#include "ServicoDialogosTeste.h"

using kit::DebugFalso;

namespace {

class Forcar : public ::testing::Test, public teste::ComAplicacao {};

QPushButton* Botao(QWidget& w, const char* nome) {
    return w.findChild<QPushButton*>(QString::fromLatin1(nome));
}

QRadioButton* Radio(QWidget& w, const char* nome) {
    return w.findChild<QRadioButton*>(QString::fromLatin1(nome));
}

struct Caso {
    const char* objeto;
    const char* subtipo;
    int versao;
    const char* titulo;
    int forcado;        // offset of the forced flag
    QStringList forcar; // writes of FORÇAR on the dialog as it opened
};

// The live data: value true or 21.5 at the value's offset, valid set, not forced.
const Caso kCasos[] = {
    {"av", "in", 0, "Forçar AV", 6, {"Bool 6=1", "Bool 5=1", "Float 0=21.5", "forcado=1"}},
    {"av", "cfg", 0, "Forçar AV CFG", 1, {"Bool 1=1", "Bool 0=1", "Float 2=21.5", "forcado=1"}},
    {"bv", "in", 0, "Forçar BV", 3, {"Bool 3=1", "Bool 0=0", "Bool 2=1", "forcado=1"}},
    {"bv", "cfg", 0, "Forçar BV CFG", 1, {"Bool 1=1", "Bool 2=0", "Bool 0=1", "forcado=1"}},
    {"sch", "bin1", 0, "Forçar SCHEDULE", 83, {"Bool 83=1", "Bool 0=0", "forcado=1"}},
    {"sch", "bin2", 2, "Forçar SCHEDULE", 6, {"Bool 6=1", "Bool 0=0", "forcado=1"}},
    {"sch", "ext_bin", 0, "Forçar SCHEDULE", 83, {"Bool 83=1", "Bool 0=0", "forcado=1"}},
    {"sch", "ext_bin", 1, "Forçar SCHEDULE", 6, {"Bool 6=1", "Bool 0=0", "forcado=1"}},
    {"sch", "float1", 0, "Forçar SCHEDULE", 201, {"Bool 201=1", "Float 0=21.5", "forcado=1"}},
    {"sch", "float1", 3, "Forçar SCHEDULE", 9, {"Bool 9=1", "Float 0=21.5", "forcado=1"}},
};

void Preparar(DebugFalso& d, const Caso& c) {
    const bool cfg = QString::fromLatin1(c.subtipo) == "cfg";
    const bool real = QString::fromLatin1(c.objeto) == "av" || QString::fromLatin1(c.subtipo) == "float1";
    const bool bv = QString::fromLatin1(c.objeto) == "bv";
    const int valor = cfg ? 2 : 0;
    if (real)
        d.PorFloat(valor, 21.5f);
    else
        d.memoria[static_cast<std::size_t>(valor)] = 1;
    const int valido = cfg ? 0 : bv ? 2 : 5;
    if (QString::fromLatin1(c.objeto) != "sch")
        d.memoria[static_cast<std::size_t>(valido)] = 1;
}

} // namespace

TEST_F(Forcar, EachKindForcesItsValuesAfterTheFlag) {
    for (const Caso& c : kCasos) {
        DebugFalso d(256);
        Preparar(d, c);
        auto dialogo = bacs::CriarDialogoDebug(c.objeto, c.subtipo, c.versao, &d, nullptr);
        ASSERT_NE(dialogo, nullptr) << c.objeto << c.subtipo;
        EXPECT_EQ(dialogo->windowTitle(), QString::fromUtf8(c.titulo));
        // The dialog and the forced-flag query find the flag in the same place.
        EXPECT_EQ(bacs::OffsetForcado(c.objeto, c.subtipo, c.versao), c.forcado);
        EXPECT_FALSE(Botao(*dialogo, "btnAuto")->isEnabled());
        EXPECT_TRUE(Botao(*dialogo, "btnForce")->isDefault());
        Botao(*dialogo, "btnForce")->click();
        EXPECT_EQ(d.escritas, c.forcar) << c.objeto << " " << c.subtipo << " " << c.versao;
        EXPECT_EQ(dialogo->result(), QDialog::Accepted);
        EXPECT_TRUE(d.forcado);

        // Forced now: AUTO is live and clears the flag and the mark.
        d.escritas.clear();
        auto outro = bacs::CriarDialogoDebug(c.objeto, c.subtipo, c.versao, &d, nullptr);
        ASSERT_TRUE(Botao(*outro, "btnAuto")->isEnabled());
        Botao(*outro, "btnAuto")->click();
        EXPECT_EQ(d.escritas, QStringList({QStringLiteral("Bool %1=0").arg(c.forcado), "forcado=0"}));
        EXPECT_EQ(outro->result(), QDialog::Accepted);
    }
    DebugFalso d;
    for (const auto& [objeto, subtipo] :
         {std::pair{"AV", "in"}, {"av", "out"}, {"tlog", "in"}, {"sch", "ref"}})
        EXPECT_EQ(bacs::CriarDialogoDebug(objeto, subtipo, 0, &d, nullptr), nullptr) << objeto << subtipo;
}

TEST_F(Forcar, ShowsTheLiveDataWithTheOppositeOfABinaryValue) {
    DebugFalso d(256);
    Preparar(d, kCasos[2]);
    auto bv = bacs::CriarDialogoDebug("bv", "in", 0, &d, nullptr);
    EXPECT_TRUE(Radio(*bv, "radioValueFalse")->isChecked());
    EXPECT_TRUE(Radio(*bv, "radioValidTrue")->isChecked());
    bv->show();
    bv->grab().save(QStringLiteral(DRAVIK_SAIDA "/bacs_forcar_bv.png"));
    auto av = bacs::CriarDialogoDebug("av", "in", 0, &d, nullptr);
    EXPECT_DOUBLE_EQ(av->findChild<QDoubleSpinBox*>("editValue")->value(), 0.0);
    d.PorFloat(0, -3.25f);
    av = bacs::CriarDialogoDebug("av", "in", 0, &d, nullptr);
    // Shown with one decimal; untouched, FORÇAR writes back what was read.
    EXPECT_EQ(av->findChild<QDoubleSpinBox*>("editValue")->text(), "-3,3");
    av->findChild<QPushButton*>("btnForce")->click();
    EXPECT_EQ(d.FloatEm(0), -3.25f);
    av->show();
    av->grab().save(QStringLiteral(DRAVIK_SAIDA "/bacs_forcar_av.png"));
    for (const auto& [objeto, subtipo, nome] : {std::tuple{"av", "cfg", "avcfg"},
                                                {"bv", "cfg", "bvcfg"},
                                                {"sch", "bin1", "schbin"},
                                                {"sch", "float1", "schfloat"}}) {
        auto w = bacs::CriarDialogoDebug(objeto, subtipo, 0, &d, nullptr);
        w->show();
        EXPECT_TRUE(w->grab().save(QStringLiteral(DRAVIK_SAIDA "/bacs_forcar_%1.png").arg(nome)));
    }
}

TEST_F(Forcar, FailedWritesLeaveFlagAndMarkAgreeing) {
    struct Falha {
        const char* objeto;
        const char* subtipo;
        int falha;            // the offset whose write fails
        bool forcadoAntes;    // the flag when the dialog opened
        QStringList escritas; // successful writes
        const char* mensagem;
    };
    const Falha casos[] = {
        // The flag itself refused: nothing else written.
        {"av", "in", 6, false, {}, "Erro escrevendo no equipamento!"},
        // A value refused after the flag: the flag goes back as it was, and so does the mark.
        {"av",
         "in",
         0,
         false,
         {"Bool 6=1", "Bool 5=0", "Bool 6=0", "forcado=0"},
         "Erro escrevendo no equipamento!"},
        {"bv",
         "in",
         2,
         true,
         {"Bool 3=1", "Bool 0=1", "Bool 3=1", "forcado=1"},
         "Erro ao escrever no equipamento!"},
        {"sch",
         "bin1",
         0,
         false,
         {"Bool 83=1", "Bool 83=0", "forcado=0"},
         "Erro ao escrever no equipamento!"},
        {"sch",
         "float1",
         0,
         false,
         {"Bool 201=1", "Bool 201=0", "forcado=0"},
         "Erro escrevendo no equipamento!"},
    };
    for (const Falha& f : casos) {
        DebugFalso d(256);
        const int flag = bacs::OffsetForcado(f.objeto, f.subtipo, 0);
        d.memoria[static_cast<std::size_t>(flag)] = f.forcadoAntes ? 1 : 0;
        d.falhasEscrita.insert(f.falha);
        auto dialogo = bacs::CriarDialogoDebug(f.objeto, f.subtipo, 0, &d, nullptr);
        auto& m = teste::Mensagens();
        Botao(*dialogo, "btnForce")->click();
        EXPECT_EQ(d.escritas, f.escritas) << f.objeto << " " << f.subtipo << " " << f.falha;
        EXPECT_EQ(m.mensagens, QStringList{QString::fromUtf8(f.mensagem)});
        EXPECT_NE(dialogo->result(), QDialog::Accepted);
        EXPECT_EQ(Botao(*dialogo, "btnAuto")->isEnabled(), f.forcadoAntes);
    }
    // AUTO refused: the mark stays.
    DebugFalso d(256);
    d.memoria[6] = 1;
    d.falhasEscrita.insert(6);
    auto dialogo = bacs::CriarDialogoDebug("av", "in", 0, &d, nullptr);
    auto& m = teste::Mensagens();
    Botao(*dialogo, "btnAuto")->click();
    EXPECT_TRUE(d.escritas.isEmpty());
    EXPECT_EQ(m.mensagens, QStringList{"Erro escrevendo no equipamento!"});
}
