#pragma once

#include <QObject>
#include <QString>

// Packages cannot link the program, so their message boxes reach `MostrarDialogo` through this
// object: a child of the application object named "MostrarDialogo" whose invokable
// `mostrarMensagem` the packages call by name. Installed once by the program at start-up.
class PonteDialogosPacotes : public QObject {
    Q_OBJECT
public:
    explicit PonteDialogosPacotes(QObject* aplicacao);

    // icone: 1 information, 2 warning, 3 error. Answers the standard button (QMessageBox::Ok).
    Q_INVOKABLE int mostrarMensagem(int icone, const QString& titulo, const QString& texto,
                                    const QString& detalhe);
};

// Creates the bridge under the running application once; answers it (null without application).
PonteDialogosPacotes* InstalarPonteDialogosPacotes();
