/*
 * Runs a Modbus exchange from request body to accepted reply, with retries, on top of the framing
 * and I/O that a derived transport supplies. Public calls check their arguments, build a body and
 * go through Operacao, which takes the lock and calls Trocar; Trocar then drives Iniciar, Enviar,
 * Receber and Terminar in that order. TimeSync reaches the same path through
 * WriteMultipleRegisters.
 */
#include "KyInterfaceModbus.h"

#include <algorithm>
#include <new>
#include <optional>
#include <random>

bool KyInterfaceModbus::Trocar(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& resposta) {
    modbus::Bytes quadro;
    if (!Iniciar(corpo, endereco, quadro))
        return false;
    bool aceito = false;
    for (int tentativa = 0; tentativa < modbus::kTentativas && !aceito; ++tentativa) {
        // A failed send uses up its attempt at once, with no wait for a reply.
        if (!Enviar(quadro))
            continue;
        // One deadline for the whole attempt: a stream of foreign frames cannot extend it.
        const auto prazo = modbus::Relogio::now() + Timeout();
        for (;;) {
            const std::optional<modbus::Veredito> v = Receber(corpo, prazo, resposta);
            if (!v || *v == modbus::Veredito::Corrompido)
                break;
            if (*v == modbus::Veredito::Aceito) {
                aceito = true;
                break;
            }
            // Alheio: not ours; keep listening until the deadline.
        }
    }
    // Pairs with a successful Iniciar, whether or not a reply came; the early return above skips
    // it.
    Terminar();
    return aceito;
}

bool KyInterfaceModbus::Operacao(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& resposta) {
    std::lock_guard<std::mutex> trava(trava_);
    // Trocar also accepts an exception reply, so the controller's refusal is not retried; it
    // becomes false only here.
    return Trocar(corpo, endereco, resposta) && !modbus::EhExcecao(resposta);
}

bool KyInterfaceModbus::Transaction(unsigned endereco, const std::uint8_t requisicao[], unsigned tamanho,
                                    std::uint8_t** resposta, unsigned* tamanhoResposta) {
    std::uint8_t unidade;
    if (requisicao == nullptr || resposta == nullptr || tamanhoResposta == nullptr ||
        tamanho > modbus::kMaxRequisicaoVM || !Unidade(endereco, unidade))
        return false;
    modbus::Bytes corpo;
    if (!Operacao(modbus::CorpoVM(unidade, requisicao, tamanho), endereco, corpo))
        return false;
    const modbus::Bytes vm = modbus::RespostaVM(corpo);
    // An empty VM response still gets a one-byte buffer, so success never hands back null; the
    // size reported stays 0. The caller returns the buffer through FreeResponse, whose delete[]
    // matches this new[].
    auto* buffer = new (std::nothrow) std::uint8_t[vm.empty() ? 1 : vm.size()];
    if (buffer == nullptr)
        return false;
    std::copy(vm.begin(), vm.end(), buffer);
    *resposta = buffer;
    *tamanhoResposta = static_cast<unsigned>(vm.size());
    return true;
}

bool KyInterfaceModbus::WriteMultipleRegisters(unsigned endereco, std::uint16_t primeiro,
                                               const std::uint16_t* valores, unsigned quantidade) {
    std::uint8_t unidade;
    if (valores == nullptr || quantidade < 1 || quantidade > modbus::kMaxRegistrosEscrita ||
        !Unidade(endereco, unidade))
        return false;
    modbus::Bytes corpo;
    return Operacao(modbus::CorpoEscreverRegistros(unidade, primeiro, valores, quantidade), endereco, corpo);
}

void KyInterfaceModbus::TimeSync(unsigned endereco) {
    std::uint16_t valores[modbus::kRegistrosRelogio];
    modbus::RegistrosRelogio(Agora(), valores);
    WriteMultipleRegisters(endereco, modbus::kRegistroRelogio, valores, modbus::kRegistrosRelogio);
}

bool KyInterfaceModbus::Unidade(unsigned endereco, std::uint8_t& unidade) {
    if (endereco > 255)
        return false;
    unidade = static_cast<std::uint8_t>(endereco);
    return true;
}

std::uint16_t KyInterfaceModbus::TransacaoInicial() {
    std::random_device semente;
    // 65535 is never drawn as the start.
    return static_cast<std::uint16_t>(std::uniform_int_distribution<unsigned>(0, 65534)(semente));
}
