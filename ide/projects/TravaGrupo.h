#pragma once

#include <memory>

#include <QString>

class QLockFile;

// The lock beside a group file ("<file>.lock") that keeps a second program off the group while
// this one has it open: the second program neither opens the group nor saves over it. The groups
// of one process over one file share the lock; it is freed with the last of them.
//
// A lock file that no live program holds is taken over: one left by a program that ended, an
// empty, unreadable or cut short one (a crash between making and writing it), whatever its age. One that a
// live program holds, or may hold (another computer's), is never taken.
class TravaGrupo {
public:
    enum class Resultado {
        Travado,    // held now
        EmUso,      // another program holds it
        Impossivel, // no lock can be made there (a read-only folder, no such folder)
    };

    // Holds the lock of the group file `arquivoGrupo` in place of the one held; when it cannot be
    // had, the one held is kept and `motivo` (when given) says why, and how to free the group.
    Resultado Travar(const QString& arquivoGrupo, QString* motivo = nullptr);
    bool GetTravado() const { return static_cast<bool>(trava_); }
    // Whether the lock held is the one of that group file.
    bool Segura(const QString& arquivoGrupo) const;

    static QString ArquivoTrava(const QString& arquivoGrupo);

private:
    std::shared_ptr<QLockFile> trava_;
};
