#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class DebugExe;

// Puts a loaded image on its controller: identify, check, reset, erase, write the program and the
// configuration, apply, set the clock, restart. Reports only through its three callbacks, each run
// on the user-interface thread; the finish callback runs on every path.
class DownloadThread : public QThread {
public:
    using Progresso = std::function<void(int)>;
    using Status = std::function<void(const QString&, int)>;
    using Fim = std::function<void(const QString&)>;

    static constexpr int kCorPasso = 0;
    static constexpr int kCorOk = 0x8000;
    static constexpr int kCorFalha = 0xFF;
    static constexpr unsigned kBlocoPMEM = 128;

    DownloadThread(bool paraDebug, DebugExe* sessao, std::chrono::milliseconds esperaReset);
    ~DownloadThread() override;

    void DefinirCallbacks(Progresso progresso, Status status, Fim fim);
    // Asks the sequence to stop before its next step or block, without any further callback.
    void Encerrar();
    // The finish callback is running or has run: the thread no longer touches the session.
    bool NoFim() const { return noFim_.load(); }

    int GetProgresso() const { return progresso_.load(); }
    QString GetResultado() const;

    // trunc(100 * feitos / total) without losing the last step to integer division.
    static int Percentual(std::uint64_t feitos, std::uint64_t total);

protected:
    void run() override;

private:
    void Sequencia();
    void InformarProgresso(int percentual);
    void InformarStatus(const QString& texto, int cor);
    void InformarFim(const QString& resultado);
    void VerificarParada();

    DebugExe* sessao_;
    bool paraDebug_;
    std::chrono::milliseconds esperaReset_;
    std::atomic<int> progresso_{0};
    int corStatus_ = 0;
    QString textoStatus_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    QString resultado_;
    std::atomic<bool> parar_{false};
    std::atomic<bool> noFim_{false};
    Progresso progressoCb_;
    Status statusCb_;
    Fim fimCb_;
};
