/*
 * Shows a message and answers the button pressed, asking the program's dialog service first and
 * falling back to a plain Qt message box. Without a QApplication it answers OK at once, so callers
 * need no check of their own.
 */
#include "ServicoMensagens.h"

#include <QApplication>
#include <QMessageBox>

namespace equip::dialogo {

int MostrarMensagem(QWidget* dono, Icone icone, const std::string& titulo, const std::string& texto,
                    const std::string& detalhe) {
    // No graphical application (a tool or test without one): nobody to tell.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return QMessageBox::Ok;
    const QString t = QString::fromStdString(titulo);
    const QString m = QString::fromStdString(texto);
    const QString d = QString::fromStdString(detalhe);
    int resposta = QMessageBox::Ok;
    // True means the service took the message and left its answer in resposta. The box below is
    // built just on false, so the user is not told twice.
    if (ponte_dialogos::PedirMensagemPonte(icone, t, m, d, &resposta))
        return resposta;
    const QMessageBox::Icon i = icone == Icone::Erro    ? QMessageBox::Critical
                                : icone == Icone::Aviso ? QMessageBox::Warning
                                                        : QMessageBox::Information;
    QMessageBox caixa(i, t, m, QMessageBox::Ok, dono);
    if (!d.isEmpty())
        caixa.setInformativeText(d);
    return caixa.exec();
}

} // namespace equip::dialogo
