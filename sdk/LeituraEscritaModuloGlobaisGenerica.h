#pragma once

#include <QString>

class QLibrary;

// The project's module globals and folders, as a module package sees them. Operations keep their
// order.
class LeituraEscritaModuloGlobaisGenerica {
public:
    virtual bool GetGlobal(const QString& modulo, const QString& nome, QString& valor) = 0;
    virtual void SetGlobal(const QString& modulo, const QString& nome, const QString& valor) = 0;
    // Folders end with a separator.
    virtual QString GetDiretorioExe() = 0;
    virtual QString GetDiretorioProjeto() = 0;
    // The loaded package of that module id (exact), or null when none is loaded.
    virtual QLibrary* GetHandleModulo(const QString& modulo) = 0;

protected:
    LeituraEscritaModuloGlobaisGenerica() = default;
    LeituraEscritaModuloGlobaisGenerica(const LeituraEscritaModuloGlobaisGenerica&) = default;
    LeituraEscritaModuloGlobaisGenerica& operator=(const LeituraEscritaModuloGlobaisGenerica&) = default;
    ~LeituraEscritaModuloGlobaisGenerica() = default;
};
