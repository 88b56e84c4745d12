#pragma once

// What every list editor's print and export buttons do, checked once: an empty list prints
// nothing and says so; a full one opens the print preview, and its export reads back as the
// sheet's title, its captions, then the rows as the list shows them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "EditorLista.h"
#include "ExportaPlanilha.h"
#include "Filho.h"
#include "PlanilhaLida.h"
#include "ServicoDialogosTeste.h"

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

} // namespace kit
