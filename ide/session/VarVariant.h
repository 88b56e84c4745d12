/*
 * Keeps a value as four raw bytes beside a tag that tells how to read them. The setters write tag
 * and bytes together, and the getters copy the bytes back without looking at the tag, so a reader
 * switches on tipo before choosing one.
 */
#pragma once

#include <cstdint>
#include <cstring>

// The live value of one variable, written by the variable reader.
struct VarVariant {
    enum Tipo : std::uint32_t {
        kBool = 0,
        kInteiro = 1,
        kReal = 2,
        kErro = 3,
        kNatural = 4, // an unsigned 32-bit value: 2^31 and above are no negative numbers
        kSemLeitura = 0xFFFFFFFF
    };

    std::uint32_t tipo = kSemLeitura;
    std::uint8_t valor[4] = {};

    void SetBool(bool b) {
        tipo = kBool;
        // The other three bytes keep what an earlier value left, so GetBool looks at this one
        // alone.
        valor[0] = b ? 1 : 0;
    }
    void SetInteiro(std::int32_t v) {
        tipo = kInteiro;
        std::memcpy(valor, &v, 4);
    }
    void SetNatural(std::uint32_t v) {
        tipo = kNatural;
        std::memcpy(valor, &v, 4);
    }
    void SetReal(float v) {
        tipo = kReal;
        std::memcpy(valor, &v, 4);
    }
    bool GetBool() const { return valor[0] != 0; }
    std::int32_t GetInteiro() const {
        std::int32_t v;
        std::memcpy(&v, valor, 4);
        return v;
    }
    std::uint32_t GetNatural() const {
        std::uint32_t v;
        std::memcpy(&v, valor, 4);
        return v;
    }
    float GetReal() const {
        float v;
        std::memcpy(&v, valor, 4);
        return v;
    }
};
