#pragma once

// How a package's message box reaches the program's one dialog service: packages cannot link the
// program, so the program puts a child of the application object under this name, with an
// invokable `int mostrarMensagem(int icone, QString titulo, QString texto, QString detalhe)` that
// answers the standard button pressed. Both sides use this header; a package calls through
// PedirMensagemPonte only.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QString>

namespace ponte_dialogos {

inline constexpr const char* kNomeObjeto = "MostrarDialogo";
inline constexpr const char* kMetodo = "mostrarMensagem";

enum class Icone : int { Informacao = 1, Aviso = 2, Erro = 3 };

// Asks the program's service; false when there is none (a tool or a test without the program).
inline bool PedirMensagemPonte(Icone icone, const QString& titulo, const QString& texto, const QString& detalhe,
                               int* resposta) {
    QCoreApplication* app = QCoreApplication::instance();
    QObject* servico = app != nullptr ? app->findChild<QObject*>(kNomeObjeto, Qt::FindDirectChildrenOnly) : nullptr;
    if (servico == nullptr)
        return false;
    int r = 0;
    if (!QMetaObject::invokeMethod(servico, kMetodo, Qt::DirectConnection, Q_RETURN_ARG(int, r),
                                   Q_ARG(int, static_cast<int>(icone)), Q_ARG(QString, titulo),
                                   Q_ARG(QString, texto), Q_ARG(QString, detalhe)))
        return false;
    if (resposta != nullptr)
        *resposta = r;
    return true;
}

} // namespace ponte_dialogos
