#pragma once

#include <memory>

#include <QString>

class KyInterface;

// A transport made by an interface package and configured with its saved connection; destroying
// it destroys the transport through its package, which stays loaded until then.
class TransporteSessao {
public:
    virtual ~TransporteSessao() = default;
    virtual KyInterface* Get() const = 0;
    // False when the transport took no saved block (none saved, or one of another size): it
    // cannot open, and the user is told to configure the interface.
    virtual bool Configurado() const { return true; }
};

// Where the session gets the transport of a project's interface. Failures throw ErroSessao.
class FonteInterface {
public:
    virtual ~FonteInterface() = default;
    virtual std::unique_ptr<TransporteSessao> Criar(const QString& nomeInterface) = 0;
};
