#pragma once

#include <QString>

// The one way the program shows a modal message box. The shell installs the real boxes; tests
// install a scripted service that records the texts and gives the answers.
class ServicoDialogos {
public:
    virtual ~ServicoDialogos() = default;
    // tipo 0 error, 1 warning, 2 information, 3 yes/no; answers 1 for "OK", 6 "Sim", 7 "Não".
    virtual int Mostrar(int tipo, const QString& texto) = 0;
};

// Installs a service (not owned; null restores the built-in one) and answers the previous one.
ServicoDialogos* DefinirServicoDialogos(ServicoDialogos* servico);

enum RespostaDialogo { mrOk = 1, mrSim = 6, mrNao = 7 };

// The modal message box. Must run on the user-interface thread.
int MostrarDialogo(int tipo, const QString& texto);
