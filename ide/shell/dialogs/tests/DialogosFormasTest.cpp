/*
 * Checks the property dialogs for labels, groups, links and shapes by driving their widgets
 * directly and comparing the model objects before and after an apply. A scripted service stands in
 * for message boxes, colour and font pickers, and records the messages asked, while a small
 * in-memory project counts the notifications it gets. Most tests build a dialog on the stack and
 * click its buttons without showing it. The last one goes through the installed services instead,
 * where the dialog runs modally and a timer has to answer it.
 */
#include <gtest/gtest.h>

#include "AplicacaoTeste.h"
#include "CampoDigitado.h"
#include "DialogosRoteiro.h"
#include "DialogosShell.h"
#include "DialogosWidgets.h"
#include "OziGroupBox.h"
#include "OziLabel.h"
#include "OziLink.h"
#include "OziTexto.h"
#include "PainelCor.h"
#include "PonteDialogos.h"
#include "ProjetoBlocoFormas.h"
#include "ServicoPropriedadesFormas.h"
#include "TFormPropForma.h"
#include "TFormPropGroupBox.h"
#include "TFormPropLabel.h"
#include "TFormPropLink.h"
#include "VarBloco.h"
#include "diagram/Desenho.h"
#include "diagram/Linha.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <limits>
#include <string>

#include <memory>

using namespace dgr;

namespace {

// Fixes every constructor argument but name and type, the two that these tests vary.
struct Var : VarBloco {
    Var(const QString& n, std::uint8_t t) : VarBloco(n, t, tvbEntrada, QString(), -1, QString()) {}
};

// In-memory project whose lists hold plain pointers and own nothing, so the variables and links
// put in them must outlive the dialog using them. It records notifications for the tests to count.
struct Projeto : ProjetoBlocoFormas {
    std::vector<const VarBloco*> vars, configs, acums;
    std::vector<OziLink*> links;
    std::vector<Controle*> desenhos;
    int modificado = 0;
    bool recusa = false; // the gate refuses the change
    void DesenhoModificado(Controle* c) override { desenhos.push_back(c); }
    void SetModificado() override { ++modificado; }
    std::vector<const VarBloco*> Variaveis() const override { return vars; }
    std::vector<const VarBloco*> Configuracoes() const override { return configs; }
    std::vector<const VarBloco*> Acumuladores() const override { return acums; }
    // The refusal is decided before any link is touched, so a false result means that no binding
    // changed. True is returned even when no link held the definition.
    bool RemoverVarDosLinks(const VarBloco* d) override {
        if (recusa)
            return false;
        for (OziLink* l : links)
            if (l->GetVar() == d)
                l->SetVar(nullptr);
        return true;
    }
};

// Answers the message box by script and records what it was asked.
struct Dialogos : teste::ComAplicacao, ::testing::Test {
    DialogosRoteiro roteiro;
    // Bound to the script's own list, so boxes recorded later show up here. It must stay declared
    // after roteiro, since members are initialised in declaration order.
    const std::vector<DialogosRoteiro::Caixa>& mensagens = roteiro.caixas;
};

TEST_F(Dialogos, LabelNameIsTrimmedAndBlanksAreRefused) {
    Desenho d;
    // The drawing takes ownership; the raw pointer stays usable only while d lives.
    auto* label = d.Adicionar(std::make_unique<OziLabel>());
    Projeto p;
    TFormPropLabel f(nullptr, label, &p);
    EXPECT_EQ(f.windowTitle(), "Propriedades do Label");
    EXPECT_EQ(f.edNome->text(), "Label");
    f.edNome->setText("   ");
    // Changed together with the invalid name, to prove that a refused name also holds back the
    // valid position.
    f.cboxPos->setCurrentIndex(plbDireita);
    f.btOK->click();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0],
              (DialogosRoteiro::Caixa{TipoDialogo::Erro, "Por favor, digite um nome para o label."}));
    EXPECT_EQ(label->nomeLabel(), "Label") << "nothing applied";
    EXPECT_EQ(label->posicao(), plbEsquerda);
    EXPECT_EQ(f.result(), 0) << "OK does not close";
    // Only the outer blanks go: the one inside "Temp ext" must survive.
    f.edNome->setText("  Temp ext  ");
    f.btOK->click();
    EXPECT_EQ(label->nomeLabel(), "Temp ext");
    EXPECT_EQ(label->posicao(), plbDireita);
    // The link point moves with the label's extra width, which is read after the rename so that
    // both sides refer to the new text.
    EXPECT_EQ(label->GetLinkPoint()->Posicao().x(), 72 + label->larguraExtra());
    EXPECT_EQ(p.modificado, 1);
    EXPECT_EQ(f.result(), mrOk);
}

// Unlike the label, a group refuses only an empty name: a single blank passes and is stored
// untrimmed. Cancel undoes nothing already applied; it just sets the result.
TEST_F(Dialogos, GroupNameOfOneBlankIsKeptAndCancelKeepsWhatApplyWrote) {
    OziGroupBox g;
    TFormPropGroupBox f(nullptr, &g);
    EXPECT_EQ(f.edNome->text(), "Grupo");
    EXPECT_EQ(f.seRound->value(), 30);
    EXPECT_EQ(f.seTam->minimum(), 8);
    EXPECT_EQ(f.seTam->maximum(), 32);
    f.edNome->setText("");
    // Called directly rather than through the button, because the return value tells whether the
    // apply was accepted.
    EXPECT_FALSE(f.btAplicarClick());
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto, "Por favor, digite um nome para o grupo.");
    EXPECT_EQ(g.texto(), "Grupo");
    f.edNome->setText(" ");
    f.seRound->setValue(12);
    f.seTransp->setValue(40);
    f.pfCor->SetCor(0x123456);
    f.seTam->setValue(20);
    f.btAplicar->click();
    f.btCancelar->click();
    EXPECT_EQ(f.result(), mrCancelar);
    EXPECT_EQ(g.texto(), " ");
    EXPECT_EQ(g.arredondamento(), 12);
    EXPECT_EQ(g.transparencia(), 40);
    EXPECT_EQ(g.cor(), 0x123456);
    EXPECT_EQ(g.fonte().tamanho, 20);
}

// The shape dialogs' number fields take any number typed and hold it cropped to their limits once
// left; applying stores that.
TEST_F(Dialogos, NumbersTypedBeyondTheirLimitsAreCropped) {
    // The limits of int, which are also the limits of the link's distance field.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The typed value is text because some cases do not fit an int: 99999999999 is beyond
    // 2147483647 and must end as that maximum, not as a wrapped number. The same field name can
    // have other limits in another dialog: seTam crops to 8..32 for a group but to 1..1000 for a
    // shape.
    const struct {
        const char* dialogo;
        const char* campo;
        const char* digitado;
        int valor;
    } casos[] = {
        {"grupo", "seTransp", "150", 100},
        {"grupo", "seTransp", "-5", 0},
        {"grupo", "seTransp", "55", 55},
        {"grupo", "seRound", "9999", 1000},
        {"grupo", "seRound", "-1", 0},
        {"grupo", "seRound", "250", 250},
        {"grupo", "seTam", "99", 32},
        {"grupo", "seTam", "6", 8},
        {"grupo", "seTam", "24", 24},
        {"forma", "seTransp", "150", 100},
        {"forma", "seTransp", "-5", 0},
        {"forma", "seTam", "5000", 1000},
        {"forma", "seTam", "0", 1},
        {"forma", "seTam", "15", 15},
        {"link", "seDist", "99999999999", kMax},
        {"link", "seDist", "-99999999999", kMin},
        {"link", "seDist", "-3", -3},
    };
    // Lives outside the loop because the link cases bind to it by pointer.
    Var cfg("limite", tvFloat);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dialogo) + " " + c.campo + " typed " + c.digitado);
        const std::string campo = c.campo;
        int mostrado = 0;
        // Types into the field and leaves it, then notes the value shown while the dialog still
        // exists; the stored value is read separately after the apply.
        const auto digitar = [&](QSpinBox* s) {
            teste::DigitarESair(s, QString::fromLatin1(c.digitado));
            mostrado = s->value();
        };
        int guardado = 0;
        if (std::string(c.dialogo) == "grupo") {
            OziGroupBox g;
            TFormPropGroupBox f(nullptr, &g);
            digitar(campo == "seTransp" ? f.seTransp : campo == "seRound" ? f.seRound : f.seTam);
            EXPECT_TRUE(f.btAplicarClick());
            guardado = campo == "seTransp"  ? g.transparencia()
                       : campo == "seRound" ? g.arredondamento()
                                            : static_cast<int>(g.fonte().tamanho);
        } else if (std::string(c.dialogo) == "forma") {
            Projeto p;
            OziTexto t;
            TFormPropForma f(nullptr, &t, &p);
            digitar(campo == "seTransp" ? f.seTransp : f.seTam);
            f.Aplicar();
            guardado = campo == "seTransp" ? t.transparencia() : static_cast<int>(t.FonteControle().tamanho);
        } else {
            Projeto p;
            p.configs = {&cfg};
            OziLink link;
            p.links = {&link};
            TFormPropLink f(nullptr, &link, &p);
            // The only definition offered is cfg, at index 0. Without a selection the apply would
            // be refused and the distance never stored.
            f.cboxVar->setCurrentIndex(0);
            digitar(f.seDist);
            EXPECT_TRUE(f.Aplicar());
            guardado = link.distTexto();
        }
        // Both are checked, so that a field that shows the cropped number but stores another one
        // fails.
        EXPECT_EQ(mostrado, c.valor);
        EXPECT_EQ(guardado, c.valor);
    }
}

TEST_F(Dialogos, LinkDialogOffersNoArraysAndBindsEachDefinitionOnce) {
    Var a("a", tvU8), buf("buf", tvArray), dyn("din", tvDynArray), cfg("limite", tvFloat),
        acc("total", tvU32);
    Projeto p;
    // Of the three variables only "a" may be offered, since the other two are arrays. With one
    // setting and one accumulator that leaves three entries, in the order variables, settings,
    // accumulators.
    p.vars = {&a, &buf, &dyn};
    p.configs = {&cfg};
    p.acums = {&acc};
    OziLink outro, link;
    p.links = {&outro, &link};
    // The definition is already taken by another link, so choosing it later has to move it.
    outro.SetVar(&cfg);
    TFormPropLink f(nullptr, &link, &p);
    ASSERT_EQ(f.cboxVar->count(), 3);
    EXPECT_EQ(f.cboxVar->itemText(0), "a");
    EXPECT_EQ(f.cboxVar->itemText(1), "limite");
    EXPECT_EQ(f.cboxVar->itemText(2), "total");
    EXPECT_EQ(f.cboxVar->currentIndex(), -1);
    EXPECT_EQ(f.seDist->value(), 5);
    EXPECT_FALSE(f.Aplicar());
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto, "Não há variável associada ao link.");
    // Index 1 is "limite", the definition that outro holds, so this apply needs the project to
    // release it first.
    f.cboxVar->setCurrentIndex(1);
    f.cboxPos->setCurrentIndex(ptxBaixo);
    // The project refuses the unbinding (a build reached it meanwhile): nothing is applied.
    p.recusa = true;
    EXPECT_FALSE(f.Aplicar());
    EXPECT_EQ(link.GetVar(), nullptr);
    EXPECT_EQ(link.posTexto(), ptxEsquerda);
    EXPECT_EQ(outro.GetVar(), &cfg);
    EXPECT_EQ(p.modificado, 0);
    p.recusa = false;
    f.seDist->setValue(-3);
    // Starts from the font handed in and changes only size and weight, so the family seen at the
    // end shows that the link's own font was the starting point.
    roteiro.fonte = [](const QFont& inicial) {
        QFont q = inicial;
        q.setPointSize(14);
        q.setBold(true);
        return std::optional<QFont>(q);
    };
    f.btFonte->click();
    roteiro.fonte = nullptr;
    EXPECT_EQ(link.fonteTexto().tamanho, 8) << "the font waits for the apply";
    f.btOK->click();
    EXPECT_EQ(f.result(), mrOk);
    // The release has to come before the new binding: link is itself in the project's list, so
    // releasing afterwards would clear it too.
    EXPECT_EQ(link.GetVar(), &cfg);
    EXPECT_EQ(link.nomeVar(), "limite");
    // The format follows from the definition's type, here tvFloat.
    EXPECT_EQ(link.formato(), lktReal);
    EXPECT_EQ(outro.GetVar(), nullptr) << "the other link lost the definition";
    EXPECT_EQ(link.posTexto(), ptxBaixo);
    EXPECT_EQ(link.GetLinkPoint()->Orientacao(), 3);
    EXPECT_EQ(link.distTexto(), -3);
    EXPECT_EQ(link.fonteTexto().nome, "Calibri");
    EXPECT_EQ(link.fonteTexto().tamanho, 14);
    EXPECT_TRUE(link.fonteTexto().negrito);
    // The two refused applies notified nothing; only the OK counts.
    EXPECT_EQ(p.modificado, 1);
    // Reopened, the current definition is selected.
    TFormPropLink g(nullptr, &link, &p);
    EXPECT_EQ(g.cboxVar->currentText(), "limite");
}

TEST_F(Dialogos, ShapeDialogForTextsBlocksAndLines) {
    Projeto p;
    OziTexto t;
    {
        TFormPropForma f(nullptr, &t, &p);
        EXPECT_EQ(f.windowTitle(), "Propriedades da Forma");
        EXPECT_EQ(f.pfCor->Cor(), 0xFFFFFF);
        EXPECT_EQ(f.seTransp->value(), 100);
        int inicial = -1;
        // Notes the colour the picker was opened with and answers with another. Once the script is
        // cleared, the next click counts as a cancel and must leave the panel's colour alone.
        roteiro.cor = [&](int c) {
            inicial = c;
            return std::optional<int>(0x302010);
        };
        f.pfCor->click();
        roteiro.cor = nullptr;
        EXPECT_EQ(inicial, 0xFFFFFF) << "the dialog starts at the panel's colour";
        EXPECT_EQ(f.pfCor->Cor(), 0x302010);
        f.pfCor->click(); // cancelled
        EXPECT_EQ(f.pfCor->Cor(), 0x302010);
        f.seTransp->setValue(25);
        f.cboxSombra->setChecked(true);
        f.seTam->setValue(15);
        f.btOK->click();
        EXPECT_EQ(f.result(), mrOk);
    }
    // For a text the chosen colour goes to the background, not to the control's general colour.
    EXPECT_EQ(t.corFundo(), 0x302010);
    EXPECT_EQ(t.transparencia(), 25);
    EXPECT_EQ(t.Cor(), CorNenhuma) << "a text keeps its kit colour";
    EXPECT_TRUE(t.Sombra());
    EXPECT_EQ(t.FonteControle().tamanho, 15);
    EXPECT_EQ(p.desenhos, std::vector<Controle*>{&t});

    Bloco b;
    {
        TFormPropForma f(nullptr, &b, &p);
        f.pfCor->SetCor(0x00FF00);
        f.seTransp->setValue(60);
        f.Aplicar();
    }
    EXPECT_EQ(b.Cor(), 0x00FF00);
    // A block takes the chosen colour for both its normal and its selected state, so selecting it
    // does not bring back an old colour.
    EXPECT_EQ(b.CorSelecionada(), 0x00FF00);
    EXPECT_EQ(b.Transparencia(), 60);

    Linha l;
    {
        TFormPropForma f(nullptr, &l, &p);
        f.pfCor->SetCor(0x0000FF);
        f.pfCorFonte->SetCor(0x00FFFF);
        f.Aplicar();
    }
    // A line has no fill here: the colour goes to its normal and its selection pen, and the font
    // colour is set apart from it.
    EXPECT_EQ(l.CanetaControle().cor, 0x0000FF);
    EXPECT_EQ(l.CanetaSelecao().cor, 0x0000FF);
    EXPECT_EQ(l.FonteControle().cor, 0x00FFFF);
    // One notification for each of the three applies: text, block and line.
    EXPECT_EQ(p.desenhos.size(), 3u);
}

// What the program installs at start-up: the model's services answered by the shell's dialogs.
// Each property dialog opens modally through the model's service; the scripted hand answers it.
TEST_F(Dialogos, ShellInstallsItsDialogsBehindTheModelsServices) {
    InstalarDialogosShell();
    // The leading :: is needed because the fixture has the same name as the function and would
    // hide it.
    EXPECT_NE(dynamic_cast<DialogosWidgets*>(&::Dialogos()), nullptr);
    EXPECT_NE(qApp->findChild<QObject*>(ponte_dialogos::kNomeObjeto, Qt::FindDirectChildrenOnly), nullptr);
    ServicoPropriedadesFormas* servico = PropriedadesFormas();
    ASSERT_NE(servico, nullptr);
    // Must come after the check of the installed service above, which this call replaces.
    DefinirServicoDialogos(&roteiro); // the label dialog's own error box is answered by script

    // Runs `resposta` on the modal dialog as soon as it shows; a bounded number of tries.
    const auto comResposta = [](const std::function<void(QDialog*)>& resposta,
                                const std::function<bool()>& abrir) {
        // The call that opens the dialog blocks until it closes, so the timer has to be running
        // beforehand and fires inside the dialog's own event loop. At 5 ms a tick, 501 ticks
        // without a dialog, about 2.5 seconds, end the watch.
        int tentativas = 0;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Stopped before answering, so that a later tick cannot answer a second time.
                vigia.stop();
                resposta(d);
            } else if (++tentativas > 500) {
                vigia.stop();
            }
        });
        vigia.start(5);
        // Passes on the service's answer: true when the dialog was accepted, false when it was
        // rejected. The locals captured by reference stay alive because this call returns only
        // after the dialog has closed.
        return abrir();
    };

    Desenho d;
    auto* label = d.Adicionar(std::make_unique<OziLabel>());
    Projeto p;
    EXPECT_TRUE(comResposta(
        [](QDialog* f) {
            auto* dialogo = dynamic_cast<TFormPropLabel*>(f);
            ASSERT_NE(dialogo, nullptr);
            dialogo->edNome->setText("Retorno");
            dialogo->btOK->click();
        },
        [&] { return servico->EditarLabel(nullptr, label, &p); }));
    EXPECT_EQ(label->nomeLabel(), "Retorno");

    OziGroupBox grupo;
    EXPECT_FALSE(comResposta(
        [](QDialog* f) {
            ASSERT_NE(dynamic_cast<TFormPropGroupBox*>(f), nullptr);
            f->reject();
        },
        [&] { return servico->EditarGrupo(nullptr, &grupo); }));
    EXPECT_TRUE(mensagens.empty());

    // The services are global while roteiro ends with the fixture, so the pointer set above is
    // withdrawn before later tests run.
    DefinirServicoDialogos(nullptr);
    DefinirServicoPropriedadesFormas(nullptr);
}

} // namespace
