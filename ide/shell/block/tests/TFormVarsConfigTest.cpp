/*
 * Drives the variables editor of a block project and its add/edit dialog through their widgets,
 * then checks the messages, the list rows and the stored definitions. The first two tests build
 * the dialog on its own; the others run on a fixture that opens an editor on a fresh block
 * project. A dialog opened from the editor is modal, so its answer has to be queued with
 * QuandoModal before the click that opens it. Message boxes are recorded in a DialogosRoteiro: the
 * tests compare its caixas and put the answers to questions in its respostas beforehand.
 */
#include <cstddef>
#include <new>

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ApoioProjetos.h"
#include "ApoioShell.h"
#include "GravadorPintura.h"
#include "OziLink.h"
#include "TFormAddEditVariavel.h"
#include "TFormDiagramaBloco.h"
#include "TFormVarsConfig.h"
#include "Textos.h"
#include "diagram/VistaDesenho.h"

namespace {

using textos::Id;

// Joins the texts in the given order with nothing between them. Verificar reports several faults
// in one string, so the order of the ids in a case is part of what is checked.
QString Linhas(std::initializer_list<Id> ids) {
    QString r;
    for (Id i : ids)
        r += Texto(i);
    return r;
}

// What the user typed into the dialog; the type first, as the dialog resets values on a type change.
struct Entrada {
    QString nome;
    QString tipo; // empty: none chosen
    QString minimo, maximo;
    // State given to the default-value check box; when false, valor is still put in its box.
    bool marcado;
    // Default as text; Bool cases leave it empty and use verdadeiro instead.
    QString valor;
    int verdadeiro; // true/false entry, -1: none
    int tamanho;    // array size
    // The defaults let a case stop at the last field that matters: {"x", "U8"} means no limits,
    // box not ticked, no true/false entry and size 0.
    Entrada(const char* n, const char* t, const char* mi = "", const char* ma = "", bool m = false,
            const char* v = "", int vd = -1, int ta = 0)
        : nome(QString::fromUtf8(n)), tipo(QString::fromUtf8(t)), minimo(QString::fromUtf8(mi)),
          maximo(QString::fromUtf8(ma)), marcado(m), valor(QString::fromUtf8(v)), verdadeiro(vd),
          tamanho(ta) {}
};

// Copies an Entrada into the widgets. The type has to come before limits and default, because
// choosing one can empty boxes already filled: going from U8 to Bit clears both limits.
void Preencher(TFormAddEditVariavel& f, const Entrada& e) {
    // setText does not emit textEdited, so the name arrives as given, without passing through what
    // the dialog does on typing.
    f.edNome->setText(e.nome);
    // findText gives -1 for a text not in the list, which leaves the combo without a choice; an
    // empty tipo relies on this.
    f.cbTipo->setCurrentIndex(f.cbTipo->findText(e.tipo));
    f.edMin->setText(e.minimo);
    f.edMax->setText(e.maximo);
    f.cbValorPadrao->setChecked(e.marcado);
    f.edValor->setText(e.valor);
    f.cbBool->setCurrentIndex(e.verdadeiro);
    f.seTamArray->setValue(e.tamanho);
}

TEST(TFormAddEditVariavel, ChecksOfWhatWasTyped) {
    const auto ent = tvbEntrada, par = tvbParametro, cfg = tvbConfiguracao, var = tvbInterna,
               acu = tvbAcumulador;
    // One row per rule. Faults add up rather than stop at the first: for S16 with minimum "a",
    // maximum "-40000" and default "5" the bad minimum is reported, then the order of the limits,
    // then the default, since 5 is above -40000. With "$FFFFFFFF" as an S32 the value is -1, so a
    // minimum of 0 refuses it.
    struct Caso {
        std::uint8_t categoria;
        Entrada e;
        // What Verificar must answer; empty means accepted.
        QString mensagem;
    } casos[] = {
        {cfg, {"  ", "U8"}, Texto(textos::kDigiteNome)},
        {cfg, {"x", ""}, Texto(textos::kEscolhaTipo)},
        {ent, {"x", "Bool", "", "", true}, Texto(textos::kSelecioneValorPadrao)},
        {ent, {"x", "Bool", "", "", true, "", 1}, ""},
        {cfg, {"x", "U8", "", "", true, ""}, Texto(textos::kDigiteValorPadrao)},
        {par, {"x", "Real", "", "", true, ""}, Texto(textos::kDigiteValorPadrao)},
        {ent, {"x", "Inteiro", "", "", true, "abc"}, Texto(textos::kInteiroInvalidoDefault)},
        {ent, {"x", "Inteiro", "", "", true, "2147483648"}, Texto(textos::kInteiroInvalidoDefault)},
        {ent, {"x", "Inteiro", "", "", true, " -2147483648 "}, ""},
        {cfg, {"x", "S32", "", "", true, "3000000000"}, Texto(textos::kInteiroInvalidoDefault)},
        {cfg, {"x", "U32", "", "", true, "4294967295"}, ""}, // the whole range of U32
        {cfg, {"x", "U32", "", "", true, "4294967296"}, Texto(textos::kInteiroInvalidoDefault)},
        {cfg, {"x", "U32", "", "", true, "-1"}, Texto(textos::kDefaultForaDoIntervalo)},
        {cfg, {"x", "U8", "", "", true, "$FF"}, ""},
        {ent, {"x", "Real", "", "", true, "1,2,3"}, Texto(textos::kRealInvalidoDefault)},
        {ent, {"x", "Real", "", "", true, "1.5"}, ""},
        {cfg, {"x", "U8", "10", "10", true, "10"}, ""},
        {cfg, {"x", "U8", "11", "10"}, Texto(textos::kMinimoMaiorQueMaximo)},
        {cfg, {"x", "U8", "", "", true, "300"}, Texto(textos::kDefaultForaDoIntervalo)},
        {cfg, {"x", "U8", "", "", false, "300"}, ""}, // no default: its box is not looked at
        {cfg,
         {"x", "S16", "a", "b"},
         Linhas({textos::kInteiroInvalidoMinimo, textos::kInteiroInvalidoMaximo})},
        {cfg,
         {"x", "S16", "a", "-40000", true, "5"},
         Linhas({textos::kInteiroInvalidoMinimo, textos::kMinimoMaiorQueMaximo,
                 textos::kDefaultForaDoIntervalo})},
        {par, {"x", "Real", "1,5", "2.5", true, "3"}, Texto(textos::kDefaultForaDoIntervalo)},
        {par, {"x", "Real", "1,5", "2.5", true, "2"}, ""},
        {par,
         {"x", "Real", "x", "1e39", true, "0"},
         Linhas({textos::kRealInvalidoMinimo, textos::kRealInvalidoMaximo})},
        {par,
         {"x", "Real", "3", "2", true, "2,5"},
         Linhas({textos::kMinimoMaiorQueMaximo, textos::kDefaultForaDoIntervalo})},
        {cfg, {"x", "Bit", "", "", true, "", 0}, ""}, // no limits for Bit
        {var, {"x", "U8", "", "", false}, ""},
        // Arrays take at least one byte, as the build declares them; a configuration's default
        // fills each element, a byte.
        {var, {"x", "Array"}, Texto(textos::kTamanhoArrayInvalido)},
        {acu, {"x", "DynArray"}, Texto(textos::kTamanhoArrayInvalido)},
        {var, {"x", "Array", "", "", false, "", -1, 1}, ""},
        {acu, {"x", "DynArray", "", "", false, "", -1, 8}, ""},
        {cfg, {"x", "DynArray", "", "", true, "7", -1, 0}, Texto(textos::kTamanhoArrayInvalido)},
        {cfg, {"x", "Array", "", "", true, "255", -1, 4}, ""},
        {cfg, {"x", "Array", "", "", true, "-128", -1, 4}, ""},
        {cfg, {"x", "Array", "", "", true, "256", -1, 4}, Texto(textos::kDefaultForaDoIntervalo)},
        // Hex texts as the property dialog and the build read them: an S32 names the bit pattern.
        {cfg, {"x", "S32", "", "", true, "0xFFFFFFFF"}, ""},
        {cfg, {"x", "S32", "0", "", true, "$FFFFFFFF"}, Texto(textos::kDefaultForaDoIntervalo)},
        {cfg, {"x", "U16", "", "$FFFF", true, "0x10000"}, Texto(textos::kDefaultForaDoIntervalo)},
    };
    for (const Caso& c : casos) {
        // A new dialog for each case, so no box keeps text or state from the one before.
        TFormAddEditVariavel f(nullptr, nullptr, c.categoria);
        Preencher(f, c.e);
        // Verificar is called directly here, so no message box comes up and the string itself can
        // be compared.
        EXPECT_EQ(f.Verificar(), c.mensagem)
            << int(c.categoria) << " " << c.e.tipo.toStdString() << " " << c.e.valor.toStdString();
    }

    // OK with a message shows it as an error and keeps the dialog open.
    DialogosRoteiro dialogos;
    TFormAddEditVariavel f(nullptr, nullptr, tvbConfiguracao);
    Preencher(f, {"x", "U8", "", "", true, "300"});
    f.btOK->click();
    // Compares the whole list, so a second box would fail the test as well.
    EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                   {TipoDialogo::Erro, Texto(textos::kDefaultForaDoIntervalo)}}));
    // result() starts at 0 and accept() would make it 1, so 0 shows that OK did not accept.
    EXPECT_EQ(f.result(), 0);
}

// First checks what a new dialog offers in each category, then follows one dialog through type
// changes, then types into its name box.
TEST(TFormAddEditVariavel, ControlsFollowCategoryAndType) {
    struct Caso {
        std::uint8_t categoria;
        // Number of types offered: 3 for inputs and parameters, 10 for the other categories.
        int tipos;
        // Whether the limits and the default box are offered, and whether that box starts ticked.
        bool limites, padrao, marcado;
    } casos[] = {
        {tvbEntrada, 3, false, true, false},      {tvbInterna, 10, false, false, false},
        {tvbParametro, 3, true, true, true},      {tvbConfiguracao, 10, true, true, false},
        {tvbAcumulador, 10, false, false, false},
    };
    for (const Caso& c : casos) {
        TFormAddEditVariavel f(nullptr, nullptr, c.categoria);
        EXPECT_EQ(f.cbTipo->count(), c.tipos);
        // No type is preselected, so the user has to choose one.
        EXPECT_EQ(f.cbTipo->currentIndex(), -1);
        // The dialog is not shown in this test, so isVisible() would be false for every child;
        // isHidden() tells whether the dialog itself hid the box.
        EXPECT_EQ(!f.edMin->isHidden(), c.limites);
        EXPECT_EQ(!f.cbValorPadrao->isHidden(), c.padrao);
        EXPECT_EQ(f.cbValorPadrao->isChecked(), c.marcado);
        EXPECT_TRUE(f.seTamArray->isHidden());
        EXPECT_EQ(f.windowTitle(), "Adicionar");
        // A parameter always has a default.
        f.cbValorPadrao->click();
        // A click flips the box, so an input goes from false to true, while a parameter stays
        // ticked. click() also works on a hidden box, which is why internal variables and
        // accumulators can share this check.
        EXPECT_EQ(f.cbValorPadrao->isChecked(), c.categoria == tvbParametro || !c.marcado);
    }

    // A configuration is used because it has limits, a default and the full list of types at once.
    TFormAddEditVariavel f(nullptr, nullptr, tvbConfiguracao);
    f.cbTipo->setCurrentText("U8");
    f.edMin->setText("1");
    f.edMax->setText("9");
    f.cbTipo->setCurrentText("Bit");
    // Bit has no limits: the texts typed for U8 must go, or they would be left behind in boxes the
    // user can no longer edit.
    EXPECT_TRUE(f.edMin->text().isEmpty());
    EXPECT_TRUE(f.edMax->text().isEmpty());
    // The limit boxes are disabled but not hidden, while the value box gives way to the true/false
    // combo.
    EXPECT_FALSE(f.edMin->isEnabled());
    EXPECT_FALSE(f.cbBool->isHidden());
    EXPECT_TRUE(f.edValor->isHidden());
    // Leaving Bit has to undo all it did: limits enabled again, true/false combo hidden.
    f.cbTipo->setCurrentText("DynArray");
    EXPECT_FALSE(f.seTamArray->isHidden());
    EXPECT_TRUE(f.edMin->isEnabled());
    EXPECT_TRUE(f.cbBool->isHidden());
    f.cbTipo->setCurrentText("S8");
    EXPECT_TRUE(f.seTamArray->isHidden());

    // A space typed into the name is dropped and the balloon tells why; pasted ones go too.
    QTest::keyClicks(f.edNome, "a b");
    EXPECT_EQ(f.edNome->text(), "ab");
    EXPECT_EQ(QToolTip::text(), Texto(textos::kNomeSemEspaco));
    // Typing goes on at the end of the text, so dropping the space must not have moved the cursor.
    QTest::keyClick(f.edNome, Qt::Key_C);
    EXPECT_EQ(f.edNome->text(), "abc");
    // With everything selected, the insert replaces "abc" instead of being added to it.
    f.edNome->selectAll();
    f.edNome->insert("x y"); // as a paste would
    emit f.edNome->textEdited(f.edNome->text());
    EXPECT_EQ(f.edNome->text(), "xy");
}

// Presses OK; a dialog that refuses what was typed is closed so that the test goes on, failed.
void Confirmar(TFormAddEditVariavel& f) {
    f.btOK->click();
    // A dialog that accepted is already hidden when click() returns, so one still visible has
    // refused.
    if (f.isVisible()) {
        // ADD_FAILURE does not leave the function, so the reject below still runs; without it the
        // modal loop would wait for a user.
        ADD_FAILURE() << "refused: " << f.Verificar().toStdString();
        f.reject();
    }
}

// The block project PID with the variables editor open on it.
class EditorVariaveis : public teste::ComGrupo {
protected:
    // The project comes first, since the editor is opened on it.
    EditorVariaveis() {
        projeto = NovoBloco();
        form = new TFormVarsConfig(nullptr, projeto.get());
    }
    // The body runs before the members are destroyed, so the editor goes before its project. A
    // test that loses the editor must set form to null, which delete accepts.
    ~EditorVariaveis() override { delete form; }

    // The six cells of a row, with "#" for a hidden column so that it differs from an empty cell:
    // an input reads "sp", "Real", "#", "#", "0,0", "". The row must exist.
    QStringList Linha(int i) const {
        QStringList r;
        const QTreeWidgetItem* it = form->lista->topLevelItem(i);
        for (int c = 0; c < 6; ++c)
            r << (form->lista->isColumnHidden(c) ? QStringLiteral("#") : it->text(c));
        return r;
    }
    // All rows of the category shown. Inside the fixture's tests this member hides the free Linhas
    // that joins messages.
    QList<QStringList> Linhas() const {
        QList<QStringList> r;
        for (int i = 0; i < form->lista->topLevelItemCount(); ++i)
            r << Linha(i);
        return r;
    }
    // Answers the next variable dialog: fills it and presses OK (or Cancelar when `ok` is false).
    static void Responder(const Entrada& e, bool ok = true,
                          std::function<void(TFormAddEditVariavel&)> mais = {}) {
        // Captured by value, because the handler runs after Responder has returned, when the
        // Entrada passed in, often a temporary, is gone.
        QuandoModal([e, ok, mais](QWidget* m) {
            auto* f = dynamic_cast<TFormAddEditVariavel*>(m);
            // A failed ASSERT leaves only this lambda, not the test that queued it.
            ASSERT_NE(f, nullptr);
            Preencher(*f, e);
            // Runs after Preencher so that it can override what was filled in, such as the size 0
            // that an Entrada sets when none is given.
            if (mais)
                mais(*f);
            if (ok)
                Confirmar(*f);
            else
                f->btCancelar->click();
        });
    }
    // Makes the row current; Editar and Remover act on the current row. Rows are rebuilt after a
    // change, so select again before each action.
    void Selecionar(int linha) { form->lista->setCurrentItem(form->lista->topLevelItem(linha)); }

    // Owned here, but a test may reset it while the editor is still open.
    std::unique_ptr<ProjetoBloco> projeto;
    // Deleted by the destructor; it must be null or point to a live editor when a test ends.
    TFormVarsConfig* form;
};

// Definitions are added straight to the project, not through the editor, and the click on each
// category has to bring them into the list.
TEST_F(EditorVariaveis, ListsShowEachCategoryWithItsColumns) {
    const Pedido variaveis = projeto->Licenciar(Ato::Variaveis);
    projeto->MudarVars(*variaveis).AddVar("buf", tvArray, tvbInterna, "", 16, "");
    projeto->MudarVars(*variaveis).AddVar("liga", tvBit, tvbEntrada, "1", 0, "Estados");
    projeto->MudarConfigs(*variaveis).AddConfig("habil", tvBit, "", "", "0", 0, "");
    struct Caso {
        std::uint8_t categoria;
        // Expected rows as Linhas() gives them. The same tvBit reads "Bool" as an input and "Bit"
        // as a configuration, a stored "1" reads "Verdadeiro", and size 16 reads "Array (16)".
        QList<QStringList> linhas;
    } casos[] = {
        {tvbEntrada,
         {{"sp", "Real", "#", "#", "0,0", ""},
          {"pv", "Real", "#", "#", "2,5", ""},
          {"liga", "Bool", "#", "#", "Verdadeiro", "Estados"}}},
        {tvbInterna, {{"erro", "Float", "#", "#", "#", ""}, {"buf", "Array (16)", "#", "#", "#", ""}}},
        {tvbParametro, {{"kp", "Real", "0,0", "100,0", "1,5", ""}}},
        {tvbConfiguracao, {{"modo", "U8", "0", "3", "1", ""}, {"habil", "Bit", "", "", "Falso", ""}}},
        {tvbAcumulador, {{"ciclos", "U32", "#", "#", "#", ""}}},
    };
    for (const Caso& c : casos) {
        // pCategorias is indexed by the category constant itself.
        form->pCategorias[c.categoria]->click();
        EXPECT_EQ(form->GetCategoria(), c.categoria);
        EXPECT_EQ(Linhas(), c.linhas) << int(c.categoria);
    }
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Variáveis (PID)"));
}

TEST_F(EditorVariaveis, AddStoresWhatWasTypedAndRefusesATakenName) {
    // An input Bool "Verdadeiro": stored as "1".
    Responder({"liga", "Bool", "", "", true, "", 1});
    // The click returns only when the dialog has closed, so the result can be read on the next
    // line.
    form->btAdicionar->click();
    const VarBloco* v = projeto->vars.GetVar("liga");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tipo_var, tvBit);
    EXPECT_EQ(v->tipo_var_bloco, tvbEntrada);
    EXPECT_EQ(v->vdefault, "1");
    // The new input comes after sp and pv, hence row 2; column 4 holds the default.
    EXPECT_EQ(Linha(2)[4], "Verdadeiro");
    EXPECT_TRUE(projeto->GetModificado());

    // A name that differs only in case from the accumulator's: refused, the dialog comes back
    // with what was typed; cancelling then adds nothing.
    form->pCategorias[tvbConfiguracao]->click();
    QuandoModal([](QWidget* m) {
        auto* f = static_cast<TFormAddEditVariavel*>(m);
        Preencher(*f, {"CICLOS", "U32", "", "", true, "4000000000"});
        // Queued before OK is pressed, because the refusal opens the dialog again before the outer
        // click returns.
        QuandoModal([](QWidget* m2) {
            auto* f2 = static_cast<TFormAddEditVariavel*>(m2);
            EXPECT_EQ(f2->edNome->text(), "CICLOS");
            f2->btCancelar->click();
        });
        Confirmar(*f);
    });
    dialogos.caixas.clear();
    form->btAdicionar->click();
    EXPECT_EQ(dialogos.caixas,
              (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, Texto(textos::kVariavelJaExiste)}}));
    // Only modo, which the project already had.
    EXPECT_EQ(projeto->configs.Count(), 1u);

    // A configuration U32 above 2^31 with limits, a real parameter in stored form, an array.
    Responder({"grande", "U32", "0", "4294967295", true, "4000000000"});
    form->btAdicionar->click();
    const ConfigBloco* c = projeto->configs.GetConfig("grande");
    ASSERT_NE(c, nullptr);
    // 4000000000 does not fit a signed 32-bit integer; it must be stored unchanged, not as a
    // negative number.
    EXPECT_EQ(c->vdefault, "4000000000");
    EXPECT_EQ(c->max, "4294967295");
    form->pCategorias[tvbParametro]->click();
    Responder({"ganho", "Real", "0.5", "", true, "2"});
    form->btAdicionar->click();
    const ParamBloco* g = projeto->params.GetParam("ganho");
    ASSERT_NE(g, nullptr);
    // Typed as "2" and stored as "2,0"; the minimum "0.5" likewise becomes "0,5", as reals are
    // stored with a comma and a decimal part.
    EXPECT_EQ(g->vdefault, "2,0");
    EXPECT_EQ(g->min, "0,5");
    form->pCategorias[tvbInterna]->click();
    Responder({"buf", "Array"}, true, [](TFormAddEditVariavel& f) { f.seTamArray->setValue(16); });
    form->btAdicionar->click();
    EXPECT_EQ(Linha(1)[1], "Array (16)");
    // Not an array: the size as it stands.
    Responder({"n", "U16"}, true, [](TFormAddEditVariavel& f) { f.seTamArray->setValue(5); });
    form->btAdicionar->click();
    // The size is stored even though U16 makes no use of it.
    EXPECT_EQ(projeto->vars.GetVar("n")->tam_array, 5);
}

// One definition goes through several edits. sp and link are fetched once and read after each of
// them, so an edit must change the definition in place and not replace it.
TEST_F(EditorVariaveis, EditRenamesKeepsTheLinkAndChecksTheNewName) {
    const VarBloco* sp = projeto->vars.GetVar("sp");
    const OziLink* link = projeto->GetLinkPorVar(sp);
    ASSERT_NE(link, nullptr);

    // The same name in other letter case finds the definition itself: refused.
    Selecionar(0);
    QuandoModal([](QWidget* m) {
        auto* f = static_cast<TFormAddEditVariavel*>(m);
        EXPECT_EQ(f->windowTitle(), "Editar");
        EXPECT_EQ(f->cbTipo->currentText(), "Real");
        EXPECT_EQ(f->edValor->text(), "0,0");
        f->edNome->setText("SP");
        // Answers the dialog that comes back after the name is refused; without it that second
        // dialog would stay open.
        QuandoModal([](QWidget* m2) { static_cast<TFormAddEditVariavel*>(m2)->btCancelar->click(); });
        Confirmar(*f);
    });
    form->btEditar->click();
    EXPECT_EQ(dialogos.Contar(Texto(textos::kVariavelJaExiste)), 1);
    EXPECT_EQ(sp->nome, "sp");

    // A trailing blank only: accepted without a look-up. A new name: the link follows.
    QuandoModal([](QWidget* m) {
        auto* f = static_cast<TFormAddEditVariavel*>(m);
        // The blank is cut off before the name is compared with the old one, so "sp " counts as
        // unchanged.
        f->edNome->setText("sp ");
        Confirmar(*f);
    });
    Selecionar(0);
    form->btEditar->click();
    EXPECT_EQ(sp->nome, "sp");
    Selecionar(0); // the list is shown anew after each change
    QuandoModal([](QWidget* m) {
        auto* f = static_cast<TFormAddEditVariavel*>(m);
        f->edNome->setText("setpoint");
        // Typed with a point, stored with a comma.
        f->edValor->setText("1.25");
        Confirmar(*f);
    });
    form->btEditar->click();
    EXPECT_EQ(sp->nome, "setpoint");
    EXPECT_EQ(sp->vdefault, "1,25");
    // The link still holds the same object, and its name has followed the rename.
    EXPECT_EQ(link->GetVar(), sp);
    EXPECT_EQ(link->nomeVar(), "setpoint");
    // Still one, the box from the first refusal: neither of the two later edits raised another.
    EXPECT_EQ(dialogos.Contar(Texto(textos::kVariavelJaExiste)), 1);

    // A real value is shown as stored, never rounded: OK without a change keeps it.
    Selecionar(0);
    QuandoModal([](QWidget* m) {
        auto* f = static_cast<TFormAddEditVariavel*>(m);
        EXPECT_EQ(f->edValor->text(), "1,25");
        Confirmar(*f);
    });
    form->btEditar->click();
    EXPECT_EQ(sp->vdefault, "1,25");

    // A watch list that is not loaded: no choice, stored empty. A config's limits are edited.
    form->pCategorias[tvbConfiguracao]->click();
    // Put straight into the definition, since the dialog offers no such list to choose.
    projeto->MudarConfigs(*projeto->Licenciar(Ato::Variaveis))[0]->debug_as = "Sumiu";
    // The category click has filled the list anew, so the row is selected after it.
    Selecionar(0);
    QuandoModal([](QWidget* m) {
        auto* f = static_cast<TFormAddEditVariavel*>(m);
        EXPECT_EQ(f->cbDebugAs->currentIndex(), -1);
        EXPECT_EQ(f->edMin->text(), "0");
        EXPECT_EQ(f->edMax->text(), "3");
        EXPECT_EQ(f->edValor->text(), "1");
        f->edMax->setText("7");
        Confirmar(*f);
    });
    form->btEditar->click();
    // OK writes back what the combo shows, so the unknown name is replaced by an empty one.
    EXPECT_EQ(projeto->configs[0]->debug_as, "");
    EXPECT_EQ(projeto->configs[0]->max, "7");
    EXPECT_EQ(Linha(0), QStringList({"modo", "U8", "0", "7", "1", ""}));

    // Nothing selected: nothing to edit.
    form->lista->setCurrentItem(nullptr);
    // No handler is queued, so a dialog opened here would have nobody to answer it.
    form->btEditar->click();
}

// A build that reaches the project while the dialog is open: OK is refused in one box and the
// definitions stay as they were.
TEST_F(EditorVariaveis, ABuildStartedWhileTheDialogIsOpenRefusesTheChange) {
    const std::vector<DialogosRoteiro::Caixa> recusa = {
        {TipoDialogo::Erro,
         TextoF(textos::kAguardeCompilacaoAntes, {QString::fromUtf8("alterar as variáveis")})}};
    // The group's state, through which the build is started and ended by hand.
    EstadoGrupo& estado = grupo.GetEstado();
    // Names no other definition has: a refusal that did not come leaves no dialog open.
    const struct {
        QPushButton* botao;
        const char* nome;
    } casos[] = {{form->btAdicionar, "novo"}, {form->btEditar, "outro"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Needed by Editar; both cases run the same steps.
        Selecionar(0);
        // The pointer nome is copied, while estado is held by reference and outlives the click.
        QuandoModal([this, &estado, nome = c.nome](QWidget* m) {
            auto* f = static_cast<TFormAddEditVariavel*>(m);
            Preencher(*f, {nome, "Real"});
            // Started from inside the handler, so the build begins after the dialog has opened and
            // before OK is pressed.
            estado.IniciarCompilacao({projeto.get()});
            // The dialog itself accepts this entry and closes; the refusal has to come afterwards,
            // from the editor. A dialog that stayed open would be a failure here.
            Confirmar(*f);
        });
        dialogos.caixas.clear();
        c.botao->click();
        EXPECT_EQ(dialogos.caixas, recusa);
        EXPECT_EQ(projeto->GetVarPorNome(c.nome), nullptr);
        // Ends the build so that the next case opens its dialog with none running.
        estado.TerminarCompilacao();
    }
    // Three variables in the project but two rows in the list, because erro is internal and the
    // list shows inputs.
    EXPECT_EQ(projeto->vars.Count(), 3u);
    EXPECT_EQ(projeto->vars[0]->nome, "sp");
    EXPECT_EQ(form->lista->topLevelItemCount(), 2);
}

TEST_F(EditorVariaveis, RemoveAsksAndUnbindsTheLinks) {
    const VarBloco* pv = projeto->vars.GetVar("pv");
    const OziLink* link = projeto->GetLinkPorVar(pv);
    ASSERT_NE(link, nullptr);
    Selecionar(1);
    // The answer has to be in place before the key is pressed, as the question comes up during it.
    dialogos.respostas = {mrNao};
    // The Delete key in the list asks the same question as the button.
    QTest::keyClick(form->lista, Qt::Key_Delete);
    EXPECT_EQ(dialogos.caixas.back().texto, Texto(textos::kConfirmaRemoverVariavel));
    EXPECT_EQ(projeto->vars.GetVar("pv"), pv);

    dialogos.respostas = {mrSim};
    form->btRemover->click();
    EXPECT_EQ(projeto->vars.GetVar("pv"), nullptr);
    // The link itself stays in the drawing, with no variable.
    EXPECT_EQ(link->GetVar(), nullptr);
    EXPECT_EQ(form->lista->topLevelItemCount(), 1);
    EXPECT_TRUE(projeto->GetModificado());

    form->pCategorias[tvbAcumulador]->click();
    Selecionar(0);
    dialogos.respostas = {mrSim};
    form->btRemover->click();
    // Accumulators live in a collection of their own, so removal has to pick it by category.
    EXPECT_EQ(projeto->acumuladores.Count(), 0u);
}

TEST_F(EditorVariaveis, RemovingAnyBoundDefinitionUnbindsItsPinsAndTheLinkCheckReportsThem) {
    // Pins bound as a loaded drawing binds them: to an input, a configuration, an accumulator.
    dgr::Desenho* w = projeto->GetDesenho()->MudarDesenho(*projeto->Licenciar(Ato::Editar));
    // One definition from each of three collections, as each is removed by a different path.
    const std::pair<std::uint8_t, const VarBloco*> ligados[] = {
        {tvbEntrada, projeto->vars.GetVar("pv")},
        {tvbConfiguracao, projeto->configs.GetConfig("modo")},
        {tvbAcumulador, projeto->acumuladores.GetAcumulador("ciclos")},
    };
    std::vector<OziLink*> pinos;
    for (const auto& [categoria, v] : ligados) {
        // pv already has a pin in the drawing, which is reused. The other two get a new one, which
        // the drawing owns; the pointer is kept only to look at it later.
        OziLink* l =
            categoria == tvbEntrada ? projeto->MudarLinkPorVar(*projeto->Licenciar(Ato::Editar), v)
                                    : w->Adicionar(std::make_unique<OziLink>());
        l->AssociarVar(v);
        pinos.push_back(l);
    }
    // All pins must be bound before the removals, so that the failed check at the end can only
    // come from them.
    ASSERT_TRUE(projeto->VerificarLinks());
    for (const auto& [categoria, v] : ligados) {
        form->pCategorias[categoria]->click();
        // pv is the second input, after sp; the other two are first in their lists.
        const int linha = categoria == tvbEntrada ? 1 : 0;
        // Makes sure the row is the definition meant before it is removed.
        ASSERT_EQ(form->GetDefinicao(linha), v);
        Selecionar(linha);
        dialogos.respostas = {mrSim};
        form->btRemover->click();
    }
    // The pins were not removed with their variables, so the pointers kept above are still valid.
    for (OziLink* l : pinos)
        EXPECT_EQ(l->GetVar(), nullptr) << l->nomeVar().toStdString();
    // The drawing still paints its pins, now as unbound ones.
    TFormDiagramaBloco janela(nullptr, projeto->GetDesenho());
    GravadorPintura g;
    {
        // The inner block ends the painter before the recording is read.
        QPainter p(&g);
        // Source and target have the same size, so the scene is drawn at its own scale.
        janela.Vista()->Cena()->render(&p, QRectF(0, 0, 4000, 4000), QRectF(-500, -500, 4000, 4000));
    }
    // Counts cannot be negative, so a sum of 0 means that none of the three names was drawn.
    EXPECT_EQ(g.Contar("modo") + g.Contar("ciclos") + g.Contar("pv"), 0);
    EXPECT_FALSE(projeto->VerificarLinks());
    // One error circle per unbound pin, three here, and none for the pins still bound.
    EXPECT_EQ(projeto->GetDesenho()->GetCirculosErro().size(), pinos.size());
}

TEST_F(EditorVariaveis, OneEditorPerProject) {
    EXPECT_EQ(TFormVarsConfig::GetAberto(projeto.get()), form);
    // Asking to open it again gives back the editor already open.
    EXPECT_EQ(TFormVarsConfig::Abrir(nullptr, projeto.get()), form);
    form->close();
    // A closed editor is forgotten at once, before the object itself is deleted.
    EXPECT_EQ(TFormVarsConfig::GetAberto(projeto.get()), nullptr);
    // No event loop runs here, so the deferred deletion of the closed editor is carried out by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The editor has been deleted by now; without this the destructor would delete it a second
    // time if no new one took its place.
    form = nullptr;
    TFormVarsConfig* outro = TFormVarsConfig::Abrir(nullptr, projeto.get());
    EXPECT_NE(outro, nullptr);
    // Handed to the fixture, which deletes it.
    form = outro;
}

// The project goes while its editor is open: the editor changes and shows nothing more.
TEST_F(EditorVariaveis, AnEditorWhoseProjectIsGoneDoesNothing) {
    Selecionar(0);
    // Kept only as an address to look up; it is not dereferenced once the project is gone.
    const ProjetoBloco* antigo = projeto.get();
    projeto.reset();
    // A yes is ready, so that a question, if one came, would be answered and leave its box in the
    // record.
    dialogos.respostas = {mrSim};
    form->btRemover->click();
    EXPECT_TRUE(dialogos.caixas.empty());
    form->pCategorias[tvbParametro]->click();
    // The project had the parameter kp, so an empty list shows that nothing was read from it.
    EXPECT_EQ(form->lista->topLevelItemCount(), 0);
    EXPECT_EQ(TFormVarsConfig::GetAberto(antigo), nullptr);
}

// A project made where a removed one lived is not given the removed one's editor.
TEST_F(EditorVariaveis, AProjectAtAReusedAddressGetsAnEditorOfItsOwn) {
    // Raw storage with the size and alignment of a project, so that two can be built one after the
    // other at the same address.
    alignas(ProjetoBloco) std::byte lugar[sizeof(ProjetoBloco)];
    auto* antigo = new (lugar) ProjetoBloco(&grupo, "A", "", "");
    auto* doAntigo = new TFormVarsConfig(nullptr, antigo);
    // Ends the first project without freeing its storage; its editor stays alive.
    antigo->~ProjetoBloco();
    auto* novo = new (lugar) ProjetoBloco(&grupo, "B", "", "");
    // A lookup that went by address alone would find the first project's editor here.
    EXPECT_EQ(TFormVarsConfig::GetAberto(novo), nullptr);
    TFormVarsConfig* doNovo = TFormVarsConfig::Abrir(nullptr, novo);
    // Both editors are alive at this point, so different pointers do mean different editors.
    EXPECT_NE(doNovo, doAntigo);
    EXPECT_EQ(TFormVarsConfig::GetAberto(novo), doNovo);
    delete doNovo;
    delete doAntigo;
    // Built with placement new, so the destructor is called by hand, after both editors are gone.
    novo->~ProjetoBloco();
}

} // namespace
