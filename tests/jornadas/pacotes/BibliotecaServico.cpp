// A library with a service thread of its own, as a library that keeps a worker does: its initialiser
// starts the thread that answers its requests, its finaliser stops the thread and joins it. Once
// finalised it answers no more.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class Servico {
public:
    Servico() : fio_([this] { Atender(); }) {}
    ~Servico() {
        {
            std::lock_guard<std::mutex> trava(mutex_);
            parar_ = true;
        }
        sinal_.notify_all();
        fio_.join();
    }
    // One request, answered by the service's thread; false when none answers within a minute.
    bool Pedir() {
        std::unique_lock<std::mutex> trava(mutex_);
        const unsigned long numero = ++pedidos_;
        sinal_.notify_all();
        return sinal_.wait_for(trava, std::chrono::minutes(1), [&] { return atendidos_ >= numero; });
    }

private:
    void Atender() {
        std::unique_lock<std::mutex> trava(mutex_);
        for (;;) {
            sinal_.wait(trava, [this] { return parar_ || atendidos_ < pedidos_; });
            if (parar_)
                return;
            atendidos_ = pedidos_;
            sinal_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable sinal_;
    unsigned long pedidos_ = 0;
    unsigned long atendidos_ = 0;
    bool parar_ = false;
    std::thread fio_;
};

Servico servico;

} // namespace

extern "C" __attribute__((visibility("default"))) const char* dravik_teste_servico() {
    return servico.Pedir() ? "1.0-servico" : "";
}
