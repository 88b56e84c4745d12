#include "Jornada.h"

#include <cctype>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "Acoes.h"
#include "AplicacaoTeste.h"
#include "Caminhos.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "ListaMensagens.h"
#include "OutroPrograma.h"
#include "Partida.h"
#include "Projeto.h"
#include "TFormDiagramaExe.h"
#include "TFormNovoProjeto.h"
#include "TFormSobre.h"
#include "TMainForm.h"
#include "Textos.h"

namespace jornada {

namespace {

const QString kDist = QStringLiteral(DRAVIK_DIST_DIR);

// A caption as the user reads it: no accelerator mark, no trailing "...".
QString Legivel(QString s) {
    s.remove(u'&');
    if (s.endsWith(QStringLiteral("...")))
        s.chop(3);
    if (s.endsWith(QChar(0x2026)))
        s.chop(1);
    return s.trimmed();
}

// The program folder of this test program, made once: links to the installation's packages and
// data, the library copied (installing a block writes into it) and no settings files (the
// program's defaults are what the installation holds). Nothing a journey does reaches the build.
// A folder of its own, gone when the test program ends: a folder named after the process id would
// meet the leftovers of an earlier run once the id comes round again.
QString PastaProgramaJornadas() {
    static QTemporaryDir base(QDir::tempPath() + QStringLiteral("/dravik-jornadas-XXXXXX"));
    static const QString pasta = [&] {
        const QString p = base.path() + QStringLiteral("/programa");
        QDir().mkpath(p);
        for (const QString& e : QDir(kDist).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
            if (e.compare(QStringLiteral("Biblioteca"), Qt::CaseInsensitive) == 0)
                EXPECT_TRUE(CopiarPasta(kDist + u'/' + e, p + u'/' + e));
            else if (e.endsWith(QStringLiteral(".ini")) || e.endsWith(QStringLiteral(".dvcon")))
                EXPECT_TRUE(QFile::copy(kDist + u'/' + e, p + u'/' + e));
            else
                QFile::link(kDist + u'/' + e, p + u'/' + e);
        }
        return p;
    }();
    return pasta;
}

} // namespace

bool CopiarPasta(const QString& de, const QString& para) {
    QDir().mkpath(para);
    QDirIterator it(de, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString destino = para + u'/' + QDir(de).relativeFilePath(f);
        QDir().mkpath(QFileInfo(destino).absolutePath());
        // Other tests build library blocks in the installation tree meanwhile: a file that went
        // between the listing and the copy was one of their scratch files.
        if (!QFile::copy(f, destino) && QFile::exists(f))
            return false;
    }
    return true;
}

std::string NomeDeLinha(std::string texto) {
    for (char& c : texto)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return texto;
}

QString TextoDe(const QWidget* w) {
    QStringList partes{w->windowTitle()};
    for (const QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            partes << l->text();
    for (const QPlainTextEdit* m : w->findChildren<QPlainTextEdit*>())
        partes << m->toPlainText();
    return partes.join(u'\n');
}

QAbstractButton* BotaoEm(const QWidget* w, const QString& texto) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && Legivel(b->text()) == Legivel(texto))
            return b;
    return nullptr;
}

Jornada::Jornada() {
    teste::AplicacaoTeste();
    programa = PastaProgramaJornadas();
    casa = raiz.path() + QStringLiteral("/casa");
    trabalho = raiz.path() + QStringLiteral("/trabalho");
    QDir().mkpath(casa);
    QDir().mkpath(trabalho);
    qputenv("HOME", casa.toUtf8());
    qputenv("XDG_CONFIG_HOME", (casa + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (casa + QStringLiteral("/.local/share")).toUtf8());
    qputenv("LOCALAPPDATA", (casa + QStringLiteral("/.local/share")).toUtf8());
    // The package probe's verdicts on the installation's packages, shared by all journeys (each
    // would probe every package at its start); a damaged copy is a file of its own, judged anew.
    qputenv("XDG_CACHE_HOME",
            (QCoreApplication::applicationDirPath() + QStringLiteral("/cache-jornadas")).toUtf8());
    // The one difference from the installed program: this test program is not in its folder.
    DefinirPastaPrograma(programa);
    vigia_.setInterval(5);
    QObject::connect(&vigia_, &QTimer::timeout, [this] { Vigiar(); });
    vigia_.start();
}

Jornada::~Jornada() {
    vigia_.stop();
    DefinirPastaPrograma(QString());
}

void Jornada::TearDown() {
    // A window left open is closed as the program closes it at exit, with any box it raises noted.
    janela_.reset();
    EXPECT_TRUE(inesperados.isEmpty()) << "modal windows nobody answered:\n"
                                       << inesperados.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(respostas_.empty()) << respostas_.size() << " answers never asked for, the first for \""
                                    << respostas_.front().contem.toStdString() << '"';
}

TMainForm& Jornada::Iniciar(const QStringList& argumentos) {
    PrepararPrograma();
    janela_ = AbrirJanelaPrincipal(QStringList{QStringLiteral("Dravik")} + argumentos);
    janela_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela_.get()));
    return *janela_;
}

TMainForm& Jornada::IniciarNaAmostra() {
    grupoAmostra = CopiaDaAmostra(casa + QStringLiteral("/.local/share/Dravik/Amostra")) +
                   QStringLiteral("/Amostra.dvgrupo");
    return Iniciar({grupoAmostra});
}

QString Jornada::CopiaDaAmostra(const QString& pasta) {
    const QString destino = QDir(trabalho).filePath(pasta);
    const bool copiada = CopiarPasta(kDist + QStringLiteral("/Amostras/Amostra"), destino);
    EXPECT_TRUE(copiada) << destino.toStdString();
    return copiada ? destino : QString();
}

bool Jornada::OutroAbre(const QString& grupo) {
    return teste::OutroProgramaAbre(grupo, QStringLiteral("TravasOutroPrograma.DISABLED_TravaOGrupo"));
}

bool Jornada::Sair() {
    if (!janela_)
        return true;
    janela_->close();
    if (janela_->isVisible())
        return false;
    janela_.reset();
    return true;
}

void Jornada::SairSemSalvar(int diagramas, bool grupo) {
    for (int i = 0; i < diagramas; ++i)
        ResponderBotao(QString::fromUtf8("Não"), QStringLiteral("Deseja salvar"));
    if (grupo)
        ResponderBotao(QString::fromUtf8("Não salvar"), QStringLiteral("Salvar?"));
    EXPECT_TRUE(Sair());
    EXPECT_TRUE(Respondido());
}

bool Jornada::Compilar(int ms) {
    return Botao(QStringLiteral("Compilar")) &&
           Esperar([this] { return !janela_->GetGrupo()->GetCompilando(); }, ms);
}

TFormDiagramaExe* Jornada::NovoDiagrama() {
    if (!Clicar({"Projeto", "Novo diagrama"}))
        return nullptr;
    const Projeto* p = janela_->GetGrupo()->GetProjetoAtivo();
    for (int i = p ? p->GetNumDiagramas() - 1 : -1; i >= 0; --i)
        if (p->GetDiagrama(i)->GetArquivo().isEmpty())
            return AbrirDiagrama(*janela_, p->GetDiagrama(i)->GetNome());
    return nullptr;
}

void Jornada::Zoom(TFormDiagramaBase* editor, int zoom) {
    QLineEdit* caixa = editor->cboxZoom->lineEdit();
    QTest::mouseClick(caixa, Qt::LeftButton);
    caixa->selectAll();
    Digitar(QString::number(zoom));
    Tecla(Qt::Key_Return);
}

QAction* Jornada::Menu(const QStringList& caminho) const {
    if (!janela_ || caminho.isEmpty())
        return nullptr;
    // The window's menu bar sits above its tabbed tool bar, in its menu widget.
    const auto* barra = janela_->findChild<QMenuBar*>();
    if (!barra)
        return nullptr;
    QList<QAction*> acoes = barra->actions();
    for (int i = 0; i < caminho.size(); ++i) {
        QAction* achada = nullptr;
        for (QAction* a : acoes)
            if (Legivel(a->text()) == Legivel(caminho.at(i))) {
                achada = a;
                break;
            }
        if (!achada)
            return nullptr;
        if (i + 1 == caminho.size())
            return achada;
        if (!achada->menu())
            return nullptr;
        acoes = achada->menu()->actions();
    }
    return nullptr;
}

bool Jornada::Clicar(const QStringList& caminho) {
    QAction* a = Menu(caminho);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    // An entry that closes the program leaves no window behind.
    if (janela_ && !janela_->isVisible())
        janela_.reset();
    return true;
}

QAction* Jornada::AcaoDaBarra(const QString& texto) const {
    for (QToolBar* b : janela_->findChildren<QToolBar*>())
        for (QAction* a : b->actions())
            if (Legivel(a->text()) == Legivel(texto) || Legivel(a->toolTip()) == Legivel(texto))
                return a;
    return nullptr;
}

bool Jornada::Botao(const QString& texto) {
    QAction* a = AcaoDaBarra(texto);
    if (!a || !a->isEnabled())
        return false;
    for (QObject* o : a->associatedObjects())
        if (auto* b = qobject_cast<QToolBar*>(o))
            if (QWidget* w = b->widgetForAction(a); w && w->isVisible()) {
                QTest::mouseClick(w, Qt::LeftButton);
                return true;
            }
    a->trigger();
    return true;
}

void Jornada::Tecla(int tecla, Qt::KeyboardModifiers mods) {
    QWidget* alvo = QApplication::focusWidget();
    if (!alvo)
        alvo = QApplication::activeWindow() ? QApplication::activeWindow() : janela_.get();
    QTest::keyClick(alvo, static_cast<Qt::Key>(tecla), mods);
}

void Jornada::Digitar(const QString& texto) {
    QWidget* alvo = QApplication::focusWidget();
    if (!alvo)
        alvo = janela_.get();
    QTest::keyClicks(alvo, texto);
}

void Jornada::Responder(const QString& contem, std::function<void(QWidget*)> acao) {
    respostas_.push_back({contem, std::move(acao)});
}

void Jornada::ResponderNovoProjeto(const QString& nome, const QString& equipamento,
                                   std::function<void(QWidget*)> depois) {
    Responder(QStringLiteral("Novo"), [nome, equipamento, depois](QWidget* m) {
        auto* d = dynamic_cast<TFormNovoProjeto*>(m);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(equipamento.isEmpty() ? d->pBloco : d->pExe, Qt::LeftButton);
        d->edNome->setFocus();
        QTest::keyClicks(d->edNome, nome);
        if (!equipamento.isEmpty())
            d->cboxEquips->setCurrentIndex(d->cboxEquips->findText(equipamento));
        QTest::mouseClick(d->btCriar, Qt::LeftButton);
        if (depois)
            depois(m);
    });
}

bool Jornada::DeixarSemSalvar() {
    for (int i = 0; i < 3; ++i)
        Responder(QString(), [](QWidget* m) {
            for (const char* b : {"Não salvar", "Não", "OK"})
                if (jornada::BotaoEm(m, QString::fromUtf8(b))) {
                    jornada::ClicarBotao(m, QString::fromUtf8(b));
                    return;
                }
        });
    const bool saiu = Sair();
    EsquecerRespostas();
    return saiu;
}

void Jornada::ResponderNaoSalvar(int vezes) {
    for (int i = 0; i < vezes; ++i)
        Responder(QStringLiteral("alvar"), [](QWidget* m) {
            QAbstractButton* b = jornada::BotaoEm(m, QString::fromUtf8("Não salvar"));
            b = b ? b : jornada::BotaoEm(m, QString::fromUtf8("Não"));
            ASSERT_TRUE(b);
            b->click();
        });
}

void Jornada::ResponderBotao(const QString& botao, const QString& contem) {
    Responder(contem, [botao](QWidget* m) {
        QAbstractButton* b = jornada::BotaoEm(m, botao);
        if (!b) {
            ADD_FAILURE() << "no button \"" << botao.toStdString() << "\" on:\n" << TextoDe(m).toStdString();
            if (auto* d = qobject_cast<QDialog*>(m))
                d->done(QDialog::Rejected);
            return;
        }
        jornada::Clicar(b);
    });
}

void Jornada::ResponderArquivo(const QString& caminho) {
    Responder(QString(), [caminho](QWidget* m) {
        auto* d = qobject_cast<QFileDialog*>(m);
        if (!d) {
            ADD_FAILURE() << "a file dialog was expected, not:\n" << TextoDe(m).toStdString();
            if (auto* q = qobject_cast<QDialog*>(m))
                q->done(QDialog::Rejected);
            return;
        }
        auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nome) {
            ADD_FAILURE() << "the file dialog has no name field";
            d->reject();
            return;
        }
        // The name field's completion list opens whenever the folder it lists is read, takes the
        // Enter key and swallows the click outside it: the journey types whole paths and needs none.
        nome->setCompleter(nullptr);
        while (QWidget* lista = QApplication::activePopupWidget())
            lista->close();
        nome->setFocus();
        nome->selectAll();
        QTest::keyClicks(nome, caminho);
        auto* botoes = d->findChild<QDialogButtonBox*>();
        QPushButton* aceitar = nullptr;
        for (QAbstractButton* b : botoes ? botoes->buttons() : QList<QAbstractButton*>())
            if (botoes->buttonRole(b) == QDialogButtonBox::AcceptRole)
                aceitar = qobject_cast<QPushButton*>(b);
        if (aceitar && aceitar->isEnabled())
            jornada::Clicar(aceitar);
        else
            QTest::keyClick(nome, Qt::Key_Return);
        // A path the dialog does not take (it went into a folder instead, or the name is refused)
        // leaves it open: said and given up, never waited on.
        if (d->isVisible()) {
            ADD_FAILURE() << "the file dialog did not take \"" << caminho.toStdString() << "\"";
            d->reject();
        }
    });
}

void Jornada::Vigiar() {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || !m->isVisible()) {
        turnosSemResposta_ = 0;
        return;
    }
    if (m == ultimo_) {
        // Answered, its answer done, and still there: a window that ignores its answer is noted
        // and dismissed after a while rather than hanging the journey. Only its own answer running
        // holds it: one of a window below it (the file dialog whose accept opened it) does not.
        turnosSemResposta_ = 0;
        if (emRespostaDe_.contains(m) || !parado_.isValid()) {
            parado_.start();
            return;
        }
        if (parado_.elapsed() < 10000)
            return;
        inesperados << QStringLiteral("still open after its answer:\n") + TextoDe(m);
        parado_.invalidate();
        Dispensar(m);
        return;
    }
    parado_.invalidate();
    if (!respostas_.empty()) {
        const Resposta& r = respostas_.front();
        if (r.contem.isEmpty() || TextoDe(m).contains(r.contem)) {
            auto acao = std::move(respostas_.front().acao);
            respostas_.pop_front();
            ultimo_ = m;
            turnosSemResposta_ = 0;
            // Run from a timer of its own: an answer that opens another modal window (a button of
            // a dialog) must leave this watch free to answer that one too.
            QTimer::singleShot(0, m, [this, acao = std::move(acao), m] {
                emRespostaDe_.push_back(m);
                Capturar(m);
                acao(m);
                emRespostaDe_.removeLast();
            });
            return;
        }
    }
    // Some windows take a moment to fill in their texts; a box still unmatched after a second
    // is one the journey did not expect.
    if (semResposta_ != m) {
        semResposta_ = m;
        turnosSemResposta_ = 0;
    }
    if (++turnosSemResposta_ < 200)
        return;
    inesperados << TextoDe(m);
    ultimo_ = m;
    Dispensar(m);
}

void Jornada::Capturar(QWidget* m) {
    static const QString pasta = qEnvironmentVariable("DRAVIK_JORNADA_CAPTURAS");
    static int n = 0;
    if (pasta.isEmpty() || !m->screen())
        return;
    // What the screen shows once the window is painted there, before it is answered.
    QTest::qWait(300);
    if (m->isVisible())
        m->screen()->grabWindow(0).save(QStringLiteral("%1/%2-%3.png")
                                            .arg(pasta)
                                            .arg(QCoreApplication::applicationPid())
                                            .arg(n++, 3, 10, QChar(u'0')));
}

void Jornada::Dispensar(QWidget* m) {
    if (QAbstractButton* b = jornada::BotaoEm(m, QStringLiteral("Cancelar")))
        b->click();
    else if (auto* d = qobject_cast<QDialog*>(m))
        d->done(QDialog::Rejected);
    else
        m->close();
}

bool Jornada::Esperar(const std::function<bool()>& cond, int ms) {
    return QTest::qWaitFor(cond, ms);
}

Projeto* Jornada::ProjetoDe(const QString& nome) const {
    const GrupoJanela* g = janela()->GetGrupo();
    for (int i = 0; g && i < g->GetNumProjetos(); ++i)
        if (g->GetProjeto(i)->GetNome() == nome)
            return g->GetProjeto(i);
    return nullptr;
}

void Jornada::Notar(const QString& botao, const QString& contem) {
    Responder(contem, [this, botao](QWidget* m) {
        notadas << TextoDe(m);
        ClicarBotao(m, botao);
    });
}

QString Jornada::ProgramaSem(const QString& pasta, const QString& pacote, bool copiar) {
    const QString base = programa;
    const QString novo = raiz.path() + QStringLiteral("/programa%1").arg(++programas_);
    EXPECT_TRUE(QDir().mkpath(novo + u'/' + pasta));
    for (const QFileInfo& e :
         QDir(base).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (e.fileName() == pasta)
            continue;
        const QString destino = novo + u'/' + e.fileName();
        const bool configuracao =
            e.fileName().endsWith(QStringLiteral(".ini")) || e.fileName().endsWith(QStringLiteral(".dvcon"));
        EXPECT_TRUE(configuracao ? QFile::copy(e.absoluteFilePath(), destino)
                                 : QFile::link(e.absoluteFilePath(), destino));
    }
    for (const QFileInfo& a : QDir(base + u'/' + pasta).entryInfoList(QDir::Files)) {
        const QString destino = novo + u'/' + pasta + u'/' + a.fileName();
        if (a.fileName() != pacote) {
            EXPECT_TRUE(copiar ? QFile::copy(a.absoluteFilePath(), destino)
                               : QFile::link(a.absoluteFilePath(), destino));
        }
    }
    programa = novo;
    DefinirPastaPrograma(novo);
    return novo + u'/' + pasta + u'/' + pacote;
}

QString Jornada::MensagemDoCarregador(const QString& pasta, const QString& pacote) const {
    if (pasta == QLatin1String("Interfaces"))
        return TextoF(textos::kNaoFoiPossivelCarregar, {pacote});
    if (pasta == QLatin1String("Modulos"))
        return TextoF(
            textos::kModuloNaoCarregado,
            {QDir::toNativeSeparators(programa + QStringLiteral("/Modulos")) + QDir::separator(), pacote});
    return Texto(textos::kErroCarregarModuloEquip) + pacote;
}

QStringList Jornada::LinhasDoSobre() {
    QStringList linhas;
    Responder(QStringLiteral("Sobre"), [&linhas](QWidget* m) {
        if (auto* sobre = dynamic_cast<TFormSobre*>(m))
            for (int i = 0; i < sobre->vt->topLevelItemCount(); ++i)
                linhas << sobre->vt->topLevelItem(i)->text(0);
        m->close();
    });
    EXPECT_TRUE(Clicar({"Ajuda", "Sobre"}));
    EXPECT_TRUE(Respondido());
    return linhas;
}

::testing::AssertionResult Jornada::Respondido(int ms) {
    if (Esperar([this] { return respostas_.empty(); }, ms))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << respostas_.size() << " answers still waiting, the first for \""
                                         << respostas_.front().contem.toStdString() << '"';
}

QString Jornada::Mensagens() const {
    QStringList r;
    if (ListaMensagens* m = janela()->GetGrupo() ? janela()->GetGrupo()->GetMensagens() : nullptr)
        for (int i = 0; i < m->Quantidade(); ++i)
            r << m->GetMensagem(i).texto;
    return r.join(u'\n');
}

} // namespace jornada
