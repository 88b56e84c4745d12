/*
 * Keeps a transport's configuration block and, under one lock, hands it to the derived class's
 * Abrir when the transport is opened.
 */
#include "KyInterfaceBase.h"

#include <algorithm>

bool KyInterfaceBase::SetConfig(const void* bloco, int tamanho) {
    // The exact size match lets Abrir read the block without being given a length; a refused block
    // leaves the previous one in force.
    if (bloco == nullptr || tamanho < 0 || static_cast<std::size_t>(tamanho) != bloco_.size())
        return false;
    std::lock_guard<std::mutex> trava(trava_);
    const auto* b = static_cast<const std::uint8_t*>(bloco);
    std::copy(b, b + tamanho, bloco_.begin());
    configurado_ = true;
    return true;
}

bool KyInterfaceBase::Open() {
    std::lock_guard<std::mutex> trava(trava_);
    erro_.clear();
    return configurado_ && Abrir(bloco_.data());
}

std::tm KyInterfaceBase::Agora() const {
    std::tm agora{};
    if (relogio_) {
        agora = relogio_();
    } else {
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &agora);
    }
    return agora;
}
