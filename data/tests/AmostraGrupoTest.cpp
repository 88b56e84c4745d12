// The sample group opens as the program opens it, and both of its projects build headless: the
// equipment project to its executable image, the block project to its library files.

#include <QFileInfo>

#include <pugixml.hpp>

#include "AmostraTeste.h"
#include "Diagrama.h"
#include "ListaGlobalEquips.h"

using amostra::GrupoAmostra;

TEST(AmostraGrupo, AbreECompilaOsDoisProjetosSemErro) {
    amostra::ProgramaAmostra programa;
    GrupoAmostra a;
    QString erro;
    ASSERT_TRUE(a.Abrir(erro)) << erro.toStdString();
    EXPECT_TRUE(a.dialogos.caixas.empty()) << a.dialogos.caixas.front().texto.toStdString();
    EXPECT_EQ(a.exe->GetArquivoEquipamento(), "Vesna.equip");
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
    EXPECT_TRUE(a.bloco->GetTemInit());
}

// The sample's controller not installed (its description and package gone): one box says the
// equipment project is not opened; the group keeps it listed, and its save leaves the project's file
// as it was.
TEST(AmostraGrupo, SemOEquipamentoUmAvisoEOProjetoFicaComoLido) {
    amostra::ProgramaAmostra programa;
    const QString equipamentos = programa.pasta + QStringLiteral("/Equipamentos");
    ASSERT_TRUE(QFile::remove(equipamentos)); // the link to the installation's folder
    QDir().mkpath(equipamentos);
    const QDir instalados(amostra::kDist + QStringLiteral("/Equipamentos"));
    for (const QString& f : instalados.entryList(QDir::Files))
        if (!f.startsWith(QStringLiteral("Vesna.")))
            QFile::link(instalados.filePath(f), equipamentos + u'/' + f);
    ListaGlobalEquips::Destruir();
    struct Recarregar {
        ~Recarregar() { ListaGlobalEquips::Destruir(); }
    } recarregar;

    GrupoAmostra a;
    QString erro;
    EXPECT_FALSE(a.Abrir(erro));
    ASSERT_NE(a.grupo, nullptr);
    EXPECT_EQ(a.grupo->GetNumProjetos(), 1);
    ASSERT_EQ(a.dialogos.caixas.size(), 1u);
    EXPECT_TRUE(a.dialogos.caixas[0].texto.startsWith(QString::fromUtf8(
        "O projeto 'Climatizacao' tem como equipamento 'Vesna.equip', que não está disponível "
        "no sistema, portanto não será carregado.")))
        << a.dialogos.caixas[0].texto.toStdString();

    const QString pasta = QFileInfo(a.grupo->GetArquivo()).absolutePath();
    QFile projeto(pasta + QStringLiteral("/Climatizacao.dvequip"));
    ASSERT_TRUE(projeto.open(QIODevice::ReadOnly));
    const QByteArray antes = projeto.readAll();
    projeto.close();
    a.grupo->SetModificado(true);
    ASSERT_TRUE(a.grupo->Salvar(false));
    EXPECT_EQ(a.dialogos.caixas.size(), 1u);
    pugi::xml_document grupo;
    ASSERT_TRUE(grupo.load_file(QFile::encodeName(a.grupo->GetArquivo()).constData()));
    QStringList listados;
    for (pugi::xml_node n : grupo.child("grupo").children("projeto"))
        listados << QString::fromUtf8(n.attribute("path").value());
    EXPECT_EQ(listados, QStringList({"Climatizacao.dvequip", "Media.dvbloco"}));
    // The project that could not be opened stays the active one.
    EXPECT_STREQ(grupo.child("grupo").attribute("ativo").value(), "Climatizacao");
    ASSERT_TRUE(projeto.open(QIODevice::ReadOnly));
    EXPECT_EQ(projeto.readAll(), antes);
}
