#pragma once

#include "diagram/Controle.h"

#include <QHash>

#include <functional>
#include <memory>

namespace dgr {

// Control classes by name, so a text form recreates every control. The kit's own classes are there
// from the start; the program adds its shapes at start-up.
class RegistroClasses {
public:
    using Fabrica = std::function<std::unique_ptr<Controle>()>;

    static RegistroClasses& Instancia();
    // Registering a name again replaces its factory.
    void Registrar(const QString& nome, Fabrica fabrica);
    template <typename T> void Registrar() {
        Registrar(T().NomeClasse(), [] { return std::unique_ptr<Controle>(new T()); });
    }
    bool Registrada(const QString& nome) const { return fabricas_.contains(nome); }
    // Null for an unknown name.
    std::unique_ptr<Controle> Criar(const QString& nome) const;
    // A new control of the class, kept: what equals it is not written to a text form. Null when unknown.
    const Controle* Prototipo(const QString& nome) const;

private:
    RegistroClasses();
    QHash<QString, Fabrica> fabricas_;
    mutable QHash<QString, std::shared_ptr<const Controle>> prototipos_;
};

} // namespace dgr
