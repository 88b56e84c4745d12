/*
 * Transaction logs the address and the request before it looks at the script, so a call that fails
 * is still in `requisicoes`. Each reply it hands out is a fresh array that goes back through
 * FreeResponse; `entregues` and `liberadas` count the two sides.
 */
#pragma once

// A transport that records every request and answers from a script, for testing the client
// without any socket.

#include <KyInterface.h>

#include <cstring>
#include <deque>
#include <vector>

class TransporteFalso : public KyInterface {
public:
    using Bytes = std::vector<std::uint8_t>;

    bool SetConfig(const void*, int) override { return true; }
    bool Open() override { return aberto_ = true; }
    bool Close() override {
        aberto_ = false;
        return true;
    }
    bool Transaction(unsigned endereco, const std::uint8_t requisicao[], unsigned tamanho,
                     std::uint8_t** resposta, unsigned* tamanhoResposta) override {
        enderecos.push_back(endereco);
        requisicoes.emplace_back(requisicao, requisicao + tamanho);
        // The output arguments stay untouched here. An empty Bytes in the queue is different: it
        // succeeds with length 0.
        if (respostas.empty())
            return false;
        // Moved out first, as pop_front destroys the element.
        Bytes r = std::move(respostas.front());
        respostas.pop_front();
        *resposta = new std::uint8_t[r.size() + 1];
        std::memcpy(*resposta, r.data(), r.size());
        *tamanhoResposta = static_cast<unsigned>(r.size());
        ++entregues;
        return true;
    }
    // Null is counted too, though delete[] ignores it.
    void FreeResponse(std::uint8_t* resposta) override {
        delete[] resposta;
        ++liberadas;
    }
    unsigned MaxBlockSize() override { return maxBloco; }
    void TimeSync(unsigned endereco) override { sincronias.push_back(endereco); }

    std::deque<Bytes> respostas; // empty: the transaction fails
    std::vector<Bytes> requisicoes;
    std::vector<unsigned> enderecos;
    std::vector<unsigned> sincronias;
    unsigned maxBloco = 128;
    int entregues = 0;
    int liberadas = 0;
};
