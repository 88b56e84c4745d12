// The configuration and address dialogs of the four packages, through their exports, headless:
// defaults shown, ranges enforced, values stored into and read from the blocks exactly.

#include "CampoDigitado.h"
#include "KyInterfaceBacnetUdp.h"
#include "KyInterfaceSerialModbusSerial.h"
#include "KyInterfaceUdpModbus.h"
#include "PacoteInterface.h"
#include "PastasUsuario.h"
#include "PortasSeriais.h"
#include "ServicoDialogosTeste.h"
#include "TFormSerialModbusSerialConfig.h"
#include "Transportes.h"

#include <FluxoBytes.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>

using Bytes = std::vector<std::uint8_t>;

namespace {

// Answers the next modal dialog: looks at it, fills it, then presses "Salvar" or "Cancelar".
// Polls the event loop a bounded number of times; the flag tells whether a dialog was there.
struct Resposta : std::enable_shared_from_this<Resposta> {
    std::function<void(QWidget*)> preencher;
    bool salvar = true;
    bool clicar = true; // false: preencher closes the dialog itself
    // Shared with the caller, who reads it once the dialog call has returned, when the Resposta
    // itself may be gone.
    std::shared_ptr<bool> visto = std::make_shared<bool>(false);

    // A modal dialog blocks its caller in an event loop of its own, so the answer has to come from
    // a timer started beforehand. Each try without a dialog books another 1 ms later; when the
    // tries run out, visto stays false and the test reports it.
    void Tentar(int resta) {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr) {
            // The lambda holds a shared pointer to this object, which keeps it alive between tries
            // after the function that made it has returned. That is why a Resposta must be created
            // with make_shared.
            if (resta > 0)
                QTimer::singleShot(1, [eu = shared_from_this(), resta] { eu->Tentar(resta - 1); });
            return;
        }
        *visto = true;
        preencher(w);
        // With clicar false the dialog may already be closed at this point, so no button is
        // pressed.
        if (clicar)
            w->findChild<QPushButton*>(salvar ? "btnSalvar" : "btnCancelar")->click();
    }
};

// The form refuses what `digitar` types first at Salvar, staying open with the address message,
// then takes `certo`. `digitar` types a text into the field and answers what the field shows.
std::shared_ptr<bool> RecusarEDepoisAceitar(std::function<QString(QWidget*, const QString&)> digitar,
                                            const QString& errado, const QString& certo,
                                            teste::ServicoDialogosTeste& mensagens) {
    auto r = std::make_shared<Resposta>();
    // Salvar is pressed twice inside preencher, once for each text, so Tentar must not press it a
    // third time.
    r->clicar = false;
    // The texts and the typing function are kept by value because this function returns before the
    // dialog opens. The message recorder is kept by reference and has to outlive the dialog.
    r->preencher = [digitar = std::move(digitar), errado, certo, &mensagens](QWidget* w) {
        const QString digitado = digitar(w, errado);
        w->findChild<QPushButton*>("btnSalvar")->click();
        EXPECT_TRUE(w->isVisible());
        // The expected message is built from what the field shows, not from what was typed, since
        // a field may cut a long text. The list must hold this message alone, so it has to be
        // empty beforehand.
        EXPECT_EQ(mensagens.mensagens,
                  QStringList{QStringLiteral("Endereço IP inválido: '%1'.").arg(digitado)});
        digitar(w, certo);
        w->findChild<QPushButton*>("btnSalvar")->click();
    };
    // Zero delay only queues the call: it runs once the dialog's event loop starts. This function
    // must therefore be called before the dialog is opened.
    QTimer::singleShot(0, [r] { r->Tentar(200); });
    return r->visto;
}

// Queues one answer for the next dialog and returns at once, so it goes before the call that opens
// the dialog. What preencher captures by reference must live until that call returns. The returned
// flag may be dropped where the dialog's result already proves that it was answered.
std::shared_ptr<bool> Responder(std::function<void(QWidget*)> preencher, bool salvar) {
    auto r = std::make_shared<Resposta>();
    r->preencher = std::move(preencher);
    r->salvar = salvar;
    QTimer::singleShot(0, [r] { r->Tentar(200); });
    return r->visto;
}

// A missing control is reported by its name, but EXPECT does not stop the test: the caller gets
// null back.
template <typename T> T* Controle(QWidget* w, const char* nome) {
    T* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// Gives a test the two dialog exports of one package under plain signatures. Carregado has to be
// checked before either is called, since both pointers come from the loaded package.
struct PacoteDialogos {
    explicit PacoteDialogos(const char* nome) : p(nome) {
        config = p.Funcao<FnShowConfigDialog>(contrato_interface::kShowConfigDialog);
        endereco = p.Funcao<FnShowAddressDialog>(contrato_interface::kShowAddressDialog);
    }
    // The package's default block, copied so that a test can change it; its length is also the
    // only size the package's configuration dialog accepts.
    Bytes Padrao() const {
        const std::string b = p.Bloco();
        return Bytes(b.begin(), b.end());
    }
    // The size goes to the export by address, so the by-value parameter serves as its storage. The
    // null first argument means that the dialog has no parent window.
    bool Config(Bytes& bloco, int tamanho) { return config(nullptr, bloco.data(), &tamanho); }
    PacoteInterface p;
    FnShowConfigDialog config = nullptr;
    FnShowAddressDialog endereco = nullptr;
};

// Widens each character to a two-byte unit, low byte first: "1" becomes 31 00 in hexadecimal. This
// holds for ASCII only. No closing zero is added; the expected blocks are zero filled and supply
// it.
Bytes Utf16(const std::string& s) {
    Bytes b;
    for (char c : s)
        fluxo::EscreverU16LE(b, static_cast<std::uint8_t>(c));
    return b;
}

} // namespace

TEST(DialogoBacnet, ValoresPadraoFaixasEGravacao) {
    PacoteDialogos d("BacnetUdp");
    ASSERT_TRUE(d.p.Carregado()) << d.p.Erro();
    Bytes bloco = d.Padrao();
    // The answer is queued first because Config does not return until the dialog is closed.
    auto visto = Responder(
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Configuração da Interface BACnet/IP"));
            // The whole title fits beside the title bar's buttons.
            EXPECT_GE(w->width(),
                      QFontMetrics(QApplication::font()).horizontalAdvance(w->windowTitle()) + 120);
            auto* timeout = Controle<QSpinBox>(w, "spinTimeout");
            auto* porta = Controle<QSpinBox>(w, "spinPorta");
            auto* retries = Controle<QSpinBox>(w, "spinRetries");
            auto* interface = Controle<QComboBox>(w, "comboInterface");
            EXPECT_EQ(timeout->value(), 3000);
            EXPECT_EQ(porta->value(), 47808);
            EXPECT_EQ(retries->value(), 3);
            EXPECT_EQ(interface->currentText(), QString());
            EXPECT_EQ(timeout->minimum(), 300);
            EXPECT_EQ(timeout->maximum(), 5000);
            EXPECT_EQ(timeout->singleStep(), 50);
            EXPECT_EQ(porta->maximum(), 65535);
            EXPECT_EQ(retries->maximum(), 5);
            EXPECT_TRUE(interface->isEditable());
            // The list was filled on show with the computer's addresses.
            EXPECT_GE(interface->findText(QStringLiteral("127.0.0.1")), 0);
            timeout->setValue(99999); // held at the limit
            EXPECT_EQ(timeout->value(), 5000);
            timeout->setValue(1250);
            porta->setValue(47809);
            retries->setValue(5);
            interface->setEditText(QStringLiteral("127.0.0.1"));
        },
        true);
    EXPECT_TRUE(d.Config(bloco, 136));
    EXPECT_TRUE(*visto);
    // The expected bytes: 1250 is 0x04E2, stored as E2 04 00 00; 47809 is 0xBAC1, stored as C1 BA
    // at offset 4; the retries are at 6. Byte 7 belongs to no field and stays zero, and the text
    // starts at 8.
    Bytes esperado(136, 0);
    fluxo::GravarU32LE(esperado.data(), 1250);
    fluxo::GravarU16LE(esperado.data() + 4, 47809);
    esperado[6] = 5;
    const Bytes texto = Utf16("127.0.0.1");
    std::copy(texto.begin(), texto.end(), esperado.begin() + 8);
    EXPECT_EQ(bloco, esperado);

    // Loaded back, the same values show; cancelled, the block stays as it was.
    auto visto2 = Responder(
        [](QWidget* w) {
            EXPECT_EQ(Controle<QSpinBox>(w, "spinTimeout")->value(), 1250);
            EXPECT_EQ(Controle<QSpinBox>(w, "spinPorta")->value(), 47809);
            EXPECT_EQ(Controle<QSpinBox>(w, "spinRetries")->value(), 5);
            EXPECT_EQ(Controle<QComboBox>(w, "comboInterface")->currentText(), QStringLiteral("127.0.0.1"));
            // Changed on purpose before cancelling: if a cancelled dialog stored its values, byte
            // 6 would turn from 5 to 0.
            Controle<QSpinBox>(w, "spinRetries")->setValue(0);
        },
        false);
    EXPECT_FALSE(d.Config(bloco, 136));
    EXPECT_TRUE(*visto2);
    EXPECT_EQ(bloco, esperado);
}

// The mend: a block of the wrong size is neither shown nor stored, and answers false.
TEST(DialogosInterface, TamanhoErradoNaoMostraNemGrava) {
    for (const char* nome : teste::kTransportes) {
        PacoteDialogos d(nome);
        ASSERT_TRUE(d.p.Carregado()) << d.p.Erro();
        const int tamanho = static_cast<int>(d.Padrao().size());
        // Larger than any of the four blocks, so a call with one byte too many still points at
        // valid memory. The 0x5A filling makes a stray write visible.
        Bytes bloco(200, 0x5A);
        const Bytes antes = bloco;
        // No answer is queued for these three calls, so they have to return without opening a
        // dialog; one that opened would have nobody to close it.
        EXPECT_FALSE(d.Config(bloco, tamanho - 1)) << nome;
        EXPECT_FALSE(d.Config(bloco, tamanho + 1)) << nome;
        EXPECT_FALSE(d.config(nullptr, bloco.data(), nullptr)) << nome;
        EXPECT_EQ(bloco, antes) << nome;
        // A null block shows the dialog and only says whether it was confirmed.
        auto visto = Responder([](QWidget*) {}, true);
        EXPECT_TRUE(d.config(nullptr, nullptr, nullptr)) << nome;
        EXPECT_TRUE(*visto) << nome;
    }
}

TEST(DialogoUdpModbus, ValoresPadraoFaixasEGravacao) {
    PacoteDialogos d("UdpModbus");
    ASSERT_TRUE(d.p.Carregado());
    Bytes bloco = d.Padrao();
    Responder(
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Configuração da Interface Modbus UDP"));
            auto* timeout = Controle<QSpinBox>(w, "spinTimeout");
            auto* porta = Controle<QSpinBox>(w, "spinPorta");
            EXPECT_EQ(timeout->value(), 500);
            EXPECT_EQ(porta->value(), 502);
            EXPECT_EQ(timeout->minimum(), 100);
            EXPECT_EQ(timeout->maximum(), 5000);
            EXPECT_EQ(porta->minimum(), 0);
            EXPECT_EQ(porta->maximum(), 65535);
            timeout->setValue(50); // held at the limit
            EXPECT_EQ(timeout->value(), 100);
            timeout->setValue(2000);
            porta->setValue(0);
            auto* interface = Controle<QComboBox>(w, "comboInterface");
            EXPECT_TRUE(interface->isEditable());
            EXPECT_GE(interface->findText(QStringLiteral("127.0.0.1")), 0);
            interface->setEditText(QStringLiteral("127.0.0.1"));
        },
        true);
    EXPECT_TRUE(d.Config(bloco, 136));
    // Here the text follows the port directly, at offset 6 and not at 8 as in the BACnet block.
    // Port 0 is a permitted value and leaves bytes 4 and 5 zero.
    Bytes esperado(136, 0);
    fluxo::GravarU32LE(esperado.data(), 2000);
    const Bytes texto = Utf16("127.0.0.1");
    std::copy(texto.begin(), texto.end(), esperado.begin() + 6);
    EXPECT_EQ(bloco, esperado);
}

TEST(DialogoGateway, ValoresPadraoFaixasEGravacaoSemTocarOEnchimento) {
    PacoteDialogos d("GatewayModbusTcp");
    ASSERT_TRUE(d.p.Carregado());
    Bytes bloco = d.Padrao();
    // These five positions lie between and after the fields: timeout at 0 to 3, port at 4 and 5,
    // gateway at 8 to 11, the check box at 12. Marked with 0xAA, they must come back unchanged
    // after saving.
    for (std::size_t i : {6, 7, 13, 14, 15})
        bloco[i] = 0xAA;
    Responder(
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Interface Modbus TCP Gateway"));
            auto* timeout = Controle<QSpinBox>(w, "spinTimeout");
            EXPECT_EQ(timeout->value(), 3000);
            EXPECT_EQ(timeout->minimum(), 500);
            EXPECT_EQ(timeout->maximum(), 30000);
            EXPECT_EQ(Controle<QSpinBox>(w, "spinPorta")->value(), 502);
            EXPECT_EQ(Controle<QLineEdit>(w, "editGateway")->text(), QStringLiteral("0.0.0.0"));
            EXPECT_FALSE(Controle<QCheckBox>(w, "checkManter")->isChecked());
            timeout->setValue(12000);
            Controle<QSpinBox>(w, "spinPorta")->setValue(1502);
            Controle<QLineEdit>(w, "editGateway")->setText(QStringLiteral("192.168.10.20"));
            Controle<QCheckBox>(w, "checkManter")->setChecked(true);
        },
        true);
    EXPECT_TRUE(d.Config(bloco, 16));
    EXPECT_EQ(bloco,
              (Bytes{0xE0, 0x2E, 0, 0, 0xDE, 0x05, 0xAA, 0xAA, 20, 10, 168, 192, 1, 0xAA, 0xAA, 0xAA}));
}

TEST(DialogoSerial, ListasEGravacao) {
    PastasUsuario pastas; // the port map read is this test's, not the machine user's
    ASSERT_TRUE(pastas.Valida());
    PacoteDialogos d("SerialModbus");
    ASSERT_TRUE(d.p.Carregado());
    Bytes bloco = d.Padrao();
    fluxo::GravarU32LE(bloco.data(), 3);        // COM3
    fluxo::GravarU32LE(bloco.data() + 4, 4800); // no item for it
    Responder(
        [](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Configuração da Interface Modbus RTU"));
            auto* porta = Controle<QComboBox>(w, "comboPorta");
            auto* baud = Controle<QComboBox>(w, "comboBaud");
            EXPECT_EQ(porta->count(), 16);
            EXPECT_EQ(porta->currentText(), QStringLiteral("COM3"));
            // A speed that is not in the list leaves the box without a selection, instead of
            // falling on some item that the user never chose.
            EXPECT_EQ(baud->currentIndex(), -1);
            EXPECT_EQ(Controle<QComboBox>(w, "comboParidade")->currentText(), QStringLiteral("Nenhuma"));
            EXPECT_EQ(Controle<QComboBox>(w, "comboStopBits")->currentText(), QStringLiteral("1"));
            auto* timeout = Controle<QSpinBox>(w, "spinTimeout");
            EXPECT_EQ(timeout->value(), 500);
            EXPECT_EQ(timeout->minimum(), 100);
            EXPECT_EQ(timeout->maximum(), 5000);
            // The port list starts at COM1, so index 15 is COM16 and is stored as 16. Parity is
            // stored as its index, while the stop bits item at index 1 is stored as 2.
            porta->setCurrentIndex(15);
            Controle<QComboBox>(w, "comboParidade")->setCurrentIndex(2);
            Controle<QComboBox>(w, "comboStopBits")->setCurrentIndex(1);
            timeout->setValue(1000);
        },
        true);
    EXPECT_TRUE(d.Config(bloco, 20));
    // The second number is still 4800, 0x12C0: saving with no speed selected keeps the one in the
    // block. The last is the timeout, 1000 or 0x03E8.
    EXPECT_EQ(bloco, (Bytes{16, 0, 0, 0, 0xC0, 0x12, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0xE8, 0x03, 0, 0}));

    // A chosen speed is stored.
    Responder([](QWidget* w) { Controle<QComboBox>(w, "comboBaud")->setCurrentIndex(4); }, true);
    EXPECT_TRUE(d.Config(bloco, 20));
    EXPECT_EQ(fluxo::LerU32LE(bloco.data() + 4), 115200u);
}

// ---- bounded number fields

namespace {

// A number field of a transport's dialog: where the block keeps it (-1: the address dialog's
// answer), its limits, a number typed over them, one under them, one within.
struct CampoLimitado {
    const char* pacote;
    const char* campo;
    int offset;
    int bytes;
    int minimo, maximo;
    // The two values outside the limits are texts because they are typed as keys; a number set
    // directly would be limited before the typing path was tried.
    const char* acima;
    const char* abaixo;
    int dentro;
};

// Rows with offset -1 have no place in the block, so their width is 0 and the result is read from
// the address instead. 4194303 is 2 to the 22nd minus 1, the top of BACnet's 22-bit instance
// number.
const CampoLimitado kCamposLimitados[] = {
    {"BacnetUdp", "spinTimeout", 0, 4, 300, 5000, "6000", "50", 1234},
    {"BacnetUdp", "spinPorta", 4, 2, 0, 65535, "70000", "-1", 47809},
    {"BacnetUdp", "spinRetries", 6, 1, 0, 5, "9", "-3", 4},
    {"UdpModbus", "spinTimeout", 0, 4, 100, 5000, "9999", "50", 4999},
    {"UdpModbus", "spinPorta", 4, 2, 0, 65535, "99999", "-7", 1502},
    {"GatewayModbusTcp", "spinPorta", 4, 2, 0, 65535, "70000", "-1", 1502},
    {"GatewayModbusTcp", "spinTimeout", 0, 4, 500, 30000, "99999", "60", 12000},
    {"SerialModbus", "spinTimeout", 16, 4, 100, 5000, "6000", "50", 1000},
    {"BacnetUdp", "spinEndereco", -1, 0, 1, 4194303, "99999999", "0", 77},
    {"GatewayModbusTcp", "spinEndereco", -1, 0, 1, 255, "2550", "0", 17},
    {"SerialModbus", "spinEndereco", -1, 0, 1, 255, "999", "0", 247},
};

// Builds the number from its highest byte down: with DE 05 in the block, v is first 5 and then
// 0x05DE, which is 1502. One function thus reads fields of one, two and four bytes.
std::uint32_t LerCampo(const Bytes& bloco, int offset, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | bloco[static_cast<std::size_t>(offset + i)];
    return v;
}

} // namespace

// Every number field of the transports' dialogs takes any number typed and holds it cropped to its
// limits once left, or when Enter saves the dialog from inside it; the block then holds that.
TEST(DialogosInterface, NumerosDigitadosCortadosAosLimites) {
    for (const CampoLimitado& c : kCamposLimitados) {
        PacoteDialogos d(c.pacote);
        ASSERT_TRUE(d.p.Carregado()) << c.pacote;
        const struct {
            QString digitado;
            int valor;
        } entradas[] = {{QString::fromLatin1(c.acima), c.maximo},
                        {QString::fromLatin1(c.abaixo), c.minimo},
                        {QString::number(c.dentro), c.dentro}};
        // Each typed text gets two dialogs of its own, one left by focus and one ended with Enter,
        // because the two ways may take the text over at different moments.
        for (const auto& e : entradas)
            for (const bool enter : {false, true}) {
                SCOPED_TRACE(std::string(c.pacote) + " " + c.campo + " typed " + e.digitado.toStdString() +
                             (enter ? " then Enter" : " then left"));
                auto r = std::make_shared<Resposta>();
                // Enter closes the dialog by itself, so the button is pressed only where the field
                // was just left.
                r->clicar = !enter;
                // Capturing by reference is enough here: the dialog opens and closes within this
                // round, while e, enter and c are still alive.
                r->preencher = [&](QWidget* w) {
                    auto* campo = Controle<QSpinBox>(w, c.campo);
                    ASSERT_NE(campo, nullptr);
                    teste::Digitar(campo, e.digitado);
                    if (enter)
                        QTest::keyClick(teste::LinhaDoCampo(campo), Qt::Key_Return);
                    else
                        teste::Sair(campo);
                    EXPECT_EQ(campo->value(), e.valor);
                };
                QTimer::singleShot(0, [r] { r->Tentar(200); });
                if (c.offset < 0) {
                    // 10 lies within the limits of the three address fields and equals none of the
                    // expected results, so an address that was never written would be noticed.
                    unsigned endereco = 10;
                    EXPECT_TRUE(d.endereco(nullptr, &endereco));
                    EXPECT_EQ(endereco, static_cast<unsigned>(e.valor));
                } else {
                    Bytes bloco = d.Padrao();
                    EXPECT_TRUE(d.Config(bloco, static_cast<int>(bloco.size())));
                    EXPECT_EQ(LerCampo(bloco, c.offset, c.bytes), static_cast<std::uint32_t>(e.valor));
                }
                EXPECT_TRUE(*r->visto);
            }
    }
}

// ---- address dialogs

namespace {
// The address the dialog must show on opening, the limits of its field, and the address saved in
// its place.
struct CasoEndereco {
    const char* pacote;
    unsigned inicial;
    int minimo, maximo;
    unsigned novo;
};
} // namespace

TEST(DialogosInterface, EnderecoEmSpin) {
    // UdpModbus has no row because its address is an IPv4 text, tested on its own below. The
    // starting and new values sit at or near the limits, such as 4194302, one under the top, and
    // both 255 and 1 as saved values.
    const CasoEndereco casos[] = {
        {"BacnetUdp", 4194302, 1, 4194303, 77},
        {"GatewayModbusTcp", 17, 1, 255, 255},
        {"SerialModbus", 247, 1, 255, 1},
    };
    for (const CasoEndereco& c : casos) {
        PacoteDialogos d(c.pacote);
        ASSERT_TRUE(d.p.Carregado()) << c.pacote;
        unsigned endereco = c.inicial;
        Responder(
            [&](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("Configurações de endereçamento"));
                auto* spin = w->findChild<QSpinBox*>();
                // A failing ASSERT leaves only this lambda; Tentar still presses the button
                // afterwards, so the dialog closes and the test goes on.
                ASSERT_NE(spin, nullptr);
                EXPECT_EQ(spin->value(), static_cast<int>(c.inicial));
                EXPECT_EQ(spin->minimum(), c.minimo);
                EXPECT_EQ(spin->maximum(), c.maximo);
                spin->setValue(static_cast<int>(c.novo));
            },
            true);
        EXPECT_TRUE(d.endereco(nullptr, &endereco)) << c.pacote;
        EXPECT_EQ(endereco, c.novo) << c.pacote;
        // Cancelled after a change: false, and the caller's address is untouched.
        Responder([&](QWidget* w) { w->findChild<QSpinBox*>()->setValue(c.minimo + 1); }, false);
        EXPECT_FALSE(d.endereco(nullptr, &endereco)) << c.pacote;
        EXPECT_EQ(endereco, c.novo) << c.pacote;
        // With nowhere to put an address the export answers false without a dialog; no answer is
        // queued for one.
        EXPECT_FALSE(d.endereco(nullptr, nullptr));
    }
}

TEST(DialogosInterface, EnderecoIPv4) {
    PacoteDialogos d("UdpModbus");
    ASSERT_TRUE(d.p.Carregado());
    // The address is a number whose highest byte is the first part: 0xC0 is 192, 0xA8 is 168, 0x0A
    // is 10 and 0x01 is 1.
    unsigned endereco = 0xC0A80A01;
    Responder(
        [](QWidget* w) {
            auto* ip = Controle<QLineEdit>(w, "editEndereco");
            EXPECT_TRUE(ip->isEnabled());
            EXPECT_EQ(ip->text(), QStringLiteral("192.168.10.1"));
            ip->setText(QStringLiteral("10.1.2.3"));
        },
        true);
    EXPECT_TRUE(d.endereco(nullptr, &endereco));
    EXPECT_EQ(endereco, 0x0A010203u);
    Responder([](QWidget* w) { Controle<QLineEdit>(w, "editEndereco")->setText(QStringLiteral("1.1.1.1")); },
              false);
    EXPECT_FALSE(d.endereco(nullptr, &endereco));
    EXPECT_EQ(endereco, 0x0A010203u);

    // No address yet: the field opens empty.
    endereco = 0;
    // The flag is kept here because the check of the empty field sits inside the lambda and would
    // be skipped silently if no dialog came up.
    auto visto = Responder(
        [](QWidget* w) {
            auto* ip = Controle<QLineEdit>(w, "editEndereco");
            EXPECT_EQ(ip->text(), QString());
            ip->setText(QStringLiteral("10.0.0.9"));
        },
        true);
    EXPECT_TRUE(d.endereco(nullptr, &endereco));
    EXPECT_TRUE(*visto);
    EXPECT_EQ(endereco, 0x0A000009u);
}

// An address field that holds no complete address keeps its form open with a message; the
// block or the caller's address gets what the user typed once it is whole.
TEST(DialogosInterface, EnderecoIPv4IncompletoOuInvalidoRecusado) {
    // One field of each kind: the gateway is saved into the configuration block, the UDP address
    // goes to the caller's variable. The flag chooses which export opens the dialog and where the
    // result is read.
    const struct {
        const char* pacote;
        const char* campo;
        bool configuracao;
    } dialogos[] = {{"GatewayModbusTcp", "editGateway", true}, {"UdpModbus", "editEndereco", false}};
    for (const auto& c : dialogos) {
        // Three ways to be incomplete: a part missing, a part over 255, and nothing at all. The
        // empty text is refused here, although the UDP dialog itself opens empty when there is no
        // address yet.
        for (const char* errado : {"192.168.1", "999.1.1.1", ""}) {
            SCOPED_TRACE(std::string(c.pacote) + " '" + errado + "'");
            PacoteDialogos d(c.pacote);
            ASSERT_TRUE(d.p.Carregado());
            // Fetched again in each round, because the checks need a list that holds this round's
            // message and no other.
            teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
            const auto visto = RecusarEDepoisAceitar(
                [campo = c.campo](QWidget* w, const QString& texto) {
                    Controle<QLineEdit>(w, campo)->setText(texto);
                    return texto;
                },
                QString::fromLatin1(errado), QStringLiteral("10.1.2.3"), mensagens);
            if (c.configuracao) {
                Bytes bloco = d.Padrao();
                // Only the gateway row comes this way, so its block size, 16, can be written out;
                // its address field is at offset 8.
                EXPECT_TRUE(d.Config(bloco, 16));
                EXPECT_EQ(fluxo::LerU32LE(bloco.data() + 8), 0x0A010203u);
            } else {
                unsigned endereco = 0xC0A80A01;
                EXPECT_TRUE(d.endereco(nullptr, &endereco));
                EXPECT_EQ(endereco, 0x0A010203u);
            }
            EXPECT_TRUE(*visto);
            // One message in total: the refused text brought it, and the accepted one added none.
            EXPECT_EQ(mensagens.mensagens.size(), 1);
        }
    }
}

// The local interface of the network transports is empty (every interface) or a whole address: any
// other text keeps the form open with the address fields' message, and a text too long for the
// block's field never reaches it. An address is stored in its plain form.
TEST(DialogosInterface, InterfaceLocalQueNaoEEnderecoRecusada) {
    const struct {
        const char* pacote;
        std::size_t caracteres; // of the block's field
        // Each package's own reader is used, since the text begins at different offsets in the two
        // blocks. A lambda that captures nothing converts to this plain function pointer.
        std::string (*ler)(const Bytes&);
    } pacotes[] = {
        {"UdpModbus", 64, [](const Bytes& b) { return udpmodbus::LerBloco(b.data()).Interface; }},
        {"BacnetUdp", 63, [](const Bytes& b) { return bacnetudp::LerBloco(b.data()).Interface; }},
    };
    // Longer than both fields, so the box must cut it: 64 characters remain for UdpModbus and 63
    // for BacnetUdp.
    const std::string longo(80, '9');
    for (const auto& c : pacotes) {
        for (const std::string& errado : {std::string("192.168.1"), std::string("999.1.1.1"),
                                          std::string("eth0"), std::string("1.2.3.4.5"), longo}) {
            SCOPED_TRACE(std::string(c.pacote) + " '" + errado + "'");
            PacoteDialogos d(c.pacote);
            ASSERT_TRUE(d.p.Carregado());
            teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
            const auto visto = RecusarEDepoisAceitar(
                [&](QWidget* w, const QString& texto) {
                    auto* interface = Controle<QComboBox>(w, "comboInterface");
                    interface->setEditText(texto);
                    const QString digitado = interface->currentText();
                    // This function runs once with the wrong text and once with the right one; the
                    // length is checked for the wrong one only. "eth0" keeps its 4 characters, and
                    // the 80 nines are cut to the field's size.
                    if (texto == QString::fromStdString(errado)) {
                        EXPECT_EQ(static_cast<std::size_t>(digitado.size()),
                                  std::min(errado.size(), c.caracteres));
                    }
                    return digitado;
                },
                QString::fromStdString(errado), QStringLiteral(" 010.001.2.3 "), mensagens);
            Bytes bloco = d.Padrao();
            EXPECT_TRUE(d.Config(bloco, 136));
            EXPECT_TRUE(*visto);
            EXPECT_EQ(c.ler(bloco), "10.1.2.3");
            EXPECT_EQ(mensagens.mensagens.size(), 1);
        }
        // Empty: every interface, as the defaults have it.
        PacoteDialogos d(c.pacote);
        Bytes bloco = d.Padrao();
        // Kept for comparison: two spaces count as an empty interface, so saving must give back
        // the default block byte for byte, with no space stored in it.
        const Bytes padrao = bloco;
        Responder(
            [](QWidget* w) { Controle<QComboBox>(w, "comboInterface")->setEditText(QStringLiteral("  ")); },
            true);
        EXPECT_TRUE(d.Config(bloco, 136));
        EXPECT_EQ(bloco, padrao);
    }
}

// "Salvar" is the default button (Enter); Escape cancels.
TEST(DialogosInterface, EnterSalvaEscapeCancela) {
    PacoteDialogos d("BacnetUdp");
    ASSERT_TRUE(d.p.Carregado());
    for (const auto& [tecla, confirma] :
         {std::pair{Qt::Key_Return, true}, std::pair{Qt::Key_Escape, false}}) {
        unsigned endereco = 10;
        auto r = std::make_shared<Resposta>();
        // The name is captured through a copy because C++17 does not let a lambda capture a
        // structured binding directly.
        r->preencher = [tecla = tecla](QWidget* w) {
            auto* spin = w->findChild<QSpinBox*>();
            spin->setValue(20);
            // The key goes to the dialog itself and not to the number field, so this tests the
            // default button and Escape, apart from how the field handles keys.
            QTest::keyClick(w, tecla);
        };
        r->clicar = false;
        QTimer::singleShot(0, [r] { r->Tentar(200); });
        EXPECT_EQ(d.endereco(nullptr, &endereco), confirma);
        EXPECT_TRUE(*r->visto);
        // The field was set to 20 in both cases, so 10 after Escape shows that the change was
        // thrown away.
        EXPECT_EQ(endereco, confirma ? 20u : 10u);
    }
}

// ---- the serial devices of the machine

namespace {

// A pseudo-terminal standing in for a serial device; closed with the object.
struct Terminal {
    // The path is set only when each step succeeds: opening the master side, granting access,
    // unlocking, and reading the other side's name. After a failure it stays empty, which the test
    // checks. O_NOCTTY keeps the terminal from becoming the process's controlling one.
    Terminal() {
        fd = ::posix_openpt(O_RDWR | O_NOCTTY);
        char nome[128];
        if (fd >= 0 && ::grantpt(fd) == 0 && ::unlockpt(fd) == 0 && ::ptsname_r(fd, nome, sizeof nome) == 0)
            caminho = nome;
    }
    // The descriptor is closed even when a later step of the constructor failed. Closing the
    // master ends the terminal, so the object must live as long as links to its path are in use.
    ~Terminal() {
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
    std::string caminho;
};

} // namespace

TEST(DialogoSerial, DispositivosDaMaquinaENumeroDaPorta) {
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    // The test stores port choices further down; the temporary user folders keep them out of the
    // real user's settings.
    PastasUsuario pastas;
    ASSERT_TRUE(pastas.Valida());
    const std::filesystem::path dev = raiz.filePath("dev").toStdString();
    const std::filesystem::path porId = raiz.filePath("by-id").toStdString();
    std::filesystem::create_directories(dev);
    std::filesystem::create_directories(porId);
    Terminal usb, acm;
    ASSERT_FALSE(usb.caminho.empty());
    ASSERT_FALSE(acm.caminho.empty());
    const std::string estavel = (porId / "usb-Adaptador_RS485_A1-if00-port0").string();
    const std::string ttyAcm = (dev / "ttyACM0").string();
    // This terminal gets two names, the stable one here and ttyUSB0 next. The listing has to
    // return it once, under the stable one.
    std::filesystem::create_symlink(usb.caminho, estavel);
    std::filesystem::create_symlink(usb.caminho, dev / "ttyUSB0"); // reached by its stable name
    std::filesystem::create_symlink(acm.caminho, ttyAcm);
    std::filesystem::create_symlink(acm.caminho, dev / "ttyS0"); // no UART behind it
    // Points at a working terminal under a name that no serial device has, so it must be left out
    // because of its name.
    std::filesystem::create_symlink(acm.caminho, dev / "sda");

    std::vector<std::string> achados;
    for (const auto& p : serialmodbus::PortasSeriais::Listar(dev, porId))
        achados.push_back(p.Caminho);
    // Two of the five links remain. The order of the listing is not part of what is tested.
    EXPECT_THAT(achados, testing::UnorderedElementsAre(estavel, ttyAcm));

    // COM3 stands for the adapter's stable name: the dialog shows it among the devices.
    ASSERT_TRUE(serialmodbus::PortasSeriais::Gravar(3, estavel));
    Bytes bloco(serialmodbus::kTamanhoBloco);
    serialmodbus::EscreverBloco(serialmodbus::Configuracao{}, bloco.data());
    fluxo::GravarU32LE(bloco.data(), 3);
    {
        // The form is built directly because the package's export has no parameter for the
        // directories to search. It is never shown, only loaded, changed and saved by calls.
        serialmodbus::TFormSerialModbusSerialConfig f(nullptr, dev, porId);
        f.Carregar(bloco.data());
        auto* dispositivo = Controle<QComboBox>(&f, "comboDispositivo");
        EXPECT_EQ(dispositivo->count(), 2);
        EXPECT_EQ(dispositivo->currentText().toStdString(), estavel);
        // isHidden is asked rather than isVisible: on a form that was never shown, isVisible is
        // false for every control and would prove nothing.
        EXPECT_TRUE(Controle<QLabel>(&f, "labelAviso")->isHidden());
        // The user picks the other device: the block keeps its number, the settings the device.
        dispositivo->setCurrentIndex(dispositivo->findText(QString::fromStdString(ttyAcm)));
        f.accept();
        f.Salvar(bloco.data());
    }
    EXPECT_EQ(fluxo::LerU32LE(bloco.data()), 3u);
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(3), ttyAcm);
    // A port with no stored choice falls back to the device numbered one lower: COM4 gives ttyS3,
    // and COM1 gives ttyS0.
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(4), "/dev/ttyS3"); // nobody chose one

    // The device is gone: the dialog says which port and which device.
    std::filesystem::remove(ttyAcm);
    {
        // A new form searches the directories again. The block still says COM3 and the settings
        // still name the ttyACM0 link, which no longer exists.
        serialmodbus::TFormSerialModbusSerialConfig f(nullptr, dev, porId);
        f.Carregar(bloco.data());
        auto* aviso = Controle<QLabel>(&f, "labelAviso");
        EXPECT_FALSE(aviso->isHidden());
        EXPECT_EQ(aviso->text().toStdString(), "A porta COM3 (" + ttyAcm + ") não existe.");
        // Another port number shows its own device.
        Controle<QComboBox>(&f, "comboPorta")->setCurrentIndex(0);
        EXPECT_EQ(Controle<QComboBox>(&f, "comboDispositivo")->currentText(), QStringLiteral("/dev/ttyS0"));
    }
}
