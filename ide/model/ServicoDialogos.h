#pragma once

#include <optional>

#include <QFont>
#include <QString>

class QWidget;

// The one way the program asks the user something modally: message boxes and the file, colour
// and font dialogs. The shell installs the real dialogs; tests install a scripted service that
// records the questions and gives the answers.
class ServicoDialogos {
public:
    virtual ~ServicoDialogos() = default;
    // tipo 0 error, 1 warning, 2 information, 3 yes/no; answers 1 for "OK", 6 "Sim", 7 "Não".
    virtual int Mostrar(int tipo, const QString& texto) = 0;
    // A file to open or to save; empty when cancelled.
    virtual QString AbrirArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                 const QString& filtro);
    virtual QString SalvarArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                  const QString& filtro);
    // A colour (0xBBGGRR, as the settings store it) or a font; nothing when cancelled.
    virtual std::optional<int> EscolherCor(QWidget* dono, int inicial);
    virtual std::optional<QFont> EscolherFonte(QWidget* dono, const QFont& inicial);
};

// Installs a service (not owned; null restores the built-in one) and answers the previous one.
ServicoDialogos* DefinirServicoDialogos(ServicoDialogos* servico);
ServicoDialogos& Dialogos();

// Answers of the message boxes, and the results of the modal forms.
enum RespostaDialogo { mrOk = 1, mrCancelar = 2, mrSim = 6, mrNao = 7 };

// The modal message box. Called from another thread, it is shown by the user-interface thread
// while the caller waits.
int MostrarDialogo(int tipo, const QString& texto);
