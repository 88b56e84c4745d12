// The web I/O pages offscreen, chosen through the package's export: what each opens with, its
// checks in order and what Aplicar writes; a picture of each page for the eye.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

#include <memory>

#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "Filho.h"
#include "PacoteModuloTeste.h"
#include "PaginaLocal.h"
#include "ServicoDialogosTeste.h"

using kit::BlocoFalso;

namespace {

const QString kW = QStringLiteral("wio_");

// The package picks the page from the block's kind and gives null for a kind it does not know. The
// page keeps a pointer to b, so b must outlive it.
std::unique_ptr<TFrameModuloGenerico> Pagina(BlocoFalso& b) {
    return kit::PacoteDe("WIO").Pagina(b);
}

// The kind goes in as a library default and the rest as module values. A caller may set id or tag
// again afterwards to replace 12 and sala.
BlocoFalso Bloco(const QString& tipo, std::vector<std::pair<QString, QString>> valores) {
    BlocoFalso b;
    b.Padrao(kW, "type", tipo);
    b.ValorModulo(kW, "id", "12").ValorModulo(kW, "tag", "sala");
    for (const auto& [n, v] : valores)
        b.ValorModulo(kW, n, v);
    return b;
}

using kit::Filho;

class PaginaWIO : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

// Opening a page and applying it untouched must write back exactly what was stored, in a fixed
// order.
TEST_F(PaginaWIO, EachKindOpensItsPageAndWritesItsValues) {
    struct Caso {
        QString tipo;
        std::vector<std::pair<QString, QString>> valores;
        const char* classe;
        bool decimaisAtivo;
        QStringList escritas;
    };
    // The aii_cfg case stores decimals as well: an integer kind must leave the field disabled and
    // not write it back. The limit -1,5 has to return with its comma.
    const std::vector<Caso> casos = {
        {"aif",
         {{"decimals", "2"}, {"min", "-1,5"}, {"max", "100"}},
         "TFrameWIO_PropertyEditorAI",
         true,
         {"wio_.id=12", "wio_.tag=sala", "wio_.decimals=2", "wio_.min=-1,5", "wio_.max=100"}},
        {"aii_cfg",
         {{"decimals", "2"}, {"min", "-7"}, {"max", "70"}},
         "TFrameWIO_PropertyEditorAI",
         false,
         {"wio_.id=12", "wio_.tag=sala", "wio_.min=-7", "wio_.max=70"}},
        {"aof",
         {{"decimals", "3"}},
         "TFrameWIO_PropertyEditorAO",
         true,
         {"wio_.id=12", "wio_.tag=sala", "wio_.decimals=3"}},
        {"aoi", {}, "TFrameWIO_PropertyEditorAO", false, {"wio_.id=12", "wio_.tag=sala"}},
        {"bi_cfg",
         {{"mode", "1"}},
         "TFrameWIO_PropertyEditorBI",
         false,
         {"wio_.id=12", "wio_.tag=sala", "wio_.mode=1"}},
        {"bo",
         {{"text_on", "Liga"}, {"text_off", "Desliga"}},
         "TFrameWIO_PropertyEditorBO",
         false,
         {"wio_.id=12", "wio_.tag=sala", "wio_.text_on=Liga", "wio_.text_off=Desliga"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        BlocoFalso b = Bloco(c.tipo, c.valores);
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        // CriarPagina builds the shared base class for each kind, so this name comes from the
        // suffix chosen in its constructor.
        EXPECT_EQ(p->objectName(), c.classe);
        EXPECT_EQ(Filho<QSpinBox>(*p, "editID")->value(), 12);
        EXPECT_EQ(Filho<QLineEdit>(*p, "editTag")->text(), "sala");
        // findChild may give null here: BI and BO pages have no decimals field, and for them
        // decimaisAtivo is not looked at.
        if (auto* d = p->findChild<QSpinBox*>("editDecimais")) {
            EXPECT_EQ(d->isEnabled(), c.decimaisAtivo);
        }
        EXPECT_TRUE(p->Aplicar());
        EXPECT_EQ(b.escritas, c.escritas);
        p->show();
        p->grab().save(QStringLiteral(DRAVIK_SAIDA "/wio_%1.png").arg(c.tipo));
    }
}

TEST_F(PaginaWIO, UnknownKindsGiveNoPage) {
    // Kinds match exactly, so AIF in capitals is unknown. The null string stands for a block with
    // no kind at all.
    for (const QString& tipo : {QStringLiteral("AIF"), QStringLiteral("x"), QString()}) {
        BlocoFalso b;
        if (!tipo.isNull())
            b.Padrao(kW, "type", tipo);
        EXPECT_EQ(Pagina(b), nullptr);
    }
}

TEST_F(PaginaWIO, EmptyTextsAreRefusedInOrderAndNothingIsWritten) {
    struct Caso {
        QString tag, on, off;
        QString mensagem;
    };
    // The first case has three faults and expects just the tag's message, which pins the order
    // tag, ON, OFF. Blanks and a tab count as empty, yet " a" passes and keeps its blank.
    const std::vector<Caso> casos = {
        {"   ", "", "", "Campo TAG não pode ficar vazio!"},
        {"a", " ", "", "Campo TEXTO ON não pode ficar vazio!"},
        {"a", "b", "\t", "Campo TEXTO OFF não pode ficar vazio!"},
        {" a", "b", "c", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        BlocoFalso b = Bloco("bo", {{"text_on", "x"}, {"text_off", "y"}});
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        Filho<QLineEdit>(*p, "editTag")->setText(c.tag);
        Filho<QLineEdit>(*p, "editTextoOn")->setText(c.on);
        Filho<QLineEdit>(*p, "editTextoOff")->setText(c.off);
        auto& servico = teste::Mensagens();
        EXPECT_EQ(p->Aplicar(), c.mensagem.isEmpty());
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(servico.mensagens.isEmpty());
            EXPECT_EQ(b.ValorModuloAtual(kW, "tag"), " a"); // stored as typed
        } else {
            EXPECT_EQ(servico.mensagens, QStringList{c.mensagem});
            // Even the id, which is written first and was valid, must not reach the block.
            EXPECT_TRUE(b.escritas.isEmpty());
        }
    }
}

TEST_F(PaginaWIO, AnIdBeyondTheFieldIsKept) {
    BlocoFalso b = Bloco("aoi", {});
    // 5000 is past the field's usual limit of 1000; Carregar raises the maximum first, otherwise
    // the value would come back as 1000.
    b.ValorModulo(kW, "id", "5000");
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Aplicar());
    EXPECT_EQ(b.ValorModuloAtual(kW, "id"), "5000");
}

TEST_F(PaginaWIO, ABinaryInputWithoutAModeIsRefused) {
    BlocoFalso b = Bloco("bi", {{"mode", "2"}});
    b.escritas.clear();
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Filho<QComboBox>(*p, "comboModo")->currentIndex(), -1);
    auto& servico = teste::Mensagens();
    EXPECT_FALSE(p->Aplicar());
    EXPECT_EQ(servico.mensagens, QStringList{"Campo MODO não selecionado!"});
    EXPECT_TRUE(b.escritas.isEmpty());
    // The refused page stays usable: choosing the second entry makes the same page pass and write
    // 1.
    Filho<QComboBox>(*p, "comboModo")->setCurrentIndex(1);
    EXPECT_TRUE(p->Aplicar());
    EXPECT_EQ(b.ValorModuloAtual(kW, "mode"), "1");
}

TEST_F(PaginaWIO, AnalogInputKeepsWhatItReadOnAPlainOk) {
    // Limits beyond six decimals and a tag longer than the field takes go back as they were.
    const QString tag = QStringLiteral("sala_de_reunioes_2");
    // The two limits use different decimal marks, and both must return unchanged. The tag has 18
    // characters against the field's 16.
    BlocoFalso b = Bloco("aif", {{"decimals", "2"}, {"min", "0,123456789"}, {"max", "1234567.891"}});
    b.ValorModulo(kW, "tag", tag);
    auto p = Pagina(b);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Aplicar());
    EXPECT_EQ(b.ValorModuloAtual(kW, "min"), "0,123456789");
    EXPECT_EQ(b.ValorModuloAtual(kW, "max"), "1234567.891");
    EXPECT_EQ(b.ValorModuloAtual(kW, "tag"), tag);
}

TEST_F(PaginaWIO, AnalogLimitsTheBuildCannotTakeAreRefused) {
    struct Caso {
        const char* tipo;
        const char* campo;
        const char* texto;
        const char* mensagem; // empty: accepted
    };
    // 0,000001 is refused because the table's float text would need an exponent, while 0,0001 fits
    // without one. 1e3 is no integer text, and -2147483648 is the lowest limit an integer point
    // takes.
    const Caso casos[] = {
        {"aif", "editMin", "0,000001", "Campo MIN inválido!"},
        {"aif", "editMax", "1e16", "Campo MAX inválido!"},
        {"aii", "editMax", "1e3", "Campo MAX inválido!"},
        {"aif", "editMax", "0,0001", ""},
        {"aii", "editMin", "-2147483648", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.texto);
        BlocoFalso b = Bloco(c.tipo, {{"decimals", "2"}, {"min", "0"}, {"max", "100"}});
        // The limit is stored, not typed, so this shows Aplicar judging fields the user never
        // touched. std::string makes it a comparison of text, not of pointers.
        b.ValorModulo(kW, c.campo == std::string("editMin") ? "min" : "max", c.texto);
        b.escritas.clear();
        auto p = Pagina(b);
        ASSERT_NE(p, nullptr);
        kit::ConfirmarOuRecusar(*p, b, c.mensagem);
    }
}
