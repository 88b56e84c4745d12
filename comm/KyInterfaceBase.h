#pragma once

// What every transport does alike, so that a package supplies only its link: the configuration
// block (SetConfig takes one of exactly the package's size; the next Open reads it), the transport
// lock, the reason the last Open failed, and the clock the time synchronisation reads.

#include <KyInterface.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class KyInterfaceBase : public KyInterface {
public:
    bool SetConfig(const void* bloco, int tamanho) final;
    // Takes the lock and clears the reason; without a block the transport cannot open.
    bool Open() final;
    const char* ErroAbertura() final { return erro_.c_str(); }

    // Tests pin the clock that TimeSync reads.
    void DefinirRelogio(std::function<std::tm()> relogio) { relogio_ = std::move(relogio); }

protected:
    explicit KyInterfaceBase(int tamanhoBloco) : bloco_(static_cast<std::size_t>(tamanhoBloco)) {}

    // The rest of Open, with the lock held, the reason cleared and the configured block; on failure
    // erro_ may say why.
    virtual bool Abrir(const std::uint8_t* bloco) = 0;
    // The PC's local date and time, or the clock the tests pinned.
    std::tm Agora() const;

    // Held for each whole operation, and by Open and Close.
    std::mutex trava_;
    std::string erro_; // why the last Open failed

private:
    std::vector<std::uint8_t> bloco_;
    bool configurado_ = false;
    std::function<std::tm()> relogio_;
};
