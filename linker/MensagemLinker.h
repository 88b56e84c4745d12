#pragma once

#include <string>

#include "TipoMensagem.h"

// One message of a link, as it was also handed to the message list (when there is one).
struct MensagemLinker {
    TipoMensagem tipo;
    std::string texto; // UTF-8
};
