// The block property dialog: editors built from the definitions, validation texts, values stored
// per type, module pages and their order, the cases with nothing to edit, help, and its picture.
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "AmostraBlocoModulos.h"
#include "ApoioShell.h"
#include "MudarDesenho.h"
#include "ServicoDialogos.h"
#include "TFormDiagramaExe.h"
#include "TFormPropBlocoLib.h"
#include "TFrameModuloGenerico.h"
#include "Textos.h"
#include "diagram/VistaDesenho.h"

namespace {

// Runs TFormPropBlocoLib on blocks placed by name in a diagram: a test builds the dialog, writes
// into its editors, clicks a button, then compares the message boxes, the dialog's result and the
// values now held by the block. Message boxes accumulate in dialogos.caixas, which the whole test
// shares, so a test that opens several dialogs clears it before the step it measures. Where a call
// opens a modal window, its handler has to be registered with QuandoModal first, because the call
// does not return until that window closes.
class PropBloco : public ::testing::Test, public AmostraBlocoModulos {
protected:
    // Looks the name up in the inputs, then the parameters, then the configurations, and returns
    // the first match. A missing name records a failure but lets the test go on with null:
    // Escrever copes, as qobject_cast of null is null, while a caller that dereferences the result
    // directly would crash.
    static QWidget* Editor(TFormPropBlocoLib& f, const char* nome) {
        // Iterates over pointers so that the three lists are not copied.
        for (const auto* linhas : {&f.entradas, &f.parametros, &f.configuracoes})
            for (const TFormPropBlocoLib::Linha& l : *linhas)
                if (l.def->nome == QLatin1String(nome))
                    return l.editor;
        ADD_FAILURE() << "no editor " << nome;
        return nullptr;
    }
    // A Bit editor takes "Falso", "Verdadeiro" or "" (no item); any other an edit text.
    static void Escrever(TFormPropBlocoLib& f, const char* nome, const QString& texto) {
        QWidget* ed = Editor(f, nome);
        // findText returns -1 for a text that is not in the list, and index -1 clears the
        // selection. That is how "" turns a Bit row into one without a value.
        if (auto* c = qobject_cast<QComboBox*>(ed))
            c->setCurrentIndex(c->findText(texto));
        else if (auto* e = qobject_cast<QLineEdit*>(ed))
            e->setText(texto);
    }
    // Tab titles from left to right, so comparing the list checks the order as well as the
    // presence of the pages.
    static QStringList Abas(const TFormPropBlocoLib& f) {
        QStringList l;
        for (int i = 0; i < f.pageControl->count(); ++i)
            l << f.pageControl->tabText(i);
        return l;
    }
    // The stored value of the definition, by the first letter of its name: e input, p parameter,
    // c configuration.
    static QString Armazenado(const BlocoProjetoExe* b, const char* nome) {
        // Relies on the naming of the sample block "tipos". A name outside that scheme, such as
        // the parameter "k" of "mods", would be looked up among the configurations, so tests on
        // "k" call GetParamDefault themselves.
        const QString n = QString::fromLatin1(nome);
        QString v;
        if (nome[0] == 'e')
            return b->GetVarDefault(n);
        if (nome[0] == 'p')
            b->GetParamDefault(n, v);
        else
            b->GetConfigDefault(n, v);
        return v;
    }
    // Finds the edit by object name anywhere below the frame. The result is null when the frame
    // has no such edit, and callers use it unchecked.
    static QLineEdit* ValorModulo(TFrameModuloGenerico* f) {
        return f->findChild<QLineEdit*>(QStringLiteral("edValor"));
    }

    // Initialised after the base classes, so the sample's own members already exist when
    // NovoDiagrama runs. Each test has its own fixture object and thus its own diagram.
    Diagrama* d = NovoDiagrama("D");
};

TEST_F(PropBloco, EachInvalidValueStopsWithItsTextAndStoresNothing) {
    struct Caso {
        const char* editor;
        const char* texto;
        const char* mensagem;
    };
    // The type's range and the definition's limits combine. For cU8min, 9 fits the type but is
    // below the minimum, so the text names just that limit; 256 does not fit the type, so the text
    // gives the joint interval, 10 to 255. Likewise 0x65 is 101, over cU16max's 100, while -1
    // leaves the type and yields 0 to 100.
    const Caso casos[] = {
        {"eb", "", "A variável 'eb' está sem valor definido."},
        {"ei", "", "A variável 'ei' está sem valor definido."},
        {"ei", "1a", "A variável 'ei' não tem um valor inteiro válido."},
        {"eu", "256", "A variável 'eu' não tem um valor inteiro válido."},
        {"ef", "1,2,3", "A variável 'ef' não tem um valor real válido."},
        {"pb", "", "O parâmetro 'pb' está sem valor definido."},
        {"pS32", " ", "O parâmetro 'pS32' está sem valor definido."},
        {"pS32", "x", "O parâmetro 'pS32' não tem um valor inteiro válido."},
        {"pmin", "-1", "O parâmetro 'pmin' deve ser maior ou igual a 0."},
        {"pmax", "11", "O parâmetro 'pmax' deve ser menor ou igual a 10."},
        {"pint", "6", "O parâmetro 'pint' deve estar no intervalo entre 1 e 5."},
        {"pf", "a", "O parâmetro 'pf' não tem um valor real válido."},
        {"cb", "", "A configuração 'cb' está sem valor definido."},
        {"cS32", "1.5", "A configuração 'cS32' não tem um valor inteiro válido."},
        {"cmin", "1", "A configuração 'cmin' deve ser maior ou igual a 2."},
        {"cmax", "4", "A configuração 'cmax' deve ser menor ou igual a 3."},
        {"cint", "0", "A configuração 'cint' deve estar no intervalo entre 1 e 5."},
        {"cU8min", "9", "A configuração 'cU8min' deve ser maior ou igual a 10."},
        {"cU8min", "256", "A configuração 'cU8min' deve estar no intervalo entre 10 e 255."},
        {"cU16max", "0x65", "A configuração 'cU16max' deve ser menor ou igual a 100."},
        {"cU16max", "-1", "A configuração 'cU16max' deve estar no intervalo entre 0 e 100."},
        {"cf", "x", "A configuração 'cf' não tem um valor real válido."},
        {"cf", "1,5", "A configuração 'cf' deve estar no intervalo entre -1,0 e 1,0."},
    };
    // One block serves all rows, which works because a refused OK leaves it unchanged; a row that
    // stored something would disturb the following ones.
    BlocoProjetoExe* b = Colocar(d, "tipos");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.editor + std::string(" = ") + c.texto);
        dialogos.caixas.clear();
        // A new dialog per row, so the bad text of the previous row is not still in its editor and
        // reported first.
        TFormPropBlocoLib f(nullptr, b, exe.get());
        // A valid change elsewhere, which must not be stored either.
        Escrever(f, "pU16", "77");
        Escrever(f, c.editor, QString::fromUtf8(c.texto));
        f.btOK->click();
        const std::vector<DialogosRoteiro::Caixa> esperado{
            {TipoDialogo::Erro, QString::fromUtf8(c.mensagem)}};
        // Comparing the whole list also proves that one click gives exactly one box.
        EXPECT_EQ(dialogos.caixas, esperado);
        EXPECT_NE(f.result(), int(mrOk));
        EXPECT_EQ(Armazenado(b, "pU16"), "0");
    }
    // Read after the loop, so it covers the refusals of every row together.
    EXPECT_FALSE(d->GetModificado());
}

// Uses Apply rather than OK, so both buttons have their validation covered between this test and
// the previous one.
TEST_F(PropBloco, EveryTypeIsCheckedInItsRangeAndStored) {
    struct Caso {
        const char* editor;
        const char* texto;
        const char* armazenado; // null: refused with `mensagem`
        // The default lets accepted rows leave the message out.
        const char* mensagem = "";
    };
    // The stored text is normalised, not copied. Decimal integers lose spaces and leading zeros:
    // "015" becomes "15", read as decimal and so inside 10 to 20, where octal would give 13.
    // Hexadecimal keeps its spelling, "$FF" staying "$FF". Reals get a decimal comma and at least
    // one decimal place, so "3" becomes "3,0". Bits become "0" or "1".
    const Caso casos[] = {
        {"pU8", "255", "255"},
        {"pU8", "256", nullptr, "O parâmetro 'pU8' deve estar no intervalo entre 0 e 255."},
        {"pS8", "-128", "-128"},
        {"pS8", "128", nullptr, "O parâmetro 'pS8' deve estar no intervalo entre -128 e 127."},
        {"pS16", "-32768", "-32768"},
        {"pS16", "32768", nullptr, "O parâmetro 'pS16' deve estar no intervalo entre -32768 e 32767."},
        {"pU16", "65535", "65535"},
        {"pU16", "-1", nullptr, "O parâmetro 'pU16' deve estar no intervalo entre 0 e 65535."},
        {"pU32", "4294967295", "4294967295"},
        {"pU32", "4294967296", nullptr, "O parâmetro 'pU32' deve estar no intervalo entre 0 e 4294967295."},
        {"pU32", "1e3", nullptr, "O parâmetro 'pU32' não tem um valor inteiro válido."},
        {"pU8", "$FF", "$FF"}, // hex in every integer type, as the build reads it
        {"pU8", "$100", nullptr, "O parâmetro 'pU8' deve estar no intervalo entre 0 e 255."},
        {"cU32", "0xFFFFFFFF", "0xFFFFFFFF"},
        {"pU8lim", "015", "15"},
        {"pU8lim", "21", nullptr, "O parâmetro 'pU8lim' deve estar no intervalo entre 10 e 20."},
        {"pS32", "007", "7"},
        {"pS32", " 5 ", "5"},
        {"pS32", "0x10", "0x10"},
        {"pf", "2.5", "2,5"},
        {"pf", "3", "3,0"},
        {"pb", "Falso", "0"},
        {"cS8", "-129", nullptr, "A configuração 'cS8' deve estar no intervalo entre -128 e 127."},
        {"cU32", "3000000000", "3000000000"},
        {"cint", "05", "5"},
        {"cb", "Verdadeiro", "1"},
        {"eu", "200", "200"},
        {"ei", "007", "7"},
        {"ef", "0.25", "0,25"},
        {"eb", "Falso", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.editor + std::string(" = ") + c.texto);
        // A new block per row, since accepted rows change what is stored.
        BlocoProjetoExe* b = Colocar(d, "tipos");
        dialogos.caixas.clear();
        TFormPropBlocoLib f(nullptr, b, exe.get());
        Escrever(f, c.editor, QString::fromUtf8(c.texto));
        f.btAplicar->click();
        if (c.armazenado) {
            EXPECT_TRUE(dialogos.caixas.empty());
            EXPECT_EQ(Armazenado(b, c.editor), QString::fromLatin1(c.armazenado));
        } else {
            const std::vector<DialogosRoteiro::Caixa> esperado{
                {TipoDialogo::Erro, QString::fromUtf8(c.mensagem)}};
            EXPECT_EQ(dialogos.caixas, esperado);
        }
    }
}

TEST_F(PropBloco, ConnectedInputsKeepTheirDefaultAndUncheckedOnesAreEmptied) {
    BlocoProjetoExe* fonte = Colocar(d, "fonte", 0, 0);
    BlocoProjetoExe* b = Colocar(d, "tipos", 200, 0);
    // Linked before the dialog is built, because the first checks read the state its constructor
    // gave the rows.
    Ligar(d, fonte, "q", b, "elig");
    TFormPropBlocoLib f(nullptr, b, exe.get());
    // The label of an input row is a check box, which the cast takes for granted. The last return
    // needs its cast too, so that both returns deduce the same type.
    auto caixa = [&](const char* nome) {
        for (const TFormPropBlocoLib::Linha& l : f.entradas)
            if (l.def->nome == QLatin1String(nome))
                return static_cast<QCheckBox*>(l.rotulo);
        return static_cast<QCheckBox*>(nullptr);
    };
    ASSERT_TRUE(caixa("elig"));
    EXPECT_FALSE(caixa("elig")->isEnabled());
    EXPECT_FALSE(Editor(f, "elig")->isEnabled());
    EXPECT_FALSE(caixa("evazia")->isChecked());
    EXPECT_FALSE(Editor(f, "evazia")->isEnabled());
    EXPECT_TRUE(caixa("ei")->isChecked());
    // click() toggles the box as a user would, here from checked to unchecked, which also disables
    // the editor.
    caixa("ei")->click();
    EXPECT_FALSE(Editor(f, "ei")->isEnabled());
    f.btOK->click();
    EXPECT_EQ(f.result(), int(mrOk));
    // A disabled editor has two meanings: an unchecked input is stored empty, while a connected
    // one keeps its default, here "9". The input eb, still checked, keeps "1".
    EXPECT_EQ(b->GetVarDefault("ei"), "");
    EXPECT_EQ(b->GetVarDefault("elig"), "9");
    EXPECT_EQ(b->GetVarDefault("eb"), "1");
    // Checked again without choosing a value: the Bit row has no item.
    TFormPropBlocoLib g(nullptr, b, exe.get());
    dialogos.caixas.clear();
    for (const TFormPropBlocoLib::Linha& l : g.entradas)
        if (l.def->nome == u"evazia")
            static_cast<QCheckBox*>(l.rotulo)->click();
    g.btOK->click();
    // Stops the test here if the count is wrong, since the next line indexes the first box.
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, QString::fromUtf8("A variável 'evazia' está sem valor definido."));
}

TEST_F(PropBloco, ModulePagesComeFirstLastCreatedShownAndApplyInCreationOrder) {
    BlocoProjetoExe* b = Colocar(d, "mods");
    {
        // The inner scope destroys the dialog before the final checks, which read what the frames
        // write on closing.
        TFormPropBlocoLib f(nullptr, b, exe.get());
        // Editor A was created before Editor B, and the tabs show the reverse of that order.
        EXPECT_EQ(Abas(f),
                  (QStringList{"Editor B", "Editor A", QString::fromUtf8("Parâmetros"), "Entradas"}));
        EXPECT_EQ(f.pageControl->currentIndex(), 0);
        const std::vector<DialogosRoteiro::Caixa> erro{
            {TipoDialogo::Erro, QString::fromUtf8("Erro ao abrir as propriedades do módulo: 'falh'.")}};
        EXPECT_EQ(dialogos.caixas, erro);
        EXPECT_GE(f.width(), 420);
        EXPECT_GE(f.height(), 330 + 80);
        // The module 'falh' only produced the error box, so it has no frame. The list keeps
        // creation order: index 0 is Editor A, the second tab.
        ASSERT_EQ(f.framesModulos.size(), 2u);
        TFrameModuloGenerico* a = f.framesModulos[0];
        TFrameModuloGenerico* bb = f.framesModulos[1];
        EXPECT_EQ(a->findChild<QLabel*>("lbGlobais")->text(), "sem globais");
        EXPECT_EQ(bb->findChild<QLabel*>("lbGlobais")->text(), "com globais");

        // Editor A refuses this value. Being first in creation order, it stops the sequence before
        // Editor B, and "k" stays 1 although its 8 is valid.
        ValorModulo(a)->setText("recusar");
        ValorModulo(bb)->setText("b");
        Escrever(f, "k", "8");
        f.btOK->click();
        EXPECT_NE(f.result(), int(mrOk));
        EXPECT_EQ(ParamModulo(b, "edtb", "valor"), "") << "a frame after a refusing one is not applied";
        QString k;
        b->GetParamDefault("k", k);
        EXPECT_EQ(k, "1");

        ValorModulo(a)->setText("a");
        f.btAplicar->click();
        // Apply has already stored 8 and "a", yet the drawing still shows "k=1 " with the empty
        // module value after the space. The OK that follows turns it into "k=8 a".
        EXPECT_EQ(Textos(b), QStringList{"k=1 "}) << "only OK rewrites the drawing's texts";
        f.btOK->click();
        EXPECT_EQ(Textos(b), QStringList{"k=8 a"});
        EXPECT_EQ(f.result(), int(mrOk));
        EXPECT_EQ(ParamModulo(b, "edta", "valor"), "a");
        EXPECT_EQ(ParamModulo(b, "edtb", "valor"), "b");
        b->GetParamDefault("k", k);
        EXPECT_EQ(k, "8");
    }
    // The frames were destroyed while their block objects still lived.
    EXPECT_EQ(ParamModulo(b, "edta", "fechado"), "sim");
    EXPECT_EQ(ParamModulo(b, "edtb", "fechado"), "sim");
}

// While a build reads the block's project, or a session runs it, OK says why in one box before
// anything is stored: the module pages keep theirs too, and the dialog stays; once it ended the same
// OK stores all.
TEST_F(PropBloco, DuringABuildOrASessionOfItsProjectOkIsRefusedOnceBeforeAnythingIsStored) {
    EstadoGrupo& portao = grupo.GetEstado();
    const struct {
        const char* nome;
        std::function<void()> comecar, terminar;
        QString caixa;
    } casos[] = {
        {"a build of its project", [&] { portao.IniciarCompilacao({exe.get()}); },
         [&] { portao.TerminarCompilacao(); }, TextoF(textos::kAguardeCompilacaoAntes, {"alterar"})},
        {"a session on its project", [&] { portao.SetDepurado(exe.get()); },
         [&] { portao.SetDepurado(nullptr); }, TextoF(textos::kDesconecteAntes, {"alterar"})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        BlocoProjetoExe* b = Colocar(d, "mods");
        TFormPropBlocoLib f(nullptr, b, exe.get());
        ASSERT_EQ(f.framesModulos.size(), 2u);
        ValorModulo(f.framesModulos[0])->setText("a");
        ValorModulo(f.framesModulos[1])->setText("b");
        Escrever(f, "k", "8");
        // Reads the block anew at each call, so the same lambda serves before and after the
        // refusal.
        const auto k = [b] {
            QString v;
            b->GetParamDefault("k", v);
            return v;
        };
        // Starts with the dialog already open and filled in, so it is the OK click that meets the
        // block, not the opening.
        c.comecar();
        // Opening "mods" has already raised the box about 'falh', which must not count here.
        dialogos.caixas.clear();
        f.btOK->click();
        EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, c.caixa}}));
        EXPECT_NE(f.result(), int(mrOk));
        EXPECT_EQ(ParamModulo(b, "edta", "valor"), "");
        EXPECT_EQ(ParamModulo(b, "edtb", "valor"), "");
        EXPECT_EQ(k(), "1");

        // Nothing is typed again: the refused dialog kept its editors' contents, and this OK
        // stores them.
        c.terminar();
        dialogos.caixas.clear();
        f.btOK->click();
        EXPECT_TRUE(dialogos.caixas.empty());
        EXPECT_EQ(f.result(), int(mrOk));
        EXPECT_EQ(ParamModulo(b, "edta", "valor"), "a");
        EXPECT_EQ(ParamModulo(b, "edtb", "valor"), "b");
        EXPECT_EQ(k(), "8");
    }
}

TEST_F(PropBloco, ModulePagesAloneAreSomethingToEdit) {
    struct Caso {
        const char* bloco;
        QStringList abas;
        int tag;
    };
    // A single module page is enough for tag 0, even with the other tabs hidden; -1 marks a dialog
    // with no pages.
    const Caso casos[] = {
        {"oculto", {"Oculta"}, 0},
        {"somodulo", {"Editor A"}, 0},
        {"nada", {}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bloco);
        BlocoProjetoExe* b = Colocar(d, c.bloco);
        TFormPropBlocoLib f(nullptr, b, exe.get());
        EXPECT_EQ(Abas(f), c.abas);
        EXPECT_EQ(f.Tag(), c.tag);
    }
    // Hidden tabs are neither checked nor stored; the page stores its own value.
    BlocoProjetoExe* oculto = Colocar(d, "oculto");
    TFormPropBlocoLib f(nullptr, oculto, exe.get());
    EXPECT_FALSE(f.parametrosVisiveis);
    EXPECT_FALSE(f.configuracoesVisiveis);
    // at() throws if the frame is missing, where [] would be undefined behaviour.
    ValorModulo(f.framesModulos.at(0))->setText("v");
    f.btOK->click();
    EXPECT_EQ(f.result(), int(mrOk));
    EXPECT_EQ(ParamModulo(oculto, "ocul", "valor"), "v");

    // Nothing to edit: string 77 and no dialog.
    dialogos.caixas.clear();
    EXPECT_FALSE(EditarPropriedadesBloco(nullptr, Colocar(d, "nada")));
    const std::vector<DialogosRoteiro::Caixa> esperado{
        {TipoDialogo::Erro, QString::fromUtf8("O bloco não contém variáveis nem parâmetros.")}};
    EXPECT_EQ(dialogos.caixas, esperado);
}

TEST_F(PropBloco, ApplyStoresAndMarksTheDiagramEvenWhenThenCancelled) {
    BlocoProjetoExe* b = Colocar(d, "tipos");
    // Both flags are cleared after placing the block, so the marks checked at the end come from
    // Apply.
    exe->SetModificado(false);
    d->SetModificado(false);
    // Through the diagram window's entry point: apply, then cancel.
    QuandoModal([](QWidget* m) {
        auto* f = static_cast<TFormPropBlocoLib*>(m);
        for (const TFormPropBlocoLib::Linha& l : f->parametros)
            if (l.def->nome == u"pS32")
                static_cast<QLineEdit*>(l.editor)->setText("3");
        f->btAplicar->click();
        EXPECT_TRUE(f->isVisible());
        // Apply leaves the dialog open, so the handler must close it or EditarPropriedadesBloco
        // would not return.
        f->btCancelar->click();
    });
    // False reports how the dialog was closed, not whether the block changed: pS32 is stored all
    // the same.
    EXPECT_FALSE(EditarPropriedadesBloco(nullptr, b));
    EXPECT_EQ(Armazenado(b, "pS32"), "3");
    EXPECT_TRUE(d->GetModificado());
    EXPECT_TRUE(exe->GetModificado());
}

// The diagram window's double-click, wired as the program wires it.
TEST_F(PropBloco, DoubleClickOnAPlacedBlockEditsItThroughTheDialog) {
    BlocoProjetoExe* b = Colocar(d, "tipos");
    TFormDiagramaExe j(nullptr, d);
    // Capturing the window by reference is sound because the hook is a member of that same window
    // and does not outlive it.
    j.editarBloco = [&j](BlocoProjetoExe* bloco) { return EditarPropriedadesBloco(&j, bloco); };
    QString titulo;
    QuandoModal([&](QWidget* m) {
        auto* f = static_cast<TFormPropBlocoLib*>(m);
        // Copied out here because the dialog is opened and closed within the double-click call.
        titulo = f->windowTitle();
        // 4000000000 exceeds the signed 32-bit maximum, 2147483647, but fits the unsigned one,
        // 4294967295.
        for (const TFormPropBlocoLib::Linha& l : f->configuracoes)
            if (l.def->nome == u"cU32")
                static_cast<QLineEdit*>(l.editor)->setText("4000000000");
        f->btOK->click();
    });
    // Calls the view's hook directly instead of sending mouse events. It passes the first shape of
    // the block's group, so the window has to find the block from one of its shapes.
    j.Vista()->ganchos.duploClique(MudarForma(b->GetDono(), b->GetGrupo()->Membro(0)));
    EXPECT_EQ(titulo, "Propriedades do bloco tipos");
    EXPECT_EQ(Armazenado(b, "cU32"), "4000000000");
    EXPECT_TRUE(d->GetModificado());
}

TEST_F(PropBloco, HelpShowsTheBlocksTextOrSaysThereIsNone) {
    {
        TFormPropBlocoLib f(nullptr, Colocar(d, "tipos"), exe.get());
        f.btAjuda->click();
        const std::vector<DialogosRoteiro::Caixa> esperado{
            {TipoDialogo::Erro, QString::fromUtf8("Este bloco não contém ajuda.")}};
        EXPECT_EQ(dialogos.caixas, esperado);
    }
    TFormPropBlocoLib f(nullptr, Colocar(d, "ajuda"), exe.get());
    QString texto;
    QuandoModal([&](QWidget* m) {
        // The help window is recognised by its text editor; without one the text stays empty and
        // the comparison below fails.
        if (auto* e = m->findChild<QTextEdit*>())
            texto = e->toPlainText();
        // Ends the modal window, without which the click on btAjuda would not return.
        m->close();
    });
    f.btAjuda->click();
    EXPECT_EQ(texto, "Liga a bomba.");
}

// A picture of the dialog with its module pages and of its parameters tab.
TEST_F(PropBloco, PictureOfTheDialog) {
    const QString pasta = QStringLiteral(DRAVIK_DIST_DIR "/../capturas");
    // Creates missing parent folders too and succeeds when the folder already exists; save() does
    // not create folders.
    QDir().mkpath(pasta);
    TFormPropBlocoLib f(nullptr, Colocar(d, "mods"), exe.get());
    f.show();
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().save(pasta + "/propriedades_bloco.png"));
    TFormPropBlocoLib g(nullptr, Colocar(d, "tipos"), exe.get());
    g.show();
    QApplication::processEvents();
    EXPECT_TRUE(g.grab().save(pasta + "/propriedades_bloco_parametros.png"));
}

} // namespace
