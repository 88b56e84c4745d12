/*
 * Checks how messages travel from an append to the list and on to the panel, how dialog requests
 * reach the installed service, and how a program's entry deals with escaping exceptions. The
 * message tests share a fixture that fixes the clock and installs a recording panel, then undoes
 * both. The dialog tests script the answers and inspect the boxes recorded. Where a second thread
 * makes the calls, the main thread has to keep processing events until that thread reports its
 * end.
 */
#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "EntradaPrograma.h"
#include "ListaMensagens.h"

namespace {

// A panel that records the rows it was asked to add and on which thread.
class PainelTeste : public SaidaMensagens {
public:
    std::vector<int> indices;
    std::atomic<int> foraDaThreadPrincipal{0};
    std::vector<QString> textos;

    // Reads the text back during the call, so a message must already be stored in its list when
    // the panel hears of it. The two vectors have no lock and rely on the calls coming from one
    // thread; the counter is atomic because a stray call would come from another.
    void AddLinha(const ListaMensagens* lista, int indice) override {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++foraDaThreadPrincipal;
        indices.push_back(indice);
        textos.push_back(lista->GetMensagem(indice).texto);
    }
};

class MensagensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Hour, minute and second all have one digit, so the expected 09:05:03 also proves the
        // zero padding.
        ListaMensagens::DefinirRelogio([] { return QTime(9, 5, 3); });
        anterior_ = DefinirSaidaMensagens(&painel);
    }
    void TearDown() override {
        // The earlier panel goes back before this one, a member of the fixture, is destroyed.
        DefinirSaidaMensagens(anterior_);
        ListaMensagens::DefinirRelogio(nullptr);
    }
    PainelTeste painel;

private:
    SaidaMensagens* anterior_ = nullptr;
};

// Kinds 3 to 6 put an error prefix before the time; kinds 0 to 2 get the time alone. Kind 9 lies
// outside the known range and must come out as a plain message, neither prefixed nor red, with its
// number kept.
TEST_F(MensagensTest, PrefixAndTimeStampByKind) {
    const struct {
        int tipo;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {0, "Arquivos removidos", "[09:05:03] Arquivos removidos"},
        {1, "Compilando 'P1'", "[09:05:03] Compilando 'P1'"},
        {2, "ok", "[09:05:03] ok"},
        {3, "falhou", "[ERRO] [09:05:03] falhou"},
        {4, "link", "[ERRO GRÁFICO] [09:05:03] link"},
        {5, "linha", "[ERRO COMPILADOR] [09:05:03] linha"},
        {6, "", "[ERRO LINKER] [09:05:03] "},
        {9, "fora", "[09:05:03] fora"},
    };
    ListaMensagens lista;
    for (const auto& c : casos)
        lista.AddMensagem(static_cast<TipoMensagem>(c.tipo), QString::fromUtf8(c.texto), 7);
    ASSERT_EQ(lista.Quantidade(), static_cast<int>(std::size(casos)));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Mensagem m = lista.GetMensagem(static_cast<int>(i));
        EXPECT_EQ(m.texto.toStdString(), casos[i].esperado);
        EXPECT_EQ(m.tipo, casos[i].tipo);
        EXPECT_EQ(m.linha, 7);
    }
    // One row for each append, in order, and present without any event processing because these
    // appends come from the main thread.
    EXPECT_EQ(painel.indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(Mensagem::Negrito(1));
    EXPECT_FALSE(Mensagem::Vermelho(2));
    EXPECT_TRUE(Mensagem::Vermelho(6));
    EXPECT_FALSE(Mensagem::Vermelho(9));
}

TEST_F(MensagensTest, RealClockGivesTwoDigitFields) {
    // Null drops the fixture's fixed time. The current time is not predictable, so only its
    // two-digit form is matched.
    ListaMensagens::DefinirRelogio(nullptr);
    ListaMensagens lista;
    lista.AddMensagem(tmErro, QStringLiteral("x"));
    const QString t = lista.GetMensagem(0).texto;
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\[ERRO\\] \\[\\d\\d:\\d\\d:\\d\\d\\] x$")).match(t).hasMatch())
        << t.toStdString();
}

TEST_F(MensagensTest, CompilerReachesTheListThroughTheInterfaceInUtf8) {
    ListaMensagens lista;
    // The call goes through the base interface, which takes the text as UTF-8 bytes; the accented
    // letters must survive the conversion.
    ListaMensagensGenerica* generica = &lista;
    generica->AddMensagem(tmErroCompilador, "símbolo não definido", 12, nullptr, nullptr);
    EXPECT_EQ(lista.GetMensagem(0).texto.toStdString(), "[ERRO COMPILADOR] [09:05:03] símbolo não definido");
    EXPECT_EQ(lista.GetMensagem(0).linha, 12);
}

TEST_F(MensagensTest, CopyKeepsTextsWithoutSecondPrefix) {
    auto original = std::make_unique<ListaMensagens>();
    original->AddMensagem(tmErroLinker, QStringLiteral("falta"), -1);
    original->AddMensagem(tmTitulo, QStringLiteral("Compilando"), 3);
    // The clock moves between the appends and the copy: a copy that stamped its texts anew would
    // show 23:59:59 or a doubled prefix.
    ListaMensagens::DefinirRelogio([] { return QTime(23, 59, 59); });
    ListaMensagens copia(original.get());
    original.reset(); // the copy owns its own messages
    ASSERT_EQ(copia.Quantidade(), 2);
    EXPECT_EQ(copia.GetMensagem(0).texto.toStdString(), "[ERRO LINKER] [09:05:03] falta");
    EXPECT_EQ(copia.GetMensagem(1).linha, 3);
    copia.Limpar();
    // Clearing a list that is already empty must be harmless.
    copia.Limpar();
    EXPECT_EQ(copia.Quantidade(), 0);
}

TEST_F(MensagensTest, AppendsFromTheBuildThreadReachThePanelOnTheMainThread) {
    ListaMensagens lista;
    constexpr int kN = 200;
    std::atomic<bool> fim{false};
    std::thread construcao([&] {
        for (int i = 0; i < kN; ++i)
            lista.AddMensagem(tmInformacao, QString::number(i));
        fim = true;
    });
    QElapsedTimer prazo;
    prazo.start();
    // Joining at once could block both threads, since a row from the other thread is delivered
    // through this thread's events. No events are processed after the loop, so all 200 rows can be
    // relied on below only if each append returns after its row was delivered.
    while (!fim && prazo.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    construcao.join();
    ASSERT_TRUE(fim);
    EXPECT_EQ(painel.foraDaThreadPrincipal.load(), 0);
    ASSERT_EQ(static_cast<int>(painel.indices.size()), kN);
    for (int i = 0; i < kN; ++i) {
        EXPECT_EQ(painel.indices[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(painel.textos[static_cast<std::size_t>(i)],
                  QStringLiteral("[09:05:03] ") + QString::number(i));
    }
}

TEST(MostrarDialogo, ScriptedServiceAnswers) {
    DialogosRoteiro roteiro;
    // The answers are used up in this order, one for each box.
    roteiro.respostas = {mrSim, mrNao, mrOk};
    EXPECT_EQ(MostrarDialogo(TipoDialogo::Confirmacao, QStringLiteral("Salvar?")), mrSim);
    EXPECT_EQ(MostrarDialogo(TipoDialogo::Confirmacao, QStringLiteral("Salvar?")), mrNao);
    EXPECT_EQ(MostrarDialogo(TipoDialogo::Erro, QStringLiteral("Erro\r\n")), mrOk);
    ASSERT_EQ(roteiro.caixas.size(), 3u);
    EXPECT_EQ(roteiro.caixas[2].tipo, TipoDialogo::Erro);
    EXPECT_EQ(roteiro.Contar(QStringLiteral("Salvar?")), 2);
}

TEST(MostrarDialogo, WithoutWidgetsNothingBlocksAndQuestionsAnswerNo) {
    // Without an installed service nothing is shown and nothing blocks.
    EXPECT_EQ(MostrarDialogo(TipoDialogo::Confirmacao, QStringLiteral("Continuar?")), mrNao);
    EXPECT_EQ(MostrarDialogo(TipoDialogo::Informacao, QStringLiteral("Informação")), mrOk);
}

TEST(MostrarDialogo, FromAnotherThreadTheMainThreadShowsIt) {
    class Registro : public DialogosRoteiro {
    public:
        std::atomic<bool> naPrincipal{false};
        // Notes the thread first, then lets the base class record the box and give the scripted
        // answer.
        int Mostrar(TipoDialogo tipo, const QString& texto) override {
            naPrincipal = QThread::currentThread() == QCoreApplication::instance()->thread();
            return DialogosRoteiro::Mostrar(tipo, texto);
        }
    } roteiro;
    // Differs from the mrNao that a question gets without a service, so the result shows that this
    // service answered.
    roteiro.respostas = {mrSim};
    std::atomic<int> resposta{0};
    std::atomic<bool> fim{false};
    std::thread t([&] {
        resposta = MostrarDialogo(TipoDialogo::Confirmacao, QStringLiteral("Continuar?"));
        fim = true;
    });
    QElapsedTimer prazo;
    prazo.start();
    while (!fim && prazo.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    t.join();
    EXPECT_EQ(resposta.load(), mrSim);
    EXPECT_TRUE(roteiro.naPrincipal);
}

// A normal result passes through without a box. A standard exception puts its message after the
// "Erro" line; anything else thrown, such as 42, leaves that part empty. Both failures return 0.
TEST(EntradaPrograma, EscapingExceptionsEndInAnErrorBox) {
    DialogosRoteiro roteiro;
    EXPECT_EQ(ExecutarPrograma([] { return 3; }), 3);
    EXPECT_TRUE(roteiro.caixas.empty());
    EXPECT_EQ(ExecutarPrograma([]() -> int { throw std::runtime_error("falhou ao iniciar"); }), 0);
    EXPECT_EQ(ExecutarPrograma([]() -> int { throw 42; }), 0);
    ASSERT_EQ(roteiro.caixas.size(), 2u);
    EXPECT_EQ(roteiro.caixas[0].tipo, TipoDialogo::Erro);
    EXPECT_EQ(roteiro.caixas[0].texto, QStringLiteral("Erro\r\nfalhou ao iniciar"));
    EXPECT_EQ(roteiro.caixas[1].texto, QStringLiteral("Erro\r\n"));
}

} // namespace
