#pragma once

#include <memory>

#include <QStringList>

class TMainForm;

// The program's start-up, one way for main() and for the journeys that repeat it.

// After the application object exists: the program's name and its own services (message boxes,
// file and folder dialogs, the project dialogs, the packages' bridge to the message box).
void PrepararPrograma();

// The main window shown as the program shows it; the group file named on the command line
// (`argumentos` as QCoreApplication::arguments() gives them, the program first) is opened once
// the window shows.
std::unique_ptr<TMainForm> AbrirJanelaPrincipal(const QStringList& argumentos);
