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

// The sample's controller not installed (its description and package gone): one box says so, the
// equipment project still opens, stays active, and the group's save writes it back as it was read.
TEST(AmostraGrupo, SemOEquipamentoUmAvisoEOSalvarGuardaTudoComoLido) {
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
    ASSERT_TRUE(a.Abrir(erro)) << erro.toStdString();
    ASSERT_EQ(a.dialogos.caixas.size(), 1u);
    EXPECT_EQ(a.dialogos.caixas[0].texto, QString::fromUtf8("Equipamento 'Vesna.equip' não existe."));
    EXPECT_FALSE(a.exe->GetModificado());

    const QString arquivo = a.exe->GetArquivo();
    pugi::xml_document antes;
    ASSERT_TRUE(antes.load_file(QFile::encodeName(arquivo).constData()));
    a.exe->SetModificado(true); // written again, not skipped
    a.grupo->SetModificado(true);
    ASSERT_TRUE(a.grupo->Salvar(false));
    EXPECT_EQ(a.dialogos.caixas.size(), 1u);

    pugi::xml_document grupo, depois;
    ASSERT_TRUE(grupo.load_file(QFile::encodeName(a.grupo->GetArquivo()).constData()));
    EXPECT_STREQ(grupo.child("grupo").attribute("ativo").value(), "Climatizacao");
    ASSERT_TRUE(depois.load_file(QFile::encodeName(arquivo).constData()));
    EXPECT_STREQ(depois.child("projeto").attribute("equipamento").value(), "Vesna.equip");
    const pugi::xml_node ca = antes.child("projeto").child("exe").child("config_equip");
    const pugi::xml_node cd = depois.child("projeto").child("exe").child("config_equip");
    for (const char* atributo : {"versao", "tamanho", "config"})
        EXPECT_STREQ(cd.attribute(atributo).value(), ca.attribute(atributo).value()) << atributo;

    // The build says what is missing.
    EXPECT_FALSE(a.Compilar(erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("Vesna.equip"))) << erro.toStdString();
}
