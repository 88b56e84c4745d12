// The program's main window on the sample group, rendered offscreen to PNG under the build folder.
// A program of its own: the registries and the library are the process's, made once as at start-up.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AmostraTeste.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "TMainForm.h"

namespace {

// The program's main window on the sample group, as a user opens it: the library panel loaded,
// the project tree, an equipment diagram and the equipment project's code document in their tabs.
TEST(AmostraCapturas, JanelaPrincipalNaAmostra) {
    amostra::ProgramaAmostra programa;
    QTemporaryDir copia;
    ASSERT_TRUE(amostra::CopiarPasta(amostra::kDist + QStringLiteral("/Amostras/Amostra"), copia.path()));
    DialogosRoteiro dialogos;
    TMainForm janela;
    janela.resize(1400, 860);
    ASSERT_TRUE(janela.AbrirGrupo(copia.path() + QStringLiteral("/Amostra.dvgrupo")));
    GrupoJanela* g = janela.GetGrupo();
    ASSERT_NE(g, nullptr);
    Projeto* exe = g->GetProjetoAtivo();
    ASSERT_NE(exe, nullptr);
    ASSERT_GE(exe->GetNumCodigos(), 1);
    ASSERT_EQ(exe->GetNumDiagramas(), 2)
        << (dialogos.caixas.empty() ? std::string() : dialogos.caixas.front().texto.toStdString());
    // The equipment code document reads its own file.
    Codigo* calculos = exe->GetCodigo(0);
    janela.AbrirComponente(calculos);
    EXPECT_FALSE(calculos->GetLinhas().isEmpty());
    janela.AbrirComponente(exe->GetDiagrama(0));
    ASSERT_EQ(janela.GetFormsAbertos().size(), 2u);
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas.front().texto.toStdString();
    janela.show();
    QApplication::processEvents();
    const QString pasta = QStringLiteral(CAPTURAS_DIR);
    QDir().mkpath(pasta);
    EXPECT_TRUE(janela.grab().save(pasta + QStringLiteral("/amostra_ide.png")));
}

} // namespace
