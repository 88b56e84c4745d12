// The editors on the sample, rendered offscreen to PNG under the build folder: the library panel
// over the installed library, an equipment diagram of the sample group and the code of its block
// project.

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include "AmostraTeste.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "TFormCodigo.h"
#include "TFormDiagramaExe.h"
#include "TFrameBiblioteca.h"

namespace {

TEST(AmostraCapturas, BibliotecaDiagramaECodigo) {
    const QString pasta = QStringLiteral(CAPTURAS_DIR);
    QDir().mkpath(pasta);
    const auto salvar = [&](QWidget& w, const char* nome) {
        w.show();
        QApplication::processEvents();
        const QString arquivo = pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png");
        EXPECT_TRUE(w.grab().save(arquivo)) << arquivo.toStdString();
    };

    amostra::ProgramaAmostra programa;
    // The panel makes and loads the program's library, as at start-up; the group opens over it and
    // goes first.
    TFrameBiblioteca biblioteca;
    biblioteca.resize(260, 640);
    amostra::GrupoAmostra a;
    QString erro;
    ASSERT_TRUE(a.Abrir(erro)) << erro.toStdString();
    salvar(biblioteca, "amostra_biblioteca");

    ASSERT_EQ(a.exe->GetNumDiagramas(), 2);
    TFormDiagramaExe diagrama(nullptr, a.exe->GetDiagrama(0));
    diagrama.resize(900, 420);
    salvar(diagrama, "amostra_diagrama");

    // The code of the group's block project.
    Codigo* c = a.bloco->GetCodigoPorNome(QStringLiteral("exec"));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->GetCarregado() || c->Carregar());
    ASSERT_FALSE(c->GetLinhas().isEmpty());
    auto* codigo = new TFormCodigo(nullptr, c); // the document owns it
    codigo->resize(640, 360);
    salvar(*codigo, "amostra_codigo");
    EXPECT_TRUE(a.dialogos.caixas.empty()) << a.dialogos.caixas.front().texto.toStdString();
}

} // namespace
