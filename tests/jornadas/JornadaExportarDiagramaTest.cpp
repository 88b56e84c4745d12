// Arquivo ▸ Exportar diagrama como imagem, as a user meets it: each diagram of the active project
// whose save dialog is confirmed is written and shown in its editor window, opened when it has none;
// one whose dialog is cancelled is skipped and not opened.

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "Projeto.h"
#include "TFormMDIBase.h"
#include "TMainForm.h"

namespace {

using ExportarDiagrama = jornada::Jornada;

// The editor windows the main window shows for `d`.
int Janelas(const TMainForm& w, const Diagrama* d) {
    int n = 0;
    for (QMdiSubWindow* s : w.MDI->subWindowList())
        if (auto* f = dynamic_cast<TFormMDIBase*>(s); f && f->GetComponente() == d && f->isVisible())
            ++n;
    return n;
}

TEST_F(ExportarDiagrama, ADiagramExportedIsShownInItsWindow) {
    TMainForm& w = IniciarNaAmostra();
    const Projeto* p = w.GetGrupo()->GetProjetoAtivo();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetNumDiagramas(), 2);
    const Diagrama* primeiro = p->GetDiagrama(0);
    const Diagrama* segundo = p->GetDiagrama(1);
    ASSERT_EQ(Janelas(w, primeiro), 0);
    ASSERT_EQ(Janelas(w, segundo), 0);
    const QString png[] = {trabalho + QStringLiteral("/primeiro.png"),
                           trabalho + QStringLiteral("/segundo.png")};
    const auto cancelar = [](QWidget* m) {
        ASSERT_NE(qobject_cast<QFileDialog*>(m), nullptr);
        QTest::keyClick(m, Qt::Key_Escape);
    };

    // The first dialog cancelled, the second confirmed.
    Responder(QString(), cancelar);
    ResponderArquivo(png[1]);
    ASSERT_TRUE(Clicar({"Arquivo", "Exportar diagrama como imagem", "PNG"}));
    ASSERT_TRUE(Respondido());
    EXPECT_FALSE(QFileInfo::exists(png[0]));
    EXPECT_FALSE(QImage(png[1]).isNull());
    EXPECT_EQ(Janelas(w, primeiro), 0) << "a diagram whose export was cancelled was opened";
    EXPECT_EQ(Janelas(w, segundo), 1);

    // Both confirmed: the first opened now, the second's window the same one.
    ASSERT_TRUE(QFile::remove(png[1]));
    ResponderArquivo(png[0]);
    ResponderArquivo(png[1]);
    ASSERT_TRUE(Clicar({"Arquivo", "Exportar diagrama como imagem", "PNG"}));
    ASSERT_TRUE(Respondido());
    EXPECT_FALSE(QImage(png[0]).isNull());
    EXPECT_FALSE(QImage(png[1]).isNull());
    EXPECT_EQ(Janelas(w, primeiro), 1);
    EXPECT_EQ(Janelas(w, segundo), 1);
    EXPECT_FALSE(primeiro->GetModificado());
    EXPECT_FALSE(segundo->GetModificado());
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    SairSemSalvar(0, w.GetGrupo()->GetModificado());
}

} // namespace
