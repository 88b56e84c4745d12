// The program's start and end as a user sees them.

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include "Acoes.h"
#include "Jornada.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;

// The names the project tree shows at its first level below the group.
QStringList NomesNaArvore(const TMainForm& w) {
    // An empty model gives an invalid index for row 0, and the rows under an invalid index are the
    // root's own, none here, so the answer is an empty list rather than a crash.
    const QAbstractItemModel* m = w.fProjetos->vtProjetos->model();
    QStringList nomes;
    const QModelIndex grupo = m->index(0, 0);
    for (int i = 0; i < m->rowCount(grupo); ++i)
        nomes << m->index(i, 0, grupo).data().toString();
    return nomes;
}

// Every node's text, depth first.
QStringList Textos(const QAbstractItemModel& m, const QModelIndex& pai = {}) {
    // The default parent is the invalid index, which stands for the root. A node goes in before
    // its children: a group G holding A (with child x) and B gives G, A, x, B, so two lists are
    // equal only if texts and order both match.
    QStringList r;
    for (int i = 0; i < m.rowCount(pai); ++i) {
        const QModelIndex no = m.index(i, 0, pai);
        r << no.data().toString() << Textos(m, no);
    }
    return r;
}

TEST_F(Jornada, StartsOnTheSampleGroupAndQuitsWithNoQuestion) {
    TMainForm& w = IniciarNaAmostra();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Amostra - Dravik"));
    const QStringList nomes = NomesNaArvore(w);
    // The names are joined so that part of a node's text is enough: a project node may carry more
    // than its name, as "Climatizacao (Vesna)" does.
    EXPECT_TRUE(nomes.join(u',').contains(QStringLiteral("Climatizacao"))) << nomes.join(u',').toStdString();
    EXPECT_TRUE(nomes.join(u',').contains(QStringLiteral("Media"))) << nomes.join(u',').toStdString();
    ASSERT_TRUE(Clicar({"Arquivo", "Sair"}));
    // The window should be gone by now, so the check asks janela() and no longer uses w.
    EXPECT_EQ(janela(), nullptr) << "the window did not close";
}

TEST_F(Jornada, AboutBoxOpensAndClosesOverTheOpenSample) {
    TMainForm& w = IniciarNaAmostra();
    QTreeView* arvore = w.fProjetos->vtProjetos;
    arvore->expandAll();
    // Taken before the box opens, to be compared with the tree once the box has closed.
    const QStringList antes = Textos(*arvore->model());
    // The answer is queued before the menu click, because it has to run while the box is still up.
    Responder(QStringLiteral("Sobre"), [arvore](QWidget* m) {
        // The tree draws the modules' names while the box lists their packages.
        arvore->viewport()->repaint();
        m->close();
    });
    ASSERT_TRUE(Clicar({"Ajuda", "Sobre"}));
    ASSERT_TRUE(Respondido());
    // Painted once more with the box gone, so that drawing is exercised after the close as well as
    // during it.
    arvore->viewport()->repaint();
    EXPECT_EQ(Textos(*arvore->model()), antes);
    EXPECT_TRUE(Sair());
}

// The settings the user changes go to the user's configuration folder; the program folder's
// file stays the defaults, untouched.
TEST_F(Jornada, SettingsAreWrittenToTheUsersConfigurationFolder) {
    const QString doPrograma = programa + QStringLiteral("/DravikConfig.ini");
    QFile::remove(doPrograma);
    {
        // The inner scope closes the file, so its bytes are on disk before they are read back
        // below.
        QFile f(doPrograma);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[INTERFACE]\nMostrarGrade=0\n");
    }
    const QByteArray antes = [&] {
        QFile f(doPrograma);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Iniciar();
    // Starts as the opposite of the MostrarGrade=0 written above, so the later check passes only
    // if the box was found and showed it off.
    bool gradeMostrada = true;
    Responder(QString::fromUtf8("Opções"), [&gradeMostrada](QWidget* m) {
        for (QCheckBox* c : m->findChildren<QCheckBox*>()) {
            if (c->text() == QStringLiteral("Mostrar grade"))
                gradeMostrada = c->isChecked();
            // This is the user's change, looked for at the end as MostrarMapa=0.
            if (c->text() == QString::fromUtf8("Mostrar mapa de navegação"))
                c->setChecked(false);
        }
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    });
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    EXPECT_FALSE(gradeMostrada) << "the program folder's settings are not the defaults";
    // The program ends before either file is read, so anything it writes on leaving is compared
    // too.
    EXPECT_TRUE(Sair());
    const QByteArray depois = [&] {
        QFile f(doPrograma);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_EQ(depois, antes) << "the program wrote into its own folder";
    QFile usuario(casa + QStringLiteral("/.config/Dravik/DravikConfig.ini"));
    ASSERT_TRUE(usuario.open(QIODevice::ReadOnly)) << "no settings in the user's configuration folder";
    EXPECT_TRUE(usuario.readAll().contains("MostrarMapa=0"));
}

// Qt's own dialogs speak the program's language: the file dialog of Arquivo ▸ Abrir shows Qt's
// texts in Portuguese.
TEST_F(Jornada, QtsOwnDialogsSpeakPortuguese) {
    Iniciar();
    QStringList textos;
    Responder(QString(), [&textos](QWidget* m) {
        // Qt's own widgets are needed here, since a native dialog would not offer these labels and
        // buttons. A failed ASSERT leaves only this lambda, not the test.
        auto* d = qobject_cast<QFileDialog*>(m);
        ASSERT_NE(d, nullptr) << jornada::TextoDe(m).toStdString();
        // The mnemonic mark is dropped, so "&Cancelar" is kept as "Cancelar" and can match whole.
        for (const QDialogButtonBox* caixa : d->findChildren<QDialogButtonBox*>())
            for (const QAbstractButton* b : caixa->buttons())
                textos << QString(b->text()).remove(u'&');
        for (const QLabel* l : d->findChildren<QLabel*>())
            textos << QString(l->text()).remove(u'&');
        jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
    });
    ASSERT_TRUE(Clicar({"Arquivo", "Abrir"}));
    ASSERT_TRUE(Respondido());
    // Qt's own texts of that dialog, in English and as the Portuguese catalogue has them.
    const std::pair<const char*, const char*> kTextos[] = {
        {"Cancel", "Cancelar"},
        {"Look in:", "Procurar em:"},
        {"File name:", "Nome do arquivo:"},
        {"Files of type:", "Arquivos do tipo:"},
    };
    for (const auto& [ingles, portugues] : kTextos) {
        // The list is searched for whole entries, so "Cancelar" does not count as the English
        // "Cancel" in the opposite check below.
        EXPECT_TRUE(textos.contains(QString::fromUtf8(portugues)))
            << portugues << " in " << textos.join(u'|').toStdString();
        EXPECT_FALSE(textos.contains(QString::fromUtf8(ingles))) << ingles;
    }
    EXPECT_TRUE(Sair());
}

} // namespace
