/*
 * Turns a block-relative offset into a controller address and forwards the access to the reader
 * thread's typed methods. The public methods only choose the member function for their type; Ler
 * and Escrever do the checks and turn the reader's code, 0 for success, into true. The reader is
 * asked for again at every call, so an access follows whatever DebugExe holds at that moment.
 */
#include "LeituraEscritaModuloDebug.h"

#include "DebugExe.h"

#include <BlocoProjetoExe.h>

template <typename T, typename F> bool LeituraEscritaModuloDebug::Ler(int offset, T* valor, F ler) {
    LeituraVarsThread* l = exe_ != nullptr ? exe_->GetLeitor() : nullptr;
    // The sum is made in 64 bits so that it cannot overflow an int and a negative result is still
    // visible. With base 100, offset -4 gives address 96; with base 2 it gives -2 and is refused.
    // The upper end is not checked here.
    const long long endereco = static_cast<long long>(enderecoBase_) + offset;
    if (l == nullptr || valor == nullptr || endereco < 0)
        return false;
    // Reading into a local first leaves the caller's value untouched when the read fails.
    T lido{};
    if ((l->*ler)(static_cast<unsigned>(endereco), lido) != 0)
        return false;
    *valor = lido;
    return true;
}

// Applies the same address rule as Ler. The value goes by copy, and true means that the reader's
// write returned 0.
template <typename T, typename F> bool LeituraEscritaModuloDebug::Escrever(int offset, T valor, F escrever) {
    LeituraVarsThread* l = exe_ != nullptr ? exe_->GetLeitor() : nullptr;
    const long long endereco = static_cast<long long>(enderecoBase_) + offset;
    if (l == nullptr || endereco < 0)
        return false;
    return (l->*escrever)(static_cast<unsigned>(endereco), valor) == 0;
}

// The mark is kept by the block itself, so it needs no running reader, unlike the reads and
// writes.
void LeituraEscritaModuloDebug::SetForcado(bool forcado) {
    if (bloco_ != nullptr)
        bloco_->SetForcado(forcado);
}

// The pointer type of v fixes T, which must match the reference parameter of the reader method
// named here; the other reads follow the same pattern.
bool LeituraEscritaModuloDebug::LerBool(int o, bool* v) {
    return Ler(o, v, &LeituraVarsThread::LerBool);
}
bool LeituraEscritaModuloDebug::LerU8(int o, std::uint8_t* v) {
    return Ler(o, v, &LeituraVarsThread::LerU8);
}
bool LeituraEscritaModuloDebug::LerS8(int o, std::int8_t* v) {
    return Ler(o, v, &LeituraVarsThread::LerS8);
}
bool LeituraEscritaModuloDebug::LerU16(int o, std::uint16_t* v) {
    return Ler(o, v, &LeituraVarsThread::LerU16);
}
bool LeituraEscritaModuloDebug::LerS16(int o, std::int16_t* v) {
    return Ler(o, v, &LeituraVarsThread::LerS16);
}
bool LeituraEscritaModuloDebug::LerU32(int o, std::uint32_t* v) {
    return Ler(o, v, &LeituraVarsThread::LerU32);
}
bool LeituraEscritaModuloDebug::LerS32(int o, std::int32_t* v) {
    return Ler(o, v, &LeituraVarsThread::LerS32);
}
bool LeituraEscritaModuloDebug::LerFloat(int o, float* v) {
    return Ler(o, v, &LeituraVarsThread::LerFloat);
}
// Here T comes from the value itself, so each write pairs its parameter type with the reader
// method of the same type.
bool LeituraEscritaModuloDebug::EscreverBool(int o, bool v) {
    return Escrever(o, v, &LeituraVarsThread::EscreverBool);
}
bool LeituraEscritaModuloDebug::EscreverU8(int o, std::uint8_t v) {
    return Escrever(o, v, &LeituraVarsThread::EscreverU8);
}
bool LeituraEscritaModuloDebug::EscreverS8(int o, std::int8_t v) {
    return Escrever(o, v, &LeituraVarsThread::EscreverS8);
}
bool LeituraEscritaModuloDebug::EscreverU16(int o, std::uint16_t v) {
    return Escrever(o, v, &LeituraVarsThread::EscreverU16);
}
bool LeituraEscritaModuloDebug::EscreverS16(int o, std::int16_t v) {
    return Escrever(o, v, &LeituraVarsThread::EscreverS16);
}
bool LeituraEscritaModuloDebug::EscreverU32(int o, std::uint32_t v) {
    return Escrever(o, v, &LeituraVarsThread::EscreverU32);
}
bool LeituraEscritaModuloDebug::EscreverS32(int o, std::int32_t v) {
    return Escrever(o, v, &LeituraVarsThread::EscreverS32);
}
bool LeituraEscritaModuloDebug::EscreverFloat(int o, float v) {
    return Escrever(o, v, &LeituraVarsThread::EscreverFloat);
}
