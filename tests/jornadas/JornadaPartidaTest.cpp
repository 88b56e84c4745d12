// The program's start and end as a user sees them.

#include <QAbstractItemModel>
#include <QTreeView>

#include "Jornada.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;

// The names the project tree shows at its first level below the group.
QStringList NomesNaArvore(const TMainForm& w) {
    const QAbstractItemModel* m = w.fProjetos->vtProjetos->model();
    QStringList nomes;
    const QModelIndex grupo = m->index(0, 0);
    for (int i = 0; i < m->rowCount(grupo); ++i)
        nomes << m->index(i, 0, grupo).data().toString();
    return nomes;
}

TEST_F(Jornada, StartsOnTheSampleGroupAndQuitsWithNoQuestion) {
    TMainForm& w = IniciarNaAmostra();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Amostra - Dravik"));
    const QStringList nomes = NomesNaArvore(w);
    EXPECT_TRUE(nomes.join(u',').contains(QStringLiteral("Climatizacao"))) << nomes.join(u',').toStdString();
    EXPECT_TRUE(nomes.join(u',').contains(QStringLiteral("Media"))) << nomes.join(u',').toStdString();
    ASSERT_TRUE(Clicar({"Arquivo", "Sair"}));
    EXPECT_EQ(janela(), nullptr) << "the window did not close";
}

} // namespace
