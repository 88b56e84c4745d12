#pragma once

// Reader of the object image "KyOBJ": header, section index and the record tables, read through
// a bounds-checked reader. A malformed image is refused as a whole, never half read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kylinker {

// One place in the program memory that holds a symbol's address.
struct DirRef {
    std::uint32_t posicao = 0; // offset of the field in the object's program memory
    std::uint8_t tamanho = 0;  // field width as compiled
    std::uint8_t fixo = 0;     // 1: the width stays
    std::uint8_t modo = 0;     // labels: 1 relative to the opcode, 2 absolute
    std::uint8_t reservado = 0;
    std::uint32_t adicional = 0; // added to a variable's address
};

// A referenced variable or label ("linkvar", "linklbl").
struct Diretiva {
    std::string nome; // 8-bit bytes, no terminator
    bool importado = false;
    std::uint32_t offset = 0; // in the object's DMEM (variables) or PMEM (labels)
    std::vector<DirRef> refs;
};

struct ExportKy {
    std::string nome;
    std::uint32_t offset = 0;
};

// A debug record; `tipo` and `tamanhoArray` only where the section has them.
struct DebugKy {
    std::string nome;
    std::uint32_t offset = 0;
    std::uint8_t tipo = 0;
    std::uint32_t tamanhoArray = 0;
};

struct ObjetoKy {
    std::vector<std::uint8_t> imagem; // the whole file; the program memory is read in place
    bool temPmem = false;
    std::size_t pmemInicio = 0, pmemTamanho = 0;
    bool temDmem = false;
    std::uint32_t dmem = 0;
    std::vector<Diretiva> vars, labels;
    std::vector<ExportKy> expVars, expLabels;
    std::vector<DebugKy> debugV, debugAV, debugAP, debugL;

    std::span<const std::uint8_t> Pmem() const { return {imagem.data() + pmemInicio, pmemTamanho}; }
};

// Reads a whole object image, which the object keeps. False, with a short reason, when the
// image is malformed.
bool LerObjetoKy(std::vector<std::uint8_t> imagem, ObjetoKy& objeto, std::string& motivo);

} // namespace kylinker
