#pragma once

#include <QFileInfoList>
#include <QString>

class QLibrary;

// The program's one owner of the packages it loads. A package file is loaded once, by whoever
// asks first, and stays loaded until the program ends: the texts, tables and objects a package
// hands out (module names, transports, dialogs) outlive any one window or session that used it.
// Never unload what this answers.

// The loaded package of that file, or null when it cannot be loaded (the loader's reason in
// `erro` when given). Thread-safe.
QLibrary* CarregarPacote(const QString& arquivo, QString* erro = nullptr);

// The package files straight inside `pasta` (the platform's package suffix, in any letters), in
// the natural order of their names: the one listing of a package folder, for whoever loads or
// shows its packages.
QFileInfoList ArquivosDePacote(const QString& pasta);
