// The SNMP manager page offscreen: the tabs of each direction, what it opens with, its checks
// and what Aplicar writes, in order; the community never shown; a picture for the eye.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "Filho.h"
#include "PacoteModuloTeste.h"
#include "ServicoDialogosTeste.h"

using kit::BlocoFalso;

namespace {

const QString kS = QStringLiteral("snmc");

// A block with its type and format and the five module values the page reads; the trigger
// parameters are added by the tests that need them.
BlocoFalso Bloco(const QString& tipo, const QString& formato) {
    BlocoFalso b;
    b.Padrao(kS, "type", tipo).Padrao(kS, "format", formato);
    b.ValorModulo(kS, "agent_ip", "3221225991")
        .ValorModulo(kS, "agent_port", "161")
        .ValorModulo(kS, "object_id", "1.3.0")
        .ValorModulo(kS, "description", "Chiller")
        .ValorModulo(kS, "community", "segredo");
    return b;
}

// Made through the package rather than from the class, so the tests cover its export as well and
// find the widgets by object name.
std::unique_ptr<TFrameModuloGenerico> Pagina(BlocoFalso& b) {
    return kit::PacoteDe("SnmpGerente").Pagina(b);
}

using kit::Filho;

class PaginaSNMC : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

// Opening and applying without an edit must give back the same values, in the order Aplicar writes
// them: five module values, then TRIGGER_TIME, then TRIGGER_COV for write blocks only.
TEST_F(PaginaSNMC, OpensOnItsDirectionAndWritesBackInOrder) {
    struct Caso {
        QString tipo, formato, tempo, cov;
        bool leitura;
        bool caixa, delta;
        QStringList escritas;
    };
    const QStringList modulo = {"snmc.agent_ip=3221225991", "snmc.agent_port=161", "snmc.object_id=1.3.0",
                                "snmc.description=Chiller", "snmc.community=segredo"};
    // The read case carries a TRIGGER_COV of 5 that mustn't be written. "2,5" must come back with
    // its comma, which a pass through a number could lose.
    const std::vector<Caso> casos = {
        {"read", "int", "30", "5", true, false, false, modulo + QStringList{"param TRIGGER_TIME=30"}},
        {"write", "bit", "3600", "0", false, true, false,
         modulo + QStringList{"param TRIGGER_TIME=3600", "param TRIGGER_COV=0"}},
        {"write", "int", "10", "7", false, false, true,
         modulo + QStringList{"param TRIGGER_TIME=10", "param TRIGGER_COV=7"}},
        {"write", "float", "10", "2,5", false, false, true,
         modulo + QStringList{"param TRIGGER_TIME=10", "param TRIGGER_COV=2,5"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tipo + " " + c.formato).toStdString());
        BlocoFalso b = Bloco(c.tipo, c.formato);
        b.Param("TRIGGER_TIME", c.tempo).Param("TRIGGER_COV", c.cov);
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        p->show();
        auto* abas = Filho<QTabWidget>(*p, "pageControl");
        EXPECT_EQ(abas->currentIndex(), 0);
        EXPECT_EQ(abas->isTabVisible(1), c.leitura);
        EXPECT_EQ(abas->isTabVisible(2), !c.leitura);
        // The stored 3221225991 is 0xC0000207, shown as four octets.
        EXPECT_EQ(Filho<QLineEdit>(*p, "editAddressIP")->text(), "192.0.2.7");
        EXPECT_EQ(Filho<QSpinBox>(*p, "editAddressPort")->value(), 161);
        EXPECT_EQ(Filho<QLineEdit>(*p, "editCommunity")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Filho<QSpinBox>(*p, c.leitura ? "editReadInterval" : "editWriteInterval")->value(),
                  c.tempo.toInt());
        if (!c.leitura) {
            // Uses isHidden, not isVisible: tab 0 is current, so widgets on the writing tab aren't
            // visible whichever of them was hidden on purpose.
            EXPECT_EQ(Filho<QCheckBox>(*p, "checkHabTriggerVariacao")->isHidden(), !c.caixa);
            EXPECT_EQ(Filho<QDoubleSpinBox>(*p, "editDelta")->isHidden(), !c.delta);
        }
        EXPECT_TRUE(p->Aplicar());
        EXPECT_EQ(b.escritas, c.escritas);
        p->grab().save(QStringLiteral(DRAVIK_SAIDA "/snmc_%1_%2.png").arg(c.tipo, c.formato));
    }
}

// A stored "0" opens unchecked; the tick must reach the block as "1", not as the stored text.
TEST_F(PaginaSNMC, CheckingTheBitTriggerWritesOne) {
    BlocoFalso b = Bloco("write", "bit");
    b.Param("TRIGGER_TIME", "1").Param("TRIGGER_COV", "0");
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(Filho<QCheckBox>(*p, "checkHabTriggerVariacao")->isChecked());
    Filho<QCheckBox>(*p, "checkHabTriggerVariacao")->setChecked(true);
    EXPECT_TRUE(p->Aplicar());
    EXPECT_EQ(b.ParamAtual("TRIGGER_COV"), "1");
}

// Each refusal must show exactly one message, write nothing and leave the focus on the field at
// fault.
TEST_F(PaginaSNMC, BadObjectOrAddressIsRefusedAndNothingWritten) {
    struct Caso {
        QString objeto, ip, mensagem;
        const char* foco;
    };
    // The faults are a trailing dot, a single arc and an address of three octets. The other field
    // stays valid in each case, so the message can come from one check only.
    const std::vector<Caso> casos = {
        {"1.3.", "192.0.2.7", "Objeto inválido.", "editObject"},
        {"7", "192.0.2.7", "Objeto inválido.", "editObject"},
        {"1.3.0", "192.0.2", "Endereço IP do agente inválido.", "editAddressIP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        BlocoFalso b = Bloco("read", "int");
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        p->show();
        Filho<QLineEdit>(*p, "editObject")->setText(c.objeto);
        Filho<QLineEdit>(*p, "editAddressIP")->setText(c.ip);
        auto& servico = teste::Mensagens();
        EXPECT_FALSE(p->Aplicar());
        EXPECT_EQ(servico.mensagens, QStringList{c.mensagem});
        EXPECT_TRUE(b.escritas.isEmpty());
        // Compared with the page's own focus widget, which doesn't depend on the window being
        // active.
        EXPECT_EQ(p->focusWidget(), p->findChild<QWidget*>(c.foco));
    }
}

// One field is spoiled per round while the other keeps a text that passes, which shows that the
// message names the right field.
TEST_F(PaginaSNMC, TextsTheControllerCannotHoldAreRefusedByField) {
    for (const auto& [campo, legenda] : std::vector<std::pair<const char*, QString>>{
             {"editCommunity", "Community"}, {"editDescription", "Descrição"}}) {
        SCOPED_TRACE(campo);
        BlocoFalso b = Bloco("read", "int");
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        Filho<QLineEdit>(*p, campo)->setText(QString::fromUtf8("sala ∆"));
        auto& servico = teste::Mensagens();
        EXPECT_FALSE(p->Aplicar());
        EXPECT_EQ(
            servico.mensagens,
            QStringList{QString::fromUtf8("Campo %1: o caractere \"∆\" não pode ser gravado no equipamento.")
                            .arg(legenda)});
        // The text check comes after the object and address checks, yet still before the first
        // write.
        EXPECT_TRUE(b.escritas.isEmpty());
    }
}
