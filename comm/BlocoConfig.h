#pragma once

// The configuration block of a transport: a fixed number of little-endian bytes, read into the
// package's record and written from it through one table of the record's fields, so a package
// states only where each field sits. A field's width follows from its member: an integer takes its
// own, a bool one byte (written 1 or 0, read as "not zero"), a text UTF-16LE units.

#include <FluxoBytes.h>
#include <Windows1252.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

namespace bloco_config {

template <class C> struct Campo {
    std::size_t Offset;
    std::variant<std::uint32_t C::*, std::uint16_t C::*, std::uint8_t C::*, bool C::*, std::string C::*>
        Membro;
    // A text: read up to its first zero unit, at most UnidadesLidas; written cut to UnidadesGravadas.
    std::size_t UnidadesLidas = 0;
    std::size_t UnidadesGravadas = 0;
};

// What writing does with the bytes no field holds.
enum class Enchimento {
    Mantido, // they stay as they were
    Zerado,  // the whole block is cleared first, as a text field needs past the text's end
};

template <class C, std::size_t N> struct Bloco {
    std::size_t Tamanho;
    Enchimento Resto;
    Campo<C> Campos[N];

    // Members no field holds keep the record's defaults.
    C Ler(const std::uint8_t* bloco) const {
        C c;
        for (const Campo<C>& f : Campos)
            std::visit([&](auto membro) { LerCampo(f, bloco + f.Offset, c.*membro); }, f.Membro);
        return c;
    }

    void Escrever(const C& c, std::uint8_t* bloco) const {
        if (Resto == Enchimento::Zerado)
            std::memset(bloco, 0, Tamanho);
        for (const Campo<C>& f : Campos)
            std::visit([&](auto membro) { GravarCampo(f, bloco + f.Offset, c.*membro); }, f.Membro);
    }

private:
    static void LerCampo(const Campo<C>&, const std::uint8_t* p, std::uint32_t& x) { x = fluxo::LerU32LE(p); }
    static void LerCampo(const Campo<C>&, const std::uint8_t* p, std::uint16_t& x) { x = fluxo::LerU16LE(p); }
    static void LerCampo(const Campo<C>&, const std::uint8_t* p, std::uint8_t& x) { x = *p; }
    static void LerCampo(const Campo<C>&, const std::uint8_t* p, bool& x) { x = *p != 0; }
    // Texts out of line: a record with no text still has this branch of the visit, and an optimising
    // compiler that inlines it into such a record warns of a string the record has no room for.
    [[gnu::noinline]] static void LerCampo(const Campo<C>& f, const std::uint8_t* p, std::string& x) {
        x = win1252::LerCampoUtf16LE(p, f.UnidadesLidas);
    }
    static void GravarCampo(const Campo<C>&, std::uint8_t* p, std::uint32_t x) { fluxo::GravarU32LE(p, x); }
    static void GravarCampo(const Campo<C>&, std::uint8_t* p, std::uint16_t x) { fluxo::GravarU16LE(p, x); }
    static void GravarCampo(const Campo<C>&, std::uint8_t* p, std::uint8_t x) { *p = x; }
    static void GravarCampo(const Campo<C>&, std::uint8_t* p, bool x) { *p = x ? 1 : 0; }
    [[gnu::noinline]] static void GravarCampo(const Campo<C>& f, std::uint8_t* p, const std::string& x) {
        win1252::GravarCampoUtf16LE(p, f.UnidadesGravadas, x);
    }
};

} // namespace bloco_config
