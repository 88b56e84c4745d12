/*
 * A build thread runs its operation, hands the result to the user-interface thread, then queues
 * its own deletion there. A static counter follows each object from constructor to destructor, and
 * closing code waits on it while still serving the calls these threads make.
 */
#include "CompilacaoThread.h"

#include <exception>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "ListaMensagens.h"
#include "Projeto.h"
#include "Textos.h"
#include "ThreadInterface.h"

std::atomic<int> CompilacaoThread::ativas_{0};

CompilacaoThread::CompilacaoThread(bool suspenso, int modo, Projeto* projeto)
    : projeto_(projeto), modo_(modo) {
    // Counted from creation rather than from start, so a suspended thread that is never started
    // would keep AguardarTodas waiting until its time-out.
    ++ativas_;
    if (!suspenso)
        start();
}

CompilacaoThread::~CompilacaoThread() {
    --ativas_;
}

bool CompilacaoThread::Executar() {
    // The group needs exactly one completion per thread, so nothing may escape the operation.
    try {
        switch (modo_) {
        case kCompilar:
            return projeto_->Compilar();
        case kLimpar:
            return projeto_->Limpar(true);
        case kInstalar:
            return projeto_->Instalar();
        default:
            return false;
        }
    } catch (const std::exception& e) {
        if (ListaMensagens* m = projeto_->GetMensagens())
            m->AddMensagem(tmErro, TextoF(textos::kFalhaInesperada,
                                          {projeto_->GetNome(), QString::fromLocal8Bit(e.what())}));
    } catch (...) {
        if (ListaMensagens* m = projeto_->GetMensagens())
            m->AddMensagem(tmErro, TextoF(textos::kFalhaInesperada, {projeto_->GetNome(), QString()}));
    }
    return false;
}

void CompilacaoThread::run() {
    {
        CorpoThread corpo(this);
        // A null project still completes, with false.
        resultado_ = projeto_ ? Executar() : false;
        if (AoTerminar)
            ChamarNaInterface([this] { AoTerminar(resultado_); });
    }
    // Freed where it was made, once its body has returned.
    ChamarNaInterfaceDepois([this] {
        // This call is queued from inside run, so the thread may still be finishing; destroying a
        // running QThread aborts the program.
        EsperarThread(this);
        delete this;
    });
}

bool CompilacaoThread::AguardarTodas(int limiteMs) {
    QDeadlineTimer prazo(limiteMs);
    // Wakes the wait below now and then, so the deadline is seen without events.
    QTimer despertador;
    despertador.start(10);
    while (ativas_.load() > 0) {
        // Checked only between event rounds, so one long event handler can overrun the limit.
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
