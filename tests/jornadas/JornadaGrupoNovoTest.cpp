// A new group as a user makes it: a new equipment project of each model, saved through the folder
// dialog; a new diagram with blocks dragged from the library and linked, saved, the program
// closed and opened again on the group.

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Acoes.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "Projeto.h"
#include "TFormDiagramaExe.h"
#include "TFormNovoProjeto.h"
#include "TMainForm.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

using jornada::Jornada;

// Every file of a folder and its bytes.
std::map<QString, QByteArray> Arquivos(const QString& pasta) {
    std::map<QString, QByteArray> r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // The lock the program holds on its open group is no file of the group.
        if (f.endsWith(QStringLiteral(".dvgrupo.lock")))
            continue;
        QFile a(f);
        if (a.open(QIODevice::ReadOnly))
            r[QDir(pasta).relativeFilePath(f)] = a.readAll();
    }
    return r;
}

// What the user sees of a diagram: each block's library block and place, each line's points
// (the drawing's inner names are made anew on every load).
QStringList Forma(const Diagrama& d) {
    QStringList r;
    for (int i = 0; i < d.GetNumBlocos(); ++i) {
        const QRectF g = d.GetBloco(i)->GetGrupo()->Limites();
        r << QStringLiteral("%1 %2,%3 %4x%5")
                 .arg(QFileInfo(d.GetBloco(i)->GetCaminho()).fileName())
                 .arg(g.x())
                 .arg(g.y())
                 .arg(g.width())
                 .arg(g.height());
    }
    for (const OziLinha* l : d.GetLinhas()) {
        QString pontos;
        for (const QPointF& p : l->Pontos())
            pontos += QStringLiteral(" %1,%2").arg(p.x()).arg(p.y());
        r << QStringLiteral("linha") + pontos;
    }
    return r;
}

QString GrupoEm(const QString& pasta) {
    const QStringList g = QDir(pasta).entryList({QStringLiteral("*.dvgrupo")}, QDir::Files);
    return g.size() == 1 ? pasta + u'/' + g.front() : QString();
}

struct NovoGrupo : Jornada {
    // Arquivo ▸ Novo answered: an equipment project of that name and model (its index in the list).
    void NovoProjetoExe(const QString& nome, int modelo) {
        Responder(QStringLiteral("Novo"), [nome, modelo](QWidget* m) {
            auto* d = dynamic_cast<TFormNovoProjeto*>(m);
            ASSERT_NE(d, nullptr);
            QTest::mouseClick(d->pExe, Qt::LeftButton);
            d->edNome->setFocus();
            d->edNome->selectAll();
            QTest::keyClicks(d->edNome, nome);
            d->cboxEquips->setCurrentIndex(modelo);
            QTest::mouseClick(d->btCriar, Qt::LeftButton);
        });
        ASSERT_TRUE(Clicar({"Arquivo", "Novo"}));
        ASSERT_TRUE(Respondido());
    }
    // The models the new-project dialog offers.
    QStringList Modelos() {
        TFormNovoProjeto d(janela());
        QStringList r;
        for (int i = 0; i < d.cboxEquips->count(); ++i)
            r << d.cboxEquips->itemText(i);
        return r;
    }
};

TEST_F(NovoGrupo, EachModelsNewProjectIsSavedThroughTheFolderDialogAndReopens) {
    Iniciar();
    const QStringList modelos = Modelos();
    ASSERT_FALSE(modelos.isEmpty());
    for (int i = 0; i < modelos.size(); ++i) {
        SCOPED_TRACE(modelos.at(i).toStdString());
        const QString pasta = trabalho + QStringLiteral("/m%1").arg(i);
        QDir().mkpath(pasta);
        NovoProjetoExe(QStringLiteral("Equip%1").arg(i), i);
        ASSERT_NE(janela()->GetGrupo(), nullptr);
        ResponderArquivo(pasta);
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        ASSERT_TRUE(Respondido());
        const QString grupo = GrupoEm(pasta);
        ASSERT_FALSE(grupo.isEmpty()) << "no group file in " << pasta.toStdString();
        EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/Equip%1.dvequip").arg(i)));
        EXPECT_FALSE(janela()->GetGrupo()->GetModificado());
        // Opened again through the file dialog, as the user opens a group.
        ResponderArquivo(grupo);
        ASSERT_TRUE(Clicar({"Arquivo", "Abrir"}));
        ASSERT_TRUE(Respondido());
        ASSERT_NE(janela()->GetGrupo(), nullptr);
        ASSERT_EQ(janela()->GetGrupo()->GetNumProjetos(), 1);
        EXPECT_EQ(janela()->GetGrupo()->GetNomeEquipamento(janela()->GetGrupo()->GetProjeto(0)),
                  modelos.at(i));
    }
    EXPECT_TRUE(Sair());
}

TEST_F(NovoGrupo, DiagramOfDraggedLinkedBlocksIsSavedClosedAndReopenedTheSame) {
    Iniciar();
    const QString pasta = trabalho + QStringLiteral("/grupo");
    QDir().mkpath(pasta);
    NovoProjetoExe(QStringLiteral("Planta"), 0);
    ResponderArquivo(pasta);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    ASSERT_TRUE(Respondido());

    ASSERT_TRUE(Clicar({"Projeto", "Novo diagrama"}));
    Projeto* p = janela()->GetGrupo()->GetProjeto(0);
    ASSERT_EQ(p->GetNumDiagramas(), 2);
    const QString nome = p->GetDiagrama(1)->GetNome();
    auto* editor = jornada::AbrirDiagrama(*janela(), nome);
    ASSERT_NE(editor, nullptr) << "double-clicking the new diagram opened no editor";
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor, {60, 60}));
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor, {320, 60}));
    Diagrama* d = editor->GetDiagrama();
    ASSERT_EQ(d->GetNumBlocos(), 2);
    jornada::Ligar(*editor->Vista(), d->GetBloco(0)->GetLinkPorVar(QStringLiteral("s"))->GetLinkPoint(),
                   d->GetBloco(1)->GetLinkPorVar(QStringLiteral("a"))->GetLinkPoint());
    ASSERT_EQ(d->GetLinhas().size(), 1U) << "the line between the pins was not drawn";
    EXPECT_TRUE(d->GetModificado());

    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    EXPECT_FALSE(d->GetModificado());
    const QString grupo = GrupoEm(pasta);
    const auto salvos = Arquivos(pasta);
    ASSERT_TRUE(salvos.count(nome + QStringLiteral(".dvdgr"))) << "the new diagram was not written";
    const QStringList desenho = Forma(*d);
    ASSERT_TRUE(Sair()) << "the program asked something after everything was saved";

    Iniciar({grupo});
    ASSERT_NE(janela()->GetGrupo(), nullptr);
    auto* reaberto = jornada::AbrirDiagrama(*janela(), nome);
    ASSERT_NE(reaberto, nullptr);
    Diagrama* d2 = reaberto->GetDiagrama();
    EXPECT_EQ(d2->GetNumBlocos(), 2);
    EXPECT_EQ(d2->GetLinhas().size(), 1U);
    EXPECT_EQ(Forma(*d2), desenho) << "the drawing came back different";
    EXPECT_FALSE(d2->GetModificado()) << "opening a diagram changed it";
    ASSERT_TRUE(Sair());
    EXPECT_EQ(Arquivos(pasta), salvos) << "opening and closing the group changed its files";
}

// Into a freshly made, empty diagram: the first block dropped lands under the pointer as the
// second does, wholly in view with its value tags beside it; the view does not jump.
TEST_F(NovoGrupo, FirstBlockDroppedIntoANewDiagramLandsUnderThePointerAsTheNextDo) {
    Iniciar();
    const QString pasta = trabalho + QStringLiteral("/grupo");
    QDir().mkpath(pasta);
    NovoProjetoExe(QStringLiteral("Planta"), 0);
    TFormDiagramaExe* editor = NovoDiagrama();
    ASSERT_NE(editor, nullptr);
    Diagrama* d = editor->GetDiagrama();
    ASSERT_EQ(d->GetNumBlocos(), 0);
    dgr::VistaDesenho* v = editor->Vista();
    const QSize tam = v->viewport()->size();
    const QPoint pontos[] = {{tam.width() / 3, tam.height() / 4},
                             {tam.width() / 3, tam.height() / 2},
                             {tam.width() / 3 + 24, tam.height() * 3 / 4}};
    std::optional<QPoint> desvio;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor, pontos[i]));
        QApplication::processEvents();
        ASSERT_EQ(d->GetNumBlocos(), i + 1);
        // Where each block placed so far shows, against the point it was dropped on.
        for (int j = 0; j <= i; ++j) {
            const QRect noVisor = v->mapFromScene(d->GetBloco(j)->GetGrupo()->Limites()).boundingRect();
            EXPECT_TRUE(v->viewport()->rect().contains(noVisor))
                << "block " << j << " at " << noVisor.x() << "," << noVisor.y() << " is not wholly in view";
            const QPoint agora = noVisor.topLeft() - pontos[j];
            if (!desvio)
                desvio = agora;
            // Within a step of the grid the blocks snap to.
            EXPECT_LE((agora - *desvio).manhattanLength(), 16)
                << "block " << j << " lies " << agora.x() << "," << agora.y()
                << " from its drop point, the first " << desvio->x() << "," << desvio->y();
        }
    }
    EXPECT_LE(desvio->manhattanLength(), 120) << "the first block is far from where it was dropped";
    SairSemSalvar(1, true);
}

// A build asked of a group never saved: the program asks to save it first, and "Sim" leads to the
// folder dialog, the group saved there and the build run.
TEST_F(NovoGrupo, BuildingANewGroupSavesItFirstThroughTheFolderDialog) {
    Iniciar();
    const QString pasta = trabalho + QStringLiteral("/grupo");
    QDir().mkpath(pasta);
    NovoProjetoExe(QStringLiteral("Planta"), 0);
    ResponderBotao(QStringLiteral("Sim"), QStringLiteral("salvo no mínimo uma vez"));
    ResponderArquivo(pasta);
    ASSERT_TRUE(Botao(QStringLiteral("Compilar")));
    ASSERT_TRUE(Respondido());
    EXPECT_FALSE(GrupoEm(pasta).isEmpty()) << "the group was not saved";
    EXPECT_TRUE(Esperar([&] { return !janela()->GetGrupo()->GetCompilando(); }, 60000));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/Planta.kyexe")) ||
                !QDir(pasta).entryList({QStringLiteral("*.kyexe")}, QDir::Files).isEmpty())
        << "the build made no image";
    EXPECT_TRUE(Sair());
}

} // namespace
