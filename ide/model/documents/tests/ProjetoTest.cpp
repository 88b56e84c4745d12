#include <sys/stat.h>

#include <tuple>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "ArquivoXml.h"
#include "Codigo.h"
#include "GuardaArquivos.h"
#include "Medida.h"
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
        EXPECT_TRUE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama),
                                   std::make_unique<Diagrama>(p.get(), n, QString()), true));
    EXPECT_EQ(Nomes(*p), (std::vector<QString>{"diagrama 1", "Diagrama 2", "Diagrama 10", "x007", "x7"}));
    EXPECT_FALSE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama),
                                std::make_unique<Diagrama>(p.get(), "Sumiu", pasta + "/sumiu.dvdgr"), true));
    EXPECT_EQ(p->GetNumDiagramas(), 5) << "a document that does not load is deleted";
    EXPECT_EQ(p->GetDiagramaPorNome("x7"), p->GetDiagrama(4));
    EXPECT_EQ(p->GetDiagramaPorNome("X7"), nullptr);

    // Renames: a clash or the own name fail; a never-saved diagram only changes its name.
    Diagrama* d = p->GetDiagrama(0);
    EXPECT_FALSE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), d, "x7"));
    EXPECT_FALSE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), d, "diagrama 1"));
    EXPECT_TRUE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), d, "z"));
    EXPECT_EQ(p->GetDiagrama(4), d);
    EXPECT_TRUE(d->GetModificado());
    EXPECT_TRUE(p->GetModificado());
    // A saved one keeps its file until its next save, which writes the new one beside it; the
    // old one waits for the group's save. A file of the new name already there refuses the name.
    ASSERT_TRUE(d->Salvar(pasta));
    EscreverArquivo(pasta + "/alheio.dvdgr", "<diagrama/>");
    EXPECT_FALSE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), d, "alheio"));
    ASSERT_TRUE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), d, "novo"));
    EXPECT_EQ(d->GetArquivo(), pasta + "/z.dvdgr");
    EXPECT_FALSE(QFile::exists(pasta + "/novo.dvdgr"));
    ASSERT_TRUE(d->Salvar(pasta));
    EXPECT_EQ(d->GetArquivo(), pasta + "/novo.dvdgr");
    EXPECT_TRUE(QFile::exists(pasta + "/novo.dvdgr"));
    EXPECT_TRUE(QFile::exists(pasta + "/z.dvdgr"));
    EXPECT_EQ(d->GetArquivosDeixados().Lista(), QStringList{pasta + "/z.dvdgr"});
    // Back to the old name: the file left behind is its own again.
    ASSERT_TRUE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), d, "z"));
    ASSERT_TRUE(d->Salvar(pasta));
    EXPECT_EQ(d->GetArquivosDeixados().Lista(), QStringList{pasta + "/novo.dvdgr"});
    GuardaArquivos guarda;
    p->RemoverArquivosDeixados(pasta, guarda);
    EXPECT_TRUE(guarda.Mantidos().isEmpty());
    EXPECT_TRUE(QFile::exists(pasta + "/z.dvdgr"));
    EXPECT_FALSE(QFile::exists(pasta + "/novo.dvdgr"));
    EXPECT_TRUE(QFile::exists(pasta + "/alheio.dvdgr"));
}

TEST_F(ProjetoTest, LoadingOnDemandReportsEachFailure) {
    auto p = NovoProjeto();
    ASSERT_TRUE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama),
                               std::make_unique<Diagrama>(p.get(), "Bom", QString()), true));
    EXPECT_TRUE(p->CarregarDocumentos());
    EXPECT_TRUE(dialogos.caixas.empty());
    // A diagram whose file went away after it was added and unloaded.
    auto d = std::make_unique<Diagrama>(p.get(), "Mau", QString());
    ASSERT_TRUE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true));
    Diagrama* mau = p->GetDiagramaPorNome("Mau");
    mau->SetArquivo(*p->Licenciar(Ato::Editar), pasta + "/mau.dvdgr");
    ASSERT_FALSE(mau->Recarregar(*p->Licenciar(Ato::Recarregar)));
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
    p->SetArquivo(*p->Licenciar(Ato::Editar), pasta + "/Velho.dvbloco");
    ASSERT_TRUE(
        p->AddCodigo(*p->Licenciar(Ato::NovoCodigo), std::make_unique<Codigo>(p.get(), "init", QString())));
    ASSERT_TRUE(
        p->AddCodigo(*p->Licenciar(Ato::NovoCodigo), std::make_unique<Codigo>(p.get(), "exec", QString())));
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

    // The project file moves at the next save; the project must be written.
    ASSERT_TRUE(p->RenomearArquivo(*p->Licenciar(Ato::Renomear), "Sala"));
    EXPECT_EQ(p->GetArquivo(), pasta + "/Velho.dvbloco");
    EXPECT_FALSE(QFile::exists(pasta + "/Sala.dvbloco"));
    EXPECT_TRUE(p->GetModificado());

    // A project file that does not parse, or holds no codes: error box naming the code, the file and
    // why; empty text kept apart from a real empty text.
    const QString velho = pasta + "/Velho.dvbloco";
    for (const auto& [bytes, motivo] :
         {std::pair{QByteArray("<projeto"), QString::fromUtf8("O XML está malformado na linha 1")},
          std::pair{QByteArray("<projeto><bloco/></projeto>"),
                    QString::fromUtf8("O arquivo não contém o elemento 'codigos'.")}}) {
        EscreverArquivo(velho, bytes);
        dialogos.caixas.clear();
        Codigo ruim(p.get(), "init", QString());
        EXPECT_TRUE(ruim.Carregar());
        EXPECT_TRUE(ruim.GetErroLeitura());
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_TRUE(dialogos.caixas[0].texto.startsWith(TextoF(textos::kErroCarregarCodigoNomeado, {"init"}) +
                                                        "\r\n" + QDir::toNativeSeparators(velho) + "\r\n" +
                                                        motivo))
            << dialogos.caixas[0].texto.toStdString();
        EXPECT_EQ(ruim.GetErroCarga(), dialogos.caixas[0].texto) << "the tree shows why";
    }
}

TEST_F(ProjetoTest, EquipmentCodeKeepsItsTextInItsOwnFile) {
    auto p = NovoProjeto();
    // Read as every text file is: here Windows-1252 with CR LF.
    EscreverArquivo(pasta + "/rotinas.dvasm", "; a\xe7\xe3o\r\nret\r\n");
    ASSERT_TRUE(p->AddCodigo(*p->Licenciar(Ato::NovoCodigo),
                             std::make_unique<Codigo>(p.get(), "rotinas", pasta + "/rotinas.dvasm")));
    Codigo* c = p->GetCodigoPorNome("rotinas");
    EXPECT_EQ(c->GetLinhas(), (QStringList{QString::fromUtf8("; ação"), "ret"}));

    // An unchanged document in its own folder is not written again.
    EXPECT_TRUE(c->Salvar(pasta));
    EXPECT_EQ(LerArquivo(pasta + "/rotinas.dvasm"), QByteArray("; a\xe7\xe3o\r\nret\r\n"));

    // An edit lands in the folder the project is saved into, as UTF-8, and reads back the same.
    c->SetLinhas(*c->GetProjeto()->Licenciar(Ato::Editar), c->GetLinhas() + QStringList{"nop"});
    c->SetModificado(true);
    const QString outra = pasta + "/outra";
    QDir().mkpath(outra);
    ASSERT_TRUE(c->Salvar(outra));
    EXPECT_FALSE(c->GetModificado());
    EXPECT_EQ(c->GetArquivo(), outra + "/rotinas.dvasm");
    EXPECT_EQ(LerArquivo(outra + "/rotinas.dvasm"), QByteArray("; a\xc3\xa7\xc3\xa3o\nret\nnop\n"));
    // Read back by a project of its own: a second "rotinas" in this one would be refused.
    auto p2 = NovoProjeto();
    Codigo relido(p2.get(), "rotinas", outra + "/rotinas.dvasm");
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
    EXPECT_FALSE(ilegivel.Carregar());
    EXPECT_FALSE(ilegivel.GetCarregado());
    EXPECT_TRUE(ilegivel.GetErroLeitura());
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto,
              TextoF(textos::kErroCarregarCodigoNomeado, {"ilegivel"}) + u'\n' +
                  ("'" + pasta + QString::fromUtf8("/ilegivel.dvasm' não é um arquivo comum: é uma pasta.")));
    ilegivel.SetModificado(true);
    EXPECT_FALSE(ilegivel.Salvar(outra));
    EXPECT_FALSE(QFileInfo(outra + "/ilegivel.dvasm").isFile());

    // A name that is no single file name is refused as it is read, and never written.
    Codigo fora(p.get(), "../fora", QString());
    EXPECT_FALSE(fora.Carregar());
    EXPECT_EQ(fora.GetErroCarga(), TextoF(textos::kNomeCaracteresInvalidos, {"../fora"}));
    fora.SetModificado(true);
    EXPECT_FALSE(fora.Salvar(outra));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/fora.dvasm"));
}

} // namespace

namespace {

// Paths a project file can hold that lead to no regular file: each would fill memory or block
// for ever if it were read.
struct CaminhoHostil {
    const char* nome;
    QString caminho;
    QString erro;
};

std::vector<CaminhoHostil> CaminhosHostis(const QString& pasta) {
    QString acima = pasta;
    for (int i = 0; i < 40; ++i)
        acima += "/..";
    const QString zero = acima + "/dev/zero";
    const QString fila = pasta + "/fila.dvdgr";
    EXPECT_EQ(::mkfifo(fila.toUtf8().constData(), 0600), 0);
    const QString grande = pasta + "/grande.dvdgr";
    EscreverArquivo(grande, "");
    EXPECT_TRUE(QFile::resize(grande, kTamanhoMaximoDocumento + 1)); // sparse
    return {
        {"a path that climbs to /dev/zero", zero,
         "'" + zero + QString::fromUtf8("' não é um arquivo comum: é um dispositivo.")},
        {"a FIFO", fila, "'" + fila + QString::fromUtf8("' não é um arquivo comum: é um FIFO.")},
        {"a file past the size bound", grande,
         TextoF(textos::kArquivoExcedeTamanho, {grande, QString::number(kTamanhoMaximoDocumento)})},
    };
}

} // namespace

TEST_F(ProjetoTest, DocumentsThatAreNoRegularFilesAreRefusedQuicklyAndNamed) {
    for (const CaminhoHostil& c : CaminhosHostis(pasta)) {
        SCOPED_TRACE(c.nome);
        auto p = NovoProjeto();
        {
            const Medida m(std::string("diagrama: ") + c.nome);
            dialogos.caixas.clear();
            Diagrama d(p.get(), "Hostil", c.caminho);
            EXPECT_FALSE(d.Carregar());
            EXPECT_LT(m.Milissegundos(), 5000.0);
            ASSERT_EQ(dialogos.caixas.size(), 1u);
            EXPECT_EQ(dialogos.caixas[0].texto,
                      TextoF(textos::kErroCarregarDiagramaNomeado, {"Hostil"}) + "\r\n" + c.erro);
            EXPECT_EQ(d.GetErroCarga(), dialogos.caixas[0].texto) << "the tree shows why";
        }
        {
            const Medida m(std::string("código: ") + c.nome);
            dialogos.caixas.clear();
            Codigo k(p.get(), "hostil", c.caminho);
            EXPECT_FALSE(k.Carregar()) << "stays unloaded: no editor, a save keeps the file";
            EXPECT_LT(m.Milissegundos(), 5000.0);
            EXPECT_TRUE(k.GetErroLeitura());
            EXPECT_TRUE(k.GetLinhas().isEmpty());
            EXPECT_EQ(k.GetErroCarga(), c.erro);
            ASSERT_EQ(dialogos.caixas.size(), 1u);
            EXPECT_EQ(dialogos.caixas[0].texto,
                      TextoF(textos::kErroCarregarCodigoNomeado, {"hostil"}) + u'\n' + c.erro);
        }
    }
}

TEST_F(ProjetoTest, DiagramNamesThatCollideOrNameAGeneratedObjectAreRefused) {
    auto p = NovoProjeto();
    for (const char* n : {"Principal", "dois b"})
        ASSERT_TRUE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama),
                                   std::make_unique<Diagrama>(p.get(), n, QString()), true));
    Diagrama* d = p->GetDiagramaPorNome("Principal");
    const auto igual = [&](const QString& nome, const QString& outro) {
        return TextoF(textos::kDiagramaNomeIgual, {nome, outro, "P"});
    };
    // Read from a file, a clash names both files (here none: never saved).
    const auto igualLido = [&](const QString& nome, const QString& outro) {
        return TextoF(textos::kDiagramaNomeIgualArquivos, {nome, "P", "", outro, "P", ""});
    };
    const auto reservado = [&](const QString& nome) {
        return TextoF(textos::kNomeReservadoDiagrama, {nome, nome.toLower() + ".kyobj", "P"});
    };
    // Every object the build writes into "OBJ" besides the diagrams' own: the main program, the
    // configuration and accumulator tables and the module tables "__<module>_table".
    // (name, refusal of a rename, refusal at load when it differs)
    const std::vector<std::tuple<QString, QString, QString>> casos = {
        {"main", reservado("main"), {}},
        {"MAIN", reservado("MAIN"), {}},
        {"__config_table", reservado("__config_table"), {}},
        {"__acumul_table", reservado("__acumul_table"), {}},
        {"__bacs_table", reservado("__bacs_table"), {}},
        {"__MQTT_Table", reservado("__MQTT_Table"), {}},
        {"dois b", igual("dois b", "dois b"), igualLido("dois b", "dois b")},
        {"DOIS_B", igual("DOIS_B", "dois b"), igualLido("DOIS_B", "dois b")},
        {"main2", QString(), {}},
        {"__nota", QString(), {}},
        {"_table", QString(), {}},
        {"PRINCIPAL", QString(), {}}, // its own name in other letters
    };
    for (const auto& [nome, erro, naCarga] : casos) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(p->ConflitoNomeDiagrama(nome, d), erro);
        // At load: the document stays out of the drawing, marked with the reason.
        dialogos.caixas.clear();
        Diagrama outro(p.get(), nome, QString());
        const bool livre = erro.isEmpty() && nome.compare("principal", Qt::CaseInsensitive) != 0;
        EXPECT_EQ(outro.Carregar(), livre);
        if (!livre && erro.isEmpty())
            continue;
        const QString lido = naCarga.isEmpty() ? erro : naCarga;
        EXPECT_EQ(outro.GetErroCarga(), lido);
        if (!erro.isEmpty()) {
            ASSERT_EQ(dialogos.caixas.size(), 1u);
            EXPECT_EQ(dialogos.caixas[0].texto, lido);
        }
    }
    // Renames are refused alike; a change of letters of its own name is no clash.
    EXPECT_FALSE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), d, "main"));
    EXPECT_FALSE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), d, "Dois_B"));
    EXPECT_EQ(d->GetNome(), "Principal");
    EXPECT_TRUE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), d, "PRINCIPAL"));
    // A block project builds no main program: its drawing may have any name.
    auto bloco = NovoProjeto(Projeto::kProjetoBloco);
    EXPECT_EQ(bloco->ConflitoNomeDiagrama("main", nullptr), QString());
}
