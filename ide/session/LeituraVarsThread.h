#pragma once

#include "ListaListasVarsLeitura.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class KyVMProtocolClass;

// Reads the live variables of every read list, over and over, through a cache of 128-byte DMEM
// blocks, and hands each list to the user-interface thread. Also serves typed reads and writes of
// the user-interface thread through the same cache, under its lock.
class LeituraVarsThread : public QThread {
public:
    using PorLista = std::function<bool(ListaVarsLeitura*)>; // true: drop the list
    using FimCiclo = std::function<void()>;

    static constexpr unsigned kTamanhoBloco = 128;

    // tamanhoDMEM: the controller's data memory size, so no block read runs past it (0: unknown).
    LeituraVarsThread(KyVMProtocolClass* protocolo, unsigned endereco, std::uint32_t tamanhoDMEM,
                      std::chrono::milliseconds pausa);
    ~LeituraVarsThread() override;

    void DefinirCallbacks(PorLista porLista, FimCiclo fimCiclo);
    void AddLista(ListaVarsLeitura* lista) { listas_.Add(lista); }
    void RemoverLista(ListaVarsLeitura* lista) { listas_.Remover(lista); }
    int GetNumListas() const { return listas_.GetNumListas(); }
    // Asks the thread to end and wakes its pause; EsperarThread then waits.
    void Encerrar();

    int LerBool(unsigned endereco, bool& valor);
    int LerU8(unsigned endereco, std::uint8_t& valor);
    int LerS8(unsigned endereco, std::int8_t& valor);
    int LerU16(unsigned endereco, std::uint16_t& valor);
    int LerS16(unsigned endereco, std::int16_t& valor);
    int LerU32(unsigned endereco, std::uint32_t& valor);
    int LerS32(unsigned endereco, std::int32_t& valor);
    int LerFloat(unsigned endereco, float& valor);

    int EscreverBool(unsigned endereco, bool valor);
    int EscreverU8(unsigned endereco, std::uint8_t valor);
    int EscreverS8(unsigned endereco, std::int8_t valor);
    int EscreverU16(unsigned endereco, std::uint16_t valor);
    int EscreverS16(unsigned endereco, std::int16_t valor);
    int EscreverU32(unsigned endereco, std::uint32_t valor);
    int EscreverS32(unsigned endereco, std::int32_t valor);
    int EscreverFloat(unsigned endereco, float valor);

    int LerDMEM(unsigned endereco, void* destino, unsigned tamanho);
    int EscreverDMEM(unsigned endereco, const void* dados, unsigned tamanho);
    void LimparCache();
    void LerVar(VarLeitura& var);

    // Block reads sent to the controller so far, and cycles completed.
    long GetLeiturasDMEM() const { return leituras_.load(); }
    long GetCiclos() const { return ciclos_.load(); }

protected:
    void run() override;

private:
    struct BlocoLeitura {
        std::uint32_t inicio;
        std::uint32_t tamanho;
        std::uint8_t dados[kTamanhoBloco];
    };

    bool Parando() const { return parar_.load(); }

    ListaListasVarsLeitura listas_;
    std::mutex cacheMutex_;
    std::vector<BlocoLeitura> cache_;
    KyVMProtocolClass* protocolo_;
    unsigned endereco_;
    std::uint32_t tamanhoDMEM_;
    std::chrono::milliseconds pausa_;
    std::mutex callbacksMutex_;
    PorLista porLista_;
    FimCiclo fimCiclo_;
    std::mutex esperaMutex_;
    std::condition_variable espera_;
    std::atomic<bool> parar_{false};
    std::atomic<long> leituras_{0};
    std::atomic<long> ciclos_{0};
};
