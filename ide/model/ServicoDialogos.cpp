#include "ServicoDialogos.h"

#include <atomic>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Plain message boxes with the program's captions and buttons; without a widget application
// (tools, tests) nothing can be shown: an error goes to the log and a question answers "Não".
class DialogosPadrao : public ServicoDialogos {
public:
    int Mostrar(int tipo, const QString& texto) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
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
            caixa.setWindowTitle(QStringLiteral("Confirmação"));
            caixa.setIcon(QMessageBox::Question);
            QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
            QPushButton* nao = caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
            caixa.setEscapeButton(nao);
            caixa.exec();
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
std::atomic<ServicoDialogos*> atual{nullptr};

} // namespace

ServicoDialogos* DefinirServicoDialogos(ServicoDialogos* servico) {
    ServicoDialogos* anterior = atual.exchange(servico);
    return anterior ? anterior : &padrao;
}

int MostrarDialogo(int tipo, const QString& texto) {
    ServicoDialogos* s = atual.load();
    return (s ? s : &padrao)->Mostrar(tipo, texto);
}
