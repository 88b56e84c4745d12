#pragma once

#include <functional>

class QThread;

// Runs f on the user-interface thread and returns when it has run: directly when already there
// (or when there is no application), else by a blocking queued call.
void ChamarNaInterface(const std::function<void()>& f);

// Queues f to run on the user-interface thread later, from any thread, the user-interface thread
// included; returns at once. Without an application f runs at once.
void ChamarNaInterfaceDepois(std::function<void()> f);

// Whether the caller runs on the user-interface thread (always, when there is no application).
bool NaInterface();

// The entry of a window service: debug builds stop at once when it is called from another thread,
// naming the service; other builds do nothing.
void AfirmarNaInterface(const char* servico);

// Waits for a thread to end; on the user-interface thread it keeps serving events meanwhile, so a
// thread blocked in ChamarNaInterface can finish.
void EsperarThread(QThread* thread);

// Declared first in a thread's run(): everything its body did is seen by whoever EsperarThread
// returns to. QThread::wait hands over under Qt's own lock, which the thread sanitizer does not
// see; this makes the hand-over visible to it (nothing in other builds).
class CorpoThread {
public:
    explicit CorpoThread(QThread* thread) : thread_(thread) {}
    ~CorpoThread();
    CorpoThread(const CorpoThread&) = delete;
    CorpoThread& operator=(const CorpoThread&) = delete;

private:
    QThread* thread_;
};
