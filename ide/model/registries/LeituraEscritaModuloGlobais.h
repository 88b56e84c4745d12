#pragma once

#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloGlobaisGenerica.h"

class GlobaisModulosProjeto;
class ListaGlobalBPLs;

// An equipment project's module globals and folders handed to a module package for one call.
// Owns nothing.
class LeituraEscritaModuloGlobais : public LeituraEscritaModuloGlobaisGenerica {
public:
    // `modulos` null: the process's module registry.
    LeituraEscritaModuloGlobais(GlobaisModulosProjeto* projeto, EscritaPacote escrita,
                                const ListaGlobalBPLs* modulos = nullptr)
        : projeto_(projeto), modulos_(modulos), escrita_(escrita) {}
    virtual ~LeituraEscritaModuloGlobais() = default;

    bool GetGlobal(const QString& modulo, const QString& nome, QString& valor) override;
    void SetGlobal(const QString& modulo, const QString& nome, const QString& valor) override;
    QString GetDiretorioExe() override;
    // Empty while the project was never saved.
    QString GetDiretorioProjeto() override;
    QLibrary* GetHandleModulo(const QString& modulo) override;

private:
    GlobaisModulosProjeto* projeto_;
    const ListaGlobalBPLs* modulos_;
    EscritaPacote escrita_;
    AvisoEscritaPacote aviso_;
};
