#pragma once

// What every list editor's print, export and row editing do, checked once: an empty list prints
// nothing and says so; a full one opens the print preview, and its export reads back as the
// sheet's title, its captions, then the rows as the list shows them; a row's page closed changes
// nothing, confirmed it writes the block, shows in the row and tells the owner once.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "BlocoFalso.h"
#include "EditorLista.h"
#include "ExportaPlanilha.h"
#include "Filho.h"
#include "ListaImpressao.h"
#include "PlanilhaLida.h"
#include "ServicoDialogosTeste.h"
#include "TFrameModuloGenerico.h"

namespace kit {

inline void ConferirListaVaziaNaoImprime(EditorLista& editor, const QString& mensagem) {
    auto& mensagens = teste::Mensagens();
    mensagens.mensagens.clear();
    Filho<QPushButton>(editor, "btnImprimir")->click();
    EXPECT_EQ(mensagens.mensagens, QStringList{mensagem});
}

inline void ConferirImprimirEExportar(EditorLista& editor) {
    auto& mensagens = teste::Mensagens();
    bool previa = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            previa = w->objectName() == "previaImpressao";
            w->close();
        }
    });
    mensagens.mensagens.clear();
    Filho<QPushButton>(editor, "btnImprimir")->click();
    EXPECT_TRUE(previa);
    QTemporaryDir pasta;
    ExportaPlanilha::DefinirEscolhaArquivo([&](QWidget*, bool& ods) {
        ods = false;
        return pasta.filePath("lista");
    });
    Filho<QPushButton>(editor, "btnExportar")->click();
    EXPECT_EQ(mensagens.mensagens, QStringList{"Dados exportados com sucesso."});
    const ExportaPlanilha planilha = editor.Planilha();
    const QList<QStringList> lida = LerPlanilhaXlsx(pasta.filePath("lista.xlsx"));
    const QList<QStringList> linhas = editor.LinhasOrdenadas();
    ASSERT_EQ(lida.size(), 3 + linhas.size());
    EXPECT_EQ(lida[0].value(0), planilha.titulo);
    EXPECT_EQ(lida[2], planilha.cabecalhos);
    EXPECT_EQ(lida.mid(3), linhas);
    ExportaPlanilha::DefinirEscolhaArquivo(nullptr);
}

// The texts of column `coluna` as the list shows them, top to bottom.
inline QStringList TextosColuna(EditorLista& editor, int coluna) {
    auto* vt = Filho<QTreeWidget>(editor, "vt");
    QStringList t;
    for (int i = 0; i < vt->topLevelItemCount(); ++i)
        t << vt->topLevelItem(i)->text(coluna);
    return t;
}

// Sorting by `coluna` in each order shows it as `crescente` and its reverse, the rows still
// coloured alternately from the top.
inline void ConferirOrdenacao(EditorLista& editor, int coluna, const QStringList& crescente) {
    auto* vt = Filho<QTreeWidget>(editor, "vt");
    QStringList decrescente = crescente;
    std::reverse(decrescente.begin(), decrescente.end());
    for (const auto& [ordem, esperado] :
         {std::pair{Qt::AscendingOrder, crescente}, std::pair{Qt::DescendingOrder, decrescente}}) {
        vt->sortByColumn(coluna, ordem);
        EXPECT_EQ(TextosColuna(editor, coluna), esperado) << coluna;
        for (int i = 0; i < vt->topLevelItemCount(); ++i)
            EXPECT_EQ(vt->topLevelItem(i)->background(coluna).color(),
                      i % 2 == 0 ? QColor(192, 220, 192) : QColor(255, 251, 240));
    }
}

// The titles of a print's columns.
inline QStringList TitulosImpressao(const ListaImpressao& impressao) {
    QStringList titulos;
    for (const auto& c : impressao.colunas)
        titulos << c.titulo;
    return titulos;
}

// A page shown in a dialog fits it: the page has at least its size hint, every field at least the
// height it needs, and no list or caption shows a cut text.
inline void ConferirPaginaCabe(QDialog& d) {
    ASSERT_TRUE(d.isVisible());
    auto* pagina = d.findChild<TFrameModuloGenerico*>();
    ASSERT_NE(pagina, nullptr);
    EXPECT_GE(pagina->height(), pagina->sizeHint().height());
    EXPECT_GE(pagina->width(), pagina->sizeHint().width());
    for (QWidget* w : pagina->findChildren<QWidget*>()) {
        // The parts of a spin box or a list are theirs to size.
        QWidget* dono = w->parentWidget();
        if (!w->isVisible() || qobject_cast<QAbstractSpinBox*>(dono) != nullptr ||
            qobject_cast<QComboBox*>(dono) != nullptr)
            continue;
        const QString nome = w->objectName();
        if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
            qobject_cast<QComboBox*>(w) != nullptr) {
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << nome.toStdString();
        }
        if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && !c->isEditable()) {
            QStyleOptionComboBox opcao;
            opcao.initFrom(c);
            const QRect campo =
                c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c);
            EXPECT_GE(campo.width(), c->fontMetrics().horizontalAdvance(c->currentText()))
                << nome.toStdString() << " '" << c->currentText().toStdString() << "'";
        }
        if (auto* l = qobject_cast<QLabel*>(w);
            l != nullptr && !l->wordWrap() && l->textFormat() != Qt::RichText) {
            int largura = 0;
            for (const QString& linha : l->text().split(u'\n'))
                largura = std::max(largura, l->fontMetrics().horizontalAdvance(linha));
            EXPECT_GE(l->contentsRect().width(), largura) << "'" << l->text().toStdString() << "'";
        }
    }
}

// One cell of the first row before and after the page's edit was confirmed.
struct CelulaEditada {
    int coluna;
    QString antes;
    QString depois;
};

// Double-clicks the first row twice: `editar` types into its page, closed the first time and
// confirmed with "btnOK" the second.
inline void ConferirEdicaoDaLinha(EditorLista& editor, BlocoFalso& bloco, const std::function<int()>& avisos,
                                  const std::function<void(QDialog&)>& editar,
                                  const std::vector<CelulaEditada>& celulas) {
    auto* vt = Filho<QTreeWidget>(editor, "vt");
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "closed");
        editor.aoAbrirDialogo = [&](QDialog& d) {
            QTimer::singleShot(0, &d, [&d, ok, &editar] {
                ConferirPaginaCabe(d);
                editar(d);
                if (ok)
                    Filho<QPushButton>(d, "btnOK")->click();
                else
                    d.reject();
            });
        };
        bloco.escritas.clear();
        editor.EditarLinha(vt->topLevelItem(0));
        const QStringList linha = editor.LinhasOrdenadas()[0];
        for (const CelulaEditada& c : celulas)
            EXPECT_EQ(linha[c.coluna], ok ? c.depois : c.antes) << c.coluna;
        EXPECT_EQ(avisos(), ok ? 1 : 0);
        EXPECT_EQ(bloco.escritas.isEmpty(), !ok);
    }
    editor.aoAbrirDialogo = nullptr;
}

} // namespace kit
