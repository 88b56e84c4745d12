#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include "CompilacaoThread.h"
#include "DialogosRoteiro.h"
#include "GrupoProjetos.h"
#include "ListaMensagens.h"
#include "Projeto.h"
#include "ServicoDialogos.h"
#include "Textos.h"
#include "ThreadInterface.h"

namespace {

// Answers what it is told and records which operation ran on which thread.
class ProjetoFalso : public Projeto {
public:
    explicit ProjetoFalso(GrupoProjetosBase* g) : Projeto(g, QStringLiteral("F"), QString(), QString()) {}
    bool Salvar(const QString&) override { return true; }
    bool Carregar(pugi::xml_document&) override { return true; }
    bool EditarOpcoes() override { return false; }
    bool Compilar() override { return Registrar("compilar"); }
    bool Limpar(bool informar) override { return Registrar(informar ? "limpar(true)" : "limpar(false)"); }
    bool Instalar() override { return Registrar("instalar"); }

    bool Registrar(const char* op) {
        chamada = op;
        thread = QThread::currentThread();
        if (perguntar) // a box from the build thread waits for the user-interface thread
            MostrarDialogo(TipoDialogo::Informacao, QStringLiteral("pergunta"));
        if (lancar)
            throw std::runtime_error("quebrou");
        return resposta;
    }
    QString chamada;
    QThread* thread = nullptr;
    bool resposta = true;
    bool lancar = false;
    bool perguntar = false;
};

struct Conclusao {
    int vezes = 0;
    bool resultado = false;
    QThread* thread = nullptr;
};

void Rodar(int modo, ProjetoFalso& p, Conclusao* c) {
    auto* t = new CompilacaoThread(true, modo, &p);
    if (c)
        t->AoTerminar = [c](bool ok) {
            ++c->vezes;
            c->resultado = ok;
            c->thread = QThread::currentThread();
        };
    t->start();
    ASSERT_TRUE(CompilacaoThread::AguardarTodas(10000));
}

TEST(CompilacaoThread, EachModeRunsItsOperationAwayAndCompletesOnceOnTheUserInterfaceThread) {
    GrupoProjetos g(QStringLiteral("G"), true);
    struct Caso {
        int modo;
        bool resposta;
        const char* chamada;
        bool resultado;
    } casos[] = {
        {CompilacaoThread::kCompilar, true, "compilar", true},
        {CompilacaoThread::kCompilar, false, "compilar", false},
        {CompilacaoThread::kLimpar, true, "limpar(true)", true},
        {CompilacaoThread::kInstalar, true, "instalar", true},
        {7, true, "", false},
    };
    for (const Caso& k : casos) {
        ProjetoFalso p(&g);
        p.resposta = k.resposta;
        Conclusao c;
        Rodar(k.modo, p, &c);
        EXPECT_EQ(p.chamada, QString::fromLatin1(k.chamada)) << k.modo;
        if (p.thread) {
            EXPECT_NE(p.thread, QCoreApplication::instance()->thread());
        }
        EXPECT_EQ(c.vezes, 1) << k.modo;
        EXPECT_EQ(c.resultado, k.resultado) << k.modo;
        EXPECT_EQ(c.thread, QCoreApplication::instance()->thread());
        EXPECT_EQ(CompilacaoThread::GetNumAtivas(), 0) << "the thread frees itself";
    }
}

TEST(CompilacaoThread, AnEscapingErrorStillCompletesOnceWithFalseAndIsReported) {
    GrupoProjetos g(QStringLiteral("G"), true);
    ProjetoFalso p(&g);
    p.lancar = true;
    Conclusao c;
    Rodar(CompilacaoThread::kCompilar, p, &c);
    EXPECT_EQ(c.vezes, 1);
    EXPECT_FALSE(c.resultado);
    ASSERT_EQ(g.GetMensagens()->Quantidade(), 1);
    const Mensagem m = g.GetMensagens()->GetMensagem(0);
    EXPECT_EQ(m.tipo, tmErro);
    EXPECT_TRUE(m.texto.endsWith(TextoF(textos::kFalhaInesperada, {"F", "quebrou"})));
}

TEST(CompilacaoThread, WithoutCallbackItEndsSilently) {
    GrupoProjetos g(QStringLiteral("G"), true);
    ProjetoFalso p(&g);
    Rodar(CompilacaoThread::kLimpar, p, nullptr);
    EXPECT_EQ(p.chamada, "limpar(true)");
    EXPECT_EQ(CompilacaoThread::GetNumAtivas(), 0);
}

TEST(CompilacaoThread, SynchronousCallsOfTheOperationAreServedWhileTheGroupWaits) {
    GrupoProjetos g(QStringLiteral("G"), true);
    DialogosRoteiro dialogos;
    ProjetoFalso p(&g);
    p.perguntar = true;
    Conclusao c;
    Rodar(CompilacaoThread::kInstalar, p, &c);
    EXPECT_EQ(c.vezes, 1);
    // Only the box asked from the build thread counts: the settings may complain of the test's
    // program folder on first use.
    EXPECT_EQ(dialogos.Contar("pergunta"), 1);
}

TEST(CompilacaoThread, TheCallbackMayStartTheNextThread) {
    GrupoProjetos g(QStringLiteral("G"), true);
    ProjetoFalso a(&g), b(&g);
    Conclusao fim;
    auto* t = new CompilacaoThread(true, CompilacaoThread::kCompilar, &a);
    t->AoTerminar = [&](bool) {
        auto* prox = new CompilacaoThread(true, CompilacaoThread::kLimpar, &b);
        prox->AoTerminar = [&](bool ok) {
            ++fim.vezes;
            fim.resultado = ok;
        };
        prox->start();
    };
    t->start();
    ASSERT_TRUE(CompilacaoThread::AguardarTodas(10000));
    EXPECT_EQ(a.chamada, "compilar");
    EXPECT_EQ(b.chamada, "limpar(true)");
    EXPECT_EQ(fim.vezes, 1);
}

} // namespace

// The calls of other threads on the user-interface thread: a blocking one answers with the
// callee's error; a queued one runs later, in order, also when queued from the user-interface
// thread itself.
TEST(ChamadasNaInterface, BlockingCallsRethrowAndQueuedOnesRunLaterInOrder) {
    QThread* interface = QThread::currentThread();
    std::vector<std::pair<int, QThread*>> feitas;
    bool erroRecebido = false;
    std::unique_ptr<QThread> t(QThread::create([&] {
        try {
            ChamarNaInterface([] { throw std::runtime_error("x"); });
        } catch (const std::runtime_error&) {
            erroRecebido = true;
        }
        for (int i = 0; i < 3; ++i)
            ChamarNaInterfaceDepois([&feitas, i] { feitas.emplace_back(i, QThread::currentThread()); });
    }));
    t->start();
    EsperarThread(t.get());
    ChamarNaInterfaceDepois([&] { feitas.emplace_back(3, QThread::currentThread()); });
    EXPECT_LT(feitas.size(), 4u); // not run inside the call
    QDeadlineTimer prazo(10000);
    while (feitas.size() < 4 && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(feitas.size(), 4u);
    EXPECT_TRUE(erroRecebido); // written before the queued calls it made
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(feitas[static_cast<std::size_t>(i)].first, i);
        EXPECT_EQ(feitas[static_cast<std::size_t>(i)].second, interface);
    }
}

// A call served on the user-interface thread that waits there for another thread whose call was
// queued behind it (a build's end stopping a debug session whose reader asks the window): the wait
// serves that call, though its wake-up was read with the first. A watchdog ends the program
// should it not.
TEST(ChamadasNaInterface, AWaitInsideAServedCallServesTheCallsQueuedBehindIt) {
    std::atomic<bool> fim{false};
    std::thread vigia([&fim] {
        for (int i = 0; i < 300 && !fim; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!fim) {
            std::fprintf(stderr, "the call queued behind was never served\n");
            std::_Exit(1);
        }
    });
    std::vector<int> servidas;
    std::atomic<int> chamando{0};
    std::unique_ptr<QThread> b(QThread::create([&] {
        CorpoThread corpo(QThread::currentThread());
        ++chamando;
        ChamarNaInterface([&] { servidas.push_back(2); });
    }));
    std::unique_ptr<QThread> a(QThread::create([&] {
        CorpoThread corpo(QThread::currentThread());
        ++chamando;
        ChamarNaInterface([&] {
            servidas.push_back(1);
            EsperarThread(b.get());
            servidas.push_back(3);
        });
    }));
    // Both calls queued, a's first, before the user-interface thread serves any.
    const auto esperarChamada = [&chamando](int n) {
        for (int i = 0; i < 200 && chamando < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    a->start();
    esperarChamada(1);
    b->start();
    esperarChamada(2);
    EsperarThread(a.get());
    fim = true;
    vigia.join();
    EXPECT_EQ(servidas, (std::vector<int>{1, 2, 3}));
}
