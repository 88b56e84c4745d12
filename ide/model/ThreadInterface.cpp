#include "ThreadInterface.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define PUBLICAR(p) __tsan_release(p)
#define RECEBER(p) __tsan_acquire(p)
#else
#define PUBLICAR(p) static_cast<void>(p)
#define RECEBER(p) static_cast<void>(p)
#endif

namespace {

// A call waiting for the user-interface thread. The hand-over goes through a standard mutex rather
// than Qt's blocking connection: the thread sanitizer sees the one and not the other, and both
// run the call in the same place, the user-interface thread's event loop.
struct Chamada {
    const std::function<void()>* f;
    std::exception_ptr erro;
    bool feita = false;
};

std::mutex mutexChamadas;
std::condition_variable chamadaFeita;
std::deque<Chamada*> chamadas;

const QEvent::Type kAtender = static_cast<QEvent::Type>(QEvent::registerEventType());

// Runs the waiting calls on the thread it lives in, the application's.
class Atendente : public QObject {
protected:
    // Qt hands the event over under its own lock, which the thread sanitizer does not see: the
    // poster publishes the event and this side receives it (no-ops in other builds).
    void customEvent(QEvent* e) override {
        RECEBER(e);
        for (;;) {
            Chamada* c = nullptr;
            {
                std::lock_guard<std::mutex> trava(mutexChamadas);
                if (chamadas.empty())
                    break;
                c = chamadas.front();
                chamadas.pop_front();
            }
            std::exception_ptr erro;
            try {
                (*c->f)();
            } catch (...) {
                erro = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> trava(mutexChamadas);
                c->erro = erro;
                c->feita = true;
            }
            chamadaFeita.notify_all();
        }
    }
};

std::mutex mutexAtendente;
Atendente* atendente = nullptr;

Atendente* AtendenteDe(QCoreApplication* app) {
    std::lock_guard<std::mutex> trava(mutexAtendente);
    if (!atendente) {
        // Made on the asking thread, then given to the application's thread; it goes with the
        // application.
        atendente = new Atendente;
        atendente->moveToThread(app->thread());
        QObject::connect(app, &QObject::destroyed, [] {
            std::lock_guard<std::mutex> t(mutexAtendente);
            delete atendente;
            atendente = nullptr;
        });
    }
    return atendente;
}

} // namespace

bool NaInterface() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void AfirmarNaInterface([[maybe_unused]] const char* servico) {
#ifndef NDEBUG
    if (!NaInterface())
        qFatal("%s called off the user-interface thread", servico);
#endif
}

void ChamarNaInterface(const std::function<void()>& f) {
    if (NaInterface()) {
        f();
        return;
    }
    Chamada c{&f, nullptr, false};
    {
        std::lock_guard<std::mutex> trava(mutexChamadas);
        chamadas.push_back(&c);
    }
    auto* evento = new QEvent(kAtender);
    PUBLICAR(evento);
    QCoreApplication::postEvent(AtendenteDe(QCoreApplication::instance()), evento);
    std::unique_lock<std::mutex> trava(mutexChamadas);
    chamadaFeita.wait(trava, [&c] { return c.feita; });
    if (c.erro)
        std::rethrow_exception(c.erro);
}

void EsperarThread(QThread* thread) {
    QCoreApplication* app = QCoreApplication::instance();
    const bool naInterface = app != nullptr && QThread::currentThread() == app->thread();
    while (!thread->wait(naInterface ? 5 : 100)) {
        if (naInterface)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
