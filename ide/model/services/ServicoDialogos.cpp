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

QString ServicoDialogos::AbrirArquivo(QWidget*, const QString&, const QString&, const QString&) {
    return QString();
}

QString ServicoDialogos::SalvarArquivo(QWidget*, const QString&, const QString&, const QString&) {
    return QString();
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
    return anterior ? anterior : &padrao;
}

ServicoDialogos& Dialogos() {
    AfirmarNaInterface("Dialogos");
    ServicoDialogos* s = atual.load();
    return s ? *s : padrao;
}

int MostrarDialogo(TipoDialogo tipo, const QString& texto) {
    int resposta = mrOk;
    ChamarNaInterface([&] { resposta = Dialogos().Mostrar(tipo, texto); });
    return resposta;
}
