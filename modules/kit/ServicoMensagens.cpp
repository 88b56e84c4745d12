#include "ServicoMensagens.h"

#include <QApplication>
#include <QMessageBox>

namespace kit {

int MostrarMensagem(QWidget* dono, Icone icone, const QString& titulo, const QString& texto,
                    const QString& detalhe) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return QMessageBox::Ok;
    int resposta = QMessageBox::Ok;
    if (ponte_dialogos::PedirMensagemPonte(icone, titulo, texto, detalhe, &resposta))
        return resposta;
    const QMessageBox::Icon i = icone == Icone::Erro    ? QMessageBox::Critical
                                : icone == Icone::Aviso ? QMessageBox::Warning
                                                        : QMessageBox::Information;
    QMessageBox caixa(i, titulo, texto, QMessageBox::Ok, dono);
    if (!detalhe.isEmpty())
        caixa.setInformativeText(detalhe);
    return caixa.exec();
}

} // namespace kit
