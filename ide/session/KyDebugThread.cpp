/*
 * Follows the controller's run state on a thread that sleeps until a command is accepted. Rodar
 * and Pausar send the command on the caller's thread and set an event; run then reads the status
 * repeatedly until the program stops, a read fails or the thread is asked to end. One mutex guards
 * the two flags, the callbacks and the last text, and one condition variable serves both waits.
 */
#include "KyDebugThread.h"

#include "ThreadInterface.h"

#include <KyVMProtocolClass.h>
#include <Textos.h>

KyDebugThread::KyDebugThread(KyVMProtocolClass* protocolo, unsigned endereco,
                             std::chrono::milliseconds esperaEvento, std::chrono::milliseconds esperaStatus)
    : protocolo_(protocolo), endereco_(endereco), esperaEvento_(esperaEvento), esperaStatus_(esperaStatus) {}

// The end flag goes up before the wait because run leaves its loops for good only on that flag.
KyDebugThread::~KyDebugThread() {
    Encerrar();
    EsperarThread(this);
}

void KyDebugThread::DefinirCallbacks(Status status, Parado parado) {
    std::lock_guard<std::mutex> trava(mutex_);
    status_ = std::move(status);
    parado_ = std::move(parado);
}

// A refused command returns its code and sets no event, so the thread does not poll because of it.
int KyDebugThread::Rodar() {
    const int r = protocolo_->Run(endereco_);
    if (r == 0)
        Sinalizar();
    return r;
}

int KyDebugThread::Pausar() {
    const int r = protocolo_->Halt(endereco_);
    if (r == 0)
        Sinalizar();
    return r;
}

void KyDebugThread::Sinalizar() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        evento_ = true;
    }
    cv_.notify_all();
}

void KyDebugThread::Encerrar() {
    {
        std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    cv_.notify_all();
}

QString KyDebugThread::GetTextoStatus() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return textoStatus_;
}

// Consumes the event: signals that arrive before the waiter wakes count as one. A timeout or a
// request to end answers false, and run then goes back to its own check of parar_.
bool KyDebugThread::EsperarEvento(std::chrono::milliseconds espera) {
    std::unique_lock<std::mutex> trava(mutex_);
    cv_.wait_for(trava, espera, [this] { return evento_ || parar_; });
    const bool setado = evento_ && !parar_;
    evento_ = false; // resets itself when the waiter wakes
    return setado;
}

// A new command also notifies this wait, but the condition looks at parar_ alone, so the sleep
// goes on and the event stays pending until polling ends.
bool KyDebugThread::Dormir(std::chrono::milliseconds espera) {
    std::unique_lock<std::mutex> trava(mutex_);
    return !cv_.wait_for(trava, espera, [this] { return parar_; });
}

void KyDebugThread::run() {
    CorpoThread corpo(this);
    for (;;) {
        {
            std::lock_guard<std::mutex> trava(mutex_);
            if (parar_)
                return;
        }
        if (!EsperarEvento(esperaEvento_))
            continue;
        for (;;) {
            const int r = protocolo_->ReadSTATUS(endereco_, &estado_);
            // After a failed read the running state is unknown, so polling stops here until
            // another command sets the event.
            if (r != 0) {
                InformarStatus(TextoErro(r), std::nullopt);
                break;
            }
            // The state and, when it no longer runs, the stop arrive in one call: a command given
            // after this answer never sees the stop of an earlier one.
            const bool parado = estado_.State != kyvm::vmRodando;
            InformarStatus(TextoEstado(estado_.State), !parado, parado);
            if (parado)
                break;
            if (!Dormir(esperaStatus_))
                return;
        }
    }
}

// Stores the text and copies the callbacks under the lock, then calls them with it released. A
// callback that asks for GetTextoStatus would otherwise block on the same mutex. The lambda
// borrows these locals by reference, so it must finish before this method returns.
void KyDebugThread::InformarStatus(const QString& texto, std::optional<bool> rodando, bool parou) {
    Status status;
    Parado parado;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        textoStatus_ = texto;
        status = status_;
        if (parou)
            parado = parado_;
    }
    if (status || parado)
        ChamarNaInterface([&] {
            if (status)
                status(texto, rodando);
            if (parado)
                parado();
        });
}

QString KyDebugThread::TextoEstado(std::uint32_t estado) {
    switch (estado) {
    case kyvm::vmParada:
        return Texto(textos::kParado);
    case kyvm::vmRodando:
        return Texto(textos::kRodando);
    case kyvm::vmBreakpoint:
        return Texto(textos::kBreakpoint);
    case kyvm::vmExcecao:
        return Texto(textos::kExcecao);
    // A state outside the four known ones shows its number, so 9 appears as the text "9" inside
    // the error message.
    default:
        return TextoF(textos::kErroCodigo, {QString::number(estado)});
    }
}

QString KyDebugThread::TextoErro(int status) {
    switch (status) {
    case 0:
        return "No error";
    case 1:
        return "Unknown commmand";
    case 2:
        return "Invalid state";
    case 3:
        return "Debug disabled";
    case 4:
        return "Invalid PMEM address";
    case 5:
        return "Invalid DMEM address";
    case 6:
        return "Invalid param";
    case 100:
        return "Timeout";
    case 101:
        return "Diconnected";
    default:
        return "Unknown error";
    }
}
