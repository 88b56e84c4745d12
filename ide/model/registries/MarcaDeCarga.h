#pragma once

#include <QString>
#include <set>
#include <utility>

// The mark this process leaves while it runs a package's start code (its load with its initialisers,
// and the exports the program calls right after it): the package's path and stamp in a file of this
// run's own in the user's cache folder, held locked while the run lives. A start that ended while a
// mark stood (a crash, a kill) leaves the mark behind, unlocked: the next start finds it and knows
// which package its predecessor died in. Marks nest and may stand on several threads at once.
class MarcaDeCarga {
public:
    // `chave` the package's canonical path, `carimbo` its file's stamp (PacotesCarregados' words).
    MarcaDeCarga(QString chave, QString carimbo);
    ~MarcaDeCarga();
    MarcaDeCarga(const MarcaDeCarga&) = delete;
    MarcaDeCarga& operator=(const MarcaDeCarga&) = delete;

    // The packages (path, stamp) in whose start code runs that have ended left their marks, read
    // once a run (the marks are removed as they are read: a later start does not hear of them
    // again); the same set at every later call. Marks of runs still going are not theirs to read.
    static const std::set<std::pair<QString, QString>>& MortesAnteriores();
    // Tests: what the marks of ended runs said forgotten, and read again at the next call, as a new
    // run reads them.
    static void EsquecerMortes();

private:
    QString entrada_;
};
