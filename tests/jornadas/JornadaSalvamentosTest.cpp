// What a save puts on disk besides the bytes: another program's change to a document, made while
// the save writes it, stays and is said once; and a renamed document or project file keeps the
// mode its old file had.

#include <sys/stat.h>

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
#include "GrupoJanela.h"
#include "Jornada.h"
#include "Projeto.h"
#include "TFormCodigo.h"
#include "TMainForm.h"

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

} // namespace
