// The property pages and the destination dialog offscreen: the page a kind gets, what each page
// shows of the block, the checks of applying in their order with nothing written on a failure,
// and the values written back in order. Pictures of each page go into the build tree.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "AplicacaoTeste.h"
#include "BlocoFalso.h"
#include "EditorPropriedadesBACS.h"
#include "Filho.h"
#include "KyBacnetDestination.h"
#include "PaginaLocal.h"
#include "ServicoDialogosTeste.h"
#include "TFrameBACSNotificationClassPropertyEditor.h"
#include "TFrameBACSPropertyEditor.h"
#include "TFrameBACSZEBPropertyEditor.h"
#include "TFrameBACS_ZEBTOUCH_PropertyEditor.h"
#include "TformBacnetDestinationEditor.h"

using bacs::KyBacnetDestination;
using bacs::TFrameBACSPropertyEditor;
using kit::BlocoFalso;

namespace {

// Module name the blocks' values are filed under; it is also the prefix in the expected writes, as
// in "bacs.units=62".
const QString kB = QStringLiteral("bacs");

class Paginas : public ::testing::Test, public teste::ComAplicacao {};

// Creates the page the block's kind calls for and takes ownership of it. The result is null when a
// stored number cannot be read, so callers check it first. The page writes back to b on Aplicar,
// so b has to outlive it.
std::unique_ptr<TFrameModuloGenerico> Pagina(BlocoFalso& b) {
    return std::unique_ptr<TFrameModuloGenerico>(bacs::CriarEditorPropriedades(&b, nullptr));
}

using kit::Filho;

// Shows the widget before taking its picture and leaves it shown. A picture that cannot be saved
// fails the test.
void Foto(QWidget& w, const char* nome) {
    w.show();
    EXPECT_TRUE(w.grab().save(QStringLiteral(DRAVIK_SAIDA "/%1.png").arg(QString::fromLatin1(nome)), "PNG"));
}

// A block with the values the pages need in order to open. A null argument leaves that key unset,
// which differs from an empty text: without a version, for instance, an analog output uses the
// parameters and not the configs.
BlocoFalso Objeto(const char* objeto, const char* subtipo, const char* versao = nullptr) {
    BlocoFalso b;
    if (objeto)
        b.Padrao(kB, "object", objeto);
    if (subtipo)
        b.Padrao(kB, "subtype", subtipo);
    if (versao)
        b.Padrao(kB, "version", versao);
    // Instance 3 is valid for the general page (0 to 9999) and for the notification class page (1
    // to 15), so tests that don't touch it never stumble over it.
    b.ValorModulo(kB, "instance", "3").ValorModulo(kB, "name", "Obj").ValorModulo(kB, "description", "D");
    // What placing writes for every kind (the notification values) or for notification classes.
    b.ValorModulo(kB, "notif_class", "0");
    if (objeto != nullptr && QString(objeto) == "notificationclass")
        b.ValorModulo(kB, "priority1", "0")
            .ValorModulo(kB, "priority2", "0")
            .ValorModulo(kB, "priority3", "0");
    return b;
}

} // namespace

// Compares the unit list with a set of codes worked out here, then looks up single texts to make
// sure that each stands beside the right code.
TEST_F(Paginas, UnitsListHasEveryCodeOnceSortedByText) {
    QComboBox c;
    TFrameBACSPropertyEditor::PreencherUnidades(&c);
    // The codes 0 to 206 are 207; less the ten from 105 to 114 and the fourteen in "fora" that
    // leaves 183, and 234 makes 184. With this count and the set comparison below, no code can
    // appear twice.
    ASSERT_EQ(c.count(), 184);
    std::set<int> codigos;
    for (int i = 0; i < c.count(); ++i) {
        codigos.insert(c.itemData(i).toInt());
        if (i > 0) {
            // The order ignores case and allows equal neighbours.
            EXPECT_LE(c.itemText(i - 1).compare(c.itemText(i), Qt::CaseInsensitive), 0);
        }
    }
    std::set<int> esperados = {234};
    const std::set<int> fora = {26, 65, 66, 81, 86, 102, 141, 143, 144, 185, 189, 203, 204, 205};
    for (int v = 0; v <= 206; ++v)
        if ((v < 105 || v > 114) && fora.count(v) == 0)
            esperados.insert(v);
    EXPECT_EQ(codigos, esperados);
    // Texts are matched whole, so their odd spellings, such as the closing bracket in "years)" or
    // the leading blank in " (no-unit)", must stay as they are in the list.
    const std::pair<const char*, int> marcos[] = {{"years)", 67},
                                                  {"months", 68},
                                                  {"weeks", 69},
                                                  {"days", 70},
                                                  {"hundredths-seconds", 158},
                                                  {"pH", 234},
                                                  {" (no-unit)", 95},
                                                  {"RPH (cycles-per-hour)", 25},
                                                  {"N (newton)", 153},
                                                  {"d°F (delta-degrees-Fahrenheit)", 120},
                                                  {"d°C (delta-degrees-Kelvin)", 121},
                                                  {"°K (degrees-Kelvin)", 63},
                                                  {"kOhm (kiloohms)", 122},
                                                  {"A/m² (amperes-per-aquare-meter)", 168},
                                                  {"W/ft² (watt-per-square-foot)", 34},
                                                  {"kg/m³ (kilograms-per-cubic-meters)", 186},
                                                  {"°C (degrees-Celsius)", 62},
                                                  {"% (percent)", 98}};
    for (const auto& [texto, codigo] : marcos)
        EXPECT_EQ(c.itemData(c.findText(QString::fromUtf8(texto))).toInt(), codigo) << texto;
}

// The kind is matched exactly: "zeb" gets its own page, while "ZEB", an ordinary kind and a block
// without any kind all get the general one.
TEST_F(Paginas, EachKindGetsItsPage) {
    const std::pair<const char*, const char*> casos[] = {
        {"zeb", "TFrameBACSZEBPropertyEditor"},
        {"notificationclass", "TFrameBACSNotificationClassPropertyEditor"},
        {"zebtouch", "TFrameBACS_ZEBTOUCH_PropertyEditor"},
        {"ZEB", "TFrameBACSPropertyEditor"},
        {"av", "TFrameBACSPropertyEditor"},
        {nullptr, "TFrameBACSPropertyEditor"}};
    for (const auto& [objeto, classe] : casos) {
        BlocoFalso b = Objeto(objeto, "in");
        // Every block gets the numbers that any of the special pages reads, so one setup serves
        // all the cases and no page is refused for a missing number.
        b.ValorModulo(kB, "destination_count", "0");
        for (int n = 1; n <= 12; ++n)
            b.ValorModulo(kB, QStringLiteral("unit%1").arg(n), "62");
        for (const char* m : {"opermode_instance", "climatemode_instance", "fansp_instance"})
            b.ValorModulo(kB, m, "0");
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr) << (objeto ? objeto : "none");
        // Each page carries its class name as object name, which tells the pages apart without a
        // cast.
        EXPECT_EQ(p->objectName(), classe);
    }
    // Stored numbers that are none: no page.
    BlocoFalso av = Objeto("av", "in");
    // Units must be an integer for the general page, and a destination count must not be negative
    // for the class page; in both cases the factory returns null instead of a page with guessed
    // values.
    av.ValorModulo(kB, "units", "x");
    EXPECT_EQ(Pagina(av), nullptr);
    BlocoFalso nc = Objeto("notificationclass", nullptr);
    nc.ValorModulo(kB, "destination_count", "-1");
    EXPECT_EQ(Pagina(nc), nullptr);
}

// Every case starts from a block whose page would be accepted and spoils a single field, so the
// message shows which check caught it. The comparison is exact: an extra message from a later
// check fails the case.
TEST_F(Paginas, GeneralPageChecksInOrderAndWritesNothingOnAFailure) {
    struct Caso {
        const char* objeto;
        const char* subtipo;
        const char* campo;
        const char* texto;
        QStringList mensagens;
    };
    // The limit cases play against the stored high limit of 20: a low limit of 30 is refused as
    // not smaller, and 20 itself gets the separate message about equal limits. A bad initial value
    // gives two messages, first the one about the number and then the one about the field.
    const Caso casos[] = {
        {"av", "in", "editInstance", "10000", {"Instância deve estar entre 0 e 9999."}},
        {"av", "in", "editInstance", "12a", {"'12a' não é número válido!"}},
        {"av", "in", "editName", " \t ", {"Objeto deve ter um nome válido"}},
        {"av",
         "in",
         "editValorInicial",
         "x",
         {"'x' não é um número válido!", "Valor inicial não é um float válido!"}},
        {"bv", "in", "editActiveText", " ", {"'Texto ativo' não pode ser vazio!"}},
        {"av", "out", "editAVLowLimit", "30", {"'Limite mínimo' deve ser menor que 'Limite máximo'!"}},
        {"av", "out", "editAVLowLimit", "20", {"'Limite mínimo' deve ser diferente que 'Limite máximo'!"}},
        {"av", "out", "editAVDeadband", "a", {"'a' não é um número válido!"}},
        {"av", "out", "editNotificationClass", "16", {"Notification Class deve estar entre 0 e 15."}},
        {"av", "out", "editNotificationClass", "x", {"'x' não é número válido!"}},
        {"av", "out", "editAVTimeDelay", "", {"'' não é número válido!"}},
        {"av", "out", "editAVTimeDelay", "-1", {"Tempo para alarme deve estar entre 0 e 3600."}},
        // The delay the library's binary output declares: 0 to 3600 seconds.
        {"bv", "out", "editBVTimeDelay", "99999", {"Tempo para alarme deve estar entre 0 e 3600."}},
        {"bv", "out", "editBVTimeDelay", "3601", {"Tempo para alarme deve estar entre 0 e 3600."}},
    };
    for (const Caso& c : casos) {
        BlocoFalso b = Objeto(c.objeto, c.subtipo);
        // Both limits are on, because the two are only compared with each other then.
        b.ValorModulo(kB, "units", "62").Param("INIT_VALUE", "1,5").Param("HAS_LOWLIMIT", "1");
        b.Param("HAS_HIGHLIMIT", "1")
            .Param("LOW_LIMIT", "0")
            .Param("HIGH_LIMIT", "20")
            .Param("DEADBAND", "1")
            .Param("TIME_DELAY", "5");
        // The analog cases get empty active and inactive texts, yet none of them expects a message
        // about those: only a binary value has them checked.
        const bool binario = QLatin1String(c.objeto) == QLatin1String("bv");
        b.ValorModulo(kB, "active_text", binario ? "On" : "")
            .ValorModulo(kB, "inactive_text", binario ? "Off" : "");
        // The alarm is on, so the delay of the binary output counts and its range is checked.
        b.Param("FAULT_CODE", "1").Param("ALARM_ENABLE", "1").Param("ALARM_VALUE", "1");
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        Filho<QLineEdit>(*p, c.campo)->setText(QString::fromUtf8(c.texto));
        auto& m = teste::Mensagens();
        EXPECT_FALSE(p->Aplicar()) << c.campo << " " << c.texto;
        EXPECT_EQ(m.mensagens, c.mensagens);
        // Holds for every case, whichever field was wrong: the checks all come before the first
        // write, so a refused page never leaves a block half changed.
        EXPECT_TRUE(b.escritas.isEmpty());
    }
}

// Walks through limits and delays that are switched off. What decides is whether the user typed
// something: typed text is checked even when the switch is off, while stored text that was not
// touched returns unchanged, readable or not.
TEST_F(Paginas, AlarmFieldsAreCheckedOnlyWhereTheyCount) {
    // A limit switched off is neither compared nor read: its empty text goes back as it was.
    BlocoFalso av = Objeto("av", "out");
    // Only the high limit is on. The empty low limit would fail as a number if it were read.
    av.ValorModulo(kB, "units", "62").Param("HAS_LOWLIMIT", "0").Param("HAS_HIGHLIMIT", "1");
    av.Param("LOW_LIMIT", "").Param("HIGH_LIMIT", "20").Param("DEADBAND", "1").Param("TIME_DELAY", "5");
    av.Param("FAULT_CODE", "1");
    auto p = Pagina(av);
    ASSERT_NE(p, nullptr);
    auto& m = teste::Mensagens();
    EXPECT_TRUE(p->Aplicar());
    EXPECT_EQ(m.mensagens, QStringList());
    EXPECT_EQ(av.ParamAtual("LOW_LIMIT"), "");

    // Switched off, a limit is still stored: one typed before is checked all the same, while an
    // untouched stored text goes back as it was.
    const struct {
        const char* versao;
        const char* guardado;
        const char* digitado; // null: untouched
        const char* mensagem; // null: accepted
    } limiteDesligado[] = {
        {"1", "0", "abc", "'abc' não é um número válido!"},
        {"2", "0", "abc", "'abc' não é um número válido!"},
        {"1", "0", "-5,5", nullptr},
        {"1", "x", nullptr, nullptr},
    };
    for (const auto& c : limiteDesligado) {
        SCOPED_TRACE(std::string("v") + c.versao + " " + c.guardado + " " + (c.digitado ? c.digitado : "-"));
        BlocoFalso b = Objeto("av", "out", c.versao);
        b.ValorModulo(kB, "units", "62");
        // Version 1 keeps the limits in parameters with one switch each; the other version keeps
        // them in configs with both switches in the single number LIMIT_ENABLE.
        const bool configs = QLatin1String(c.versao) != QLatin1String("1");
        // 1 means only the low limit is on, the same starting point as HAS_LOWLIMIT 1 and
        // HAS_HIGHLIMIT 0 in the other branch.
        if (configs)
            b.Config("LIMIT_ENABLE", "1")
                .Config("LOW_LIMIT", c.guardado)
                .Config("HIGH_LIMIT", "20")
                .Config("DEADBAND", "1")
                .Config("TIME_DELAY", "5");
        else
            b.Param("HAS_LOWLIMIT", "1")
                .Param("HAS_HIGHLIMIT", "0")
                .Param("LOW_LIMIT", c.guardado)
                .Param("HIGH_LIMIT", "20")
                .Param("DEADBAND", "1")
                .Param("TIME_DELAY", "5");
        b.Param("FAULT_CODE", "1");
        b.escritas.clear();
        auto r = Pagina(b);
        ASSERT_NE(r, nullptr);
        // The text is typed while the limit is still on, and only then is the limit switched off,
        // in the order a user would have to do it with a field that is disabled when its box is
        // cleared.
        if (c.digitado != nullptr)
            Filho<QLineEdit>(*r, "editAVLowLimit")->setText(QString::fromUtf8(c.digitado));
        Filho<QCheckBox>(*r, "checkAVLowLimit")->setChecked(false);
        kit::ConfirmarOuRecusar(*r, b, c.mensagem != nullptr ? c.mensagem : "");
        if (c.mensagem == nullptr) {
            // The stored result is the typed text if there was one and the old text otherwise:
            // "-5,5" replaces "0", and the untouched "x" remains "x".
            const QString esperado = QString::fromUtf8(c.digitado != nullptr ? c.digitado : c.guardado);
            EXPECT_TRUE(
                b.Guardados().contains((configs ? "config LOW_LIMIT=" : "param LOW_LIMIT=") + esperado))
                << b.Guardados().join(' ').toStdString();
        }
    }

    // A binary output's alarm delay is a whole number of seconds.
    BlocoFalso bv = Objeto("bv", "out");
    bv.ValorModulo(kB, "active_text", "On").ValorModulo(kB, "inactive_text", "Off");
    bv.Param("ALARM_ENABLE", "1").Param("ALARM_VALUE", "1").Param("TIME_DELAY", "5").Param("FAULT_CODE", "1");
    bv.escritas.clear();
    auto q = Pagina(bv);
    ASSERT_NE(q, nullptr);
    // A number followed by a letter is refused as a whole; the leading 5 is not taken on its own.
    Filho<QLineEdit>(*q, "editBVTimeDelay")->setText("5s");
    EXPECT_FALSE(q->Aplicar());
    // This is the same message list as at the top of the test, so it must hold nothing from the
    // cases in between.
    EXPECT_EQ(m.mensagens, QStringList{"'5s' não é número válido!"});
    EXPECT_TRUE(bv.escritas.isEmpty());

    // Switched off, the delay is still stored: one typed before is checked all the same, while an
    // untouched stored text goes back as it was.
    const struct {
        const char* guardado;
        const char* digitado; // null: untouched
        const char* mensagem; // null: accepted
    } desligado[] = {
        {"5", "5s", "'5s' não é número válido!"},
        {"5", "30", nullptr},
        {"x", nullptr, nullptr},
    };
    for (const auto& c : desligado) {
        SCOPED_TRACE(std::string(c.guardado) + " " + (c.digitado ? c.digitado : "-"));
        BlocoFalso b = Objeto("bv", "out");
        b.ValorModulo(kB, "active_text", "On").ValorModulo(kB, "inactive_text", "Off");
        b.Param("ALARM_ENABLE", "1").Param("ALARM_VALUE", "1").Param("TIME_DELAY", c.guardado);
        b.Param("FAULT_CODE", "1");
        b.escritas.clear();
        auto r = Pagina(b);
        ASSERT_NE(r, nullptr);
        if (c.digitado != nullptr)
            Filho<QLineEdit>(*r, "editBVTimeDelay")->setText(c.digitado);
        // Cleared after the typing, so the delay is no longer in use when the page is applied but
        // has still been changed.
        Filho<QCheckBox>(*r, "checkBVAlarmEnable")->setChecked(false);
        kit::ConfirmarOuRecusar(*r, b, c.mensagem != nullptr ? c.mensagem : "");
        if (c.mensagem == nullptr) {
            // Accepting is not enough: the delay must hold the typed 30 or the untouched "x", and
            // the alarm must now be stored as off.
            EXPECT_EQ(b.ParamAtual("TIME_DELAY"), c.digitado != nullptr ? c.digitado : c.guardado);
            EXPECT_EQ(b.ParamAtual("ALARM_ENABLE"), "0");
        }
    }
}

// Gives every block nearly the same full set of values and compares the complete list of writes.
// What differs between the lists therefore comes from kind, subtype and version, and both a wrong
// order and an extra write fail the case.
TEST_F(Paginas, GeneralPageWritesByKindSubtypeAndVersion) {
    struct Caso {
        const char* objeto;
        const char* subtipo;
        const char* versao;
        QStringList escritas;
    };
    // Written first for every kind of the general page.
    const QStringList comum = {"bacs.instance=3", "bacs.name=Obj", "bacs.description=D"};
    // Follows the notification class for output blocks. The stored notify type "E" comes back as
    // "a", and the fault and normal texts, which the block never had, are written as empty texts.
    const QStringList notif = {"param FAULT_CODE=2",      "bacs.transitions_en=5", "bacs.notify_type=a",
                               "bacs.offnormal_text=off", "bacs.fault_text=",      "bacs.normal_text="};
    // Arrays are written by size: 6 exceptions make 168, which is 28 for each, and the calendar's
    // 45 is 5 entries of 9. The analog outputs pass with a low limit of 30 above a high limit of
    // 20 because the high limit is off. An unknown kind with subtype "out" still gets the
    // notification values.
    const Caso casos[] = {
        {"av", "in", nullptr, comum + QStringList{"bacs.units=62", "param INIT_VALUE=1,5"}},
        {"av", "cfg", nullptr, comum + QStringList{"bacs.units=62", "config VALUE=2,5"}},
        {"bv", "in", nullptr,
         comum + QStringList{"bacs.active_text=On", "bacs.inactive_text=Off", "param INIT_VALUE=1"}},
        {"av", "out", "1",
         comum +
             QStringList{"bacs.units=62", "param HAS_LOWLIMIT=1", "param HAS_HIGHLIMIT=0",
                         "param LOW_LIMIT=30", "param HIGH_LIMIT=20", "param DEADBAND=1",
                         "param TIME_DELAY=5", "bacs.notif_class=4"} +
             notif},
        {"av", "out", "2",
         comum +
             QStringList{"bacs.units=62", "config LIMIT_ENABLE=1", "config LOW_LIMIT=30",
                         "config HIGH_LIMIT=20", "config DEADBAND=1", "config TIME_DELAY=5",
                         "bacs.notif_class=4"} +
             notif},
        {"bv", "out", nullptr,
         comum +
             QStringList{"bacs.active_text=On", "bacs.inactive_text=Off", "param ALARM_VALUE=1",
                         "param ALARM_ENABLE=1", "param TIME_DELAY=5", "bacs.notif_class=4"} +
             notif},
        {"sch", "bin2", nullptr, comum + QStringList{"bacs.num_exc=6", "array EXCEPTIONS=168"}},
        {"cal", "in", nullptr, comum + QStringList{"array ENTRIES=45"}},
        {"tlog", "in", nullptr, comum + QStringList{"config NOTIF_THRESHOLD=56", "bacs.notif_class=4"}},
        {"xx", "out", nullptr, comum + QStringList{"bacs.notif_class=4"} + notif},
    };
    for (const Caso& c : casos) {
        BlocoFalso b = Objeto(c.objeto, c.subtipo, c.versao);
        b.ValorModulo(kB, "units", "62")
            .Param("INIT_VALUE", "1,5")
            .Config("VALUE", "2,5")
            .Param("TIME_DELAY", "5");
        b.ValorModulo(kB, "active_text", "On")
            .ValorModulo(kB, "inactive_text", "Off")
            .Param("ALARM_ENABLE", "1");
        b.Param("ALARM_VALUE", "1").Param("FAULT_CODE", "2").ValorModulo(kB, "transitions_en", "5");
        b.ValorModulo(kB, "notify_type", "E")
            .ValorModulo(kB, "offnormal_text", "off")
            .ValorModulo(kB, "notif_class", "4");
        b.ValorModulo(kB, "num_exc", "6").Config("NOTIF_THRESHOLD", "56").Config("LIMIT_ENABLE", "1");
        b.Param("HAS_LOWLIMIT", "1")
            .Param("HAS_HIGHLIMIT", "0")
            .Param("DEADBAND", "1")
            .Config("DEADBAND", "1");
        b.Param("LOW_LIMIT", "30")
            .Param("HIGH_LIMIT", "20")
            .Config("LOW_LIMIT", "30")
            .Config("HIGH_LIMIT", "20");
        b.Config("TIME_DELAY", "5").SetTamanhoArray("ENTRIES", 45);
        // Replaces the initial value set above: a binary value needs 1 here, while "1,5" suits
        // only the analog ones.
        b.Param("INIT_VALUE", QString::fromLatin1(c.objeto) == "bv" ? "1" : "1,5");
        // From here on the list holds only what the page itself writes.
        b.escritas.clear();
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr) << c.objeto;
        auto* tabs = Filho<QTabWidget>(*p, "paginas");
        // Tab 2, for the notifications, belongs to outputs and trend logs; tab 1 to outputs alone,
        // which is why the first check takes the trend log out again.
        const bool eventos =
            QString::fromLatin1(c.subtipo) == "out" || QString::fromLatin1(c.objeto) == "tlog";
        EXPECT_EQ(tabs->isTabVisible(1), eventos && QString::fromLatin1(c.objeto) != "tlog") << c.objeto;
        EXPECT_EQ(tabs->isTabVisible(2), eventos) << c.objeto;
        EXPECT_EQ(tabs->currentIndex(), 0);
        teste::Mensagens();
        EXPECT_TRUE(p->Aplicar()) << c.objeto << teste::Mensagens().mensagens.join('|').toStdString();
        EXPECT_EQ(b.escritas, c.escritas) << c.objeto << " " << c.subtipo;
        // Reading versao[0] relies on both "av" "out" rows of the table having a version. A new
        // row of that kind with a null version would be read through a null pointer here.
        if (QString::fromLatin1(c.objeto) == "av" && QString::fromLatin1(c.subtipo) == "out" &&
            c.versao[0] == '2')
            Foto(*p, "bacs_pagina_av_out");
    }
}

// Checks both directions: the stored numbers set the controls when the page opens, and changed
// controls come back as numbers when it is applied.
TEST_F(Paginas, GeneralPageControlsFollowTheBlock) {
    BlocoFalso b = Objeto("av", "out", "2");
    // LIMIT_ENABLE adds 1 for the low limit and 2 for the high one, so 2 opens the page with only
    // the high field enabled.
    b.ValorModulo(kB, "units", "62").Config("LIMIT_ENABLE", "2").Param("FAULT_CODE", "15");
    // 5 is 101 in binary. The middle bit is To-Fault and is clear, so its box is empty, while the
    // two outer transitions are ticked.
    b.ValorModulo(kB, "transitions_en", "5").Config("TIME_DELAY", "5");
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    auto* unidade = Filho<QComboBox>(*p, "comboUnit");
    EXPECT_EQ(unidade->currentText(), "°C (degrees-Celsius)");
    EXPECT_FALSE(Filho<QLineEdit>(*p, "editAVLowLimit")->isEnabled());
    EXPECT_TRUE(Filho<QLineEdit>(*p, "editAVHighLimit")->isEnabled());
    EXPECT_EQ(Filho<QComboBox>(*p, "comboFaultCode")->currentText(), "tripped");
    EXPECT_EQ(Filho<QComboBox>(*p, "comboFaultCode")->itemText(10), "reserved");
    EXPECT_TRUE(Filho<QCheckBox>(*p, "checkToOffnormal")->isChecked());
    EXPECT_FALSE(Filho<QCheckBox>(*p, "checkToFault")->isChecked());
    EXPECT_TRUE(Filho<QCheckBox>(*p, "checkToNormal")->isChecked());
    unidade->setCurrentIndex(unidade->findText("% (percent)"));
    // Ticking the box enables the field at once, before anything is applied.
    Filho<QCheckBox>(*p, "checkAVLowLimit")->setChecked(true);
    EXPECT_TRUE(Filho<QLineEdit>(*p, "editAVLowLimit")->isEnabled());
    // With both limits on they are compared, so the page needs numbers in order, here 10 below 20,
    // or it would be refused.
    Filho<QLineEdit>(*p, "editAVLowLimit")->setText("10");
    Filho<QLineEdit>(*p, "editAVHighLimit")->setText("20");
    Filho<QLineEdit>(*p, "editAVDeadband")->setText("1");
    ASSERT_TRUE(p->Aplicar());
    EXPECT_EQ(b.ValorModuloAtual(kB, "units"), "98");
    // Both boxes are ticked now: 1 for the low limit plus 2 for the high limit.
    EXPECT_TRUE(b.escritas.contains("config LIMIT_ENABLE=3"));

    BlocoFalso cal = Objeto("cal", "in");
    cal.SetTamanhoArray("ENTRIES", 45);
    auto pc = Pagina(cal);
    ASSERT_NE(pc, nullptr);
    // The page shows entries and the block stores a size, at 9 for each entry: 45 reads as 5, and
    // the 7 set next is stored as 63.
    EXPECT_EQ(Filho<QSpinBox>(*pc, "editNumExc")->value(), 5);
    Filho<QSpinBox>(*pc, "editNumExc")->setValue(7);
    ASSERT_TRUE(pc->Aplicar());
    EXPECT_EQ(cal.TamanhoArrayAtual("ENTRIES"), 63);
    Foto(*pc, "bacs_pagina_cal");
}

// Of four setpoints, 1 and 3 are published. First a wrong value is put into an unpublished one and
// must do no harm; then two published ones are wrong and only the first may be reported.
TEST_F(Paginas, RoomDisplayPageChecksOnlyPublishedSetpoints) {
    // Makes a fresh block for each half of the test, so the writes of the first half can't affect
    // the second.
    const auto bloco = [] {
        BlocoFalso b = Objeto("zeb", nullptr);
        for (int n = 1; n <= 4; ++n) {
            const QString k = QString::number(n);
            b.ValorModulo(kB, "hab" + k,
                          n == 3   ? "1"
                          : n == 1 ? "1"
                                   : "0")
                .ValorModulo(kB, "name" + k, "S" + k);
            b.ValorModulo(kB, "instance" + k, k).ValorModulo(kB, "unit" + k, n == 3 ? "98" : "62");
        }
        b.escritas.clear();
        return b;
    };
    BlocoFalso b = bloco();
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    // The name field follows the published state: closed for setpoint 2, open for setpoint 3.
    EXPECT_FALSE(Filho<QLineEdit>(*p, "editName2")->isEnabled());
    EXPECT_TRUE(Filho<QLineEdit>(*p, "editName3")->isEnabled());
    EXPECT_EQ(Filho<QComboBox>(*p, "comboUnit3")->currentText(), "% (percent)");
    Foto(*p, "bacs_pagina_zeb");
    // An unpublished setpoint is never checked.
    Filho<QLineEdit>(*p, "editInstance2")->setText("10000");
    // Leading zeros are dropped: the instance is stored as the number 12, not as the text typed.
    Filho<QLineEdit>(*p, "editInstance1")->setText("0012");
    teste::Mensagens();
    ASSERT_TRUE(p->Aplicar());
    // An unpublished setpoint stores no name and instance 0, and keeps its unit.
    EXPECT_EQ(b.escritas, QStringList({"bacs.hab1=1", "bacs.name1=S1", "bacs.instance1=12", "bacs.unit1=62",
                                       "bacs.hab2=0", "bacs.name2=", "bacs.instance2=0", "bacs.hab3=1",
                                       "bacs.name3=S3", "bacs.instance3=3", "bacs.unit3=98", "bacs.hab4=0",
                                       "bacs.name4=", "bacs.instance4=0"}));
    // The first failure in order, and nothing written.
    BlocoFalso c = bloco();
    auto q = Pagina(c);
    // Publishing setpoint 2 is what brings its blank name under the check.
    Filho<QCheckBox>(*q, "checkSP2")->setChecked(true);
    Filho<QLineEdit>(*q, "editName2")->setText("  ");
    // Also wrong, but it comes after setpoint 2, so its message must not appear.
    Filho<QLineEdit>(*q, "editInstance3")->setText("x");
    auto& m = teste::Mensagens();
    EXPECT_FALSE(q->Aplicar());
    EXPECT_EQ(m.mensagens, QStringList{"Setpoint 2 deve ter um nome válido!"});
    EXPECT_TRUE(c.escritas.isEmpty());
}

// Goes through the messages entry by entry, then looks at what is written for the three modes, and
// last at a stored number that stops the page from opening.
TEST_F(Paginas, TouchDisplayPageMessagesAndModes) {
    // No setpoint is published to begin with, and of the modes only climatemode is. The fansp mode
    // has a name and an instance although it is off, to show further down what becomes of them.
    const auto bloco = [] {
        BlocoFalso b = Objeto("zebtouch", nullptr);
        for (int n = 1; n <= 12; ++n)
            b.ValorModulo(kB, QStringLiteral("unit%1").arg(n), "62")
                .ValorModulo(kB, QStringLiteral("instance%1").arg(n), "0");
        for (const char* m : {"opermode", "climatemode", "fansp"})
            b.ValorModulo(kB, QStringLiteral("%1_instance").arg(m), "7");
        b.ValorModulo(kB, "climatemode_enable", "1").ValorModulo(kB, "climatemode_name", "Clima");
        b.ValorModulo(kB, "fansp_name", "Ventilador");
        b.escritas.clear();
        return b;
    };
    struct Caso {
        const char* check;
        const char* campo;
        const char* texto;
        const char* mensagem;
    };
    // The texts are compared exactly, including the end: the name message for setpoint 4 has an
    // exclamation mark, and those for setpoints 5 and 12 and for the modes have none.
    const Caso casos[] = {
        {"checkSP1", "editInstance1", "10000", "Instância setpoint 1 deve estar entre 0 e 9999."},
        {"checkSP4", "editName4", " ", "Setpoint 4 deve ter um nome válido!"},
        {"checkSP5", "editName5", " ", "Setpoint 5 deve ter um nome válido"},
        {"checkSP12", "editName12", "", "Setpoint 12 deve ter um nome válido"},
        {"checkOPERMODE", "editOPERMODE_Name", "", "OPER MODE deve ter um nome válido"},
        {"checkFANSP", "editFANSP_Instance", "-1", "Instância FAN SP deve estar entre 0 e 9999."},
    };
    for (const Caso& c : casos) {
        BlocoFalso b = bloco();
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        // The entry has to be switched on before its field is spoilt, as an entry that is off
        // would not be checked.
        Filho<QCheckBox>(*p, c.check)->setChecked(true);
        Filho<QLineEdit>(*p, c.campo)->setText(QString::fromUtf8(c.texto));
        auto& m = teste::Mensagens();
        EXPECT_FALSE(p->Aplicar());
        EXPECT_EQ(m.mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(b.escritas.isEmpty());
    }
    BlocoFalso b = bloco();
    auto p = Pagina(b);
    EXPECT_TRUE(Filho<QLineEdit>(*p, "editCLIMATEMODE_Name")->isEnabled());
    EXPECT_FALSE(Filho<QLineEdit>(*p, "editFANSP_Name")->isEnabled());
    Foto(*p, "bacs_pagina_zebtouch");
    ASSERT_TRUE(p->Aplicar());
    // The modes after the twelve setpoints, in order.
    const QStringList modos = b.escritas.mid(b.escritas.indexOf("bacs.opermode_enable=0"));
    // The mode that is on keeps its name and instance 7. Switched off, fansp loses its stored
    // "Ventilador" and its 7 and is written with an empty name and 0.
    EXPECT_EQ(modos, QStringList({"bacs.opermode_enable=0", "bacs.opermode_name=", "bacs.opermode_instance=0",
                                  "bacs.climatemode_enable=1", "bacs.climatemode_name=Clima",
                                  "bacs.climatemode_instance=7", "bacs.fansp_enable=0",
                                  "bacs.fansp_name=", "bacs.fansp_instance=0"}));
    BlocoFalso ruim = bloco();
    // The instance must be a number even for a mode that is switched off; otherwise there is no
    // page.
    ruim.ValorModulo(kB, "fansp_instance", "x");
    EXPECT_EQ(Pagina(ruim), nullptr);
}

// As placed, every entry unpublished with a name and an instance of its own; the user publishes
// setpoint 1 and OPER_MODE. What each entry stores once applied:
TEST_F(Paginas, TouchDisplayPageStoresWhatEachEntryShows) {
    BlocoFalso b = Objeto("zebtouch", nullptr);
    for (int n = 1; n <= 12; ++n)
        b.ValorModulo(kB, QStringLiteral("hab%1").arg(n), "0")
            .ValorModulo(kB, QStringLiteral("name%1").arg(n), QStringLiteral("Setpoint %1").arg(n))
            .ValorModulo(kB, QStringLiteral("instance%1").arg(n), QString::number(n))
            .ValorModulo(kB, QStringLiteral("unit%1").arg(n), "98");
    // The three modes share the key pattern of enable, name and instance, but unlike the setpoints
    // they have no unit.
    const char* const modos[] = {"opermode", "climatemode", "fansp"};
    for (const char* m : modos)
        b.ValorModulo(kB, QStringLiteral("%1_enable").arg(m), "0")
            .ValorModulo(kB, QStringLiteral("%1_name").arg(m), "Modo")
            .ValorModulo(kB, QStringLiteral("%1_instance").arg(m), "20");
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    Filho<QCheckBox>(*p, "checkSP1")->setChecked(true);
    Filho<QLineEdit>(*p, "editName1")->setText("Sala");
    Filho<QLineEdit>(*p, "editInstance1")->setText("40");
    // Only the name of this mode is changed, so its instance must come out as the stored 20,
    // whereas setpoint 1 goes from 1 to the typed 40.
    Filho<QCheckBox>(*p, "checkOPERMODE")->setChecked(true);
    Filho<QLineEdit>(*p, "editOPERMODE_Name")->setText("Modo sala");
    ASSERT_TRUE(p->Aplicar());
    // Key names on the first line of fields, expected values on the second. The rows take the two
    // published entries and a selection of the unpublished ones, among them the last setpoint.
    const struct {
        const char *hab, *name, *instance, *unit; // unit null: an entry without one
        const char *publicado, *nome, *instancia;
    } casos[] = {
        {"hab1", "name1", "instance1", "unit1", "1", "Sala", "40"},
        {"hab2", "name2", "instance2", "unit2", "0", "", "0"},
        {"hab7", "name7", "instance7", "unit7", "0", "", "0"},
        {"hab12", "name12", "instance12", "unit12", "0", "", "0"},
        {"opermode_enable", "opermode_name", "opermode_instance", nullptr, "1", "Modo sala", "20"},
        {"climatemode_enable", "climatemode_name", "climatemode_instance", nullptr, "0", "", "0"},
        {"fansp_enable", "fansp_name", "fansp_instance", nullptr, "0", "", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hab);
        EXPECT_EQ(b.ValorModuloAtual(kB, c.hab), c.publicado);
        EXPECT_EQ(b.ValorModuloAtual(kB, c.name), c.nome);
        EXPECT_EQ(b.ValorModuloAtual(kB, c.instance), c.instancia);
        // A setpoint's unit is kept, published or not.
        if (c.unit) {
            EXPECT_EQ(b.ValorModuloAtual(kB, c.unit), "98");
        }
    }
}

// Opens a class with two destinations, applies it untouched and compares all the writes;
// afterwards it spoils one field at a time on the same block.
TEST_F(Paginas, NotificationClassPageRowsChecksAndWrites) {
    BlocoFalso b = Objeto("notificationclass", nullptr);
    b.ValorModulo(kB, "priority1", "90")
        .ValorModulo(kB, "priority2", "100")
        .ValorModulo(kB, "priority3", "170");
    // Only the exact text "true" counts as true. "True" here and "1" on the next line are read as
    // false and are written back as "false".
    b.ValorModulo(kB, "ack_tooffnormal", "true").ValorModulo(kB, "ack_tofault", "True");
    b.ValorModulo(kB, "ack_tonormal", "1").ValorModulo(kB, "destination_count", "2");
    b.ValorModulo(kB, "destination0", KyBacnetDestination::kTextoPadrao);
    b.ValorModulo(kB, "destination1", "23456__,08:00,18:30,D2001,5,C,O_N");
    // Lies beyond the count of 2, so it is never read; otherwise its unreadable text would make
    // the page refuse to apply.
    b.ValorModulo(kB, "destination2", "x");
    b.escritas.clear();
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    auto* lista = Filho<QTreeWidget>(*p, "listDestination");
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    QStringList linha;
    // The seven columns are the seven comma-separated parts of the destination text, with the
    // address part put into words.
    for (int c = 0; c < 7; ++c)
        linha << lista->topLevelItem(0)->text(c);
    EXPECT_EQ(linha, QStringList({"23456SD", "00:00", "23:59", "Global broadcast", "0", "U", "OFN"}));
    EXPECT_TRUE(Filho<QPushButton>(*p, "btnAddDestination")->isEnabled());
    Foto(*p, "bacs_pagina_notificationclass");
    ASSERT_TRUE(p->Aplicar());
    EXPECT_EQ(b.escritas,
              QStringList({"bacs.instance=3", "bacs.name=Obj", "bacs.description=D", "bacs.priority1=90",
                           "bacs.priority2=100", "bacs.priority3=170", "bacs.ack_tooffnormal=true",
                           "bacs.ack_tofault=false", "bacs.ack_tonormal=false", "bacs.destination_count=2",
                           // Untouched destinations go back in their one text form: the
                           // stored default's network digits in lower case.
                           "bacs.destination0=23456SD,00:00,23:59,Affff00,0,U,OFN",
                           "bacs.destination1=23456__,08:00,18:30,D2001,5,C,O_N"}));

    struct Caso {
        const char* campo;
        const char* texto;
        const char* mensagem;
    };
    // The class page has limits of its own: instance 1 to 15 instead of 0 to 9999, and priorities
    // 0 to 255. Both ends of the instance range are tried from outside.
    const Caso casos[] = {
        {"editInstance", "0", "Instância deve estar entre 1 e 15."},
        {"editInstance", "16", "Instância deve estar entre 1 e 15."},
        {"editInstance", "a", "'a' não é número válido!"},
        {"editName", "  ", "Objeto deve ter um nome válido!"},
        {"editPriorityOffnormal", "256", "Prioridade To-Offnormal deve estar entre 0 e 255."},
        {"editPriorityFault", "-1", "Prioridade To-Fault deve estar entre 0 e 255."},
        {"editPriorityNormal", "x", "'x' não é número válido!"}};
    for (const Caso& c : casos) {
        // One block serves all the cases, because a refused page writes nothing and so leaves it
        // valid for the next one.
        auto q = Pagina(b);
        b.escritas.clear();
        Filho<QLineEdit>(*q, c.campo)->setText(QString::fromUtf8(c.texto));
        auto& m = teste::Mensagens();
        EXPECT_FALSE(q->Aplicar());
        EXPECT_EQ(m.mensagens, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_TRUE(b.escritas.isEmpty());
    }
}

// A class needs at least one destination, and each of them must be readable. Both refusals are
// then resolved with the page's own buttons, and applying succeeds.
TEST_F(Paginas, NotificationClassWithoutOrWithBadDestinations) {
    // No destination: refused until one is added with "+".
    BlocoFalso vazio = Objeto("notificationclass", nullptr);
    vazio.ValorModulo(kB, "destination_count", "0");
    auto p = Pagina(vazio);
    ASSERT_NE(p, nullptr);
    auto& m = teste::Mensagens();
    EXPECT_FALSE(p->Aplicar());
    EXPECT_EQ(m.mensagens, QStringList{"É necessário configurar ao menos um destino"});
    auto* mais = Filho<QPushButton>(*p, "btnAddDestination");
    ASSERT_TRUE(mais->isEnabled());
    // Adds the default destination straight away; its text is checked below.
    mais->click();
    ASSERT_TRUE(p->Aplicar());
    EXPECT_EQ(vazio.ValorModuloAtual(kB, "destination_count"), "1");
    EXPECT_EQ(vazio.ValorModuloAtual(kB, "destination0"), "23456SD,00:00,23:59,Affff00,0,U,OFN");

    // A text that does not read is shown as stored and refused, never rewritten; "-" removes it.
    for (const char* ruim : {"23456SD,00:00,23:59,Azz,0,U,OFN", "23456SD,25:00,23:59,AFFFF00,0,U,OFN"}) {
        BlocoFalso b = Objeto("notificationclass", nullptr);
        b.ValorModulo(kB, "destination_count", "2")
            .ValorModulo(kB, "destination0", KyBacnetDestination::kTextoPadrao);
        b.ValorModulo(kB, "destination1", ruim);
        b.escritas.clear();
        auto q = Pagina(b);
        ASSERT_NE(q, nullptr);
        auto* lista = Filho<QTreeWidget>(*q, "listDestination");
        // The raw text goes into the first column, so the user can see what is wrong with it.
        EXPECT_EQ(lista->topLevelItem(1)->text(0), ruim);
        auto& msg = teste::Mensagens();
        EXPECT_FALSE(q->Aplicar());
        // The number in the message counts from 0 like the stored keys: "destino 1" is
        // destination1, the second row.
        EXPECT_EQ(msg.mensagens,
                  QStringList{QStringLiteral("O destino 1 não pôde ser lido: '%1'").arg(ruim)});
        EXPECT_TRUE(b.escritas.isEmpty());
        auto* menos = Filho<QPushButton>(*q, "btnRemoveDestination");
        // There is nothing to remove while no row is selected; selecting one enables the button.
        EXPECT_FALSE(menos->isEnabled());
        lista->setCurrentItem(lista->topLevelItem(1));
        ASSERT_TRUE(menos->isEnabled());
        menos->click();
        // With the unreadable row gone only the default one is left, so the same page that was
        // just refused is now accepted.
        ASSERT_TRUE(q->Aplicar());
        EXPECT_EQ(b.ValorModuloAtual(kB, "destination_count"), "1");
    }
}

// The destination's number fields take any number typed and hold it cropped to their limits once
// left; "Salvar" stores that.
TEST_F(Paginas, DestinationNumbersAreCroppedToTheirLimits) {
    // Each field is tried above its range, below it and inside it. The network is stored in
    // hexadecimal, so 300 becomes 012c and the cropped 65535 becomes ffff, while device and
    // process numbers stay decimal.
    const struct {
        const char* texto;
        const char* campo;
        const char* digitado;
        // A double, because the process number goes up to 4294967295, more than a 32-bit int
        // holds; a double keeps it exactly.
        double valor;
        const char* salvo;
    } casos[] = {
        {"23456SD,00:00,23:59,D7,0,U,OFN", "editDeviceID", "99999999", 4194302,
         "23456SD,00:00,23:59,D4194302,0,U,OFN"},
        {"23456SD,00:00,23:59,D7,0,U,OFN", "editDeviceID", "-1", 0, "23456SD,00:00,23:59,D0,0,U,OFN"},
        {"23456SD,00:00,23:59,D7,0,U,OFN", "editDeviceID", "4321", 4321, "23456SD,00:00,23:59,D4321,0,U,OFN"},
        {"23456SD,00:00,23:59,A000500,0,U,OFN", "editNetwork", "70000", 65535,
         "23456SD,00:00,23:59,Affff00,0,U,OFN"},
        {"23456SD,00:00,23:59,A000500,0,U,OFN", "editNetwork", "0", 1, "23456SD,00:00,23:59,A000100,0,U,OFN"},
        {"23456SD,00:00,23:59,A000500,0,U,OFN", "editNetwork", "300", 300,
         "23456SD,00:00,23:59,A012c00,0,U,OFN"},
        {"23456SD,00:00,23:59,D7,0,U,OFN", "editProcessID", "99999999999", 4294967295.0,
         "23456SD,00:00,23:59,D7,4294967295,U,OFN"},
        {"23456SD,00:00,23:59,D7,5,U,OFN", "editProcessID", "-1", 0, "23456SD,00:00,23:59,D7,0,U,OFN"},
        {"23456SD,00:00,23:59,D7,0,U,OFN", "editProcessID", "3000000000", 3000000000.0,
         "23456SD,00:00,23:59,D7,3000000000,U,OFN"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " typed " + c.digitado);
        KyBacnetDestination d;
        ASSERT_TRUE(d.LerTexto(c.texto));
        // The dialog works on d through the pointer, so d is declared first and outlives it.
        bacs::TformBacnetDestinationEditor dialogo(nullptr, &d);
        auto* campo = Filho<QAbstractSpinBox>(dialogo, c.campo);
        kit::Digitar(campo, QString::fromLatin1(c.digitado));
        // The process field is a QDoubleSpinBox, as its range is too wide for the int of a
        // QSpinBox. One of the two casts gives null, and the comparison reads the other.
        const auto* inteiro = qobject_cast<QSpinBox*>(campo);
        const auto* longo = qobject_cast<QDoubleSpinBox*>(campo);
        EXPECT_EQ(inteiro != nullptr ? inteiro->value() : longo->value(), c.valor);
        Filho<QPushButton>(dialogo, "BitBtn2")->click();
        EXPECT_EQ(d.GetTexto(), c.salvo);
    }
}

// For each stored destination: which address choice is shown, which number field is open, one
// change or none, and the text after saving. The last part checks that cancelling leaves the
// destination alone.
TEST_F(Paginas, DestinationDialogEditsInPlace) {
    struct Caso {
        const char* texto;
        const char* marcado; // the radio checked, or "" for none
        const char* ativo;   // the spin box enabled, or ""
        std::function<void(QDialog&)> mudar;
        const char* salvo;
    };
    // The fourth row is an address that fits none of the four choices: no button is checked, both
    // number fields are closed, and saving returns it as it was. Clearing To-Fault turns "OFN"
    // into "O_N", the letter giving way to an underscore. The last rows go above 4194302, the most
    // the device field takes; only a change to that very field replaces the stored number.
    const Caso casos[] = {
        {KyBacnetDestination::kTextoPadrao, "radioGlobalBroadcast", "", [](QDialog&) {},
         "23456SD,00:00,23:59,Affff00,0,U,OFN"},
        {"23456SD,00:00,23:59,D7,0,U,OFN", "radioDeviceID", "editDeviceID",
         [](QDialog& d) { Filho<QSpinBox>(d, "editDeviceID")->setValue(100); },
         "23456SD,00:00,23:59,D100,0,U,OFN"},
        {"23456SD,00:00,23:59,A000500,0,U,OFN", "radioNetworkBroadcast", "editNetwork",
         [](QDialog& d) { Filho<QCheckBox>(d, "checkToFault")->setChecked(false); },
         "23456SD,00:00,23:59,A000500,0,U,O_N"},
        {"23456SD,00:00,23:59,A0000060A000001BAC0,0,U,OFN", "", "", [](QDialog&) {},
         "23456SD,00:00,23:59,A0000060A000001BAC0,0,U,OFN"},
        // Instances beyond what the field takes stay as stored until the user changes them.
        {"23456SD,00:00,23:59,D4194303,0,U,OFN", "radioDeviceID", "editDeviceID", [](QDialog&) {},
         "23456SD,00:00,23:59,D4194303,0,U,OFN"},
        {"23456SD,00:00,23:59,D4294967295,0,U,OFN", "radioDeviceID", "editDeviceID",
         [](QDialog& d) { Filho<QCheckBox>(d, "checkToFault")->setChecked(false); },
         "23456SD,00:00,23:59,D4294967295,0,U,O_N"},
        {"23456SD,00:00,23:59,D4294967295,0,U,OFN", "radioDeviceID", "editDeviceID",
         [](QDialog& d) { Filho<QSpinBox>(d, "editDeviceID")->setValue(5); },
         "23456SD,00:00,23:59,D5,0,U,OFN"},
    };
    for (const Caso& c : casos) {
        KyBacnetDestination d;
        ASSERT_TRUE(d.LerTexto(c.texto));
        bacs::TformBacnetDestinationEditor dialogo(nullptr, &d);
        for (const char* r :
             {"radioDeviceID", "radioGlobalBroadcast", "radioLocalBroadcast", "radioNetworkBroadcast"})
            EXPECT_EQ(Filho<QRadioButton>(dialogo, r)->isChecked(), QString(r) == c.marcado) << c.texto << r;
        for (const char* s : {"editDeviceID", "editNetwork"})
            EXPECT_EQ(Filho<QSpinBox>(dialogo, s)->isEnabled(), QString(s) == c.ativo) << c.texto << s;
        // Runs after the checks on the opening state, so those see the stored values and not the
        // change.
        c.mudar(dialogo);
        Filho<QPushButton>(dialogo, "BitBtn2")->click();
        EXPECT_EQ(dialogo.result(), QDialog::Accepted);
        EXPECT_EQ(d.GetTexto(), c.salvo);
    }
    // A destination that was never read from a text starts as the default one, a global broadcast.
    KyBacnetDestination d;
    bacs::TformBacnetDestinationEditor dialogo(nullptr, &d);
    // The closed network field shows 1, its lowest value, instead of the broadcast number.
    EXPECT_EQ(Filho<QSpinBox>(dialogo, "editNetwork")->value(), 1);
    Foto(dialogo, "bacs_dialogo_destino");
    Filho<QCheckBox>(dialogo, "checkToNormal")->setChecked(false);
    // This is the cancel button: the box cleared just before must not reach the destination, so
    // its text still ends in "OFN".
    Filho<QPushButton>(dialogo, "BitBtn1")->click();
    EXPECT_EQ(d.GetTexto(), "23456SD,00:00,23:59,Affff00,0,U,OFN");
}
