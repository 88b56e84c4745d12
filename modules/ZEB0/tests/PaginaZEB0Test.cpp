// The room display page offscreen: what it opens with, its checks in order, what Aplicar writes,
// and a picture of each tab.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

#include "BlocoFalso.h"
#include "DadosEnviados.h"
#include "Filho.h"
#include "ModuloZEB0.h"
#include "PaginaLocal.h"
#include "ServicoDialogosTeste.h"
#include "TFrameZEB0__PropertyEditor.h"

using kit::BlocoFalso;

namespace {

// A block with the defaults and the four initial values, with SP1 set to 21,5 so that it can be
// told from the others.
BlocoFalso Bloco() {
    BlocoFalso b;
    zeb0::EscreverValoresPadrao(b);
    b.Config("SP1", "21,5").Config("SP2", "0,0").Config("SP3", "0,0").Config("SP4", "0,0");
    // The defaults are written through the same call that Aplicar uses, so the record is emptied
    // to leave only the page's own writes for the comparison.
    b.escritas.clear();
    return b;
}

using kit::Filho;

class PaginaZEB0 : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

// Covers opening, the effect of a decimals choice and a load that fails. The full and the empty
// block must show the same text wherever the full one holds the default.
TEST_F(PaginaZEB0, OpensWithTheBlocksValuesAndAbsentOnesAsDefaults) {
    BlocoFalso b = Bloco();
    b.ValorModulo("zeb0", "setp1_dec", "3")
        .ValorModulo("zeb0", "setp1_min", "22,35")
        .ValorModulo("zeb0", "instance", "7");
    b.ValorModulo("zeb0", "var2_enable", "1");
    BlocoFalso semNome; // a block with nothing: every field shows its own default
    for (BlocoFalso* bloco : {&b, &semNome}) {
        // The page is created without a parent, so the test has to own it.
        std::unique_ptr<zeb0::TFrameZEB0__PropertyEditor> p(
            zeb0::TFrameZEB0__PropertyEditor::Criar(bloco, nullptr));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Filho<QTabWidget>(*p, "paginas")->currentIndex(), 0);
        EXPECT_EQ(Filho<QLineEdit>(*p, "editVar3Name")->text(), "Variavel 3");
        EXPECT_EQ(Filho<QLineEdit>(*p, "editState2")->text(), "Falha");
    }
    std::unique_ptr<zeb0::TFrameZEB0__PropertyEditor> p(zeb0::TFrameZEB0__PropertyEditor::Criar(&b, nullptr));
    EXPECT_EQ(Filho<QComboBox>(*p, "comboSP1Dec")->currentText(), "0.000");
    // The stored 3 decimals select "0.000" in the list but do not reach the limit field, so 22,35
    // is shown rounded.
    EXPECT_EQ(Filho<QDoubleSpinBox>(*p, "editSP1Min")->text(), "22,4"); // one decimal until the list changes
    EXPECT_EQ(Filho<QSpinBox>(*p, "editNumBloco")->value(), 7);
    // var2_enable is the only variable flag set to 1, so variable 2 is open for editing and
    // variable 1 is not.
    EXPECT_TRUE(Filho<QLineEdit>(*p, "editVar2Name")->isEnabled());
    EXPECT_FALSE(Filho<QLineEdit>(*p, "editVar1Name")->isEnabled());
    EXPECT_EQ(Filho<QDoubleSpinBox>(*p, "editSP1Initial")->text(), "21,5");

    // A list change shows its decimals on that setpoint only; the stored value is kept.
    QComboBox* dec = Filho<QComboBox>(*p, "comboSP1Dec");
    dec->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to stand for the
    // user's choice; without it the handler would not run.
    emit dec->activated(2);
    EXPECT_EQ(Filho<QDoubleSpinBox>(*p, "editSP1Min")->text(), "22,35");
    EXPECT_EQ(Filho<QDoubleSpinBox>(*p, "editSP2Min")->text(), "0,0");
    ASSERT_TRUE(p->Aplicar());
    // With two decimals the shown text is "22,35", equal to the stored one, so the limit comes
    // through the save unchanged.
    EXPECT_EQ(b.ValorModuloAtual("zeb0", "setp1_min"), "22,35");

    BlocoFalso ruim = Bloco();
    // "x" is no whole number, so loading fails at the first variable and no page is returned.
    ruim.ValorModulo("zeb0", "var1_dec", "x");
    EXPECT_EQ(zeb0::TFrameZEB0__PropertyEditor::Criar(&ruim, nullptr), nullptr);
}

// The first part blanks fields and expects one message and no writes. The second edits a few
// fields and compares the complete sequence of writes, order included.
TEST_F(PaginaZEB0, AplicarChecksInOrderThenWritesEverything) {
    struct Caso {
        QStringList vazios; // fields blanked
        QString mensagem;
    };
    // Two of the cases blank a pair of fields to fix the order of the checks: with setpoint 1 and
    // variable 4 both blank, the variable is reported, and setpoint 4 comes before schedule 1.
    const std::vector<Caso> casos = {
        {{"editVar3Name"}, "Texto da variável 3 inválido!"}, // disabled, still checked
        {{"editSP1Name", "editVar4Name"}, "Texto da variável 4 inválido!"},
        {{"editSP4Name", "editPH1Name"}, "Nome do setpoint 4 inválido!"},
        {{"editPH2Name"}, "Nome da programação horária 2 inválido!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        teste::ServicoDialogosTeste& servico = teste::Mensagens();
        BlocoFalso b = Bloco();
        std::unique_ptr<zeb0::TFrameZEB0__PropertyEditor> p(
            zeb0::TFrameZEB0__PropertyEditor::Criar(&b, nullptr));
        // Spaces rather than an empty text, so the case also proves that names are trimmed before
        // they are judged.
        for (const QString& v : c.vazios)
            Filho<QLineEdit>(*p, v)->setText("   ");
        EXPECT_FALSE(p->Aplicar());
        EXPECT_EQ(servico.mensagens, QStringList{c.mensagem});
        // The record must stay empty, because all checks come before the first write.
        EXPECT_TRUE(b.escritas.isEmpty());
    }

    teste::ServicoDialogosTeste& servico = teste::Mensagens();
    BlocoFalso b = Bloco();
    std::unique_ptr<zeb0::TFrameZEB0__PropertyEditor> p(zeb0::TFrameZEB0__PropertyEditor::Criar(&b, nullptr));
    // The surrounding spaces must survive: trimming serves the check and not the stored text.
    Filho<QLineEdit>(*p, "editVar1Name")->setText(" Sala ");
    Filho<QLineEdit>(*p, "editCtrl2")->setText("B");
    Filho<QSpinBox>(*p, "editNumBloco")->setValue(12);
    Filho<QCheckBox>(*p, "checkModo")->setChecked(true);
    ASSERT_TRUE(p->Aplicar());
    EXPECT_TRUE(servico.mensagens.isEmpty());
    // Entries follow the order of the save steps: variables, schedules, the miscellaneous tab,
    // then setpoints. This is neither the order of the tabs nor that of the defaults. Fields with
    // nothing in them are still written, as in "var1_unit=".
    const QStringList esperado =
        QString(
            "var1_enable=0|var2_enable=0|var3_enable=0|var4_enable=0|var1_name= Sala |var2_name=Variavel 2|"
            "var3_name=Variavel 3|var4_name=Variavel "
            "4|var1_unit=|var2_unit=|var3_unit=|var4_unit=|var1_dec=1|"
            "var2_dec=1|var3_dec=1|var4_dec=1|sch1_enable=0|sch2_enable=0|sch1_name=Schedule 1|"
            "sch2_name=Schedule 2|state0_name=Desligado|state1_name=Ligado|state2_name=Falha|state3_name=|"
            "state4_name=|state5_name=|state6_name=|state7_name=|ctrl1_char=|ctrl2_char=B|ctrl3_char=|ctrl4_"
            "char=|"
            "mode_enable=1|instance=12|setp1_enable=0|setp2_enable=0|setp3_enable=0|setp4_enable=0|"
            "setp1_name=Setpoint 1|setp2_name=Setpoint 2|setp3_name=Setpoint 3|setp4_name=Setpoint 4|"
            "setp1_min=0,0|setp2_min=0,0|setp3_min=0,0|setp4_min=0,0|setp1_max=100,0|setp2_max=100,0|"
            "setp3_max=100,0|setp4_max=100,0|setp1_dec=1|setp2_dec=1|setp3_dec=1|setp4_dec=1")
            .split('|');
    QStringList escritas;
    for (const QString& e : esperado)
        escritas << "zeb0." + e;
    // Initial values come last and are recorded as configurations, not as values of the module.
    escritas << "config SP1=21,5"
             << "config SP2=0,0"
             << "config SP3=0,0"
             << "config SP4=0,0";
    EXPECT_EQ(b.escritas, escritas);
}

// Both edges of the range are accepted, and the nearest number outside on the low side is refused
// along with 20.
TEST_F(PaginaZEB0, BlockNumberOutsideItsRangeIsRefusedNotCut) {
    struct Caso {
        const char* guardado;
        const char* mensagem; // empty: accepted and written back as it was
    };
    const Caso casos[] = {{"15", ""},
                          {"0", ""},
                          {"20", "Número do bloco deve estar entre 0 e 15!"},
                          {"-1", "Número do bloco deve estar entre 0 e 15!"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        BlocoFalso b = Bloco();
        b.ValorModulo("zeb0", "instance", c.guardado);
        // Setting the number may itself be recorded, so the record is emptied again before the
        // page is opened.
        b.escritas.clear();
        std::unique_ptr<zeb0::TFrameZEB0__PropertyEditor> p(
            zeb0::TFrameZEB0__PropertyEditor::Criar(&b, nullptr));
        ASSERT_NE(p, nullptr);
        kit::ConfirmarOuRecusar(*p, b, c.mensagem);
        // The stored number is the same after both outcomes: "20" must not turn into the 15 that
        // the field shows.
        EXPECT_EQ(b.ValorModuloAtual("zeb0", "instance"), c.guardado);
    }
}

// A block placed from the shipped library: a setpoint's limits are stored as their field shows them
// once the user sets them or their decimals, and as they were read otherwise.
TEST_F(PaginaZEB0, LimitsAreStoredAsTheirFieldShowsThem) {
    // The loop has no break, so the last shipped block that contains the module is the one used.
    const kit::BlocoEnviado* definicao = nullptr;
    for (const kit::BlocoEnviado& e : kit::BlocosEnviados())
        if (e.Modulos().contains(QStringLiteral("zeb0")))
            definicao = &e;
    ASSERT_NE(definicao, nullptr);
    struct Caso {
        const char* guardado;
        int casas; // chosen in the list; -1: untouched
        const char* digitado;
        const char* mostrado;
        const char* esperado;
    };
    // Each row gives the stored limit, the decimals picked, the typed text, what the field then
    // shows and what is saved. In the last row nothing is touched, so the point in "21.5" is kept
    // although the field shows a comma.
    const Caso casos[] = {
        {"0,0", 3, nullptr, "0,000", "0,000"},
        {"0,000", -1, nullptr, "0,0", "0,000"}, // reopened: one decimal until the list changes
        {"0,0", 2, "5", "5,00", "5,00"},
        {"22,35", 1, nullptr, "22,4", "22,35"}, // the field rounds it: kept
        {"100,0", 0, nullptr, "100", "100,0"},
        {"21.5", -1, nullptr, "21,5", "21.5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado);
        BlocoFalso b;
        kit::Colocar(b, *definicao, *kit::EquipamentoQueRoda(QStringLiteral("zeb0")));
        // Order matters: the defaults are written after the block is placed, and the case's own
        // limit after the defaults, which would otherwise replace it with "0,0".
        zeb0::EscreverValoresPadrao(b);
        b.ValorModulo("zeb0", "setp1_enable", "1").ValorModulo("zeb0", "setp1_min", c.guardado);
        std::unique_ptr<zeb0::TFrameZEB0__PropertyEditor> p(
            zeb0::TFrameZEB0__PropertyEditor::Criar(&b, nullptr));
        ASSERT_NE(p, nullptr);
        if (c.casas >= 0) {
            QComboBox* dec = Filho<QComboBox>(*p, "comboSP1Dec");
            dec->setCurrentIndex(c.casas);
            emit dec->activated(c.casas);
        }
        auto* campo = Filho<QDoubleSpinBox>(*p, "editSP1Min");
        // Typing comes after the choice of decimals, so "5" is shown as "5,00" when two were
        // picked.
        if (c.digitado)
            kit::Digitar(campo, QString::fromUtf8(c.digitado));
        EXPECT_EQ(campo->text(), c.mostrado);
        teste::Mensagens();
        ASSERT_TRUE(p->Aplicar());
        EXPECT_EQ(b.ValorModuloAtual("zeb0", "setp1_min"), c.esperado);
    }
}

// Saves a picture of each tab for viewing. It compares nothing; a case fails only when the picture
// cannot be written.
TEST_F(PaginaZEB0, PictureOfEachTab) {
    BlocoFalso b = Bloco();
    std::unique_ptr<zeb0::TFrameZEB0__PropertyEditor> p(zeb0::TFrameZEB0__PropertyEditor::Criar(&b, nullptr));
    // The same size the constructor sets, stated again so that the pictures do not depend on it.
    p->resize(428, 555);
    p->show();
    QTabWidget* abas = Filho<QTabWidget>(*p, "paginas");
    for (int i = 0; i < abas->count(); ++i) {
        abas->setCurrentIndex(i);
        // The macro must be a string literal, since it is joined to the file name at compile time.
        // The folder has to exist already, because saving a picture does not create it. The four
        // tabs give the numbers 0 to 3.
        const QString arquivo = QStringLiteral(DRAVIK_SAIDA "/zeb0_pagina_%1.png").arg(i);
        EXPECT_TRUE(p->grab().save(arquivo, "PNG")) << arquivo.toStdString();
    }
}
