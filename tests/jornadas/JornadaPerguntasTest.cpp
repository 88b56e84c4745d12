// The question that guards a diagram's edits at quit, answered from the keyboard: Escape picks no
// answer, so the program keeps running with the edit; Enter takes the answer that keeps it.

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "Acoes.h"
#include "ApoioShell.h"
#include "Diagrama.h"
#include "Jornada.h"
#include "TFormDiagramaBase.h"
#include "TFormDiagramaExe.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;

QByteArray Md5(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5)
                                       : QByteArray();
}

using Perguntas = Jornada;

TEST_F(Perguntas, EscapeOnTheSaveQuestionAtQuitKeepsTheProgramAndTheEdit) {
    TMainForm& w = IniciarNaAmostra();
    const QString arquivo = QFileInfo(grupoAmostra).absolutePath() + QStringLiteral("/Ventilacao.dvdgr");
    const QByteArray antes = Md5(arquivo);
    ASSERT_FALSE(antes.isEmpty());
    auto* j = jornada::AbrirDiagrama(w, QStringLiteral("Ventilacao"));
    ASSERT_TRUE(j);
    Diagrama* d = j->GetDiagrama();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(w, QStringLiteral("Soma"), *j, {40, 40}));
    ASSERT_TRUE(d->GetModificado());
    ASSERT_EQ(j->windowTitle(), QStringLiteral("Ventilacao*"));

    // What Escape left, seen while the question is still up.
    bool aberta = false, rodando = false, modificado = false;
    QString titulo;
    QByteArray durante;
    Responder(QString::fromUtf8("Deseja salvar as alterações no diagrama?"), [&](QWidget* m) {
        TeclaNoFoco(m, Qt::Key_Escape);
        aberta = m->isVisible();
        rodando = w.isVisible();
        modificado = d->GetModificado();
        titulo = j->windowTitle();
        durante = Md5(arquivo);
        TeclaNoFoco(m, Qt::Key_Return);
    });
    // The group's own question may follow; its Cancelar would keep the program.
    ResponderBotao(QString::fromUtf8("Não salvar"), QStringLiteral("Salvar?"));
    ASSERT_TRUE(Clicar({"Arquivo", "Sair"}));
    EsquecerRespostas();
    EXPECT_TRUE(aberta) << "Escape answered the question";
    EXPECT_TRUE(rodando);
    EXPECT_TRUE(modificado);
    EXPECT_EQ(titulo, QStringLiteral("Ventilacao*"));
    EXPECT_EQ(durante, antes);
    // Enter saved the diagram, and the program ended.
    EXPECT_NE(Md5(arquivo), antes);
    EXPECT_EQ(janela(), nullptr);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

} // namespace
