// What another program does to a file this one wrote or read, met through the real main window:
// an old file it changed after a rename (the save keeps it and says so once), a file it puts at a
// block's output the moment after the build wrote its own (no clean or rebuild takes it unasked),
// and a group name whose lock it holds (the rename is refused before anything changes). And the
// records the program keeps of the files it read and wrote, at every door, on the machine's disk,
// on tmpfs and on FUSE: a file put there right after the open read it, after a save as or a group
// rename, at a diagram then renamed, at an equipment build's object or image right after the build
// wrote it; what lies at the image's name before a build; a record of the outputs that cannot be
// written.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTreeView>

#include <pugixml.hpp>

#include "Acoes.h"
#include "Ajudantes.h"
#include "ArquivoComum.h"
#include "ArquivoXml.h"
#include "Caminhos.h"
#include "CompilacaoThread.h"
#include "Diagrama.h"
#include "DiscoProprio.h"
#include "EstampaArquivo.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "ListaMensagens.h"
#include "OutroPrograma.h"
#include "PastaNoSistema.h"
#include "Projeto.h"
#include "SaidasCompilacao.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

struct Chegadas : Jornada {
    void TearDown() override {
        Jornada::TearDown();
        // A build thread holds its group until it is freed, on a later turn of the loop: gone, with
        // the group's lock, before the folders go (FUSE keeps a file still open hidden there).
        EXPECT_TRUE(CompilacaoThread::AguardarTodas(30000));
    }
    // The project of that name made the active one, as a double click on its node makes it.
    void Ativar(const QString& nome) {
        ASSERT_TRUE(jornada::DuploClique(janela()->fProjetos->vtProjetos, nome)) << nome.toStdString();
        ASSERT_EQ(janela()->GetGrupo()->GetProjetoAtivo()->GetNome(), nome);
    }
    // Arquivo ▸ Salvar answered with one box saying which old files are no longer this program's,
    // and nothing else said.
    ::testing::AssertionResult SalvarComUmAviso() {
        notadas.clear();
        Notar(QStringLiteral("OK"), QString::fromUtf8("não são mais os que este programa gravou"));
        if (!Clicar({"Arquivo", "Salvar"}))
            return ::testing::AssertionFailure() << "no Salvar";
        if (auto r = Respondido(); !r)
            return r;
        if (!inesperados.isEmpty())
            return ::testing::AssertionFailure() << inesperados.join(u'\n').toStdString();
        if (notadas.size() != 1)
            return ::testing::AssertionFailure() << notadas.size() << " boxes";
        return ::testing::AssertionSuccess();
    }
    // The program started again on `grupo`: nothing unexpected said, every project opened.
    ::testing::AssertionResult ReabertoInteiro(const QString& grupo) {
        TMainForm& w = Iniciar({grupo});
        if (!inesperados.isEmpty())
            return ::testing::AssertionFailure() << inesperados.join(u'\n').toStdString();
        if (w.GetGrupo() == nullptr)
            return ::testing::AssertionFailure() << "no group";
        if (!w.GetGrupo()->GetProjetosNaoAbertos().empty())
            return ::testing::AssertionFailure() << "projects left unopened";
        return ::testing::AssertionSuccess();
    }
};

// Another program's file (`chegada`; empty: a copy of what lies there, as a sync client puts one
// back), put at `chegaEm` by a rename, once: where the caller is, or right after the writer placed
// its own there, or right after the program read it.
QString chegaEm;
QByteArray chegada = "de outro programa";
ino_t inodeChegado = 0;

void ChegarEm(const QString& caminho) {
    if (chegaEm.isEmpty() || QDir::cleanPath(caminho) != QDir::cleanPath(chegaEm))
        return;
    const QString alvo = std::exchange(chegaEm, QString());
    if (chegada.isEmpty())
        chegada = LerArquivo(alvo);
    ASSERT_NO_FATAL_FAILURE(TrocarPorOutro(alvo, chegada));
    struct stat st {};
    ::lstat(QFile::encodeName(alvo).constData(), &st);
    inodeChegado = st.st_ino;
}

void Chegar(const std::filesystem::path& destino) {
    if (QFile::decodeName(QByteArray::fromStdString(destino.string())) != chegaEm)
        return;
    arquivo::detalhe::depoisDeColocar = nullptr;
    ChegarEm(chegaEm);
}

// Whether `caminho` is still the file that arrived, byte for byte.
bool Chegado(const QString& caminho) {
    struct stat st {};
    return LerArquivo(caminho) == chegada && ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 &&
           st.st_ino == inodeChegado;
}

// The project and its diagram renamed in the tree, then their old files changed by another
// program: Arquivo ▸ Salvar writes the new files, keeps both old ones as that program left them and
// says so in one box; the group opens again whole under its new names.
TEST_F(Chegadas, ARenamesOldFileAnotherProgramChangedIsKeptAndSaidOnce) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("renomeada"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    TMainForm& w = Iniciar({grupo});
    ASSERT_NE(w.GetGrupo(), nullptr);
    ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Temperatura"), QStringLiteral("Temp")));
    ASSERT_TRUE(
        jornada::RenomearNaArvore(w, QStringLiteral("Climatizacao (Vesna)"), QStringLiteral("Clima")));
    ASSERT_EQ(w.GetGrupo()->GetProjeto(0)->GetNome(), QStringLiteral("Clima"));
    const QStringList velhos{pasta + QStringLiteral("/Temperatura.dvdgr"),
                             pasta + QStringLiteral("/Climatizacao.dvequip")};
    QList<QByteArray> deOutro;
    for (const QString& v : velhos) {
        deOutro << LerArquivo(v) + "<!-- de outro programa -->\n";
        EscreverArquivo(v, deOutro.back());
    }

    ASSERT_TRUE(SalvarComUmAviso());
    for (int i = 0; i < velhos.size(); ++i) {
        EXPECT_TRUE(notadas[0].contains(QDir::toNativeSeparators(velhos[i]))) << notadas[0].toStdString();
        EXPECT_EQ(LerArquivo(velhos[i]), deOutro[i]) << velhos[i].toStdString();
    }
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Temp.dvdgr")).isFile());
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Clima.dvequip")).isFile());
    EXPECT_FALSE(w.GetGrupo()->GetModificado());
    ASSERT_TRUE(Sair());

    ASSERT_TRUE(ReabertoInteiro(grupo));
    EXPECT_NE(ProjetoDe(QStringLiteral("Clima")), nullptr);
    EXPECT_FALSE(janela()->GetGrupo()->GetModificado());
    for (int i = 0; i < velhos.size(); ++i)
        EXPECT_EQ(LerArquivo(velhos[i]), deOutro[i]) << velhos[i].toStdString();
}

// The block project built with Compilar while another program puts its own file at the object's
// name the moment after the build wrote it: that file is no output of the build's, so the clean and
// the next build each ask before giving it up; answered "Não", it stays, byte for byte, and is said.
TEST_F(Chegadas, AFileArrivingAtABlocksOutputIsNeverTakenForTheBuilds) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("saidas"));
    TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
    ASSERT_NE(w.GetGrupo(), nullptr);
    Ativar(QStringLiteral("Media"));
    const QString objeto = pasta + QStringLiteral("/Media.kyobj");
    chegaEm = objeto;
    chegada = "de outro programa";
    const QString nome = QDir::toNativeSeparators(objeto);
    const auto fim = qScopeGuard([] { arquivo::detalhe::depoisDeColocar = nullptr; });
    arquivo::detalhe::depoisDeColocar = Chegar;
    ASSERT_TRUE(Compilar());
    EXPECT_EQ(arquivo::detalhe::depoisDeColocar, nullptr) << "nothing arrived";
    arquivo::detalhe::depoisDeColocar = nullptr;
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Bloco compilado com sucesso")))
        << Mensagens().toStdString();
    EXPECT_EQ(LerArquivo(objeto), "de outro programa");
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Media.bin")).isFile());

    // Limpar on the project's node asks about it; "Não": the build's own file goes, the other
    // program's stays, said.
    const QString pergunta = QString::fromUtf8("não foram gravados");
    bool nomeado = false;
    Responder(pergunta, [&](QWidget* m) {
        nomeado = jornada::TextoDe(m).contains(nome);
        jornada::ClicarBotao(m, QString::fromUtf8("Não"));
    });
    ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Media"), QStringLiteral("Limpar")));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(nomeado);
    ASSERT_TRUE(Esperar([&] { return !w.GetGrupo()->GetCompilando(); }, 120000));
    EXPECT_EQ(LerArquivo(objeto), "de outro programa") << "removed by the clean";
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/Media.bin")));
    EXPECT_EQ(Mensagens().count(TextoF(textos::kSaidaMantida, {nome})), 1) << Mensagens().toStdString();

    // Compilar again: asked again; "Não" keeps it, and the build does not write over it.
    ResponderBotao(QString::fromUtf8("Não"), pergunta);
    ASSERT_TRUE(Compilar());
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(LerArquivo(objeto), "de outro programa") << "written over by a rebuild";
    EXPECT_EQ(Mensagens().count(TextoF(textos::kSaidaAlheia, {nome})), 1) << Mensagens().toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

// The group renamed in the tree onto a name whose lock another program holds: one box names who
// holds it, and the group keeps its file, name and caption. Once that program lets go, the same
// rename goes through and this program holds the new name.
TEST_F(Chegadas, RenamingTheGroupOntoANameAnotherProgramHoldsIsRefused) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("travada"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString novo = pasta + QStringLiteral("/Grupo2.dvgrupo");
    QProcess outro;
    const QByteArray saida =
        teste::AbrirEmOutroPrograma(outro, novo, QStringLiteral("TravasOutroPrograma.DISABLED_TravaOGrupo"));
    ASSERT_TRUE(saida.contains("resultado:aberto")) << saida.toStdString();
    const auto soltar = qScopeGuard([&] {
        outro.closeWriteChannel();
        outro.waitForFinished(20000);
    });
    TMainForm& w = Iniciar({grupo});
    ASSERT_NE(w.GetGrupo(), nullptr);
    const QByteArray doGrupo = LerArquivo(grupo);

    notadas.clear();
    Notar(QStringLiteral("OK"), QString::fromUtf8("O projeto não pôde ser renomeado."));
    ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Amostra"), QStringLiteral("Grupo2")));
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(notadas.size(), 1);
    EXPECT_TRUE(notadas[0].contains(QString::number(outro.processId()))) << notadas[0].toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_EQ(LerArquivo(grupo), doGrupo);
    EXPECT_FALSE(QFileInfo::exists(novo));
    EXPECT_EQ(w.GetGrupo()->GetArquivo(), grupo);
    EXPECT_EQ(w.GetGrupo()->GetNome(), QStringLiteral("Amostra"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Amostra - Dravik"));

    outro.closeWriteChannel();
    ASSERT_TRUE(outro.waitForFinished(20000));
    ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Amostra"), QStringLiteral("Grupo2")));
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_EQ(w.GetGrupo()->GetArquivo(), novo);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Grupo2 - Dravik"));
    EXPECT_FALSE(OutroAbre(novo)) << "the renamed group is not held";
}

// The files the files on disk name that are not there: each project file the group file at `grupo`
// names, and each file those name (as the program resolves their paths).
QStringList NomeadosQueFaltam(const QString& grupo) {
    QStringList faltam;
    const auto ver = [&](const QString& de, const pugi::xml_node& n) {
        const QString path = ChaveParaCaminho(QString::fromUtf8(n.attribute("path").value()));
        const QString c =
            QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QFileInfo(de).path() + u'/' + path);
        if (!QFileInfo(c).isFile())
            faltam << c;
        return c;
    };
    pugi::xml_document g;
    if (!CarregarXml(grupo, g))
        return {grupo};
    for (const pugi::xml_node p : g.document_element().children("projeto")) {
        const QString projeto = ver(grupo, p);
        pugi::xml_document x;
        if (!CarregarXml(projeto, x))
            continue;
        for (const pugi::xpath_node& n : x.select_nodes("//*[@path]"))
            ver(projeto, n.node());
    }
    return faltam;
}

// The journeys below on the machine's disk, on tmpfs and on FUSE, in a folder of their own there.
class ChegadasEm : public jornada::EmCadaSistema<Chegadas> {
protected:
    void TearDown() override {
        DefinirDepoisDeLer(nullptr);
        arquivo::detalhe::depoisDeColocar = nullptr;
        chegaEm.clear();
        Chegadas::TearDown();
    }
    // Edited (a new diagram), then Arquivo ▸ Salvar with "Não" to the question about `alvo`, which
    // another program changed since this one read or wrote it (`projeto`: the save then stops,
    // said): asked once, naming it, and what came there stays byte for byte.
    void SalvarSemSubstituir(const QString& alvo, bool projeto) {
        ASSERT_NE(NovoDiagrama(), nullptr);
        notadas.clear();
        Notar(QString::fromUtf8("Não"),
              QString::fromUtf8("foi alterado no disco depois de lido por este programa"));
        if (projeto)
            Notar(QStringLiteral("OK"), QString::fromUtf8("Não foi possível salvar"));
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        ASSERT_EQ(notadas.size(), projeto ? 2 : 1);
        EXPECT_TRUE(notadas[0].contains(QDir::toNativeSeparators(alvo))) << notadas[0].toStdString();
        EXPECT_TRUE(Chegado(alvo)) << "overwritten: " << alvo.toStdString();
        ResponderNaoSalvar(2);
        EXPECT_TRUE(Sair());
        EsquecerRespostas();
    }
};

INSTANTIATE_TEST_SUITE_P(SistemasDeArquivos, ChegadasEm, ::testing::ValuesIn(teste::kSistemas),
                         teste::NomeDoSistema<::testing::TestParamInfo<const char*>>);

// The sample opened while another program puts its copy of the project file, or of the group file,
// there the moment after the open read it (the program held there): the window shows what was
// read, and the first save after an edit asks before it replaces the newer file; "Não" leaves it
// byte for byte.
TEST_P(ChegadasEm, AFileReplacedRightAfterTheOpenReadItIsAskedAboutAtTheNextSave) {
    int n = 0;
    for (const char* alvo : {"Climatizacao.dvequip", "Amostra.dvgrupo"}) {
        SCOPED_TRACE(alvo);
        const QString pasta = CopiaDaAmostra(base + QStringLiteral("/lido%1").arg(n++));
        chegaEm = pasta + u'/' + QLatin1String(alvo);
        chegada = LerArquivo(chegaEm) + "<!-- de outro programa -->\n";
        DefinirDepoisDeLer(ChegarEm);
        TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        DefinirDepoisDeLer(nullptr);
        ASSERT_NE(w.GetGrupo(), nullptr);
        ASSERT_TRUE(chegaEm.isEmpty()) << "nothing arrived";
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(SalvarSemSubstituir(pasta + u'/' + QLatin1String(alvo),
                                                    std::string_view(alvo).ends_with(".dvequip")));
    }
}

// The group saved as into another folder, another program's copy put at the new group file the
// moment after the save placed it; and the group renamed in the tree, not saved, another program's
// file put at the new name: either way the group's record is its new file, so the next save after
// an edit asks before it replaces that file, and "Não" leaves it byte for byte.
TEST_P(ChegadasEm, AfterASaveAsOrAGroupRenameTheNewFileIsTheOneRecorded) {
    for (const bool salvarComo : {true, false}) {
        SCOPED_TRACE(salvarComo ? "Salvar como" : "the group renamed in the tree");
        const QString pasta =
            CopiaDaAmostra(base + (salvarComo ? QStringLiteral("/origem") : QStringLiteral("/renomeado")));
        const QString outra = base + QStringLiteral("/outra");
        TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        ASSERT_NE(w.GetGrupo(), nullptr);
        QString alvo;
        if (salvarComo) {
            ASSERT_TRUE(QDir().mkpath(outra));
            alvo = outra + QStringLiteral("/Amostra.dvgrupo");
            chegaEm = alvo;
            chegada = LerArquivo(pasta + QStringLiteral("/Amostra.dvgrupo")) + "<!-- de outro programa -->\n";
            arquivo::detalhe::depoisDeColocar = Chegar;
            ResponderArquivo(outra);
            ASSERT_TRUE(Clicar({"Arquivo", "Salvar como"}));
            ASSERT_TRUE(Respondido());
            arquivo::detalhe::depoisDeColocar = nullptr;
        } else {
            ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Amostra"), QStringLiteral("Grupo2")));
            alvo = pasta + QStringLiteral("/Grupo2.dvgrupo");
            ASSERT_TRUE(QFileInfo(alvo).isFile());
            chegaEm = alvo;
            chegada = LerArquivo(alvo) + "<!-- de outro programa -->\n";
            ChegarEm(alvo);
        }
        ASSERT_TRUE(chegaEm.isEmpty()) << "nothing arrived";
        ASSERT_EQ(w.GetGrupo()->GetArquivo(), alvo);
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(SalvarSemSubstituir(alvo, false));
    }
}

// A diagram replaced by another program the moment after the open read it, then renamed in the tree
// and saved: the new file is written; the old one, no longer what this program read, stays byte for
// byte and is named in one box. The group opens again whole, under the new name.
TEST_P(ChegadasEm, ADiagramReplacedAfterItsReadThenRenamedKeepsTheOtherProgramsFile) {
    const QString pasta = CopiaDaAmostra(base + QStringLiteral("/diagrama"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString velho = pasta + QStringLiteral("/Temperatura.dvdgr");
    chegaEm = velho;
    chegada = LerArquivo(velho) + "<!-- de outro programa -->\n";
    DefinirDepoisDeLer(ChegarEm);
    TMainForm& w = Iniciar({grupo});
    DefinirDepoisDeLer(nullptr);
    ASSERT_NE(w.GetGrupo(), nullptr);
    ASSERT_TRUE(chegaEm.isEmpty()) << "nothing arrived";
    ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Temperatura"), QStringLiteral("Temp2")));
    ASSERT_TRUE(SalvarComUmAviso());
    EXPECT_TRUE(notadas[0].contains(QDir::toNativeSeparators(velho))) << notadas[0].toStdString();
    EXPECT_TRUE(Chegado(velho)) << "removed or overwritten";
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Temp2.dvdgr")).isFile());
    EXPECT_FALSE(w.GetGrupo()->GetModificado());
    ASSERT_TRUE(Sair());

    ASSERT_TRUE(ReabertoInteiro(grupo));
    const Projeto* p = ProjetoDe(QStringLiteral("Climatizacao"));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->GetDiagramaPorNome(QStringLiteral("Temp2")), nullptr);
    EXPECT_TRUE(p->GetDiagramaPorNome(QStringLiteral("Temp2"))->GetCarregado());
    EXPECT_TRUE(Chegado(velho));
    EXPECT_EQ(NomeadosQueFaltam(grupo), QStringList());
}

// Temperatura renamed Temp2 in the tree, then the project file rewritten by another program (still
// naming Temperatura): "Não" at the save keeps that file; the next save ("Não" again) takes back
// nothing that file names, and the program closed and started again opens the group whole, every
// file a file on disk names there.
TEST_P(ChegadasEm, AProjectFileTheUserKeptStillHasEveryFileItNames) {
    const QString pasta = CopiaDaAmostra(base + QStringLiteral("/mantido"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString projeto = pasta + QStringLiteral("/Climatizacao.dvequip");
    TMainForm& w = Iniciar({grupo});
    ASSERT_NE(w.GetGrupo(), nullptr);
    ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Temperatura"), QStringLiteral("Temp2")));
    chegaEm = projeto;
    chegada = LerArquivo(projeto) + "<!-- de outro programa -->\n";
    ChegarEm(projeto);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        notadas.clear();
        Notar(QString::fromUtf8("Não"),
              QString::fromUtf8("foi alterado no disco depois de lido por este programa"));
        Notar(QStringLiteral("OK"), QString::fromUtf8("Não foi possível salvar"));
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        EXPECT_EQ(notadas.size(), 2);
        EXPECT_TRUE(Chegado(projeto));
        EXPECT_EQ(NomeadosQueFaltam(grupo), QStringList());
    }
    ResponderNaoSalvar(1);
    EXPECT_TRUE(Sair());
    EsquecerRespostas();

    ASSERT_TRUE(ReabertoInteiro(grupo));
    const Projeto* p = ProjetoDe(QStringLiteral("Climatizacao"));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < p->GetNumDiagramas(); ++i)
        EXPECT_TRUE(p->GetDiagrama(i)->GetCarregado()) << p->GetDiagrama(i)->GetNome().toStdString();
    EXPECT_NE(p->GetDiagramaPorNome(QStringLiteral("Temperatura")), nullptr);
    EXPECT_TRUE(Chegado(projeto));
    EXPECT_EQ(NomeadosQueFaltam(grupo), QStringList());
}

// Puts another program's file at `chegaEm` as the build says the project compiled: the moment after
// the link wrote the image, before the build ends. The panel shows every row as before.
class ChegadaAoCompilar : public SaidaMensagens {
public:
    ChegadaAoCompilar() { anterior_ = DefinirSaidaMensagens(this); }
    ~ChegadaAoCompilar() override { DefinirSaidaMensagens(anterior_); }
    void AddLinha(const ListaMensagens* lista, int indice) override {
        if (lista->GetMensagem(indice).texto.contains(Texto(textos::kProjetoCompilado)))
            ChegarEm(chegaEm);
        if (anterior_)
            anterior_->AddLinha(lista, indice);
    }
    void VoltarParaRaiz() override {
        if (anterior_)
            anterior_->VoltarParaRaiz();
    }
    void EntrarNivel() override {
        if (anterior_)
            anterior_->EntrarNivel();
    }
    void SairNivel() override {
        if (anterior_)
            anterior_->SairNivel();
    }

private:
    SaidaMensagens* anterior_ = nullptr;
};

// The equipment project built with Compilar while another program puts its own file at a diagram's
// object (its copy of what the build wrote, as a sync client puts back) or at the image the moment
// after the build wrote it: the next build asks before that file goes, as the block build does;
// "Não" keeps it byte for byte and the build stops short of writing over it, said.
TEST_P(ChegadasEm, AFileArrivingAtAnObjectOrTheImageRightAfterTheBuildIsAskedAboutAtTheNextBuild) {
    for (const char* saida : {"OBJ/Temperatura.kyobj", "Climatizacao.kyexe"}) {
        SCOPED_TRACE(saida);
        const bool objeto = std::string_view(saida).ends_with(".kyobj");
        const QString pasta =
            CopiaDaAmostra(base + (objeto ? QStringLiteral("/objeto") : QStringLiteral("/imagem")));
        const QString alvo = pasta + u'/' + QLatin1String(saida);
        const QString nome = QDir::toNativeSeparators(alvo);
        TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        ASSERT_NE(w.GetGrupo(), nullptr);
        ASSERT_EQ(w.GetGrupo()->GetProjetoAtivo()->GetNome(), QStringLiteral("Climatizacao"));
        chegaEm = alvo;
        chegada = objeto ? QByteArray() : QByteArray("KyEXE de outro programa");
        {
            ChegadaAoCompilar aoCompilar;
            if (objeto)
                arquivo::detalhe::depoisDeColocar = Chegar;
            ASSERT_TRUE(Compilar());
            arquivo::detalhe::depoisDeColocar = nullptr;
        }
        ASSERT_TRUE(chegaEm.isEmpty()) << "nothing arrived";
        EXPECT_TRUE(Mensagens().contains(Texto(textos::kProjetoCompilado))) << Mensagens().toStdString();
        EXPECT_TRUE(Chegado(alvo));

        bool nomeado = false;
        Responder(QString::fromUtf8("não foram gravados"), [&](QWidget* m) {
            nomeado = jornada::TextoDe(m).contains(nome);
            jornada::ClicarBotao(m, QString::fromUtf8("Não"));
        });
        ASSERT_TRUE(Compilar());
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(nomeado);
        EXPECT_TRUE(Chegado(alvo)) << "removed or written over by the build";
        EXPECT_EQ(Mensagens().count(TextoF(textos::kSaidaAlheia, {nome})), 1) << Mensagens().toStdString();
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        EXPECT_TRUE(Sair());
    }
}

// A folder, and a link to the user's own file, lying at the image's name before the build: no
// question (neither is ever removed); the build stops short of the image, and what lies there is
// said once, in the one sentence that names it, as when it arrives during the link.
TEST_P(ChegadasEm, AFolderOrALinkAtTheImagesNameIsSaidInOneSentence) {
    struct Caso {
        const char* nome;
        bool pasta;
    };
    for (const Caso c : {Caso{"a folder", true}, Caso{"a link to the user's file", false}}) {
        SCOPED_TRACE(c.nome);
        const QString pasta =
            CopiaDaAmostra(base + (c.pasta ? QStringLiteral("/pasta") : QStringLiteral("/ligacao")));
        const QString imagem = pasta + QStringLiteral("/Climatizacao.kyexe");
        const QString doUsuario = base + QStringLiteral("/imagem-do-usuario.kyexe");
        QString oQue;
        if (c.pasta) {
            ASSERT_TRUE(QDir().mkpath(imagem + QStringLiteral("/dentro")));
            oQue = QStringLiteral("uma pasta");
        } else {
            EscreverArquivo(doUsuario, "a imagem que o usuario guardou");
            ASSERT_TRUE(QFile::link(doUsuario, imagem));
            oQue = QString::fromUtf8("uma ligação simbólica para '") + doUsuario +
                   QString::fromUtf8("', que leva a um arquivo comum");
        }
        TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        ASSERT_NE(w.GetGrupo(), nullptr);
        ASSERT_TRUE(Compilar());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        const QString nome = QDir::toNativeSeparators(imagem);
        const QString frase = u'\'' + nome + QString::fromUtf8("' não é um arquivo comum: é ") + oQue +
                              QString::fromUtf8("; fica como está.");
        QStringList ditas;
        for (const QString& linha : Mensagens().split(u'\n'))
            if (linha.contains(nome))
                ditas << linha;
        ASSERT_EQ(ditas.size(), 1) << Mensagens().toStdString();
        EXPECT_TRUE(ditas[0].endsWith(QStringLiteral("] ") + frase)) << ditas[0].toStdString();
        EXPECT_FALSE(Mensagens().contains(Texto(textos::kProjetoCompilado)));
        EXPECT_EQ(QFileInfo(imagem).isDir(), c.pasta);
        if (!c.pasta) {
            EXPECT_EQ(QFileInfo(imagem).symLinkTarget(), doUsuario);
            EXPECT_EQ(LerArquivo(doUsuario), "a imagem que o usuario guardou");
        }
        EXPECT_TRUE(Sair());
    }
}

// The record of what the builds wrote cannot be written (a file where the user's data folder goes,
// the data folder on a read-only disk, on a full disk): the first build says so once, in a line that
// names the record's file, its folder and the system's reason; three builds in a row all succeed,
// and none asks about the program's own outputs.
TEST_F(Chegadas, AnUnwritableRecordOfTheBuildsIsSaidOnceAndEveryBuildSucceeds) {
    std::unique_ptr<teste::DiscoProprio> disco;
    const QString dados = casa + QStringLiteral("/.local/share");
    struct Caso {
        const char* nome;
        std::function<bool()> impedir; // false: cannot be had here
        QString motivo;
    };
    const auto emDisco = [&](const std::function<bool(teste::DiscoProprio&)>& depois) {
        disco = std::make_unique<teste::DiscoProprio>(256 * 1024);
        if (!disco->Montada())
            return false;
        qputenv("LOCALAPPDATA", QByteArray::fromStdString(disco->Pasta().string()));
        return depois(*disco);
    };
    const Caso casos[] = {
        {"a file where the data folder goes",
         [&] {
             EscreverArquivo(dados + QStringLiteral("/Dravik"), "de outro programa");
             return true;
         },
         QString::fromUtf8("a pasta não pôde ser criada (Não é uma pasta)")},
        {"the data folder on a read-only disk",
         [&] { return emDisco([](auto& d) { return d.SomenteLeitura(); }); },
         QString::fromUtf8("a pasta não pôde ser criada (Sistema de arquivos somente leitura)")},
        {"the data folder on a full disk",
         [&] {
             return emDisco([](auto& d) {
                 return QDir().mkpath(QString::fromStdString(d.Pasta().string()) +
                                      QStringLiteral("/Dravik/saidas")) &&
                        d.Encher();
             });
         },
         QString::fromUtf8("Não há mais espaço no dispositivo")},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        qputenv("LOCALAPPDATA", dados.toUtf8());
        QFile::remove(dados + QStringLiteral("/Dravik"));
        const QString pasta = CopiaDaAmostra(QStringLiteral("registro%1").arg(n++));
        if (!c.impedir()) {
            std::cout << "[  SKIPPED ] " << c.nome << ": " << (disco ? disco->Motivo() : std::string())
                      << '\n';
            continue;
        }
        const QString registro = SaidasCompilacao::ArquivoRegistro(pasta);
        const QString aviso =
            TextoF(textos::kRegistroSaidasNaoGravado,
                   {QFileInfo(registro).fileName(),
                    QDir::toNativeSeparators(QFileInfo(registro).absolutePath()), c.motivo});
        TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        ASSERT_NE(w.GetGrupo(), nullptr);
        int ditos = 0;
        for (int build = 1; build <= 3; ++build) {
            SCOPED_TRACE(build);
            ASSERT_TRUE(Compilar());
            EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
            EXPECT_TRUE(Mensagens().contains(Texto(textos::kProjetoCompilado))) << Mensagens().toStdString();
            ditos += static_cast<int>(Mensagens().count(aviso));
        }
        EXPECT_EQ(ditos, 1);
        EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Climatizacao.kyexe")).isFile());
        EXPECT_TRUE(Sair());
        disco.reset();
    }
    qputenv("LOCALAPPDATA", dados.toUtf8());
    QFile::remove(dados + QStringLiteral("/Dravik"));
}

} // namespace
