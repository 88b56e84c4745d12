/*
 * Keeps a byte array that stands in for a controller's data memory and serves typed reads and
 * writes on it. The public accessors, mostly stamped out by two macros, convert their type to or
 * from 32 bits and go through Ler and Escrever, which check the offset, apply the chosen failures
 * and handle byte order. PorU32 and U32Em, with their float forms, reach the memory directly for a
 * test's own use, past the failures and the logs.
 */
#include "DebugFalso.h"

#include <cstring>

#include "NumerosModulo.h"

namespace kit {

namespace {

// Copies the representation, not the value: 1.0f gives 0x3F800000. DeBits is the inverse.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

float DeBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

} // namespace

bool DebugFalso::Ler(int offset, int n, std::uint32_t& v) const {
    // A chosen failure matches only the first offset of an access: one at 5 does not stop a
    // four-byte read at 4. With 64 bytes, such a read works at 60 and fails at 61.
    if (falhasLeitura.count(offset) || offset < 0 || static_cast<std::size_t>(offset + n) > memoria.size())
        return false;
    v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | memoria[static_cast<std::size_t>(offset + i)];
    return true;
}

bool DebugFalso::Escrever(int offset, int n, std::uint32_t v, const QString& registro) {
    // Logged before the checks, so refused writes show here but not in `escritas`.
    tentativas.append(registro);
    if (falhasEscrita.count(offset) || offset < 0 || static_cast<std::size_t>(offset + n) > memoria.size())
        return false;
    // Lowest byte last, and only n bytes are kept: -2 as S16 arrives as 0xFFFFFFFE and is stored
    // as FF FE.
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        memoria[static_cast<std::size_t>(offset + i)] = static_cast<std::uint8_t>(v);
    escritas.append(registro);
    return true;
}

void DebugFalso::PorFloat(int offset, float valor) {
    PorU32(offset, Bits(valor));
}

// An offset outside the memory throws std::out_of_range through at(), instead of answering false.
void DebugFalso::PorU32(int offset, std::uint32_t valor) {
    for (int i = 3; i >= 0; --i, valor >>= 8)
        memoria.at(static_cast<std::size_t>(offset + i)) = static_cast<std::uint8_t>(valor);
}

float DebugFalso::FloatEm(int offset) const {
    return DeBits(U32Em(offset));
}

std::uint32_t DebugFalso::U32Em(int offset) const {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | memoria.at(static_cast<std::size_t>(offset + i));
    return v;
}

// Logged on every call, even when the state stays the same, and only in `escritas`.
void DebugFalso::SetForcado(bool f) {
    forcado = f;
    escritas.append(QStringLiteral("forcado=") + (f ? u'1' : u'0'));
}

// The cast to the narrow type restores the sign: FF FE is read as 0xFFFE and becomes -2 for S16.
// On failure `*valor` is left untouched.
#define DRAVIK_LER(Nome, Tipo, n)                                                                            \
    bool DebugFalso::Nome(int offset, Tipo* valor) {                                                         \
        std::uint32_t v;                                                                                     \
        if (!Ler(offset, n, v))                                                                              \
            return false;                                                                                    \
        *valor = static_cast<Tipo>(v);                                                                       \
        return true;                                                                                         \
    }
DRAVIK_LER(LerU8, std::uint8_t, 1)
DRAVIK_LER(LerS8, std::int8_t, 1)
DRAVIK_LER(LerU16, std::uint16_t, 2)
DRAVIK_LER(LerS16, std::int16_t, 2)
DRAVIK_LER(LerU32, std::uint32_t, 4)
DRAVIK_LER(LerS32, std::int32_t, 4)
#undef DRAVIK_LER

bool DebugFalso::LerBool(int offset, bool* valor) {
    // Any byte other than zero reads as true.
    std::uint32_t v;
    if (!Ler(offset, 1, v))
        return false;
    *valor = v != 0;
    return true;
}

bool DebugFalso::LerFloat(int offset, float* valor) {
    std::uint32_t v;
    if (!Ler(offset, 4, v))
        return false;
    *valor = DeBits(v);
    return true;
}

// Rotulo must be a literal, as it is joined to the space at compile time. The 8-bit types are
// promoted to int by QString::number, so they are logged as numbers: "U8 3=200".
#define DRAVIK_ESCREVER(Nome, Tipo, n, Rotulo)                                                               \
    bool DebugFalso::Nome(int offset, Tipo valor) {                                                          \
        return Escrever(offset, n, static_cast<std::uint32_t>(valor),                                        \
                        QStringLiteral(Rotulo " ") + QString::number(offset) + u'=' +                        \
                            QString::number(valor));                                                         \
    }
DRAVIK_ESCREVER(EscreverU8, std::uint8_t, 1, "U8")
DRAVIK_ESCREVER(EscreverS8, std::int8_t, 1, "S8")
DRAVIK_ESCREVER(EscreverU16, std::uint16_t, 2, "U16")
DRAVIK_ESCREVER(EscreverS16, std::int16_t, 2, "S16")
DRAVIK_ESCREVER(EscreverU32, std::uint32_t, 4, "U32")
DRAVIK_ESCREVER(EscreverS32, std::int32_t, 4, "S32")
#undef DRAVIK_ESCREVER

bool DebugFalso::EscreverBool(int offset, bool valor) {
    return Escrever(offset, 1, valor ? 1u : 0u,
                    QStringLiteral("Bool ") + QString::number(offset) + u'=' + (valor ? u'1' : u'0'));
}

bool DebugFalso::EscreverFloat(int offset, float valor) {
    return Escrever(offset, 4, Bits(valor),
                    QStringLiteral("Float ") + QString::number(offset) + u'=' + TextoFloatGeral(valor));
}

} // namespace kit
