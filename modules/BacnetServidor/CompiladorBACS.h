#pragma once

// The BACnet objects of one build: duplicates rejected, then the module table.

#include <cstdint>

#include <QStringList>

#include "ContratoModulo.h"
#include "KyBlocoBACS.h"
#include "ListaGenerica.h"

namespace bacs {

class CompiladorBACS {
public:
    explicit CompiladorBACS(ListaErrosModulo& erros) : erros_(erros) {}

    // Takes the object; flags it when its type and instance or its name are already taken, then
    // appends it whatever the outcome. Answers its error flag.
    bool AdicionarObjeto(KyBlocoBACS* objeto);
    bool ExisteInstancia(std::uint8_t tipoObjeto, std::uint16_t instancia) const;
    bool ExisteNome(const QString& nome) const;
    // Replaces `codigo` with the table; false, leaving it as it was, when any object is in error.
    bool GerarTabela(QStringList& codigo) const;

    const ListaGenerica<KyBlocoBACS>& Objetos() const { return objetos_; }

private:
    [[maybe_unused]] ListaErrosModulo& erros_;
    ListaGenerica<KyBlocoBACS> objetos_;
};

} // namespace bacs
