#include "ThreadInterface.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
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

// A call waiting for the user-interface thread: a blocking one (`espera` set, answered through it)
// or a queued one that owns its function.
struct Espera {
    std::exception_ptr erro;
    bool feita = false;
};

struct Chamada {
    const std::function<void()>* f = nullptr;
    Espera* espera = nullptr;
    std::function<void()> propria;
};

// Other threads never touch Qt's event queues: they queue here under a standard mutex, which the
// thread sanitizer sees, and wake the user-interface thread through a pipe it watches.
std::mutex mutexChamadas;
std::condition_variable chamadaFeita;
// Never destroyed: what is still queued when the program ends stays reachable, as Qt's own posted
// events do.
std::deque<Chamada>& chamadas = *new std::deque<Chamada>;
int pipeDespertar[2] = {-1, -1};
QSocketNotifier* despertador = nullptr;

void Despertar() {
    const char c = 1;
    // A full pipe already wakes the reader.
    [[maybe_unused]] const ssize_t n = ::write(pipeDespertar[1], &c, 1);
}

void Atender() {
    char lixo[64];
    while (::read(pipeDespertar[0], lixo, sizeof lixo) > 0) {
    }
    for (;;) {
        Chamada c;
        {
            std::lock_guard<std::mutex> trava(mutexChamadas);
            if (chamadas.empty())
                return;
            c = std::move(chamadas.front());
            chamadas.pop_front();
        }
        if (!c.espera) {
            c.propria();
            continue;
        }
        std::exception_ptr erro;
        try {
            (*c.f)();
        } catch (...) {
            erro = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> trava(mutexChamadas);
            c.espera->erro = erro;
            c.espera->feita = true;
        }
        chamadaFeita.notify_all();
    }
}

void Enfileirar(Chamada c) {
    if (pipeDespertar[1] < 0)
        qFatal("a call for the user-interface thread before its application was made");
    {
        std::lock_guard<std::mutex> trava(mutexChamadas);
        chamadas.push_back(std::move(c));
    }
    Despertar();
}

// Made on the user-interface thread as the application starts, gone before its event dispatcher;
// what is still queued runs first (a finished thread waiting to be freed, say).
void Desmontar() {
    Atender();
    delete despertador;
    despertador = nullptr;
    for (int& fd : pipeDespertar) {
        ::close(fd);
        fd = -1;
    }
}

void Montar() {
    if (::pipe2(pipeDespertar, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("no pipe for the user-interface thread's calls");
    despertador = new QSocketNotifier(pipeDespertar[0], QSocketNotifier::Read);
    QObject::connect(despertador, &QSocketNotifier::activated, [] { Atender(); });
    qAddPostRoutine(Desmontar);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Montar)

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
    Espera espera;
    Enfileirar(Chamada{&f, &espera, {}});
    std::unique_lock<std::mutex> trava(mutexChamadas);
    chamadaFeita.wait(trava, [&espera] { return espera.feita; });
    if (espera.erro)
        std::rethrow_exception(espera.erro);
}

void ChamarNaInterfaceDepois(std::function<void()> f) {
    if (!QCoreApplication::instance()) {
        f();
        return;
    }
    Enfileirar(Chamada{nullptr, nullptr, std::move(f)});
}

void EsperarThread(QThread* thread) {
    QCoreApplication* app = QCoreApplication::instance();
    const bool naInterface = app != nullptr && QThread::currentThread() == app->thread();
    while (!thread->wait(naInterface ? 5 : 100)) {
        if (naInterface) {
            // Served here too: inside a served call (a build's end that stops a session, say) the
            // pipe's notifier does not fire again, and the waited thread may be blocked on a call.
            Atender();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    RECEBER(thread);
}

CorpoThread::~CorpoThread() {
    PUBLICAR(thread_);
}
