#pragma once

// What the linker reads of the equipment project and of its equipment. The IDE fills these plain
// values, so the linker never depends on the IDE's classes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The equipment project being linked, as of this build.
struct ProjetoLinker {
    std::int32_t versaoConfig = 0;                  // version of the configuration block ("cfgeq" count)
    std::vector<std::uint8_t> config;               // the configuration block, byte for byte ("cfgeq" data)
    std::map<std::u16string, std::uint8_t> modulos; // module id -> required version, in code-unit order
    // How much of the configuration and accumulator tables this build wrote (usage report).
    std::uint32_t configsUsadas = 0;
    std::uint32_t acumulsUsados = 0;
};

// The controller model linked for.
struct EquipamentoLinker {
    std::uint32_t id = 0;      // equipment id (image header)
    std::uint32_t pmem = 0;    // program memory size in bytes
    std::uint32_t dmem = 0;    // data memory size in bytes
    std::uint32_t configs = 0; // configuration table limit
    std::uint32_t acumuls = 0; // accumulator table limit
};
