// The I/O expansion page and module window offscreen: what they offer, and what they write.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <memory>

#include "BlocoFalso.h"
#include "GlobaisFalsos.h"
#include "ServicoDialogosTeste.h"
#include "TFrameEXP0_MainEditor.h"
#include "TFrameEXP0_PropertyEditor.h"
#include "TframeConfigsExpansao.h"

using kit::BlocoFalso;
using kit::GlobaisFalsos;

namespace {

const QString kEX = QStringLiteral("exp0");

QStringList Itens(const QComboBox& c) {
    QStringList r;
    for (int i = 0; i < c.count(); ++i)
        r << c.itemText(i);
    return r;
}

QStringList Abas(const QTabWidget& t) {
    QStringList r;
    for (int i = 0; i < t.count(); ++i)
        r << t.tabText(i);
    return r;
}

// Globals of a project beside the built installation, which holds "Modulos/exp0.names".
GlobaisFalsos Projeto() {
    GlobaisFalsos g;
    g.diretorioExe = QStringLiteral(DRAVIK_DIST_DIR "/");
    return g;
}

// A project whose expansion 0 is of `modelo`, with `config`.
GlobaisFalsos ProjetoCom(const QString& modelo, const QString& config) {
    GlobaisFalsos g = Projeto();
    g.Global(kEX, "model0", modelo).Global(kEX, "config0", config);
    return g;
}

// The expansions' window over the project's globals (null when it refuses to open).
std::unique_ptr<exp0::TFrameEXP0_MainEditor> Janela(GlobaisFalsos& g) {
    // Criar returns a bare pointer to a window without a parent, so the test has to own it; g must
    // outlive the window, which keeps a pointer to it.
    return std::unique_ptr<exp0::TFrameEXP0_MainEditor>(exp0::TFrameEXP0_MainEditor::Criar(nullptr, &g));
}

class EditoresEXP0 : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

// Slots 1 and 6 have units and slot 3 is stored as "0", so only two entries appear. The block
// starts unbound, and choosing a slot fills the channels but selects none of them until the test
// picks one.
TEST_F(EditoresEXP0, PageOffersConfiguredSlotsAndTheirChannels) {
    GlobaisFalsos g = Projeto();
    g.Global(kEX, "model1", "2").Global(kEX, "model6", "1").Global(kEX, "model3", "0");
    BlocoFalso b;
    b.Padrao(kEX, "type", "ai").Param("EXPANSAO", "-1").Param("IO", "-1").ValorModulo(kEX, "NAME", "");
    std::unique_ptr<exp0::TFrameEXP0_PropertyEditor> p(
        exp0::TFrameEXP0_PropertyEditor::Criar(&b, nullptr, &g));
    ASSERT_NE(p, nullptr);
    auto* exp = p->findChild<QComboBox*>("comboExpansao");
    auto* io = p->findChild<QComboBox*>("comboIO");
    EXPECT_EQ(Itens(*exp), QStringList({"Expansão 1", "Expansão 6"}));
    EXPECT_EQ(p->findChild<QLabel*>("labelES")->text(), "Entrada:");
    EXPECT_EQ(exp->currentIndex(), -1);
    EXPECT_EQ(io->count(), 0);
    exp->setCurrentIndex(1);
    // For an ai block, model 1 offers 26 channels, its eighteen IN followed by eight AI, so AI1 is
    // at position 18.
    ASSERT_EQ(io->count(), 26);
    EXPECT_EQ(io->itemText(18), "AI1");
    EXPECT_EQ(io->currentIndex(), -1);
    io->setCurrentIndex(18);
    p->findChild<QLineEdit*>("editName")->setText("Sala");
    b.escritas.clear();
    EXPECT_TRUE(p->Aplicar());
    // The parameter gets slot number 6, not list position 1, and the channel's position 18; the
    // shown texts are stored beside them.
    EXPECT_EQ(b.escritas, QStringList({"param EXPANSAO=6", "param IO=18", "exp0.NAME=Sala",
                                       "exp0.EXP_STR=Expansão 6", "exp0.IO_STR=AI1"}));
}

TEST_F(EditoresEXP0, PageOpensOnTheBlocksBinding) {
    struct Caso {
        const char* tipo;
        QString expansao, io;
        int expSelecionada, canais, ioSelecionado;
        const char* rotulo;
    };
    // Slot 6 is a model 1 unit at list position 1, slot 1 a model 2 unit at position 0. The bo
    // case picks 15, the last of 16 channels, while the first bi case asks for 8 in a list that
    // ends at 7 and so selects nothing.
    const std::vector<Caso> casos = {
        {"bo", "6", "15", 1, 16, 15, "Saida:"},
        {"ao", "1", "2", 0, 3, 2, "Saida:"},
        {"bi", "1", "8", 0, 8, -1, "Entrada:"},
        {"bi", "4", "0", -1, 0, -1, "Entrada:"}, // slot not configured
        {"ai", {}, {}, -1, 0, -1, "Entrada:"},   // library block without the parameters
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        GlobaisFalsos g = Projeto();
        g.Global(kEX, "model1", "2").Global(kEX, "model6", "1");
        BlocoFalso b;
        b.Padrao(kEX, "type", c.tipo);
        // A null string stands for an absent parameter, which the page reads as -1.
        if (!c.expansao.isNull())
            b.Param("EXPANSAO", c.expansao).Param("IO", c.io);
        std::unique_ptr<exp0::TFrameEXP0_PropertyEditor> p(
            exp0::TFrameEXP0_PropertyEditor::Criar(&b, nullptr, &g));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->findChild<QComboBox*>("comboExpansao")->currentIndex(), c.expSelecionada);
        EXPECT_EQ(p->findChild<QComboBox*>("comboIO")->count(), c.canais);
        EXPECT_EQ(p->findChild<QComboBox*>("comboIO")->currentIndex(), c.ioSelecionado);
        EXPECT_EQ(p->findChild<QLabel*>("labelES")->text(), c.rotulo);
    }
    // A binding that is no number gives no page; a status block a hidden one that writes nothing.
    GlobaisFalsos g = Projeto();
    BlocoFalso ruim;
    // "x" makes Carregar fail, so Criar hands back null rather than a page.
    ruim.Padrao(kEX, "type", "ai").Param("EXPANSAO", "x").Param("IO", "0");
    EXPECT_EQ(exp0::TFrameEXP0_PropertyEditor::Criar(&ruim, nullptr, &g), nullptr);
    BlocoFalso status;
    status.Padrao(kEX, "type", "status");
    std::unique_ptr<exp0::TFrameEXP0_PropertyEditor> p(
        exp0::TFrameEXP0_PropertyEditor::Criar(&status, nullptr, &g));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(p->Aplicar());
    EXPECT_TRUE(status.escritas.isEmpty());
}

// Slot 4 has no configuration and slot 6 has one of 11 characters where its unit needs 30, so both
// frames open on the first item everywhere and save that at once.
TEST_F(EditoresEXP0, WindowOpensOnTheProjectsSlots) {
    GlobaisFalsos g = Projeto();
    g.Global(kEX, "model4", "2");
    g.Global(kEX, "model6", "1").Global(kEX, "config6", "01234567890"); // a Lurin-IO string: not decoded
    const auto e = Janela(g);
    ASSERT_NE(e, nullptr);
    auto* pages = e->findChild<QTabWidget*>("Pages");
    EXPECT_EQ(Abas(*pages), QStringList({"Modelos", "Expansão 4", "Expansão 6"}));
    EXPECT_EQ(Itens(*e->findChild<QComboBox*>("comboExp0")),
              QStringList({"Desabilitada", "Pelin-IO", "Lurin-IO"}));
    EXPECT_EQ(g.GlobalAtual(kEX, "config4"), "00000000000");
    // The first AI item is digit 4, so the default is eighteen 0s, eight 4s and four 0s.
    EXPECT_EQ(g.GlobalAtual(kEX, "config6"), "000000000000000000444444440000");
    // Opening slot 4's tab saves the models of all eight slots, so the six unused ones, absent
    // before, are now "0".
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(g.GlobalAtual(kEX, QStringLiteral("model%1").arg(n)), n == 4 ? "2" : n == 6 ? "1" : "0");
}

TEST_F(EditoresEXP0, ChoosingModelsOrdersTabsAndWritesAtOnce) {
    GlobaisFalsos g = Projeto();
    const auto e = Janela(g);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(g.escritas.isEmpty()); // nothing chosen, nothing written
    auto* pages = e->findChild<QTabWidget*>("Pages");
    // Slot 3 is chosen before slot 1 to show that the tabs follow the slot number and not the
    // order of choice.
    e->findChild<QComboBox*>("comboExp3")->setCurrentIndex(2);
    e->findChild<QComboBox*>("comboExp1")->setCurrentIndex(1);
    EXPECT_EQ(Abas(*pages), QStringList({"Modelos", "Expansão 1", "Expansão 3"}));
    EXPECT_EQ(g.GlobalAtual(kEX, "model3"), "2");
    EXPECT_EQ(g.GlobalAtual(kEX, "model1"), "1");

    // A channel change rewrites the slot's string.
    auto* pelin = e->findChild<exp0::TframeConfigsExpansao*>("TframePelinConfigs");
    ASSERT_NE(pelin, nullptr);
    // Item 4 of comboAI5 is its extra empty item: 4 + 4 gives '8' at index 22. IN2 changes index 1
    // and AO4 the last character, index 29.
    pelin->findChild<QComboBox*>("comboAI5")->setCurrentIndex(4);
    pelin->findChild<QComboBox*>("comboIN2")->setCurrentIndex(3);
    pelin->findChild<QComboBox*>("comboAO4")->setCurrentIndex(5);
    EXPECT_EQ(g.GlobalAtual(kEX, "config1"), "030000000000000000444484440005");

    // Back to no unit: the tab goes, the string stays; the same choice again writes nothing.
    e->findChild<QComboBox*>("comboExp1")->setCurrentIndex(0);
    EXPECT_EQ(Abas(*pages), QStringList({"Modelos", "Expansão 3"}));
    EXPECT_EQ(g.GlobalAtual(kEX, "model1"), "0");
    EXPECT_EQ(g.GlobalAtual(kEX, "config1"), "030000000000000000444484440005");
    g.escritas.clear();
    // The list is already at item 2, so Qt emits no change signal.
    e->findChild<QComboBox*>("comboExp3")->setCurrentIndex(2);
    EXPECT_TRUE(g.escritas.isEmpty());
}

// Opening the window decodes and rewrites the string, so an error in the offset or channel order
// would change it. In the last case the digits 65432100 belong to UI1 to UI8 and 2, 5, 1 to the
// three AO.
TEST_F(EditoresEXP0, ConfigurationStringsRoundTrip) {
    struct Caso {
        QString modelo, config, esperado;
    };
    const std::vector<Caso> casos = {
        {"1", "012301230123012301456745670123", "012301230123012301456745670123"},
        {"1", "000000000000000000444484440005", "000000000000000000444484440005"},
        {"2", "65432100251", "65432100251"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.config.toStdString());
        GlobaisFalsos g = ProjetoCom(c.modelo, c.config);
        const auto e = Janela(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(g.GlobalAtual(kEX, "config0"), c.esperado);
    }
}

// Both refusals must show one message and return null: first a folder without the names file, then
// a model that is no number. The final count is 2 because the service still holds the earlier
// message.
TEST_F(EditoresEXP0, WindowRefusesWhatItCannotShow) {
    teste::ServicoDialogosTeste& servico = teste::Mensagens();
    GlobaisFalsos semLista;
    semLista.diretorioExe = QStringLiteral("/nao/existe/");
    EXPECT_EQ(exp0::TFrameEXP0_MainEditor::Criar(nullptr, &semLista), nullptr);
    EXPECT_EQ(servico.mensagens,
              QStringList({"Não foi possível abrir o arquivo \"/nao/existe/Modulos/exp0.names\"."}));
    GlobaisFalsos g = Projeto();
    g.Global(kEX, "model2", "dois");
    EXPECT_EQ(exp0::TFrameEXP0_MainEditor::Criar(nullptr, &g), nullptr);
    EXPECT_EQ(servico.mensagens.size(), 2);
}

TEST_F(EditoresEXP0, AStoredCharacterThatIsNoTypeIsKeptAndNamedAtOK) {
    struct Caso {
        QString modelo, config, lista, aviso, escolhido;
        int item;
    };
    // In the first case '9' less the AI offset 4 gives item 5, beyond AI1's four items; in the
    // second 'x' is no digit at all. The escolhido string is the one expected once item 1 is
    // chosen, '5' for AI1 and '1' for AO3.
    const std::vector<Caso> casos = {
        {"1", "000000000000000000944444440000", "comboAI1",
         "Expansão 0: o canal AI1 está com o valor \"9\" na configuração, que não é um tipo da lista. "
         "Escolha o "
         "tipo do canal.",
         "000000000000000000544444440000", 1},
        {"2", "0000000002x", "comboAO3",
         "Expansão 0: o canal AO3 está com o valor \"x\" na configuração, que não é um tipo da lista. "
         "Escolha o "
         "tipo do canal.",
         "00000000021", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.config.toStdString());
        GlobaisFalsos g = ProjetoCom(c.modelo, c.config);
        const auto e = Janela(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(g.GlobalAtual(kEX, "config0"), c.config); // not rewritten on opening
        auto* frame = e->findChild<exp0::TframeConfigsExpansao*>(c.modelo == "1" ? "TframePelinConfigs"
                                                                                 : "TframeLurinConfigs");
        ASSERT_NE(frame, nullptr);
        auto* lista = frame->findChild<QComboBox*>(c.lista);
        EXPECT_EQ(lista->currentIndex(), -1);

        // Another channel's change keeps the character it did not touch.
        auto& m = teste::Mensagens();
        // comboAI2 exists in both frames, since the second unit's UI lists also use the comboAI
        // prefix.
        frame->findChild<QComboBox*>("comboAI2")->setCurrentIndex(1);
        QString esperado = c.config;
        if (c.modelo == "1")
            esperado[19] = u'5'; // AI2, items from 4
        else
            esperado[1] = u'1'; // UI2
        EXPECT_EQ(g.GlobalAtual(kEX, "config0"), esperado);
        g.escritas.clear();
        // Aplicar returns before it writes the models, so no write is recorded.
        EXPECT_FALSE(e->Aplicar());
        EXPECT_EQ(m.mensagens, QStringList({c.aviso}));
        EXPECT_TRUE(g.escritas.isEmpty());

        // Choosing a type drops the kept character. AI2 then returns to its first item, so the
        // string differs from the stored one in this channel alone.
        lista->setCurrentIndex(c.item);
        frame->findChild<QComboBox*>("comboAI2")->setCurrentIndex(0);
        EXPECT_EQ(g.GlobalAtual(kEX, "config0"), c.escolhido);
        // Emptied so that the check after Aplicar, and the next case, see only new messages.
        m.mensagens.clear();
        EXPECT_TRUE(e->Aplicar());
        EXPECT_TRUE(m.mensagens.isEmpty());
    }
}
