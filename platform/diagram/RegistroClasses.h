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
    // The text form of a new control of the class: what a control of it does not need to write.
    const QJsonObject& Padrao(const QString& nome) const;

private:
    RegistroClasses();
    QHash<QString, Fabrica> fabricas_;
    mutable QHash<QString, QJsonObject> padroes_;
};

} // namespace dgr
