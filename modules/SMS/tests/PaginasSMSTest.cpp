// The SMS pages offscreen: check order, nothing written by a refused page, values written.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "BlocoFalso.h"
#include "Filho.h"
#include "ServicoDialogosTeste.h"
#include "TFrameSMS_MessageEditor.h"
#include "TFrameSMS_RecvEditor.h"
#include "TFrameSMS_SendEditor.h"

using kit::BlocoFalso;

namespace {

const QString kS = QStringLiteral("sms1");

class PaginasSMS : public ::testing::Test, public teste::ComAplicacao {};

using kit::Filho;

} // namespace

TEST_F(PaginasSMS, MessagePageChecksRecipientThenText) {
    struct Caso {
        QString dest, mensagem, aviso;
        QStringList escritas;
    };
    const std::vector<Caso> casos = {
        {"  ", "oi", "Destinatário não pode ficar vazio", {}},
        {"+55", " \n ", "Mensagem não pode ficar vazia", {}},
        {"+55",
         "linha 1\nlinha 2",
         {},
         {"sms1.DEST=+55", "param TEMPO_MIN=15", "sms1.MENSAGEM=linha 1\r\nlinha 2"}},
    };
    for (const Caso& c : casos) {
        BlocoFalso b;
        b.ValorModulo(kS, "DEST", "x").ValorModulo(kS, "MENSAGEM", "y").Param("TEMPO_MIN", "15");
        sms::TFrameSMS_MessageEditor p(&b, nullptr);
        EXPECT_EQ(Filho<QSpinBox>(p, "editTempoMin")->value(), 15);
        Filho<QLineEdit>(p, "editDestinatario")->setText(c.dest);
        Filho<QPlainTextEdit>(p, "editMensagem")->setPlainText(c.mensagem);
        auto& m = teste::Mensagens();
        EXPECT_EQ(p.Aplicar(), c.aviso.isEmpty());
        EXPECT_EQ(m.mensagens, c.aviso.isEmpty() ? QStringList() : QStringList({c.aviso}));
        EXPECT_EQ(b.escritas, c.escritas);
        p.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameSMS_MessageEditor.png"));
    }
}

TEST_F(PaginasSMS, SendPageValidatesEverythingBeforeWriting) {
    struct Caso {
        QString subtipo, tag, verdadeiro, falso;
        int decimais;
        QString aviso;
        QStringList escritas;
    };
    const std::vector<Caso> casos = {
        {"bool", " ", "on", "off", 0, "TAG não pode ficar vazio!", {}},
        {"bool", "T", " ", "off", 0, "Texto para TRUE não pode ficar vazio!", {}},
        {"bool", "T", "on", "", 0, "Texto para FALSE não pode ficar vazio!", {}},
        {"bool", "t1", "on", "off", 0, {}, {"sms1.TAG=t1", "sms1.TRUE_TEXT=on", "sms1.FALSE_TEXT=off"}},
        {"float", "f", "", "", 3, {}, {"sms1.TAG=f", "sms1.DECIMALS=3"}},
        {"int", "i", "", "", 0, {}, {"sms1.TAG=i"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.subtipo + c.aviso).toStdString());
        BlocoFalso b;
        b.ValorModulo(kS, "TAG", "old").ValorModulo(kS, "DECIMALS", "1");
        sms::TFrameSMS_SendEditor p(&b, c.subtipo, nullptr);
        EXPECT_EQ(Filho<QSpinBox>(p, "editDecimals")->isEnabled(), c.subtipo == "float");
        EXPECT_EQ(Filho<QLineEdit>(p, "editTRUEText")->isEnabled(), c.subtipo == "bool");
        Filho<QLineEdit>(p, "editTag")->setText(c.tag);
        Filho<QLineEdit>(p, "editTRUEText")->setText(c.verdadeiro);
        Filho<QLineEdit>(p, "editFALSEText")->setText(c.falso);
        Filho<QSpinBox>(p, "editDecimals")->setValue(c.decimais);
        auto& m = teste::Mensagens();
        EXPECT_EQ(p.Aplicar(), c.aviso.isEmpty());
        EXPECT_EQ(m.mensagens, c.aviso.isEmpty() ? QStringList() : QStringList({c.aviso}));
        EXPECT_EQ(b.escritas, c.escritas);
        if (c.subtipo == "bool")
            p.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameSMS_SendEditor.png"));
    }
}

TEST_F(PaginasSMS, ReceivePageStoresLimitsByTheNumberRule) {
    BlocoFalso b;
    b.ValorModulo(kS, "TAG", "sp").ValorModulo(kS, "MIN", "-1,5").ValorModulo(kS, "MAX", "40.25");
    sms::TFrameSMS_RecvEditor p(&b, "float", nullptr);
    EXPECT_DOUBLE_EQ(Filho<QDoubleSpinBox>(p, "editMin")->value(), -1.5);
    EXPECT_DOUBLE_EQ(Filho<QDoubleSpinBox>(p, "editMax")->value(), 40.25);
    Filho<QDoubleSpinBox>(p, "editMax")->setValue(100);
    EXPECT_TRUE(p.Aplicar());
    EXPECT_EQ(b.escritas, QStringList({"sms1.TAG=sp", "sms1.MIN=-1,5", "sms1.MAX=100,0"}));
    p.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameSMS_RecvEditor.png"));

    BlocoFalso inteiro;
    inteiro.ValorModulo(kS, "TAG", "n").ValorModulo(kS, "MIN", "-10").ValorModulo(kS, "MAX", "x");
    sms::TFrameSMS_RecvEditor pi(&inteiro, "int", nullptr);
    EXPECT_EQ(Filho<QSpinBox>(pi, "editMin")->value(), -10);
    EXPECT_TRUE(pi.Aplicar());
    EXPECT_EQ(inteiro.escritas, QStringList({"sms1.TAG=n", "sms1.MIN=-10", "sms1.MAX=0"}));

    BlocoFalso bit;
    sms::TFrameSMS_RecvEditor pb(&bit, "bool", nullptr);
    EXPECT_FALSE(Filho<QSpinBox>(pb, "editMin")->isEnabled());
    auto& m = teste::Mensagens();
    EXPECT_FALSE(pb.Aplicar());
    EXPECT_EQ(m.mensagens, QStringList({"TAG não pode ficar vazio!"}));
    Filho<QLineEdit>(pb, "editTag")->setText("liga");
    EXPECT_TRUE(pb.Aplicar());
    EXPECT_EQ(bit.escritas, QStringList({"sms1.TAG=liga"}));
}
