/*
 * Carries out the VM protocol commands over a transport it is given. A command method has
 * KyVMCodec build the request and passes it to Trocar, which runs the transaction, gives the
 * response to a decoder and releases it; commands that answer with a status alone go through
 * TrocarStatus. The int returned is kOk, the controller's non-zero status, kParametroInvalido for
 * a refused argument or malformed response, or kFalhaTransporte when no exchange took place.
 * TimeSync stands apart and leaves the work to the transport.
 */
#include "KyVMProtocolClass.h"

#include "KyVMCodec.h"
#include "KyVMProtocolExports.h"

#include <FluxoBytes.h>
#include <Windows1252.h>

#include <memory>
#include <thread>

using namespace kyvm;

// The single point where requests reach the transport. decodificar runs before the response is
// released and before Trocar returns, so it may capture the caller's locals by reference but must
// copy whatever it keeps from the buffer.
template <typename Decodificar>
int KyVMProtocolClass::Trocar(unsigned endereco, const std::vector<std::uint8_t>& requisicao,
                              Decodificar&& decodificar) {
    std::uint8_t* resposta = nullptr;
    unsigned tamanho = 0;
    if (transporte_ == nullptr ||
        !transporte_->Transaction(endereco, requisicao.data(), static_cast<unsigned>(requisicao.size()),
                                  &resposta, &tamanho))
        return kFalhaTransporte;
    // Released on every path, through the transport that made it.
    auto liberar = [this](std::uint8_t* p) { transporte_->FreeResponse(p); };
    // The release also happens if the decoder throws, for instance while allocating a text. A null
    // response is not passed to FreeResponse; the decoders answer it with kParametroInvalido.
    std::unique_ptr<std::uint8_t, decltype(liberar)> dono(resposta, liberar);
    return decodificar(static_cast<const std::uint8_t*>(resposta), static_cast<std::size_t>(tamanho));
}

int KyVMProtocolClass::TrocarStatus(unsigned endereco, const std::vector<std::uint8_t>& requisicao) {
    return Trocar(endereco, requisicao,
                  [](const std::uint8_t* r, std::size_t n) { return DecodificarStatus(r, n); });
}

int KyVMProtocolClass::ReadID(unsigned endereco, KYVM_ID* id) {
    return Trocar(endereco, RequisicaoSimples(cmdReadID), [id](const std::uint8_t* r, std::size_t n) {
        // Decoded into a local so that *id changes only on kOk. With a null id the exchange still
        // takes place and its result is still returned.
        KYVM_ID lido;
        const int res = DecodificarReadID(r, n, lido);
        if (res == kOk && id != nullptr)
            *id = std::move(lido);
        return res;
    });
}

int KyVMProtocolClass::Run(unsigned endereco) {
    return TrocarStatus(endereco, RequisicaoSimples(cmdRun));
}
int KyVMProtocolClass::Halt(unsigned endereco) {
    return TrocarStatus(endereco, RequisicaoSimples(cmdHalt));
}
int KyVMProtocolClass::Step(unsigned endereco) {
    return TrocarStatus(endereco, RequisicaoSimples(cmdStep));
}

int KyVMProtocolClass::ErasePMEM(unsigned endereco) {
    const int res = TrocarStatus(endereco, RequisicaoSimples(cmdErasePMEM));
    // Blocks the calling thread for esperaErase_ after any answer, even a non-zero status or a
    // malformed response. Only a failed exchange, where no answer came, skips the wait.
    if (res != kFalhaTransporte)
        std::this_thread::sleep_for(esperaErase_);
    return res;
}

int KyVMProtocolClass::WritePMEMBlock(unsigned endereco, std::uint32_t offset, const std::uint8_t* dados,
                                      std::uint16_t tamanho) {
    // Refused before anything is sent; a block of exactly kMaxBlocoMemoria bytes is still
    // accepted.
    if (tamanho > kMaxBlocoMemoria)
        return kParametroInvalido;
    return TrocarStatus(endereco, RequisicaoEscrita(cmdWritePMEMBlock, offset, dados, tamanho));
}

int KyVMProtocolClass::ResetVM(unsigned endereco, bool executar) {
    return TrocarStatus(endereco, RequisicaoResetVM(executar));
}

int KyVMProtocolClass::ResetEQUIP(unsigned endereco) {
    return TrocarStatus(endereco, RequisicaoSimples(cmdResetEQUIP));
}

int KyVMProtocolClass::ReadDMEM(unsigned endereco, std::uint32_t offset, std::uint16_t tamanho,
                                std::uint8_t* destino) {
    // destino must have room for tamanho bytes. It is written only when the response echoes that
    // same length, so there are no partial reads: a shorter answer gives kParametroInvalido.
    return Trocar(
        endereco, RequisicaoLeitura(cmdReadDMEM, offset, tamanho),
        [&](const std::uint8_t* r, std::size_t n) { return DecodificarLeitura(r, n, tamanho, destino); });
}

int KyVMProtocolClass::WriteDMEM(unsigned endereco, std::uint32_t offset, std::uint16_t tamanho,
                                 const std::uint8_t* dados) {
    if (tamanho > kMaxBlocoMemoria)
        return kParametroInvalido;
    return TrocarStatus(endereco, RequisicaoEscrita(cmdWriteDMEM, offset, dados, tamanho));
}

int KyVMProtocolClass::ReadPMEM(unsigned endereco, std::uint32_t offset, std::uint16_t tamanho,
                                std::uint8_t* destino) {
    return Trocar(
        endereco, RequisicaoLeitura(cmdReadPMEM, offset, tamanho),
        [&](const std::uint8_t* r, std::size_t n) { return DecodificarLeitura(r, n, tamanho, destino); });
}

int KyVMProtocolClass::ReadDSTACK(unsigned endereco, std::uint8_t quantidade, KYVM_DSTACKCELL* celulas) {
    return Trocar(endereco, RequisicaoPilha(cmdReadDSTACK, quantidade),
                  [&](const std::uint8_t* r, std::size_t n) {
                      // The codec writes plain 32-bit words, while the caller passes
                      // KYVM_DSTACKCELL records, so the words land here first and are copied into
                      // Value one by one. celulas must hold quantidade entries and stays untouched
                      // unless the result is kOk.
                      std::vector<std::uint32_t> valores(quantidade);
                      const int res = DecodificarPilha(r, n, quantidade, valores.data());
                      if (res == kOk)
                          for (unsigned i = 0; i < quantidade; ++i)
                              celulas[i].Value = valores[i];
                      return res;
                  });
}

int KyVMProtocolClass::ReadRSTACK(unsigned endereco, std::uint8_t quantidade, std::uint32_t* valores) {
    return Trocar(
        endereco, RequisicaoPilha(cmdReadRSTACK, quantidade),
        [&](const std::uint8_t* r, std::size_t n) { return DecodificarPilha(r, n, quantidade, valores); });
}

int KyVMProtocolClass::ReadSTATUS(unsigned endereco, KYVM_STATUS* status) {
    return Trocar(endereco, RequisicaoSimples(cmdReadSTATUS), [status](const std::uint8_t* r, std::size_t n) {
        KYVM_STATUS lido;
        const int res = DecodificarReadSTATUS(r, n, lido);
        if (res == kOk && status != nullptr)
            *status = lido;
        return res;
    });
}

int KyVMProtocolClass::ReadREGS(unsigned endereco, KYVM_REGS* regs) {
    return Trocar(endereco, RequisicaoSimples(cmdReadREGS), [regs](const std::uint8_t* r, std::size_t n) {
        KYVM_REGS lido;
        const int res = DecodificarReadREGS(r, n, lido);
        if (res == kOk && regs != nullptr)
            *regs = lido;
        return res;
    });
}

int KyVMProtocolClass::SetSWBreakpoint(unsigned endereco, std::uint32_t enderecoPMEM,
                                       std::uint8_t& original) {
    // original is set only on kOk. The caller has to keep it, since ClearSWBreakpoint sends that
    // byte back together with the address.
    return Trocar(
        endereco, RequisicaoEndereco(cmdSetSWBreakpoint, enderecoPMEM),
        [&](const std::uint8_t* r, std::size_t n) { return DecodificarSetSWBreakpoint(r, n, original); });
}

int KyVMProtocolClass::ClearSWBreakpoint(unsigned endereco, std::uint32_t enderecoPMEM,
                                         std::uint8_t original) {
    return TrocarStatus(endereco, RequisicaoClearSWBreakpoint(enderecoPMEM, original));
}

int KyVMProtocolClass::SetHWBreakpoint(unsigned endereco, std::uint32_t enderecoPMEM) {
    return TrocarStatus(endereco, RequisicaoEndereco(cmdSetHWBreakpoint, enderecoPMEM));
}

int KyVMProtocolClass::ClearHWBreakpoint(unsigned endereco, std::uint32_t) {
    // The request is the command byte alone: the address argument does not reach the controller.
    return TrocarStatus(endereco, RequisicaoSimples(cmdClearHWBreakpoint));
}

int KyVMProtocolClass::WriteConfigBlock(unsigned endereco, std::uint32_t offset, std::uint16_t tamanho,
                                        const std::uint8_t* dados) {
    // Trocar makes this test too, but MaxBlockSize is called on the transport before Trocar is
    // reached.
    if (transporte_ == nullptr)
        return kFalhaTransporte;
    // The limit here comes from the transport in use, not from kMaxBlocoMemoria as in the memory
    // writes.
    if (tamanho > transporte_->MaxBlockSize())
        return kParametroInvalido;
    return TrocarStatus(endereco, RequisicaoEscrita(cmdWriteConfigBlock, offset, dados, tamanho));
}

int KyVMProtocolClass::ApplyConfigs(unsigned endereco) {
    return TrocarStatus(endereco, RequisicaoSimples(cmdApplyConfigs));
}

int KyVMProtocolClass::ReadModulesVersions(unsigned endereco, const std::vector<std::string>& nomes,
                                           std::uint8_t* versoes) {
    // A name with fewer than four characters makes the request builder throw std::out_of_range,
    // which leaves this method before anything is sent. versoes needs one byte for each name.
    return Trocar(endereco, RequisicaoModulesVersions(nomes), [&](const std::uint8_t* r, std::size_t n) {
        return DecodificarModulesVersions(r, n, nomes.size(), versoes);
    });
}

int KyVMProtocolClass::TimeSync(unsigned endereco) {
    // Does not pass through Trocar or the codec, as the transport has a TimeSync of its own.
    // Without a transport nothing is done, and the answer is still kOk.
    if (transporte_ != nullptr) {
        try {
            transporte_->TimeSync(endereco);
        } catch (...) {
            // The clock write is best effort; its outcome is not reported.
        }
    }
    return kOk;
}

std::uint32_t KyVMProtocolClass::LoadU32(const std::uint8_t* p) {
    // Most significant byte first, as in the protocol's fields: 00 00 01 02 reads as 258.
    return fluxo::LerU32BE(p);
}
std::uint16_t KyVMProtocolClass::LoadU16(const std::uint8_t* p) {
    return fluxo::LerU16BE(p);
}
void KyVMProtocolClass::StoreU32(std::uint8_t* p, std::uint32_t v) {
    fluxo::GravarU32BE(p, v);
}
void KyVMProtocolClass::StoreU16(std::uint8_t* p, std::uint16_t v) {
    fluxo::GravarU16BE(p, v);
}

std::string KyVMProtocolClass::LoadStringA(const std::uint8_t* dados, std::size_t tamanho,
                                           std::size_t& posicao) {
    std::string ansi;
    // Stops at a zero byte or at the end of the data, so an unterminated text is taken as far as
    // it goes.
    while (posicao < tamanho && dados[posicao] != 0)
        ansi += static_cast<char>(dados[posicao++]);
    // Steps over the terminator so that the next call starts on the following text. From position
    // 0, the bytes 41 42 00 43 give "AB" and leave posicao at 3; a second call gives "C" and
    // leaves it at 4, the end.
    if (posicao < tamanho)
        ++posicao;
    return win1252::ParaUtf8(ansi);
}

extern "C" {
const char* _GetModuleVersion() {
    // A string literal, valid while the library stays loaded; the caller must not free it.
    return "1.06";
}

// Shares its name with the factory of the interface packages but has another signature: it takes a
// transport and returns the protocol object that talks through it.
KyVMProtocolClass* _CreateInterface(KyInterface* transporte) {
    try {
        return new KyVMProtocolClass(transporte);
    } catch (...) {
        // A failed construction becomes null, so no exception crosses the C boundary.
        return nullptr;
    }
}
}
