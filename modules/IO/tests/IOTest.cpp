// The local I/O package through its exports, and its page offscreen.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "DebugFalso.h"
#include "ModuloIO.h"
#include "PacoteModuloTeste.h"
#include "ServicoDialogosTeste.h"
#include "TFrameIO__PropertyEditor.h"

using kit::BlocoFalso;
using kit::DebugFalso;

namespace {

// The id is padded to four characters, and a write recorded under it reads "io__.name=AI1".
const QString kIO = QStringLiteral("io__");

kit::PacoteModuloTeste& Pacote() {
    return kit::PacoteDe("IO");
}

// F and nome are paired by hand at each call. The compiler can't check the pair, so a wrong one
// would call the export through the wrong signature.
template <typename F> F Exportacao(const char* nome) {
    return Pacote().Exigida<F>(nome);
}

// A block of that kind on a controller that lists two points of each kind but pulses.
BlocoFalso Bloco(const QString& tipo) {
    BlocoFalso b;
    // A null tipo leaves "type" unset altogether, which gives the last row of DefaultValuesByKind
    // its block without a kind. An empty but non-null text would still be set.
    if (!tipo.isNull())
        b.Padrao(kIO, QStringLiteral("type"), tipo);
    // Two names per list fix the numbers the tests expect: combo indexes 0 and 1, stored points 1
    // and 2, and the "(1 a 2)" in the refusals.
    b.Lista(QStringLiteral("IO_AI"), {"AI1", "AI2"})
        .Lista(QStringLiteral("IO_BI"), {"BI1", "BI2"})
        .Lista(QStringLiteral("IO_AO"), {"AO1", "AO2"})
        .Lista(QStringLiteral("IO_BO"), {"BO1", "BO2"});
    return b;
}

} // namespace

TEST(IOPacote, InfoVersionAndTheExportsItHasNoUseFor) {
    EXPECT_EQ(Pacote().Info(), (kit::InfoModulo{"io__", "I/O", 0x142, "1.06"}));
    // The same flags are checked as a number above and by name here, so neither the identity nor a
    // contract constant can change alone.
    EXPECT_EQ(Pacote().Info().flags, fmTemEditorPropriedades | fmOcultaParams | fmTemDebug);

    ListaBlocosModulo blocos;
    EXPECT_EQ(Exportacao<FnCreateMainEditor>(contrato_modulo::kCreateMainEditor)(&blocos, nullptr, nullptr,
                                                                                 nullptr),
              nullptr);
    QStringList codigo;
    ListaErrosModulo erros;
    // Compiling answers false with exactly one error, tied to no block (the null last argument
    // below), and leaves the code list empty.
    EXPECT_FALSE(Exportacao<FnCompile>(contrato_modulo::kCompile)(&blocos, &codigo, &erros, nullptr));
    kit::ConferirUmErro(erros, "Module I/O doesn't need compilation!", nullptr);
    EXPECT_TRUE(codigo.isEmpty());
}

TEST(IOPacote, DefaultValuesByKind) {
    struct Caso {
        QString tipo;
        QStringList escritas;
        QString mensagem;
    };
    const QString naoSuportado = QStringLiteral("Bloco não suportado pelo equipamento!");
    // The writes are listed in order. "descr" is emptied first for each kind, even a refused one.
    // "name" follows only when the kind has a list, and takes its first point, so "ai" gives AI1.
    const std::vector<Caso> casos = {
        {"ai", {"io__.descr=", "io__.name=AI1"}, {}}, {"bi", {"io__.descr=", "io__.name=BI1"}, {}},
        {"ao", {"io__.descr=", "io__.name=AO1"}, {}}, {"bo", {"io__.descr=", "io__.name=BO1"}, {}},
        {"pulse", {"io__.descr="}, naoSuportado}, // this controller lists no pulse inputs
        {"AI", {"io__.descr="}, naoSuportado},    // kinds compare exactly
        {QString(), {"io__.descr="}, naoSuportado},
    };
    auto escrever = Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
    auto verificar = Exportacao<FnCheckBlock>(contrato_modulo::kCheckBlock);
    ASSERT_NE(verificar, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        teste::ServicoDialogosTeste& servico = teste::Mensagens();
        BlocoFalso b = Bloco(c.tipo);
        // The refusal is the program's to show: the package shows nothing itself.
        EXPECT_EQ(escrever(&b, nullptr), c.mensagem);
        EXPECT_EQ(b.escritas, c.escritas);
        EXPECT_TRUE(servico.mensagens.isEmpty());
        // A build asks the same of a stored block, and changes nothing.
        BlocoFalso guardado = Bloco(c.tipo);
        // A fresh block is checked, so the name written by escrever above can't help it pass, and
        // writes found afterwards can only be the check's own.
        EXPECT_EQ(verificar(&guardado, nullptr), c.mensagem);
        EXPECT_TRUE(guardado.escritas.isEmpty());
    }
    // A failing library look-up stays inside the package, and refuses the block.
    BlocoFalso b = Bloco("ai");
    b.lancarEmPadrao = true;
    // The wording of this refusal is left open. Unlike an unsupported kind, which still gets its
    // empty "descr", this block must end with no write at all.
    EXPECT_FALSE(escrever(&b, nullptr).isEmpty());
    EXPECT_TRUE(b.escritas.isEmpty());
}

TEST(IOPacote, ForcedStateReadsTheKindsFlag) {
    struct Caso {
        QString tipo;
        int offset; // where the flag is set; -1 none
        bool falhaLeitura;
        bool forcado;
    };
    // The flag is expected at offset 5 for "ai", 1 for "bi" and 0 for "pulse". Rows with the flag
    // at another kind's offset must answer false, as must outputs wherever it is set.
    const std::vector<Caso> casos = {
        {"ai", 5, false, true},  {"ai", 1, false, false}, {"ai", 5, true, false},
        {"bi", 1, false, true},  {"bi", 0, false, false}, {"pulse", 0, false, true},
        {"ao", 0, false, false}, {"bo", 1, false, false}, {"ao", -1, false, false},
    };
    auto forcado = Exportacao<FnBlockIsForced>(contrato_modulo::kBlockIsForced);
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tipo + QString::number(c.offset)).toStdString());
        BlocoFalso b = Bloco(c.tipo);
        DebugFalso d;
        if (c.offset >= 0)
            d.memoria[c.offset] = 1;
        // The failing read is at the very offset where the flag is set, so answering true here
        // would mean the failure was ignored.
        if (c.falhaLeitura)
            d.falhasLeitura = {c.offset};
        EXPECT_EQ(forcado(&d, &b), c.forcado);
    }
    BlocoFalso b = Bloco("ai");
    // Without a debug connection the answer is "not forced" rather than a crash.
    EXPECT_FALSE(forcado(nullptr, &b));
}

TEST(IOPacote, OutputsOpenNoForceDialog) {
    auto abrir = Exportacao<FnCreateDebugForm>(contrato_modulo::kCreateDebugForm);
    // "xx" is a kind the package doesn't know, and it must behave like the outputs: the call
    // returns and the debug fake records no attempt.
    for (const char* tipo : {"ao", "bo", "xx"}) {
        BlocoFalso b = Bloco(tipo);
        DebugFalso d;
        abrir(&d, &b, nullptr); // would block on a modal dialog
        EXPECT_TRUE(d.tentativas.isEmpty());
    }
}

// Qt needs a QApplication before the first QWidget is built, so the page tests run on this fixture
// instead of as plain tests.
class IOPagina : public ::testing::Test, public teste::ComAplicacao {};

TEST_F(IOPagina, OpensOnTheBlocksPointAndAppliesTheChosenOne) {
    struct Caso {
        QString tipo;
        QString parametro, valor; // the block parameter as stored
        int indice;               // selected when opened
    };
    // Stored points count from 1 and combo indexes from 0, so "2" selects index 1. "0", "3" and
    // "x" match no point and select -1, while " 2 " is read without its spaces. A parameter that
    // was never stored opens on the first point.
    const std::vector<Caso> casos = {
        {"ao", "OUTPUT", "2", 1},  {"ao", "OUTPUT", "0", -1}, {"ao", "OUTPUT", "3", -1},
        {"ao", "OUTPUT", "x", -1}, {"bo", "OUTPUT", "1", 0},  {"ai", "INPUT", "2", 1},
        {"bi", "INPUT", " 2 ", 1}, {"ai", "INPUT", {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tipo + " " + c.valor).toStdString());
        BlocoFalso b = Bloco(c.tipo);
        // A null valor leaves the parameter missing, which is a different case from storing an
        // empty text.
        if (!c.valor.isNull())
            b.Param(c.parametro, c.valor);
        b.ValorModulo(kIO, "descr", "Sala");
        io::TFrameIO__PropertyEditor pagina(&b, nullptr);
        auto* combo = pagina.findChild<QComboBox*>("comboEntrada");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentIndex(), c.indice);
        EXPECT_EQ(pagina.findChild<QLineEdit*>("editNome")->text(), "Sala");
    }

    BlocoFalso b = Bloco("ao");
    b.Param("OUTPUT", "1");
    io::TFrameIO__PropertyEditor pagina(&b, nullptr);
    pagina.findChild<QComboBox*>("comboEntrada")->setCurrentIndex(1);
    pagina.findChild<QLineEdit*>("editNome")->setText("Bomba");
    // Drops whatever was recorded while preparing the block and opening the page, so the list
    // below holds the writes of Aplicar alone, in their order.
    b.escritas.clear();
    EXPECT_TRUE(pagina.Aplicar());
    // Index 1 is stored as point 2, and the name written with it comes from the list: AO2.
    EXPECT_EQ(b.escritas, QStringList({"param OUTPUT=2", "io__.name=AO2", "io__.descr=Bomba"}));
}

// A stored point the controller's list lacks is never bound to another point without a word: the
// page chooses none and OK says why, and a build refuses the block by its name.
TEST_F(IOPagina, AStoredPointBeyondTheListIsReportedNotRebound) {
    struct Caso {
        QString tipo, parametro, valor, descr, nome;
        QString build; // the build's refusal, empty when accepted
    };
    const QString fora = QStringLiteral("I/O: bloco '%1': %2 %3 não está na lista do equipamento (1 a 2)");
    // The refusal calls the block by its "descr", or by its "name" when "descr" is blank: "" gives
    // BI27 and a single space gives AO1. The last row has no stored parameter and is accepted as
    // the first point.
    const std::vector<Caso> casos = {
        {"ai", "INPUT", "3", "Sala", "AI3", fora.arg("Sala", "INPUT", "3")},
        {"bi", "INPUT", "27", "", "BI27", fora.arg("BI27", "INPUT", "27")},
        {"ao", "OUTPUT", "0", " ", "AO1", fora.arg("AO1", "OUTPUT", "0")},
        {"bo", "OUTPUT", "x", "Bomba", "BO1", fora.arg("Bomba", "OUTPUT", "x")},
        {"ai", "INPUT", "2", "Sala", "AI2", {}},
        {"ai", "INPUT", {}, "Sala", "AI1", {}},
    };
    auto verificar = Exportacao<FnCheckBlock>(contrato_modulo::kCheckBlock);
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tipo + " " + c.valor).toStdString());
        BlocoFalso b = Bloco(c.tipo);
        if (!c.valor.isNull())
            b.Param(c.parametro, c.valor);
        b.ValorModulo(kIO, "descr", c.descr).ValorModulo(kIO, "name", c.nome);
        // Needed for the later check that a refused OK wrote nothing: writes from the set-up must
        // not count.
        b.escritas.clear();
        EXPECT_EQ(verificar(&b, nullptr), c.build);

        teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
        io::TFrameIO__PropertyEditor pagina(&b, nullptr);
        auto* combo = pagina.findChild<QComboBox*>("comboEntrada");
        if (c.build.isEmpty()) {
            // For an accepted point, OK must succeed without a message, and the rest of the loop
            // concerns refused ones only.
            EXPECT_TRUE(pagina.Aplicar());
            EXPECT_TRUE(mensagens.mensagens.isEmpty());
            continue;
        }
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_FALSE(pagina.Aplicar());
        // Comparing the whole list also proves that the user is told once, not once on opening and
        // again on OK.
        EXPECT_EQ(
            mensagens.mensagens,
            QStringList{QStringLiteral("%1 %2 guardado no bloco não está na lista do equipamento (1 a 2). "
                                       "Escolha um ponto da lista.")
                            .arg(c.parametro, c.valor)});
        // A refused OK leaves the stored point as it was, so the block keeps its fault visible
        // until the user chooses.
        EXPECT_TRUE(b.escritas.isEmpty());
        combo->setCurrentIndex(1);
        EXPECT_TRUE(pagina.Aplicar());
        EXPECT_TRUE(b.escritas.contains("param " + c.parametro + "=2"));
        // The same block, refused above, passes once a listed point has been applied.
        EXPECT_EQ(verificar(&b, nullptr), QString());
    }
}

TEST_F(IOPagina, ABlockWithoutPointsOpensEmptyAndAppliesNone) {
    BlocoFalso b = Bloco("pulse");
    // Declared after the block, so it is destroyed first and takes the page, its child, with it
    // while the block still exists.
    QWidget dono;
    auto criar = Exportacao<FnCreatePropertyEditor>(contrato_modulo::kCreatePropertyEditor);
    TFrameModuloGenerico* pagina = criar(&b, &dono, nullptr);
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->parent(), &dono);
    EXPECT_EQ(pagina->findChild<QComboBox*>("comboEntrada")->count(), 0);
    EXPECT_TRUE(pagina->Aplicar());
    // An empty combo has index -1, and 0 is what one-based numbering makes of it. Here OK
    // succeeds, unlike for a stored point outside a list that has points.
    EXPECT_EQ(b.escritas, QStringList({"param INPUT=0", "io__.name=", "io__.descr="}));
}
