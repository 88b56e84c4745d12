#pragma once

// Operand sizing and relocation of the linked program memory.
//
// Every address field of every module is one `Campo`, at its original place in the concatenated
// program memory. Variable fields take their size from the variable's address alone; label fields
// are sized in sweeps in address order, each sweep seeing at once the changes made earlier in it,
// until a whole sweep changes nothing. Instead of moving code, labels and references after every
// change, a change is kept as a width delta per field: the current address of any original
// address is that address plus the deltas of the fields that begin before it. Within a sweep
// those sums are the prefix sums taken at its start plus the running sum of the changes it made
// so far (which all lie before the field at hand), so a sweep costs O(n) for n fields once the
// ranks of the targets are known (O(n log n), once).

#include <cstdint>
#include <vector>

namespace kylinker {

struct Campo {
    std::uint32_t posicao = 0;   // original PMEM address of the field's first byte
    std::uint32_t alvo = 0;      // variables: DMEM address; labels: original PMEM address
    std::uint32_t adicional = 0; // variables: added to the address
    std::uint8_t tamanho = 2;    // width as compiled (1 to 4)
    std::uint8_t fixo = 0;       // 1: the width stays
    std::uint8_t modo = 0;       // labels: 1 relative to the opcode byte, 2 absolute
    bool label = false;
};

struct CampoFinal {
    std::uint8_t tamanho = 0;
    bool alterado = false;   // the width changed at some point: the opcode's low bits follow it
    std::uint32_t valor = 0; // written as its low `tamanho` bytes, most significant first
};

class Relocacao {
public:
    // Sweeps that follow the sizes wherever they go; after them sizes may only grow, which
    // always settles. Links that settle within these sweeps are not affected by the bound.
    static constexpr int kPassagensLivres = 64;

    // `campos` in ascending order of position, none overlapping another.
    explicit Relocacao(std::vector<Campo> campos);

    void Resolver();

    // Final address of an original PMEM address: moved by every field that begins before it.
    std::uint32_t Mapear(std::uint32_t original) const;

    const std::vector<Campo>& Campos() const { return campos_; }
    const std::vector<CampoFinal>& Finais() const { return finais_; }
    int Passagens() const { return passagens_; }

    static std::uint8_t TamanhoSemSinal(std::uint32_t v);
    static std::uint8_t TamanhoComSinal(std::int64_t v);

private:
    std::int64_t MapearVars(std::int64_t x) const;
    std::size_t Posto(std::int64_t xv) const; // label fields that begin before xv

    std::vector<Campo> campos_;
    std::vector<CampoFinal> finais_;
    // Variable fields: original positions and the running sum of their size changes.
    std::vector<std::uint32_t> posVars_;
    std::vector<std::int64_t> somaVars_;
    // Label fields, in order: index into campos_, position and target after the variable pass,
    // and the ranks of opcode and target among the label fields.
    std::vector<std::uint32_t> labels_;
    std::vector<std::int64_t> pv_, tv_;
    std::vector<std::uint32_t> postoAlvo_;
    std::vector<std::int64_t> soma_; // width changes of the label fields before rank i
    int passagens_ = 0;
};

} // namespace kylinker
