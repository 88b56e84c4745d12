// The request page and the main editor offscreen: what the page shows of a block and what it
// writes back, in order; the list's text rules, sorting and colours, editing a row, the print and
// the export; pictures of both.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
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
#include "PlanilhaLida.h"
#include "RequisicaoTeste.h"
#include "ServicoDialogosTeste.h"
#include "TFrameMDBMMainEditor.h"
#include "TFrameMDBMPropertyEditor.h"

using kit::BlocoFalso;
using mdbm::TFrameMDBMMainEditor;
using mdbm::TFrameMDBMPropertyEditor;

namespace {

// Prefix of the request's own values: the fake block logs them as "mdbm.register=100", while a
// block parameter is logged as "param READ_INTERVAL=50". The expected lists below depend on that
// difference.
const QString kM = QStringLiteral("mdbm");
// The "RTU" and "TCP" inside these names decide which address fields the page shows, so they are
// more than labels. The first test compares both with the shipped list.
const QString kRTU = QStringLiteral("Modbus RTU (RS-485)");
const QString kTCP = QStringLiteral("Modbus TCP (Ethernet)");

// A controller's services as shipped: its serial line, then its IP connection.
QStringList Servicos() {
    // A request stores its service as a position in this list, so "0" below means the serial line
    // and "1" the IP connection.
    return kit::EquipamentoEnviadoDe(QStringLiteral("Vesna")).Lista(QStringLiteral("MDBMServices"));
}

// A block as the package leaves it when placed, on service `servico` of Servicos().
std::unique_ptr<BlocoFalso> Bloco(const char* tipo, const char* subtipo, const char* servico = "1",
                                  const char* diagrama = "D1") {
    // Type and subtype go in as library values and the rest as values of the placed block. Cases
    // that set a library value for another field rely on this split, because there the library
    // value wins over the placed one.
    auto b = std::make_unique<BlocoFalso>(QStringLiteral("REQ"), 1, QString::fromUtf8(diagrama));
    b->Padrao(kM, "type", tipo).Padrao(kM, "subtype", subtipo).Lista("MDBMServices", Servicos());
    // The IP slave is one 32-bit number with the first octet highest: 192 * 16777216 + 168 * 65536
    // + 0 * 256 + 10 = 3232235530, shown as 192.168.0.10. The second value is the port and the
    // third the unit.
    const char* const valores[][2] = {
        {"service", servico}, {"slave_addr1", "3232235530"}, {"slave_addr2", "502"},
        {"slave_addr3", "7"}, {"modbus_fun", "3"},           {"register", "100"},
        {"format", "1"},      {"byte_order", "2"},           {"description", "Sala"},
        {"name", "N1"},       {"modbus_numregs", "8"},
    };
    // A test may set the same name again afterwards, and the later value is the one the page
    // loads.
    for (const auto& v : valores)
        b->ValorModulo(kM, v[0], v[1]);
    // The two intervals differ on purpose: 50 in the log can only come from the reading interval
    // and 60 only from the writing one.
    b->Param("READ_INTERVAL", "50")
        .Param("WRITE_INTERVAL", "60")
        .Param("DELTA_VALUE", "2")
        .Param("HAB_CHANGE", "1");
    // The caller owns the block. A test that puts it in a block list has to release it first.
    return b;
}

using kit::Filho;

// Asks the tab bar and not the tab's widget, because QTabWidget also hides the page of any tab
// that is merely not the current one.
bool AbaVisivel(QWidget& w, const char* aba) {
    auto* p = Filho<QTabWidget>(w, "pageContent");
    return p->isTabVisible(p->indexOf(Filho<QWidget>(w, aba)));
}

// Compares the codes stored with the items, in list order, so a changed item text does not disturb
// these checks but a missing, extra or moved function does.
QList<int> Codigos(QComboBox* c) {
    QList<int> l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemData(i).toInt();
    return l;
}

// Counts the notices and ignores which component they name, enough to tell whether editing a row
// reported a change.
struct Notificacao : NotificacaoModulo {
    int vezes = 0;
    void Modificado(ComponenteProjeto*) override { ++vezes; }
};

} // namespace

TEST(MDBMPagina, LoadsAndWritesBackInOrder) {
    teste::ComAplicacao app;
    // No service is given, so the block is on "1", the IP connection.
    auto b = Bloco("read", "int");
    TFrameMDBMPropertyEditor f(nullptr, b.get());
    EXPECT_EQ(Servicos(), QStringList({kRTU, kTCP}));
    EXPECT_EQ(Filho<QComboBox>(f, "comboService")->currentText(), kTCP);
    // The page is built but never shown, so isVisible() would be false for both fields. isHidden()
    // tells whether the page itself hid the field.
    EXPECT_FALSE(Filho<QWidget>(f, "editAddressIP")->isHidden());
    EXPECT_TRUE(Filho<QWidget>(f, "editAddressRTU")->isHidden());
    EXPECT_EQ(Filho<QLineEdit>(f, "editAddressIP")->text(), "192.168.0.10");
    EXPECT_EQ(Filho<QSpinBox>(f, "editUnitID")->value(), 7);
    // Reading whole numbers offers the two register functions, 3 and 4, and none of the coil or
    // input ones.
    EXPECT_EQ(Codigos(Filho<QComboBox>(f, "comboFunction")), QList<int>({3, 4}));
    EXPECT_EQ(Filho<QComboBox>(f, "comboFunction")->currentData().toInt(), 3);
    EXPECT_TRUE(Filho<QComboBox>(f, "comboFormat")->isEnabled());
    EXPECT_EQ(Filho<QComboBox>(f, "comboFormat")->currentText(), "INT16");
    // The stored "2" selects the third byte order, counted from 0, just as format "1" selects
    // INT16 above.
    EXPECT_EQ(Filho<QComboBox>(f, "comboByteOrder")->currentText(), "LSB swapped (CDAB)");
    // A reading request has no writing tab, and a single-value subtype has no register count. The
    // expected list below lacks their values for the same reason.
    EXPECT_FALSE(AbaVisivel(f, "tabEscrita"));
    EXPECT_TRUE(Filho<QWidget>(f, "editNumRegs")->isHidden());
    f.resize(383, 399);
    // The picture is for looking at; no expectation compares it.
    f.grab().save(QStringLiteral(DRAVIK_SAIDA "/mdbm_pagina.png"));

    // Drops whatever was logged up to here, so the list holds only what Aplicar writes.
    b->escritas.clear();
    EXPECT_TRUE(f.Aplicar());
    // Comparing whole lists pins both the order and the absences: the interval comes between
    // description and name, and the count, the writing interval, the delta and HAB_CHANGE are left
    // out for this read of "int".
    const QStringList uma{
        "mdbm.service=1",        "mdbm.slave_addr1=3232235530", "mdbm.slave_addr2=502", "mdbm.slave_addr3=7",
        "mdbm.modbus_fun=3",     "mdbm.register=100",           "mdbm.format=1",        "mdbm.byte_order=2",
        "mdbm.description=Sala", "param READ_INTERVAL=50",      "mdbm.name=N1"};
    EXPECT_EQ(b->escritas, uma);
    b->escritas.clear();
    // A second call must give the same list: Aplicar writes values that have not changed too, and
    // its own writing alters nothing that the page shows.
    f.Aplicar();
    EXPECT_EQ(b->escritas, uma);
}

// Each case starts from the block of Bloco, changes placed and library values, builds the page,
// works its controls and then looks at the log. Expected pairs name just the values the case is
// about, so an unrelated write does not break it.
TEST(MDBMPagina, ControlRulesAndValuesWritten) {
    teste::ComAplicacao app;
    using Pares = std::vector<std::pair<const char*, const char*>>;
    const struct {
        const char* nome;
        const char* tipo;
        const char* subtipo;
        Pares valores; // placed values changed (upper case: block parameters)
        Pares padroes; // library values added
        // Runs on the built page, to check its controls and to edit them as a user would. Null
        // when the case only loads and writes back.
        std::function<void(TFrameMDBMPropertyEditor&)> mexer;
        // Name as logged, with its prefix, and the text it must be written with.
        Pares esperado;
        // Logged names that must not turn up, which is how a case shows that the block keeps its
        // old value.
        std::vector<const char*> naoEscritos;
    } casos[] = {
        {"write float: double kept",
         "write",
         "float",
         {{"format", "5"}, {"modbus_fun", "16"}},
         {},
         [](TFrameMDBMPropertyEditor& f) {
             // Writing a real needs more than one register, so only function 16 is offered. Format
             // 5 is already a real one and survives; in the next case the whole-number format 2 is
             // replaced by 4.
             EXPECT_EQ(Codigos(Filho<QComboBox>(f, "comboFunction")), QList<int>({16}));
             EXPECT_EQ(Filho<QComboBox>(f, "comboFormat")->currentText(), "double");
             EXPECT_FALSE(AbaVisivel(f, "tabLeitura"));
             // Set as 0.5 but stored as "0,5": the delta is written with a decimal comma.
             Filho<kit::CampoReal>(f, "editDelta")->setValue(0.5);
         },
         {{"mdbm.format", "5"}, {"param WRITE_INTERVAL", "60"}, {"param DELTA_VALUE", "0,5"}},
         {}},
        {"write float: an int format becomes float",
         "write",
         "float",
         {{"format", "2"}},
         {},
         nullptr,
         {{"mdbm.format", "4"}},
         {}},
        {"write bit: no format, the trigger box",
         "write",
         "bit",
         {{"modbus_fun", "15"}},
         {},
         [](TFrameMDBMPropertyEditor& f) {
             // Writing a bit may go through coils (5, 15) or registers (6, 16), so the stored 15
             // is found and kept.
             EXPECT_EQ(Codigos(Filho<QComboBox>(f, "comboFunction")), QList<int>({5, 6, 15, 16}));
             // A bit has neither number format nor byte order. Both boxes are disabled and their
             // values stay unwritten.
             EXPECT_FALSE(Filho<QComboBox>(f, "comboFormat")->isEnabled());
             EXPECT_FALSE(Filho<QComboBox>(f, "comboByteOrder")->isEnabled());
             // The placed HAB_CHANGE "1" ticks the box, which takes the place of the delta for a
             // bit; DELTA_VALUE is therefore not written.
             EXPECT_TRUE(Filho<QCheckBox>(f, "checkHabTriggerVariacao")->isChecked());
             EXPECT_TRUE(Filho<QWidget>(f, "editDelta")->isHidden());
         },
         {{"mdbm.modbus_fun", "15"}, {"param HAB_CHANGE", "1"}},
         {"mdbm.format", "mdbm.byte_order", "param DELTA_VALUE"}},
        {"write bit: HAB_CHANGE 0 unchecked",
         "write",
         "bit",
         {{"HAB_CHANGE", "0"}},
         {},
         [](TFrameMDBMPropertyEditor& f) {
             // An unticked box must write "0" and not just skip the parameter, otherwise a block
             // that once had "1" could not be switched off.
             EXPECT_FALSE(Filho<QCheckBox>(f, "checkHabTriggerVariacao")->isChecked());
         },
         {{"param HAB_CHANGE", "0"}},
         {}},
        {"write int: functions 6 and 16, whole delta",
         "write",
         "int",
         {{"modbus_fun", "6"}},
         {},
         [](TFrameMDBMPropertyEditor& f) {
             EXPECT_EQ(Codigos(Filho<QComboBox>(f, "comboFunction")), QList<int>({6, 16}));
             // The fraction is cut and not rounded: 7.9 is stored as "7", where rounding would
             // give "8".
             Filho<kit::CampoReal>(f, "editDelta")->setValue(7.9);
         },
         {{"param DELTA_VALUE", "7"}},
         {"param HAB_CHANGE"}},
        {"multi-register without a library count",
         "read",
         "int_mult",
         {{"modbus_numregs", "90"}},
         {{"modbus_maxregs", "60"}},
         [](TFrameMDBMPropertyEditor& f) {
             // The library gives only a maximum, so the user chooses the count. The spin box
             // limits the stored 90 to that maximum, and 60 is what gets written.
             EXPECT_FALSE(Filho<QWidget>(f, "labelNumRegs")->isHidden());
             EXPECT_FALSE(Filho<QWidget>(f, "editNumRegs")->isHidden());
             EXPECT_EQ(Filho<QSpinBox>(f, "editNumRegs")->maximum(), 60);
         },
         {{"mdbm.modbus_numregs", "60"}},
         {}},
        {"library count and fixed fields",
         "read",
         "bit_mult",
         {},
         {{"modbus_numregs", "16"}, {"modbus_function", "2"}, {"modbus_register", "500"}},
         [](TFrameMDBMPropertyEditor& f) {
             // With a count from the library there is nothing to choose. The field is hidden, yet
             // 16 is still written over the placed 8; function 2 and register 500 likewise replace
             // the placed 3 and 100.
             EXPECT_TRUE(Filho<QWidget>(f, "editNumRegs")->isHidden());
             EXPECT_FALSE(Filho<QComboBox>(f, "comboFunction")->isEnabled());
             EXPECT_FALSE(Filho<QSpinBox>(f, "editRegister")->isEnabled());
         },
         {{"mdbm.modbus_numregs", "16"}, {"mdbm.modbus_fun", "2"}, {"mdbm.register", "500"}},
         {}},
        {"library format fixes the list",
         "read",
         "int",
         {},
         {{"modbus_format", "3"}, {"modbus_byteorder", "1"}},
         [](TFrameMDBMPropertyEditor& f) {
             // Library format 3 and byte order 1 replace the placed 1 and 2. The disabled boxes
             // still have their values written, unlike those of a bit request.
             EXPECT_FALSE(Filho<QComboBox>(f, "comboFormat")->isEnabled());
             EXPECT_FALSE(Filho<QComboBox>(f, "comboByteOrder")->isEnabled());
         },
         {{"mdbm.format", "3"}, {"mdbm.byte_order", "1"}},
         {}},
        {"RTU service: slave; no port; unit left",
         "read",
         "int",
         {{"service", "0"}, {"slave_addr1", "17"}, {"slave_addr2", "502"}, {"slave_addr3", "7"}},
         {},
         [](TFrameMDBMPropertyEditor& f) {
             // On the serial line the slave is a plain number. The disabled port is written as 0
             // over the stored 502, while the unit is not written at all and the block keeps its
             // 7.
             EXPECT_FALSE(Filho<QWidget>(f, "editAddressRTU")->isHidden());
             EXPECT_FALSE(Filho<QSpinBox>(f, "editAddressPort")->isEnabled());
         },
         {{"mdbm.slave_addr1", "17"}, {"mdbm.slave_addr2", "0"}},
         {"mdbm.slave_addr3"}},
        {"switching to an IP service",
         "read",
         "int",
         {{"service", "0"}, {"slave_addr1", "17"}},
         {},
         [](TFrameMDBMPropertyEditor& f) {
             Filho<QComboBox>(f, "comboService")->setCurrentIndex(1);
             EXPECT_TRUE(Filho<QSpinBox>(f, "editAddressPort")->isEnabled());
             Filho<QLineEdit>(f, "editAddressIP")->setText("10.0.0.5");
             Filho<QSpinBox>(f, "editAddressPort")->setValue(1502);
         },
         // Changing the service loads nothing: the unit id keeps the field's own 255.
         {{"mdbm.service", "1"},
          {"mdbm.slave_addr1", "167772165"},
          {"mdbm.slave_addr2", "1502"},
          {"mdbm.slave_addr3", "255"}},
         {}},
        // Services named as the controllers used to name them, by what they do.
        {"a service of no kind writes no slave",
         "read",
         "int",
         {{"service", "1"}, {"MDBMServices", "Leitura de registradores;Escrita de registradores"}},
         {},
         [](TFrameMDBMPropertyEditor& f) {
             // Neither name contains "RTU", "TCP" or "UDP", so no address field fits. The service
             // is still written, but the three slave values stay as they were.
             EXPECT_TRUE(Filho<QWidget>(f, "editAddressRTU")->isHidden());
             EXPECT_TRUE(Filho<QWidget>(f, "editAddressIP")->isHidden());
         },
         {{"mdbm.service", "1"}},
         {"mdbm.slave_addr1", "mdbm.slave_addr2", "mdbm.slave_addr3"}},
        {"a service beyond the list",
         "read",
         "int",
         {{"service", "9"}},
         {},
         nullptr,
         {{"mdbm.service", "-1"}},
         {}},
        {"a function the list lacks keeps the stored one",
         "read",
         "int",
         {{"modbus_fun", "5"}},
         {},
         [](TFrameMDBMPropertyEditor& f) {
             // Reading offers 3 and 4, so the stored 5 selects nothing. With no selection the
             // function is not written and the block keeps 5, whereas a service beyond the list is
             // written as "-1".
             EXPECT_EQ(Filho<QComboBox>(f, "comboFunction")->currentIndex(), -1);
         },
         {},
         {"mdbm.modbus_fun"}},
    };
    // A new block and page per case keep one case's edits out of the next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto b = Bloco(c.tipo, c.subtipo);
        for (const auto& [k, v] : c.valores) {
            // The key decides where a value goes. The service list is tested first, because its
            // mixed-case name would otherwise end up among the module values; a key equal to its
            // own upper case is a block parameter.
            const QString chave = QString::fromLatin1(k);
            if (chave == QLatin1String("MDBMServices"))
                b->Lista(chave, QString::fromUtf8(v).split(u';'));
            else if (chave == chave.toUpper())
                b->Param(chave, v);
            else
                b->ValorModulo(kM, chave, v);
        }
        for (const auto& [k, v] : c.padroes)
            b->Padrao(kM, k, v);
        // Built only after the block is complete, since the page reads its values in the
        // constructor and a later change would not be seen.
        TFrameMDBMPropertyEditor f(nullptr, b.get());
        kit::ConferirAplicar(f, *b, c.mexer, c.esperado, c.naoEscritos);
    }
}

TEST(MDBMPagina, AnIncompleteAddressIsRefused) {
    teste::ComAplicacao app;
    auto& mensagens = teste::Mensagens();
    // The recorder is shared, so messages left by an earlier test have to go before this one
    // counts its own.
    mensagens.mensagens.clear();
    auto b = Bloco("read", "int");
    TFrameMDBMPropertyEditor f(nullptr, b.get());
    // The loaded address was complete; this text stops after the second octet and stands for a
    // half-typed one.
    Filho<QLineEdit>(f, "editAddressIP")->setText("10.0.");
    b->escritas.clear();
    EXPECT_FALSE(f.Aplicar());
    // Not even the service, normally the first value written, may be in the log: the address is
    // checked before any writing, so a refused page leaves the block whole.
    EXPECT_TRUE(b->escritas.isEmpty());
    // Exactly one message, quoting the text as typed.
    EXPECT_EQ(mensagens.mensagens, QStringList{"Endereço IP inválido: '10.0.'."});
}

// These text functions are static and need no editor, so the test does without the application
// object.
TEST(MDBMEditorPrincipal, TextRules) {
    const struct {
        const char* servico;
        const char* e1;
        const char* porta;
        const char* unidade; // null: absent
        const char* texto;
    } enderecos[] = {
        {"Modbus RTU (RS-485)", "17", "0", "1", "17"},
        {"Modbus RTU (RS-485)", "abc", "0", "1", "abc"},
        {"Modbus TCP (Ethernet)", "3232235530", "502", "1", "192.168.0.10:502 / 1"},
        {"Modbus TCP (Ethernet)", "167772165", "502", nullptr, "10.0.0.5:502 / 1"},
        {"UDP2", "4294967295", "65535", "255", "255.255.255.255:65535 / 255"},
        // A service of neither kind (also one missing from the list) reaches no slave.
        {"Error", "0", "1", "2", "Erro"},
        {"Leitura de registradores", "3232235530", "502", "1", "Erro"},
        {"Modbus TCP (Ethernet)", "4294967296", "502", "1", "Erro"},
        {"Modbus TCP (Ethernet)", "-1", "502", "1", "Erro"},
        {"Modbus TCP (Ethernet)", "x", "502", "1", "Erro"},
    };
    for (const auto& e : enderecos) {
        // A null pointer stands for a request that has no unit stored, and the text then shows
        // unit 1.
        const QString u = e.unidade != nullptr ? QString::fromLatin1(e.unidade) : QString();
        EXPECT_EQ(TFrameMDBMMainEditor::GetTextoEndereco(e.servico, e.e1, e.porta, e.unidade ? &u : nullptr),
                  QString::fromLatin1(e.texto))
            << e.texto;
    }
    const struct {
        qint64 codigo;
        const char* texto;
    } funcoes[] = {{1, "01 - Read coils"},
                   {2, "02 - Read inputs"},
                   {3, "03 - Read holding registers"},
                   {4, "04 - Read input registers"},
                   {5, "05 - Write coil"},
                   {6, "06 - Write single register"},
                   {15, "15 - Write multiple coils"},
                   {16, "16 - Write multiple registers"},
                   {0, "Erro"},
                   {7, "Erro"},
                   {-1, "Erro"}};
    // Codes between the known ones, such as 0 and 7, and negative ones must give "Erro" and not a
    // neighbour's text.
    for (const auto& f : funcoes)
        EXPECT_EQ(TFrameMDBMMainEditor::GetTextoFuncao(f.codigo), QString::fromLatin1(f.texto)) << f.codigo;
    const struct {
        const char* subtipo;
        qint64 formato;
        const char* texto;
    } modos[] = {{"bit", 9, "BIT"},          {"bit_mult", 0, "BIT"},    {"int", 0, "UINT16"},
                 {"int", 1, "INT16"},        {"int_mult", 2, "UINT32"}, {"int_mult", 3, "INT32"},
                 {"int", 7, "Erro"},         {"int", -1, "Erro"},       {"float", 5, "FLOAT"},
                 {"float_mult", 0, "FLOAT"}, {"Float", 4, "Erro"},      {"", 0, "Erro"}};
    // Only whole numbers look at the format, and only at 0 to 3. A bit is BIT even with format 9
    // and a real is FLOAT even with 0. Subtypes are matched by case, so "Float" is an error.
    for (const auto& m : modos)
        EXPECT_EQ(TFrameMDBMMainEditor::GetTextoModo(m.subtipo, m.formato), QString::fromLatin1(m.texto))
            << m.subtipo << " " << m.formato;
}

TEST(MDBMEditorPrincipal, RowsSortingColoursAndPicture) {
    teste::ComAplicacao app;
    ListaBlocosModulo blocos;
    // The first two rows are sound, one per service kind. The third has an unknown type; the
    // fourth has a service beyond the list, a register that is no number and an unknown function.
    const struct {
        const char* tipo;
        const char* subtipo;
        const char* servico;
        const char* registro;
        const char* nome;
        const char* fun;
    } linhas[] = {{"read", "int", "0", "10", "b", "3"},
                  {"write", "bit", "1", "9", "a", "15"},
                  {"x", "int", "1", "100", "C", "5"},
                  {"read", "float", "7", "abc", "B", "99"}};
    for (const auto& l : linhas) {
        auto b = Bloco(l.tipo, l.subtipo, l.servico);
        b->ValorModulo(kM, "register", l.registro)
            .ValorModulo(kM, "name", l.nome)
            .ValorModulo(kM, "modbus_fun", l.fun);
        // The slave must suit the service: a small number for the serial line, a packed address
        // for the others.
        b->ValorModulo(kM, "slave_addr1", QString::fromLatin1(l.servico) == "0" ? "17" : "3232235530");
        blocos.Add(b.release());
    }
    TFrameMDBMMainEditor editor(&blocos, nullptr, nullptr);
    const QList<QStringList> l = editor.LinhasOrdenadas();
    ASSERT_EQ(l.size(), 4);
    // Before any sorting the rows stand in the order they were added. The columns run from diagram
    // and name to register and description.
    EXPECT_EQ(l[0], QStringList({"D1", "b", "Leitura", "INT16", kRTU, "17", "03 - Read holding registers",
                                 "10", "Sala"}));
    EXPECT_EQ(l[1], QStringList({"D1", "a", "Escrita", "BIT", kTCP, "192.168.0.10:502 / 7",
                                 "15 - Write multiple coils", "9", "Sala"}));
    // Five columns from type to function. The unknown type spoils its own column only; mode,
    // address and function are still worked out.
    EXPECT_EQ(l[2].mid(2, 5),
              QStringList({"Erro", "INT16", kTCP, "192.168.0.10:502 / 7", "05 - Write coil"}));
    // Service 7 does not exist, so its name reads "Error" and no address can be formed, although
    // the stored slave is a good one.
    EXPECT_EQ(l[3].mid(2, 5), QStringList({"Leitura", "FLOAT", "Error", "Erro", "Erro"}));
    auto* vt = Filho<QTreeWidget>(editor, "vt");
    // Column 2 of the third row is the type, whose "Erro" is painted red.
    EXPECT_EQ(vt->topLevelItem(2)->foreground(2).color(), QColor(Qt::red));
    EXPECT_NE(vt->topLevelItem(3)->foreground(4).color(), QColor(Qt::red)); // "Error" is not red
    editor.resize(1219, 339);
    editor.grab().save(QStringLiteral(DRAVIK_SAIDA "/mdbm_editor_principal.png"));

    // Registers sort as numbers, with the text that is no number first. Sorting as text would put
    // "10" and "100" before "9".
    kit::ConferirOrdenacao(editor, TFrameMDBMMainEditor::kColRegistro, {"abc", "9", "10", "100"});
    // Names sort by character code, so the capitals B and C come before a and b.
    kit::ConferirOrdenacao(editor, TFrameMDBMMainEditor::kColNome, {"B", "C", "a", "b"});
}

TEST(MDBMEditorPrincipal, DoubleClickEditsTheRequest) {
    teste::ComAplicacao app;
    ListaBlocosModulo blocos;
    auto dono = Bloco("read", "int");
    // Kept before the release, because the smart pointer is null afterwards and the block is still
    // needed to check what was written.
    BlocoFalso* b = dono.get();
    blocos.Add(dono.release());
    // Declared before the editor that holds its address, so it is destroyed after it.
    Notificacao aviso;
    TFrameMDBMMainEditor editor(&blocos, &aviso, nullptr);
    // The helper gets the notice counter as a function so it can read it again after the edit,
    // then the action to perform in the dialog, then each changed column with its text before and
    // after.
    kit::ConferirEdicaoDaLinha(
        editor, *b, [&] { return aviso.vezes; },
        [](QDialog& d) {
            Filho<QLineEdit>(d, "editNome")->setText("Novo");
            Filho<QSpinBox>(d, "editRegister")->setValue(44);
        },
        {{1, "N1", "Novo"}, {7, "100", "44"}});
}

TEST(MDBMEditorPrincipal, PrintAndExportColumns) {
    teste::ComAplicacao app;
    {
        // An inner scope, so the empty list and its editor are gone before the filled ones are
        // made.
        ListaBlocosModulo vazia;
        TFrameMDBMMainEditor editor(&vazia, nullptr, nullptr);
        kit::ConferirListaVaziaNaoImprime(editor, "Não há propriedades para serem impressas.");
    }
    ListaBlocosModulo blocos;
    // Added as 10 and then 9, so that ascending order has to swap them.
    for (const char* registro : {"10", "9"}) {
        auto b = Bloco("read", "int");
        b->ValorModulo(kM, "register", registro);
        blocos.Add(b.release());
    }
    TFrameMDBMMainEditor editor(&blocos, nullptr, nullptr);
    // Sorting the visible tree must carry over: the print and the sheet below both start with
    // register 9, the block added last.
    Filho<QTreeWidget>(editor, "vt")->sortByColumn(TFrameMDBMMainEditor::kColRegistro, Qt::AscendingOrder);
    const kit::ListaImpressao impressao = editor.Impressao();
    EXPECT_EQ(impressao.titulo, "Tabela Modbus Mestre");
    // The print leaves out diagram and name and shortens the register title; the sheet below keeps
    // all nine columns.
    EXPECT_EQ(kit::TitulosImpressao(impressao),
              QStringList({"Tipo", "Modo", "Serviço", "Endereço", "Função", "Reg.", "Descrição"}));
    EXPECT_EQ(impressao.linhas[0], QStringList({"Leitura", "INT16", kTCP, "192.168.0.10:502 / 7",
                                                "03 - Read holding registers", "9", "Sala"}));
    const kit::ExportaPlanilha planilha = editor.Planilha();
    EXPECT_EQ(planilha.titulo, "Dados Modbus Mestre");
    EXPECT_EQ(planilha.larguraColuna, 130);
    EXPECT_EQ(planilha.cabecalhos, QStringList({"Diagrama", "Name", "Tipo", "Modo", "Serviço", "Endereço",
                                                "Função Modbus", "Registro", "Descrição"}));
    // Stops the test on a wrong size, because the next lines index the first row.
    ASSERT_EQ(planilha.linhas.size(), 2);
    EXPECT_EQ(planilha.linhas[0][0], "D1");
    EXPECT_EQ(planilha.linhas[0][1], "N1");
    EXPECT_EQ(planilha.linhas[0][7], "9");

    kit::ConferirImprimirEExportar(editor);
}
