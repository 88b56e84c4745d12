// The MP-Bus pages offscreen, chosen through the package's export: the page of each profile,
// what it opens with and what Aplicar writes, in order; a picture of each page for the eye.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include <memory>

#include "AplicacaoTeste.h"
#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "PacoteModuloTeste.h"

using kit::BlocoFalso;

namespace {

// Module id used to set up the fake block and to read its values back.
const QString kM = QStringLiteral("mpb0");

// Returns null when the package gives no page for the block, which the last test relies on.
std::unique_ptr<TFrameModuloGenerico> Pagina(BlocoFalso& b) {
    return kit::PacoteDe("MPBUS").Pagina(b);
}

// Qt widgets need an application object before they are built; the second base is there for that.
class PaginaMPBUS : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

TEST_F(PaginaMPBUS, EachProfileOpensItsPageAndWritesBackInOrder) {
    // `endereco` is the position in the address list and counts from 0, so address 16 is item 15
    // and -1 means nothing is selected. `escritas` holds module values as "mpb0.NAME=value" and
    // block parameters as "param NAME=value".
    struct Caso {
        QString profile;
        std::vector<std::pair<QString, QString>> valores; // module values
        std::vector<std::pair<QString, QString>> params;  // block parameters
        const char* classe;
        int endereco; // selected item
        QStringList marcadas;
        QStringList escritas;
    };
    // An unknown profile such as "xyz" opens the plain page, and a missing address shows as 1.
    // Options the block does not hold open ticked: ROU sets two of them to 0 and the other eight
    // must be checked. AD_CHOICE 17 must come back as 17. For FIRE, OPEN_CMD 7 is kept and 2 is
    // written as 1, while TEST_CMD is written for 170 but not for 0.
    const std::vector<Caso> casos = {
        {"MP", {{"ADDRESS", "16"}}, {}, "TFrPropertyEditorMPBUS", 15, {}, {"mpb0.ADDRESS=16"}},
        {"xyz", {}, {}, "TFrPropertyEditorMPBUS", 0, {}, {"mpb0.ADDRESS=1"}},
        {"RS",
         {{"ADDRESS", "3"}, {"READ_T", "1"}, {"READ_RH", "1"}, {"READ_CO2", "0"}, {"READ_DEW", "1"}},
         {},
         "TFrPropertyEditorMPBUS_RS",
         2,
         {"checkTEMP", "checkRH", "checkDEW"},
         {"mpb0.ADDRESS=3", "mpb0.READ_T=1", "mpb0.READ_RH=1", "mpb0.READ_CO2=0", "mpb0.READ_DEW=1"}},
        {"ROU",
         {{"ADDRESS", "2"}, {"READ_MODE", "0"}, {"WRITE_WARNING", "0"}},
         {},
         "TFrPropertyEditorMPBUS_ROU",
         1,
         {"checkTEMP", "checkRH", "checkCO2", "checkDEW", "checkReadSP", "checkReadVent", "checkWindow",
          "checkHeatCool"},
         {"mpb0.ADDRESS=2", "mpb0.READ_T=1", "mpb0.READ_RH=1", "mpb0.READ_CO2=1", "mpb0.READ_DEW=1",
          "mpb0.READ_SP=1", "mpb0.READ_VENT=1", "mpb0.WRITE_WARNING=0", "mpb0.WRITE_WINDOW=1",
          "mpb0.WRITE_HEATCOOL=1", "mpb0.READ_MODE=0"}},
        {"EPIV4",
         {{"ADDRESS", "1"}, {"READ_POSITION", "0"}},
         {},
         "TFrPropertyEditorMPBUS_EPIV4",
         0,
         {"checkSensor1", "checkAnalogSP", "checkVolFlow", "checkGlycol", "checkTemperature", "checkTotalVol",
          "checkSetpoint", "checkOverride"},
         {"mpb0.ADDRESS=1", "mpb0.READ_POSITION=0", "mpb0.READ_SENSOR1=1", "mpb0.READ_ANALOGSP=1",
          "mpb0.READ_VOLFLOW=1", "mpb0.READ_GLYCOL=1", "mpb0.READ_TEMPERATURE=1", "mpb0.READ_TOTALVOL=1",
          "mpb0.WRITE_SETPOINT=1", "mpb0.WRITE_OVERRIDE=1"}},
        {"EPIV",
         {{"ADDRESS", "4"}, {"AD_CHOICE", "0"}},
         {},
         "TFrPropertyEditorMPBUS_EPIV",
         3,
         {},
         {"mpb0.ADDRESS=4", "mpb0.AD_CHOICE=0"}},
        {"EPIV",
         {{"ADDRESS", "4"}, {"AD_CHOICE", "17"}},
         {},
         "TFrPropertyEditorMPBUS_EPIV",
         3,
         {},
         {"mpb0.ADDRESS=4", "mpb0.AD_CHOICE=17"}},
        {"FIRE",
         {{"ADDRESS", "5"}},
         {{"OPEN_CMD", "7"}, {"TEST_CMD", "0"}},
         "TFrPropertyEditorMPBUS_FIRE",
         4,
         {},
         {"mpb0.ADDRESS=5", "param OPEN_CMD=7"}},
        {"FIRE",
         {{"ADDRESS", "5"}},
         {{"OPEN_CMD", "2"}, {"TEST_CMD", "170"}},
         "TFrPropertyEditorMPBUS_FIRE",
         4,
         {},
         {"mpb0.ADDRESS=5", "param OPEN_CMD=1", "param TEST_CMD=170"}},
        // An address out of range shows nothing chosen and is kept for the build to report.
        {"MP", {{"ADDRESS", "20"}}, {}, "TFrPropertyEditorMPBUS", -1, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.profile.toStdString() + " " + c.classe);
        BlocoFalso b;
        b.Padrao(kM, "profile", c.profile);
        for (const auto& [n, v] : c.valores)
            b.ValorModulo(kM, n, v);
        for (const auto& [n, v] : c.params)
            b.Param(n, v);
        // The block must be filled before this, since the page takes its opening state from it.
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        // The object name carries the page's class name, which tells which page the export chose.
        EXPECT_EQ(p->objectName(), c.classe);
        EXPECT_EQ(p->findChild<QComboBox*>("comboAddress")->currentIndex(), c.endereco);
        // Names are gathered in the order findChildren returns them, so the order in which the
        // page holds its boxes is part of what is compared.
        QStringList marcadas;
        for (QCheckBox* caixa : p->findChildren<QCheckBox*>())
            if (caixa->isChecked())
                marcadas << caixa->objectName();
        EXPECT_EQ(marcadas, c.marcadas);
        // Aplicar has to succeed even with no address selected; in that case it writes nothing.
        EXPECT_TRUE(p->Aplicar());
        EXPECT_EQ(b.escritas, c.escritas);
        // Applies to the case with address 20, whose stored text must stay untouched.
        if (c.endereco < 0) {
            EXPECT_EQ(b.ValorModuloAtual(kM, "ADDRESS"), "20");
        }
        p->show();
        // Pictures are named after the page class, so cases sharing a page overwrite each other
        // and the last one remains. The result of saving is not checked.
        p->grab().save(QStringLiteral(DRAVIK_SAIDA "/mpbus_%1.png").arg(QString::fromLatin1(c.classe)));
    }
}

TEST_F(PaginaMPBUS, ChangesOnThePageAreWritten) {
    BlocoFalso b;
    b.Padrao(kM, "profile", "EPIV").ValorModulo(kM, "ADDRESS", "1").ValorModulo(kM, "AD_CHOICE", "0");
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    // Item 15 must be written as address 16, one more than its position.
    p->findChild<QComboBox*>("comboAddress")->setCurrentIndex(15);
    // The second choice is written as AD_CHOICE 16, so the stored value is not the position in the
    // list.
    p->findChild<QComboBox*>("comboChoice")->setCurrentIndex(1);
    EXPECT_TRUE(p->Aplicar());
    EXPECT_EQ(b.escritas, QStringList({"mpb0.ADDRESS=16", "mpb0.AD_CHOICE=16"}));
}

TEST_F(PaginaMPBUS, NumbersThatAreNoNumbersGiveNoPage) {
    // Pairs a profile with a number its page has to read: the address for the plain page,
    // AD_CHOICE for the EPIV page.
    for (const auto& [profile, nome] : {std::pair{"MP", "ADDRESS"}, std::pair{"EPIV", "AD_CHOICE"}}) {
        BlocoFalso b;
        b.Padrao(kM, "profile", profile).ValorModulo(kM, "ADDRESS", "1").ValorModulo(kM, "AD_CHOICE", "0");
        // Replaces the good value set just above, leaving a single bad number as the reason for
        // the refusal.
        b.ValorModulo(kM, nome, "x");
        EXPECT_EQ(Pagina(b), nullptr) << nome;
    }
}
