#pragma once

// Records and result codes of the VM protocol.

#include <cstdint>
#include <string>

namespace kyvm {

// Results of every protocol call: 0, else the controller's status byte, or one of these.
inline constexpr int kOk = 0;
inline constexpr int kComandoDesconhecido = 1;
inline constexpr int kEstadoInvalido = 2;
inline constexpr int kDebugDesabilitado = 3;
inline constexpr int kEnderecoPMEMInvalido = 4;
inline constexpr int kEnderecoDMEMInvalido = 5;
inline constexpr int kParametroInvalido = 6; // also: a length or count the client rejects
inline constexpr int kFalhaTransporte = 100;

// Largest data block of a PMEM or DMEM write.
inline constexpr unsigned kMaxBlocoMemoria = 256;

enum Comando : std::uint8_t {
    cmdReadID = 0,
    cmdRun = 1,
    cmdHalt = 2,
    cmdStep = 3,
    cmdErasePMEM = 4,
    cmdWritePMEMBlock = 5,
    cmdResetVM = 6,
    cmdResetEQUIP = 7,
    cmdReadDMEM = 8,
    cmdWriteDMEM = 9,
    cmdReadPMEM = 10,
    cmdReadDSTACK = 11,
    cmdReadRSTACK = 12,
    cmdReadSTATUS = 13,
    cmdReadREGS = 14,
    cmdSetSWBreakpoint = 15,
    cmdClearSWBreakpoint = 16,
    cmdSetHWBreakpoint = 17,
    cmdClearHWBreakpoint = 18,
    cmdWriteConfigBlock = 19,
    cmdApplyConfigs = 20,
    cmdReadModulesVersions = 21,
};

// VM states reported by ReadSTATUS.
enum EstadoVM : std::uint32_t { vmParada = 0, vmRodando = 1, vmBreakpoint = 2, vmExcecao = 3 };

} // namespace kyvm

// Texts are the controller's 8-bit (Windows-1252) texts, held here as UTF-8.
struct KYVM_ID {
    std::uint32_t EquipmentId = 0;
    std::uint32_t ConfigVersion = 0;
    std::string FirstText;
    std::string FirmwareVersion;
    std::string FourthText;
    std::uint8_t OneByte = 0;
    std::string ThirdText;
    std::uint32_t PmemSize = 0;
    std::uint32_t DmemSize = 0;
    std::uint32_t FirstWord = 0;
    std::uint32_t SecondWord = 0;
    std::uint32_t ConfigSize = 0; // 0 when the controller does not report it
};

struct KYVM_STATUS {
    std::uint32_t State = 0; // kyvm::EstadoVM
    std::uint8_t OneByte = 0;
    std::uint32_t FirstWord = 0;
    std::uint32_t SecondWord = 0;
};

struct KYVM_REGS {
    std::uint32_t Regs[6] = {};
};

struct KYVM_DSTACKCELL {
    std::uint32_t Value = 0;
};
static_assert(sizeof(KYVM_DSTACKCELL) == 4, "cells are packed at four bytes each");
