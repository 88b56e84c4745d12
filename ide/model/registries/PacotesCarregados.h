#pragma once

#include <chrono>

#include <QFileInfoList>
#include <QString>

class QLibrary;

// The program's one owner of the packages it loads. A package file is loaded once, by whoever
// asks first, and stays loaded until the program ends: the texts, tables and objects a package
// hands out (module names, transports, dialogs) outlive any one window or session that used it.
// Never unload what this answers.

// The loaded package of that file, or null when it cannot be loaded (the reason in `erro` when
// given). A file that `DefeitoDoPacote` finds damaged never reaches the loader, nor one that the
// package probe ("dravik_sonda" beside the program) could not load in a process of its own:
// garbage in the tables the loader trusts, or in the package's initialisers, kills that process
// and not the program. The probe's verdicts are kept in the user's cache folder by the file's
// path and stamp (device, inode, size, times), so an unchanged package is probed once. Thread-safe.
QLibrary* CarregarPacote(const QString& arquivo, QString* erro = nullptr);

// The longest one probe may take: a package whose probe takes longer is refused for this run
// (tests shorten it).
void DefinirTempoSondaPacotes(std::chrono::milliseconds tempo);

// Why that file cannot be loaded whole, or empty when it can: a link to nowhere or no regular
// file is said so; its headers are read and checked,
// with bounds, against the file's size and this machine. The loader maps a segment that reaches
// past the file's end and the program dies at the first touch of it, so every package is checked
// here first; then the tables the loader and the program read through those headers, against the
// file itself (DefeitoDasTabelas).
QString DefeitoDoPacote(const QString& arquivo);

// The package files straight inside `pasta` (the platform's package suffix, in any letters; links
// to nowhere too, which cannot be loaded and are reported by name), in
// the natural order of their names: the one listing of a package folder, for whoever loads or
// shows its packages.
QFileInfoList ArquivosDePacote(const QString& pasta);
