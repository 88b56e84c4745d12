// The request page and the main editor offscreen: what the page shows of a block and what it
// writes back, in order; the list's texts, sorting and colours, editing a row, the print and the
// export; pictures of both.

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "AplicacaoTeste.h"
#include "BlocoFalso.h"
#include "CampoReal.h"
#include "DadosEnviados.h"
#include "ExportaPlanilha.h"
#include "Filho.h"
#include "ListaEditorTeste.h"
#include "MontadorTeste.h"
#include "ObjetoResolvido.h"
#include "PacoteModuloTeste.h"
#include "PlanilhaLida.h"
#include "RequisicaoTeste.h"
#include "ServicoDialogosTeste.h"
#include "TFrameBACCMainEditor.h"
#include "TFrameBACCPropertyEditor.h"

using bacc::TFrameBACCMainEditor;
using bacc::TFrameBACCPropertyEditor;
using kit::BlocoFalso;

namespace {

// Exercises the request page and the main editor on fake blocks, without a visible window. A test
// prepares a block, builds the page or editor from it, finds the controls by their object names,
// acts on them and then checks what was written to the block or what the list shows. The values
// have to be set before the widget is built, because the page loads them in its constructor. Two
// tests go further and compile the block after the page was applied, which ties the stored values
// to the bytes of the row.
const QString kC = QStringLiteral("bacc");

// A controller's BACnet client services as shipped.
QStringList Servicos() {
    // A stored service number is a position in this list: 0 shows as "ReadProperty" and 1 as
    // "WriteProperty" in the tests below, so its order matters.
    return kit::EquipamentoEnviadoDe(QStringLiteral("Vesna")).Lista(QStringLiteral("BACCServices"));
}

// The shipped block of that name, placed on a controller that runs the package with the package's
// defaults, added to `blocos`; null when the package or the controller is missing.
BlocoFalso* Colocado(const QString& nome, ListaBlocosModulo& blocos) {
    const kit::EquipamentoEnviado* equipamento = kit::EquipamentoQueRoda(kC);
    const auto padroes =
        kit::PacoteDe("ClienteBacnet").Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    // Tested before the block is created, so nothing is left to free when null is returned.
    if (equipamento == nullptr || padroes == nullptr)
        return nullptr;
    // The list receives the block at once, and the pointer returned is a plain view of it, good
    // for as long as `blocos` lives.
    auto* b = new BlocoFalso(nome, 1);
    blocos.Add(b);
    // Placing comes before the defaults because the defaults depend on the subtype that the
    // shipped block brings: a real gets write type 4, an integer 1.
    kit::Colocar(*b, kit::BlocoEnviadoDe(QStringLiteral("BACnet/") + nome), *equipamento);
    padroes(b, nullptr);
    return b;
}

// A block as the package leaves it when placed, with its library type and subtype.
std::unique_ptr<BlocoFalso> Bloco(const char* tipo, const char* subtipo,
                                  const QStringList& servicos = Servicos(), const char* diagrama = "D1") {
    // Type and subtype go in as library values and the rest as values of the placed block, the
    // same split that the list test makes between `padroes` and `valores`.
    auto b = std::make_unique<BlocoFalso>(QStringLiteral("REQ"), 1, QString::fromUtf8(diagrama));
    b->Padrao(kC, "type", tipo).Padrao(kC, "subtype", subtipo);
    // An empty list leaves the block without any "BACCServices" entry, which is how the tests get
    // a page with an empty service box.
    if (!servicos.isEmpty())
        b->Lista("BACCServices", servicos);
    // Service 1 and device 12 differ from the package's defaults of 0, so a page that ignored the
    // block would be noticed. The write type is 1 whatever the subtype, so the float cases set 4
    // themselves.
    const char* const valores[][2] = {
        {"service", "1"},        {"device_id", "12"},       {"object", "7"},      {"property", "85"},
        {"index", "-1"},         {"description", "Sala"},   {"short_descr", "S"}, {"use_rpm", "1"},
        {"write_priority", "8"}, {"read_reliability", "1"}, {"write_type", "1"},
    };
    for (const auto& v : valores)
        b->ValorModulo(kC, v[0], v[1]);
    b->Param("RW_INTERVAL", "50").Param("DELTA_VALUE", "2").Param("HAB_CHANGE", "1");
    return b;
}

using kit::Filho;

// Asks the tab widget whether the tab is shown, not the page whether it is visible: the window is
// never shown here, and a child of a hidden window always reports itself as not visible.
bool AbaVisivel(QWidget& w, const char* aba) {
    auto* p = Filho<QTabWidget>(w, "pageContent");
    return p->isTabVisible(p->indexOf(Filho<QWidget>(w, aba)));
}

// Counts the notices and ignores which component they are about; the row editing test reads the
// count.
struct Notificacao : NotificacaoModulo {
    int vezes = 0;
    void Modificado(ComponenteProjeto*) override { ++vezes; }
};

} // namespace

TEST(BACCPagina, LoadsAndWritesBackInOrder) {
    // Qt needs the application object before any widget exists, so it comes first in each test
    // that builds one.
    teste::ComAplicacao app;
    auto b = Bloco("read", "int");
    b->ValorModulo(kC, "object", "8388611"); // Analog Value 3
    TFrameBACCPropertyEditor f(nullptr, b.get());
    // Service 1 picks the second entry of the list; the name is the service the controller offers
    // and has nothing to do with the request being a read.
    EXPECT_EQ(Filho<QComboBox>(f, "comboService")->currentText(), "WriteProperty");
    EXPECT_EQ(Filho<QSpinBox>(f, "editDeviceID")->value(), 12);
    EXPECT_EQ(Filho<QComboBox>(f, "comboObject")->currentText(), "Analog Value");
    EXPECT_FALSE(Filho<QSpinBox>(f, "editCustomObject")->isEnabled());
    // 8388611 splits into type 2 and instance 3, since 2 * 4194304 = 8388608.
    EXPECT_EQ(Filho<QSpinBox>(f, "editInstance")->value(), 3);
    EXPECT_EQ(Filho<QComboBox>(f, "comboProperty")->currentText(), "present-value");
    EXPECT_FALSE(Filho<QCheckBox>(f, "checkIndex")->isChecked());
    // A read: no write tab, no priority, no write type; the read flags editable.
    EXPECT_FALSE(AbaVisivel(f, "tabEscrita"));
    EXPECT_TRUE(AbaVisivel(f, "tabLeitura"));
    EXPECT_FALSE(Filho<QCheckBox>(f, "checkWritePriority")->isEnabled());
    EXPECT_FALSE(Filho<QComboBox>(f, "comboWriteType")->isEnabled());
    EXPECT_TRUE(Filho<QCheckBox>(f, "checkReliability")->isChecked());
    // RW_INTERVAL appears in a different control for each type: this one for a read,
    // editWriteInterval for a write.
    EXPECT_EQ(Filho<QSpinBox>(f, "editReadInterval")->value(), 50);
    f.resize(460, 560);
    // The picture is for looking at; no check compares it.
    f.grab().save(QStringLiteral(DRAVIK_SAIDA "/bacc_pagina.png"));

    // Emptied so that the list holds only what Aplicar writes, not what went before.
    b->escritas.clear();
    EXPECT_TRUE(f.Aplicar());
    // A read stores no write priority and write type 0, whatever it was placed with.
    const QStringList uma{"bacc.service=1",          "bacc.device_id=12",     "bacc.object=8388611",
                          "bacc.property=85",        "bacc.index=-1",         "bacc.write_priority=0",
                          "bacc.write_type=0",       "bacc.description=Sala", "bacc.short_descr=S",
                          "bacc.read_reliability=1", "bacc.use_rpm=1",        "param RW_INTERVAL=50"};
    // The exact list also shows what a read leaves alone: neither DELTA_VALUE nor HAB_CHANGE is
    // written, although the block has both.
    EXPECT_EQ(b->escritas, uma);
    // Applying again without changes writes the same values again.
    b->escritas.clear();
    f.Aplicar();
    // Nothing may drift between two applies, such as the object being put together differently or
    // a value being added.
    EXPECT_EQ(b->escritas, uma);
}

// The shipped read request of a real, placed, "reliability" chosen on its page, OK, built: the row
// asks for no write priority. Flags 0xB0: ReadPropertyMultiple, Reliability, a version byte.
TEST(BACCPagina, AReadAppliedStoresNoWritePriorityAndItsRowSaysSo) {
    teste::ComAplicacao app;
    kit::PacoteModuloTeste& pacote = kit::PacoteDe("ClienteBacnet");
    ListaBlocosModulo blocos;
    BlocoFalso* b = Colocado(QStringLiteral("ClienteLeituraReal"), blocos);
    ASSERT_NE(b, nullptr);
    // Placed as a real: priority 8, write type 4.
    EXPECT_EQ(b->ValorModuloAtual(kC, "write_priority"), "8");
    EXPECT_EQ(b->ValorModuloAtual(kC, "write_type"), "4");
    {
        TFrameBACCPropertyEditor f(nullptr, b);
        auto* propriedade = Filho<QComboBox>(f, "comboProperty");
        // The entry is found by its text, so the test does not depend on its position.
        // "reliability" is property 103, the 00 67 of the row below.
        propriedade->setCurrentIndex(propriedade->findText("reliability"));
        ASSERT_TRUE(f.Aplicar());
    }
    // With the placed priority 8 still stored, the flags would be 0xB0 | 0x40 | 7 = 0xF7 instead
    // of 0xB0.
    EXPECT_EQ(b->ValorModuloAtual(kC, "write_priority"), "0");
    EXPECT_EQ(b->ValorModuloAtual(kC, "write_type"), "0");
    const kit::Compilado r = pacote.Compilar(blocos);
    ASSERT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
    const kit::TabelaMontada m = kit::MontarTabela(r.codigo);
    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(m, o));
    // Read real of device 0, object 0, property 103, no index; device 0; version 1.
    kit::ConferirLinhas(
        o, 8, {{"clienteleiturareal_1_valor", "02 00 00 00 00 00 00 00 00 00 67 FF FF B0 00 00 01"}}, {17});
}

// The shipped write request of an integer, placed (both flags "1"), OK on its page: the two
// disabled, clear boxes store "0", and the built table is the same byte for byte, its row asking for
// ReadPropertyMultiple and Reliability as a write's always does.
TEST(BACCPagina, AWriteAppliedStoresItsClearFlagsAndItsRowIsUnchanged) {
    teste::ComAplicacao app;
    kit::PacoteModuloTeste& pacote = kit::PacoteDe("ClienteBacnet");
    ListaBlocosModulo blocos;
    BlocoFalso* b = Colocado(QStringLiteral("ClienteEscritaInteira"), blocos);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ValorModuloAtual(kC, "read_reliability"), "1");
    EXPECT_EQ(b->ValorModuloAtual(kC, "use_rpm"), "1");
    // Compiled before the page touches the block, to have the table of the values as placed for
    // the comparison below.
    const kit::Compilado antes = pacote.Compilar(blocos);
    ASSERT_TRUE(antes.ok) << antes.Textos().join('\n').toStdString();
    {
        TFrameBACCPropertyEditor f(nullptr, b);
        // On a write both boxes are disabled and clear although the block stores "1", so it is the
        // page, not the stored value, that decides what Aplicar writes next.
        for (const char* caixa : {"checkReliability", "checkUseRPM"}) {
            EXPECT_FALSE(Filho<QCheckBox>(f, caixa)->isEnabled()) << caixa;
            EXPECT_FALSE(Filho<QCheckBox>(f, caixa)->isChecked()) << caixa;
        }
        ASSERT_TRUE(f.Aplicar());
    }
    EXPECT_EQ(b->ValorModuloAtual(kC, "read_reliability"), "0");
    EXPECT_EQ(b->ValorModuloAtual(kC, "use_rpm"), "0");
    const kit::Compilado depois = pacote.Compilar(blocos);
    ASSERT_TRUE(depois.ok) << depois.Textos().join('\n').toStdString();
    // The stored flags went from "1" to "0" in between, so equal code means that the compiler does
    // not take them from the block on a write. The row check after it pins the flags themselves,
    // which equality alone would not show.
    EXPECT_EQ(depois.codigo, antes.codigo);
    const kit::TabelaMontada m = kit::MontarTabela(depois.codigo);
    teste::ObjetoResolvido o;
    ASSERT_TRUE(teste::Resolver(m, o));
    // Write of an integer as enum (1 + 8 + 16); priority 8 (0x40 | 7), ReadPropertyMultiple,
    // Reliability and a version byte: 0xF7.
    kit::ConferirLinhas(
        o, 8, {{"clienteescritainteira_1_valor", "19 00 00 00 00 00 00 00 00 00 55 FF FF F7 00 00 01"}},
        {17});
}

TEST(BACCPagina, ControlRulesAndValuesWritten) {
    teste::ComAplicacao app;
    // Each case starts from the same block, changes a few values, lets `mexer` act on the finished
    // page and names what must be written and what must not. For the largest identifier, type 1023
    // is kept and the instance drops from 4194303 to 4194302, so 4294967295 comes back as
    // 4294967294. With no service list, or with a number beyond it, no entry is current and -1 is
    // written.
    const struct {
        const char* nome;
        const char* tipo;
        const char* subtipo;
        std::vector<std::pair<const char*, const char*>> valores; // placed values changed
        bool semLista;
        std::function<void(TFrameBACCPropertyEditor&)> mexer;      // what the user does, or null
        std::vector<std::pair<const char*, const char*>> esperado; // values written
        std::vector<const char*> naoEscritos;
    } casos[] = {
        {"proprietary type 31 keeps the identifier",
         "read",
         "int",
         {{"object", "130023433"}},
         false,
         [](TFrameBACCPropertyEditor& f) {
             // Type 31 has no entry of its own, so the proprietary one is chosen and 31 is typed
             // into the edit beside it. The identifier is 31 * 4194304 + 9, and both parts must
             // survive the trip through the page.
             EXPECT_EQ(Filho<QComboBox>(f, "comboObject")->currentText(), "*** Proprietary object ***");
             EXPECT_TRUE(Filho<QSpinBox>(f, "editCustomObject")->isEnabled());
             EXPECT_EQ(Filho<QSpinBox>(f, "editCustomObject")->value(), 31);
             // The number comes from the edit here, not from the entry, because the proprietary
             // entry stands for no single type.
             EXPECT_EQ(f.GetTipoSelecionado(), 31);
         },
         {{"bacc.object", "130023433"}},
         {}},
        {"proprietary type 600",
         "read",
         "int",
         {{"object", "2516582401"}},
         false,
         nullptr,
         {{"bacc.object", "2516582401"}},
         {}},
        // Instance 4194303 lies beyond the instance edit's limit and comes back cropped.
        {"the largest identifier",
         "read",
         "int",
         {{"object", "4294967295"}},
         false,
         nullptr,
         {{"bacc.object", "4294967294"}},
         {}},
        {"choosing a named type",
         "read",
         "int",
         {{"object", "2516582401"}},
         false,
         [](TFrameBACCPropertyEditor& f) {
             auto* c = Filho<QComboBox>(f, "comboObject");
             // Only the type changes; instance 1 stays, so the identifier becomes 5 * 4194304 + 1
             // = 20971521.
             c->setCurrentIndex(c->findText("Binary Value"));
             EXPECT_FALSE(Filho<QSpinBox>(f, "editCustomObject")->isEnabled());
         },
         {{"bacc.object", "20971521"}},
         {}},
        {"proprietary property then reliability",
         "read",
         "int",
         {{"property", "77"}},
         false,
         [](TFrameBACCPropertyEditor& f) {
             auto* p = Filho<QSpinBox>(f, "editCustomProperty");
             // Entry 0 is the proprietary one, chosen because 77 has no entry here; the number
             // itself is kept in the edit beside it.
             EXPECT_EQ(Filho<QComboBox>(f, "comboProperty")->currentIndex(), 0);
             EXPECT_TRUE(p->isEnabled());
             EXPECT_EQ(p->value(), 77);
             // Leaving the proprietary entry disables the typed number, and the property written
             // is then the entry's 103, not the 77 still known from the block.
             Filho<QComboBox>(f, "comboProperty")->setCurrentIndex(4);
             EXPECT_FALSE(p->isEnabled());
         },
         {{"bacc.property", "103"}},
         {}},
        {"unchecked index",
         "read",
         "int",
         {{"index", "4"}},
         false,
         [](TFrameBACCPropertyEditor& f) {
             auto* c = Filho<QCheckBox>(f, "checkIndex");
             EXPECT_TRUE(c->isChecked());
             EXPECT_TRUE(Filho<QSpinBox>(f, "editIndex")->isEnabled());
             // click() acts like the user and emits clicked as well as toggled, where setChecked
             // would emit toggled alone. Once the box is clear, -1 is written in place of the 4.
             c->click();
             EXPECT_FALSE(Filho<QSpinBox>(f, "editIndex")->isEnabled());
         },
         {{"bacc.index", "-1"}},
         {}},
        {"index kept", "read", "int", {{"index", "0"}}, false, nullptr, {{"bacc.index", "0"}}, {}},
        // A read of a real, placed with priority 8 and write type 4.
        {"read float: no priority, write type 0",
         "read",
         "float",
         {{"write_type", "4"}},
         false,
         nullptr,
         {{"bacc.write_priority", "0"}, {"bacc.write_type", "0"}},
         {}},
        {"read flags cleared",
         "read",
         "bit",
         {{"read_reliability", "0"}, {"use_rpm", "0"}},
         false,
         nullptr,
         {{"bacc.read_reliability", "0"}, {"bacc.use_rpm", "0"}},
         {}},
        {"write bit: the box, not the delta",
         "write",
         "bit",
         {{"write_type", "0"}},
         false,
         [](TFrameBACCPropertyEditor& f) {
             EXPECT_FALSE(AbaVisivel(f, "tabLeitura"));
             // isHidden tells whether the control itself was hidden, which works although the
             // window is never shown; isVisible would be false for both controls.
             EXPECT_FALSE(Filho<QCheckBox>(f, "checkHabTriggerVariacao")->isHidden());
             EXPECT_TRUE(Filho<QWidget>(f, "editDelta")->isHidden());
             EXPECT_TRUE(Filho<QCheckBox>(f, "checkHabTriggerVariacao")->isChecked());
             EXPECT_EQ(Filho<QSpinBox>(f, "editWritePriority")->value(), 8);
             EXPECT_EQ(Filho<QSpinBox>(f, "editWriteInterval")->value(), 50);
         },
         {{"bacc.write_priority", "8"},
          {"bacc.write_type", "0"},
          {"param RW_INTERVAL", "50"},
          {"param HAB_CHANGE", "1"}},
         {"param DELTA_VALUE"}},
        {"write int: its write type and a whole delta",
         "write",
         "int",
         {{"write_type", "3"}},
         false,
         [](TFrameBACCPropertyEditor& f) {
             // The stored number is the position in the box, so 3 selects "unsigned" and 3 is
             // written back.
             EXPECT_EQ(Filho<QComboBox>(f, "comboWriteType")->currentText(), "unsigned");
             // The same edit serves whole and real deltas. For an int, 7 must be stored as "7"
             // without a fraction, since the compiler refuses a text such as "0,5" there.
             Filho<kit::CampoReal>(f, "editDelta")->setValue(7);
         },
         {{"bacc.write_type", "3"}, {"param DELTA_VALUE", "7"}},
         {"param HAB_CHANGE"}},
        // A real's encoding is not the page's: placed as 4, applied as 0.
        {"write float: comma delta, write type 0",
         "write",
         "float",
         {{"write_type", "4"}},
         false,
         [](TFrameBACCPropertyEditor& f) {
             EXPECT_FALSE(Filho<QComboBox>(f, "comboWriteType")->isEnabled());
             // The delta is stored with a comma, the form in which the compiler test passes its
             // float delta.
             Filho<kit::CampoReal>(f, "editDelta")->setValue(0.5);
         },
         {{"bacc.write_type", "0"}, {"param DELTA_VALUE", "0,5"}},
         {}},
        {"priority unchecked",
         "write",
         "int",
         {{"write_priority", "0"}},
         false,
         [](TFrameBACCPropertyEditor& f) {
             // A stored priority of 0 means none: on a write the box can still be ticked but
             // starts clear, its number is disabled and 0 goes back.
             EXPECT_TRUE(Filho<QCheckBox>(f, "checkWritePriority")->isEnabled());
             EXPECT_FALSE(Filho<QCheckBox>(f, "checkWritePriority")->isChecked());
             EXPECT_FALSE(Filho<QSpinBox>(f, "editWritePriority")->isEnabled());
         },
         {{"bacc.write_priority", "0"}},
         {}},
        {"no service list",
         "read",
         "int",
         {},
         true,
         [](TFrameBACCPropertyEditor& f) { EXPECT_EQ(Filho<QComboBox>(f, "comboService")->count(), 0); },
         {{"bacc.service", "-1"}},
         {}},
        {"a service beyond the list",
         "read",
         "int",
         {{"service", "5"}},
         false,
         nullptr,
         {{"bacc.service", "-1"}},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto b = Bloco(c.tipo, c.subtipo, c.semLista ? QStringList() : Servicos());
        // The changes go in before the page is built on the next line; made later, the page would
        // not have loaded them.
        for (const auto& [k, v] : c.valores)
            b->ValorModulo(kC, k, v);
        TFrameBACCPropertyEditor f(nullptr, b.get());
        kit::ConferirAplicar(f, *b, c.mexer, c.esperado, c.naoEscritos);
    }
}

TEST(BACCEditorPrincipal, RowTextsErrorsAndPicture) {
    teste::ComAplicacao app;
    // The cases separate kinds of failure: a missing or non-numeric value shows "Erro", and a
    // service number beyond the list shows "Error". Device 4294967295 is a number and shows as the
    // signed 32-bit -1. A missing description is simply empty.
    const struct {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> padroes; // library values
        std::vector<std::pair<const char*, const char*>> valores; // placed values (null: absent)
        QStringList linha;
    } casos[] = {
        {"read float on Analog Input 7",
         {{"type", "read"}, {"subtype", "float"}},
         {{"object", "7"}},
         {"D1", "Leitura", "FLOAT", "WriteProperty", "12", "Analog Input, 7", "85", "Sala"}},
        {"write bit, proprietary object",
         {{"type", "write"}, {"subtype", "bit"}},
         {{"object", "2516582401"}, {"service", "0"}},
         {"D1", "Escrita", "BIT", "ReadProperty", "12", "Objeto[2516582401], 1", "85", "Sala"}},
        {"bad type, service beyond the list",
         {{"type", "Read"}, {"subtype", "int"}},
         {{"service", "3"}, {"device_id", "4294967295"}},
         {"D1", "Erro", "INT", "Error", "-1", "Analog Input, 7", "85", "Sala"}},
        {"values missing or no numbers",
         {{"subtype", "int"}},
         {{"service", nullptr},
          {"device_id", "x"},
          {"object", nullptr},
          {"property", "p"},
          {"description", nullptr}},
         {"D1", "Erro", "INT", "Erro", "Erro", "Erro", "Erro", ""}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoFalso b(QStringLiteral("REQ"), 1, QStringLiteral("D1"));
        b.Lista("BACCServices", Servicos());
        for (const auto& [k, v] : c.padroes)
            b.Padrao(kC, k, v);
        // The keys are std::string so that a case's key replaces the base value by its text; as
        // plain pointers, equal names could count as different keys. A null then marks a value to
        // leave out when the block is filled.
        std::map<std::string, const char*> v{{"service", "1"},
                                             {"device_id", "12"},
                                             {"object", "7"},
                                             {"property", "85"},
                                             {"description", "Sala"}};
        for (const auto& [k, x] : c.valores)
            v[k] = x;
        for (const auto& [k, x] : v)
            if (x != nullptr)
                b.ValorModulo(kC, QString::fromStdString(k), x);
        // The second argument is the block through which services are named; here the block serves
        // as its own.
        EXPECT_EQ(TFrameBACCMainEditor::TextosLinha(b, &b), c.linha);
    }

    // The list: "Erro" in red, the rest not; a picture.
    ListaBlocosModulo blocos;
    auto a = Bloco("read", "float");
    // An unknown type gives the row its "Erro", and the empty service list makes the check on the
    // service name meaningful. It has to be added second, since the first block supplies the
    // names.
    auto e = Bloco("bad", "int", {}, "D2");
    // release() passes the block to the list; kept in the unique_ptr as well, it would be freed
    // twice.
    blocos.Add(a.release());
    blocos.Add(e.release());
    TFrameBACCMainEditor editor(nullptr, &blocos, nullptr);
    auto* vt = Filho<QTreeWidget>(editor, "vt");
    // Fatal on purpose: the checks after it use the two items without testing for null.
    ASSERT_EQ(vt->topLevelItemCount(), 2);
    EXPECT_EQ(vt->headerItem()->text(4), "Device ID");
    EXPECT_EQ(vt->topLevelItem(1)->text(1), "Erro");
    EXPECT_EQ(vt->topLevelItem(1)->foreground(1).color(), QColor(Qt::red));
    EXPECT_NE(vt->topLevelItem(0)->foreground(1).color(), QColor(Qt::red));
    // Services are named through the list's first block: the second block's own equipment has none.
    EXPECT_EQ(vt->topLevelItem(1)->text(3), "WriteProperty");
    editor.resize(1219, 339);
    editor.grab().save(QStringLiteral(DRAVIK_SAIDA "/bacc_editor_principal.png"));
}

TEST(BACCEditorPrincipal, SortsByColumnAndRecolours) {
    teste::ComAplicacao app;
    ListaBlocosModulo blocos;
    // Sorted as texts, these devices would run 10, 100, 9, so the expected 9, 10, 100 proves a
    // comparison by number. The properties do compare as texts, which puts "103" before "7".
    const char* const linhas[][2] = {{"10", "85"}, {"9", "103"}, {"abc", "7"}, {"100", "85"}};
    for (const auto& l : linhas) {
        auto b = Bloco("read", "int");
        b->ValorModulo(kC, "device_id", l[0]).ValorModulo(kC, "property", l[1]);
        blocos.Add(b.release());
    }
    TFrameBACCMainEditor editor(nullptr, &blocos, nullptr);
    // Device ID by number, a text that is none as -1; Propriedade by its texts.
    kit::ConferirOrdenacao(editor, TFrameBACCMainEditor::kColDeviceId, {"Erro", "9", "10", "100"});
    kit::ConferirOrdenacao(editor, TFrameBACCMainEditor::kColPropriedade, {"103", "7", "85", "85"});
}

TEST(BACCEditorPrincipal, DoubleClickEditsTheRequest) {
    teste::ComAplicacao app;
    ListaBlocosModulo blocos;
    auto dono = Bloco("read", "int");
    // Taken before release(), which leaves `dono` empty; the test still needs the block to see the
    // edit arrive.
    BlocoFalso* b = dono.get();
    blocos.Add(dono.release());
    // Declared before the editor so that it is destroyed after it, as the editor holds a pointer
    // to it.
    Notificacao aviso;
    TFrameBACCMainEditor editor(nullptr, &blocos, &aviso);
    kit::ConferirEdicaoDaLinha(
        editor, *b, [&] { return aviso.vezes; },
        [](QDialog& d) {
            // The page's controls are found inside the dialog by name. Description and device are
            // columns 7 and 4 of the row, and both must show the new values afterwards.
            Filho<QLineEdit>(d, "editDescription")->setText("Nova");
            Filho<QSpinBox>(d, "editDeviceID")->setValue(44);
        },
        {{7, "Sala", "Nova"}, {4, "12", "44"}});
}

TEST(BACCEditorPrincipal, PrintAndExportColumns) {
    teste::ComAplicacao app;
    {
        // An empty list gives a message instead of a print. The inner scope ends this editor and
        // its list before the real ones are built.
        ListaBlocosModulo vazia;
        TFrameBACCMainEditor editor(nullptr, &vazia, nullptr);
        kit::ConferirListaVaziaNaoImprime(editor, "Não há ítens para serem impressos.");
    }
    ListaBlocosModulo blocos;
    // Added as 10 and then 9, so the order of the list differs from the sorted order and the
    // checks below can tell them apart.
    for (const char* device : {"10", "9"}) {
        auto b = Bloco("write", "int");
        b->ValorModulo(kC, "device_id", device);
        blocos.Add(b.release());
    }
    TFrameBACCMainEditor editor(nullptr, &blocos, nullptr);
    // Sorted before the print and the sheet are taken, because both follow the order the list
    // shows: by number, 9 comes before 10.
    Filho<QTreeWidget>(editor, "vt")->sortByColumn(TFrameBACCMainEditor::kColDeviceId, Qt::AscendingOrder);
    // The print leaves the diagram out; the sheet has the list's eight columns, diagram first.
    const kit::ListaImpressao impressao = editor.Impressao();
    EXPECT_EQ(impressao.titulo, "Tabela BACnet Client");
    EXPECT_EQ(kit::TitulosImpressao(impressao),
              QStringList({"Tipo", "Modo", "Serviço", "Device ID", "Objeto", "Propriedade", "Descrição"}));
    // The row starts at "Escrita": its diagram "D1" is left out, so its texts stay in line with
    // the seven titles.
    EXPECT_EQ(impressao.linhas[0],
              QStringList({"Escrita", "INT", "WriteProperty", "9", "Analog Input, 7", "85", "Sala"}));
    const kit::ExportaPlanilha planilha = editor.Planilha();
    EXPECT_EQ(planilha.titulo, "BACnet Client");
    EXPECT_EQ(planilha.larguraColuna, 130);
    EXPECT_EQ(planilha.cabecalhos, QStringList({"Diagrama", "Tipo", "Modo", "Serviço", "Device ID", "Objeto",
                                                "Propriedade", "Descrição"}));
    // Checked before the rows are indexed, since reading beyond the end of the list is not
    // allowed.
    ASSERT_EQ(planilha.linhas.size(), 2);
    EXPECT_EQ(planilha.linhas[0][0], "D1");
    EXPECT_EQ(planilha.linhas[0][4], "9");
    EXPECT_EQ(planilha.linhas[1][4], "10");

    // Comes last, after the contents of both outputs have been checked, to go through the editor's
    // own print and export commands.
    kit::ConferirImprimirEExportar(editor);
}
