// The SMS pages offscreen: check order, nothing written by a refused page, values written.

#include <gtest/gtest.h>

#include <memory>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "BlocoFalso.h"
#include "DadosEnviados.h"
#include "Filho.h"
#include "MontadorTeste.h"
#include "PaginaLocal.h"
#include "SMSCompiler.h"
#include "ServicoDialogosTeste.h"
#include "TFrameSMS_MessageEditor.h"
#include "TFrameSMS_RecvEditor.h"
#include "TFrameSMS_SendEditor.h"

using kit::BlocoFalso;

namespace {

// The fake block records a module value as "sms1.NAME=value" and a block parameter as "param
// NAME=value"; the expected writes below depend on both forms.
const QString kS = QStringLiteral("sms1");

// Widgets cannot be created without a QApplication, so the page tests share this fixture.
class PaginasSMS : public ::testing::Test, public teste::ComAplicacao {};

using kit::Filho;

} // namespace

TEST_F(PaginasSMS, MessagePageChecksRecipientThenText) {
    struct Caso {
        QString dest, mensagem, aviso;
        QStringList escritas;
    };
    // Blanks and line breaks count as empty. The accepted row fixes the order of the writes and
    // shows the text's line feed stored as a carriage return plus line feed.
    const std::vector<Caso> casos = {
        {"  ", "oi", "Destinatário não pode ficar vazio", {}},
        {"+55", " \n ", "Mensagem não pode ficar vazia", {}},
        {"+55",
         "linha 1\nlinha 2",
         {},
         {"sms1.DEST=+55", "param TEMPO_MIN=15", "sms1.MENSAGEM=linha 1\r\nlinha 2"}},
    };
    for (const Caso& c : casos) {
        BlocoFalso b;
        // The stored texts differ from the typed ones, so an expected write can come from the
        // fields alone. TEMPO_MIN is left untouched and must go back as 15.
        b.ValorModulo(kS, "DEST", "x").ValorModulo(kS, "MENSAGEM", "y").Param("TEMPO_MIN", "15");
        sms::TFrameSMS_MessageEditor p(&b, nullptr);
        EXPECT_EQ(Filho<QSpinBox>(p, "editTempoMin")->value(), 15);
        Filho<QLineEdit>(p, "editDestinatario")->setText(c.dest);
        Filho<QPlainTextEdit>(p, "editMensagem")->setPlainText(c.mensagem);
        // Fetched again for each case, since the comparison below expects this case's warning and
        // none from an earlier one.
        auto& m = teste::Mensagens();
        EXPECT_EQ(p.Aplicar(), c.aviso.isEmpty());
        EXPECT_EQ(m.mensagens, c.aviso.isEmpty() ? QStringList() : QStringList({c.aviso}));
        EXPECT_EQ(b.escritas, c.escritas);
        p.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameSMS_MessageEditor.png"));
    }
}

TEST_F(PaginasSMS, SendPageValidatesEverythingBeforeWriting) {
    struct Caso {
        QString subtipo, tag, verdadeiro, falso;
        int decimais;
        QString aviso;
        QStringList escritas;
    };
    // The float and int rows leave both texts blank: those fields are disabled there, and their
    // emptiness must neither refuse the page nor be written.
    const std::vector<Caso> casos = {
        {"bool", " ", "on", "off", 0, "TAG não pode ficar vazio!", {}},
        {"bool", "T", " ", "off", 0, "Texto para TRUE não pode ficar vazio!", {}},
        {"bool", "T", "on", "", 0, "Texto para FALSE não pode ficar vazio!", {}},
        {"bool", "t1", "on", "off", 0, {}, {"sms1.TAG=t1", "sms1.TRUE_TEXT=on", "sms1.FALSE_TEXT=off"}},
        {"float", "f", "", "", 3, {}, {"sms1.TAG=f", "sms1.DECIMALS=3"}},
        {"int", "i", "", "", 0, {}, {"sms1.TAG=i"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.subtipo + c.aviso).toStdString());
        BlocoFalso b;
        // The stored decimals are 1, so the 3 expected in the float row has to come from the
        // field.
        b.ValorModulo(kS, "TAG", "old").ValorModulo(kS, "DECIMALS", "1");
        sms::TFrameSMS_SendEditor p(&b, c.subtipo, nullptr);
        EXPECT_EQ(Filho<QSpinBox>(p, "editDecimals")->isEnabled(), c.subtipo == "float");
        EXPECT_EQ(Filho<QLineEdit>(p, "editTRUEText")->isEnabled(), c.subtipo == "bool");
        Filho<QLineEdit>(p, "editTag")->setText(c.tag);
        // Setting a disabled field from code still changes it, so the texts and decimals are
        // filled for every subtype and Aplicar has to pick the right ones.
        Filho<QLineEdit>(p, "editTRUEText")->setText(c.verdadeiro);
        Filho<QLineEdit>(p, "editFALSEText")->setText(c.falso);
        Filho<QSpinBox>(p, "editDecimals")->setValue(c.decimais);
        auto& m = teste::Mensagens();
        EXPECT_EQ(p.Aplicar(), c.aviso.isEmpty());
        EXPECT_EQ(m.mensagens, c.aviso.isEmpty() ? QStringList() : QStringList({c.aviso}));
        // An exact comparison: a refused row expects an empty list, and an accepted one fails if a
        // value of another subtype slips in.
        EXPECT_EQ(b.escritas, c.escritas);
        // Each bool row overwrites the same picture, so the last one remains. The result of the
        // save is not checked.
        if (c.subtipo == "bool")
            p.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameSMS_SendEditor.png"));
    }
}

TEST_F(PaginasSMS, ReceivePageStoresLimitsByTheNumberRule) {
    BlocoFalso b;
    // One limit is stored with a comma and the other with a point; both must be read as reals.
    b.ValorModulo(kS, "TAG", "sp").ValorModulo(kS, "MIN", "-1,5").ValorModulo(kS, "MAX", "40.25");
    sms::TFrameSMS_RecvEditor p(&b, "float", nullptr);
    EXPECT_DOUBLE_EQ(Filho<QDoubleSpinBox>(p, "editMin")->value(), -1.5);
    EXPECT_DOUBLE_EQ(Filho<QDoubleSpinBox>(p, "editMax")->value(), 40.25);
    // setValue emits valueChanged just as typing does, so this marks the maximum as edited while
    // the minimum stays untouched.
    Filho<QDoubleSpinBox>(p, "editMax")->setValue(100);
    EXPECT_TRUE(p.Aplicar());
    // The untouched -1,5 returns as stored. The edited 100 is written as 100,0, with a comma and
    // at least one decimal.
    EXPECT_EQ(b.escritas, QStringList({"sms1.TAG=sp", "sms1.MIN=-1,5", "sms1.MAX=100,0"}));
    p.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameSMS_RecvEditor.png"));

    BlocoFalso inteiro;
    // "x" is no number, so the maximum field shows 0; writing that 0 back would replace the stored
    // text without the user having asked for it.
    inteiro.ValorModulo(kS, "TAG", "n").ValorModulo(kS, "MIN", "-10").ValorModulo(kS, "MAX", "x");
    sms::TFrameSMS_RecvEditor pi(&inteiro, "int", nullptr);
    EXPECT_EQ(Filho<QSpinBox>(pi, "editMin")->value(), -10);
    EXPECT_TRUE(pi.Aplicar());
    // A stored limit the user did not touch goes back as it was read, number or not.
    EXPECT_EQ(inteiro.escritas, QStringList({"sms1.TAG=n", "sms1.MIN=-10", "sms1.MAX=x"}));
    inteiro.escritas.clear();
    // The same page is applied a second time, now with an edited maximum: the 7 replaces the "x"
    // that the first OK kept.
    Filho<QSpinBox>(pi, "editMax")->setValue(7);
    EXPECT_TRUE(pi.Aplicar());
    EXPECT_EQ(inteiro.escritas, QStringList({"sms1.TAG=n", "sms1.MIN=-10", "sms1.MAX=7"}));

    BlocoFalso fino;
    // Six decimals are more than the field's four, so a value taken from the display would come
    // back rounded, as 0,1235.
    fino.ValorModulo(kS, "TAG", "f").ValorModulo(kS, "MIN", "0,123456").ValorModulo(kS, "MAX", "x");
    sms::TFrameSMS_RecvEditor pf(&fino, "float", nullptr);
    EXPECT_TRUE(pf.Aplicar());
    EXPECT_EQ(fino.escritas, QStringList({"sms1.TAG=f", "sms1.MIN=0,123456", "sms1.MAX=x"}));

    // This block starts with no tag and no limits. The first OK is refused for the tag; the second
    // writes the tag alone, because bool has no range.
    BlocoFalso bit;
    sms::TFrameSMS_RecvEditor pb(&bit, "bool", nullptr);
    EXPECT_FALSE(Filho<QSpinBox>(pb, "editMin")->isEnabled());
    auto& m = teste::Mensagens();
    EXPECT_FALSE(pb.Aplicar());
    EXPECT_EQ(m.mensagens, QStringList({"TAG não pode ficar vazio!"}));
    Filho<QLineEdit>(pb, "editTag")->setText("liga");
    EXPECT_TRUE(pb.Aplicar());
    EXPECT_EQ(bit.escritas, QStringList({"sms1.TAG=liga"}));
}

// Follows a limit from the field to the stored text and on to the assembled bytes. The compiler
// refuses exponent forms such as 1e3, so large limits must be stored in plain digits.
TEST_F(PaginasSMS, ReceiveFloatLimitsAreStoredAsTheBuildReadsThem) {
    struct Caso {
        double minimo, maximo;
        QString textoMin, textoMax, bytesMax;
    };
    // 1e9 as a single-precision float is 4E 6E 6B 28, high byte first. The second maximum has more
    // digits than such a float holds, yet its text keeps them all. The last row pairs the smallest
    // step of four decimals with the top of the field's range.
    const std::vector<Caso> casos = {
        {-1e9, 1e9, "-1000000000,0", "1000000000,0", "4E 6E 6B 28"},
        {0.5, 123456789012.25, "0,5", "123456789012,25", "51 E5 F4 C9"},
        {-0.0001, 1e15, "-0,0001", "1000000000000000,0", "58 63 5F A9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.textoMax.toStdString());
        BlocoFalso b(QStringLiteral("SMS"), 1);
        b.Variavel("VALOR")
            .Padrao(kS, "type", "recv")
            .Padrao(kS, "subtype", "float")
            .Padrao(kS, "var", "VALOR");
        // No MIN or MAX is stored, so both texts checked below come from the values set in the
        // fields.
        b.ValorModulo(kS, "TAG", "sp");
        sms::TFrameSMS_RecvEditor p(&b, "float", nullptr);
        Filho<QDoubleSpinBox>(p, "editMin")->setValue(c.minimo);
        Filho<QDoubleSpinBox>(p, "editMax")->setValue(c.maximo);
        ASSERT_TRUE(p.Aplicar());
        EXPECT_EQ(b.ValorModuloAtual(kS, "MIN"), c.textoMin);
        EXPECT_EQ(b.ValorModuloAtual(kS, "MAX"), c.textoMax);

        // The stored block builds, and its maximum reaches the table as that float.
        ListaBlocosModulo blocos;
        // A fresh block receives just the three stored texts, so the build depends on what was
        // written and not on the page or its widgets.
        auto* copia = new BlocoFalso(QStringLiteral("SMS"), 1);
        copia->Variavel("VALOR")
            .Padrao(kS, "type", "recv")
            .Padrao(kS, "subtype", "float")
            .Padrao(kS, "var", "VALOR");
        for (const char* k : {"TAG", "MIN", "MAX"})
            copia->ValorModulo(kS, k, b.ValorModuloAtual(kS, k));
        blocos.Add(copia);
        sms::SMSCompiler::Contadores contadores;
        QStringList codigo;
        ListaErrosModulo erros;
        ASSERT_TRUE(sms::SMSCompiler(contadores).Compilar(blocos, codigo, erros))
            << erros.front().texto.toStdString();
        const kit::TabelaMontada t = kit::MontarTabela(codigo);
        ASSERT_TRUE(t.ok) << t.mensagens.join('\n').toStdString();
        // Guards the iterator arithmetic below: stepping back four bytes from the end of a shorter
        // table would be undefined.
        ASSERT_GE(t.pmem.size(), 4u);
        // With a single tag in the table, its maximum is expected in the last four bytes.
        EXPECT_EQ(kit::Hex({t.pmem.end() - 4, t.pmem.end()}), c.bytesMax);
    }
}

TEST_F(PaginasSMS, TextsTheControllerCannotHoldAreRefusedByField) {
    // The snowman has no place in Windows-1252, while the accented letters of the seeded texts do.
    const QString fora = QString::fromUtf8("Sala ☃");
    // %1 stands for the field's label, which each row fills in, so a refusal that names the wrong
    // field fails the test.
    const QString aviso =
        QString::fromUtf8("Campo %1: o caractere \"☃\" não pode ser gravado no equipamento.");
    struct Caso {
        const char* pagina;
        const char* campo;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"msg", "editDestinatario", aviso.arg("Destinatário")},
        {"msg", "editMensagem", aviso.arg("Mensagem")},
        {"send", "editTag", aviso.arg("Tag")},
        {"send", "editTRUEText", aviso.arg("Texto para TRUE")},
        {"send", "editFALSEText", aviso.arg("Texto para FALSE")},
        {"recv", "editTag", aviso.arg("Tag")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        BlocoFalso b;
        // Seeds what all three pages need, so that every page starts out acceptable and the one
        // text changed later is the sole reason for a refusal.
        b.ValorModulo(kS, "DEST", "+55")
            .ValorModulo(kS, "MENSAGEM", "Alarme ação")
            .ValorModulo(kS, "TAG", "t");
        b.ValorModulo(kS, "TRUE_TEXT", "ligado").ValorModulo(kS, "FALSE_TEXT", "desligado");
        // The message page refuses a block that lacks this parameter, which would spoil the first
        // OK.
        b.Param("TEMPO_MIN", "0");
        std::unique_ptr<TFrameModuloGenerico> p;
        if (QLatin1String(c.pagina) == QLatin1String("msg"))
            p = std::make_unique<sms::TFrameSMS_MessageEditor>(&b, nullptr);
        else if (QLatin1String(c.pagina) == QLatin1String("send"))
            p = std::make_unique<sms::TFrameSMS_SendEditor>(&b, "bool", nullptr);
        else
            p = std::make_unique<sms::TFrameSMS_RecvEditor>(&b, "int", nullptr);
        auto& m = teste::Mensagens();
        ASSERT_TRUE(p->Aplicar()); // Windows-1252 texts pass as they are
        b.escritas.clear();
        // The message text is a QPlainTextEdit, so the search for a line edit of that name returns
        // null and the other branch sets it.
        if (auto* e = p->findChild<QLineEdit*>(c.campo))
            e->setText(fora);
        else
            Filho<QPlainTextEdit>(*p, c.campo)->setPlainText(fora);
        // The first OK and the refusal share one recorder; clearing it leaves the second result
        // alone to be compared.
        m.mensagens.clear();
        EXPECT_FALSE(p->Aplicar());
        EXPECT_EQ(m.mensagens, QStringList({c.esperado}));
        EXPECT_TRUE(b.escritas.isEmpty());
    }
}

// Blocks placed from the shipped library: the page shows the number the block holds, a plain OK
// stores it as it was, and one beyond the limits the build accepts is refused at OK with them.
TEST_F(PaginasSMS, TheFieldShowsTheStoredNumberAndOKRefusesOneBeyondTheLimits) {
    // Because -1 in digitado means that nothing is typed, a case cannot type -1 itself; negative
    // numbers are tested as stored values.
    struct Caso {
        const char* nome;
        bool mensagem; // the message page, else the send page of a real
        const char* guardado;
        int digitado; // -1: a plain OK
        int mostrado;
        const char* esperado; // the write, or the refusal
    };
    const char* const tempo = "Tempo mínimo entre mensagens";
    // An untouched number in range keeps its spelling, so 0015 is shown as 15 and written as 0015.
    // A text that is no number is shown and written as 0. A typed value replaces even a stored one
    // that is out of range.
    const Caso casos[] = {
        {"time above the day", true, "2000", -1, 2000,
         "O valor '2000' de '%1' está fora da faixa de 0 a 1440!"},
        {"time typed over it", true, "2000", 0, 2000, "param TEMPO_MIN=0"},
        {"negative time", true, "-5", -1, -5, "O valor '-5' de '%1' está fora da faixa de 0 a 1440!"},
        {"time in range", true, "15", -1, 15, "param TEMPO_MIN=15"},
        {"time as written", true, "0015", -1, 15, "param TEMPO_MIN=0015"},
        {"time no number", true, "dez", -1, 0, "param TEMPO_MIN=0"},
        {"decimals above 9", false, "12", -1, 12, "O valor '12' de 'Decimais' está fora da faixa de 0 a 9!"},
        {"decimals typed over", false, "12", 0, 12, "sms1.DECIMALS=0"},
        {"negative decimals", false, "-1", -1, -1, "O valor '-1' de 'Decimais' está fora da faixa de 0 a 9!"},
        {"decimals typed", false, "12", 4, 12, "sms1.DECIMALS=4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoFalso b;
        kit::Colocar(b,
                     kit::BlocoEnviadoDe(c.mensagem ? QStringLiteral("Comunicacao/SmsMensagem")
                                                    : QStringLiteral("Comunicacao/SmsEnviaReal")),
                     *kit::EquipamentoQueRoda(kS));
        // The other required fields get valid values, so a refusal can come from the number alone.
        b.ValorModulo(kS, "DEST", "+5511999990000")
            .ValorModulo(kS, "MENSAGEM", "m")
            .ValorModulo(kS, "TAG", "t");
        std::unique_ptr<TFrameModuloGenerico> p;
        if (c.mensagem) {
            // Set after the block is placed and before the page is built, since the page reads the
            // stored number in its constructor.
            b.Param("TEMPO_MIN", c.guardado);
            p = std::make_unique<sms::TFrameSMS_MessageEditor>(&b, nullptr);
        } else {
            b.ValorModulo(kS, "DECIMALS", c.guardado);
            p = std::make_unique<sms::TFrameSMS_SendEditor>(&b, "float", nullptr);
        }
        auto* campo = Filho<QSpinBox>(*p, c.mensagem ? "editTempoMin" : "editDecimals");
        // Checked before typing: the field must show an out-of-range number as stored instead of
        // moving it to the nearest limit.
        EXPECT_EQ(campo->value(), c.mostrado);
        if (c.digitado >= 0)
            kit::Digitar(campo, QString::number(c.digitado));
        // Drops whatever the setup recorded, so the checks see the writes of this OK alone.
        b.escritas.clear();
        auto& m = teste::Mensagens();
        const QString esperado =
            QString::fromUtf8(c.esperado).replace(QStringLiteral("%1"), QString::fromUtf8(tempo));
        // The refusals in the table start with the letter O, while the writes start with "param"
        // or "sms1.", so the first letter tells which outcome to expect.
        if (esperado.startsWith(u'O')) {
            EXPECT_FALSE(p->Aplicar());
            EXPECT_EQ(m.mensagens, QStringList({esperado}));
            EXPECT_TRUE(b.escritas.isEmpty());
        } else {
            EXPECT_TRUE(p->Aplicar());
            EXPECT_TRUE(m.mensagens.isEmpty());
            // The page writes its other fields too, so the number's write is looked for among
            // them.
            EXPECT_TRUE(b.escritas.contains(esperado)) << b.escritas.join(' ').toStdString();
        }
    }
}

TEST_F(PaginasSMS, AMessageBlockWithoutItsTimeParameterIsRefusedNotLost) {
    // A block placed from a library block that has no "TEMPO_MIN": the time typed would be dropped.
    BlocoFalso b;
    // Param is never called on this block, so it has no TEMPO_MIN to receive the value.
    b.ValorModulo(kS, "DEST", "+55").ValorModulo(kS, "MENSAGEM", "m");
    sms::TFrameSMS_MessageEditor p(&b, nullptr);
    Filho<QSpinBox>(p, "editTempoMin")->setValue(30);
    auto& m = teste::Mensagens();
    EXPECT_FALSE(p.Aplicar());
    EXPECT_EQ(m.mensagens, QStringList({QString::fromUtf8(
                               "O bloco não tem o parâmetro 'TEMPO_MIN': o valor não pode ser guardado (a "
                               "definição do bloco na biblioteca não o traz).")}));
    // The recipient and the text are valid, but they are not written either: the refusal covers
    // the whole page.
    EXPECT_TRUE(b.escritas.isEmpty());
}
