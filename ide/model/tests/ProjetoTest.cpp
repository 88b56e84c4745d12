#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "Codigo.h"
#include "ProjetoTeste.h"
#include "Textos.h"

namespace {

class ProjetoTest : public ::testing::Test, public ComBiblioteca {};

std::vector<QString> Nomes(const Projeto& p) {
    std::vector<QString> r;
    for (int i = 0; i < p.GetNumDiagramas(); ++i)
        r.push_back(p.GetDiagrama(i)->GetNome());
    return r;
}

TEST_F(ProjetoTest, DocumentsStayInNaturalOrderAndFailedOnesAreDeleted) {
    auto p = NovoProjeto();
    for (const char* n : {"Diagrama 10", "Diagrama 2", "diagrama 1", "x007", "x7"})
        EXPECT_TRUE(p->AddDiagrama(std::make_unique<Diagrama>(p.get(), n, QString()), true));
    EXPECT_EQ(Nomes(*p), (std::vector<QString>{"diagrama 1", "Diagrama 2", "Diagrama 10", "x007", "x7"}));
    EXPECT_FALSE(p->AddDiagrama(std::make_unique<Diagrama>(p.get(), "Sumiu", pasta + "/sumiu.dvdgr"), true));
    EXPECT_EQ(p->GetNumDiagramas(), 5) << "a document that does not load is deleted";
    EXPECT_EQ(p->GetDiagramaPorNome("x7"), p->GetDiagrama(4));
    EXPECT_EQ(p->GetDiagramaPorNome("X7"), nullptr);

    // Renames: a clash or the own name fail; a never-saved diagram only changes its name.
    Diagrama* d = p->GetDiagrama(0);
    EXPECT_FALSE(p->RenomearDiagrama(d, "x7"));
    EXPECT_FALSE(p->RenomearDiagrama(d, "diagrama 1"));
    EXPECT_TRUE(p->RenomearDiagrama(d, "z"));
    EXPECT_EQ(p->GetDiagrama(4), d);
    EXPECT_TRUE(d->GetModificado());
    EXPECT_TRUE(p->GetModificado());
    // A saved one moves its file.
    ASSERT_TRUE(d->Salvar(pasta));
    ASSERT_TRUE(p->RenomearDiagrama(d, "novo"));
    EXPECT_EQ(d->GetArquivo(), pasta + "/novo.dvdgr");
    EXPECT_TRUE(QFile::exists(pasta + "/novo.dvdgr"));
    EXPECT_FALSE(QFile::exists(pasta + "/z.dvdgr"));
}

TEST_F(ProjetoTest, LoadingOnDemandReportsEachFailure) {
    auto p = NovoProjeto();
    ASSERT_TRUE(p->AddDiagrama(std::make_unique<Diagrama>(p.get(), "Bom", QString()), true));
    EXPECT_TRUE(p->CarregarDocumentos());
    EXPECT_TRUE(dialogos.caixas.empty());
    // A diagram whose file went away after it was added and unloaded.
    auto d = std::make_unique<Diagrama>(p.get(), "Mau", QString());
    ASSERT_TRUE(p->AddDiagrama(std::move(d), true));
    Diagrama* mau = p->GetDiagramaPorNome("Mau");
    mau->SetArquivo(pasta + "/mau.dvdgr");
    ASSERT_FALSE(mau->Carregar());
    dialogos.caixas.clear();
    EXPECT_FALSE(p->CarregarDocumentos());
    ASSERT_EQ(dialogos.caixas.size(), 2u);
    EXPECT_EQ(dialogos.caixas[1].texto, TextoF(textos::kNaoFoiPossivelCarregarDiagrama, {"Mau"}));
    EXPECT_EQ(p->GetNumDiagramas(), 2) << "failures stay in the project";
}

TEST_F(ProjetoTest, ProjectFileRenameAndBlockProjectCode) {
    auto p = NovoProjeto(Projeto::kProjetoBloco);
    EscreverArquivo(pasta + "/Velho.dvbloco",
                    "<?xml version=\"1.0\"?><projeto><bloco><codigos>"
                    "<codigo nome=\"init\" src=\"load 1&#13;&#10;ret\"/><codigo nome=\"init\" src=\"outro\"/>"
                    "</codigos></bloco></projeto>");
    p->SetArquivo(pasta + "/Velho.dvbloco");
    ASSERT_TRUE(p->AddCodigo(std::make_unique<Codigo>(p.get(), "init", QString())));
    ASSERT_TRUE(p->AddCodigo(std::make_unique<Codigo>(p.get(), "exec", QString())));
    EXPECT_EQ(p->GetCodigoPorNome("init")->GetLinhas(), (QStringList{"load 1", "ret"}));
    EXPECT_TRUE(p->GetCodigoPorNome("exec")->GetLinhas().isEmpty());
    EXPECT_EQ(p->GetCodigo(0)->GetNome(), "exec");

    // A document change marks a block project, and clearing it clears the project too.
    Codigo* c = p->GetCodigoPorNome("exec");
    c->SetModificado(true);
    EXPECT_TRUE(p->GetModificado());
    const QDateTime quando = c->GetDataAlteracao();
    c->SetModificado(true);
    EXPECT_EQ(c->GetDataAlteracao(), quando);
    c->SetModificado(false);
    EXPECT_FALSE(p->GetModificado());

    ASSERT_TRUE(p->RenomearArquivo("Sala"));
    EXPECT_EQ(p->GetArquivo(), pasta + "/Sala.dvbloco");
    EXPECT_TRUE(QFile::exists(pasta + "/Sala.dvbloco"));

    // A project file that does not parse: error box, empty text kept apart from a real empty text.
    EscreverArquivo(pasta + "/Sala.dvbloco", "<projeto");
    dialogos.caixas.clear();
    Codigo ruim(p.get(), "init", QString());
    EXPECT_TRUE(ruim.Carregar());
    EXPECT_TRUE(ruim.GetErroLeitura());
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kErroCarregarCodigo));
}

TEST_F(ProjetoTest, EquipmentCodeKeepsItsTextInItsOwnFile) {
    auto p = NovoProjeto();
    // Read as every text file is: here Windows-1252 with CR LF.
    EscreverArquivo(pasta + "/rotinas.dvasm", "; a\xe7\xe3o\r\nret\r\n");
    ASSERT_TRUE(p->AddCodigo(std::make_unique<Codigo>(p.get(), "rotinas", pasta + "/rotinas.dvasm")));
    Codigo* c = p->GetCodigoPorNome("rotinas");
    EXPECT_EQ(c->GetLinhas(), (QStringList{QString::fromUtf8("; ação"), "ret"}));

    // An unchanged document in its own folder is not written again.
    EXPECT_TRUE(c->Salvar(pasta));
    EXPECT_EQ(LerArquivo(pasta + "/rotinas.dvasm"), QByteArray("; a\xe7\xe3o\r\nret\r\n"));

    // An edit lands in the folder the project is saved into, as UTF-8, and reads back the same.
    c->GetLinhas() << "nop";
    c->SetModificado(true);
    const QString outra = pasta + "/outra";
    QDir().mkpath(outra);
    ASSERT_TRUE(c->Salvar(outra));
    EXPECT_FALSE(c->GetModificado());
    EXPECT_EQ(c->GetArquivo(), outra + "/rotinas.dvasm");
    EXPECT_EQ(LerArquivo(outra + "/rotinas.dvasm"), QByteArray("; a\xc3\xa7\xc3\xa3o\nret\nnop\n"));
    Codigo relido(p.get(), "rotinas", outra + "/rotinas.dvasm");
    ASSERT_TRUE(relido.Carregar());
    EXPECT_EQ(relido.GetLinhas(), c->GetLinhas());

    // A new document without a file starts empty and gets one on its first save.
    Codigo novo(p.get(), "novo", QString());
    ASSERT_TRUE(novo.Carregar());
    EXPECT_TRUE(novo.GetLinhas().isEmpty());
    novo.SetModificado(true);
    ASSERT_TRUE(novo.Salvar(outra));
    EXPECT_TRUE(QFile::exists(outra + "/novo.dvasm"));

    // A file that cannot be read: error box, and no save ever replaces it with the empty text.
    QDir().mkpath(pasta + "/ilegivel.dvasm");
    dialogos.caixas.clear();
    Codigo ilegivel(p.get(), "ilegivel", pasta + "/ilegivel.dvasm");
    EXPECT_TRUE(ilegivel.Carregar());
    EXPECT_TRUE(ilegivel.GetErroLeitura());
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kErroCarregarCodigo));
    ilegivel.SetModificado(true);
    EXPECT_FALSE(ilegivel.Salvar(outra));
    EXPECT_FALSE(QFileInfo(outra + "/ilegivel.dvasm").isFile());

    // A name that is no single file name is never written.
    Codigo fora(p.get(), "../fora", QString());
    ASSERT_TRUE(fora.Carregar());
    fora.SetModificado(true);
    EXPECT_FALSE(fora.Salvar(outra));
}

} // namespace
