/*
 * Keeps timestamped messages under a per-list mutex and forwards each append, and each change of
 * nesting, to one process-wide panel. The panel pointer is atomic and the clock has its own mutex,
 * since both are shared by all lists. An append stamps the text, stores the item under the lock,
 * releases it, and only then calls the panel through ChamarNaInterface. With no panel installed,
 * messages are still stored but nesting calls have no effect.
 */
#include "ListaMensagens.h"

#include "ThreadInterface.h"

#include <atomic>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {

std::atomic<SaidaMensagens*> saidaAtual{nullptr};
std::mutex mutexRelogio;
std::function<QTime()> relogioAtual;

QString Carimbo() {
    // The clock is copied out so that it runs unlocked; a clock function that called
    // DefinirRelogio would otherwise deadlock.
    std::function<QTime()> r;
    {
        std::lock_guard<std::mutex> trava(mutexRelogio);
        r = relogioAtual;
    }
    const QTime agora = r ? r() : QTime::currentTime();
    return agora.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

SaidaMensagens* DefinirSaidaMensagens(SaidaMensagens* saida) {
    return saidaAtual.exchange(saida);
}

void ListaMensagens::DefinirRelogio(std::function<QTime()> relogio) {
    std::lock_guard<std::mutex> trava(mutexRelogio);
    relogioAtual = std::move(relogio);
}

ListaMensagens::ListaMensagens(const ListaMensagens* outra) {
    if (!outra)
        return;
    std::lock_guard<std::mutex> trava(outra->mutex_);
    // Null entries are copied as null, so every message keeps its index.
    for (const Mensagem* m : outra->itens)
        itens.push_back(m ? new Mensagem(*m) : nullptr);
}

ListaMensagens::~ListaMensagens() {
    Limpar();
}

void ListaMensagens::AddMensagem(TipoMensagem tipo, const std::string& texto, int linha,
                                 ComponenteProjeto* componente, Projeto* projeto) {
    AddMensagem(tipo, QString::fromStdString(texto), linha, componente, projeto);
}

void ListaMensagens::AddMensagem(TipoMensagem tipo, const QString& texto, int linha,
                                 ComponenteProjeto* componente, Projeto* projeto) {
    auto* m = new Mensagem(tipo, QLatin1Char('[') + Carimbo() + QLatin1String("] ") + texto, linha,
                           componente, projeto);
    int indice;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        itens.push_back(m);
        // Taken under the same lock as the append, so it names this message even when threads
        // compete: the third message gets 2.
        indice = static_cast<int>(itens.size()) - 1;
    }
    SaidaMensagens* saida = saidaAtual.load();
    if (!saida)
        return;
    // The list's mutex must be free here: a panel that reads the row back through GetMensagem
    // locks it again, and std::mutex is not recursive.
    ChamarNaInterface([saida, this, indice] { saida->AddLinha(this, indice); });
}

namespace {

void NaSaida(void (SaidaMensagens::*passo)()) {
    SaidaMensagens* saida = saidaAtual.load();
    if (!saida)
        return;
    ChamarNaInterface([saida, passo] { (saida->*passo)(); });
}

} // namespace

void ListaMensagens::VoltarParaRaiz() {
    NaSaida(&SaidaMensagens::VoltarParaRaiz);
}

void ListaMensagens::EntrarNivel() {
    NaSaida(&SaidaMensagens::EntrarNivel);
}

void ListaMensagens::SairNivel() {
    NaSaida(&SaidaMensagens::SairNivel);
}

int ListaMensagens::Quantidade() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return static_cast<int>(itens.size());
}

Mensagem ListaMensagens::GetMensagem(int i) const {
    std::lock_guard<std::mutex> trava(mutex_);
    // A null entry gets the same default message as an index out of range.
    if (i < 0 || i >= static_cast<int>(itens.size()) || !itens[static_cast<std::size_t>(i)])
        return Mensagem(tmInformacao, QString(), -1, nullptr, nullptr);
    return *itens[static_cast<std::size_t>(i)];
}

void ListaMensagens::Limpar() {
    std::lock_guard<std::mutex> trava(mutex_);
    ListaGenerica<Mensagem>::Limpar();
}
