#pragma once

#include <functional>

class QThread;

// Runs f on the user-interface thread and returns when it has run: directly when already there
// (or when there is no application), else by a blocking queued call.
void ChamarNaInterface(const std::function<void()>& f);

// Whether the caller runs on the user-interface thread (always, when there is no application).
bool NaInterface();

// The entry of a window service: debug builds stop at once when it is called from another thread,
// naming the service; other builds do nothing.
void AfirmarNaInterface(const char* servico);

// Waits for a thread to end; on the user-interface thread it keeps serving events meanwhile, so a
// thread blocked in ChamarNaInterface can finish.
void EsperarThread(QThread* thread);
