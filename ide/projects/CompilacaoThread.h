#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QThread>

class Projeto;

// Runs one long project operation (compile, clean or install) away from the user-interface thread,
// then calls its completion callback once, on the user-interface thread, with the result, and
// frees itself. Nobody keeps a pointer to it after Start.
class CompilacaoThread : public QThread {
public:
    static constexpr int kCompilar = 0;
    static constexpr int kLimpar = 1;
    static constexpr int kInstalar = 2;

    // `suspenso` false starts at once. The object frees itself when its body has finished.
    CompilacaoThread(bool suspenso, int modo, Projeto* projeto);
    ~CompilacaoThread() override;

    // May be unset. Set it before starting.
    std::function<void(bool)> AoTerminar;
    // Whatever owns the project, kept until the thread is freed on the user-interface thread, so
    // the project outlives the thread. Set it before starting.
    std::shared_ptr<void> guarda;

    // Threads that were created and are not freed yet.
    static int GetNumAtivas() { return ativas_.load(); }

    // Keeps the user-interface thread processing events (the thread's synchronous calls need it)
    // until every build thread is freed or `limiteMs` passed. False on time-out.
    static bool AguardarTodas(int limiteMs);

protected:
    void run() override;

private:
    bool Executar();
    Projeto* projeto_;
    int modo_;
    bool resultado_ = false;
    static std::atomic<int> ativas_;
};
