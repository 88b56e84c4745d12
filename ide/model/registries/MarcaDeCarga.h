#pragma once

#include <QString>
#include <functional>
#include <set>
#include <utility>

// The mark this process leaves while it runs a package's start code (its load with its initialisers,
// and the exports the program calls right after it): the package's path and stamp in a file of this
// run's own in the user's cache folder, locked by this process while it lives. A start that ended
// while a mark stood (a crash, a signal it sent itself) leaves the mark behind, unlocked: the next
// start finds it and knows which package its predecessor died in. Only a signal another process sends
// to end the run (a logout, Ctrl+C, a kill) takes the marks away first: that end is no package's doing.
// Marks nest and may stand on several threads at once.
class MarcaDeCarga {
public:
    // `chave` the package's canonical path, `carimbo` its file's stamp (PacotesCarregados' words).
    MarcaDeCarga(QString chave, QString carimbo);
    ~MarcaDeCarga();
    MarcaDeCarga(const MarcaDeCarga&) = delete;
    MarcaDeCarga& operator=(const MarcaDeCarga&) = delete;

    // This run's file made, with all the room its marks take reserved, so that no later mark fails to
    // be written; empty once it is, else why this run can leave no mark (no cache folder, a full or
    // read-only file system): such a run trusts no kept verdict.
    static QString Preparar();

    // The packages (path, stamp) in whose start code runs that have ended left their marks, read
    // once a run (the marks are removed as they are read: a later start does not hear of them
    // again); the same set at every later call. Marks of runs still going are not theirs to read.
    static const std::set<std::pair<QString, QString>>& MortesAnteriores();
    // Tests: an action run once, right after this run's next file is made and before it is locked (a
    // second start sweeping the folder meanwhile).
    static void DefinirAntesDaTrava(std::function<void()> acao);
    // Tests: what the marks of ended runs said forgotten, and read again at the next call, as a new
    // run reads them; this run's file let go, made again where the cache folder is then.
    static void EsquecerMortes();

private:
    QString entrada_;
};
