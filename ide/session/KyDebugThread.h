#pragma once

#include <KyVMTipos.h>

#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class KyVMProtocolClass;

// Polls the controller's run state after each run or halt command and reports it to the
// user-interface thread: at once, then every status wait while the program runs.
class KyDebugThread : public QThread {
public:
    // The state's text, and whether the program runs (unknown when the read failed).
    using Status = std::function<void(const QString&, std::optional<bool> rodando)>;
    using Parado = std::function<void()>;

    KyDebugThread(KyVMProtocolClass* protocolo, unsigned endereco, std::chrono::milliseconds esperaEvento,
                  std::chrono::milliseconds esperaStatus);
    ~KyDebugThread() override;

    void DefinirCallbacks(Status status, Parado parado);
    int Rodar();
    int Pausar();
    void Encerrar();
    QString GetTextoStatus() const;

    static QString TextoErro(int status);
    static QString TextoEstado(std::uint32_t estado);

protected:
    void run() override;

private:
    // The state text, and the stop callback when `parou`, in one call on the interface thread.
    void InformarStatus(const QString& texto, std::optional<bool> rodando, bool parou = false);
    void Sinalizar();
    bool EsperarEvento(std::chrono::milliseconds espera); // true when the event was set
    bool Dormir(std::chrono::milliseconds espera);        // false when asked to end

    KyVMProtocolClass* protocolo_;
    unsigned endereco_;
    std::chrono::milliseconds esperaEvento_, esperaStatus_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool evento_ = false;
    bool parar_ = false;
    Status status_;
    Parado parado_;
    QString textoStatus_;
    KYVM_STATUS estado_;
};
