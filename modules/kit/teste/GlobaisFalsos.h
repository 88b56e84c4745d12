/*
 * Stands in for a project's globals with an in-memory map: a test fills it, passes it as the
 * interface, then inspects the map and the log of writes.
 */
#pragma once

// The project's module globals and folders for the packages' tests; every write kept in order.

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include "LeituraEscritaModuloGlobaisGenerica.h"

namespace kit {

class GlobaisFalsos : public LeituraEscritaModuloGlobaisGenerica {
public:
    // Returns the object itself so that several globals can be set in one chain.
    GlobaisFalsos& Global(const QString& modulo, const QString& nome, const QString& valor);
    QString GlobalAtual(const QString& modulo, const QString& nome) const;
    bool TemGlobal(const QString& modulo, const QString& nome) const;

    QString diretorioExe = QStringLiteral("/dravik/");
    QString diretorioProjeto;
    // "modulo.nome=valor", in order.
    QStringList escritas;

    bool GetGlobal(const QString& modulo, const QString& nome, QString& valor) override;
    void SetGlobal(const QString& modulo, const QString& nome, const QString& valor) override;
    QString GetDiretorioExe() override { return diretorioExe; }
    QString GetDiretorioProjeto() override { return diretorioProjeto; }
    // No library is ever loaded here, so every module gets null.
    QLibrary* GetHandleModulo(const QString&) override { return nullptr; }

private:
    // Keyed by module and name together, so two modules may use the same name.
    QMap<QPair<QString, QString>, QString> globais_;
};

} // namespace kit
