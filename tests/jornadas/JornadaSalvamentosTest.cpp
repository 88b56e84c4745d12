// What a save puts on disk besides the bytes: another program's change to a document, made while
// the save writes it, stays and is said once; a renamed document or project file keeps the mode its
// old file had, and a save-as over an older copy gives each file its source's; and a lock that
// cannot be made is said with the system's reason.

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "Ajudantes.h"
#include "ArquivoComum.h"
#include "Codigo.h"
#include "DiscoProprio.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "MotivoSistema.h"
#include "Projeto.h"
#include "TFormCodigo.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using Salvamentos = jornada::Jornada;

constexpr char kDeOutroPrograma[] = "; escrito por outro programa\n";

// Another program rewrites Calculos.dvasm in place the moment the writer has looked at it for
// the last time, once.
void OutroProgramaReescreve(const std::filesystem::path& destino) {
    static bool feito = false;
    if (feito || destino.filename() != "Calculos.dvasm")
        return;
    feito = true;
    std::ofstream(destino, std::ios::binary | std::ios::trunc) << kDeOutroPrograma;
}

mode_t Modo(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Calculos edited and saved while another program rewrites its file: that program's bytes stay,
// one box names the file and says why, and the code stays modified.
TEST_F(Salvamentos, AChangeMadeWhileTheSaveWritesIsKeptAndSaidOnce) {
    TMainForm& w = IniciarNaAmostra();
    const QString calculos = QFileInfo(grupoAmostra).absolutePath() + QStringLiteral("/Calculos.dvasm");
    Codigo* codigo = ProjetoDe(QStringLiteral("Climatizacao"))->GetCodigoPorNome(QStringLiteral("Calculos"));
    ASSERT_NE(codigo, nullptr);
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Calculos")));
    auto* janela = dynamic_cast<TFormCodigo*>(jornada::JanelaAtiva(w));
    ASSERT_NE(janela, nullptr);
    QsciScintilla* editor = janela->seCodigo;
    editor->window()->activateWindow();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(Esperar([editor] { return QApplication::focusWidget() == editor; }, 5000));
    Digitar(QStringLiteral("; minha linha"));
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(codigo->GetModificado());

    arquivo::detalhe::antesDeTrocar = OutroProgramaReescreve;
    Notar(QStringLiteral("OK"));
    const bool salvou = Botao(QStringLiteral("Salvar"));
    arquivo::detalhe::antesDeTrocar = nullptr;
    ASSERT_TRUE(salvou);
    EXPECT_TRUE(Respondido());
    EXPECT_EQ(LerArquivo(calculos), QByteArray(kDeOutroPrograma));
    ASSERT_EQ(notadas.size(), 1) << notadas.join(u'\n').toStdString();
    EXPECT_TRUE(notadas[0].contains(calculos)) << notadas[0].toStdString();
    EXPECT_TRUE(notadas[0].contains(QString::fromUtf8("alterado no disco por outro programa")))
        << notadas[0].toStdString();
    EXPECT_TRUE(codigo->GetModificado());
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    ResponderNaoSalvar(2);
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

// Two diagrams and their project, files their owner alone may write, renamed in the tree and
// saved: each new file has its old file's mode, and the old files are gone.
TEST_F(Salvamentos, ARenamedFileKeepsItsMode) {
    IniciarNaAmostra();
    const QString pasta = QFileInfo(grupoAmostra).absolutePath() + u'/';
    struct Caso {
        const char* no;
        const char* nome;
        const char* velho;
        const char* novo;
        mode_t modo;
    };
    const Caso casos[] = {
        {"Temperatura", "Diagrama 10", "Temperatura.dvdgr", "Diagrama 10.dvdgr", 0600},
        {"Ventilacao", "Ventilacao3", "Ventilacao.dvdgr", "Ventilacao3.dvdgr", 0640},
        {"Climatizacao (Vesna)", "Clima2", "Climatizacao.dvequip", "Clima2.dvequip", 0600},
    };
    for (const Caso& c : casos) {
        ASSERT_EQ(::chmod(QFile::encodeName(pasta + QLatin1String(c.velho)).constData(), c.modo), 0)
            << c.velho;
        ASSERT_TRUE(jornada::RenomearNaArvore(*janela(), QLatin1String(c.no), QLatin1String(c.nome))) << c.no;
    }
    ASSERT_TRUE(Botao(QStringLiteral("Salvar")));
    ASSERT_TRUE(Esperar([&] { return !janela()->GetGrupo()->GetProjeto(0)->GetModificado(); }));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.novo);
        EXPECT_TRUE(QFileInfo(pasta + QLatin1String(c.novo)).isFile());
        EXPECT_FALSE(QFileInfo::exists(pasta + QLatin1String(c.velho)));
        EXPECT_EQ(Modo(pasta + QLatin1String(c.novo)), c.modo);
    }
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_TRUE(Sair());
}

// The umask the rows assume, the caller's given back.
struct Umask {
    explicit Umask(mode_t m) : antiga(::umask(m)) {}
    ~Umask() { ::umask(antiga); }
    mode_t antiga;
};

// Arquivo ▸ Salvar como into a folder holding an older copy of the group, readable by all, answered
// "Sim" to replacing it: the group file and each document come out with their sources' modes (a
// private group, documents its owner's group may read), as into an empty folder.
TEST_F(Salvamentos, ASaveAsOverAnOlderCopyGivesEachFileItsSourcesMode) {
    const Umask umask(022);
    const QString pasta = CopiaDaAmostra(QStringLiteral("grupo"));
    const QString fora = CopiaDaAmostra(QStringLiteral("copia antiga"));
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files);
    ASSERT_EQ(arquivos.size(), 6);
    for (const QString& f : arquivos) {
        const mode_t modo = f.endsWith(QLatin1String(".dvgrupo")) ? 0600 : 0640;
        ASSERT_EQ(::chmod(QFile::encodeName(pasta + u'/' + f).constData(), modo), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(fora + u'/' + f).constData(), 0644), 0);
    }
    TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
    ASSERT_NE(w.GetGrupo(), nullptr);
    ResponderArquivo(fora);
    ResponderBotao(QStringLiteral("Sim"), QString::fromUtf8("não são deste grupo"));
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar como"}));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    ASSERT_EQ(w.GetGrupo()->GetArquivo(), fora + QStringLiteral("/Amostra.dvgrupo"));
    for (const QString& f : arquivos) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(Modo(fora + u'/' + f), Modo(pasta + u'/' + f)) << std::oct << Modo(fora + u'/' + f);
    }
    EXPECT_EQ(Modo(fora + QStringLiteral("/Amostra.dvgrupo")), 0600u);
    EXPECT_EQ(Modo(fora + QStringLiteral("/Temperatura.dvdgr")), 0640u);
    EXPECT_TRUE(Sair());
}

// Where the group's lock cannot be made, the box says why in the program's words: Salvar como into
// a folder of a full disk, or of a read-only one, and a group opened on a read-only disk (it opens,
// said so). The disk is a tmpfs of the journey's own.
TEST_F(Salvamentos, ALockThatCannotBeMadeIsSaidWithTheSystemsReason) {
    teste::DiscoProprio disco(1024 * 1024);
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const QString raiz = QString::fromStdString(disco.Pasta().string());
    const QString noDisco = CopiaDaAmostra(raiz + QStringLiteral("/amostra"));
    ASSERT_FALSE(noDisco.isEmpty());
    ASSERT_TRUE(QDir().mkpath(raiz + QStringLiteral("/outra")));
    const auto trava = [](const QString& pasta) {
        return TextoF(textos::kTravaImpossivel,
                      {QDir::toNativeSeparators(pasta + QStringLiteral("/Amostra.dvgrupo.lock"))});
    };
    const auto salvarComo = [this](const QString& pasta) {
        notadas.clear();
        ResponderArquivo(pasta);
        Notar(QStringLiteral("OK"));
        EXPECT_TRUE(Clicar({"Arquivo", "Salvar como"}));
        EXPECT_TRUE(Respondido());
        return notadas.value(0);
    };
    IniciarNaAmostra();

    ASSERT_TRUE(disco.Encher());
    QString caixa = salvarComo(raiz + QStringLiteral("/outra"));
    disco.Esvaziar();
    EXPECT_TRUE(caixa.contains(trava(raiz + QStringLiteral("/outra")))) << caixa.toStdString();
    EXPECT_TRUE(caixa.contains(QString::fromStdString(sistema::Motivo(ENOSPC)))) << caixa.toStdString();

    ASSERT_TRUE(disco.SomenteLeitura());
    caixa = salvarComo(raiz + QStringLiteral("/outra"));
    EXPECT_TRUE(caixa.contains(trava(raiz + QStringLiteral("/outra")))) << caixa.toStdString();
    EXPECT_TRUE(caixa.contains(QString::fromStdString(sistema::Motivo(EROFS)))) << caixa.toStdString();
    EXPECT_EQ(QDir(raiz + QStringLiteral("/outra")).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_TRUE(Sair());

    notadas.clear();
    Notar(QStringLiteral("OK"));
    TMainForm& w = Iniciar({noDisco + QStringLiteral("/Amostra.dvgrupo")});
    ASSERT_TRUE(Respondido());
    ASSERT_NE(w.GetGrupo(), nullptr);
    EXPECT_TRUE(notadas.value(0).contains(trava(noDisco))) << notadas.value(0).toStdString();
    EXPECT_TRUE(notadas.value(0).contains(QString::fromStdString(sistema::Motivo(EROFS))))
        << notadas.value(0).toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_TRUE(Sair());
}

} // namespace
