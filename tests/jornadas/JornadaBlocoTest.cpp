// A block project as a user takes it to the controller: built and installed, found in the library
// panel once the program starts again, placed in an equipment diagram that then builds; then a new graphic
// version installed while that diagram uses it, and the diagram's question to replace it answered.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>

#include "Acoes.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "ListaMensagens.h"
#include "Mensagem.h"
#include "Projeto.h"
#include "TFormDiagramaExe.h"
#include "TFormOpcoesProjetoBloco.h"
#include "TFrameBiblioteca.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;

QByteArray Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ProjetoDeBloco : Jornada {
    // The project of that name made the active one, as a double click on its node makes it.
    void Ativar(const QString& nome) {
        QTreeView* arvore = janela()->fProjetos->vtProjetos;
        bool achou = false;
        for (const QString& t : {nome, nome + QStringLiteral(" (Vesna)")})
            if (!achou && jornada::No(arvore, t).isValid())
                achou = jornada::DuploClique(arvore, t);
        ASSERT_TRUE(achou) << nome.toStdString();
        ASSERT_EQ(janela()->GetGrupo()->GetProjetoAtivo()->GetNome(), nome);
    }
    QString Mensagens() {
        QStringList r;
        if (ListaMensagens* m = janela()->GetGrupo()->GetMensagens())
            for (int i = 0; i < m->Quantidade(); ++i)
                r << m->GetMensagem(i).texto;
        QTreeView* b = janela()->fBiblioteca->vt;
        for (int i = 0; i < b->model()->rowCount(); ++i) {
            const QModelIndex c = b->model()->index(i, 0);
            r << QStringLiteral("[%1]").arg(c.data().toString());
            for (int j = 0; j < b->model()->rowCount(c); ++j)
                r << b->model()->index(j, 0, c).data().toString();
        }
        return r.join(u'\n');
    }
    // The block project's "Instalar", from its node's menu, waited for.
    void Instalar(const QString& nome) {
        ASSERT_TRUE(jornada::MenuDoNo(*janela(), nome, QStringLiteral("Instalar")));
        ASSERT_TRUE(Esperar([&] { return !janela()->GetGrupo()->GetCompilando(); }, 120000));
    }
    // "Compilar" on the active project, waited for.
    void Compilar() {
        ASSERT_TRUE(Botao(QStringLiteral("Compilar")));
        ASSERT_TRUE(Esperar([&] { return !janela()->GetGrupo()->GetCompilando(); }, 120000));
    }
};

TEST_F(ProjetoDeBloco, BuiltInstalledPlacedInADiagramAndReplacedByItsNewVersion) {
    const QString pasta = trabalho + QStringLiteral("/grupo");
    ASSERT_TRUE(jornada::CopiarPasta(QStringLiteral(DRAVIK_DIST_DIR "/Amostras/Amostra"), pasta));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    Iniciar({grupo});
    ASSERT_NE(janela()->GetGrupo(), nullptr);

    // Built: installed into the library, where the panel shows it.
    Ativar(QStringLiteral("Media"));
    Compilar();
    Instalar(QStringLiteral("Media"));
    // The library is read when the program starts: the block shows after the next start.
    ResponderBotao(QStringLiteral("Salvar"));
    ASSERT_TRUE(Sair());
    EsquecerRespostas();
    Iniciar({grupo});
    QTreeView* biblioteca = janela()->fBiblioteca->vt;
    ASSERT_TRUE(Esperar([&] { return jornada::No(biblioteca, QStringLiteral("Media")).isValid(); }, 5000))
        << "the installed block is not in the library panel; messages:\n"
        << Mensagens().toStdString();

    // Placed in an equipment diagram, which is saved and builds.
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Temperatura")));
    auto* editor = dynamic_cast<TFormDiagramaExe*>(jornada::JanelaAtiva(*janela()));
    ASSERT_NE(editor, nullptr);
    const int blocos = editor->GetDiagrama()->GetNumBlocos();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Media"), *editor, {40, 40}));
    ASSERT_EQ(editor->GetDiagrama()->GetNumBlocos(), blocos + 1);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    const QByteArray comBloco = Ler(pasta + QStringLiteral("/Temperatura.dvdgr"));
    ASSERT_TRUE(comBloco.contains("Media.bin")) << "the placed block was not saved";
    Ativar(QStringLiteral("Climatizacao"));
    for (const QString& f : QDir(pasta).entryList({QStringLiteral("*.kyexe")}, QDir::Files))
        QFile::remove(pasta + u'/' + f);
    Compilar();
    EXPECT_FALSE(QDir(pasta).entryList({QStringLiteral("*.kyexe")}, QDir::Files).isEmpty())
        << "the equipment with the block did not build";
    EXPECT_TRUE(inesperados.isEmpty());

    // A new graphic version, set in the block's options and installed.
    Ativar(QStringLiteral("Media"));
    int versao = -1;
    Responder(QString::fromUtf8("Opções do Bloco"), [&versao](QWidget* m) {
        auto* d = dynamic_cast<TFormOpcoesProjetoBloco*>(m);
        ASSERT_NE(d, nullptr);
        versao = d->seVGrafica->value() + 1;
        d->seVGrafica->setFocus();
        d->seVGrafica->selectAll();
        QTest::keyClicks(d->seVGrafica, QString::number(versao));
        QTest::mouseClick(d->btOK, Qt::LeftButton);
    });
    ASSERT_TRUE(Botao(QString::fromUtf8("Opções do projeto")));
    ASSERT_TRUE(Respondido());
    ASSERT_GT(versao, 0);
    Compilar();
    Instalar(QStringLiteral("Media"));
    ResponderBotao(QStringLiteral("Salvar"));
    ASSERT_TRUE(Sair());
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(Ler(pasta + QStringLiteral("/Temperatura.dvdgr")), comBloco);

    // The diagram that uses it asks to replace it; "Sim" replaces it and saves the diagram, as the
    // question promises.
    ResponderBotao(QStringLiteral("Sim"), QString::fromUtf8("desatualizados"));
    Iniciar({grupo});
    ASSERT_TRUE(Respondido());
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Temperatura")));
    auto* reaberto = dynamic_cast<TFormDiagramaExe*>(jornada::JanelaAtiva(*janela()));
    ASSERT_NE(reaberto, nullptr) << "the diagram did not open";
    EXPECT_EQ(reaberto->GetDiagrama()->GetNumBlocos(), blocos + 1);
    const QByteArray substituido = Ler(pasta + QStringLiteral("/Temperatura.dvdgr"));
    EXPECT_NE(substituido, comBloco) << "the replacement was not saved";
    EXPECT_TRUE(substituido.contains(QStringLiteral("versao=\"%1\"").arg(versao).toUtf8()));
    EXPECT_FALSE(reaberto->GetDiagrama()->GetModificado());
    EXPECT_TRUE(Sair()) << "quitting asked again after the replacement was saved";
}

} // namespace
