#pragma once

#include <chrono>
#include <functional>

#include <QFileInfoList>
#include <QString>
#include <QStringList>

#include "MarcaDeCarga.h"

class QLibrary;

// The program's one owner of the packages it loads. A package file is loaded once, by whoever
// asks first, and stays loaded until the program ends: the texts, tables and objects a package
// hands out (module names, transports, dialogs) outlive any one window or session that used it.
// Never unload what this answers.

// The loaded package of that file, or null when it cannot be loaded (the file's name and the
// reason in `erro` when given). A file that `DefeitoDoPacote` finds damaged never reaches the
// loader, nor one that the package probe ("dravik_sonda" beside the program) could not load in a
// process apart from the program whose global scope is the program's (BibliotecasDoEscopoGlobal),
// with every symbol bound at the load (as the program then binds it), the exports the program calls
// while it starts run, and its finalisers run as the program's end runs them: garbage in the tables
// the loader trusts, or in the package's code, kills that process and not the program. A probe
// that does not end in its time refuses the package too. The verdicts are kept in the user's cache folder by
// the file's path and stamp (device, inode, size, times) and the stamps of the probe and the program, so an
// unchanged package is checked and probed once (only what passed the file checks is probed, so a
// kept verdict stands for them too); the stamp is taken again right before the load, and a file
// changed since its probe is not loaded. A verdict
// rests as well on what the loader said the package's load in the probe rested on (where each
// library it looked for would be found: each name it tried that is there, else the first missing
// folder on that name's way, the glibc-hwcaps, tls and platform subfolders of each folder too; the
// cache it asked; each object the load brought, one an initialiser loads too), by the paths' bytes,
// and on the loader's environment: one of them changed has the package judged again, and a file
// changed between the verdict and the load keeps it from being loaded (a folder changes only when
// another file takes its place). A verdict whose load took the probe's log away holds for the run
// only. Without a
// probe the file checks alone decide, and the first call of the run says so in a box. Thread-safe.
QLibrary* CarregarPacote(const QString& arquivo, QString* erro = nullptr);

// The mark of the package file `arquivo` (MarcaDeCarga) for as long as it lives: held by whoever
// calls a package's exports right after loading it at the program's start (the module list's
// _ModuleInfo), around that call only, so that a start that ends there is known at the next as ended
// in that package (and a start ended while a box waited for the user is not). CarregarPacote marks
// its own load. A package in which the last start ended is not loaded at the
// next: the probe judges it again, and its box gives the probe's reason, or says the program ended
// in it; from then on that package's verdicts hold for their run only (it is judged at every start)
// until its file changes.
MarcaDeCarga MarcaDoPacote(const QString& arquivo);

// The folder of the user's cache where the program keeps what it learnt of its packages: the
// probe's verdicts and the marks of its loads.
QString PastaVereditos();

// Tests: the longest one probe may take (a package whose probe takes longer is refused); the
// probe's file instead of the one beside the program (empty: that one again), which also forgets
// this run's verdicts and the box about a missing probe; an action run between the probe's
// verdict and the load; this run's verdicts forgotten, as a new run starts with the kept ones.
void DefinirTempoSondaPacotes(std::chrono::milliseconds tempo);
void DefinirSondaPacotes(const QString& arquivo);
void DefinirAntesDaCargaDePacote(std::function<void(const QString& arquivo)> acao);
void EsquecerVereditosDaExecucao();

// The libraries of the program's global scope, where the loader looks up what a package and its own
// libraries do not define (real paths, in their load order; the program itself aside): those the
// program mapped before its first package. The probe's workers see these and no others.
QStringList BibliotecasDoEscopoGlobal();

// Why that file cannot be loaded whole, or empty when it can: a link to nowhere or no regular
// file is said so; its headers are read and checked,
// with bounds, against the file's size and this machine. The loader maps a segment that reaches
// past the file's end and the program dies at the first touch of it, so every package is checked
// here first; then the tables the loader and the program read through those headers, against the
// file itself (DefeitoDasTabelas).
QString DefeitoDoPacote(const QString& arquivo);

// Everything straight inside `pasta` that bears the platform's package suffix, in any letters
// (links to nowhere, folders and FIFOs too, which cannot be loaded and are reported by name), in
// the natural order of their names: the one listing of a package folder, for whoever loads or
// shows its packages.
QFileInfoList ArquivosDePacote(const QString& pasta);
