// A block project as a user takes it to the controller: built and installed, found in the library
// panel once the program starts again, placed in an equipment diagram that then builds; then a new graphic
// version installed while that diagram uses it, and the diagram's question to replace it answered. And
// a new block project made from nothing: drawn, given its variables, bound, coded, built, installed.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "Ajudantes.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "ListaMensagens.h"
#include "Mensagem.h"
#include "OziLink.h"
#include "Projeto.h"
#include "ProjetoBloco.h"
#include "TFormAddEditVariavel.h"
#include "TFormCodigo.h"
#include "TFormDiagramaBloco.h"
#include "TFormDiagramaExe.h"
#include "TFormOpcoesProjetoBloco.h"
#include "TFormVarsConfig.h"
#include "TFrameBiblioteca.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "VarBloco.h"
#include "diagram/Desenho.h"
#include "diagram/VistaDesenho.h"

namespace {

using jornada::Jornada;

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
    // The group's messages, then the library's categories and blocks.
    QString Mensagens() {
        QStringList r{Jornada::Mensagens()};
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
    // A double click on a pin of the drawing: its property dialog, the variable chosen, OK.
    void Associar(TFormDiagramaBloco& desenho, const OziLink* pino, const QString& variavel) {
        Responder(QStringLiteral("Propriedades do Link"), [variavel](QWidget* m) {
            auto* lista = m->findChild<QComboBox*>();
            ASSERT_NE(lista, nullptr);
            const int i = lista->findText(variavel);
            ASSERT_GE(i, 0) << variavel.toStdString() << " is not offered";
            lista->setCurrentIndex(i);
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
        jornada::DuploCliqueEm(*desenho.Vista(), pino->Limites());
        ASSERT_TRUE(Respondido());
    }
};

// A definition of the block, as typed into the variables editor.
struct Definicao {
    std::uint8_t categoria;
    const char* nome;
    const char* tipo;
    const char* padrao = nullptr; // "Valor Padrão:" ticked and typed
};

TEST_F(ProjetoDeBloco, BuiltInstalledPlacedInADiagramAndReplacedByItsNewVersion) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("grupo"));
    ASSERT_FALSE(pasta.isEmpty());
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    Iniciar({grupo});
    ASSERT_NE(janela()->GetGrupo(), nullptr);

    // Built: installed into the library, where the panel shows it.
    Ativar(QStringLiteral("Media"));
    ASSERT_TRUE(Compilar());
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
    auto* editor = jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    const int blocos = editor->GetDiagrama()->GetNumBlocos();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Media"), *editor, {40, 40}));
    ASSERT_EQ(editor->GetDiagrama()->GetNumBlocos(), blocos + 1);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    const QByteArray comBloco = LerArquivo(pasta + QStringLiteral("/Temperatura.dvdgr"));
    ASSERT_TRUE(comBloco.contains("Media.bin")) << "the placed block was not saved";
    Ativar(QStringLiteral("Climatizacao"));
    for (const QString& f : QDir(pasta).entryList({QStringLiteral("*.kyexe")}, QDir::Files))
        QFile::remove(pasta + u'/' + f);
    ASSERT_TRUE(Compilar());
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
    ASSERT_TRUE(Compilar());
    Instalar(QStringLiteral("Media"));
    ResponderBotao(QStringLiteral("Salvar"));
    ASSERT_TRUE(Sair());
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(LerArquivo(pasta + QStringLiteral("/Temperatura.dvdgr")), comBloco);

    // The diagram that uses it asks to replace it; "Sim" replaces it and saves the diagram, as the
    // question promises.
    ResponderBotao(QStringLiteral("Sim"), QString::fromUtf8("desatualizados"));
    Iniciar({grupo});
    ASSERT_TRUE(Respondido());
    auto* reaberto = jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura"));
    ASSERT_NE(reaberto, nullptr) << "the diagram did not open";
    EXPECT_EQ(reaberto->GetDiagrama()->GetNumBlocos(), blocos + 1);
    const QByteArray substituido = LerArquivo(pasta + QStringLiteral("/Temperatura.dvdgr"));
    EXPECT_NE(substituido, comBloco) << "the replacement was not saved";
    EXPECT_TRUE(substituido.contains(QStringLiteral("versao=\"%1\"").arg(versao).toUtf8()));
    EXPECT_FALSE(reaberto->GetDiagrama()->GetModificado());
    EXPECT_TRUE(Sair()) << "quitting asked again after the replacement was saved";
}

// A new block project made from nothing, as a user makes it: created in the new-project dialog and
// saved through the folder dialog, its body and pins drawn, inputs, outputs, configurations and
// accumulators added in the variables editor and bound to the pins; a definition a pin is bound to
// removed, which the build's link check reports; the pin taken away, the code typed, built,
// installed; then placed from the library panel in an equipment diagram that builds.
TEST_F(ProjetoDeBloco, NewProjectDrawnGivenItsVariablesCodedBuiltInstalledAndPlaced) {
    Iniciar();
    const QString pasta = trabalho + QStringLiteral("/filtro");
    QDir().mkpath(pasta);
    ResponderNovoProjeto(QStringLiteral("Filtro"));
    ASSERT_TRUE(Clicar({"Arquivo", "Novo"}));
    ResponderArquivo(pasta);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    ASSERT_TRUE(Respondido());
    auto* projeto = dynamic_cast<ProjetoBloco*>(janela()->GetGrupo()->GetProjetoAtivo());
    ASSERT_NE(projeto, nullptr);
    ASSERT_TRUE(QFile::exists(pasta + QStringLiteral("/Filtro.dvbloco")));

    // The drawing: a body and a pin for each definition to come.
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Desenho do bloco")));
    auto* desenho = dynamic_cast<TFormDiagramaBloco*>(jornada::JanelaAtiva(*janela()));
    ASSERT_NE(desenho, nullptr);
    const Definicao definicoes[] = {
        {tvbEntrada, "x", "Real", "1,5"},     {tvbInterna, "y", "Float"},
        {tvbConfiguracao, "modo", "U8", "2"}, {tvbConfiguracao, "ganho", "Float"},
        {tvbAcumulador, "ciclos", "U32"},
    };
    // From the top-left corner on, where the window shows the drawing as it grows: the input
    // pins, the body, then the other pins on its right.
    std::vector<const OziLink*> pinos;
    QRectF corpo;
    for (int i = 0; i < 5; ++i) {
        jornada::Desenhar(*janela(), *desenho, QStringLiteral("Link"),
                          i < 2 ? QPointF(40, 48 + 24 * i)
                                : QPointF(corpo.right() + 8, corpo.top() + 8 + 24 * (i - 2)));
        if (i == 1) {
            jornada::Desenhar(*janela(), *desenho, QStringLiteral("Bloco"), {56, 48});
            ASSERT_EQ(desenho->GetDesenho()->NumControles(), 3);
            corpo = desenho->GetDesenho()->ControleIndice(2)->Limites();
        }
        const std::span<const OziLink* const> links = desenho->GetDiagrama()->GetLinks();
        ASSERT_EQ(links.size(), pinos.size() + 1) << "pin " << i << " was not drawn";
        pinos.push_back(links.back());
    }

    // The definitions, each added in its category of the variables editor.
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QString::fromUtf8("Variáveis")));
    TFormVarsConfig* variaveis = TFormVarsConfig::GetAberto(projeto);
    ASSERT_NE(variaveis, nullptr);
    // A child window of the main window, in front of the drawing, not a loose window behind it.
    auto* sub = qobject_cast<QMdiSubWindow*>(variaveis->parentWidget());
    ASSERT_NE(sub, nullptr) << "the variables editor is not a child window of the main window";
    EXPECT_EQ(sub->mdiArea(), janela()->MDI);
    EXPECT_EQ(janela()->MDI->activeSubWindow(), sub);
    for (const Definicao& d : definicoes) {
        SCOPED_TRACE(d.nome);
        QTest::mouseClick(variaveis->pCategorias[d.categoria], Qt::LeftButton);
        Responder(QStringLiteral("Adicionar"), [d](QWidget* m) {
            auto* f = dynamic_cast<TFormAddEditVariavel*>(m);
            ASSERT_NE(f, nullptr);
            f->edNome->setFocus();
            QTest::keyClicks(f->edNome, QString::fromLatin1(d.nome));
            f->cbTipo->setCurrentIndex(f->cbTipo->findText(QString::fromLatin1(d.tipo)));
            if (d.padrao) {
                QTest::mouseClick(f->cbValorPadrao, Qt::LeftButton);
                f->edValor->setFocus();
                QTest::keyClicks(f->edValor, QString::fromLatin1(d.padrao));
            }
            QTest::mouseClick(f->btOK, Qt::LeftButton);
        });
        QTest::mouseClick(variaveis->btAdicionar, Qt::LeftButton);
        ASSERT_TRUE(Respondido());
        const VarBloco* v = projeto->GetVarPorNome(QString::fromLatin1(d.nome));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->vdefault, QString::fromLatin1(d.padrao ? d.padrao : ""));
    }
    // Each pin bound to its definition.
    for (std::size_t i = 0; i < pinos.size(); ++i) {
        Associar(*desenho, pinos[i], QString::fromLatin1(definicoes[i].nome));
        ASSERT_EQ(pinos[i]->GetVar(), projeto->GetVarPorNome(QString::fromLatin1(definicoes[i].nome)));
    }

    // A configuration a pin is bound to, removed: the pin is left unbound, and the build's link
    // check says so.
    QTest::mouseClick(variaveis->pCategorias[tvbConfiguracao], Qt::LeftButton);
    QTreeWidgetItem* ganho = variaveis->lista->findItems(QStringLiteral("ganho"), Qt::MatchExactly).value(0);
    ASSERT_NE(ganho, nullptr);
    QTest::mouseClick(variaveis->lista->viewport(), Qt::LeftButton, {},
                      variaveis->lista->visualItemRect(ganho).center());
    ResponderBotao(QStringLiteral("Sim"), QString::fromUtf8("remover a variável"));
    QTest::mouseClick(variaveis->btRemover, Qt::LeftButton);
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(projeto->GetVarPorNome(QStringLiteral("ganho")), nullptr);
    EXPECT_EQ(pinos[3]->GetVar(), nullptr) << "the pin still refers to the removed configuration";
    variaveis->close();
    // Back in the main window.
    janela()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela()));

    // The code of "exec", typed.
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("exec")));
    auto* exec = dynamic_cast<TFormCodigo*>(jornada::JanelaAtiva(*janela()));
    ASSERT_NE(exec, nullptr);
    exec->seCodigo->setFocus();
    for (const char* linha :
         {"get x", "store this[y]", "load this[ciclos]", "inc", "store this[ciclos]", "ret"}) {
        Digitar(QString::fromLatin1(linha));
        Tecla(Qt::Key_Return);
    }
    const QString bin = pasta + QStringLiteral("/Filtro.bin");
    ASSERT_TRUE(Compilar());
    EXPECT_FALSE(QFile::exists(bin)) << "built with a pin bound to nothing";
    EXPECT_TRUE(Mensagens().contains(QString::fromUtf8("Link sem variável associada")))
        << Mensagens().toStdString();

    // The unbound pin taken away: the block builds.
    janela()->MDI->setActiveSubWindow(desenho);
    dgr::VistaDesenho* v = desenho->Vista();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->ParaVista(pinos[3]->Limites().center()));
    Tecla(Qt::Key_Delete);
    ASSERT_EQ(desenho->GetDiagrama()->GetLinks().size(), 4u);
    ASSERT_TRUE(Compilar());
    ASSERT_TRUE(QFile::exists(bin)) << Mensagens().toStdString();

    // Its category, then installed; the group saved, nothing left to ask.
    Responder(QString::fromUtf8("Opções do Bloco"), [](QWidget* m) {
        auto* d = dynamic_cast<TFormOpcoesProjetoBloco*>(m);
        ASSERT_NE(d, nullptr);
        d->edCategoria->setFocus();
        d->edCategoria->selectAll();
        QTest::keyClicks(d->edCategoria, QStringLiteral("Jornada"));
        QTest::mouseClick(d->btOK, Qt::LeftButton);
    });
    ASSERT_TRUE(Botao(QString::fromUtf8("Opções do projeto")));
    ASSERT_TRUE(Respondido());
    Instalar(QStringLiteral("Filtro"));
    EXPECT_TRUE(QFile::exists(programa + QStringLiteral("/Biblioteca/Jornada/Filtro.bin")))
        << Mensagens().toStdString();
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    ASSERT_TRUE(Sair()) << "the program asked something after everything was saved";

    // The library has it at the next start; placed in an equipment diagram, which builds.
    const QString amostra = CopiaDaAmostra(QStringLiteral("amostra"));
    ASSERT_FALSE(amostra.isEmpty());
    Iniciar({amostra + QStringLiteral("/Amostra.dvgrupo")});
    ASSERT_TRUE(jornada::No(janela()->fBiblioteca->vt, QStringLiteral("Filtro")).isValid())
        << "the installed block is not in the library panel";
    auto* editor = jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    const int blocos = editor->GetDiagrama()->GetNumBlocos();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Filtro"), *editor, {200, 260}));
    ASSERT_EQ(editor->GetDiagrama()->GetNumBlocos(), blocos + 1);
    // Placed with its four pins, each bound to its definition.
    const BlocoProjetoExe* filtro = nullptr;
    for (int i = 0; i < editor->GetDiagrama()->GetNumBlocos(); ++i)
        if (const BlocoLib* lib = editor->GetDiagrama()->GetBloco(i)->GetBlocoLib();
            lib && lib->nome == u"Filtro")
            filtro = editor->GetDiagrama()->GetBloco(i);
    ASSERT_NE(filtro, nullptr);
    QStringList vinculos;
    for (int l = 0; l < filtro->GetNumLinks(); ++l)
        vinculos << (filtro->GetLink(l)->GetVar() ? filtro->GetLink(l)->GetVar()->nome : QStringLiteral("?"));
    vinculos.sort();
    EXPECT_EQ(vinculos, (QStringList{"ciclos", "modo", "x", "y"}));
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    Ativar(QStringLiteral("Climatizacao"));
    ASSERT_TRUE(Compilar());
    EXPECT_FALSE(QDir(amostra).entryList({QStringLiteral("*.kyexe")}, QDir::Files).isEmpty())
        << "the equipment with the new block did not build:\n"
        << Mensagens().toStdString();
    EXPECT_TRUE(Sair());
}

} // namespace
