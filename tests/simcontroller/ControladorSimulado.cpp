/*
 * Plays a controller in memory: a VM request, alone or inside a Modbus body or a BACnet transfer,
 * ends in one command switch that reads or changes the memories, the run state, the breakpoints
 * and the configuration, and returns the reply bytes. No program is executed; the state and the
 * program counter move only when a request moves them. The Modbus path also answers register,
 * identification and history requests by itself. One mutex guards the changing state. The public
 * entry points take it and the private switch expects it held, so the two must not be nested the
 * other way round.
 */
#include "ControladorSimulado.h"

#include <FluxoBytes.h>
#include <ModbusConstantes.h>

#include <algorithm>

namespace sim {

namespace {

// Status bytes of the controller.
enum : std::uint8_t {
    kOk = 0,
    kDesconhecido = 1,
    kEstado = 2,
    kSemDebug = 3,
    kPmem = 4,
    kDmem = 5,
    kParam = 6
};
// The run state goes out as one byte in the ReadSTATUS reply. The third value is entered only
// there, when a running program has a hardware breakpoint set.
enum : std::uint32_t { kParada = 0, kRodando = 1, kNoBreakpoint = 2 };
constexpr std::uint8_t kOpcodeBreak = 0xFE;

// The shortest reply: the command echoed, then the status. Refusals use it too, so a client finds
// the status at byte 1 whatever happened.
Bytes Status(std::uint8_t cmd, std::uint8_t status) {
    return Bytes{cmd, status};
}

// The sum is made in 64 bits because in 32 it could wrap: offset 0xFFFFFFFF with length 2 would
// become 1 and pass. Length 0 at an offset equal to the limit fits.
bool Cabe(std::uint32_t offset, std::uint32_t tamanho, std::size_t limite) {
    return std::uint64_t{offset} + tamanho <= limite;
}

} // namespace

// The sizes are read from id_, not from the parameter, which has been moved from by then. This
// relies on id_ being declared before the memories in the class. PMEM starts as 0xFF, the same
// content ErasePMEM leaves.
ControladorSimulado::ControladorSimulado(Identidade id)
    : id_(std::move(id)), pmem_(id_.TamanhoPMEM, 0xFF), dmem_(id_.TamanhoDMEM, 0),
      config_(id_.TamanhoConfig, 0), configAplicada_(id_.TamanhoConfig, 0) {}

// Takes the lock and hands over to VM, for callers that do not hold the mutex.
Bytes ControladorSimulado::AtenderVM(const Bytes& requisicao) {
    std::lock_guard<std::mutex> trava(mutex_);
    return VM(requisicao);
}

// The caller must hold mutex_: taking it here would deadlock, since std::mutex is not recursive.
Bytes ControladorSimulado::VM(const Bytes& r) {
    // There is no command to echo, so 0 stands in its place.
    if (r.empty()) return Status(0, kParam);
    const std::uint8_t cmd = r[0];
    // An injected refusal comes before any parsing or change of state, so even a malformed request
    // gets the chosen status.
    if (const auto recusa = recusas_.find(cmd); recusa != recusas_.end()) return Status(cmd, recusa->second);
    fluxo::LeitorBytes l(r);
    l.Pular(1);
    std::uint32_t offset = 0;
    std::uint16_t tamanho = 0;
    // The write commands carry [offset][length][data]; the length must match what came.
    auto cabecalhoEscrita = [&]() { return l.U32BE(offset) && l.U16BE(tamanho) && l.Restante() == tamanho; };
    switch (cmd) {
    case 0: { // ReadID
        Bytes s{cmd, kOk};
        fluxo::EscreverU32BE(s, id_.EquipId);
        fluxo::EscreverU32BE(s, id_.VersaoConfig);
        fluxo::EscreverU8(s, id_.Byte);
        fluxo::EscreverU32BE(s, id_.TamanhoPMEM);
        fluxo::EscreverU32BE(s, id_.TamanhoDMEM);
        fluxo::EscreverU32BE(s, id_.Palavra1);
        fluxo::EscreverU32BE(s, id_.Palavra2);
        fluxo::EscreverNome(s, id_.Texto1);
        fluxo::EscreverNome(s, id_.Firmware);
        fluxo::EscreverNome(s, id_.Texto3);
        fluxo::EscreverNome(s, id_.Texto4);
        if (id_.InformaTamanhoConfig) fluxo::EscreverU32BE(s, id_.TamanhoConfig);
        return s;
    }
    case 1: // Run
        estado_ = kRodando;
        return Status(cmd, kOk);
    case 2: // Halt
        // Only a running program can be halted; one already stopped, at a breakpoint or not, gets
        // kEstado.
        if (estado_ != kRodando) return Status(cmd, kEstado);
        // A halted program reads as stopped, not as stopped at a breakpoint.
        estado_ = kParada;
        return Status(cmd, kOk);
    case 3: // Step
        if (!debug_) return Status(cmd, kSemDebug);
        if (estado_ == kRodando) return Status(cmd, kEstado);
        // A step only advances the counter by one; the bytes in PMEM are not interpreted.
        ++pc_;
        return Status(cmd, kOk);
    case 4: // ErasePMEM
        if (estado_ == kRodando) return Status(cmd, kEstado);
        // Break opcodes planted by SetSWBreakpoint are wiped along with the rest.
        std::fill(pmem_.begin(), pmem_.end(), 0xFF);
        return Status(cmd, kOk);
    case 5: // WritePMEMBlock
        if (!cabecalhoEscrita()) return Status(cmd, kParam);
        if (!Cabe(offset, tamanho, pmem_.size())) return Status(cmd, kPmem);
        // The data starts at byte 7: one of command, four of offset, two of length. Writing 3
        // bytes therefore takes a request of exactly 10.
        std::copy(r.begin() + 7, r.end(), pmem_.begin() + offset);
        return Status(cmd, kOk);
    case 6: // ResetVM
        if (r.size() != 2) return Status(cmd, kParam);
        // The second byte chooses the state after the reset: zero leaves the program stopped, any
        // other value starts it. Memories, configuration and breakpoints are kept.
        estado_ = r[1] ? kRodando : kParada;
        pc_ = 0;
        return Status(cmd, kOk);
    case 7: // ResetEQUIP
        estado_ = kParada;
        pc_ = 0;
        return Status(cmd, kOk);
    case 8:    // ReadDMEM
    case 10: { // ReadPMEM
        // Bytes left over after the length are refused as well, not ignored.
        if (!l.U32BE(offset) || !l.U16BE(tamanho) || !l.Fim()) return Status(cmd, kParam);
        const Bytes& mem = cmd == 8 ? dmem_ : pmem_;
        // The two reads share their code, but each reports a range error with the status of its
        // own memory.
        if (!Cabe(offset, tamanho, mem.size())) return Status(cmd, cmd == 8 ? kDmem : kPmem);
        Bytes s{cmd, kOk};
        fluxo::EscreverU32BE(s, offset);
        fluxo::EscreverU16BE(s, tamanho);
        s.insert(s.end(), mem.begin() + offset, mem.begin() + offset + tamanho);
        return s;
    }
    case 9: // WriteDMEM
        if (!cabecalhoEscrita()) return Status(cmd, kParam);
        if (!Cabe(offset, tamanho, dmem_.size())) return Status(cmd, kDmem);
        std::copy(r.begin() + 7, r.end(), dmem_.begin() + offset);
        return Status(cmd, kOk);
    case 11:   // ReadDSTACK
    case 12: { // ReadRSTACK
        if (r.size() != 2) return Status(cmd, kParam);
        Bytes s{cmd, kOk, r[1]};
        // Made-up stack words that tell the stack and the position: asking for 2 gives 0x1000 and
        // 0x1001 for command 11, 0x2000 and 0x2001 for command 12.
        for (std::uint32_t i = 0; i < r[1]; ++i)
            fluxo::EscreverU32BE(s, (cmd == 11 ? 0x1000u : 0x2000u) + i);
        return s;
    }
    case 13: { // ReadSTATUS
        // As nothing executes, the breakpoint counts as reached at the first status read while
        // running. With one set at 0x40, Run and then ReadSTATUS report state 2 and counter 0x40.
        // It stays set, so the next Run stops there again.
        if (estado_ == kRodando && hwBreakpoint_) {
            estado_ = kNoBreakpoint;
            pc_ = enderecoHw_;
        }
        // Counts status reads, so two successive replies differ even when nothing else has
        // changed.
        ++ciclos_;
        Bytes s{cmd, kOk, static_cast<std::uint8_t>(estado_), 0};
        fluxo::EscreverU32BE(s, pc_);
        fluxo::EscreverU32BE(s, ciclos_);
        return s;
    }
    case 14: { // ReadREGS
        Bytes s{cmd, kOk};
        // Six words: the program counter, then 0x100, 0x200 and so on up to 0x500.
        for (std::uint32_t i = 0; i < 6; ++i)
            fluxo::EscreverU32BE(s, i == 0 ? pc_ : 0x100u * i);
        return s;
    }
    case 15: // SetSWBreakpoint
    case 17: // SetHWBreakpoint
        if (!l.U32BE(offset) || !l.Fim()) return Status(cmd, kParam);
        if (!debug_) return Status(cmd, kSemDebug);
        if (offset >= pmem_.size()) return Status(cmd, kPmem);
        if (cmd == 17) {
            hwBreakpoint_ = true;
            enderecoHw_ = offset;
            return Status(cmd, kOk);
        } else {
            // The byte is saved in the reply before the break opcode covers it. The controller
            // keeps no copy: the client must hold it and send it back to clear the breakpoint.
            // Setting the same address twice returns 0xFE the second time.
            Bytes s{cmd, kOk, pmem_[offset]};
            pmem_[offset] = kOpcodeBreak;
            return s;
        }
    case 16: { // ClearSWBreakpoint
        std::uint8_t original;
        if (!l.U32BE(offset) || !l.U8(original) || !l.Fim()) return Status(cmd, kParam);
        if (offset >= pmem_.size()) return Status(cmd, kPmem);
        // Restores whatever byte the client sends, without checking that a breakpoint was there.
        pmem_[offset] = original;
        return Status(cmd, kOk);
    }
    case 18: // ClearHWBreakpoint
        if (r.size() != 1) return Status(cmd, kParam);
        hwBreakpoint_ = false;
        return Status(cmd, kOk);
    case 19: // WriteConfigBlock
        // Unlike the memory writes, a block that does not fit gets the same status as a malformed
        // one.
        if (!cabecalhoEscrita() || !Cabe(offset, tamanho, config_.size())) return Status(cmd, kParam);
        // The block goes to a pending copy; ConfigAplicada shows it only after ApplyConfigs copies
        // the whole configuration over.
        std::copy(r.begin() + 7, r.end(), config_.begin() + offset);
        return Status(cmd, kOk);
    case 20: // ApplyConfigs
        configAplicada_ = config_;
        return Status(cmd, kOk);
    case 21: { // ReadModulesVersions
        if (!suportaModulos_) return Status(cmd, kDesconhecido);
        // Ids are four bytes each. The subtraction cannot wrap, as an empty request was answered
        // at the top.
        if ((r.size() - 1) % 4 != 0) return Status(cmd, kParam);
        Bytes s{cmd, kOk};
        // One version byte per id, in the order asked, with 0 for an unknown one: a 9-byte request
        // names two modules and gets a 4-byte reply.
        for (std::size_t i = 1; i < r.size(); i += 4) {
            const auto it = modulos_.find(std::string(r.begin() + static_cast<std::ptrdiff_t>(i),
                                                      r.begin() + static_cast<std::ptrdiff_t>(i + 4)));
            s.push_back(it == modulos_.end() ? 0 : it->second);
        }
        return s;
    }
    default:
        return Status(cmd, kDesconhecido);
    }
}

// Logs and runs the request under a single lock, so no other request comes between the two. It
// calls VM directly because AtenderVM would lock again.
Bytes ControladorSimulado::AtenderBacnet(const Bytes& requisicao, std::uint8_t invoke) {
    std::lock_guard<std::mutex> trava(mutex_);
    log_.push_back(Registro{'B', 0, 18, invoke, requisicao});
    return VM(requisicao);
}

Bytes ControladorSimulado::AtenderModbus(const Bytes& corpo, char transporte, std::uint16_t transacao) {
    // Without a unit and a function there is nothing to echo in an exception, so the reply is
    // empty.
    if (corpo.size() < 2) return {};
    const std::uint8_t unidade = corpo[0], funcao = corpo[1];
    {
        // The lock ends with this block, since AtenderVM and the register cases take it again.
        // Logging precedes validation, so refused requests appear in the log too.
        std::lock_guard<std::mutex> trava(mutex_);
        Bytes dados(corpo.begin() + 2, corpo.end());
        // Drops the byte count, leaving the VM request alone in the log, as the BACnet path
        // records it.
        if (funcao == modbus::kFuncVM && !dados.empty()) dados.erase(dados.begin());
        log_.push_back(Registro{transporte, unidade, funcao, transacao, std::move(dados)});
    }
    auto excecao = [&](std::uint8_t codigo) {
        return Bytes{unidade, static_cast<std::uint8_t>(funcao | modbus::kBitExcecao), codigo};
    };
    fluxo::LeitorBytes l(corpo);
    l.Pular(2);
    switch (funcao) {
    case modbus::kFuncVM: {
        std::uint8_t n;
        // The count must match exactly what follows it, neither fewer nor more bytes.
        if (!l.U8(n) || l.Restante() != n) return excecao(modbus::kExcValorIlegal);
        // A refusal by the VM still travels in a normal Modbus reply, with its status inside;
        // exceptions are for a malformed envelope.
        const Bytes resposta = AtenderVM(Bytes(corpo.begin() + 3, corpo.end()));
        Bytes s{unidade, funcao, static_cast<std::uint8_t>(resposta.size())};
        s.insert(s.end(), resposta.begin(), resposta.end());
        return s;
    }
    case modbus::kFuncEscreverRegistros: {
        std::uint16_t primeiro, quantidade;
        std::uint8_t bytes;
        // The product is computed as an int, so it is not cut to a byte: 127 registers give 254
        // and can match, 128 give 256 and never do.
        if (!l.U16BE(primeiro) || !l.U16BE(quantidade) || !l.U8(bytes) || bytes != 2 * quantidade ||
            l.Restante() != bytes || quantidade == 0)
            return excecao(modbus::kExcValorIlegal);
        // The values are decoded before any register changes, so a write refused below leaves them
        // all as they were.
        std::vector<std::uint16_t> valores(quantidade);
        for (auto& v : valores)
            l.U16BE(v);
        // The clock is written whole, and only with the guard value.
        if (primeiro <= modbus::kRegistroRelogio + modbus::kRegistrosRelogio - 1 &&
            primeiro + quantidade > modbus::kRegistroRelogio &&
            (primeiro != modbus::kRegistroRelogio || quantidade != modbus::kRegistrosRelogio ||
             valores[6] != modbus::kGuardaRelogio))
            return excecao(modbus::kExcValorIlegal);
        {
            std::lock_guard<std::mutex> trava(mutex_);
            // The register number wraps at 16 bits: the one after 0xFFFF is 0.
            for (std::uint16_t i = 0; i < quantidade; ++i)
                registradores_[static_cast<std::uint16_t>(primeiro + i)] = valores[i];
        }
        Bytes s{unidade, funcao};
        fluxo::EscreverU16BE(s, primeiro);
        fluxo::EscreverU16BE(s, quantidade);
        return s;
    }
    case modbus::kFuncLerHolding:
    case modbus::kFuncLerInput: {
        std::uint16_t primeiro, quantidade;
        if (!l.U16BE(primeiro) || !l.U16BE(quantidade) || !l.Fim() || quantidade == 0 ||
            quantidade > modbus::kMaxRegistrosLeitura)
            return excecao(modbus::kExcValorIlegal);
        Bytes s{unidade, funcao, static_cast<std::uint8_t>(2 * quantidade)};
        std::lock_guard<std::mutex> trava(mutex_);
        for (std::uint16_t i = 0; i < quantidade; ++i) {
            const auto it = registradores_.find(static_cast<std::uint16_t>(primeiro + i));
            // A register never written reads as 0 and is not created by the read.
            fluxo::EscreverU16BE(s, it == registradores_.end() ? 0 : it->second);
        }
        return s;
    }
    case modbus::kFuncEscreverRegistro: {
        std::uint16_t registro, valor;
        if (!l.U16BE(registro) || !l.U16BE(valor) || !l.Fim()) return excecao(modbus::kExcValorIlegal);
        std::lock_guard<std::mutex> trava(mutex_);
        registradores_[registro] = valor;
        // The reply to a single write is the request itself.
        return corpo;
    }
    case modbus::kFuncIdentificacao: {
        std::uint8_t mei, codigo, objeto;
        if (!l.U8(mei) || !l.U8(codigo) || !l.U8(objeto) || !l.Fim() || mei != 14 || codigo != 1)
            return excecao(modbus::kExcValorIlegal);
        // The closing 3 is the number of objects and must agree with the loop below.
        Bytes s{unidade, funcao, 14, 1, 0x01, 0, 0, 3};
        const std::string textos[3] = {id_.Texto1, id_.Texto3, id_.Firmware};
        for (std::uint8_t i = 0; i < 3; ++i) {
            // Each object is its index, its length and its text: "SIM" at index 1 goes out as 1, 3
            // and three letters.
            s.push_back(i);
            s.push_back(static_cast<std::uint8_t>(textos[i].size()));
            s.insert(s.end(), textos[i].begin(), textos[i].end());
        }
        return s;
    }
    case modbus::kFuncBloco100:
    case modbus::kFuncBloco101: {
        // A block of the controller's history: here the request's own numbers and date, so a
        // test sees what arrived. The first number 0xFFFF has no data.
        std::uint16_t primeiro, segundo;
        const std::uint8_t* data;
        std::uint8_t um, zero = 0;
        // The extra byte is read only for the second function; for the first, zero keeps its
        // initial 0 and passes the last test.
        if (!l.U16BE(primeiro) || !l.U16BE(segundo) || !l.Bloco(5, data) || !l.U8(um) ||
            (funcao == modbus::kFuncBloco101 && !l.U8(zero)) || !l.Fim() || um != 1 || zero != 0)
            return excecao(modbus::kExcValorIlegal);
        if (primeiro == 0xFFFF) return excecao(modbus::kExcValorIlegal);
        Bytes s{unidade, funcao};
        // Request number 4 comes back as 5 here, and as 4 in the byte after the date.
        fluxo::EscreverU16BE(s, static_cast<std::uint16_t>(primeiro + 1));
        s.push_back(9);
        s.push_back(0);
        if (funcao == modbus::kFuncBloco101) s.push_back(0);
        fluxo::EscreverU16BE(s, segundo);
        s.insert(s.end(), data, data + 5);
        s.push_back(static_cast<std::uint8_t>(primeiro));
        s.push_back(0xA5);
        return s;
    }
    default:
        return excecao(modbus::kExcFuncaoIlegal);
    }
}

// VM looks modules up by exactly four bytes, so an id of another length is never found.
void ControladorSimulado::DefinirModulo(const std::string& id4, std::uint8_t versao) {
    std::lock_guard<std::mutex> trava(mutex_);
    modulos_[id4] = versao;
}

// When off, the versions command gets the same status as an unknown one.
void ControladorSimulado::DefinirSuportaModulos(bool suporta) {
    std::lock_guard<std::mutex> trava(mutex_);
    suportaModulos_ = suporta;
}

// When off, Step and the setting of breakpoints are refused; clearing them still works.
void ControladorSimulado::DefinirDebugHabilitado(bool habilitado) {
    std::lock_guard<std::mutex> trava(mutex_);
    debug_ = habilitado;
}

void ControladorSimulado::DefinirRecusa(std::uint8_t comando, std::uint8_t status) {
    std::lock_guard<std::mutex> trava(mutex_);
    // The entry is erased because a stored 0 would still stop the command, answering kOk without
    // doing it.
    if (status == 0)
        recusas_.erase(comando);
    else
        recusas_[comando] = status;
}

Bytes ControladorSimulado::PMEM(std::uint32_t offset, std::uint32_t tamanho) const {
    std::lock_guard<std::mutex> trava(mutex_);
    // A range that does not fit gives an empty result, not a shortened one.
    if (!Cabe(offset, tamanho, pmem_.size())) return {};
    return Bytes(pmem_.begin() + offset, pmem_.begin() + offset + tamanho);
}

Bytes ControladorSimulado::DMEM(std::uint32_t offset, std::uint32_t tamanho) const {
    std::lock_guard<std::mutex> trava(mutex_);
    if (!Cabe(offset, tamanho, dmem_.size())) return {};
    return Bytes(dmem_.begin() + offset, dmem_.begin() + offset + tamanho);
}

void ControladorSimulado::EscreverDMEM(std::uint32_t offset, const Bytes& dados) {
    std::lock_guard<std::mutex> trava(mutex_);
    // Data that does not fit is dropped whole and without notice.
    if (Cabe(offset, static_cast<std::uint32_t>(dados.size()), dmem_.size()))
        std::copy(dados.begin(), dados.end(), dmem_.begin() + offset);
}

Bytes ControladorSimulado::ConfigAplicada() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return configAplicada_;
}

// Only looks: unlike the ReadSTATUS command, it does not bring a running program to its
// breakpoint.
std::uint32_t ControladorSimulado::Estado() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return estado_;
}

std::uint16_t ControladorSimulado::Registrador(std::uint16_t numero) const {
    std::lock_guard<std::mutex> trava(mutex_);
    const auto it = registradores_.find(numero);
    return it == registradores_.end() ? 0 : it->second;
}

// Returns a copy, so a test can go through it while requests keep arriving.
std::vector<Registro> ControladorSimulado::Log() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return log_;
}

std::size_t ControladorSimulado::TamanhoLog() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return log_.size();
}

void ControladorSimulado::LimparLog() {
    std::lock_guard<std::mutex> trava(mutex_);
    log_.clear();
}

} // namespace sim
