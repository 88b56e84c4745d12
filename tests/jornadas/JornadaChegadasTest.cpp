// What another program does to a file this one wrote or read, met through the real main window:
// an old file it changed after a rename (the save keeps it and says so once), a file it puts at a
// block's output the moment after the build wrote its own (no clean or rebuild takes it unasked),
// and a group name whose lock it holds (the rename is refused before anything changes).

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTreeView>

#include "Acoes.h"
#include "Ajudantes.h"
#include "ArquivoComum.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "ListaMensagens.h"
#include "OutroPrograma.h"
#include "Projeto.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

struct Chegadas : Jornada {
    // The project of that name made the active one, as a double click on its node makes it.
    void Ativar(const QString& nome) {
        ASSERT_TRUE(jornada::DuploClique(janela()->fProjetos->vtProjetos, nome)) << nome.toStdString();
        ASSERT_EQ(janela()->GetGrupo()->GetProjetoAtivo()->GetNome(), nome);
    }
};

// Another program's file, put at `chegaEm` right after the writer placed its own there.
QString chegaEm;

void Chegar(const std::filesystem::path& destino) {
    if (QFile::decodeName(QByteArray::fromStdString(destino.string())) != chegaEm)
        return;
    arquivo::detalhe::depoisDeColocar = nullptr;
    EscreverArquivo(chegaEm + QStringLiteral(".outro"), "de outro programa");
    ::rename(QFile::encodeName(chegaEm + QStringLiteral(".outro")).constData(),
             QFile::encodeName(chegaEm).constData());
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

    notadas.clear();
    Notar(QStringLiteral("OK"), QString::fromUtf8("não são mais os que este programa gravou"));
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    ASSERT_EQ(notadas.size(), 1);
    for (int i = 0; i < velhos.size(); ++i) {
        EXPECT_TRUE(notadas[0].contains(QDir::toNativeSeparators(velhos[i]))) << notadas[0].toStdString();
        EXPECT_EQ(LerArquivo(velhos[i]), deOutro[i]) << velhos[i].toStdString();
    }
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Temp.dvdgr")).isFile());
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Clima.dvequip")).isFile());
    EXPECT_FALSE(w.GetGrupo()->GetModificado());
    ASSERT_TRUE(Sair());

    TMainForm& reaberta = Iniciar({grupo});
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    ASSERT_NE(reaberta.GetGrupo(), nullptr);
    EXPECT_NE(ProjetoDe(QStringLiteral("Clima")), nullptr);
    EXPECT_TRUE(reaberta.GetGrupo()->GetProjetosNaoAbertos().empty());
    EXPECT_FALSE(reaberta.GetGrupo()->GetModificado());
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
    chegaEm = pasta + QStringLiteral("/Media.kyobj");
    const QString nome = QDir::toNativeSeparators(chegaEm);
    const auto fim = qScopeGuard([] { arquivo::detalhe::depoisDeColocar = nullptr; });
    arquivo::detalhe::depoisDeColocar = Chegar;
    ASSERT_TRUE(Compilar());
    EXPECT_EQ(arquivo::detalhe::depoisDeColocar, nullptr) << "nothing arrived";
    arquivo::detalhe::depoisDeColocar = nullptr;
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Bloco compilado com sucesso")))
        << Mensagens().toStdString();
    EXPECT_EQ(LerArquivo(chegaEm), "de outro programa");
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
    EXPECT_EQ(LerArquivo(chegaEm), "de outro programa") << "removed by the clean";
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/Media.bin")));
    EXPECT_EQ(Mensagens().count(TextoF(textos::kSaidaMantida, {nome})), 1) << Mensagens().toStdString();

    // Compilar again: asked again; "Não" keeps it, and the build does not write over it.
    ResponderBotao(QString::fromUtf8("Não"), pergunta);
    ASSERT_TRUE(Compilar());
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(LerArquivo(chegaEm), "de outro programa") << "written over by a rebuild";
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

} // namespace
