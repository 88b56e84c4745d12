// Real defaults of the sample's block project through the variables editor: what the user typed is
// stored, and a plain OK on the edit dialog afterwards keeps the same value.

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ApoioProjetos.h"
#include "ApoioShell.h"
#include "ArquivoXml.h"
#include "Numeros.h"
#include "TFormAddEditVariavel.h"
#include "TFormVarsConfig.h"
#include "Textos.h"

namespace {

class VariaveisReais : public teste::ComGrupo {
protected:
    VariaveisReais() {
        const QString arquivo = QStringLiteral(DRAVIK_AMOSTRA "/Media/Media.dvbloco");
        pugi::xml_document doc;
        EXPECT_TRUE(CarregarXml(arquivo, doc));
        projeto = std::make_unique<ProjetoBloco>(&grupo, QStringLiteral("Media"), QString(), QString(),
                                                 opcoes.get());
        projeto->SetArquivo(*projeto->Licenciar(Ato::Editar), arquivo);
        EXPECT_TRUE(projeto->Carregar(doc));
        form = new TFormVarsConfig(nullptr, projeto.get());
    }
    ~VariaveisReais() override { delete form; }

    // The edit dialog of the row's definition, given `texto` as its default (unless null), then OK;
    // answers what the box showed when the dialog opened.
    QString Editar(int linha, const char* texto) {
        form->lista->setCurrentItem(form->lista->topLevelItem(linha));
        QString mostrado;
        QuandoModal([&mostrado, texto](QWidget* m) {
            auto* f = dynamic_cast<TFormAddEditVariavel*>(m);
            ASSERT_NE(f, nullptr);
            mostrado = f->edValor->text();
            if (texto)
                f->edValor->setText(QString::fromUtf8(texto));
            f->btOK->click();
            if (f->isVisible()) {
                ADD_FAILURE() << "refused: " << f->Verificar().toStdString();
                f->reject();
            }
        });
        form->btEditar->click();
        return mostrado;
    }

    std::unique_ptr<ProjetoBloco> projeto;
    TFormVarsConfig* form;
};

TEST_F(VariaveisReais, APlainOkKeepsTheValueTyped) {
    struct Caso {
        std::uint8_t categoria;
        const char* nome;
        const char* digitado;
        const char* guardado; // as the first OK stores it
    } casos[] = {
        {tvbEntrada, "x", "1234567890123", "1234567890123,0"},
        {tvbEntrada, "x", "-0,000000000000000000012345678901234", "-0,000000000000000000012345678901234"},
        {tvbEntrada, "x", "-98765,4321", "-98765,4321"},
        {tvbEntrada, "x", "3.4e38", "339999999999999996123846586046231871488,0"},
        {tvbEntrada, "x", "1e-30", "0,000000000000000000000000000001"},
        {tvbEntrada, "x", "-2,5E3", "-2500,0"},
        {tvbParametro, "alfa", "0,3333333333333333", "0,3333333333333333"},
        {tvbParametro, "alfa", "0.1", "0,1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        form->pCategorias[c.categoria]->click();
        ASSERT_GT(form->lista->topLevelItemCount(), 0);
        ASSERT_EQ(form->lista->topLevelItem(0)->text(0), c.nome);
        const VarBloco* v = projeto->GetVarPorNome(QString::fromLatin1(c.nome));
        ASSERT_NE(v, nullptr);
        Editar(0, c.digitado);
        EXPECT_EQ(v->vdefault.toStdString(), c.guardado);
        double digitado = 0;
        ASSERT_TRUE(TextoParaReal(QString::fromUtf8(c.digitado), digitado));

        // Opened again and confirmed as it shows: the stored text of the same value.
        const QString mostrado = Editar(0, nullptr);
        double lido = 0;
        EXPECT_TRUE(TextoParaReal(mostrado, lido)) << mostrado.toStdString();
        EXPECT_EQ(lido, digitado) << mostrado.toStdString();
        EXPECT_EQ(v->vdefault, RealParaTexto(digitado));
        EXPECT_TRUE(TextoParaReal(v->vdefault, lido));
        EXPECT_EQ(lido, digitado) << v->vdefault.toStdString();
    }
    EXPECT_TRUE(dialogos.caixas.empty());
}

// A 32-bit Real holds no value beyond its range: the dialog refuses it at OK, the variable keeps its
// value. Limits take the same writer as the value.
TEST_F(VariaveisReais, ARealBeyond32BitsIsRefusedAndLimitsTakeTheOneWriter) {
    struct Caso {
        std::uint8_t categoria;
        char campo; // 'v' value, 'n' minimum, 'x' maximum
        const char* digitado;
        const char* guardado; // null: refused with `mensagem`
        textos::Id mensagem;
    } casos[] = {
        {tvbEntrada, 'v', "1e39", nullptr, textos::kRealInvalidoDefault},
        {tvbEntrada, 'v', "-3.5e38", nullptr, textos::kRealInvalidoDefault},
        {tvbParametro, 'x', "1e39", nullptr, textos::kRealInvalidoMaximo},
        {tvbParametro, 'n', "-1e3", "-1000,0", {}},
        {tvbParametro, 'x', "2.5e1", "25,0", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        form->pCategorias[c.categoria]->click();
        const QString nome = form->lista->topLevelItem(0)->text(0);
        const VarBloco* v = projeto->GetVarPorNome(nome);
        const ParamBloco* p = projeto->params.GetParam(nome);
        ASSERT_NE(c.campo == 'v' ? v : p, nullptr);
        const auto guardado = [&] { return c.campo == 'v' ? v->vdefault : c.campo == 'n' ? p->min : p->max; };
        const QString antes = guardado();
        form->lista->setCurrentItem(form->lista->topLevelItem(0));
        dialogos.caixas.clear();
        QuandoModal([&c](QWidget* m) {
            auto* f = dynamic_cast<TFormAddEditVariavel*>(m);
            ASSERT_NE(f, nullptr);
            (c.campo == 'v'   ? f->edValor
             : c.campo == 'n' ? f->edMin
                              : f->edMax)
                ->setText(QString::fromUtf8(c.digitado));
            f->btOK->click();
            if (f->isVisible())
                f->reject();
        });
        form->btEditar->click();
        if (c.guardado == nullptr) {
            ASSERT_EQ(dialogos.caixas.size(), 1u);
            EXPECT_TRUE(dialogos.caixas[0].texto.contains(Texto(c.mensagem).trimmed()))
                << dialogos.caixas[0].texto.toStdString();
            EXPECT_EQ(guardado(), antes);
        } else {
            EXPECT_TRUE(dialogos.caixas.empty());
            EXPECT_EQ(guardado().toStdString(), c.guardado);
            Editar(0, nullptr); // a plain OK changes nothing
            EXPECT_EQ(guardado().toStdString(), c.guardado);
        }
    }
}

} // namespace
