/*
 * Converts between a packed little-endian block and a Registro, following the layout table of the
 * requested version. Reading and writing share the same gates: supported version, exact size, room
 * for the CRC, then a bounds check per item. Both work on a private copy and commit it at the end,
 * so a refusal or a throw leaves the destination as it was. The table check at the end applies
 * stricter rules to the same layouts and gathers the faults as text instead of throwing.
 */
#include "BlocoConfig.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "Crc16Arc.h"
#include "FluxoBytes.h"
#include "Windows1252.h"

namespace equip {

namespace {

// Text and real fields each accept a single encoding; every other encoding, dates and flags
// included, needs an integer field. A new encoding falls into the integer case unless it gets its
// own.
bool TipoCompativel(Codificacao c, TipoCampo t) {
    switch (c) {
    case Codificacao::Texto:
        return t == TipoCampo::Texto;
    case Codificacao::F32:
        return t == TipoCampo::Real;
    default:
        return t == TipoCampo::Inteiro;
    }
}

// The last byte an item touches, plus one.
std::size_t FimDoItem(const ItemLayout& it) {
    // The last element adds its width, not a whole stride: offset 10, three elements, stride 4 and
    // width 2 end at 10 + 8 + 2 = 20.
    return it.offset + std::size_t{Passo(it)} * (it.quantidade - 1u) + LarguraElemento(it.cod, it.largura);
}

// The zero test must come first, because FimDoItem subtracts one from the count and would wrap
// around.
void ChecarItem(const ItemLayout& it, std::size_t tamanho) {
    if (it.quantidade == 0 || FimDoItem(it) > tamanho)
        throw std::logic_error("item fora do bloco: " + std::string(it.campo));
}

} // namespace

void EscreverTexto(std::uint8_t* destino, std::size_t n, const std::string& utf8) {
    const std::string ansi = win1252::DeUtf8(utf8);
    // Conversion comes before the cut, so n counts Windows-1252 bytes. With n = 4, "AB" is stored
    // as 41 42 00 00, while "ABCDEF" keeps "ABCD" with no terminating zero.
    std::memset(destino, 0, n);
    std::memcpy(destino, ansi.data(), std::min(n, ansi.size()));
}

std::string LerTexto(const std::uint8_t* origem, std::size_t n) {
    std::size_t len = 0;
    // The bound on n matters as much as the zero, since a text that fills its field has no
    // terminator.
    while (len < n && origem[len] != 0)
        ++len;
    return win1252::ParaUtf8(std::string_view(reinterpret_cast<const char*>(origem), len));
}

std::size_t TamanhoDoBloco(const Modelo& m, long long versao) {
    // Support is tested on the full long long, before the narrowing to int could turn an
    // out-of-range number into a supported one.
    return m.Suporta(versao) ? m.LayoutDaVersao(static_cast<int>(versao)).tamanho : 0;
}

Resultado LerBloco(const Modelo& m, int versao, const std::uint8_t* bloco, std::size_t tamanho, Registro& r) {
    if (!m.Suporta(versao)) return kVersaoNaoSuportada;
    const Layout& l = m.LayoutDaVersao(versao);
    // Must precede the CRC check, which reads two bytes at posCrc without testing bounds itself.
    if (bloco == nullptr || tamanho != l.tamanho || std::size_t{l.posCrc} + 2 > tamanho)
        return kTamanhoInvalido;
    if (!CrcConfere(bloco, tamanho, l.posCrc)) return kErroCrc;

    // Read into a copy so that a fault in the tables leaves the caller's record whole.
    Registro novo = r;
    for (const ItemLayout& it : l.itens) {
        ChecarItem(it, tamanho);
        const std::size_t campo = novo.Indice(it.campo);
        if (it.cod == Codificacao::Texto) {
            novo.TextoBruto(campo) = LerTexto(bloco + it.offset, it.largura);
            continue;
        }
        for (std::size_t k = 0; k < it.quantidade; ++k) {
            // The stride moves through the block while primeiro shifts the record's index: with
            // offset 10, stride 4 and primeiro 3, k = 2 reads byte 18 into element 5.
            const std::uint8_t* p = bloco + it.offset + k * Passo(it);
            std::uint32_t& v = novo.Bruto(campo, it.primeiro + k);
            switch (it.cod) {
            case Codificacao::Byte:
            case Codificacao::Code:
            case Codificacao::Flags:
                v = p[0];
                break;
            case Codificacao::Bool:
                // Any nonzero byte becomes 1, so a flag stored as 255 is written back as 1.
                v = p[0] != 0;
                break;
            case Codificacao::U16:
            case Codificacao::Date:
                v = fluxo::LerU16LE(p);
                break;
            case Codificacao::U32:
            case Codificacao::F32:
                // A real travels as its raw 32 bits, with no numeric conversion in either
                // direction.
                v = fluxo::LerU32LE(p);
                break;
            case Codificacao::Texto:
                break;
            }
        }
    }
    // Applied after the items, so a fixed value replaces whatever the block held for element 0 of
    // that field.
    for (const FixoNaLeitura& f : l.fixos)
        novo.Bruto(novo.Indice(f.campo), 0) = f.valor;
    novo.versao = static_cast<std::uint32_t>(versao);
    r = std::move(novo);
    return kOk;
}

Resultado EscreverBloco(const Modelo& m, int versao, const Registro& r, std::uint8_t* bloco,
                        std::size_t tamanho) {
    if (!m.Suporta(versao)) return kVersaoNaoSuportada;
    const Layout& l = m.LayoutDaVersao(versao);
    if (bloco == nullptr || tamanho != l.tamanho || std::size_t{l.posCrc} + 2 > tamanho)
        return kTamanhoInvalido;

    // Bytes that no item covers go out as zero, whatever the caller's block contained.
    std::vector<std::uint8_t> b(tamanho, 0);
    for (const ItemLayout& it : l.itens) {
        ChecarItem(it, tamanho);
        const std::size_t campo = r.Indice(it.campo);
        if (it.cod == Codificacao::Texto) {
            EscreverTexto(b.data() + it.offset, it.largura, r.TextoBruto(campo));
            continue;
        }
        for (std::size_t k = 0; k < it.quantidade; ++k) {
            std::uint8_t* p = b.data() + it.offset + k * Passo(it);
            const std::uint32_t v = r.Bruto(campo, it.primeiro + k);
            switch (it.cod) {
            case Codificacao::Byte:
            case Codificacao::Code:
            case Codificacao::Flags:
                // Only the low 8 bits are kept, without a range check: 300 is stored as 44.
                p[0] = static_cast<std::uint8_t>(v);
                break;
            case Codificacao::Bool:
                p[0] = v != 0;
                break;
            case Codificacao::U16:
            case Codificacao::Date:
                fluxo::GravarU16LE(p, static_cast<std::uint16_t>(v));
                break;
            case Codificacao::U32:
            case Codificacao::F32:
                fluxo::GravarU32LE(p, v);
                break;
            case Codificacao::Texto:
                break;
            }
        }
    }
    // Has to follow the last item, because the CRC covers every byte of the block, counting its
    // own two as zeros.
    GravarCrc(b.data(), tamanho, l.posCrc);
    std::memcpy(bloco, b.data(), tamanho);
    return kOk;
}

std::size_t LarguraDoTexto(const Modelo& m, int versao, std::string_view campo) {
    if (!m.Suporta(versao)) return 0;
    // A field of that name under a non-text encoding is passed over, so it also ends in 0.
    for (const ItemLayout& it : m.LayoutDaVersao(versao).itens)
        if (it.campo == campo && it.cod == Codificacao::Texto) return it.largura;
    return 0;
}

// An empty list means no fault was found. Checking goes on after a fault, so one run can report
// several, and one mistake may appear under more than one message.
std::vector<std::string> ValidarModelo(const Modelo& m) {
    std::vector<std::string> faltas;
    const auto falta = [&](const std::string& onde, const std::string& o_que) {
        faltas.push_back(std::string(m.nome) + " " + onde + ": " + o_que);
    };
    for (std::size_t i = 0; i < m.campos.size(); ++i) {
        const DefCampo& d = m.campos[i];
        if (!d.padroes.empty() && d.padroes.size() != d.quantidade)
            falta(std::string(d.nome), "padrões e quantidade diferem");
        // Comparing only with earlier fields reports each repeated pair once.
        for (std::size_t j = 0; j < i; ++j)
            if (m.campos[j].nome == d.nome) falta(std::string(d.nome), "campo repetido");
    }
    // Index v holds the layout of version v + 1.
    for (std::size_t v = 0; v < m.layoutDaVersao.size(); ++v)
        if (m.layoutDaVersao[v] >= m.layouts.size())
            falta("versão " + std::to_string(v + 1), "layout inexistente");
    for (const Layout& l : m.layouts) {
        const std::string nome = "layout " + std::string(l.nome);
        // Ownership map of the block: -1 is free, 0 is the CRC, and n + 1 is item n.
        std::vector<int> dono(l.tamanho, -1);
        const auto ocupar = [&](std::size_t ini, std::size_t fim, int quem, const std::string& o_que) {
            // A range past the end claims nothing, which also keeps the loop below inside the map.
            if (fim > l.tamanho) {
                falta(nome, o_que + " passa do fim do bloco");
                return;
            }
            for (std::size_t b = ini; b < fim; ++b) {
                if (dono[b] != -1) falta(nome, o_que + " sobrepõe o byte " + std::to_string(b));
                dono[b] = quem;
            }
        };
        ocupar(l.posCrc, std::size_t{l.posCrc} + 2, 0, "CRC");
        for (std::size_t n = 0; n < l.itens.size(); ++n) {
            const ItemLayout& it = l.itens[n];
            const std::string o_que = std::string(it.campo) + "@" + std::to_string(it.offset);
            const DefCampo* d = nullptr;
            for (const DefCampo& c : m.campos)
                if (c.nome == it.campo) d = &c;
            if (d == nullptr) {
                falta(nome, o_que + " não é campo do registro");
                // The remaining checks need the field's definition, so an unknown name skips them
                // and claims no bytes.
                continue;
            }
            if (!TipoCompativel(it.cod, d->tipo))
                falta(nome, o_que + " codificação incompatível com o campo");
            if (it.quantidade == 0 ||
                (d->tipo != TipoCampo::Texto && it.primeiro + it.quantidade > d->quantidade))
                falta(nome, o_que + " elementos fora do campo");
            if (it.cod == Codificacao::Texto && it.largura == 0) falta(nome, o_que + " texto sem largura");
            if (Passo(it) < LarguraElemento(it.cod, it.largura))
                falta(nome, o_que + " passo menor que a largura");
            // Elements claim their bytes one by one, leaving the gaps between strides free for
            // other items: one-byte elements at stride 4 from offset 0 take bytes 0, 4 and 8.
            for (std::size_t k = 0; k < it.quantidade; ++k) {
                const std::size_t ini = it.offset + k * Passo(it);
                ocupar(ini, ini + LarguraElemento(it.cod, it.largura), static_cast<int>(n) + 1, o_que);
            }
        }
        for (const FixoNaLeitura& f : l.fixos) {
            bool existe = false;
            for (const DefCampo& c : m.campos)
                existe = existe || (c.nome == f.campo && c.tipo == TipoCampo::Inteiro);
            if (!existe) falta(nome, "valor fixo de campo inexistente " + std::string(f.campo));
        }
    }
    return faltas;
}

} // namespace equip
