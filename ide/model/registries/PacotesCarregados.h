#pragma once

#include <QFileInfoList>
#include <QString>

class QLibrary;

// The program's one owner of the packages it loads. A package file is loaded once, by whoever
// asks first, and stays loaded until the program ends: the texts, tables and objects a package
// hands out (module names, transports, dialogs) outlive any one window or session that used it.
// Never unload what this answers.

// The loaded package of that file, or null when it cannot be loaded (the reason in `erro` when
// given). A file that `DefeitoDoPacote` finds damaged never reaches the loader. Thread-safe.
QLibrary* CarregarPacote(const QString& arquivo, QString* erro = nullptr);

// Why that file cannot be loaded whole, or empty when it can: its headers are read and checked,
// with bounds, against the file's size and this machine. The loader maps a segment that reaches
// past the file's end and the program dies at the first touch of it, so every package is checked
// here first.
QString DefeitoDoPacote(const QString& arquivo);

// The package files straight inside `pasta` (the platform's package suffix, in any letters), in
// the natural order of their names: the one listing of a package folder, for whoever loads or
// shows its packages.
QFileInfoList ArquivosDePacote(const QString& pasta);
