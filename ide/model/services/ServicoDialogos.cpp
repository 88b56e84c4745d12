/*
 * Routes every modal question through one replaceable service, held in an atomic pointer where
 * null stands for the built-in one. MostrarDialogo moves to the user-interface thread, picks the
 * current service with Dialogos, and sends confirmations to Perguntar and other kinds to Mostrar.
 * EscutaDialogos installs itself over the current service, forwards each call to it and records
 * the boxes. Such listeners must therefore be destroyed in the reverse order of their creation.
 */
#include "ServicoDialogos.h"

#include "ThreadInterface.h"

#include <atomic>

#include <QCoreApplication>
#include <QThread>

namespace {

ServicoDialogos padrao;
std::atomic<ServicoDialogos*> atual{nullptr};

} // namespace

int ServicoDialogos::Mostrar(TipoDialogo tipo, const QString& texto) {
    qWarning("%s", qUtf8Printable(texto));
    return tipo == TipoDialogo::Confirmacao ? mrNao : mrOk;
}

int ServicoDialogos::Perguntar(const QString& texto, RespostaSegura) {
    // Mostrar is virtual, so a service that overrides only Mostrar receives confirmations too.
    return Mostrar(TipoDialogo::Confirmacao, texto);
}

QString ServicoDialogos::AbrirArquivo(QWidget*, const QString&, const QString&, const QString&) {
    return QString();
}

QString ServicoDialogos::SalvarArquivo(QWidget*, const QString&, const QString&, const QString&) {
    return QString();
}

QString ServicoDialogos::AbrirArquivoNomeado(QWidget* dono, const QString& titulo, const QString& pasta,
                                             const QString& filtro) {
    // Goes through the virtual AbrirArquivo, so overriding that one alone serves both.
    return AbrirArquivo(dono, titulo, pasta, filtro);
}

QString ServicoDialogos::EscolherPasta(QWidget*, const QString&) {
    return QString();
}

std::optional<int> ServicoDialogos::EscolherCor(QWidget*, int) {
    return std::nullopt;
}

std::optional<QFont> ServicoDialogos::EscolherFonte(QWidget*, const QFont&) {
    return std::nullopt;
}

ServicoDialogos* DefinirServicoDialogos(ServicoDialogos* servico) {
    ServicoDialogos* anterior = atual.exchange(servico);
    // Never null: with nothing installed it answers the built-in service, which can be handed back
    // later to restore the same behaviour.
    return anterior ? anterior : &padrao;
}

ServicoDialogos& Dialogos() {
    AfirmarNaInterface("Dialogos");
    ServicoDialogos* s = atual.load();
    return s ? *s : padrao;
}

int MostrarDialogo(TipoDialogo tipo, const QString& texto, RespostaSegura segura) {
    int resposta = mrOk;
    // The lambda writes to this frame's variables by reference, which relies on the call returning
    // only after the lambda has run.
    ChamarNaInterface([&] {
        resposta = tipo == TipoDialogo::Confirmacao ? Dialogos().Perguntar(texto, segura)
                                                    : Dialogos().Mostrar(tipo, texto);
    });
    return resposta;
}

// The current service is bound before this object replaces it; the other order would make it
// forward to itself. Dialogos also ties construction to the user-interface thread.
EscutaDialogos::EscutaDialogos() : servico_(Dialogos()) {
    anterior_ = DefinirServicoDialogos(this);
}

EscutaDialogos::~EscutaDialogos() {
    // Puts back what was in place at construction, whatever has been installed since.
    DefinirServicoDialogos(anterior_);
}

int EscutaDialogos::Mostrar(TipoDialogo tipo, const QString& texto) {
    const int r = servico_.Mostrar(tipo, texto);
    // Noted after the answer arrives, so a box opened and closed while this one is up comes
    // earlier in the list.
    caixas.push_back({tipo, texto, r});
    return r;
}

int EscutaDialogos::Perguntar(const QString& texto, RespostaSegura segura) {
    // If the wrapped service falls back on Mostrar, it calls its own, not this object's, so the
    // confirmation is noted once.
    const int r = servico_.Perguntar(texto, segura);
    caixas.push_back({TipoDialogo::Confirmacao, texto, r});
    return r;
}

QString EscutaDialogos::AbrirArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                     const QString& filtro) {
    return servico_.AbrirArquivo(dono, titulo, pasta, filtro);
}

QString EscutaDialogos::SalvarArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                      const QString& filtro) {
    return servico_.SalvarArquivo(dono, titulo, pasta, filtro);
}

QString EscutaDialogos::AbrirArquivoNomeado(QWidget* dono, const QString& titulo, const QString& pasta,
                                            const QString& filtro) {
    return servico_.AbrirArquivoNomeado(dono, titulo, pasta, filtro);
}

QString EscutaDialogos::EscolherPasta(QWidget* dono, const QString& titulo) {
    return servico_.EscolherPasta(dono, titulo);
}

std::optional<int> EscutaDialogos::EscolherCor(QWidget* dono, int inicial) {
    return servico_.EscolherCor(dono, inicial);
}

std::optional<QFont> EscutaDialogos::EscolherFonte(QWidget* dono, const QFont& inicial) {
    return servico_.EscolherFonte(dono, inicial);
}
