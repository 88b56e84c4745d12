#pragma once

#include <QObject>
#include <QString>

// Packages cannot link the program, so their message boxes reach `MostrarDialogo` through this
// object: a child of the application object under the contract's name, whose invokable the
// packages call by the contract's method name. Installed once by the program at start-up.
class PonteDialogosPacotes : public QObject {
    Q_OBJECT
public:
    explicit PonteDialogosPacotes(QObject* aplicacao);

    // icone as ponte_dialogos::Icone. Answers the standard button pressed: always "OK".
    Q_INVOKABLE int mostrarMensagem(int icone, const QString& titulo, const QString& texto,
                                    const QString& detalhe);
};

// Creates the bridge under the running application once; answers it (null without application).
PonteDialogosPacotes* InstalarPonteDialogosPacotes();
