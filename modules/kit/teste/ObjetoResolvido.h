#pragma once

// An assembled table read back from its object: the program memory with every label address
// filled in as the label's offset, the offsets of the labels, and where each imported variable's
// address goes. What the linker would do, without a link.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MontadorTeste.h"
#include "ObjetoKy.h"

namespace teste {

struct ObjetoResolvido {
    std::vector<std::uint8_t> pmem;
    std::map<std::string, std::uint32_t> labels;
    // Variable name (as the assembler keeps it, in lower case) -> the offsets that hold its address.
    std::map<std::string, std::vector<std::uint32_t>> imports;

    std::uint32_t U32(std::size_t i) const {
        return i + 4 > pmem.size() ? 0xFFFFFFFF
                                   : (std::uint32_t{pmem[i]} << 24) | (std::uint32_t{pmem[i + 1]} << 16) |
                                         (std::uint32_t{pmem[i + 2]} << 8) | pmem[i + 3];
    }
    // The zero-ended text at an offset.
    std::string Texto(std::uint32_t i) const {
        std::string s;
        while (i < pmem.size() && pmem[i] != 0)
            s += static_cast<char>(pmem[i++]);
        return s;
    }
    // The text that the address at offset i points at.
    std::string TextoApontado(std::size_t i) const { return Texto(U32(i)); }
};

inline ::testing::AssertionResult Resolver(const kit::TabelaMontada& m, ObjetoResolvido& r) {
    if (!m.ok)
        return ::testing::AssertionFailure() << m.mensagens.join('\n').toStdString();
    kylinker::ObjetoKy o;
    std::string motivo;
    if (!kylinker::LerObjetoKy(m.imagem, o, motivo))
        return ::testing::AssertionFailure() << motivo;
    r.pmem.assign(o.Pmem().begin(), o.Pmem().end());
    for (const auto* lista : {&o.vars, &o.labels})
        for (const auto& d : *lista)
            if (d.importado)
                for (const auto& ref : d.refs)
                    r.imports[d.nome].push_back(ref.posicao);
    for (const auto& l : o.labels) {
        if (l.importado)
            continue;
        r.labels[l.nome] = l.offset;
        for (const auto& ref : l.refs)
            for (int k = 0; k < 4 && ref.posicao + k < r.pmem.size(); ++k)
                r.pmem[ref.posicao + k] = static_cast<std::uint8_t>(l.offset >> (8 * (3 - k)));
    }
    for (const auto& l : o.debugL)
        r.labels.emplace(l.nome, l.offset);
    return ::testing::AssertionSuccess();
}

} // namespace teste
