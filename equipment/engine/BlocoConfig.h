#pragma once

// Readers and writers of the configuration block, one generic pair driven by a model's layout
// table, and the version change built from them: defaults, then the old version's reader, then
// the new version's writer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ContratoEquipamento.h"
#include "Registro.h"

namespace equip {

// Results of the package contract.
using Resultado = contrato_equip::Resultado;
using enum contrato_equip::Resultado;

// Block text codec: Windows-1252, cut to what fits in n bytes, zero-padded.
void EscreverTexto(std::uint8_t* destino, std::size_t n, const std::string& utf8);
std::string LerTexto(const std::uint8_t* origem, std::size_t n);

// Size of a version's block, or 0 when the model does not support the version.
std::size_t TamanhoDoBloco(const Modelo& m, long long versao);

// Reads a block of the version into the record. The block is only read (its CRC bytes are taken
// as zero for the check, never written). A CRC mismatch answers kErroCrc and leaves the record
// as it was. The caller guarantees tamanho == TamanhoDoBloco(versao).
Resultado LerBloco(const Modelo& m, int versao, const std::uint8_t* bloco, std::size_t tamanho, Registro& r);

// Writes the record as a block of the version: zero-fill, every field, CRC.
Resultado EscreverBloco(const Modelo& m, int versao, const Registro& r, std::uint8_t* bloco,
                        std::size_t tamanho);

// The width of a text setting in a version's block (0 when the version does not hold it): what a
// dialog limits its edit to.
std::size_t LarguraDoTexto(const Modelo& m, int versao, std::string_view campo);

// Checks a model's tables: every item names a setting of the right kind, stays inside its block,
// its setting's elements and clear of the CRC and of every other item. Answers the faults found.
std::vector<std::string> ValidarModelo(const Modelo& m);

} // namespace equip
