#pragma once

#include <string>

#include "TipoMensagem.h"

class Projeto;
class ComponenteProjeto;

// The message list as the compiler, the linker and the packages see it.
// Texts are UTF-8. Nobody deletes a list through this interface.
class ListaMensagensGenerica {
public:
    virtual void AddMensagem(TipoMensagem tipo, const std::string& texto, int linha,
                             ComponenteProjeto* componente, Projeto* projeto) = 0;

protected:
    ListaMensagensGenerica() = default;
    ListaMensagensGenerica(const ListaMensagensGenerica&) = default;
    ListaMensagensGenerica& operator=(const ListaMensagensGenerica&) = default;
    ~ListaMensagensGenerica() = default;
};
