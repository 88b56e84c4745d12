// The HTTP POST page offscreen, created through the package: what it opens with, its checks in
// order with the field each one points at, what Aplicar writes, and credentials never shown.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>

#include <functional>
#include <memory>

#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "DelegadoSenha.h"
#include "Filho.h"
#include "ModuloWEBS.h"
#include "PacoteModuloTeste.h"
#include "PaginaLocal.h"
#include "Payload.h"
#include "RepositorioComGrande.h"
#include "ServicoDialogosTeste.h"

using kit::BlocoFalso;

namespace {

// The same text as webs::kId; values stored under another name would not be found by the page.
const QString kW = QStringLiteral("webs");

// A block as placed, then the given module values.
BlocoFalso Bloco(const std::vector<std::pair<QString, QString>>& valores = {}) {
    BlocoFalso b;
    b.Padrao(kW, "type", "http_post");
    webs::EscreverValoresPadrao(b);
    b.Param("CFG_RTCTIME", "0").Param("CFG_RTCOFFSET", "0");
    for (const auto& [k, v] : valores)
        b.ValorModulo(kW, k, v);
    // The defaults were recorded as writes too; clearing the record leaves in `escritas` only what
    // the page writes.
    b.escritas.clear();
    return b;
}

// The result is null when the page cannot load the block's values, so tests check it before use.
std::unique_ptr<TFrameModuloGenerico> Pagina(BlocoFalso& b) {
    return kit::PacoteDe("WebServicos").Pagina(b);
}

using kit::Filho;

// Expects a page at another method: the change to index 1 is what makes the page create the
// Username and Password rows, whose value cells are then filled. Before that change the items do
// not exist and item() would return null.
void Basic(QWidget& p, const QString& usuario, const QString& senha) {
    Filho<QComboBox>(p, "comboAutenticacao")->setCurrentIndex(1);
    auto* lista = Filho<QTableWidget>(p, "listaParametrosAuth");
    lista->item(0, 1)->setText(usuario);
    lista->item(1, 1)->setText(senha);
}

class PaginaWEBS : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

// A new block has neither URL nor payload, yet only the URL message is expected, which shows that
// Aplicar stops at its first failed check and writes nothing.
TEST_F(PaginaWEBS, NewBlockOpensWithItsDefaultsAndStopsAtTheUrl) {
    BlocoFalso b = Bloco();
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    p->show();
    EXPECT_EQ(p->objectName(), "TFrPropertyEditorWEBS_POST");
    EXPECT_EQ(Filho<QTabWidget>(*p, "pageControl")->currentIndex(), 0);
    EXPECT_EQ(Filho<QLineEdit>(*p, "editURL")->text(), "");
    EXPECT_EQ(Filho<QComboBox>(*p, "comboTransporte")->currentText(), "TLS 1.3");
    EXPECT_EQ(Filho<QComboBox>(*p, "comboTransporte")->count(), 5);
    EXPECT_EQ(Filho<QComboBox>(*p, "comboAutenticacao")->currentText(), "Nenhuma");
    EXPECT_EQ(Filho<QTableWidget>(*p, "listaParametrosAuth")->rowCount(), 0);
    EXPECT_EQ(Filho<QLineEdit>(*p, "editContentType")->text(), "application/json");
    EXPECT_EQ(Filho<QPlainTextEdit>(*p, "memoHeadersAdicionais")->toPlainText(), "");
    EXPECT_EQ(Filho<QPlainTextEdit>(*p, "memoPayload")->toPlainText(), "");
    auto& m = teste::Mensagens();
    EXPECT_FALSE(p->Aplicar());
    EXPECT_EQ(m.mensagens, QStringList{"Campo 'URL' não pode ficar vazio!"});
    EXPECT_TRUE(b.escritas.isEmpty());
    p->grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrPropertyEditorWEBS_POST_HTTP.png"));
    Filho<QTabWidget>(*p, "pageControl")->setCurrentIndex(1);
    p->grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrPropertyEditorWEBS_POST_Escrita.png"));
}

// Each case spoils one field that its check looks at while the checks before it pass, so the
// message can come from that check alone.
TEST_F(PaginaWEBS, ChecksInOrderPointAtTheirFieldAndWriteNothing) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<QString, QString>> valores;
        std::function<void(QWidget&)> editar;
        QString aviso;
        const char* foco; // null: the focus stays
    };
    // The two values the defaults leave blank. An http URL clashes with the default TLS 1.3, but
    // the scheme is checked last in Aplicar, so each case here is refused before reaching it.
    const std::vector<std::pair<QString, QString>> pronto = {{"URL", "http://h"}, {"payload_data", "7B7D"}};
    auto com = [&](std::vector<std::pair<QString, QString>> v) {
        v.insert(v.begin(), pronto.begin(), pronto.end());
        return v;
    };
    const std::vector<Caso> casos = {
        {"url em branco", com({{"URL", "  "}}), {}, "Campo 'URL' não pode ficar vazio!", "editURL"},
        {"transporte fora da lista",
         com({{"TRANSPORT", "7"}}),
         {},
         "Necessário selecionar valor no campo 'Transporte'",
         "comboTransporte"},
        {"método fora da lista",
         com({{"AUTH_TYPE", "5"}}),
         {},
         "Necessário selecionar valor no campo 'Método de autenticação'",
         "comboAutenticacao"},
        {"content-type em branco",
         com({{"CONTENT_TYPE", " "}}),
         {},
         "Campo 'Content-type' não pode ficar vazio!",
         "editContentType"},
        {"usuário vazio", pronto, [](QWidget& p) { Basic(p, " ", "s"); },
         "Necessário informar o valor de Username no campo 'Parâmetros de autenticação'", nullptr},
        {"senha vazia", pronto, [](QWidget& p) { Basic(p, "ana", ""); },
         "Necessário informar o valor de Password no campo 'Parâmetros de autenticação'", nullptr},
        {"payload em branco",
         com({{"payload_data", "200D0A20"}}),
         {},
         "Campo 'Payload' não pode ficar vazio!",
         "memoPayload"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoFalso b = Bloco(c.valores);
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        p->show();
        if (c.editar)
            c.editar(*p);
        // The focus is parked on a field that no check points at, so a case with a null `foco`
        // shows it was not moved and the others show it was.
        Filho<QWidget>(*p, "editStartOffset")->setFocus();
        auto& m = teste::Mensagens();
        EXPECT_FALSE(p->Aplicar());
        EXPECT_EQ(m.mensagens, QStringList{c.aviso});
        EXPECT_TRUE(b.escritas.isEmpty());
        // focusWidget() gives the child on which setFocus was last called, so the comparison needs
        // no active window.
        EXPECT_EQ(p->focusWidget(), c.foco != nullptr ? p->findChild<QWidget*>(c.foco)
                                                      : p->findChild<QWidget*>("editStartOffset"));
    }
}

// A round trip: the page is edited and applied, the writes are compared in their exact order, and
// a second page is opened on the same block.
TEST_F(PaginaWEBS, WritesEveryValueInOrderAndReadsThemBack) {
    BlocoFalso b = Bloco({{"URL", "https://h/api"}, {"TRANSPORT", "1"}});
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Filho<QComboBox>(*p, "comboTransporte")->currentText(), "TLS 1.0");
    // The '=' inside the password checks that reading back splits a line at the first '=' only.
    Basic(*p, "ana", "s=3");
    Filho<QPlainTextEdit>(*p, "memoHeadersAdicionais")->setPlainText("X-A: 1\nX-B: 2");
    Filho<QPlainTextEdit>(*p, "memoPayload")->setPlainText(QString::fromUtf8("{\"t\": 'ç'}\nfim"));
    Filho<QTimeEdit>(*p, "editRTCTime")->setTime(QTime(1, 30));
    Filho<QSpinBox>(*p, "editStartOffset")->setValue(15);
    EXPECT_TRUE(p->Aplicar());
    // The memo is given a bare line feed while the expectation is made from CRLF text, so the test
    // holds only if both come to the same stored hex.
    const QString hex = payload::PayloadParaHex(QString::fromUtf8("{\"t\": 'ç'}\r\nfim"));
    // The two timing values come last and are recorded as "param" because they go through
    // SetValorParam and not under the module; 01:30 is written as 90.
    EXPECT_EQ(b.escritas,
              QStringList({"webs.URL=https://h/api", "webs.TRANSPORT=1", "webs.AUTH_TYPE=1",
                           "webs.AUTH_PARAMS=Username=ana\r\nPassword=s=3\r\n",
                           "webs.CONTENT_TYPE=application/json", "webs.HEADERS=X-A: 1\r\nX-B: 2",
                           "webs.payload_data=" + hex, "param CFG_RTCTIME=90", "param CFG_RTCOFFSET=15"}));

    auto de_novo = Pagina(b);
    ASSERT_NE(de_novo, nullptr);
    EXPECT_EQ(Filho<QTimeEdit>(*de_novo, "editRTCTime")->time(), QTime(1, 30));
    EXPECT_EQ(Filho<QComboBox>(*de_novo, "comboAutenticacao")->currentIndex(), 1);
    auto* lista = Filho<QTableWidget>(*de_novo, "listaParametrosAuth");
    // Two rows, not four: loading a stored method 1 must not also add the blank rows that a change
    // by the user brings.
    ASSERT_EQ(lista->rowCount(), 2);
    EXPECT_EQ(lista->item(1, 0)->text(), "Password");
    EXPECT_EQ(lista->item(1, 1)->text(), "s=3");
    EXPECT_EQ(Filho<QPlainTextEdit>(*de_novo, "memoHeadersAdicionais")->toPlainText(), "X-A: 1\nX-B: 2");

    // Back to no authentication: the list empties and is written empty.
    Filho<QComboBox>(*de_novo, "comboAutenticacao")->setCurrentIndex(0);
    EXPECT_EQ(lista->rowCount(), 0);
    // Cleared so that the checks below see the second Aplicar alone.
    b.escritas.clear();
    EXPECT_TRUE(de_novo->Aplicar());
    EXPECT_TRUE(b.escritas.contains("webs.AUTH_PARAMS="));
    EXPECT_TRUE(b.escritas.contains("webs.AUTH_TYPE=0"));
}

// A block naming a repository entry the page cannot read (too large to be a payload): the page
// says it by its name and why, above an empty text, which is then no empty field; applied
// untouched, it writes no text, and the block keeps naming that entry.
TEST_F(PaginaWEBS, PayloadOfAnEntryNotReadIsSaidAndKept) {
    // Declared before the page, so the entry is in place while the page loads and outlives it.
    const kit::RepositorioComGrande repositorio;
    // As an older project keeps it: the repository entry's name, no text of its own.
    BlocoFalso b;
    // Built by hand because Bloco() applies the defaults, and those include a payload_data value,
    // which this block must not have.
    b.Padrao(kW, "type", "http_post");
    b.Param("CFG_RTCTIME", "0").Param("CFG_RTCOFFSET", "0");
    for (const auto& [k, v] : std::vector<std::pair<QString, QString>>{{"URL", "http://h"},
                                                                       {"TRANSPORT", "0"},
                                                                       {"AUTH_TYPE", "0"},
                                                                       {"AUTH_PARAMS", ""},
                                                                       {"CONTENT_TYPE", "application/json"},
                                                                       {"HEADERS", ""},
                                                                       {"PAYLOAD_FORMAT", "grande"}})
        b.ValorModulo(kW, k, v);
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    const auto* motivo = Filho<QLabel>(*p, "motivoPayload");
    EXPECT_EQ(motivo->text(), repositorio.Dito());
    // isHidden is asked because the page is not shown here, and isVisible would be false for its
    // children in any case.
    EXPECT_FALSE(motivo->isHidden());
    auto& m = teste::Mensagens();
    EXPECT_TRUE(p->Aplicar());
    EXPECT_EQ(m.mensagens, QStringList());
    // Null and not merely empty: an empty payload_data would mean that Aplicar had written one.
    EXPECT_TRUE(b.ValorModuloAtual(kW, "payload_data").isNull()) << b.escritas.join(' ').toStdString();
    // The other values were written, so the payload is not missing because of a refusal.
    EXPECT_TRUE(b.escritas.contains("webs.URL=http://h"));
}

// Checks both places where the password could appear, the text handed to the painting and the
// cell's editor, with the Username row as the contrast that stays readable.
TEST_F(PaginaWEBS, PasswordIsNeverShown) {
    BlocoFalso b = Bloco({{"AUTH_TYPE", "1"}, {"AUTH_PARAMS", "Username=ana\r\nPassword=segredo\r\n"}});
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    p->show();
    auto* lista = Filho<QTableWidget>(*p, "listaParametrosAuth");
    // The name must stay fixed, since the mask depends on column 0 reading "Password".
    EXPECT_FALSE(lista->item(1, 0)->flags() & Qt::ItemIsEditable);
    // The page's delegate comes from the package; its methods are called through their slots.
    auto* delegado = static_cast<webs::DelegadoSenha*>(lista->itemDelegate());
    // The call compiles because DelegadoSenha declares initStyleOption public; in
    // QStyledItemDelegate it is protected.
    const auto mostrado = [&](int linha) {
        QStyleOptionViewItem opcao;
        delegado->initStyleOption(&opcao, lista->model()->index(linha, 1));
        return opcao.text;
    };
    EXPECT_EQ(mostrado(0), "ana");
    // Seven bullets for the seven letters of "segredo".
    EXPECT_EQ(mostrado(1), QString(7, QChar(0x25CF)));
    // The editor is a child of the viewport, but deleting a child first takes it off its parent,
    // so the pointer may own it without a double delete.
    std::unique_ptr<QWidget> editor(
        delegado->createEditor(lista->viewport(), QStyleOptionViewItem(), lista->model()->index(1, 1)));
    ASSERT_NE(qobject_cast<QLineEdit*>(editor.get()), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor.get())->echoMode(), QLineEdit::Password);
    std::unique_ptr<QWidget> outro(
        delegado->createEditor(lista->viewport(), QStyleOptionViewItem(), lista->model()->index(0, 1)));
    EXPECT_EQ(qobject_cast<QLineEdit*>(outro.get())->echoMode(), QLineEdit::Normal);
    p->grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrPropertyEditorWEBS_POST_Basic.png"));
}

// Values for which Carregar returns false, so there is no page at all. A transport of "7" is
// different: it is a number, and the page opens with nothing selected.
TEST_F(PaginaWEBS, NoPageForValuesItCannotShow) {
    const std::vector<std::pair<QString, QString>> casos = {
        {"TRANSPORT", "x"}, {"AUTH_TYPE", "1,0"}, {"payload_data", "4G"}};
    for (const auto& [chave, valor] : casos) {
        SCOPED_TRACE(chave.toStdString());
        BlocoFalso b = Bloco({{chave, valor}});
        EXPECT_EQ(Pagina(b), nullptr);
    }
    // The last minute of the day is 23:59, which is 1439, so 1440 is the first value too high.
    for (const char* minutos : {"1440", "-1", "meia-noite"}) {
        BlocoFalso b = Bloco();
        b.Param("CFG_RTCTIME", minutos);
        EXPECT_EQ(Pagina(b), nullptr) << minutos;
    }
}

TEST_F(PaginaWEBS, TheUrlsSchemeAndTheTransportMustAgree) {
    struct Caso {
        QString url, transporte, aviso;
    };
    // The first three cases clash, in both directions, and carry the message expected; the last
    // three agree or have no scheme. The leading space and capitals of the second show that
    // neither hides the scheme.
    const std::vector<Caso> casos = {
        {"http://h/api", "4",
         "A URL começa com \"http://\", mas o transporte escolhido é TLS 1.3: use \"https://\" ou o "
         "transporte "
         "TCP."},
        {" HTTP://h/api", "2",
         "A URL começa com \"http://\", mas o transporte escolhido é TLS 1.1: use \"https://\" ou o "
         "transporte "
         "TCP."},
        {"https://h/api", "0",
         "A URL começa com \"https://\", mas o transporte escolhido é TCP: use \"http://\" ou um transporte "
         "TLS."},
        {"https://h/api", "4", {}},
        {"http://h/api", "0", {}},
        {"h/api", "4", {}}, // no scheme: nothing to disagree with
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.url.toStdString());
        // The payload is filled in because its blank check comes before the scheme check and would
        // answer first.
        BlocoFalso b = Bloco({{"URL", c.url}, {"TRANSPORT", c.transporte}, {"payload_data", "7B7D"}});
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        kit::ConfirmarOuRecusar(*p, b, c.aviso);
    }
}

// Puts one character that the controller cannot store into one field per case, and expects the
// message to carry that field's caption.
TEST_F(PaginaWEBS, TextsOutsideTheControllersCodePageAreRefusedByField) {
    const QString aviso =
        QString::fromUtf8("Campo %1: o caractere \"✓\" não pode ser gravado no equipamento.");
    struct Caso {
        const char* nome;
        std::function<void(QWidget&)> editar;
        QString legenda;
    };
    const std::vector<Caso> casos = {
        {"url", [](QWidget& p) { Filho<QLineEdit>(p, "editURL")->setText("https://h/✓"); }, "URL"},
        {"content-type", [](QWidget& p) { Filho<QLineEdit>(p, "editContentType")->setText("text/✓"); },
         "Content-type"},
        {"headers",
         [](QWidget& p) { Filho<QPlainTextEdit>(p, "memoHeadersAdicionais")->setPlainText("X-A: ✓"); },
         "Headers adicionais"},
        {"senha", [](QWidget& p) { Basic(p, "ana", "s✓"); }, "Parâmetros de autenticação"},
        {"payload",
         [](QWidget& p) { Filho<QPlainTextEdit>(p, "memoPayload")->setPlainText("{\"ok\": \"✓\"}"); },
         "Payload"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The stored URL holds "ç" and "ã" and is checked before the other fields, yet the later
        // cases name their own field: accented letters pass, and not every character beyond ASCII
        // is refused.
        BlocoFalso b = Bloco({{"URL", "https://h/ação"}, {"payload_data", "7B7D"}});
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        c.editar(*p);
        auto& m = teste::Mensagens();
        EXPECT_FALSE(p->Aplicar());
        EXPECT_EQ(m.mensagens, QStringList({aviso.arg(c.legenda)}));
        // The texts are checked before the first write, so even a fault in the payload, the last
        // text in the list, leaves the block unchanged.
        EXPECT_TRUE(b.escritas.isEmpty());
    }
}
