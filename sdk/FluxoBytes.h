#pragma once

// Byte-order helpers for every binary format of the system. The object image, the executable
// image and the VM protocol are big-endian; the configuration block and the library block file
// are little-endian. Writers append to (or patch) a byte vector; `LeitorBytes` never reads past
// the end of its buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fluxo {

using Bytes = std::vector<std::uint8_t>;

inline void EscreverU8(Bytes& v, std::uint8_t x) {
    v.push_back(x);
}

inline void EscreverU16BE(Bytes& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x >> 8));
    v.push_back(static_cast<std::uint8_t>(x));
}

inline void EscreverU32BE(Bytes& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x >> 24));
    v.push_back(static_cast<std::uint8_t>(x >> 16));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
    v.push_back(static_cast<std::uint8_t>(x));
}

inline void EscreverU16LE(Bytes& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}

inline void EscreverU32LE(Bytes& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
    v.push_back(static_cast<std::uint8_t>(x >> 16));
    v.push_back(static_cast<std::uint8_t>(x >> 24));
}

// A name as its 8-bit bytes followed by one zero byte (no length prefix).
inline void EscreverNome(Bytes& v, std::string_view nome) {
    v.insert(v.end(), nome.begin(), nome.end());
    v.push_back(0);
}

// Patching in place; the caller guarantees pos + width <= size.
inline void GravarU16BE(std::uint8_t* p, std::uint16_t x) {
    p[0] = static_cast<std::uint8_t>(x >> 8);
    p[1] = static_cast<std::uint8_t>(x);
}

inline void GravarU32BE(std::uint8_t* p, std::uint32_t x) {
    p[0] = static_cast<std::uint8_t>(x >> 24);
    p[1] = static_cast<std::uint8_t>(x >> 16);
    p[2] = static_cast<std::uint8_t>(x >> 8);
    p[3] = static_cast<std::uint8_t>(x);
}

inline void GravarU16LE(std::uint8_t* p, std::uint16_t x) {
    p[0] = static_cast<std::uint8_t>(x);
    p[1] = static_cast<std::uint8_t>(x >> 8);
}

inline void GravarU32LE(std::uint8_t* p, std::uint32_t x) {
    p[0] = static_cast<std::uint8_t>(x);
    p[1] = static_cast<std::uint8_t>(x >> 8);
    p[2] = static_cast<std::uint8_t>(x >> 16);
    p[3] = static_cast<std::uint8_t>(x >> 24);
}

inline std::uint16_t LerU16BE(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t LerU32BE(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

inline std::uint16_t LerU16LE(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t LerU32LE(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// Bounds-checked sequential reader. Every read answers false, and leaves the position where it
// was, when the buffer does not hold what is asked for.
class LeitorBytes {
public:
    LeitorBytes(const std::uint8_t* dados, std::size_t tamanho) : dados_(dados), tamanho_(tamanho) {}
    explicit LeitorBytes(const Bytes& v) : LeitorBytes(v.data(), v.size()) {}

    std::size_t Posicao() const { return pos_; }
    std::size_t Tamanho() const { return tamanho_; }
    std::size_t Restante() const { return tamanho_ - pos_; }
    bool Fim() const { return pos_ == tamanho_; }

    bool Posicionar(std::size_t pos) {
        if (pos > tamanho_)
            return false;
        pos_ = pos;
        return true;
    }

    bool Pular(std::size_t n) {
        if (n > Restante())
            return false;
        pos_ += n;
        return true;
    }

    bool U8(std::uint8_t& x) {
        if (Restante() < 1)
            return false;
        x = dados_[pos_++];
        return true;
    }

    bool U16BE(std::uint16_t& x) { return Ler(2, x, &LerU16BE); }
    bool U32BE(std::uint32_t& x) { return Ler(4, x, &LerU32BE); }
    bool U16LE(std::uint16_t& x) { return Ler(2, x, &LerU16LE); }
    bool U32LE(std::uint32_t& x) { return Ler(4, x, &LerU32LE); }

    // A zero-terminated name; fails when no zero byte is left in the buffer.
    bool Nome(std::string& nome) {
        for (std::size_t i = pos_; i < tamanho_; ++i) {
            if (dados_[i] == 0) {
                nome.assign(reinterpret_cast<const char*>(dados_ + pos_), i - pos_);
                pos_ = i + 1;
                return true;
            }
        }
        return false;
    }

    // A view of the next n bytes.
    bool Bloco(std::size_t n, const std::uint8_t*& p) {
        if (n > Restante())
            return false;
        p = dados_ + pos_;
        pos_ += n;
        return true;
    }

private:
    template <typename T> bool Ler(std::size_t n, T& x, T (*conv)(const std::uint8_t*)) {
        if (Restante() < n)
            return false;
        x = conv(dados_ + pos_);
        pos_ += n;
        return true;
    }

    const std::uint8_t* dados_;
    std::size_t tamanho_;
    std::size_t pos_ = 0;
};

} // namespace fluxo
