#pragma once

#include <cstdint>
#include <string>

#include "FluxoBytes.h"

// One section of the object image: its index entry and its data.
class Secao {
public:
    Secao(std::string nome, std::uint32_t offset, std::uint32_t comprimento, std::uint32_t terceiro,
          std::uint32_t contagem, const fluxo::Bytes* fonte = nullptr)
        : nome(std::move(nome)), offset(offset), comprimento(comprimento), terceiro(terceiro),
          contagem(contagem), fonte_(fonte) {}
    virtual ~Secao() = default;

    // Writes the section's records into its data; plain sections carry their data already.
    virtual void Serializar() {}

    std::string nome; // at most 7 ASCII characters
    std::uint32_t offset;
    std::uint32_t comprimento;
    std::uint32_t terceiro;
    std::uint32_t contagem;
    fluxo::Bytes dados;

    // What the image carries: a plain section's bytes where they lie (copied once, into the
    // image), else its own data.
    const fluxo::Bytes& Dados() const { return fonte_ ? *fonte_ : dados; }

private:
    const fluxo::Bytes* fonte_;
};

// A table section: records are built when it is constructed (so its length is final at once)
// and moved into its data when serialised.
class SecaoTabela : public Secao {
public:
    explicit SecaoTabela(std::string nome) : Secao(std::move(nome), 0, 0, 0, 0) {}
    void Serializar() override { dados = std::move(registros_); }

protected:
    // Counts one finished record.
    void FecharRegistro() {
        ++contagem;
        comprimento = static_cast<std::uint32_t>(registros_.size());
    }
    fluxo::Bytes registros_;
};
