#include "Partida.h"

#include <QApplication>

#include "DialogosProjeto.h"
#include "DialogosShell.h"
#include "TMainForm.h"
#include "TraducoesQt.h"

void PrepararPrograma() {
    QApplication::setApplicationName(QStringLiteral("Dravik"));
    InstalarTraducoesQt(QCoreApplication::instance());
    InstalarDialogosShell();
    InstalarDialogosProjeto();
}

std::unique_ptr<TMainForm> AbrirJanelaPrincipal(const QStringList& argumentos) {
    auto janela = std::make_unique<TMainForm>();
    janela->showMaximized();
    // After the first show: the caption is set by then, and an opened group names itself in it.
    if (argumentos.size() > 1 && !argumentos.at(1).isEmpty())
        janela->AbrirGrupo(argumentos.at(1));
    return janela;
}
