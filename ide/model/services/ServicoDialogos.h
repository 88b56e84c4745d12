#pragma once

#include <optional>
#include <vector>

#include <QFont>
#include <QString>

class QWidget;

// Kinds of the modal message box.
enum class TipoDialogo : int { Erro = 0, Aviso = 1, Informacao = 2, Confirmacao = 3 };

// Answers of the message boxes, and the results of the modal forms.
enum RespostaDialogo { mrOk = 1, mrCancelar = 2, mrSim = 6, mrNao = 7 };

// The answer of a confirmation that keeps the user's work, which Enter takes: "Não" where "Sim"
// removes or replaces something, "Sim" where "Não" drops a document's edits. The caller knows.
enum class RespostaSegura { Nao, Sim };

// The one way the program asks the user something modally: message boxes and the file, colour
// and font dialogs. The shell installs the real dialogs at start-up; tests install a scripted
// service. Without one (tools, tests) nothing is shown: a box's text goes to the log and answers
// "OK" ("Não" to a confirmation), the other dialogs answer as cancelled.
class ServicoDialogos {
public:
    virtual ~ServicoDialogos() = default;
    // Answers mrOk, or mrSim / mrNao for a confirmation.
    virtual int Mostrar(TipoDialogo tipo, const QString& texto);
    // A confirmation, told its safe answer. A service that shows no box answers it as Mostrar's
    // confirmation; one that wraps another passes it on whole.
    virtual int Perguntar(const QString& texto, RespostaSegura segura);
    // A file to open or to save; empty when cancelled.
    virtual QString AbrirArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                 const QString& filtro);
    virtual QString SalvarArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                                  const QString& filtro);
    // A file to open, taken as named even where nothing lies at that name now: the caller looks for
    // it (a file a save that did not end moved out) and says why when it cannot be opened. Empty when
    // cancelled. Without a dialog of its own, as AbrirArquivo.
    virtual QString AbrirArquivoNomeado(QWidget* dono, const QString& titulo, const QString& pasta,
                                        const QString& filtro);
    // A folder (the dialog offers to make a new one); empty when cancelled.
    virtual QString EscolherPasta(QWidget* dono, const QString& titulo);
    // A colour (0xBBGGRR, as the settings store it) or a font; nothing when cancelled.
    virtual std::optional<int> EscolherCor(QWidget* dono, int inicial);
    virtual std::optional<QFont> EscolherFonte(QWidget* dono, const QFont& inicial);
};

// Installs a service (not owned; null restores the built-in one) and answers the previous one.
ServicoDialogos* DefinirServicoDialogos(ServicoDialogos* servico);
// On the user-interface thread only (debug builds stop elsewhere); MostrarDialogo goes there itself.
ServicoDialogos& Dialogos();

// The modal message box; a confirmation goes to Perguntar with `segura`. Called from another
// thread, it is shown by the user-interface thread while the caller waits.
int MostrarDialogo(TipoDialogo tipo, const QString& texto, RespostaSegura segura = RespostaSegura::Nao);

// For as long as it lives, the service in place keeps showing every box and dialog, and each box
// shown is noted with its answer: a caller learns what the user was told, or what was answered.
class EscutaDialogos : public ServicoDialogos {
public:
    EscutaDialogos();
    ~EscutaDialogos() override;
    EscutaDialogos(const EscutaDialogos&) = delete;
    EscutaDialogos& operator=(const EscutaDialogos&) = delete;

    int Mostrar(TipoDialogo tipo, const QString& texto) override;
    int Perguntar(const QString& texto, RespostaSegura segura) override;
    QString AbrirArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                         const QString& filtro) override;
    QString SalvarArquivo(QWidget* dono, const QString& titulo, const QString& pasta,
                          const QString& filtro) override;
    QString AbrirArquivoNomeado(QWidget* dono, const QString& titulo, const QString& pasta,
                                const QString& filtro) override;
    QString EscolherPasta(QWidget* dono, const QString& titulo) override;
    std::optional<int> EscolherCor(QWidget* dono, int inicial) override;
    std::optional<QFont> EscolherFonte(QWidget* dono, const QFont& inicial) override;

    struct Caixa {
        TipoDialogo tipo;
        QString texto;
        int resposta;
    };
    std::vector<Caixa> caixas;

private:
    ServicoDialogos& servico_;
    ServicoDialogos* anterior_ = nullptr;
};
