// The MQTT pages offscreen, created through the package as the block property dialog creates
// them: what each opens with, its checks and what Aplicar writes, in order; a picture of each.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include <memory>

#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "Filho.h"
#include "ModuloMQTT.h"
#include "PacoteModuloTeste.h"
#include "PaginaLocal.h"
#include "Payload.h"
#include "RepositorioComGrande.h"
#include "ServicoDialogosTeste.h"

using kit::BlocoFalso;

namespace {

const QString kM = QStringLiteral("mqtt");

using Valores = std::vector<std::pair<QString, QString>>;

// A block of that kind as placed, then the given module values and block parameters.
BlocoFalso Bloco(const QString& tipo, const QString& formato = {}, const Valores& valores = {},
                 const Valores& params = {}) {
    // The type goes in before the defaults because it selects them, and the given values come last
    // so that they win.
    BlocoFalso b;
    b.Padrao(kM, "type", tipo);
    if (!formato.isEmpty())
        b.Padrao(kM, "format", formato);
    mqtt::EscreverValoresPadrao(b);
    for (const auto& [k, v] : valores)
        b.ValorModulo(kM, k, v);
    for (const auto& [k, v] : params)
        b.Param(k, v);
    // Forgets the writes of the setup, so that a test later sees only what Aplicar wrote.
    b.escritas.clear();
    return b;
}

std::unique_ptr<TFrameModuloGenerico> Pagina(BlocoFalso& b) {
    return kit::PacoteDe("MQTT").Pagina(b);
}

using kit::Filho;

// Gives short pairs the form in which the fake block records writes: "qos=1" becomes "mqtt.qos=1",
// while "param CFG_RTCTIME=90" stays as it is, since block parameters have no module prefix.
QStringList Modulo(const QStringList& pares) {
    QStringList r;
    for (const QString& p : pares)
        r << (p.startsWith(QLatin1String("param ")) ? p : QStringLiteral("mqtt.") + p);
    return r;
}

class PaginasMQTT : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

// A page opens only when the kind is known and the stored numbers can be read. Otherwise the
// package gives a null pointer, so a damaged value is not shown as if it were another one.
TEST_F(PaginasMQTT, OneClassPerKindAndNoPageForWhatCannotBeShown) {
    struct Caso {
        const char* nome;
        BlocoFalso bloco;
        const char* classe; // null: no page
    };
    std::vector<Caso> casos;
    casos.push_back({"client", Bloco("client"), "TFrameMQTT_PropertyEditorCLIENT"});
    casos.push_back({"pub", Bloco("pub", "int"), "TFrameMQTT_PropertyEditorPUB"});
    casos.push_back({"sub", Bloco("sub", "int"), "TFrameMQTT_PropertyEditorSUB"});
    casos.push_back({"foo", Bloco("foo"), nullptr});
    casos.push_back({"porta não numérica", Bloco("client", {}, {{"port", "x"}}), nullptr});
    // The transport is stored as a number, so even a plausible word such as "TLS" is refused.
    casos.push_back({"transporte não numérico", Bloco("client", {}, {{"transport", "TLS"}}), nullptr});
    // The delay is a whole number: a decimal comma makes it unreadable.
    casos.push_back({"atraso do will não numérico",
                     Bloco("client", {}, {{"will_topic", "w"}, {"will_delay", "1,5"}}), nullptr});
    casos.push_back({"qos não numérico", Bloco("pub", "int", {{"qos", "a"}}), nullptr});
    // The time is kept in minutes since midnight: 1439 is 23:59, so 1440 is the first value
    // outside the day.
    casos.push_back({"hora fora do dia", Bloco("pub", "int", {}, {{"CFG_RTCTIME", "1440"}}), nullptr});
    casos.push_back({"COV não numérico", Bloco("pub", "float", {}, {{"CFG_COV", "muito"}}), nullptr});
    casos.push_back({"payload não hex", Bloco("pub", "payload", {{"payload_data", "4G"}}), nullptr});
    casos.push_back(
        {"retain handling não numérico", Bloco("sub", "int", {{"retain_handling", "?"}}), nullptr});
    for (Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto p = Pagina(c.bloco);
        if (c.classe == nullptr) {
            EXPECT_EQ(p, nullptr);
            // There is no page whose name could be read, so the case ends here.
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->objectName(), c.classe);
    }
}

// Opens a client page, checks what it shows, optionally edits it, and compares every write of
// Aplicar. The page writes all fourteen values each time, changed or not, in a fixed order.
TEST_F(PaginasMQTT, ClientOpensWithItsValuesAndWritesEveryValueInOrder) {
    struct Caso {
        const char* nome;
        Valores valores;
        QString protocolo, transporte;
        // Whether the will box is expected to be checked on opening; the cases with a stored will
        // topic are the ones that expect it.
        bool will;
        std::function<void(QWidget&)> editar;
        QStringList escritas;
    };
    // The cases cover a freshly placed block, a fully filled one, a will being switched off and a
    // port out of range. In the third, the stored protocol "9" is not on offer, so the page shows
    // 5.0 and writes 5; unchecking the will puts topic, message, delay, QoS and retain back to
    // their defaults. In the second, the blanks around the server " b " are written back
    // untouched.
    const std::vector<Caso> casos = {
        {"recém-colocado",
         {{"server", "broker"}},
         "5.0",
         "TLS 1.3",
         false,
         {},
         Modulo({"protocol=5", "server=broker", "port=8883", "transport=4", "client_id=", "auth_method=0",
                 "username=", "password=", "will_topic=", "will_message=", "will_delay=0", "will_expiry=0",
                 "will_qos=0", "will_retain=false"})},
        {"3.1.1, TLS 1.0 guardado, will",
         {{"protocol", "4"},
          {"server", " b "},
          {"port", "8883"},
          {"transport", "1"},
          {"client_id", "c1"},
          {"username", "u"},
          {"password", "segredo"},
          {"will_topic", "w/t"},
          {"will_message", "bye"},
          {"will_delay", "5"},
          {"will_expiry", "60"},
          {"will_qos", "2"},
          {"will_retain", "true"}},
         "3.1.1",
         "TLS 1.0",
         true,
         {},
         Modulo({"protocol=4", "server= b ", "port=8883", "transport=1", "client_id=c1", "auth_method=0",
                 "username=u", "password=segredo", "will_topic=w/t", "will_message=bye", "will_delay=5",
                 "will_expiry=60", "will_qos=2", "will_retain=true"})},
        {"will desmarcado apaga o will",
         {{"protocol", "9"},
          {"server", "b"},
          {"will_topic", "w"},
          {"will_message", "m"},
          {"will_delay", "7"},
          {"will_qos", "1"},
          {"will_retain", "true"}},
         "5.0",
         "TLS 1.3",
         true,
         [](QWidget& p) { Filho<QCheckBox>(p, "checkWill")->click(); },
         Modulo({"protocol=5", "server=b", "port=8883", "transport=4", "client_id=", "auth_method=0",
                 "username=", "password=", "will_topic=", "will_message=", "will_delay=0", "will_expiry=0",
                 "will_qos=0", "will_retain=false"})},
        {"porta cortada ao sair do campo",
         {{"server", "b"}, {"transport", "0"}},
         "5.0",
         "TCP",
         false,
         [](QWidget& p) {
             // The text is put straight into the spin box's inner line edit, as if typed, and
             // interpretText then does what leaving the field does. 70000 is above the range, and
             // the value written is 65535.
             auto* porta = Filho<QSpinBox>(p, "editServerPort");
             porta->findChild<QLineEdit*>()->setText("70000");
             porta->interpretText();
         },
         Modulo({"protocol=5", "server=b", "port=65535", "transport=0", "client_id=", "auth_method=0",
                 "username=", "password=", "will_topic=", "will_message=", "will_delay=0", "will_expiry=0",
                 "will_qos=0", "will_retain=false"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoFalso b = Bloco("client", {}, c.valores);
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        p->show();
        EXPECT_EQ(Filho<QComboBox>(*p, "comboProtocolVersion")->currentText(), c.protocolo);
        EXPECT_EQ(Filho<QComboBox>(*p, "comboTransport")->currentText(), c.transporte);
        // The list has the same five transports whatever the block has stored.
        EXPECT_EQ(Filho<QComboBox>(*p, "comboTransport")->count(), 5);
        EXPECT_EQ(Filho<QLineEdit>(*p, "editPassword")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Filho<QCheckBox>(*p, "checkWill")->isChecked(), c.will);
        // The will's fields follow the box: they can be edited only while it is checked.
        for (const char* nome :
             {"editTopic", "editMessage", "editWillDelay", "editWillExpiry", "comboQOS", "checkRetain"})
            EXPECT_EQ(Filho<QWidget>(*p, nome)->isEnabled(), c.will) << nome;
        // An empty function converts to false, so cases without an edit apply the page as it
        // opened.
        if (c.editar)
            c.editar(*p);
        EXPECT_TRUE(p->Aplicar());
        EXPECT_EQ(b.escritas, c.escritas);
    }
}

// A refused page gives one message and writes nothing, not even the fields that were fine. The
// server is required in every case, the will topic only when the will is checked.
TEST_F(PaginasMQTT, ClientChecksServerThenWillTopicAndWritesNothing) {
    struct Caso {
        QString servidor, topico;
        bool will;
        QString aviso;
    };
    // The last case has an empty will topic too, but with the will off only the server is
    // reported.
    const std::vector<Caso> casos = {
        {"   ", "w", true, "Campo SERVER não pode ficar vazio!"},
        {"b", "  ", true, "Campo TOPIC não pode ficar vazio!"},
        {"", "", false, "Campo SERVER não pode ficar vazio!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso.toStdString());
        BlocoFalso b = Bloco("client");
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        Filho<QLineEdit>(*p, "editServer")->setText(c.servidor);
        if (c.will)
            Filho<QCheckBox>(*p, "checkWill")->click();
        // Setting the text from code works on a disabled field as well, so the case without a will
        // needs no special path.
        Filho<QLineEdit>(*p, "editTopic")->setText(c.topico);
        auto& m = teste::Mensagens();
        EXPECT_FALSE(p->Aplicar());
        // The whole list is compared, so a second message for the same attempt would fail the
        // test.
        EXPECT_EQ(m.mensagens, QStringList{c.aviso});
        EXPECT_TRUE(b.escritas.isEmpty());
    }
    BlocoFalso b = Bloco("client", {}, {{"server", "broker"}, {"will_topic", "w"}, {"password", "segredo"}});
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    // DRAVIK_SAIDA is a string literal that the compiler joins with the file name. The picture is
    // saved for people to look at; no check depends on it.
    p->grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameMQTT_PropertyEditorCLIENT.png"));
}

// The field for watching value changes depends on the format: a check box for bool, a number for
// int and float, nothing for payload. Aplicar writes only the parameter of the field shown.
TEST_F(PaginasMQTT, PublishShowsTheValueFieldsOfItsFormatAndWritesThem) {
    struct Caso {
        QString formato;
        Valores params;
        bool caixa, valor;
        QString valorMostrado;
        QStringList escritas;
    };
    // These six writes come first for every format. An expiry of 4294967295 does not fit a signed
    // 32-bit integer, so it shows that the page carries the full unsigned range.
    const QStringList comum = Modulo({"topic=a/b", "qos=1", "expiry=4294967295", "retain=true",
                                      "param CFG_RTCTIME=90", "param CFG_RTCOFFSET=30"});
    const Valores tempo = {{"CFG_RTCTIME", "90"}, {"CFG_RTCOFFSET", "30"}};
    // Puts the two time parameters ahead of the case's own, since each page needs them to show
    // 01:30 and 30.
    auto com = [&](Valores v) {
        v.insert(v.begin(), tempo.begin(), tempo.end());
        return v;
    };
    // In the bool case the stored CFG_COV of 9 is not written back, because only the check box
    // applies. For int, "7,0" is shown and written as 7; for float, "2,5" keeps its decimal comma.
    const std::vector<Caso> casos = {
        {"bool",
         com({{"CFG_COVENABLED", "1"}, {"CFG_COV", "9"}}),
         true,
         false,
         {},
         comum + QStringList{"param CFG_COVENABLED=1"}},
        {"int", com({{"CFG_COV", "7,0"}}), false, true, "7", comum + QStringList{"param CFG_COV=7"}},
        {"float", com({{"CFG_COV", "2,5"}}), false, true, "2,5", comum + QStringList{"param CFG_COV=2,5"}},
        // A payload has no value whose change it watches: no field that would keep nothing.
        {"payload", tempo, false, false, {}, comum + Modulo({"payload_data="})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formato.toStdString());
        BlocoFalso b =
            Bloco("pub", c.formato,
                  {{"topic", "a/b"}, {"qos", "1"}, {"expiry", "4294967295"}, {"retain", "true"}}, c.params);
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        // isVisible is false for any child of a window that was not shown, so the visibility
        // checks below need this call.
        p->show();
        // 90 minutes after midnight is 01:30.
        EXPECT_EQ(Filho<QTimeEdit>(*p, "editRTCTime")->time(), QTime(1, 30));
        EXPECT_EQ(Filho<QSpinBox>(*p, "editStartOffset")->value(), 30);
        EXPECT_EQ(Filho<QCheckBox>(*p, "checkCOV")->isVisible(), c.caixa);
        EXPECT_EQ(Filho<QDoubleSpinBox>(*p, "editCOVValue")->isVisible(), c.valor);
        EXPECT_EQ(Filho<QLabel>(*p, "labelCOV")->isVisible(), c.valor);
        if (c.valor) {
            EXPECT_EQ(Filho<QDoubleSpinBox>(*p, "editCOVValue")->text(), c.valorMostrado);
        }
        // findChild gives null when there is no such widget, which is the expected answer for
        // every format but payload.
        EXPECT_EQ(p->findChild<QPlainTextEdit*>("memoPayload") != nullptr, c.formato == "payload");
        EXPECT_TRUE(p->Aplicar());
        EXPECT_EQ(b.escritas, c.escritas);
        p->grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameMQTT_PropertyEditorPUB_%1.png").arg(c.formato));
    }
}

TEST_F(PaginasMQTT, PublishPayloadTextRoundTripsAndBlankTopicIsRefused) {
    // 7B7D is the hexadecimal form of "{}", the text the memo must open with.
    BlocoFalso b =
        Bloco("pub", "payload", {{"topic", "t"}, {"payload_data", "7B7D"}}, {{"CFG_RTCTIME", "0"}});
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    auto* memo = Filho<QPlainTextEdit>(*p, "memoPayload");
    EXPECT_EQ(memo->toPlainText(), "{}");
    // The memo separates lines with a bare line feed, and the text has an accented letter: both
    // change form when stored.
    memo->setPlainText(QString::fromUtf8("{\"t\": 'ç'}\nfim"));
    Filho<QTimeEdit>(*p, "editRTCTime")->setTime(QTime(23, 59));
    EXPECT_TRUE(p->Aplicar());
    // The stored form is UTF-8 in hexadecimal: "ç" becomes C3A7 and the line feed becomes 0D0A.
    // The last line, 66696D for "fim", gets no line break after it.
    EXPECT_EQ(b.ValorModuloAtual(kM, "payload_data"), "7B2274223A2027C3A7277D0D0A66696D");
    // 23 * 60 + 59 = 1439, the last minute of the day.
    EXPECT_EQ(b.ParamAtual("CFG_RTCTIME"), "1439");

    // Both pages with a topic of their own treat blanks as an empty topic and leave the block
    // untouched.
    for (const char* tipo : {"pub", "sub"}) {
        SCOPED_TRACE(tipo);
        BlocoFalso v = Bloco(tipo, "int", {{"topic", "  "}});
        auto pv = Pagina(v);
        ASSERT_NE(pv, nullptr);
        auto& m = teste::Mensagens();
        EXPECT_FALSE(pv->Aplicar());
        EXPECT_EQ(m.mensagens, QStringList{"Campo TOPIC não pode ficar vazio!"});
        EXPECT_TRUE(v.escritas.isEmpty());
    }
}

// A block naming a repository entry the page cannot read (too large to be a payload): the page
// says it by its name and why, above an empty text; applied untouched, it writes no text, and the
// block keeps naming that entry; a text the user gives is written.
TEST_F(PaginasMQTT, PublishPayloadOfAnEntryNotReadIsSaidAndKept) {
    // Set up before the page, which looks for the entry while opening, and kept alive until the
    // test ends.
    const kit::RepositorioComGrande repositorio;
    BlocoFalso b = Bloco("pub", "payload", {{"topic", "t"}, {"payload_format", "grande"}});
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    const auto* motivo = Filho<QLabel>(*p, "motivoPayload");
    EXPECT_EQ(motivo->text(), repositorio.Dito());
    // The page was not shown, so isVisible would be false for any label; isHidden tells whether
    // this one was hidden on purpose.
    EXPECT_FALSE(motivo->isHidden());
    EXPECT_EQ(Filho<QPlainTextEdit>(*p, "memoPayload")->toPlainText(), "");
    EXPECT_TRUE(p->Aplicar());
    // Null means that the key was not written, which differs from an empty text. An ordinary
    // payload block left empty does write "payload_data=", as the format test above expects; doing
    // so here would put an empty payload beside the entry's name.
    EXPECT_TRUE(b.ValorModuloAtual(kM, "payload_data").isNull()) << b.escritas.join(' ').toStdString();
    // Once the user gives a text, it is written like any other, although the entry still cannot be
    // read.
    Filho<QPlainTextEdit>(*p, "memoPayload")->setPlainText("novo");
    EXPECT_TRUE(p->Aplicar());
    EXPECT_EQ(b.ValorModuloAtual(kM, "payload_data"), payload::PayloadParaHex("novo"));
}

// Checks a new subscribe block with its defaults, max_qos 2 and retain_handling 0, then one with
// stored choices.
TEST_F(PaginasMQTT, SubscribeOpensWithItsChoicesAndWritesThem) {
    BlocoFalso novo = Bloco("sub", "int");
    auto p = Pagina(novo);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Filho<QComboBox>(*p, "comboMaxQOS")->currentText(), "2");
    EXPECT_EQ(Filho<QComboBox>(*p, "comboRetainHandling")->currentText(), "Send retained messages");
    // A new block has an empty topic, and the page would refuse to apply without one.
    Filho<QLineEdit>(*p, "editTopic")->setText("c/d");
    // The position in the list is the number stored: index 2 is written as retain_handling=2.
    Filho<QComboBox>(*p, "comboRetainHandling")->setCurrentIndex(2);
    EXPECT_TRUE(p->Aplicar());
    EXPECT_EQ(novo.escritas, Modulo({"topic=c/d", "max_qos=2", "retain_handling=2"}));
    p->grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameMQTT_PropertyEditorSUB.png"));

    // Values other than the defaults, so that a page ignoring what is stored would fail.
    BlocoFalso guardado = Bloco("sub", "int", {{"topic", "x"}, {"max_qos", "0"}, {"retain_handling", "1"}});
    auto g = Pagina(guardado);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Filho<QComboBox>(*g, "comboMaxQOS")->currentIndex(), 0);
    EXPECT_EQ(Filho<QComboBox>(*g, "comboRetainHandling")->currentText(),
              "Send if subscription does not exist");
}

// Only the two well-known ports are tied to a kind of transport: 1883 goes with TCP and 8883 with
// TLS. Any other port is accepted with either.
TEST_F(PaginasMQTT, ClientRefusesAPortThatTheTransportDoesNotUse) {
    struct Caso {
        QString porta, transporte;
        QString aviso; // empty: applied
    };
    // The message names the chosen transport, so two TLS versions are tried with port 1883.
    // Transport 0 is TCP, 1 is TLS 1.0 and 4 is TLS 1.3.
    const std::vector<Caso> casos = {
        {"1883", "4",
         "A porta 1883 é a do MQTT sem TLS, mas o transporte escolhido é TLS 1.3: use a porta 8883 ou o "
         "transporte TCP."},
        {"1883", "1",
         "A porta 1883 é a do MQTT sem TLS, mas o transporte escolhido é TLS 1.0: use a porta 8883 ou o "
         "transporte TCP."},
        {"8883", "0",
         "A porta 8883 é a do MQTT com TLS, mas o transporte escolhido é TCP: use a porta 1883 ou um "
         "transporte "
         "TLS."},
        {"1883", "0", {}},
        {"8883", "3", {}},
        {"8884", "4", {}}, // a broker's own port: the user knows
        {"8884", "0", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.porta + " " + c.transporte).toStdString());
        BlocoFalso b =
            Bloco("client", {}, {{"server", "broker"}, {"port", c.porta}, {"transport", c.transporte}});
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        kit::ConfirmarOuRecusar(*p, b, c.aviso);
    }
    // A client placed now opens on TLS at its port and applies as it is.
    BlocoFalso novo = Bloco("client", {}, {{"server", "broker"}});
    // The defaults have to agree with the port rule, or a client just placed could not be applied
    // without an edit.
    auto p = Pagina(novo);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Filho<QSpinBox>(*p, "editServerPort")->value(), 8883);
    EXPECT_EQ(Filho<QComboBox>(*p, "comboTransport")->currentText(), "TLS 1.3");
    EXPECT_TRUE(p->Aplicar());
}

// Tries each text field in turn with an arrow, which has no Windows-1252 code. The message must
// name the field by its caption, and nothing may be written.
TEST_F(PaginasMQTT, TextsOutsideTheControllersCodePageAreRefusedByField) {
    const QString aviso =
        QString::fromUtf8("Campo %1: o caractere \"→\" não pode ser gravado no equipamento.");
    struct Caso {
        QString tipo, campo, legenda;
    };
    const std::vector<Caso> casos = {
        {"client", "editServer", "Server"},     {"client", "editClientID", "Client ID"},
        {"client", "editUsername", "Username"}, {"client", "editPassword", "Password"},
        {"client", "editTopic", "Will Topic"},  {"client", "editMessage", "Will Message"},
        {"pub", "editTopic", "Topic"},          {"sub", "editTopic", "Topic"},
        {"payload", "memoPayload", "Payload"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo.toStdString());
        // "payload" is not a block kind: it stands for a pub block with the payload format, whose
        // text is in a memo instead of a line edit.
        const bool payload = c.tipo == "payload";
        // One set of values serves all the kinds. The will topic opens the client with its will
        // checked, so the will's topic and message are checked as well, and the accents in the
        // values do have Windows-1252 codes.
        BlocoFalso b = Bloco(payload ? QString("pub") : c.tipo,
                             payload           ? QString("payload")
                             : c.tipo == "pub" ? QString("int")
                                               : QString(),
                             {{"server", "sala-técnica"},
                              {"topic", "prédio/sala"},
                              {"will_topic", "w"},
                              {"will_message", "até logo"},
                              {"payload_data", payload::PayloadParaHex("café")}},
                             {{"CFG_RTCTIME", "0"}, {"CFG_RTCOFFSET", "0"}, {"CFG_COV", "1"}});
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        auto& m = teste::Mensagens();
        // The page must apply before the edit, which proves that the refusal below comes from the
        // arrow alone.
        ASSERT_TRUE(p->Aplicar()) << m.mensagens.join('\n').toStdString(); // accented texts pass
        // Drops the writes of that first, successful apply; otherwise the final check for no
        // writes would fail.
        b.escritas.clear();
        if (payload)
            Filho<QPlainTextEdit>(*p, "memoPayload")->setPlainText(QString::fromUtf8("a→b"));
        else
            Filho<QLineEdit>(*p, c.campo.toLatin1().constData())->setText(QString::fromUtf8("a→b"));
        m.mensagens.clear();
        EXPECT_FALSE(p->Aplicar());
        EXPECT_EQ(m.mensagens, QStringList({aviso.arg(c.legenda)}));
        EXPECT_TRUE(b.escritas.isEmpty());
    }
}
