/*
 * Sets up the Qt application and the dialogs, then hands ExecutarPrograma a lambda that shows the
 * main window and runs the event loop. The window lives on the lambda's stack, so it is destroyed
 * before the application object it depends on.
 */
#include <cstdio>

#include <QApplication>
#include <QTimer>

#include "DialogosProjeto.h"
#include "DialogosShell.h"
#include "EntradaPrograma.h"
#include "GrupoJanela.h"
#include "Projeto.h"
#include "TMainForm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dravik"));
    InstalarDialogosShell();
    InstalarDialogosProjeto();
    return ExecutarPrograma([&] {
        TMainForm janela;
        janela.showMaximized();
        // The start-up check of the tests: report the window, then leave as a user would.
        if (qEnvironmentVariableIsSet("DRAVIK_TESTE_PARTIDA"))
            QTimer::singleShot(0, &janela, [&janela] {
                std::printf("janela principal: %s\n", qPrintable(janela.windowTitle()));
                if (const GrupoJanela* g = janela.GetGrupo()) {
                    QStringList nomes;
                    for (int i = 0; i < g->GetNumProjetos(); ++i)
                        nomes << g->GetProjeto(i)->GetNome();
                    std::printf("projetos: %s\n", qPrintable(nomes.join(QStringLiteral(", "))));
                }
                // Output to a pipe is buffered, so it is flushed here to have the report out
                // before the closing starts.
                std::fflush(stdout);
                janela.close();
            });
        return app.exec();
    });
}
