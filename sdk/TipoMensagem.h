#pragma once

#include <cstdint>

// Kind of a message of the message list. The numbers are fixed: packages pass them across the
// plug-in boundary. Kinds 3 to 6 are errors and carry a prefix of their own.
enum TipoMensagem : std::uint8_t {
    tmInformacao = 0,
    tmTitulo = 1,
    tmSucesso = 2,
    tmErro = 3,
    tmErroGrafico = 4,
    tmErroCompilador = 5,
    tmErroLinker = 6,
};
