#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "Caminhos.h"
#include "DialogosRoteiro.h"
#include "TFormNovoProjeto.h"
#include "TFormSobre.h"
#include "Textos.h"

namespace {

TEST(NovoProjeto, NameAndModelAreRequiredAndSwitchingKindsClearsTheModel) {
    DialogosRoteiro dialogos;
    TFormNovoProjeto f;
    f.cboxEquips->addItem("Vesna"); // the registry of this test program is empty
    f.cboxEquips->setCurrentIndex(-1);
    EXPECT_EQ(f.windowTitle(), "Novo");
    EXPECT_EQ(f.GetTipo(), 1);
    EXPECT_EQ(
        f.Memo1->toPlainText(),
        QString::fromUtf8("Cria um equipamento para ser executado em um dos controladores programáveis."));
    f.edNome->setText("   ");
    f.Criar();
    f.edNome->setText("Caldeira");
    f.Criar();
    f.cboxEquips->setCurrentIndex(0);
    f.pBloco->click();
    EXPECT_EQ(f.GetTipo(), 0);
    EXPECT_TRUE(f.cboxEquips->isHidden());
    EXPECT_EQ(f.Memo1->toPlainText(), QString::fromUtf8("Cria um bloco da biblioteca gráfica."));
    f.pExe->click();
    EXPECT_EQ(f.cboxEquips->currentIndex(), -1);
    f.Criar();
    ASSERT_EQ(dialogos.caixas.size(), 3u);
    EXPECT_EQ(dialogos.caixas[0].texto, "Por favor, digite um nome.");
    EXPECT_EQ(dialogos.caixas[1].texto, "Por favor, escolha um equipamento.");
    EXPECT_EQ(dialogos.caixas[2].texto, "Por favor, escolha um equipamento.");
    EXPECT_EQ(f.result(), 0);
    f.pBloco->click();
    f.Criar();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // A 33rd character cannot be typed.
    f.edNome->clear();
    QTest::keyClicks(f.edNome, QString(33, u'x'));
    EXPECT_EQ(f.edNome->text().size(), 32);
}

// A project joining a group: a name that is no file name (characters other systems refuse, a
// device's name, a trailing dot), or that a project of the group holds (case aside), is refused in
// one box, the dialog stays open and the group is as it was; the name taken is trimmed. A new
// project holds nothing yet: "taken in this project" cannot reach this door.
TEST(NovoProjeto, TheNameFollowsTheGroupsNamingRule) {
    DialogosRoteiro dialogos;
    GrupoFalso grupo;
    grupo.Novo(Projeto::kProjetoExe, "Caldeira");
    TFormNovoProjeto f(nullptr, &grupo);
    f.pBloco->click();
    const QString agua = QString::fromUtf8("Bomba/Água");
    struct Caso {
        QString nome;
        QString mensagem;
    };
    const Caso casos[] = {
        {agua, TextoF(textos::kNomeCaracteresInvalidos, {agua})},
        {"PRN", TextoF(textos::kNomeReservadoSistema, {"PRN"})},
        {"con.x", TextoF(textos::kNomeReservadoSistema, {"con.x"})},
        {"Fim.", TextoF(textos::kNomeTerminacaoInvalida, {"Fim."})},
        {"caldeira", TextoF(textos::kProjetoMesmoNome, {"Caldeira"})},
        {" Caldeira ", TextoF(textos::kProjetoMesmoNome, {"Caldeira"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        dialogos.caixas.clear();
        f.edNome->setText(c.nome);
        f.btCriar->click();
        EXPECT_NE(f.result(), QDialog::Accepted);
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].texto, c.mensagem);
        ASSERT_EQ(grupo.GetNumProjetos(), 1);
        EXPECT_EQ(grupo.GetProjeto(0)->GetNome(), "Caldeira");
    }
    dialogos.caixas.clear();
    f.edNome->setText(" Bomba 2 ");
    f.btCriar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogos.caixas.empty());
    EXPECT_EQ(f.GetNome(), "Bomba 2");
}

struct Sobre : ::testing::Test {
    Sobre() { DefinirPastaPrograma(programa.path()); }
    ~Sobre() override { DefinirPastaPrograma(QString()); }
    void Copiar(const QString& de, const QString& para) {
        QDir().mkpath(QFileInfo(para).absolutePath());
        ASSERT_TRUE(QFile::copy(de, para)) << para.toStdString();
    }
    QStringList Linhas(const TFormSobre& s) {
        QStringList r;
        for (int i = 0; i < s.vt->topLevelItemCount(); ++i)
            r << s.vt->topLevelItem(i)->text(0) + u'=' + s.vt->topLevelItem(i)->text(1);
        return r;
    }
    QTemporaryDir programa;
    DialogosRoteiro dialogos;
    const QString dist = QStringLiteral(DRAVIK_DIST_DIR);
};

TEST_F(Sobre, ListsThePackagesAndReportsAStrayFileOnce) {
    Copiar(dist + "/libKyCompiler.so", programa.path() + "/libKyCompiler.so");
    Copiar(dist + "/libKyLinker.so", programa.path() + "/libKyLinker.so");
    Copiar(dist + "/libKyVMProtocol.so", programa.path() + "/libKyVMProtocol.so");
    QDir().mkpath(programa.path() + "/Interfaces");
    QFile f(programa.path() + "/Interfaces/Falso.so");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("nao sou um pacote");
    f.close();
    QFile leia(programa.path() + "/Interfaces/LEIAME.txt"); // no package suffix: not looked at
    ASSERT_TRUE(leia.open(QIODevice::WriteOnly));
    leia.close();
    QFile r(programa.path() + "/package.release");
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write("R12\nbeta\n");
    r.close();
    TFormSobre s;
    const QStringList linhas = Linhas(s);
    ASSERT_EQ(linhas.size(), 3) << linhas.join(u' ').toStdString();
    EXPECT_TRUE(linhas[0].startsWith("KyCompiler="));
    EXPECT_TRUE(linhas[1].startsWith("KyLinker="));
    EXPECT_TRUE(linhas[2].startsWith("KyVMProtocol="));
    EXPECT_NE(linhas[0], "KyCompiler=");
    ASSERT_EQ(dialogos.caixas.size(), 1u); // no "Modulos" folder: no error for it
    // Its reason on a line of its own.
    EXPECT_TRUE(dialogos.caixas[0].texto.startsWith(QString::fromUtf8("Erro ao carregar 'Falso.so'.\nFalso.so: ")))
        << dialogos.caixas[0].texto.toStdString();
    EXPECT_EQ(s.labelVersao->text(), "Versao 1.53 R12,beta");
    EXPECT_EQ(s.windowTitle(), "Sobre");
}

TEST_F(Sobre, OpensWithoutAReleaseFileAndQuotesLinesWithBlanks) {
    TFormSobre s; // nothing installed: one error per fixed package, the box still opens
    EXPECT_EQ(dialogos.caixas.size(), 3u);
    EXPECT_EQ(s.labelVersao->text(), "Versao 1.53 ");
    EXPECT_EQ(TFormSobre::TextoRelease({"R12", "beta 2", "a,b"}), "R12,\"beta 2\",\"a,b\"");
    EXPECT_EQ(TFormSobre::TextoRelease({}), "");
}

} // namespace
