/*
 * Drives the options dialog through its widgets and checks what ends up stored. Each test builds
 * an Opcoes on the fixture's program folder, opens a TFormOpcoes over it and works the controls.
 * Where saving is tested, accept() comes first and a second Opcoes built on the same folder is
 * read, so the value must have reached the disk and not just the first object. Colour pickers and
 * message boxes are answered from scripted queues, and the boxes shown are recorded for checking.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "CampoDigitado.h"
#include "Opcoes.h"
#include "TFormOpcoes.h"
#include "Textos.h"

namespace {

// Scripted colour answers on top of the scripted boxes.
class DialogosCores : public DialogosRoteiro {
public:
    // Answers are used up front to back, one per picker opened; a nullopt entry plays a cancelled
    // picker.
    std::deque<std::optional<int>> cores;
    std::optional<int> EscolherCor(QWidget*, int) override {
        // With the queue empty the picker behaves as cancelled, so an unscripted colour click
        // leaves the colour alone instead of failing the test.
        if (cores.empty())
            return std::nullopt;
        const auto c = cores.front();
        cores.pop_front();
        return c;
    }
};

class TFormOpcoesTest : public ::testing::Test, protected ProgramaComInterfaces {
protected:
    DialogosCores dialogos;
};

TEST_F(TFormOpcoesTest, ControlsShowTheSettingsAndPagesSwitch) {
    Opcoes o(programa);
    // 12 differs from the 8 that untouched settings give, so the spin box can only show it by
    // reading it from o.
    o.SetEscalaGrade(12);
    o.SetTipoGrade(1);
    o.SetCriarTXT(true);
    TFormOpcoes f(nullptr, &o);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Opções"));
    EXPECT_EQ(f.PaginaAtual(), 0);
    EXPECT_EQ(f.seEscalaGrade->value(), 12);
    EXPECT_EQ(f.cbTipoGrade->currentText(), "Linhas");
    EXPECT_EQ(f.cboxLibGrafica->currentText(), "Direct2D");
    EXPECT_TRUE(f.cbDebugCriarDebugTXT->isChecked());
    EXPECT_FALSE(f.cbDebugCriarSrc->isChecked());
    EXPECT_EQ(f.seTamanhoSrc->minimum(), 4);
    EXPECT_EQ(f.seTamanhoSrc->maximum(), 32);
    ASSERT_EQ(f.lboxIFaces->count(), 2);
    EXPECT_EQ(f.lboxIFaces->item(0)->text(), "BacnetUdp");
    // The page index does not follow from the order of the clicks: btCompilacao leads to page 2
    // and btConexoes to page 1. The newly pressed button must also release the one that was
    // checked.
    QTest::mouseClick(f.btCompilacao, Qt::LeftButton);
    EXPECT_EQ(f.PaginaAtual(), 2);
    EXPECT_TRUE(f.btCompilacao->isChecked());
    EXPECT_FALSE(f.btInterface->isChecked());
    QTest::mouseClick(f.btConexoes, Qt::LeftButton);
    EXPECT_EQ(f.PaginaAtual(), 1);
}

TEST_F(TFormOpcoesTest, OkWritesTheSettingsAndTheConnections) {
    Opcoes o(programa);
    {
        TFormOpcoes f(nullptr, &o);
        f.cboxMostrarGrade->setChecked(false);
        f.seEscalaGrade->setValue(20);
        f.cboxLibGrafica->setCurrentIndex(1);
        f.cbDebugCriarSrc->setChecked(true);
        f.seTamanhoSrc->setValue(11);
        // One answer per click, in click order: cbCorGrade takes 0x0000FF, then cbCorFundo takes
        // nullopt and has to keep its 0xFFFFFF.
        dialogos.cores = {0x0000FF, std::nullopt};
        QTest::mouseClick(f.cbCorGrade, Qt::LeftButton); // chosen
        QTest::mouseClick(f.cbCorFundo, Qt::LeftButton); // cancelled: unchanged
        // Row 1 is UdpModbus and row 0 BacnetUdp. Only the selected one is configured, so below
        // the first must hold three bytes and the second none.
        f.lboxIFaces->setCurrentRow(1);
        QTest::mouseClick(f.btConfigInterface, Qt::LeftButton);
        f.accept();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // A fresh object on the same folder knows only what accept() wrote there.
    Opcoes lido(programa);
    EXPECT_FALSE(lido.GetMostrarGrade());
    EXPECT_EQ(lido.GetEscalaGrade(), 20);
    EXPECT_EQ(lido.GetLibGrafica(), 1);
    EXPECT_TRUE(lido.GetCriarSrc());
    EXPECT_EQ(lido.GetTamanhoSrc(), 11);
    EXPECT_EQ(lido.GetCorGrade(), 0x0000FF);
    EXPECT_EQ(lido.GetCorFundo(), 0xFFFFFF);
    EXPECT_EQ(lido.GetInterfaceConfig("UdpModbus")->dados, (std::vector<std::uint8_t>{0x11, 0x21, 0x31}));
    EXPECT_EQ(lido.GetInterfaceConfig("BacnetUdp")->Tamanho(), 0);
    // A save that succeeds is silent: no box may have been shown.
    EXPECT_TRUE(dialogos.caixas.empty());
}

// The number fields take any number typed, cropped to their limits once left; OK stores that.
TEST_F(TFormOpcoesTest, NumbersTypedBeyondTheirLimitsAreCropped) {
    // Each row pairs typed text with the value expected in both fields: "1000" crops to 100 and
    // "99" to 32 at the top, "0" rises to 1 and "2" to 4 at the bottom, and the last row is within
    // both ranges and stays as typed.
    const struct {
        const char* escalaDigitada;
        int escala;
        const char* tamanhoDigitado;
        int tamanho;
    } casos[] = {{"1000", 100, "99", 32}, {"0", 1, "2", 4}, {"7", 7, "11", 11}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escalaDigitada);
        Opcoes o(programa);
        {
            TFormOpcoes f(nullptr, &o);
            // The text is typed because setValue() clamps by itself and would never leave an
            // out-of-range number in the field.
            teste::DigitarESair(f.seEscalaGrade, QString::fromLatin1(c.escalaDigitada));
            teste::DigitarESair(f.seTamanhoSrc, QString::fromLatin1(c.tamanhoDigitado));
            EXPECT_EQ(f.seEscalaGrade->value(), c.escala);
            EXPECT_EQ(f.seTamanhoSrc->value(), c.tamanho);
            f.accept();
        }
        Opcoes lido(programa);
        EXPECT_EQ(lido.GetEscalaGrade(), c.escala);
        EXPECT_EQ(lido.GetTamanhoSrc(), c.tamanho);
    }
}

TEST_F(TFormOpcoesTest, CancelWritesNothingButConfiguredBlocksStayForTheSession) {
    Opcoes o(programa);
    {
        TFormOpcoes f(nullptr, &o);
        f.seEscalaGrade->setValue(30);
        QTest::mouseClick(f.btConfigInterface, Qt::LeftButton); // no row selected: nothing
        EXPECT_EQ(o.GetInterfaceConfig("BacnetUdp")->Tamanho(), 0);
        f.lboxIFaces->setCurrentRow(0);
        // The signal is emitted directly, so this checks what the form connected to it, without
        // depending on where the row is drawn.
        emit f.lboxIFaces->itemDoubleClicked(f.lboxIFaces->item(0)); // a double click on the row
        f.reject();
    }
    // The settings file may exist for other reasons; what must be absent is the EscalaGrade key.
    // The file is read only if it exists.
    EXPECT_FALSE(QFile::exists(programa + "/DravikConfig.ini") &&
                 LerArquivo(programa + "/DravikConfig.ini").contains("EscalaGrade"));
    EXPECT_FALSE(QFile::exists(programa + "/conexoes.dvcon"));
    // The configured block went straight into o, which outlives the dialog, so reject() does not
    // take it back.
    EXPECT_EQ(o.GetInterfaceConfig("BacnetUdp")->dados, (std::vector<std::uint8_t>{0x11, 0x21, 0x31}));
    {
        TFormOpcoes f(nullptr, &o);
        f.accept(); // the next OK writes it
    }
    Opcoes lido(programa);
    EXPECT_EQ(lido.GetInterfaceConfig("BacnetUdp")->dados, (std::vector<std::uint8_t>{0x11, 0x21, 0x31}));
    // The 30 set in the rejected dialog is gone: the second dialog loaded 8 from o and wrote that.
    EXPECT_EQ(lido.GetEscalaGrade(), 8);
}

// A folder lies where the connections go (come after the start). OK with no connection changed
// says it was kept as it is, and nothing about the settings, which were written; with one changed
// nothing is asked (no answer could write there): one box names the file once and says the change
// holds for the session. Either way OK is done and the dialog closes.
TEST_F(TFormOpcoesTest, ConnectionsKeptAreSaidAndTheDialogCloses) {
    const QString conexoes = programa + "/conexoes.dvcon";
    Opcoes o(programa);
    QDir().mkpath(conexoes);
    const QString mantido =
        QString::fromUtf8("'%1' não é um arquivo comum: é uma pasta. Ele foi mantido como está.")
            .arg(conexoes);
    // Both passes share o, and the block changed in the second would stay changed, so the
    // unchanged case has to run first. The scale goes from 12 to 14 so that the second pass cannot
    // succeed on the value the first one wrote.
    for (const bool mudou : {false, true}) {
        SCOPED_TRACE(mudou ? "a connection changed" : "nothing changed");
        dialogos.caixas.clear();
        if (mudou)
            o.GetInterfaceConfig("BacnetUdp")->dados = {0x0A};
        dialogos.respostas = {mrSim};
        TFormOpcoes f(nullptr, &o);
        f.seEscalaGrade->setValue(mudou ? 14 : 12);
        f.open();
        f.accept();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Accepted);
        // Must stop here on failure, since the next lines index the first box.
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Erro);
        EXPECT_EQ(dialogos.caixas[0].texto,
                  mudou ? mantido + u' ' + Texto(textos::kConfiguracaoMantida) : mantido);
        // The settings are stored even though the connections could not be.
        EXPECT_EQ(Opcoes(programa).GetEscalaGrade(), mudou ? 14 : 12);
        EXPECT_TRUE(QFileInfo(conexoes).isDir());
    }
}

} // namespace
