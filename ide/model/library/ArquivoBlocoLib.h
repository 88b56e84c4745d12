#pragma once

#include <cstdint>
#include <vector>

#include <QString>

class BlocoLib;

// The library block file (".bin"): little-endian fields, UTF-16LE strings with a 7-bit length
// prefix. Pure byte codec; no file access.
namespace ArquivoBlocoLib {

// The current form: "*1" header, three help streams, debug names of variables and configurations.
std::vector<std::uint8_t> Escrever(const BlocoLib& bloco);

// Reads every form readers accept into `bloco` (all but `arquivo` and `nome`). False, with the
// reason in `erro`, on a damaged or short file; every length is checked against what remains.
bool Ler(const std::uint8_t* dados, std::size_t tamanho, BlocoLib& bloco, QString* erro = nullptr);

} // namespace ArquivoBlocoLib
