/*
 * Creates the application object, prepares the program, then opens the main window and runs the
 * event loop inside the callable given to ExecutarPrograma.
 */
#include <cstdio>

#include <QApplication>
#include <QTimer>

#include "EntradaPrograma.h"
#include "GrupoJanela.h"
#include "Partida.h"
#include "Projeto.h"
#include "TMainForm.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrepararPrograma();
    return ExecutarPrograma([&] {
        // Local to the callable, so the window is destroyed after the event loop returns and while
        // the application object still exists.
        std::unique_ptr<TMainForm> janela = AbrirJanelaPrincipal(QCoreApplication::arguments());
        // The start-up check of the tests: report the window, then leave as a user would.
        if (qEnvironmentVariableIsSet("DRAVIK_TESTE_PARTIDA"))
            QTimer::singleShot(0, janela.get(), [j = janela.get()] {
                std::printf("janela principal: %s\n", qPrintable(j->windowTitle()));
                if (const GrupoJanela* g = j->GetGrupo()) {
                    QStringList nomes;
                    for (int i = 0; i < g->GetNumProjetos(); ++i)
                        nomes << g->GetProjeto(i)->GetNome();
                    std::printf("projetos: %s\n", qPrintable(nomes.join(QStringLiteral(", "))));
                }
                // Piped output is buffered, so the report is pushed out before closing begins.
                std::fflush(stdout);
                j->close();
            });
        return app.exec();
    });
}
