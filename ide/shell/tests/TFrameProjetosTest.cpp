/*
 * Drives the main window's project tree over a fake group, so that model, context menus and group
 * state can be compared after each action. Nodes are reached by row paths and asked for kind,
 * text, picture, flags or menu. Changes enter through the model, the frame or a menu action and
 * are checked in the tree, in the group, or in both. Message boxes are scripted and recorded, so a
 * refusal shows as one box and an unchanged name.
 */
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "Caminhos.h"
#include "DialogosRoteiro.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"

namespace {

// The group "Usina" holds the active equipment project "Caldeira" (D1, D2 and C1) at row 0 and the
// block project "PID" (one drawing, C1 and C2) at row 1. The row paths in the tests depend on
// these counts and on this order.
struct Arvore : ::testing::Test {
    Arvore() {
        DefinirPastaPrograma(programa.path());
        QDir().mkpath(programa.path() + "/Interfaces");
        qputenv("LOCALAPPDATA", programa.path().toUtf8());
        auto grupo = std::make_unique<GrupoFalso>();
        // Taken before the move below empties the unique_ptr. From then on g, caldeira and bloco
        // are plain observers of what the window was given.
        g = grupo.get();
        g->nome = QStringLiteral("Usina");
        caldeira = g->Novo(Projeto::kProjetoExe, "Caldeira", 2, 1);
        bloco = g->Novo(Projeto::kProjetoBloco, "PID", 1, 2);
        g->ativo = caldeira;
        w.SetGrupo(std::move(grupo));
    }
    ~Arvore() override { DefinirPastaPrograma(QString()); }
    ModeloProjetos& M() { return *w.fProjetos->Modelo(); }
    // Walks down from the root, one row per level: {0, 1, 1, 1} is the group, its second project,
    // that project's second folder and the second code in it. Only the last step may miss, because
    // an invalid index midway would make the next step start again at the root.
    QModelIndex No(std::initializer_list<int> caminho) {
        QModelIndex i;
        for (int r : caminho)
            i = M().index(r, 0, i);
        return i;
    }
    // Destruction runs in reverse order, so the window goes before the dialog script and the
    // temporary folder.
    QTemporaryDir programa;
    DialogosRoteiro dialogos;
    TMainForm w;
    GrupoFalso* g = nullptr;
    ProjetoFalso* caldeira = nullptr;
    ProjetoFalso* bloco = nullptr;
};

TEST_F(Arvore, KindsTextsAndPicturesByPosition) {
    struct Caso {
        std::initializer_list<int> no;
        TipoNo tipo;
        QString texto;
        int figura;
    };
    const Caso casos[] = {
        {{0}, tnGrupo, "Usina", 0},
        {{0, 0}, tnProjeto, "Caldeira (Vesna)", 5},
        {{0, 0, 0}, tnPastaDiagramas, "Diagramas", 12},
        {{0, 0, 0, 1}, tnDiagrama, "D2", 1},
        {{0, 0, 1}, tnPastaCodigos, QString::fromUtf8("Códigos"), 13},
        {{0, 0, 1, 0}, tnCodigo, "C1", 2},
        {{0, 0, 2}, tnPastaModulos, QString::fromUtf8("Módulos"), 9},
        {{0, 0, 3}, tnConfiguracao, QString::fromUtf8("Configuração"), 11},
        {{0, 1}, tnProjeto, "PID", 4},
        {{0, 1, 2}, tnPastaVariaveis, QString::fromUtf8("Variáveis"), 3},
        {{0, 1, 3}, tnPastaModulos, QString::fromUtf8("Módulos"), 9},
        {{0, 1, 4}, tnAjuda, "Ajuda", 10},
        {{0, 1, 1, 1}, tnCodigo, "C2", 2},
        {{0, 5}, tnNenhum, "", -1},
    };
    for (const Caso& c : casos) {
        const QModelIndex i = No(c.no);
        EXPECT_EQ(M().GetTipoNo(i), c.tipo) << c.texto.toStdString();
        if (!i.isValid())
            continue;
        EXPECT_EQ(i.data().toString(), c.texto);
        EXPECT_EQ(i.data(ModeloProjetos::kPapelFigura).toInt(), c.figura) << c.texto.toStdString();
    }
    EXPECT_EQ(M().GetProjetoDoNo(No({0, 1, 1, 1})), bloco);
    EXPECT_EQ(M().GetProjetoDoNo(No({0})), nullptr);
    // Modified group and projects change their pictures; the active project is bold.
    g->modificado = true;
    caldeira->SetModificado(true);
    bloco->SetModificado(true);
    EXPECT_EQ(No({0}).data(ModeloProjetos::kPapelFigura).toInt(), 6);
    EXPECT_EQ(No({0, 0}).data(ModeloProjetos::kPapelFigura).toInt(), 8);
    EXPECT_EQ(No({0, 1}).data(ModeloProjetos::kPapelFigura).toInt(), 7);
    EXPECT_TRUE(No({0, 0}).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(No({0, 1}).data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(Arvore, MenusByKind) {
    struct Caso {
        std::initializer_list<int> no;
        QMenu* menu;
    };
    TFrameProjetos& f = *w.fProjetos;
    const Caso casos[] = {
        {{0}, f.pmGrupo},           {{0, 0}, f.pmProjeto},
        {{0, 0, 0}, f.pmDiagramas}, {{0, 0, 0, 0}, f.pmDiagrama},
        {{0, 0, 1}, f.pmCodigos},   {{0, 0, 1, 0}, f.pmCodigo},
        {{0, 0, 2}, nullptr},       {{0, 0, 3}, f.pmConfig},
        {{0, 1}, f.pmProjeto},      {{0, 1, 0}, nullptr},
        {{0, 1, 0, 0}, nullptr},    {{0, 1, 1, 0}, nullptr},
        {{0, 1, 2}, nullptr},       {{0, 1, 3}, f.pmModulos},
        {{0, 1, 4}, nullptr},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(f.MenuDoNo(No(c.no)), c.menu);
    // A text that no action carries also gives false. Each text is therefore expected visible for
    // one kind of project and hidden for the other, which shows that the action exists.
    auto visivel = [&](const QString& texto) {
        for (QAction* a : f.pmProjeto->actions())
            if (a->text() == texto)
                return a->isVisible();
        return false;
    };
    // Both kinds of project share pmProjeto, and asking for a node's menu sets which actions are
    // visible. The call has to come right before the checks for that node.
    f.MenuDoNo(No({0, 0}));
    EXPECT_TRUE(visivel("Download"));
    EXPECT_FALSE(visivel("Instalar"));
    f.MenuDoNo(No({0, 1}));
    EXPECT_FALSE(visivel("Download"));
    EXPECT_TRUE(visivel("Instalar"));
}

TEST_F(Arvore, RenameRules) {
    auto editavel = [&](std::initializer_list<int> no) {
        return (M().flags(No(no)) & Qt::ItemIsEditable) != 0;
    };
    EXPECT_TRUE(editavel({0}));
    EXPECT_TRUE(editavel({0, 0}));
    EXPECT_TRUE(editavel({0, 0, 0, 0}));
    EXPECT_TRUE(editavel({0, 0, 1, 0}));
    EXPECT_FALSE(editavel({0, 0, 0}));
    EXPECT_FALSE(editavel({0, 1, 0, 0})); // a block project's drawing
    EXPECT_FALSE(editavel({0, 1, 1, 0}));
    // The editor starts with the bare project name.
    EXPECT_EQ(No({0, 0}).data(Qt::EditRole).toString(), "Caldeira");

    struct Caso {
        std::initializer_list<int> no;
        QString novo;
        QString esperado;
        QString mensagem;
    };
    // The rows run in order on the same tree, each starting from the names the earlier ones left:
    // the project is still "Caldeira" when "PID" is refused, and the drawing is still "D1" when
    // "D2" is refused.
    const Caso casos[] = {
        {{0}, "   ", "Usina", ""},
        {{0}, " Fabrica ", "Fabrica", ""}, // a group never saved just takes the name
        {{0, 0},
         "PID",
         "Caldeira (Vesna)",
         "'PID' já existe no projeto ou o arquivo não pôde ser renomeado."},
        {{0, 0}, "Forno", "Forno (Vesna)", ""},
        {{0, 0, 0, 0}, "D1", "D1", ""},
        {{0, 0, 0, 0},
         "D2",
         "D1",
         "O diagrama 'D2' já existe no equipamento ou o arquivo não pôde ser renomeado."},
        {{0, 0, 0, 0}, "Bombas", "Bombas", ""},
        {{0, 0, 1, 0}, "Outro", "C1", ""}, // a code keeps its name
    };
    for (const Caso& c : casos) {
        dialogos.caixas.clear();
        M().setData(No(c.no), c.novo, Qt::EditRole);
        EXPECT_EQ(No(c.no).data().toString(), c.esperado) << c.novo.toStdString();
        if (c.mensagem.isEmpty())
            EXPECT_TRUE(dialogos.caixas.empty()) << c.novo.toStdString();
        else
            EXPECT_EQ(dialogos.Contar(QString::fromUtf8(c.mensagem.toUtf8())), 1) << c.novo.toStdString();
    }
    // A saved group renames its file; a refusal keeps the name.
    g->arquivo = programa.path() + "/Fabrica.dvgrupo";
    // The last row above expected no box, so the count of one below belongs to this refusal.
    M().setData(No({0}), "Usina 2", Qt::EditRole);
    EXPECT_EQ(g->nome, "Fabrica");
    EXPECT_EQ(dialogos.Contar(QString::fromUtf8("O projeto não pôde ser renomeado.")), 1);
}

TEST_F(Arvore, DropAcceptanceAndTheGroupFollowsTheTree) {
    ProjetoFalso* terceiro = g->Novo(Projeto::kProjetoExe, "Torre");
    w.fProjetos->AddProjeto(terceiro);
    auto mime = [&](int linha) { return M().mimeData({No({0, linha})}); };
    std::unique_ptr<QMimeData> de2(mime(2));
    ASSERT_TRUE(de2);
    EXPECT_EQ(M().mimeData({No({0, 0, 0})}), nullptr); // only projects are dragged
    struct Caso {
        int linha;
        QModelIndex pai;
        bool aceita;
    };
    // The dragged project sits at row 2. Inserting before row 2 or before row 3 would leave it
    // there, so both are refused; row -1 means a drop on the parent node itself.
    const Caso casos[] = {
        {0, No({0}), true},      // above the first
        {1, No({0}), true},      // between the first and the second
        {2, No({0}), false},     // its own place
        {3, No({0}), false},     // just below itself
        {-1, No({0, 0}), false}, // on a project node
        {-1, No({0}), false},    // on the group
        {0, No({0, 0}), false},  // among a project's folders
    };
    for (const Caso& c : casos)
        EXPECT_EQ(M().canDropMimeData(de2.get(), Qt::MoveAction, c.linha, 0, c.pai), c.aceita) << c.linha;
    // Torre dropped above the first: it moves, the others keep their order (no swap).
    M().dropMimeData(de2.get(), Qt::MoveAction, 0, 0, No({0}));
    // Read from the group rather than the tree, to show that the move reached it. A swap of the
    // first and the last would have given "PID,Caldeira,Torre".
    QStringList nomes;
    for (int i = 0; i < g->GetNumProjetos(); ++i)
        nomes << g->GetProjeto(i)->GetNome();
    EXPECT_EQ(nomes.join(u','), "Torre,Caldeira,PID");
    EXPECT_EQ(No({0, 0}).data().toString(), "Torre (Vesna)");
    EXPECT_EQ(No({0, 2, 1, 0}).data().toString(), "C1"); // the folders moved with the node
    EXPECT_TRUE(g->modificado);
}

TEST_F(Arvore, ModuleNodesKeepTheirIndexWhenHidden) {
    // Neither module has a package here. Their rows are hidden in the view but stay in the model,
    // so a row number remains the module's position in this list.
    g->modulos = {"semPacote", "outro"};
    w.fProjetos->AtualizarModulos(caldeira);
    const QModelIndex pasta = No({0, 0, 2});
    ASSERT_EQ(M().rowCount(pasta), 2);
    EXPECT_TRUE(w.fProjetos->vtProjetos->isRowHidden(0, pasta));
    EXPECT_TRUE(w.fProjetos->vtProjetos->isRowHidden(1, pasta));
    EXPECT_EQ(dialogos.Contar(QString::fromUtf8("Módulo 'semPacote' não encontrado.")), 1);
    EXPECT_EQ(M().GetTipoNo(M().index(1, 0, pasta)), tnModulo);
}

TEST_F(Arvore, DoubleClickOnAProjectMakesItActive) {
    w.fProjetos->DuploClique(No({0, 1}));
    EXPECT_EQ(g->ativo, bloco);
    EXPECT_TRUE(g->modificado);
    // The active project is now a block, which has no controller to connect to.
    EXPECT_FALSE(w.Botao(TMainForm::cmConectar)->isEnabled());
}

TEST_F(Arvore, RemovingAProjectAsksFirst) {
    QMenu* m = w.fProjetos->MenuDoNo(No({0, 1}));
    // Answers are used in order: the first trigger gets No and leaves both projects, the second
    // gets Yes and removes "PID". The question is counted twice because it is asked each time.
    dialogos.respostas = {mrNao, mrSim};
    m->actions().at(0)->trigger();
    EXPECT_EQ(g->GetNumProjetos(), 2);
    m->actions().at(0)->trigger();
    EXPECT_EQ(g->GetNumProjetos(), 1);
    EXPECT_EQ(M().rowCount(No({0})), 1);
    EXPECT_EQ(dialogos.Contar("Tem certeza que deseja remover 'PID' do projeto?"), 2);
}

} // namespace
