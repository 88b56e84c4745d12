/*
 * Refreshes the variables of the read lists in cycles: each list is read, handed to a callback on
 * the interface thread and possibly dropped, then the cache is emptied and the thread pauses. The
 * typed readers and writers all come down to LerDMEM and EscreverDMEM and return the protocol's
 * code, 0 for success. Separate mutexes guard the cache, the callbacks and the pause, and none of
 * them is held while a callback runs.
 */
#include "LeituraVarsThread.h"

#include "ThreadInterface.h"

#include <FluxoBytes.h>
#include <KyVMProtocolClass.h>
#include <TipoVar.h>

#include <algorithm>
#include <bit>
#include <cstring>

LeituraVarsThread::LeituraVarsThread(KyVMProtocolClass* protocolo, unsigned endereco,
                                     std::uint32_t tamanhoDMEM, std::chrono::milliseconds pausa)
    : protocolo_(protocolo), endereco_(endereco), tamanhoDMEM_(tamanhoDMEM), pausa_(pausa) {}

// Encerrar must come before the wait, since run ends only when it sees the flag.
LeituraVarsThread::~LeituraVarsThread() {
    Encerrar();
    EsperarThread(this);
}

void LeituraVarsThread::DefinirCallbacks(PorLista porLista, FimCiclo fimCiclo) {
    std::lock_guard<std::mutex> trava(callbacksMutex_);
    porLista_ = std::move(porLista);
    fimCiclo_ = std::move(fimCiclo);
}

void LeituraVarsThread::Encerrar() {
    {
        std::lock_guard<std::mutex> trava(esperaMutex_);
        parar_ = true;
    }
    espera_.notify_all();
}

void LeituraVarsThread::run() {
    CorpoThread corpo(this);
    while (!Parando()) {
        // The count is asked for again on each pass because lists can be added or removed while a
        // cycle runs.
        for (int i = 0; i < listas_.GetNumListas(); ++i) {
            // Null means that the set shrank between the count and this call; the rest of the
            // cycle's lists are then skipped.
            ListaVarsLeitura* lista = listas_.GetLista(i);
            if (lista == nullptr)
                break;
            // Checking the flag between variables lets a request to end take effect without
            // reading the rest of a long list.
            for (int v = 0; v < lista->Count() && !Parando(); ++v)
                LerVar(*lista->Get(v));
            if (Parando())
                break;
            // The callback is copied so that the lock is free while it runs; it could otherwise
            // not call DefinirCallbacks.
            PorLista porLista;
            {
                std::lock_guard<std::mutex> trava(callbacksMutex_);
                porLista = porLista_;
            }
            bool remover = false;
            if (porLista)
                ChamarNaInterface([&] { remover = porLista(lista); });
            if (Parando())
                break;
            if (remover) {
                // Removal moves the later lists down one place. After dropping index 1 of three,
                // the old index 2 sits at 1, and stepping back makes the loop visit it instead of
                // skipping it.
                listas_.Remover(lista);
                --i;
            }
        }
        // Variables of one cycle share blocks, but the next cycle must see new values, so the
        // blocks live no longer than this.
        LimparCache();
        FimCiclo fimCiclo;
        {
            std::lock_guard<std::mutex> trava(callbacksMutex_);
            fimCiclo = fimCiclo_;
        }
        // Counted before the callback, so GetCiclos called from there already includes this cycle.
        ++ciclos_;
        if (fimCiclo)
            ChamarNaInterface(fimCiclo);
        std::unique_lock<std::mutex> trava(esperaMutex_);
        // Encerrar cuts this pause short; the condition also covers a flag set before the wait
        // began.
        espera_.wait_for(trava, pausa_, [this] { return parar_.load(); });
    }
}

// Reads by the variable's type and stores the value in its holder only on success; a failed read
// marks the holder as an error instead.
void LeituraVarsThread::LerVar(VarLeitura& var) {
    VarVariant& v = *var.valor;
    int r = 0;
    switch (var.tipo) {
    case tvBit: {
        bool b = false;
        if ((r = LerBool(var.endereco, b)) == 0)
            v.SetBool(b);
        break;
    }
    case tvU8: {
        std::uint8_t x = 0;
        if ((r = LerU8(var.endereco, x)) == 0)
            v.SetInteiro(x);
        break;
    }
    case tvS8: {
        std::int8_t x = 0;
        if ((r = LerS8(var.endereco, x)) == 0)
            v.SetInteiro(x);
        break;
    }
    case tvS16: {
        std::int16_t x = 0;
        if ((r = LerS16(var.endereco, x)) == 0)
            v.SetInteiro(x);
        break;
    }
    case tvU16: {
        std::uint16_t x = 0;
        if ((r = LerU16(var.endereco, x)) == 0)
            v.SetInteiro(x);
        break;
    }
    // Values here reach 4294967295, beyond a signed 32-bit integer, and take SetNatural; the
    // narrower unsigned types fit and use SetInteiro.
    case tvU32: {
        std::uint32_t x = 0;
        if ((r = LerU32(var.endereco, x)) == 0)
            v.SetNatural(x);
        break;
    }
    case tvS32: {
        std::int32_t x = 0;
        if ((r = LerS32(var.endereco, x)) == 0)
            v.SetInteiro(x);
        break;
    }
    case tvFloat: {
        float x = 0;
        if ((r = LerFloat(var.endereco, x)) == 0)
            v.SetReal(x);
        break;
    }
    default:
        return; // arrays are not read
    }
    if (r != 0)
        v.tipo = VarVariant::kErro;
}

// Serves the bytes from a cached block, or reads a new block that starts at the asked address. The
// lock is held across the controller read, so a second caller waits and can then use the same
// block. The typed readers ask for 1, 2 or 4 bytes; tamanho must not exceed kTamanhoBloco.
int LeituraVarsThread::LerDMEM(unsigned endereco, void* destino, unsigned tamanho) {
    std::lock_guard<std::mutex> trava(cacheMutex_);
    const std::uint64_t fim = std::uint64_t{endereco} + tamanho;
    for (const BlocoLeitura& b : cache_) {
        // The whole range must lie in one block. A block of 128 bytes at 100 ends before 228: 4
        // bytes at 224 are served from it, while 4 bytes at 225 need a new block.
        if (b.inicio <= endereco && fim <= std::uint64_t{b.inicio} + b.tamanho) {
            std::memcpy(destino, b.dados + (endereco - b.inicio), tamanho);
            return 0;
        }
    }
    // Near the end of the memory the block shrinks to what is left, so the last variables read.
    unsigned n = kTamanhoBloco;
    // With 1000 bytes of memory, a 4-byte read at 990 asks for the 10 bytes left. If the size is
    // unknown or fewer bytes are left than asked for, the full block size is sent and the
    // controller's answer decides.
    if (tamanhoDMEM_ != 0 && endereco < tamanhoDMEM_ && tamanhoDMEM_ - endereco < n &&
        tamanhoDMEM_ - endereco >= tamanho)
        n = tamanhoDMEM_ - endereco;
    BlocoLeitura b{endereco, n, {}};
    ++leituras_;
    const int r = protocolo_->ReadDMEM(endereco_, endereco, static_cast<std::uint16_t>(n), b.dados);
    // A failed block is not cached, so the next read in that range asks the controller again.
    if (r != 0)
        return r;
    cache_.push_back(b);
    std::memcpy(destino, b.dados, tamanho);
    return 0;
}

void LeituraVarsThread::LimparCache() {
    std::lock_guard<std::mutex> trava(cacheMutex_);
    cache_.clear();
}

// Writes to the controller first and touches the cache only if that succeeded. Taking the lock
// afterwards also waits for a block read in progress, whose bytes may predate the write and are
// then corrected.
int LeituraVarsThread::EscreverDMEM(unsigned endereco, const void* dados, unsigned tamanho) {
    const auto* bytes = static_cast<const std::uint8_t*>(dados);
    const int r = protocolo_->WriteDMEM(endereco_, endereco, static_cast<std::uint16_t>(tamanho), bytes);
    if (r != 0)
        return r;
    // A block read earlier in this cycle holds what the controller had: it gets what was written,
    // or a read after the write would answer the old value.
    std::lock_guard<std::mutex> trava(cacheMutex_);
    const std::uint64_t fim = std::uint64_t{endereco} + tamanho;
    for (BlocoLeitura& b : cache_) {
        // Only the overlap is copied. For a block covering 100 to 227 and 4 bytes written at 226,
        // de is 226 and ate is 228, so two bytes go to positions 126 and 127. Cached blocks can
        // overlap one another, so the loop goes through them all.
        const std::uint64_t de = std::max<std::uint64_t>(b.inicio, endereco);
        const std::uint64_t ate = std::min<std::uint64_t>(std::uint64_t{b.inicio} + b.tamanho, fim);
        if (de < ate)
            std::memcpy(b.dados + (de - b.inicio), bytes + (de - endereco),
                        static_cast<std::size_t>(ate - de));
    }
    return 0;
}

int LeituraVarsThread::LerBool(unsigned endereco, bool& valor) {
    std::uint8_t b;
    const int r = LerDMEM(endereco, &b, 1);
    // Any nonzero byte counts as true. As in the other readers that convert, valor is left alone
    // on failure.
    if (r == 0)
        valor = b != 0;
    return r;
}

int LeituraVarsThread::LerU8(unsigned endereco, std::uint8_t& valor) {
    return LerDMEM(endereco, &valor, 1);
}

int LeituraVarsThread::LerS8(unsigned endereco, std::int8_t& valor) {
    return LerDMEM(endereco, &valor, 1);
}

// Values of more than one byte are stored high byte first: 0x12 0x34 reads as 0x1234, whatever the
// byte order of this machine.
int LeituraVarsThread::LerU16(unsigned endereco, std::uint16_t& valor) {
    std::uint8_t b[2];
    const int r = LerDMEM(endereco, b, 2);
    if (r == 0)
        valor = fluxo::LerU16BE(b);
    return r;
}

int LeituraVarsThread::LerS16(unsigned endereco, std::int16_t& valor) {
    std::uint16_t u;
    const int r = LerU16(endereco, u);
    // The same 16 bits are taken as signed, so 0xFFFE becomes -2.
    if (r == 0)
        valor = static_cast<std::int16_t>(u);
    return r;
}

int LeituraVarsThread::LerU32(unsigned endereco, std::uint32_t& valor) {
    std::uint8_t b[4];
    const int r = LerDMEM(endereco, b, 4);
    if (r == 0)
        valor = fluxo::LerU32BE(b);
    return r;
}

int LeituraVarsThread::LerS32(unsigned endereco, std::int32_t& valor) {
    std::uint32_t u;
    const int r = LerU32(endereco, u);
    if (r == 0)
        valor = static_cast<std::int32_t>(u);
    return r;
}

int LeituraVarsThread::LerFloat(unsigned endereco, float& valor) {
    std::uint32_t u;
    const int r = LerU32(endereco, u);
    // The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0.
    if (r == 0)
        valor = std::bit_cast<float>(u);
    return r;
}

int LeituraVarsThread::EscreverBool(unsigned endereco, bool valor) {
    return EscreverU8(endereco, valor ? 1 : 0);
}

int LeituraVarsThread::EscreverU8(unsigned endereco, std::uint8_t valor) {
    return EscreverDMEM(endereco, &valor, 1);
}

// The cast keeps the bit pattern, so -1 is written as 0xFF and LerS8 gives -1 back.
int LeituraVarsThread::EscreverS8(unsigned endereco, std::int8_t valor) {
    return EscreverU8(endereco, static_cast<std::uint8_t>(valor));
}

int LeituraVarsThread::EscreverU16(unsigned endereco, std::uint16_t valor) {
    std::uint8_t b[2];
    fluxo::GravarU16BE(b, valor);
    return EscreverDMEM(endereco, b, 2);
}

int LeituraVarsThread::EscreverS16(unsigned endereco, std::int16_t valor) {
    return EscreverU16(endereco, static_cast<std::uint16_t>(valor));
}

int LeituraVarsThread::EscreverU32(unsigned endereco, std::uint32_t valor) {
    std::uint8_t b[4];
    fluxo::GravarU32BE(b, valor);
    return EscreverDMEM(endereco, b, 4);
}

int LeituraVarsThread::EscreverS32(unsigned endereco, std::int32_t valor) {
    return EscreverU32(endereco, static_cast<std::uint32_t>(valor));
}

// Sends the float's bit pattern through the 32-bit path, the exact reverse of LerFloat.
int LeituraVarsThread::EscreverFloat(unsigned endereco, float valor) {
    return EscreverU32(endereco, std::bit_cast<std::uint32_t>(valor));
}
