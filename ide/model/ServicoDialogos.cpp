/*
 * Sends modal questions to a replaceable service, falling back to built-in Qt dialogs while none
 * is installed. MostrarDialogo moves its call to the application's thread when needed. The file,
 * colour and font dialogs make no such move and run on the calling thread, so they must be called
 * from the user-interface thread.
 */
#include "ServicoDialogos.h"

#include <atomic>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "diagram/TelaQt.h"

namespace {

// Qt aborts when a widget is created without a QApplication, so a core-only application, or none,
// must be detected first.
bool TemWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Plain message boxes with the program's captions and buttons. Without a widget application
// (tools, tests) nothing can be shown: the text goes to the log and a question answers "Não".
class DialogosPadrao : public ServicoDialogos {
public:
    int Mostrar(int tipo, const QString& texto) override {
        if (!TemWidgets()) {
            qWarning("%s", qUtf8Printable(texto));
            return tipo == 3 ? mrNao : mrOk;
        }
        QMessageBox caixa;
        caixa.setText(texto);
        switch (tipo) {
        case 0:
            caixa.setWindowTitle(QStringLiteral("Erro"));
            caixa.setIcon(QMessageBox::Critical);
            break;
        case 1:
            caixa.setWindowTitle(QStringLiteral("Aviso"));
            caixa.setIcon(QMessageBox::Warning);
            break;
        case 3: {
            caixa.setWindowTitle(QString::fromUtf8("Confirmação"));
            caixa.setIcon(QMessageBox::Question);
            QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
            QPushButton* nao = caixa.addButton(QString::fromUtf8("Não"), QMessageBox::NoRole);
            // Escape or closing the box then counts as "Não".
            caixa.setEscapeButton(nao);
            caixa.exec();
            // With custom buttons the result of exec is not a standard answer, so the clicked
            // button is compared instead.
            return caixa.clickedButton() == sim ? mrSim : mrNao;
        }
        default:
            caixa.setWindowTitle(QString::fromUtf8("Informação"));
            caixa.setIcon(QMessageBox::Information);
            break;
        }
        caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        caixa.exec();
        return mrOk;
    }
};

DialogosPadrao padrao;
// Null stands for the built-in service. The pointer is atomic because threads may read it while
// another is installed; the service itself is not owned and must outlive its use.
std::atomic<ServicoDialogos*> atual{nullptr};

} // namespace

QString ServicoDialogos::AbrirArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                      const QString& filtro) {
    return TemWidgets() ? QFileDialog::getOpenFileName(dono, titulo, pasta, filtro) : QString();
}

QString ServicoDialogos::SalvarArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                       const QString& filtro) {
    return TemWidgets() ? QFileDialog::getSaveFileName(dono, titulo, pasta, filtro) : QString();
}

std::optional<int> ServicoDialogos::EscolherCor(QWidget* dono, int inicial) {
    if (!TemWidgets())
        return std::nullopt;
    const QColor c = QColorDialog::getColor(dgr::CorQt(inicial), dono);
    // A cancelled dialog gives an invalid colour.
    return c.isValid() ? std::optional<int>(dgr::CorPlataforma(c)) : std::nullopt;
}

std::optional<QFont> ServicoDialogos::EscolherFonte(QWidget* dono, const QFont& inicial) {
    if (!TemWidgets())
        return std::nullopt;
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, inicial, dono);
    return ok ? std::optional<QFont>(f) : std::nullopt;
}

ServicoDialogos* DefinirServicoDialogos(ServicoDialogos* servico) {
    // The built-in service is answered in place of null, so passing the answer back later restores
    // the earlier state.
    ServicoDialogos* anterior = atual.exchange(servico);
    return anterior ? anterior : &padrao;
}

ServicoDialogos& Dialogos() {
    ServicoDialogos* s = atual.load();
    return s ? *s : padrao;
}

int MostrarDialogo(int tipo, const QString& texto) {
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking call queued to the current thread would wait for itself forever, so the
    // application's own thread asks directly.
    if (!app || QThread::currentThread() == app->thread())
        return Dialogos().Mostrar(tipo, texto);
    int resposta = mrOk;
    // Capturing by reference is sound because the caller waits until the lambda has run. The
    // caller must hold no lock that the user-interface thread needs, or both stop.
    QMetaObject::invokeMethod(
        app, [&] { resposta = Dialogos().Mostrar(tipo, texto); }, Qt::BlockingQueuedConnection);
    return resposta;
}
