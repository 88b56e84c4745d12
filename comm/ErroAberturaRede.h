#pragma once

// Why a network transport did not open, as the session shows it under its own message.

#include <string>

inline std::string TextoInterfaceInvalida(const std::string& interfaceLocal) {
    return "O endereço da interface local \"" + interfaceLocal + "\" não é um endereço IPv4.";
}

// The local address and port the transport could not take, and the system's reason.
inline std::string TextoPortaNaoAbriu(const std::string& interfaceLocal, unsigned porta,
                                      const std::string& motivo) {
    const std::string onde =
        (interfaceLocal.empty() ? std::string("0.0.0.0") : interfaceLocal) + ':' + std::to_string(porta);
    return "A porta UDP local " + onde + " não abriu: " + motivo + '.';
}
