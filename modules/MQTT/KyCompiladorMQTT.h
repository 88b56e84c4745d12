#pragma once

// The compile of one build: the readers of all blocks, the one client, and the table.

#include <memory>
#include <vector>

#include <QStringList>

#include "ContratoModulo.h"
#include "KyBlocoMQTT_Base.h"

namespace mqtt {

class KyBlocoMQTT_PUB;
class KyBlocoMQTT_SUB;

class KyCompiladorMQTT {
public:
    explicit KyCompiladorMQTT(ListaErrosModulo& erros) : erros_(erros) {}

    // The reader of a block of that kind, null for any other kind.
    static std::unique_ptr<KyBlocoMQTT_Base>
    CriarLeitor(const QString& tipo, LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros);

    // False for a second client (its line already added).
    bool AddBloco(std::unique_ptr<KyBlocoMQTT_Base> leitor);
    bool GerarTabela(QStringList& codigo, int& contador);
    static void GerarPayload(const QString& texto, QStringList& codigo, int numero);

private:
    ListaErrosModulo& erros_;
    std::vector<std::unique_ptr<KyBlocoMQTT_Base>> blocos_;
    std::vector<KyBlocoMQTT_PUB*> pubs_;
    std::vector<KyBlocoMQTT_SUB*> subs_;
    KyBlocoMQTT_Base* cliente_ = nullptr;
    int contadorPayload_ = 0;
};

} // namespace mqtt
