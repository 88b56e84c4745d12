#pragma once

// The program as a user runs it: started as main() starts it, over the built installation tree,
// its settings in a scratch home, driven by keys sent to the focused widget, menu and toolbar
// triggers, and answers typed into its own modal windows as they show.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "PastaNoSistema.h"

class QAbstractButton;
class QAction;
class QWidget;
class Projeto;
class TFormDiagramaBase;
class TFormDiagramaExe;
class TMainForm;

namespace jornada {

// Every file of a folder tree copied into another; false on the first failure.
bool CopiarPasta(const QString& de, const QString& para);

// A parameterised row's name from its case's words: every character other than a letter or a
// digit becomes '_'.
std::string NomeDeLinha(std::string texto);

// The texts a window shows (caption, labels, memos), one per line, to find and to report it.
QString TextoDe(const QWidget* w);

// The button of that caption (accelerator marks ignored) inside `w`, or null.
QAbstractButton* BotaoEm(const QWidget* w, const QString& texto);

class Jornada : public ::testing::Test {
protected:
    Jornada();
    ~Jornada() override;
    void TearDown() override;

    // The program started as main() starts it, given these command-line arguments (after the
    // program's name), shown and active.
    TMainForm& Iniciar(const QStringList& argumentos = {});
    // Started on a fresh copy of the sample group in the user's data folder, as the run command
    // starts it; the group file in `grupoAmostra`.
    TMainForm& IniciarNaAmostra();
    // A fresh copy of the sample group in the folder `pasta` (under the work folder when relative);
    // the folder, empty when the copy failed.
    QString CopiaDaAmostra(const QString& pasta);
    // A second program opens that group file (the lock journeys' other program): true when it
    // could take the group's lock.
    static bool OutroAbre(const QString& grupo);
    // The close button of the main window; true when the program ended (the window is gone).
    bool Sair();
    // The program left as a user leaves without saving: up to three questions on the way (a window's
    // "Não", the group's "Não salvar", a box's "OK") answered so; answers not asked for dropped.
    bool DeixarSemSalvar();
    // The program closed, not saving: that many diagrams' "Deseja salvar" answered "Não", then, when
    // `grupo`, the group's "Salvar?" answered "Não salvar".
    void SairSemSalvar(int diagramas, bool grupo);

    // The menu entry at that path of captions ("Arquivo", "Salvar"; accelerator marks and a
    // trailing "..." ignored), or null.
    QAction* Menu(const QStringList& caminho) const;
    // Triggers it as a click does; false when it is missing or disabled.
    bool Clicar(const QStringList& caminho);
    // The toolbar button of that caption or tip, triggered; false when missing or disabled.
    bool Botao(const QString& texto);
    // Its action, or null; a modal window open, only a trigger reaches it (as a shortcut does).
    QAction* AcaoDaBarra(const QString& texto) const;
    // "Compilar" pressed, until the group's build ended; false when the button is missing or
    // disabled, or the build outlasted `ms`.
    bool Compilar(int ms = 120000);
    // Projeto ▸ Novo diagrama on the active project, and the new diagram (the last one with no
    // file yet) opened from the tree; its window, or null.
    TFormDiagramaExe* NovoDiagrama();
    // The editor's zoom box clicked, its text replaced by that percentage typed, Enter.
    void Zoom(TFormDiagramaBase* editor, int zoom);
    // A key (or text) sent to whatever widget has the focus, as the keyboard sends it.
    void Tecla(int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Digitar(const QString& texto);

    // Answers to the modal windows to come, in order: the next modal whose text holds `contem`
    // gets `acao`. A modal that shows with no answer waiting is noted (a failure of the test)
    // and dismissed, so a journey never hangs on a box it did not expect.
    void Responder(const QString& contem, std::function<void(QWidget*)> acao);
    // The button of that caption on the next modal whose text holds `contem`.
    void ResponderBotao(const QString& botao, const QString& contem = {});
    // The next file or folder dialog: the path typed into its name field, then accepted.
    void ResponderArquivo(const QString& caminho);
    // The next "Novo" dialog: a project of that name, an equipment project of that model when
    // `equipamento` is given, else a block project; then Criar, and `depois` if given.
    void ResponderNovoProjeto(const QString& nome, const QString& equipamento = {},
                              std::function<void(QWidget*)> depois = {});
    // The next `vezes` save questions (a group's "Salvar?", a document's "Deseja salvar"), each
    // answered with its not-saving button.
    void ResponderNaoSalvar(int vezes);
    // Turns the event loop until `cond` holds or `ms` pass; answers `cond`.
    bool Esperar(const std::function<bool()>& cond, int ms = 10000);
    // The next box holding `contem` (any when empty), closed with its button `botao`, its text kept
    // in `notadas`.
    void Notar(const QString& botao, const QString& contem = {});
    // Answers still waiting dropped (a question that may or may not come did not).
    void EsquecerRespostas() { respostas_.clear(); }
    // Waits until every answer was given; false (with the ones left) when time ran out.
    ::testing::AssertionResult Respondido(int ms = 10000);
    // Ajuda > Sobre opened and closed: the rows its list of packages and libraries shows.
    QStringList LinhasDoSobre();
    // The group's project of that name, or null.
    Projeto* ProjetoDe(const QString& nome) const;
    // A program folder of this journey's own, made the program's: links to the current one (its
    // settings copied), but `pasta` a folder of links to its packages (copies when `copiar`: packages
    // this test program has not loaded yet) without `pacote`, which the caller makes. That
    // package's path.
    QString ProgramaSem(const QString& pasta, const QString& pacote, bool copiar = false);
    // What the loader of the packages in `pasta` says of `pacote` when it is no loadable one.
    QString MensagemDoCarregador(const QString& pasta, const QString& pacote) const;

    TMainForm* janela() const { return janela_.get(); }
    // Every message of the group's list, one a line.
    QString Mensagens() const;

    QTemporaryDir raiz;      // program folder, home and work folders of this journey
    QString programa;        // the program's folder: links to the installation, library copied
    QString casa;            // HOME, with the user's configuration and data folders
    QString trabalho;        // where the journey's own groups go
    QString grupoAmostra;    // after IniciarNaAmostra
    QStringList inesperados; // texts of modal windows nobody answered
    QStringList notadas;     // texts of the boxes Notar closed

private:
    struct Resposta {
        QString contem;
        std::function<void(QWidget*)> acao;
    };
    void Vigiar();
    // With DRAVIK_JORNADA_CAPTURAS naming a folder: the screen as it shows the window `m`, about
    // to be answered, saved there (a picture per window, named by the process and numbered).
    void Capturar(QWidget* m);
    // A modal window closed as its "Cancelar" or its close button closes it.
    static void Dispensar(QWidget* m);

    std::unique_ptr<TMainForm> janela_;
    std::deque<Resposta> respostas_;
    int programas_ = 0;
    QTimer vigia_;
    QPointer<QWidget> ultimo_;
    QPointer<QWidget> semResposta_;
    int turnosSemResposta_ = 0;
    QList<QPointer<QWidget>>
        emRespostaDe_;     // the windows whose answers run (one may open a window of its own)
    QElapsedTimer parado_; // since an answered window's answer ended
};

// Journeys of a suite each on the machine's disk, on tmpfs and on FUSE (the parameter, one of
// teste::kSistemas), in a folder of their own there (`base`); skipped where that file system cannot
// be had here.
template <class Base> class EmCadaSistema : public Base, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        lugar = std::make_unique<teste::PastaNoSistema>(this->GetParam());
        if (!lugar->Motivo().empty())
            GTEST_SKIP() << lugar->Motivo();
        base = QFile::decodeName(QByteArray::fromStdString(lugar->Pasta().string()));
    }
    std::unique_ptr<teste::PastaNoSistema> lugar;
    QString base;
};

} // namespace jornada
