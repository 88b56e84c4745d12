// The group download sequence against the simulated controller on loopback: each project in turn,
// a controller that does not answer, a project that cannot start, cancel during the second of
// four, and the addresses of the rows.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "Caminhos.h"
#include "DownloadGrupo.h"
#include "GrupoProjetos.h"
#include "Opcoes.h"
#include "ProjetoExe.h"
#include "SessaoTeste.h"
#include "Textos.h"

using namespace teste;
using testing::ElementsAre;

namespace {

class SequenciaGrupo : public ::testing::Test {
protected:
    SequenciaGrupo() {
        DefinirPastaPrograma(programa.path());
        QDir().mkpath(programa.path() + "/Interfaces");
        conexao = std::make_unique<Conexao>(Via::Udp);
        conexao->controlador.DefinirModulo("MBSL", 2);
        fonte = std::make_unique<FonteConexao>(*conexao);
        link = std::make_unique<DebugExe>(fonte.get());
        link->DefinirEsperas(EsperasCurtas());
    }
    ~SequenciaGrupo() override {
        link.reset();
        DefinirPastaPrograma(QString());
    }

    // An equipment project with its image built; `endereco` 0: the simulated controller.
    ProjetoExe* NovoProjeto(const QString& nome, unsigned endereco = 0) {
        auto* p = new ProjetoExe(&grupo, nome, QString(), QString());
        p->SetArquivo(*p->Licenciar(Ato::Editar), pasta.path() + u'/' + nome + QStringLiteral(".dvequip"));
        p->SetInterface(*p->Licenciar(Ato::Opcoes), QStringLiteral("Transporte"),
                        endereco ? endereco : conexao->endereco, true);
        p->SetConfig(*p->Licenciar(Ato::Opcoes), 2, std::vector<std::uint8_t>(512));
        ConstruirImagem(pasta.path(), nome);
        grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), p);
        return p;
    }

    // Runs the sequence to its end and answers each row's last status.
    QStringList Rodar(DownloadGrupo& s, std::function<void(int)> aoStatus = {}) {
        QStringList status(static_cast<int>(s.Linhas().size()));
        progresso.assign(s.Linhas().size(), 0);
        bool terminou = false;
        s.Iniciar({[&](int i, int v) { progresso[static_cast<std::size_t>(i)] = v; },
                   [&](int i, const QString& t, int) {
                       status[i] = t;
                       if (aoStatus)
                           aoStatus(i);
                   },
                   [&] { terminou = true; }});
        EXPECT_TRUE(EsperarAte([&] { return terminou; }, 60000));
        EXPECT_TRUE(s.Terminou());
        return status;
    }

    QTemporaryDir programa, pasta;
    std::unique_ptr<Conexao> conexao;
    std::unique_ptr<FonteConexao> fonte;
    std::unique_ptr<DebugExe> link;
    GrupoProjetos grupo{QString(), true};
    std::vector<int> progresso;
};

// Every project downloads in turn; one whose controller does not answer shows the failure and the
// next one still goes; the rows show the address in decimal when the interface cannot format it.
TEST_F(SequenciaGrupo, EachProjectInTurnAndAFailureDoesNotStopTheRest) {
    ASSERT_TRUE(conexao->configurado);
    NovoProjeto("Caldeira");
    NovoProjeto("Ausente", 0x7F000002); // 127.0.0.2: nobody answers there
    NovoProjeto("Chiller");
    DownloadGrupo s(&grupo, link.get());
    ASSERT_EQ(s.Linhas().size(), 3u);
    EXPECT_EQ(s.Linhas()[0].nome, "Caldeira");
    EXPECT_EQ(s.Linhas()[0].endereco, QString::number(conexao->endereco));
    EXPECT_EQ(s.Linhas()[1].endereco, QString::number(0x7F000002u));
    EXPECT_FALSE(s.Terminou());
    const QStringList st = Rodar(s);
    EXPECT_EQ(st[0], Texto(textos::kOk));
    EXPECT_NE(st[1], Texto(textos::kOk));
    EXPECT_FALSE(st[1].isEmpty());
    EXPECT_EQ(st[2], Texto(textos::kOk));
    EXPECT_EQ(progresso[0], 100);
    EXPECT_EQ(progresso[2], 100);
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

// Cancel during the second of four: it finishes with its result and the last two never start.
TEST_F(SequenciaGrupo, CancelDuringTheSecondOfFour) {
    ASSERT_TRUE(conexao->configurado);
    for (const char* n : {"A", "B", "C", "D"})
        NovoProjeto(QString::fromLatin1(n));
    FonteContada contada(*fonte);
    link = std::make_unique<DebugExe>(&contada);
    link->DefinirEsperas(EsperasCurtas());
    DownloadGrupo s(&grupo, link.get());
    contada.aoSegundo = [&] { s.Cancelar(); };
    EXPECT_THAT(Rodar(s), ElementsAre(Texto(textos::kOk), Texto(textos::kOk), "Cancelado", "Cancelado"));
    EXPECT_EQ(contada.n, 2);
}

// A project whose image is missing never starts: its row says why and the next one goes on.
TEST_F(SequenciaGrupo, AProjectThatCannotStartShowsWhyAndTheNextGoesOn) {
    ASSERT_TRUE(conexao->configurado);
    NovoProjeto("SemImagem");
    QFile::remove(pasta.path() + "/SemImagem.kyexe");
    NovoProjeto("Caldeira");
    DownloadGrupo s(&grupo, link.get());
    const QStringList st = Rodar(s);
    EXPECT_TRUE(st[0].contains("SemImagem.kyexe")) << st[0].toStdString();
    EXPECT_EQ(st[1], Texto(textos::kOk));
}

// No project: it ends at once.
TEST_F(SequenciaGrupo, AnEmptyGroupEndsAtOnce) {
    DownloadGrupo s(&grupo, link.get());
    bool terminou = false;
    s.Iniciar({{}, {}, [&] { terminou = true; }});
    EXPECT_TRUE(terminou);
    EXPECT_TRUE(s.Terminou());
}

// The address as the project's registered interface package writes it; decimal otherwise.
TEST(SequenciaGrupoEndereco, ThroughTheInterfacePackageOrInDecimal) {
    QTemporaryDir programa;
    DefinirPastaPrograma(programa.path());
    QDir().mkpath(programa.path() + "/Interfaces");
    const QFileInfoList pacotes =
        QDir(QStringLiteral(DRAVIK_DIST_DIR "/Interfaces")).entryInfoList({"UdpModbus*"}, QDir::Files);
    ASSERT_FALSE(pacotes.isEmpty());
    ASSERT_TRUE(QFile::copy(pacotes[0].filePath(), programa.path() + "/Interfaces/" + pacotes[0].fileName()));
    Opcoes::Destruir(); // the settings load the packages of this program folder
    EXPECT_EQ(DownloadGrupo::FormatarEndereco("UdpModbus", 0x7F000001), "127.0.0.1");
    EXPECT_EQ(DownloadGrupo::FormatarEndereco("Transporte", 0x7F000001), "2130706433");
    EXPECT_EQ(DownloadGrupo::FormatarEndereco("", 17), "17");
    Opcoes::Destruir();
    DefinirPastaPrograma(QString());
}

} // namespace
