// The touch room display page offscreen: its checks in order, what Aplicar writes, absent and
// unreadable values, and a picture of each tab.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTabWidget>

#include <memory>

#include "BlocoFalso.h"
#include "Filho.h"
#include "ModuloZEBT.h"
#include "PaginaLocal.h"
#include "ServicoDialogosTeste.h"
#include "TFrameZEBT__PropertyEditor.h"

using kit::BlocoFalso;

namespace {

// The defaults are written through the same recorder that the tests inspect, so the record is
// cleared; otherwise the counts below would include them.
BlocoFalso Bloco() {
    BlocoFalso b;
    zebt::EscreverValoresPadrao(b);
    b.escritas.clear();
    return b;
}

using kit::Filho;

class PaginaZEBT : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

TEST_F(PaginaZEBT, AplicarChecksInOrder) {
    // One stored state, the edits made on the open page and the single message expected from it.
    struct Caso {
        std::vector<std::pair<QString, QString>> valores; // stored before opening
        QStringList vazios;                               // edits blanked after opening
        QString mensagem;                                 // empty: accepted
    };
    // Some cases hold two faults to fix the order: with sp1_icon "x" and a blank schedule name,
    // the setpoint's message comes, as setpoints are checked before schedules. Others repeat a bad
    // value on a disabled item, such as sch3_reg at 4294967296, and expect it to pass. Icon 99 and
    // CTRL icon 8 lie past the eight entries.
    const std::vector<Caso> casos = {
        {{{"var2_enable", "1"}}, {"editVar2Name"}, "Nome da variável 2 inválido"},
        {{}, {"editVar2Name"}, ""}, // clear check box: not tested
        {{{"var10_enable", "1"}, {"var10_icon", "99"}}, {}, "Ícone da variável 10 inválido"},
        {{{"sp1_enable", "1"}, {"sp1_icon", "x"}, {"sch1_enable", "1"}},
         {"editPH1Name"},
         "Ícone do setpoint 1 inválido!"},
        {{{"sp12_enable", "1"}}, {"editSP12Name"}, "Nome do setpoint 12 inválido"},
        {{{"sch3_enable", "1"}, {"sch3_reg", "4294967296"}},
         {},
         "Instância da programação horária 3 inválida"},
        {{{"sch3_reg", "4294967296"}}, {}, ""},
        {{{"ctrl5_icon", "8"}}, {}, "Necessário selecionar ícone para CTRL5."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        teste::ServicoDialogosTeste& servico = teste::Mensagens();
        BlocoFalso b = Bloco();
        for (const auto& [n, v] : c.valores)
            b.ValorModulo("zebt", n, v);
        // Seeding the values must not count as writing by the page.
        b.escritas.clear();
        // Opened only after the values are stored, because the constructor is what reads them.
        zebt::TFrameZEBT__PropertyEditor p(&b, nullptr);
        for (const QString& v : c.vazios)
            Filho<QLineEdit>(p, v)->setText("   ");
        EXPECT_EQ(p.Aplicar(), c.mensagem.isEmpty());
        EXPECT_EQ(servico.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        // All or nothing: 250 writes when accepted, none at all when refused.
        EXPECT_EQ(b.escritas.size(), c.mensagem.isEmpty() ? 250 : 0);
    }
}

TEST_F(PaginaZEBT, AplicarWritesAllInItsOrder) {
    BlocoFalso b = Bloco();
    // Severity 2 has to show as the second entry, and the increment with a comma has to come back
    // unchanged at position 189.
    b.ValorModulo("zebt", "alm4_sev", "2").ValorModulo("zebt", "sp12_incr", "2,5");
    b.escritas.clear();
    zebt::TFrameZEBT__PropertyEditor p(&b, nullptr);
    EXPECT_EQ(Filho<QComboBox>(p, "comboAlm4_Sev")->currentText(), "Falha");
    // Absent setpoint icons show their own "Nenhum", never the text read before them.
    EXPECT_EQ(Filho<QComboBox>(p, "comboSP1Icon")->currentIndex(), 0);
    Filho<QDoubleSpinBox>(p, "editSP1Incr")->setValue(0.5);
    QComboBox* dec = Filho<QComboBox>(p, "comboSP5Dec");
    dec->setCurrentIndex(2);
    // setCurrentIndex alone does not emit `activated`, so the test sends the signal that a user's
    // choice would send.
    emit dec->activated(2);
    // Setpoint 5 now shows two decimals, while setpoint 6 proves that the handler touched only its
    // own item.
    EXPECT_EQ(Filho<QDoubleSpinBox>(p, "editSP5Max")->text(), "100,00");
    EXPECT_EQ(Filho<QDoubleSpinBox>(p, "editSP6Max")->text(), "100,0");
    ASSERT_TRUE(p.Aplicar());
    ASSERT_EQ(b.escritas.size(), 250);
    // Positions follow from the group sizes. The severities start at 234, so alarm 4 is at 234 + 3
    // = 237, and the last of 16 is at 249.
    const std::vector<std::pair<int, QString>> marcos = {
        {0, "var1_enable=1"},   {12, "var1_name=Variavel 1"}, {48, "var1_icon=0"},
        {60, "var1_sp=0"},      {72, "sch1_enable=0"},        {84, "sch1_reg=0"},
        {88, "tipo_modo=2"},    {89, "tipo_ventilador=3"},    {90, "state0_name="},
        {98, "ctrl1_icon=0"},   {106, "sp1_enable=0"},        {142, "sp1_min=0"},
        {154, "sp1_max=100"},   {166, "sp1_dec=1"},           {178, "sp1_incr=0,5"},
        {189, "sp12_incr=2,5"}, {190, "sp1_icon=0"},          {202, "clima0_text="},
        {210, "clima0_icon=0"}, {218, "alm1_text="},          {234, "alm1_sev=1"},
        {237, "alm4_sev=2"},    {249, "alm16_sev=1"}};
    for (const auto& [i, escrita] : marcos)
        EXPECT_EQ(b.escritas[i], "zebt." + escrita) << i;
}

TEST_F(PaginaZEBT, IncrementKeepsAStoredLowStepAndRaisesATypedOne) {
    // Repeated under several locales, since the stored text must keep its comma in each of them.
    for (const QString& local : kit::LocalidadesTeste()) {
        SCOPED_TRACE(local.toStdString());
        kit::LocalidadeTeste l(local);
        BlocoFalso b = Bloco();
        b.ValorModulo("zebt", "sp1_incr", "0,05").ValorModulo("zebt", "sp2_incr", "0,5");
        // Setpoint 2 is enabled so that its increment field is active for the typing below.
        b.ValorModulo("zebt", "sp2_enable", "1").ValorModulo("zebt", "sp2_icon", "1");
        {
            zebt::TFrameZEBT__PropertyEditor p(&b, nullptr);
            ASSERT_TRUE(p.Aplicar());
        }
        // Opening and applying the page leaves the low step as stored, although it is under the
        // 0.1 allowed for typing.
        EXPECT_EQ(b.ValorModuloAtual("zebt", "sp1_incr"), "0,05");
        zebt::TFrameZEBT__PropertyEditor p(&b, nullptr);
        auto* incr = Filho<QDoubleSpinBox>(p, "editSP2Incr");
        kit::Digitar(incr, kit::ComoDigitado("0,05"));
        EXPECT_EQ(incr->value(), 0.1);
        ASSERT_TRUE(p.Aplicar());
        // The raised value is what gets stored, not the 0.05 that was typed.
        EXPECT_EQ(b.ValorModuloAtual("zebt", "sp2_incr"), "0,1");
    }
}

TEST_F(PaginaZEBT, PictureOfEachTab) {
    BlocoFalso b = Bloco();
    zebt::TFrameZEBT__PropertyEditor p(&b, nullptr);
    p.resize(584, 650);
    p.show();
    QTabWidget* abas = Filho<QTabWidget>(p, "paginas");
    // Two tabs of variables, two of setpoints, then schedules, alarms, climate and the rest.
    ASSERT_EQ(abas->count(), 8);
    for (int i = 0; i < abas->count(); ++i) {
        abas->setCurrentIndex(i);
        // The macro gives the output folder at build time; a picture that cannot be saved fails
        // the test.
        const QString arquivo = QStringLiteral(DRAVIK_SAIDA "/zebt_pagina_%1.png").arg(i);
        EXPECT_TRUE(p.grab().save(arquivo, "PNG")) << arquivo.toStdString();
    }
}
