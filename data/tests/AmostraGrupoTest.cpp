// The sample group opens as the program opens it, and both of its projects build headless: the
// equipment project to its executable image, the block project to its library files.

#include <QFileInfo>

#include "AmostraTeste.h"
#include "Diagrama.h"

using amostra::GrupoAmostra;

TEST(AmostraGrupo, AbreECompilaOsDoisProjetosSemErro) {
    amostra::ProgramaAmostra programa;
    GrupoAmostra a;
    QString erro;
    ASSERT_TRUE(a.Abrir(erro)) << erro.toStdString();
    EXPECT_TRUE(a.dialogos.caixas.empty()) << a.dialogos.caixas.front().texto.toStdString();
    EXPECT_EQ(a.exe->equipamento, "Vesna.equip");
    ASSERT_EQ(a.exe->GetNumDiagramas(), 2);
    EXPECT_EQ(a.exe->GetNumCodigos(), 1);

    ASSERT_TRUE(a.Compilar(erro)) << erro.toStdString();
    EXPECT_TRUE(a.dialogos.caixas.empty());
    const QFileInfo kyexe(a.exe->GetArquivoExe());
    EXPECT_TRUE(kyexe.exists());
    EXPECT_GT(kyexe.size(), 0);
    // The diagrams use the library's I/O points: the module is in the image, and their blocks'
    // objects came from the installed library.
    EXPECT_EQ(a.exe->modulosUsados.count(QStringLiteral("io__")), 1u);
    int blocos = 0;
    for (int i = 0; i < a.exe->GetNumDiagramas(); ++i)
        blocos += a.exe->GetDiagrama(i)->GetNumBlocos();
    EXPECT_EQ(blocos, 11);

    a.grupo->GetMensagens()->Limpar();
    ASSERT_TRUE(a.bloco->CarregarDocumentos() && a.bloco->Compilar())
        << amostra::Erros(*a.grupo->GetMensagens()).toStdString();
    const QString pasta = QFileInfo(a.bloco->GetArquivo()).absolutePath();
    EXPECT_TRUE(QFileInfo::exists(pasta + "/Media.bin"));
    EXPECT_TRUE(QFileInfo::exists(pasta + "/Media.kyobj"));
    EXPECT_TRUE(a.bloco->temInit);
}
