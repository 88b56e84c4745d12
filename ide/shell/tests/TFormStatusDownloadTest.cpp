// The download status dialog against the simulated controller on loopback: rows, results per
// project, a controller that does not answer, cancel during the second of four, closing only at
// the end, and its picture.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Caminhos.h"
#include "GrupoProjetos.h"
#include "Opcoes.h"
#include "ProjetoExe.h"
#include "SessaoTeste.h"
#include "TFormStatusDownload.h"
#include "Textos.h"

using namespace teste;

namespace {

class StatusDownload : public ::testing::Test {
protected:
    StatusDownload() {
        DefinirPastaPrograma(programa.path());
        QDir().mkpath(programa.path() + "/Interfaces");
        conexao = std::make_unique<Conexao>(Via::Udp);
        conexao->controlador.DefinirModulo("MBSL", 2);
        fonte = std::make_unique<FonteConexao>(*conexao);
        link = std::make_unique<DebugExe>(fonte.get());
        link->DefinirEsperas(EsperasCurtas());
    }
    ~StatusDownload() override {
        link.reset();
        DefinirPastaPrograma(QString());
    }

    // An equipment project with its image built; `endereco` 0: the simulated controller.
    ProjetoExe* NovoProjeto(const QString& nome, unsigned endereco = 0) {
        auto* p = new ProjetoExe(&grupo, nome, QString(), QString());
        p->SetArquivo(pasta.path() + u'/' + nome + QStringLiteral(".dvequip"));
        p->nomeInterface = QStringLiteral("Transporte");
        p->endereco = endereco ? endereco : conexao->endereco;
        p->enderecoDefinido = true;
        p->versaoConfig = 2;
        p->tamanhoConfig = 512;
        ConstruirImagem(pasta.path(), nome);
        grupo.AddProjeto(p);
        return p;
    }
    static QStringList Status(const TFormStatusDownload& f, int n) {
        QStringList s;
        for (int i = 0; i < n; ++i)
            s << f.Status(i)->text();
        return s;
    }

    QTemporaryDir programa, pasta;
    std::unique_ptr<Conexao> conexao;
    std::unique_ptr<FonteConexao> fonte;
    std::unique_ptr<DebugExe> link;
    GrupoProjetos grupo{QString(), true};
};

// Every project downloads in turn; one whose controller does not answer shows the failure and the
// next one still goes; the rows show the address in decimal when the interface cannot format it.
TEST_F(StatusDownload, EachProjectInTurnAndAFailureDoesNotStopTheRest) {
    ASSERT_TRUE(conexao->configurado);
    NovoProjeto("Caldeira");
    NovoProjeto("Ausente", 0x7F000002); // 127.0.0.2: nobody answers there
    NovoProjeto("Chiller");
    TFormStatusDownload f(nullptr, &grupo, link.get());
    EXPECT_EQ(f.windowTitle(), "Status de Download");
    EXPECT_EQ(f.Endereco(0)->text(), QString::number(conexao->endereco));
    EXPECT_EQ(f.Endereco(1)->text(), QString::number(0x7F000002u));
    EXPECT_FALSE(f.btOk->isEnabled());
    EXPECT_TRUE(f.btCancelar->isEnabled());
    ASSERT_TRUE(EsperarAte([&] { return f.btOk->isEnabled(); }, 60000));
    const QStringList s = Status(f, 3);
    EXPECT_EQ(s[0], Texto(textos::kOk));
    EXPECT_NE(s[1], Texto(textos::kOk));
    EXPECT_NE(s[1], "Aguardando");
    EXPECT_FALSE(s[1].isEmpty());
    EXPECT_EQ(s[2], Texto(textos::kOk));
    EXPECT_EQ(f.Progresso(0)->value(), 100);
    EXPECT_EQ(f.Progresso(2)->value(), 100);
    EXPECT_FALSE(f.btCancelar->isEnabled());

    f.show();
    QApplication::processEvents();
    const QString capturas = QStringLiteral(DRAVIK_DIST_DIR "/../capturas");
    QDir().mkpath(capturas);
    EXPECT_TRUE(f.grab().save(capturas + QStringLiteral("/status_download.png")));
}

// Where each download gets its transport: on the user-interface thread, as it starts.
class FonteContada : public FonteInterface {
public:
    explicit FonteContada(FonteInterface& f) : f_(f) {}
    std::unique_ptr<TransporteSessao> Criar(const QString& nome) override {
        if (++n == 2 && aoSegundo)
            aoSegundo();
        return f_.Criar(nome);
    }
    int n = 0;
    std::function<void()> aoSegundo;

private:
    FonteInterface& f_;
};

// Cancel during the second of four: it finishes with its result, the last two are cancelled,
// and only then may the dialog close, with OK.
TEST_F(StatusDownload, CancelDuringTheSecondOfFour) {
    ASSERT_TRUE(conexao->configurado);
    for (const char* n : {"A", "B", "C", "D"})
        NovoProjeto(QString::fromLatin1(n));
    FonteContada contada(*fonte);
    link = std::make_unique<DebugExe>(&contada);
    link->DefinirEsperas(EsperasCurtas());
    TFormStatusDownload f(nullptr, &grupo, link.get());
    contada.aoSegundo = [&] { f.btCancelar->click(); };
    f.show();
    EXPECT_EQ(Status(f, 4), QStringList({"Aguardando", "Aguardando", "Aguardando", "Aguardando"}));
    ASSERT_TRUE(EsperarAte([&] { return contada.n == 2; }, 60000));
    // Neither closing nor Esc ends it while a download runs.
    f.close();
    f.reject();
    EXPECT_TRUE(f.isVisible());
    ASSERT_TRUE(EsperarAte([&] { return f.btOk->isEnabled(); }, 60000));
    EXPECT_EQ(Status(f, 4), QStringList({Texto(textos::kOk), Texto(textos::kOk), "Cancelado", "Cancelado"}));
    EXPECT_EQ(contada.n, 2);
    EXPECT_FALSE(f.btCancelar->isEnabled());
    f.btOk->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
    link.reset();
}

// A project whose image is missing never starts: its row says why and the next one goes on.
TEST_F(StatusDownload, AProjectThatCannotStartShowsWhyAndTheNextGoesOn) {
    ASSERT_TRUE(conexao->configurado);
    ProjetoExe* semImagem = NovoProjeto("SemImagem");
    QFile::remove(pasta.path() + "/SemImagem.kyexe");
    NovoProjeto("Caldeira");
    TFormStatusDownload f(nullptr, &grupo, link.get());
    ASSERT_TRUE(EsperarAte([&] { return f.btOk->isEnabled(); }, 60000));
    EXPECT_TRUE(f.Status(0)->text().contains("SemImagem.kyexe")) << f.Status(0)->text().toStdString();
    EXPECT_EQ(f.Status(1)->text(), Texto(textos::kOk));
    (void)semImagem;
}

// The address as the project's registered interface package writes it; decimal otherwise.
TEST(StatusDownloadEndereco, ThroughTheInterfacePackageOrInDecimal) {
    QTemporaryDir programa;
    DefinirPastaPrograma(programa.path());
    QDir().mkpath(programa.path() + "/Interfaces");
    const QFileInfoList pacotes =
        QDir(QStringLiteral(DRAVIK_DIST_DIR "/Interfaces")).entryInfoList({"UdpModbus*"}, QDir::Files);
    ASSERT_FALSE(pacotes.isEmpty());
    ASSERT_TRUE(QFile::copy(pacotes[0].filePath(), programa.path() + "/Interfaces/" + pacotes[0].fileName()));
    Opcoes::Destruir(); // the settings load the packages of this program folder
    EXPECT_EQ(TFormStatusDownload::FormatarEndereco("UdpModbus", 0x7F000001), "127.0.0.1");
    EXPECT_EQ(TFormStatusDownload::FormatarEndereco("Transporte", 0x7F000001), "2130706433");
    EXPECT_EQ(TFormStatusDownload::FormatarEndereco("", 17), "17");
    Opcoes::Destruir();
    DefinirPastaPrograma(QString());
}

} // namespace
