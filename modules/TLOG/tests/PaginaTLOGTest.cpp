// The trend log page offscreen: what it opens with, what it refuses to open, its one check and
// what Aplicar writes.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include <memory>

#include "BlocoFalso.h"
#include "Filho.h"
#include "PaginaLocal.h"
#include "ServicoDialogosTeste.h"
#include "TFrameTLOGPropertyEditor.h"

using kit::BlocoFalso;

namespace {

// Prefix of the module's own values on a block. The recorded writes show them as
// "tlog.name=value", while plain block parameters such as MODE appear as "param NAME=value".
const QString kTL = QStringLiteral("tlog");

// A block as the package places it, in the given mode.
BlocoFalso Bloco(const QString& modo = "0") {
    // A null mode leaves MODE out altogether, which the refusal test uses for its missing MODE
    // case. File id 3 and 6 blocks are the start from which the numbers expected below are worked
    // out.
    BlocoFalso b;
    b.ValorModulo(kTL, "file_id", "3")
        .ValorModulo(kTL, "num_blocks", "6")
        .ValorModulo(kTL, "description", "Sala");
    if (!modo.isNull())
        b.Param("MODE", modo);
    return b;
}

using kit::Filho;

// Qt cannot create widgets without an application object, so the page tests use this fixture
// instead of a plain TEST.
class PaginaTLOG : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

// Checks both what the fields show and which timing fields are enabled. Fields the mode does not
// use keep their defaults: 60, 01:00, 0 and 1.0. TIME goes to editTime in mode 1 but to
// editRTCTime in mode 2, as minutes since midnight: 450 = 7 x 60 + 30 gives 07:30, and editTime
// stays at 60.
TEST_F(PaginaTLOG, OpensWithTheBlocksValues) {
    struct Caso {
        const char* nome;
        QString modo;
        std::vector<std::pair<QString, QString>> params;
        int tempo;
        QTime rtc;
        int atraso;
        double cov;
        bool tempoAtivo, rtcAtivo, covAtivo;
    };
    // COV_VALUE is read with either decimal mark: "2,5" gives 2.5 and "0.5" gives 0.5.
    const std::vector<Caso> casos = {
        {"manual", "0", {}, 60, QTime(1, 0), 0, 1.0, false, false, false},
        {"tempo", "1", {{"TIME", "15"}}, 15, QTime(1, 0), 0, 1.0, true, false, false},
        {"relógio sem TIME", "2", {{"START_OFFSET", "5"}}, 60, QTime(1, 0), 5, 1.0, false, true, false},
        {"relógio",
         "2",
         {{"TIME", "450"}, {"START_OFFSET", "0"}},
         60,
         QTime(7, 30),
         0,
         1.0,
         false,
         true,
         false},
        {"variação", "3", {{"COV_VALUE", "2,5"}}, 60, QTime(1, 0), 0, 2.5, false, false, true},
        {"variação com ponto", "3", {{"COV_VALUE", "0.5"}}, 60, QTime(1, 0), 0, 0.5, false, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoFalso b = Bloco(c.modo);
        for (const auto& [nome, valor] : c.params)
            b.Param(nome, valor);
        // The page keeps a plain pointer to the block, so the block is declared first and outlives
        // it.
        std::unique_ptr<tlog::TFrameTLOGPropertyEditor> p(tlog::TFrameTLOGPropertyEditor::Criar(&b, nullptr));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Filho<QSpinBox>(*p, "editFileID")->value(), 3);
        // The field counts records, not blocks: 6 blocks give (6 - 1) x 112 = 560.
        EXPECT_EQ(Filho<QSpinBox>(*p, "editNumRegs")->value(), 560);
        EXPECT_EQ(Filho<QLineEdit>(*p, "editDescription")->text(), "Sala");
        EXPECT_EQ(Filho<QComboBox>(*p, "comboMode")->currentIndex(), c.modo.toInt());
        EXPECT_EQ(Filho<QSpinBox>(*p, "editTime")->value(), c.tempo);
        EXPECT_EQ(Filho<QTimeEdit>(*p, "editRTCTime")->time(), c.rtc);
        EXPECT_EQ(Filho<QSpinBox>(*p, "editStartOffset")->value(), c.atraso);
        EXPECT_DOUBLE_EQ(Filho<QDoubleSpinBox>(*p, "editCOVValue")->value(), c.cov);
        EXPECT_EQ(Filho<QSpinBox>(*p, "editTime")->isEnabled(), c.tempoAtivo);
        EXPECT_EQ(Filho<QTimeEdit>(*p, "editRTCTime")->isEnabled(), c.rtcAtivo);
        // The start offset goes with the clock mode, so it shares the flag of the time of day.
        EXPECT_EQ(Filho<QSpinBox>(*p, "editStartOffset")->isEnabled(), c.rtcAtivo);
        EXPECT_EQ(Filho<QDoubleSpinBox>(*p, "editCOVValue")->isEnabled(), c.covAtivo);
    }
}

TEST_F(PaginaTLOG, BlocksItCannotShowGiveNoPage) {
    struct Caso {
        const char* nome;
        QString param, valor; // a block parameter
        QString modulo, valorModulo;
    };
    // Both ends of the day are tried: 23:59 is minute 1439, so 1440 and -1 are the nearest values
    // outside it.
    const std::vector<Caso> casos = {
        {"MODE ausente", "MODE", {}, {}, {}},      {"MODE texto", "MODE", "a", {}, {}},
        {"file_id texto", {}, {}, "file_id", "x"}, {"num_blocks vazio", {}, {}, "num_blocks", ""},
        {"hora 1440", "TIME", "1440", {}, {}},     {"hora negativa", "TIME", "-1", {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Mode 2 is the default here because it reads TIME as a time of day. For the missing MODE
        // case the null value goes through to Bloco, which then sets no mode.
        BlocoFalso b = Bloco(c.param == "MODE" ? c.valor : QStringLiteral("2"));
        if (c.param == "TIME")
            b.Param("TIME", c.valor);
        // A null name means that the case changes no module value. The test is on the name, so the
        // empty num_blocks text is still stored.
        if (!c.modulo.isNull())
            b.ValorModulo(kTL, c.modulo, c.valorModulo);
        EXPECT_EQ(tlog::TFrameTLOGPropertyEditor::Criar(&b, nullptr), nullptr);
    }
}

// The whole list of writes is compared, so their order counts: file id, block count, array size,
// description, MODE, then the timing of the chosen mode. Manual mode has no timing to write.
TEST_F(PaginaTLOG, AplicarChecksTheNameThenWritesInOrder) {
    struct Caso {
        const char* nome;
        QString incluiNome;
        QString descricao;
        int registros;
        int modo;
        QStringList escritas;
        QString mensagem;
    };
    const QString vazia = QStringLiteral("Descrição não pode ficar vazia!");
    // Records turn back into blocks as records / 112 + 1, and FILE_DATA2 gets twice the block
    // count: 112 gives 2 and 4, 11088 gives 100 and 200. A blank description is refused when
    // "include_name" is "true". Spaces alone count as blank, yet " A " is written with its spaces.
    const std::vector<Caso> casos = {
        {"sem mudanças",
         {},
         "Sala",
         560,
         0,
         {"tlog.file_id=3", "tlog.num_blocks=6", "array FILE_DATA2=12", "tlog.description=Sala",
          "param MODE=0"},
         {}},
        {"112 registros",
         {},
         "Sala",
         112,
         0,
         {"tlog.file_id=3", "tlog.num_blocks=2", "array FILE_DATA2=4", "tlog.description=Sala",
          "param MODE=0"},
         {}},
        {"11088 registros",
         {},
         "Sala",
         11088,
         0,
         {"tlog.file_id=3", "tlog.num_blocks=100", "array FILE_DATA2=200", "tlog.description=Sala",
          "param MODE=0"},
         {}},
        {"nome exigido em branco", "true", "  ", 560, 0, {}, vazia},
        {"nome não exigido",
         "false",
         "",
         560,
         0,
         {"tlog.file_id=3", "tlog.num_blocks=6", "array FILE_DATA2=12", "tlog.description=", "param MODE=0"},
         {}},
        {"nome não aparado",
         "true",
         " A ",
         560,
         1,
         {"tlog.file_id=3", "tlog.num_blocks=6", "array FILE_DATA2=12", "tlog.description= A ",
          "param MODE=1", "param TIME=60"},
         {}},
        {"relógio 07:30",
         {},
         "Sala",
         560,
         2,
         {"tlog.file_id=3", "tlog.num_blocks=6", "array FILE_DATA2=12", "tlog.description=Sala",
          "param MODE=2", "param TIME=450", "param START_OFFSET=10"},
         {}},
        {"variação",
         {},
         "Sala",
         560,
         3,
         {"tlog.file_id=3", "tlog.num_blocks=6", "array FILE_DATA2=12", "tlog.description=Sala",
          "param MODE=3", "param COV_VALUE=2,5"},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Fetched again for each case, since the exact comparison below fails if the message of an
        // earlier case is still in the list.
        teste::ServicoDialogosTeste& servico = teste::Mensagens();
        BlocoFalso b = Bloco("1");
        b.Param("TIME", "60");
        if (!c.incluiNome.isNull())
            b.Padrao(kTL, "include_name", c.incluiNome);
        std::unique_ptr<tlog::TFrameTLOGPropertyEditor> p(tlog::TFrameTLOGPropertyEditor::Criar(&b, nullptr));
        ASSERT_NE(p, nullptr);
        Filho<QLineEdit>(*p, "editDescription")->setText(c.descricao);
        Filho<QSpinBox>(*p, "editNumRegs")->setValue(c.registros);
        Filho<QComboBox>(*p, "comboMode")->setCurrentIndex(c.modo);
        // The clock and change of value fields are filled whatever the mode, so a value written
        // for the wrong mode would show up as an extra entry.
        Filho<QTimeEdit>(*p, "editRTCTime")->setTime(QTime(7, 30));
        Filho<QSpinBox>(*p, "editStartOffset")->setValue(10);
        Filho<QDoubleSpinBox>(*p, "editCOVValue")->setValue(2.5);
        // Cleared after the edits, so the comparison covers what Aplicar itself writes.
        b.escritas.clear();
        // A refusal is all or nothing: false, one message and an empty list of writes.
        EXPECT_EQ(p->Aplicar(), c.mensagem.isEmpty());
        EXPECT_EQ(b.escritas, c.escritas);
        EXPECT_EQ(servico.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
}

TEST_F(PaginaTLOG, SwitchingModeKeepsTheOldTiming) {
    BlocoFalso b = Bloco("1");
    b.Param("TIME", "15");
    std::unique_ptr<tlog::TFrameTLOGPropertyEditor> p(tlog::TFrameTLOGPropertyEditor::Criar(&b, nullptr));
    ASSERT_NE(p, nullptr);
    // The block has no COV_VALUE, so the field's default of 1.0 is what gets written, as "1,0".
    // TIME keeps its 15 because mode 3 does not write it.
    Filho<QComboBox>(*p, "comboMode")->setCurrentIndex(3);
    EXPECT_FALSE(Filho<QSpinBox>(*p, "editTime")->isEnabled());
    EXPECT_TRUE(Filho<QDoubleSpinBox>(*p, "editCOVValue")->isEnabled());
    ASSERT_TRUE(p->Aplicar());
    EXPECT_EQ(b.ParamAtual("MODE"), "3");
    EXPECT_EQ(b.ParamAtual("COV_VALUE"), "1,0");
    EXPECT_EQ(b.ParamAtual("TIME"), "15");
}

TEST_F(PaginaTLOG, ValuesBeyondTheFieldsGoBackAsTheyWereRead) {
    // Records and timings the build takes but the fields cannot show are kept on a plain OK.
    BlocoFalso b = Bloco("1");
    // 150 blocks would be 149 x 112 = 16688 records. The array size must follow the kept count,
    // hence 2 x 150 = 300 below, and not the number that the field shows.
    b.ValorModulo(kTL, "num_blocks", "150").Param("TIME", "900");
    std::unique_ptr<tlog::TFrameTLOGPropertyEditor> p(tlog::TFrameTLOGPropertyEditor::Criar(&b, nullptr));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Aplicar());
    EXPECT_EQ(b.ValorModuloAtual(kTL, "num_blocks"), "150");
    EXPECT_EQ(b.TamanhoArrayAtual("FILE_DATA2"), 300);
    EXPECT_EQ(b.ParamAtual("TIME"), "900");

    BlocoFalso r = Bloco("2");
    r.Param("TIME", "450").Param("START_OFFSET", "90");
    p.reset(tlog::TFrameTLOGPropertyEditor::Criar(&r, nullptr));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Aplicar());
    EXPECT_EQ(r.ParamAtual("START_OFFSET"), "90");
}

TEST_F(PaginaTLOG, AFileIdTheBuildRefusesIsRefusedAtOk) {
    BlocoFalso b = Bloco("0");
    b.ValorModulo(kTL, "file_id", "70000");
    // Cleared before the page is created, so the empty list at the end proves that neither opening
    // nor the refused Aplicar wrote to the block.
    b.escritas.clear();
    std::unique_ptr<tlog::TFrameTLOGPropertyEditor> p(tlog::TFrameTLOGPropertyEditor::Criar(&b, nullptr));
    // 70000 is a number, so the page opens. The range is checked in Aplicar, before the first
    // write.
    ASSERT_NE(p, nullptr);
    auto& servico = teste::Mensagens();
    EXPECT_FALSE(p->Aplicar());
    EXPECT_EQ(servico.mensagens, QStringList{"Arquivo deve estar entre 0 e 65535!"});
    EXPECT_TRUE(b.escritas.isEmpty());
}

TEST_F(PaginaTLOG, ChangeOfValueIsShownAsStoredAndKeptExactly) {
    // Repeated under several locales because the decimal mark, on screen and in the block, must
    // not follow the machine's settings.
    for (const QString& local : kit::LocalidadesTeste()) {
        SCOPED_TRACE(local.toStdString());
        kit::LocalidadeTeste l(local);
        BlocoFalso b = Bloco("3");
        b.Param("COV_VALUE", "2.5");
        std::unique_ptr<tlog::TFrameTLOGPropertyEditor> p(tlog::TFrameTLOGPropertyEditor::Criar(&b, nullptr));
        ASSERT_NE(p, nullptr);
        auto* cov = Filho<QDoubleSpinBox>(*p, "editCOVValue");
        EXPECT_EQ(cov->text(), "2,5");
        ASSERT_TRUE(p->Aplicar());
        // An untouched field gives back the stored text itself: "2.5" keeps its point although the
        // field shows "2,5".
        EXPECT_EQ(b.ParamAtual("COV_VALUE"), "2.5");
        // Typed below its lowest value, it is raised to it.
        kit::Digitar(cov, kit::ComoDigitado("0,3"));
        ASSERT_TRUE(p->Aplicar());
        EXPECT_EQ(b.ParamAtual("COV_VALUE"), "0,5");
        // Both decimals survive: "1,75" is not rounded to the single decimal seen in "1,0" or
        // "0,5".
        kit::Digitar(cov, kit::ComoDigitado("1,75"));
        ASSERT_TRUE(p->Aplicar());
        EXPECT_EQ(b.ParamAtual("COV_VALUE"), "1,75");
    }
}
