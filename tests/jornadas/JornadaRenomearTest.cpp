// Renames in the project tree and what the files on disk hold whatever the user answers next:
// quitting with "Não salvar" or "Salvar", a save-as, a rename back before saving, and the table of
// every rename × what follows it × how the save ends (a program killed during it, a document that
// cannot be written); the group always opens again whole, with no box. A group file whose name the
// rule refuses. Then what a group's open reports: the message panel shows it, and a clash of two
// documents' names names both files.

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include "Acoes.h"
#include "Ajudantes.h"
#include "BlocoProjetoExe.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "GrupoProjetos.h"
#include "Jornada.h"
#include "Projeto.h"
#include "TFormDiagramaBase.h"
#include "TFormMDIBase.h"
#include "TFormNovoProjeto.h"
#include "TFrameProjetos.h"
#include "TFrameStatusCompilacao.h"
#include "TMainForm.h"
#include "Textos.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

using jornada::Jornada;

// Every file of a folder and its bytes, the lock of the open group aside.
std::map<QString, QByteArray> Arquivos(const QString& pasta) {
    std::map<QString, QByteArray> r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.endsWith(QStringLiteral(".lock")))
            r[QDir(pasta).relativeFilePath(f)] = LerArquivo(f);
    }
    return r;
}

// The group as the user sees it: each project with its documents, "!" after one not loaded.
QStringList Conteudo(const GrupoJanela& g) {
    QStringList r;
    for (int i = 0; i < g.GetNumProjetos(); ++i) {
        const Projeto* p = g.GetProjeto(i);
        QStringList docs;
        for (int j = 0; j < p->GetNumDiagramas(); ++j)
            docs << p->GetDiagrama(j)->GetNome() + (p->GetDiagrama(j)->GetCarregado() ? "" : "!");
        r << p->GetNome() + u':' + docs.join(u',');
    }
    return r;
}

struct Renomear : Jornada {
    void RenomearNo(const QString& no, const QString& nome) {
        ASSERT_TRUE(jornada::RenomearNaArvore(*janela(), no, nome)) << no.toStdString();
        ASSERT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    }
    // The project and its diagram renamed in the tree.
    void RenomearAmbos(const QString& projeto, const QString& diagrama) {
        RenomearNo(QStringLiteral("Temperatura"), diagrama);
        RenomearNo(QStringLiteral("Climatizacao (Vesna)"), projeto);
        ASSERT_EQ(janela()->GetGrupo()->GetProjeto(0)->GetNome(), projeto);
    }
    // Arquivo ▸ Sair, the group's question answered so.
    void Sair(const QString& resposta) {
        ResponderBotao(resposta);
        ASSERT_TRUE(Clicar({"Arquivo", "Sair"}));
        ASSERT_TRUE(Respondido());
        ASSERT_EQ(janela(), nullptr) << "the program did not end";
    }
    // The program started again on the group: no box, every project and document read, nothing
    // to save. Answers what the group holds.
    QStringList Reabrir(const QString& grupo) {
        Iniciar({grupo});
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
        inesperados.clear();
        const GrupoJanela* g = janela()->GetGrupo();
        if (!g)
            return {};
        EXPECT_TRUE(g->GetProjetosNaoAbertos().isEmpty());
        EXPECT_FALSE(g->GetModificado());
        const QStringList r = Conteudo(*g);
        // Closed whatever it holds: the next start must not find this window still open.
        ResponderBotao(QString::fromUtf8("Não salvar"));
        EXPECT_TRUE(Jornada::Sair());
        EsquecerRespostas();
        return r;
    }
};

const QStringList kAntes{"Climatizacao:Temperatura,Ventilacao", "Media:Desenho do bloco"};
const QStringList kDepois{"Clima:Temp,Ventilacao", "Media:Desenho do bloco"};

// Quitting after the renames: "Não salvar" leaves every file as it was, "Salvar" writes the new
// files and removes the old ones; a save that stops half way (the project's new file cannot be
// written) removes nothing, so the group still opens as it was. Either way it opens whole.
TEST_F(Renomear, QuittingAfterRenamesLeavesAGroupThatOpensWhole) {
    struct Caso {
        const char* nome;
        std::vector<const char*> respostas; // to the group's question, in order
        const char* naoGravavel;            // made a folder after the renames, or null
        QStringList reaberto;
        QStringList existem;
        QStringList sumiram;
    };
    const Caso casos[] = {
        {"Não salvar",
         {"Não salvar"},
         nullptr,
         kAntes,
         {"Climatizacao.dvequip", "Temperatura.dvdgr"},
         {"Clima.dvequip", "Temp.dvdgr"}},
        {"Salvar",
         {"Salvar"},
         nullptr,
         kDepois,
         {"Clima.dvequip", "Temp.dvdgr"},
         {"Climatizacao.dvequip", "Temperatura.dvdgr"}},
        {"Salvar fails, then Não salvar",
         {"Salvar", "Não salvar"},
         "Clima.dvequip",
         kAntes,
         {"Climatizacao.dvequip", "Temperatura.dvdgr"},
         {}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = CopiaDaAmostra(QStringLiteral("q%1").arg(n++));
        const auto antes = Arquivos(pasta);
        Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        RenomearAmbos(QStringLiteral("Clima"), QStringLiteral("Temp"));
        if (c.naoGravavel) {
            ASSERT_TRUE(QDir().mkpath(pasta + u'/' + QString::fromUtf8(c.naoGravavel)));
            // The failed save is said, and the program stays.
            ResponderBotao(QString::fromUtf8(c.respostas.front()));
            ResponderBotao(QStringLiteral("OK"), QString::fromUtf8("Não foi possível"));
            ASSERT_TRUE(Clicar({"Arquivo", "Sair"}));
            ASSERT_TRUE(Respondido());
            ASSERT_NE(janela(), nullptr) << "the program ended after a failed save";
        }
        Sair(QString::fromUtf8(c.respostas.back()));
        if (!c.naoGravavel && c.reaberto == kAntes) {
            EXPECT_EQ(Arquivos(pasta), antes) << "a file changed though nothing was saved";
        }
        for (const QString& f : c.existem)
            EXPECT_TRUE(QFileInfo::exists(pasta + u'/' + f)) << f.toStdString();
        for (const QString& f : c.sumiram)
            EXPECT_FALSE(QFileInfo::exists(pasta + u'/' + f)) << f.toStdString();
        EXPECT_EQ(Reabrir(pasta + QStringLiteral("/Amostra.dvgrupo")), c.reaberto);
        if (HasFatalFailure())
            return;
    }
}

// A save-as after the renames writes the new names into the new folder and leaves the old folder
// as it was: both groups open whole.
TEST_F(Renomear, SaveAsAfterRenamesLeavesTheOldFolderWhole) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("velha"));
    const QString nova = trabalho + QStringLiteral("/nova");
    ASSERT_TRUE(QDir().mkpath(nova));
    const auto antes = Arquivos(pasta);
    Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
    RenomearAmbos(QStringLiteral("Clima"), QStringLiteral("Temp"));
    ResponderArquivo(nova);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar como"}));
    ASSERT_TRUE(Respondido());
    EXPECT_FALSE(janela()->GetGrupo()->GetModificado());
    EXPECT_TRUE(Jornada::Sair());
    EXPECT_EQ(Arquivos(pasta), antes) << "the old folder changed";
    EXPECT_FALSE(QFileInfo::exists(nova + QStringLiteral("/Climatizacao.dvequip")));
    EXPECT_FALSE(QFileInfo::exists(nova + QStringLiteral("/Temperatura.dvdgr")));
    EXPECT_EQ(Reabrir(nova + QStringLiteral("/Amostra.dvgrupo")), kDepois);
    EXPECT_EQ(Reabrir(pasta + QStringLiteral("/Amostra.dvgrupo")), kAntes);
}

// Renamed and renamed back before a save: the save writes the same files, and leaves no other.
TEST_F(Renomear, RenamingBackBeforeSavingKeepsTheSameFiles) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("volta"));
    const auto antes = Arquivos(pasta);
    Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
    RenomearAmbos(QStringLiteral("Clima"), QStringLiteral("Temp"));
    RenomearNo(QStringLiteral("Temp"), QStringLiteral("Temperatura"));
    RenomearNo(QStringLiteral("Clima (Vesna)"), QStringLiteral("Climatizacao"));
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    EXPECT_FALSE(janela()->GetGrupo()->GetModificado());
    EXPECT_TRUE(Jornada::Sair());
    QStringList nomes;
    for (const auto& [f, bytes] : Arquivos(pasta))
        nomes << f;
    QStringList eram;
    for (const auto& [f, bytes] : antes)
        eram << f;
    EXPECT_EQ(nomes, eram);
    EXPECT_EQ(Reabrir(pasta + QStringLiteral("/Amostra.dvgrupo")), kAntes);
}

// A diagram renamed in the tree with its window open, an edit made there, the window closed with
// either answer, then the program left with either answer: the group opens again with every edit
// the user saved, under the name its files give it, and every diagram file of the folder is one
// the project names.
TEST_F(Renomear, ADiagramRenamedWithItsWindowOpenKeepsEverySavedEdit) {
    struct Caso {
        const char* janela; // to the window's question
        const char* grupo;  // to the program's question at its end
        const char* reaberto;
        bool editado;
    };
    const Caso casos[] = {
        {"Sim", "Não salvar", "Temperatura", true},
        {"Sim", "Salvar", "T5", true},
        {"Não", "Salvar", "T5", false},
        {"Não", "Não salvar", "Temperatura", false},
    };
    const auto diagrama = [](const GrupoJanela& g, const QString& nome) -> Diagrama* {
        for (int i = 0; i < g.GetNumProjetos(); ++i)
            for (int j = 0; j < g.GetProjeto(i)->GetNumDiagramas(); ++j)
                if (g.GetProjeto(i)->GetDiagrama(j)->GetNome() == nome)
                    return g.GetProjeto(i)->GetDiagrama(j);
        return nullptr;
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.janela) + " / " + c.grupo);
        const QString pasta = CopiaDaAmostra(QStringLiteral("janela%1").arg(n++));
        const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
        TMainForm& w = Iniciar({grupo});
        ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Temperatura")));
        Diagrama* d = diagrama(*w.GetGrupo(), QStringLiteral("Temperatura"));
        ASSERT_TRUE(d);
        const int blocos = d->GetNumBlocos();
        ASSERT_GT(blocos, 0);
        RenomearNo(QStringLiteral("Temperatura"), QStringLiteral("T5"));
        d->RemoverBloco(*d->GetProjeto()->Licenciar(Ato::Editar), d->GetBloco(0)->GetId());
        d->SetModificado(true);
        ResponderBotao(QString::fromUtf8(c.janela), QStringLiteral("Deseja salvar"));
        TFormMDIBase* j = jornada::JanelaAtiva(w);
        ASSERT_TRUE(j);
        j->close();
        ASSERT_TRUE(Respondido());
        Sair(QString::fromUtf8(c.grupo));

        Iniciar({grupo});
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
        const GrupoJanela* g = janela()->GetGrupo();
        ASSERT_TRUE(g);
        const Diagrama* reaberto = diagrama(*g, QString::fromUtf8(c.reaberto));
        ASSERT_TRUE(reaberto);
        EXPECT_EQ(reaberto->GetNumBlocos(), c.editado ? blocos - 1 : blocos);
        QStringList nomeados;
        for (int i = 0; i < g->GetProjeto(0)->GetNumDiagramas(); ++i)
            nomeados << QFileInfo(g->GetProjeto(0)->GetDiagrama(i)->GetArquivo()).fileName();
        nomeados.sort();
        EXPECT_EQ(QDir(pasta).entryList({QStringLiteral("*.dvdgr")}, QDir::Files, QDir::Name), nomeados)
            << "a diagram file no project names";
        ResponderBotao(QString::fromUtf8("Não salvar"));
        EXPECT_TRUE(Jornada::Sair());
        EsquecerRespostas();
        if (HasFatalFailure())
            return;
    }
}

// A project renamed, then a project file of its old name imported from another folder: refused in
// one box before anything is copied, so the renamed project's only file stays whole; saved or not,
// the group opens again whole.
TEST_F(Renomear, AnImportOfARenamedProjectsOldNameIsRefusedBeforeAnyCopy) {
    struct Caso {
        const char* resposta;
        QStringList reaberto;
    };
    const Caso casos[] = {
        {"Não salvar", kAntes},
        {"Salvar", {"Clima9:Temperatura,Ventilacao", "Media:Desenho do bloco"}},
    };
    const QString outra = CopiaDaAmostra(QStringLiteral("outra"));
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        const QString pasta = CopiaDaAmostra(QStringLiteral("importa%1").arg(n++));
        const QString arquivo = pasta + QStringLiteral("/Climatizacao.dvequip");
        const QByteArray antes = LerArquivo(arquivo);
        TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        RenomearNo(QStringLiteral("Climatizacao (Vesna)"), QStringLiteral("Clima9"));
        ResponderArquivo(outra + QStringLiteral("/Climatizacao.dvequip"));
        // The box names the file the renamed project keeps until the save: no project has that name.
        ResponderBotao(QStringLiteral("OK"), TextoF(textos::kArquivoJaExisteNaPasta, {arquivo}));
        ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Amostra"),
                                      QStringLiteral("Importar Equipamento ou Bloco...")));
        ASSERT_TRUE(Respondido());
        EXPECT_EQ(LerArquivo(arquivo), antes) << "the renamed project's file was written over";
        EXPECT_EQ(w.GetGrupo()->GetNumProjetos(), 2);
        Sair(QString::fromUtf8(c.resposta));
        EXPECT_EQ(Reabrir(pasta + QStringLiteral("/Amostra.dvgrupo")), c.reaberto);
        if (HasFatalFailure())
            return;
    }
}

// A group file whose name the rule refuses opens with all its projects, and the user is told once
// that the name cannot be kept; the caption shows the name it is saved as, and Salvar asks for the
// folder and writes that name, leaving the file it read as it was.
TEST_F(Renomear, AGroupFileNamedAgainstTheRuleOpensAndIsSavedUnderANameTheRuleTakes) {
    struct Caso {
        const char* arquivo;
        const char* aceito;
    };
    const Caso casos[] = {{"CON", "CON_"}, {"w.", "w"}, {"g h ", "g h"}, {"g:h", "g_h"}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString pasta = CopiaDaAmostra(QStringLiteral("nome%1").arg(n++));
        const QString recusado = pasta + u'/' + QString::fromUtf8(c.arquivo) + QStringLiteral(".dvgrupo");
        ASSERT_TRUE(QFile::rename(pasta + QStringLiteral("/Amostra.dvgrupo"), recusado));
        const QByteArray lido = LerArquivo(recusado);
        const QString aceito = QString::fromUtf8(c.aceito);
        QString visto;
        Responder(QString::fromUtf8("não pode ser mantido"), [&visto](QWidget* m) {
            visto = jornada::TextoDe(m);
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
        TMainForm& w = Iniciar({recusado});
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(visto.contains(aceito + QStringLiteral(".dvgrupo"))) << visto.toStdString();
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        ASSERT_TRUE(w.GetGrupo());
        EXPECT_EQ(Conteudo(*w.GetGrupo()), kAntes);
        EXPECT_EQ(w.windowTitle(), aceito + QStringLiteral(" - Dravik"));
        // Salvar asks where, as for a group never saved.
        ResponderArquivo(pasta);
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        ASSERT_TRUE(Respondido());
        EXPECT_FALSE(w.GetGrupo()->GetModificado());
        EXPECT_EQ(w.windowTitle(), aceito + QStringLiteral(" - Dravik"));
        EXPECT_TRUE(QFileInfo::exists(pasta + u'/' + aceito + QStringLiteral(".dvgrupo")));
        EXPECT_EQ(LerArquivo(recusado), lido);
        EXPECT_TRUE(Jornada::Sair());
        EXPECT_EQ(Reabrir(pasta + u'/' + aceito + QStringLiteral(".dvgrupo")), kAntes);
        if (HasFatalFailure())
            return;
    }
}

// What a group's open reports reaches the message panel, through the program's own open of the
// group file given to it: a configuration block shorter than it says, a diagram name the build
// cannot use.
TEST_F(Renomear, ReportsOfAnOpenAreShownInTheMessagePanel) {
    struct Caso {
        const char* de;
        const char* para;
        QString mensagem;
    };
    const Caso casos[] = {
        {R"(tamanho="344")", R"(tamanho="345")",
         TextoF(textos::kTamanhoConfigAjustado, {"Climatizacao", "344", "344"})},
        {R"(nome="Temperatura")", R"(nome="Temperatura-1")",
         TextoF(textos::kNomeDiagramaCaracteres, {"Temperatura-1"})},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.para);
        const QString pasta = CopiaDaAmostra(QStringLiteral("m%1").arg(n++));
        const QString projeto = pasta + QStringLiteral("/Climatizacao.dvequip");
        QByteArray texto = LerArquivo(projeto);
        ASSERT_TRUE(texto.contains(c.de));
        EscreverArquivo(projeto, texto.replace(c.de, c.para));
        Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        ASSERT_TRUE(janela()->GetGrupo());
        QStringList linhas;
        const QStandardItemModel* m = janela()->frCompilacao->Modelo();
        for (int i = 0; i < m->rowCount(); ++i)
            linhas << m->item(i)->text();
        EXPECT_TRUE(linhas.filter(c.mensagem).size() == 1) << linhas.join(u'\n').toStdString();
        EXPECT_TRUE(janela()->dpCompilacao->isVisible());
        // A block the open completed marks its project: leaving asks then.
        ResponderBotao(QString::fromUtf8("Não salvar"));
        EXPECT_TRUE(Jornada::Sair());
        EsquecerRespostas();
    }
}

// Two diagrams of one name in two projects: the box names the refused diagram's project and both
// files.
TEST_F(Renomear, AClashAtOpenNamesBothFilesAndTheRefusedProject) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("choque"));
    QByteArray outro = LerArquivo(pasta + QStringLiteral("/Climatizacao.dvequip"));
    const int de = outro.indexOf("<diagramas>");
    const int ate = outro.indexOf("</codigos>") + static_cast<int>(qstrlen("</codigos>"));
    ASSERT_GT(de, 0);
    outro.replace(de, ate - de,
                  "<diagramas><diagrama nome=\"TEMPERATURA\" path=\"Outra.dvdgr\"/></diagramas><codigos/>");
    EscreverArquivo(pasta + QStringLiteral("/Outro.dvequip"), outro);
    ASSERT_TRUE(
        QFile::copy(pasta + QStringLiteral("/Temperatura.dvdgr"), pasta + QStringLiteral("/Outra.dvdgr")));
    QByteArray grupo = LerArquivo(pasta + QStringLiteral("/Amostra.dvgrupo"));
    grupo.replace("</grupo>", "<projeto path=\"Outro.dvequip\"/></grupo>");
    EscreverArquivo(pasta + QStringLiteral("/Amostra.dvgrupo"), grupo);
    const QString caixa =
        TextoF(textos::kDiagramaNomeIgualArquivos,
               {"TEMPERATURA", "Outro", QDir::toNativeSeparators(pasta + "/Outra.dvdgr"), "Temperatura",
                "Climatizacao", QDir::toNativeSeparators(pasta + "/Temperatura.dvdgr")});
    QString visto;
    Responder(QString::fromUtf8("tem o mesmo nome"), [&visto](QWidget* m) {
        visto = jornada::TextoDe(m);
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    });
    Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(visto.contains(caixa)) << visto.toStdString();
    ASSERT_TRUE(janela()->GetGrupo());
    EXPECT_TRUE(Conteudo(*janela()->GetGrupo()).contains("Outro:TEMPERATURA!"));
    ResponderBotao(QString::fromUtf8("Não salvar"));
    EXPECT_TRUE(Jornada::Sair());
    EsquecerRespostas();
}

} // namespace

namespace {

// What is renamed, what the user does next, and how the group's save ends.
enum class Renomeado { Projeto, Diagrama };
enum class Depois {
    JanelaSim,        // an edit in the diagram's window, the window closed with "Sim"
    JanelaNao,        // the same, closed with "Não"
    Importar,         // a file of the old name imported from another folder
    NovoDoNomeAntigo, // a new project or diagram given the old name
};
enum class Fim {
    Salvar,    // Sair ▸ "Salvar"
    NaoSalvar, // Sair ▸ "Não salvar"
    Morto,     // the program killed at any point of the save
    Parado,    // the save stopped at a document that cannot be written, then Sair ▸ "Não salvar"
};
using LinhaTabela = std::tuple<Renomeado, Depois, Fim>;

void PrintTo(Renomeado r, std::ostream* o) {
    *o << (r == Renomeado::Projeto ? "Projeto" : "Diagrama");
}
void PrintTo(Depois d, std::ostream* o) {
    const char* nomes[] = {"JanelaSim", "JanelaNao", "Importar", "NovoDoNomeAntigo"};
    *o << nomes[static_cast<int>(d)];
}
void PrintTo(Fim f, std::ostream* o) {
    const char* nomes[] = {"Salvar", "NaoSalvar", "Morto", "Parado"};
    *o << nomes[static_cast<int>(f)];
}

std::string NomeLinha(const ::testing::TestParamInfo<LinhaTabela>& i) {
    return ::testing::PrintToString(std::get<0>(i.param)) + '_' +
           ::testing::PrintToString(std::get<1>(i.param)) + '_' +
           ::testing::PrintToString(std::get<2>(i.param));
}

struct RenomearTabela : Renomear, ::testing::WithParamInterface<LinhaTabela> {
    // The project and document files of a folder, by name.
    static QStringList Documentos(const QString& pasta) {
        return QDir(pasta).entryList({"*.dvequip", "*.dvbloco", "*.dvdgr", "*.dvasm"}, QDir::Files,
                                     QDir::Name);
    }
    // The files of that kind the open group names: its projects' and their documents'.
    static QStringList Nomeados(const GrupoJanela& g) {
        QStringList r;
        for (int i = 0; i < g.GetNumProjetos(); ++i) {
            const Projeto* p = g.GetProjeto(i);
            r << QFileInfo(p->GetArquivo()).fileName();
            for (int j = 0; j < p->GetNumDiagramas(); ++j)
                r << QFileInfo(p->GetDiagrama(j)->GetArquivo()).fileName();
            for (int j = 0; j < p->GetNumCodigos(); ++j)
                r << QFileInfo(p->GetCodigo(j)->GetArquivo()).fileName();
        }
        return r;
    }
    // Whether leaving asks to save: the group, a project or a document modified.
    static bool AlgoASalvar(const GrupoJanela& g) {
        bool r = g.GetModificado();
        for (int i = 0; i < g.GetNumProjetos(); ++i) {
            const Projeto* p = g.GetProjeto(i);
            r = r || p->GetModificado();
            for (int j = 0; j < p->GetNumDiagramas(); ++j)
                r = r || p->GetDiagrama(j)->GetModificado();
        }
        return r;
    }
    static Diagrama* DiagramaDe(const GrupoJanela& g, const QString& nome) {
        for (int i = 0; i < g.GetNumProjetos(); ++i)
            if (Diagrama* d = g.GetProjeto(i)->GetDiagramaPorNome(nome))
                return d;
        return nullptr;
    }
    // The group at `grupo` opened by the program: no box, every project read, nothing to save,
    // one of the contents expected, the edited diagram (`editado` once renamed) with `blocos` blocks,
    // and no project or document file of its folder that nothing names but the ones that were
    // there before.
    void Conferir(const QString& grupo, const std::vector<QStringList>& conteudos, const QString& editado,
                  int blocos, const QStringList& soltosAntes) {
        SCOPED_TRACE(grupo.toStdString());
        // A copy of a save killed midway: the files that save wrote and nothing names are taken
        // back, said (when it wrote any before it was killed).
        ResponderBotao(QStringLiteral("OK"), QString::fromUtf8("Um salvamento anterior deste grupo"));
        Iniciar({grupo});
        EsquecerRespostas();
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
        inesperados.clear();
        const GrupoJanela* g = janela()->GetGrupo();
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->GetProjetosNaoAbertos().isEmpty());
        EXPECT_FALSE(g->GetModificado());
        const QStringList c = Conteudo(*g);
        EXPECT_TRUE(std::find(conteudos.begin(), conteudos.end(), c) != conteudos.end())
            << c.join(u' ').toStdString();
        // The edited diagram, under its old name or its new one.
        const Diagrama* d = DiagramaDe(*g, QStringLiteral("Temperatura"));
        d = d ? d : DiagramaDe(*g, editado);
        EXPECT_TRUE(d && d->GetNumBlocos() == blocos) << "an edit the user saved is lost";
        const QStringList nomeados = Nomeados(*g);
        for (const QString& f : Documentos(QFileInfo(grupo).absolutePath()))
            EXPECT_TRUE(nomeados.contains(f) || soltosAntes.contains(f))
                << "named by nothing: " << f.toStdString();
        ResponderBotao(QString::fromUtf8("Não salvar"));
        EXPECT_TRUE(Jornada::Sair());
        EsquecerRespostas();
    }
};

// Every rename × what the user does next × how the save ends: the group opens again whole, with
// every edit the user saved, and no project or document file that nothing names.
TEST_P(RenomearTabela, TheGroupOpensWholeWhateverFollowsARename) {
    const auto [renomeado, depois, fim] = GetParam();
    const bool projeto = renomeado == Renomeado::Projeto;
    const QString pasta = CopiaDaAmostra(QStringLiteral("grupo"));
    const QString outra = CopiaDaAmostra(QStringLiteral("outra"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString velho = projeto ? QStringLiteral("Climatizacao") : QStringLiteral("Temperatura");
    const QString novo = projeto ? QStringLiteral("Clima9") : QStringLiteral("T9");
    QStringList soltosAntes;
    TMainForm& w = Iniciar({grupo});
    {
        const QStringList nomeados = Nomeados(*w.GetGrupo());
        for (const QString& f : Documentos(pasta))
            if (!nomeados.contains(f))
                soltosAntes << f;
    }
    Diagrama* temperatura = DiagramaDe(*w.GetGrupo(), QStringLiteral("Temperatura"));
    ASSERT_TRUE(temperatura);
    int blocos = temperatura->GetNumBlocos();
    ASSERT_GT(blocos, 0);

    const bool janela = depois == Depois::JanelaSim || depois == Depois::JanelaNao;
    TFormDiagramaBase* editor = nullptr;
    if (janela) {
        ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Temperatura")));
        editor = dynamic_cast<TFormDiagramaBase*>(temperatura->GetEditor());
        ASSERT_TRUE(editor);
    }
    if (projeto)
        RenomearNo(QStringLiteral("Climatizacao (Vesna)"), novo);
    else
        RenomearNo(QStringLiteral("Temperatura"), novo);
    if (HasFatalFailure())
        return;

    switch (depois) {
    case Depois::JanelaSim:
    case Depois::JanelaNao: {
        // A block deleted as the user deletes it: clicked, then Delete.
        w.activateWindow();
        editor->TrazerParaFrente();
        dgr::VistaDesenho* v = editor->Vista();
        const QRectF r = temperatura->GetBloco(0)->GetGrupo()->Limites();
        v->ensureVisible(r);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->ParaVista(r.center()));
        Tecla(Qt::Key_Delete);
        ASSERT_EQ(temperatura->GetNumBlocos(), blocos - 1);
        const bool sim = depois == Depois::JanelaSim;
        ResponderBotao(QString::fromUtf8(sim ? "Sim" : "Não"), QStringLiteral("Deseja salvar"));
        editor->close();
        ASSERT_TRUE(Respondido());
        if (sim)
            --blocos;
        break;
    }
    case Depois::Importar:
        // Refused before anything is copied: the renamed one still has that file.
        if (projeto) {
            ResponderArquivo(outra + QStringLiteral("/Climatizacao.dvequip"));
            // No project has that name: the box names the file the renamed one keeps.
            ResponderBotao(QStringLiteral("OK"), TextoF(textos::kArquivoJaExisteNaPasta,
                                                        {pasta + u'/' + velho + QStringLiteral(".dvequip")}));
            ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Amostra"),
                                          QStringLiteral("Importar Equipamento ou Bloco...")));
        } else {
            ResponderArquivo(outra + QStringLiteral("/Temperatura.dvdgr"));
            ResponderBotao(QStringLiteral("OK"), TextoF(textos::kArquivoJaExisteNaPasta,
                                                        {pasta + QStringLiteral("/Temperatura.dvdgr")}));
            ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Diagramas"), QStringLiteral("Importar...")));
        }
        ASSERT_TRUE(Respondido());
        break;
    case Depois::NovoDoNomeAntigo:
        if (projeto) {
            // The dialog refuses the name; the user gives up.
            ResponderNovoProjeto(QStringLiteral("Climatizacao"), QStringLiteral("Vesna"), [](QWidget* m) {
                QTest::mouseClick(dynamic_cast<TFormNovoProjeto*>(m)->Button2, Qt::LeftButton);
            });
            // No project has that name: the box names the file the renamed one keeps.
            ResponderBotao(QStringLiteral("OK"), TextoF(textos::kArquivoJaExisteNaPasta,
                                                        {pasta + u'/' + velho + QStringLiteral(".dvequip")}));
            ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Amostra"),
                                          QStringLiteral("Adicionar Equipamento ou Bloco Novo...")));
            ASSERT_TRUE(Respondido());
            EXPECT_EQ(w.GetGrupo()->GetNumProjetos(), 2);
        } else {
            // A new diagram, then the old name given to it: refused, it keeps its own.
            ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Diagramas"), QStringLiteral("Novo...")));
            ResponderBotao(QStringLiteral("OK"), TextoF(textos::kArquivoJaExisteNaPasta,
                                                        {pasta + QStringLiteral("/Temperatura.dvdgr")}));
            // The tree's menu had the window's activation last; the new node shown.
            w.activateWindow();
            ASSERT_TRUE(Esperar([&] { return QApplication::activeWindow() == &w; }, 5000));
            w.fProjetos->vtProjetos->expandAll();
            ASSERT_TRUE(jornada::RenomearNaArvore(w, Texto(textos::kNovoDiagrama) + u'1', velho));
            ASSERT_TRUE(Respondido());
        }
        break;
    }
    if (HasFatalFailure())
        return;

    // What the group holds before the save and after it.
    const QStringList antes = Conteudo(*w.GetGrupo()).replaceInStrings(novo, velho);
    const QStringList salvo = Conteudo(*w.GetGrupo());
    ASSERT_NE(antes, salvo);
    QStringList semNovo = antes;
    semNovo.replaceInStrings(Texto(textos::kNovoDiagrama) + QStringLiteral("1,"), QString());
    const QString editado = projeto ? QStringLiteral("Temperatura") : novo;

    switch (fim) {
    case Fim::Salvar:
        Sair(QStringLiteral("Salvar"));
        Conferir(grupo, {salvo}, editado, blocos, soltosAntes);
        break;
    case Fim::NaoSalvar:
        Sair(QString::fromUtf8("Não salvar"));
        Conferir(grupo, {semNovo}, editado, blocos, soltosAntes);
        break;
    case Fim::Parado: {
        // The file the renamed document is written to cannot be: a folder lies there.
        const QString preso =
            pasta + u'/' + novo + (projeto ? QStringLiteral(".dvequip") : QStringLiteral(".dvdgr"));
        ASSERT_TRUE(QDir().mkpath(preso));
        ResponderBotao(QStringLiteral("OK"), QString::fromUtf8("Não foi possível"));
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(AlgoASalvar(*w.GetGrupo())) << "a save that stopped passes for done";
        Sair(QString::fromUtf8("Não salvar"));
        Conferir(grupo, {semNovo}, editado, blocos, soltosAntes);
        break;
    }
    case Fim::Morto: {
        // At each point of the save the folder is kept as a program killed there leaves it (its
        // lock aside: that program is gone): its very files, linked, since every write replaces a
        // file by a new one.
        QStringList copias;
        GrupoProjetos::DefinirPassoGravacao([&] {
            const QString copia = trabalho + QStringLiteral("/morto%1").arg(copias.size());
            QDir().mkpath(copia);
            for (const QString& f : QDir(pasta).entryList(QDir::Files)) {
                if (!f.endsWith(QStringLiteral(".lock"))) {
                    EXPECT_EQ(::link(QFile::encodeName(pasta + u'/' + f).constData(),
                                     QFile::encodeName(copia + u'/' + f).constData()),
                              0);
                }
            }
            copias << copia + QStringLiteral("/Amostra.dvgrupo");
        });
        const bool salvou = Clicar({"Arquivo", "Salvar"});
        GrupoProjetos::DefinirPassoGravacao({});
        ASSERT_TRUE(salvou);
        EXPECT_FALSE(w.GetGrupo()->GetModificado());
        ASSERT_TRUE(Jornada::Sair());
        ASSERT_GE(copias.size(), 3);
        for (const QString& c : copias)
            Conferir(c, {semNovo, salvo}, editado, blocos, soltosAntes);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(, RenomearTabela,
                         ::testing::Combine(::testing::Values(Renomeado::Projeto, Renomeado::Diagrama),
                                            ::testing::Values(Depois::JanelaSim, Depois::JanelaNao,
                                                              Depois::Importar, Depois::NovoDoNomeAntigo),
                                            ::testing::Values(Fim::Salvar, Fim::NaoSalvar, Fim::Morto,
                                                              Fim::Parado)),
                         NomeLinha);

} // namespace
