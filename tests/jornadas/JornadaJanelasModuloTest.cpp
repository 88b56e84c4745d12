// Module windows behind tabs as a user moves among them: each window the user brings forward builds
// its package's editor once, and what the program does meanwhile (building an editor, opening the
// diagrams to print them, a preview, a question, a closing tab) is no new activation: the program
// comes to rest.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "ApoioShell.h"
#include "Codigo.h"
#include "Jornada.h"
#include "Projeto.h"
#include "ProjetoExe.h"
#include "TFormCodigo.h"
#include "TFormModuloMain.h"
#include "TMainForm.h"

namespace {

// A program that stops answering ends the run with a word, rather than holding it until the test
// runner's own limit.
class VigiaDeTravamento {
public:
    explicit VigiaDeTravamento(int segundos) {
        batida_.setInterval(200);
        QObject::connect(&batida_, &QTimer::timeout, [this] { ++batidas_; });
        batida_.start();
        vigia_ = std::thread([this, segundos] {
            std::unique_lock<std::mutex> trava(m_);
            unsigned ultima = batidas_;
            auto desde = std::chrono::steady_clock::now();
            while (!fim_) {
                cv_.wait_for(trava, std::chrono::milliseconds(500));
                const unsigned agora = batidas_;
                if (agora != ultima) {
                    ultima = agora;
                    desde = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - desde > std::chrono::seconds(segundos)) {
                    std::fprintf(stderr, "the program stopped answering for %d s\n", segundos);
                    std::fflush(stderr);
                    std::_Exit(3);
                }
            }
        });
    }
    ~VigiaDeTravamento() {
        {
            std::lock_guard<std::mutex> trava(m_);
            fim_ = true;
        }
        cv_.notify_all();
        vigia_.join();
    }

private:
    QTimer batida_;
    std::atomic<unsigned> batidas_{0};
    std::mutex m_;
    std::condition_variable cv_;
    bool fim_ = false;
    std::thread vigia_;
};

struct JanelasModulo : jornada::Jornada {
    QTabBar* Abas() const { return janela()->MDI->findChild<QTabBar*>(); }
    int Aba(const QString& titulo) const {
        QTabBar* abas = Abas();
        for (int i = 0; abas && i < abas->count(); ++i)
            if (abas->tabText(i).remove(u'&').startsWith(titulo))
                return i;
        return -1;
    }
    // The tab of that caption clicked with the mouse.
    bool ClicarAba(const QString& titulo) {
        const int i = Aba(titulo);
        if (i < 0)
            return false;
        QTest::mouseClick(Abas(), Qt::LeftButton, {}, Abas()->tabRect(i).center());
        return true;
    }
    // The close box of the tab of that caption clicked.
    bool FecharAba(const QString& titulo) {
        const int i = Aba(titulo);
        if (i < 0)
            return false;
        QWidget* caixa = Abas()->tabButton(i, QTabBar::RightSide);
        caixa = caixa ? caixa : Abas()->tabButton(i, QTabBar::LeftSide);
        if (!caixa)
            return false;
        QTest::mouseClick(caixa, Qt::LeftButton);
        return true;
    }
    TFormModuloMain* Modulo(const QString& titulo) const {
        for (QMdiSubWindow* s : janela()->MDI->subWindowList())
            if (auto* m = dynamic_cast<TFormModuloMain*>(s); m && m->windowTitle() == titulo)
                return m;
        return nullptr;
    }
    // The module window of the tree's node brought forward, once its package's editor stands.
    TFormModuloMain* AbrirModulo(const QString& no) {
        if (!jornada::AbrirNaArvore(*janela(), no))
            return nullptr;
        auto* m = dynamic_cast<TFormModuloMain*>(janela()->MDI->activeSubWindow());
        if (!m || !Esperar([m] { return m->GetEditor() != nullptr; }, 5000))
            return nullptr;
        return m;
    }
    // The module windows' editors built while the events turn for `ms`, by window title. A window
    // settled builds none.
    std::map<QString, int> Reconstrucoes(int ms) {
        std::map<QString, QPointer<QWidget>> editores;
        std::map<QString, int> novos;
        const auto olhar = [&] {
            for (QMdiSubWindow* s : janela()->MDI->subWindowList())
                if (auto* m = dynamic_cast<TFormModuloMain*>(s)) {
                    auto [e, primeira] = editores.try_emplace(m->windowTitle(), m->GetEditor());
                    if (!primeira && (e->second.isNull() || e->second != m->GetEditor())) {
                        ++novos[m->windowTitle()];
                        e->second = m->GetEditor();
                    }
                }
        };
        olhar();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            olhar();
        }
        return novos;
    }
    // After something that may bring a module window forward: that window alone builds its editor,
    // once at most; then the program rests.
    void EmRepouso(const char* depois) {
        const std::map<QString, int> r = Reconstrucoes(1500);
        const auto* frente = dynamic_cast<TFormModuloMain*>(janela()->MDI->currentSubWindow());
        EXPECT_TRUE(r.empty() || (frente && r == std::map<QString, int>{{frente->windowTitle(), 1}}))
            << depois << ":\n"
            << Texto(r);
        EXPECT_EQ(Texto(Reconstrucoes(2000)), "") << depois;
    }
    static std::string Texto(const std::map<QString, int>& r) {
        std::string s;
        for (const auto& [titulo, n] : r)
            s += titulo.toStdString() + ": " + std::to_string(n) + "\n";
        return s;
    }
};

const QString kModbus = QStringLiteral("Propriedades Modbus mestre");
const QString kTags = QStringLiteral("Propriedades TAGs");
const QString kExpansoes = QString::fromUtf8("Propriedades Expansões");

TEST_F(JanelasModulo, ActivatedInTurnEditedPrintedAndATabClosedTheProgramComesToRest) {
    VigiaDeTravamento vigia(60);
    IniciarNaAmostra();
    ASSERT_NE(NovoDiagrama(), nullptr);
    for (const char* no : {"Modbus mestre", "TAGs", "Expansões"})
        ASSERT_NE(AbrirModulo(QString::fromUtf8(no)), nullptr) << no;
    EmRepouso("right after opening");

    // The user brings each module window forward in turn: each builds its editor once.
    for (const QString& titulo : {kModbus, kTags, kExpansoes}) {
        ASSERT_TRUE(ClicarAba(titulo)) << titulo.toStdString();
        EXPECT_EQ(Texto(Reconstrucoes(1500)), titulo.toStdString() + ": 1\n");
    }

    // Slot 1 gets the first unit model.
    TFormModuloMain* expansoes = Modulo(kExpansoes);
    ASSERT_NE(expansoes, nullptr);
    auto* slot = expansoes->GetEditor()->findChild<QComboBox*>(QStringLiteral("comboExp1"));
    ASSERT_NE(slot, nullptr);
    slot->setFocus();
    Tecla(Qt::Key_Down);
    EXPECT_EQ(slot->currentText(), "Pelin-IO");
    EXPECT_TRUE(expansoes->GetProjeto()->GetModificado());
    EmRepouso("after the edit");

    // Every diagram of the project in its preview, each closed by the user.
    Projeto* climatizacao = ProjetoDe(QStringLiteral("Climatizacao"));
    ASSERT_NE(climatizacao, nullptr);
    for (int i = 0; i < climatizacao->GetNumDiagramas(); ++i)
        Responder(QString(), [](QWidget* m) {
            EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(m), nullptr) << jornada::TextoDe(m).toStdString();
            m->close();
        });
    ASSERT_TRUE(Clicar({"Arquivo", "Imprimir tudo"}));
    ASSERT_TRUE(Respondido());
    EmRepouso("after the print preview");
    // The main window back in front, as a window manager gives it back (the offscreen platform
    // does not).
    janela()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela()));

    // An equipment project's code closes with no question; its edit stays with the project.
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Calculos")));
    auto* calculos = dynamic_cast<TFormCodigo*>(jornada::JanelaAtiva(*janela()));
    ASSERT_NE(calculos, nullptr);
    Codigo* codigoCalculos = calculos->GetCodigo();
    calculos->seCodigo->setFocus();
    Digitar(QStringLiteral("; revisto"));
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(FecharAba(QStringLiteral("Calculos")));
    EXPECT_TRUE(Esperar([this] { return Aba(QStringLiteral("Calculos")) < 0; }, 5000));
    EXPECT_TRUE(codigoCalculos->GetModificado());
    EmRepouso("after Calculos' tab closed");

    // A block project's code asks on closing its tab; the question is answered.
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("exec")));
    auto* exec = dynamic_cast<TFormCodigo*>(jornada::JanelaAtiva(*janela()));
    ASSERT_NE(exec, nullptr);
    exec->seCodigo->setFocus();
    Digitar(QStringLiteral("; revisto"));
    Tecla(Qt::Key_Return);
    ResponderBotao(QString::fromUtf8("Não"), QString::fromUtf8("Deseja salvar as alterações?"));
    ASSERT_TRUE(FecharAba(QStringLiteral("exec")));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(Esperar([this] { return Aba(QStringLiteral("exec")) < 0; }, 5000));
    EmRepouso("after the question");

    // Still the user's: a module window brought forward builds its editor anew, with the edit.
    ASSERT_TRUE(ClicarAba(kExpansoes));
    EXPECT_EQ(Texto(Reconstrucoes(1500)), kExpansoes.toStdString() + ": 1\n");
    slot = expansoes->GetEditor()->findChild<QComboBox*>(QStringLiteral("comboExp1"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->currentText(), "Pelin-IO");
    SairSemSalvar(1, true);
}

// The payload repository's page through the program: an entry too large to be a payload (16 MiB
// and 17 bytes) is listed and said, by its name and why, in place of its text and at "Alterar...",
// which opens no edit of it, however its box is answered; its file is the same after every answer.
TEST_F(JanelasModulo, APayloadTooLargeToShowIsSaidAndKept) {
    IniciarNaAmostra();
    const QString arquivo = casa + QStringLiteral("/.local/share/Dravik/grande.payload");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"grande\": 1}\r\n");
        ASSERT_TRUE(f.resize(16777233));
    }
    const auto md5 = [&arquivo] {
        QFile f(arquivo);
        QCryptographicHash h(QCryptographicHash::Md5);
        return f.open(QIODevice::ReadOnly) && h.addData(&f) ? h.result().toHex().toStdString()
                                                            : std::string();
    };
    const std::string antes = md5();
    std::cout << "grande.payload: " << QFileInfo(arquivo).size() << " bytes, md5 " << antes << '\n';

    TFormModuloMain* tags = AbrirModulo(QStringLiteral("TAGs"));
    ASSERT_NE(tags, nullptr);
    QWidget* editor = tags->GetEditor();
    auto* paginas = editor->findChild<QTabWidget*>();
    ASSERT_NE(paginas, nullptr);
    QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(1).center());
    auto* lista = editor->findChild<QListWidget*>(QStringLiteral("listaPayloads"));
    auto* motivo = editor->findChild<QLabel*>(QStringLiteral("motivoPayload"));
    auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("payloadData"));
    auto* alterar = editor->findChild<QPushButton*>(QStringLiteral("btnAlterar"));
    ASSERT_TRUE(lista && motivo && memo && alterar);
    ASSERT_NE(lista->currentItem(), nullptr);
    EXPECT_EQ(lista->currentItem()->text(), "grande");
    const QString dito = QString::fromUtf8("O payload 'grande' não pôde ser lido: O arquivo '%1' excede o "
                                           "tamanho máximo de 16777216 bytes.")
                             .arg(arquivo);
    EXPECT_TRUE(motivo->isVisible());
    EXPECT_EQ(motivo->text(), dito);
    EXPECT_EQ(memo->toPlainText(), "");
    EXPECT_EQ(md5(), antes);

    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        Responder(dito, [escape](QWidget* m) {
            if (escape) {
                TeclaNoFoco(m, Qt::Key_Escape);
                return;
            }
            QAbstractButton* ok = jornada::BotaoEm(m, QStringLiteral("OK"));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QTest::mouseClick(alterar, Qt::LeftButton);
        EXPECT_TRUE(Respondido());
        // A dialog nobody expected ("Alterar PAYLOAD") would be noted here.
        EXPECT_EQ(inesperados, QStringList());
        EXPECT_EQ(md5(), antes);
        EXPECT_EQ(motivo->text(), dito);
    }
    EXPECT_TRUE(Sair());
    EXPECT_EQ(md5(), antes);
}

} // namespace
