// Equipment projects: the ".dvequip" file, module globals, and the configuration and accumulator
// tables with their packing and limits.
#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <QDir>

#include "ArquivoXml.h"
#include "Codigo.h"
#include "DiagramasTeste.h"
#include "DialogosRoteiro.h"
#include "Equipamento.h"
#include "Intrusos.h"
#include "LeituraEscritaModuloGlobais.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ListaMensagens.h"
#include "ModuloInfo.h"
#include "PacotesCarregados.h"
#include "ProjetoExe.h"
#include "Textos.h"

namespace {

// The test group with a message list, where a project reports what it adjusted at open.
class GrupoComMensagens : public GrupoTeste {
public:
    ListaMensagens* GetMensagens() const override { return &lista; }
    std::vector<QString> Textos() const {
        std::vector<QString> r;
        for (int i = 0; i < lista.Quantidade(); ++i)
            r.push_back(lista.GetMensagem(i).texto);
        return r;
    }
    mutable ListaMensagens lista;
};

class ProjetoExeTeste : public ::testing::Test {
protected:
    ProjetoExeTeste() {
        grupo.pasta = t.tmp.path();
        equips = t.Equipamentos();
    }

    std::unique_ptr<ProjetoExe> Novo() {
        auto p = std::make_unique<ProjetoExe>(&grupo, "E", "d", "1", t.opcoes.get());
        p->SetBiblioteca(t.bib.get());
        p->SetEquipamentos(equips.get());
        p->SetModulos(&t.modulos);
        return p;
    }

    // A loaded copy of the project's saved file.
    std::unique_ptr<ProjetoExe> Reler(const QString& arquivo) {
        pugi::xml_document doc;
        EstampaArquivo lida;
        EXPECT_TRUE(CarregarXmlEstampado(arquivo, doc, lida));
        auto p = Novo();
        p->SetArquivo(*p->Licenciar(Ato::Editar), arquivo);
        p->MarcarLido(lida);
        ok = p->Carregar(doc);
        return p;
    }

    DiagramasTeste t;
    GrupoComMensagens grupo;
    std::unique_ptr<ListaGlobalEquips> equips;
    bool ok = false;
};

TEST_F(ProjetoExeTeste, FileRoundTripKeepsEveryField) {
    t.Carregar();
    auto p = Novo();
    p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
    p->SetConfig(*p->Licenciar(Ato::Opcoes), 1, {0x01, 0xAB, 0x00, 0, 0, 0, 0, 0, 0, 0});
    p->SetInterface(*p->Licenciar(Ato::Opcoes), "InterfaceTeste", 0, false);
    p->SetValorGlobalModulo("bacs", "porta", "47808");
    p->SetValorGlobalModulo("bacs", "porta", "47809");
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(t.tmp.path()));
    pugi::xml_document doc;
    ASSERT_TRUE(CarregarXml(t.tmp.path() + "/E.dvequip", doc));
    EXPECT_STREQ(doc.document_element().attribute("endereco").value(), "");
    EXPECT_STREQ(doc.child("projeto").child("exe").child("config_equip").attribute("config").value(),
                 "01AB0000000000000000");

    auto r = Reler(t.tmp.path() + "/E.dvequip");
    ASSERT_TRUE(ok);
    EXPECT_FALSE(r->EnderecoDefinido());
    EXPECT_EQ(r->GetNomeInterface(), "InterfaceTeste");
    EXPECT_EQ(r->GetVersaoConfig(), 1u);
    EXPECT_EQ(r->GetConfig(), p->GetConfig());
    QString v;
    EXPECT_TRUE(r->GetValorGlobalModulo("bacs", "porta", v));
    EXPECT_EQ(v, "47809");
    EXPECT_FALSE(r->GetValorGlobalModulo("BACS", "porta", v));
    EXPECT_FALSE(r->GetModificado());

    // Address "0" is an address; an unchanged project is not written again.
    r->SetInterface(*r->Licenciar(Ato::Opcoes), r->GetNomeInterface(), r->GetEndereco(), true);
    r->SetModificado(true);
    ASSERT_TRUE(r->Salvar(QString()));
    EXPECT_TRUE(Reler(t.tmp.path() + "/E.dvequip")->EnderecoDefinido());
    QFile::remove(t.tmp.path() + "/E.dvequip");
    EXPECT_TRUE(r->Salvar(QString()));
    EXPECT_FALSE(QFile::exists(t.tmp.path() + "/E.dvequip"));
}

// A stored block of the model's size whose text holds it is taken as it is; one whose text does not,
// or whose size is not the model version's, is made whole at the model's size, what the text holds
// over the model's defaults (or cut at that size), reported once, and the project counts as
// modified.
TEST_F(ProjetoExeTeste, StoredConfigurationIsKeptOrCompletedFromTheDefaults) {
    t.Carregar();
    t.dialogos.caixas.clear();
    // Version 1 of the test equipment: 10 bytes, defaults 10 11 .. 18 and their sum B4.
    struct Caso {
        const char* tamanho;
        const char* hex;
        std::vector<std::uint8_t> esperado;
        bool modificado;
    };
    const std::vector<Caso> casos = {
        {"10", "0102030405060708090A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
        {"3", "01AB00", {1, 0xAB, 0, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0xB4}, true},
        {"12", "0102030405060708090A0B0C", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"4000000000", "0102", {1, 2, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0xB4}, true},
        {"10", "0102", {1, 2, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0xB4}, true},
        {"10", "01ZZ03", {1, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0xB4}, true},
        {"2", "010203", {1, 2, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0xB4}, true},
    };
    const QString arq = t.tmp.path() + "/C.dvequip";
    const auto gravar = [&](const char* tamanho, const char* hex) {
        EscreverArquivo(arq,
                        QByteArray("<?xml version=\"1.0\"?><projeto tipo=\"exe\" descricao=\"\" versao=\"\" "
                                   "equipamento=\"t.equip\"><exe><config_equip versao=\"1\" tamanho=\"") +
                            tamanho + "\" config=\"" + hex + "\"/></exe></projeto>");
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tamanho) + " " + c.hex);
        gravar(c.tamanho, c.hex);
        grupo.lista.Limpar();
        auto p = Reler(arq);
        ASSERT_TRUE(ok);
        EXPECT_EQ(p->GetConfig(), c.esperado);
        EXPECT_EQ(p->GetTamanhoConfig(), c.esperado.size());
        EXPECT_EQ(p->GetModificado(), c.modificado);
        EXPECT_EQ(grupo.lista.Quantidade(), c.modificado ? 1 : 0) << "reported once when adjusted";
        // Saved, it reads back as it is, unchanged.
        QFile::remove(t.tmp.path() + "/E.dvequip");
        p->SetModificado(true);
        ASSERT_TRUE(p->Salvar(t.tmp.path()));
        auto r = Reler(t.tmp.path() + "/E.dvequip");
        EXPECT_EQ(r->GetConfig(), c.esperado);
        EXPECT_FALSE(r->GetModificado());
    }
    EXPECT_TRUE(t.dialogos.caixas.empty()) << t.dialogos.caixas.front().texto.toStdString();
    gravar("3", "01AB00");
    grupo.lista.Limpar();
    Reler(arq);
    ASSERT_EQ(grupo.lista.Quantidade(), 1);
    EXPECT_TRUE(grupo.lista.GetMensagem(0).texto.endsWith(
        TextoF(textos::kTamanhoConfigModelo, {"E", "3", "1", "10"})))
        << grupo.lista.GetMensagem(0).texto.toStdString();

    // With its package out of reach, a whole block still loads: nothing asks the package.
    t.dialogos.caixas.clear();
    for (Equipamento* e : equips->itens)
        e->DefinirPastaPacotes(t.tmp.path() + "/SemPacotes");
    gravar("10", "0102030405060708090A");
    auto p = Reler(arq);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(p->GetModificado());
    EXPECT_TRUE(t.dialogos.caixas.empty());
}

// A module's window sets a global of a saved project: the project is modified, the next save
// writes it and it is there on reopening; writing back the same value asks for no save.
TEST_F(ProjetoExeTeste, AGlobalSetByAModuleIsSaved) {
    t.Carregar();
    auto p = Novo();
    p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
    p->SetConfig(*p->Licenciar(Ato::Opcoes), 1, std::vector<std::uint8_t>(10, 0));
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(t.tmp.path()));
    auto r = Reler(t.tmp.path() + "/E.dvequip");
    ASSERT_TRUE(ok);
    ASSERT_FALSE(r->GetModificado());
    LeituraEscritaModuloGlobais globais(r.get(), EscritaPacote::Programa, &t.modulos);
    globais.SetGlobal("exp0", "modelo", "EXP-8");
    EXPECT_TRUE(r->GetModificado());
    ASSERT_TRUE(r->Salvar(QString()));
    auto s = Reler(t.tmp.path() + "/E.dvequip");
    QString v;
    EXPECT_TRUE(s->GetValorGlobalModulo("exp0", "modelo", v));
    EXPECT_EQ(v, "EXP-8");
    LeituraEscritaModuloGlobais(s.get(), EscritaPacote::Programa, &t.modulos)
        .SetGlobal("exp0", "modelo", "EXP-8");
    EXPECT_FALSE(s->GetModificado());
}

// A module table is built with the project's globals also for a package without the flag that
// asks for them: it finds its settings and the project's folder through them.
TEST_F(ProjetoExeTeste, ModuleTablesGetTheGlobalsWhateverTheFlags) {
    t.Carregar();
    ListaGlobalBPLs modulos(QStringLiteral(FIXTURES_PROJETOS "/ModulosSemGlobais"));
    modulos.Carregar();
    ASSERT_NE(modulos.GetModulo("tsgl"), nullptr);
    ASSERT_FALSE(modulos.GetModulo("tsgl")->UsaGlobais);
    auto p = Novo();
    p->SetModulos(&modulos);
    p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
    p->SetArquivo(*p->Licenciar(Ato::Editar), t.tmp.path() + "/E.dvequip");
    p->SetValorGlobalModulo("tsgl", "passo", "0");
    p->modulosUsados["tsgl"] = 1;
    EXPECT_TRUE(p->CompilarTabelasModulos());
    EXPECT_TRUE(QFile::exists(t.tmp.path() + "/OBJ/__tsgl_table.src"));
    EXPECT_TRUE(QFile::exists(t.tmp.path() + "/OBJ/__tsgl_table.kyobj"));
}

// A refused project names its file and the value that could not be used.
TEST_F(ProjetoExeTeste, LoadRefusesBadFiles) {
    t.Carregar();
    // Names of documents that break the naming rule leave the project loaded, the document marked.
    const std::vector<std::pair<const char*, const char*>> corpos = {
        {R"(<exe><codigos><codigo nome="" path="x.dvasm"/></codigos></exe>)", "codigo"},
        {R"(<exe><config_equip versao="x" tamanho="1" config="00"/></exe>)", "versao"},
        {R"(<exe><modulos><modulo nome="m"><global nome="g"/></modulo></modulos></exe>)", "valor"},
        {R"(<outro/>)", "exe"},
    };
    for (const auto& [corpo, valor] : corpos) {
        const QString arq = t.tmp.path() + "/R.dvequip";
        EscreverArquivo(arq,
                        QByteArray("<projeto tipo=\"exe\" equipamento=\"t.equip\">") + corpo + "</projeto>");
        t.dialogos.caixas.clear();
        Reler(arq);
        EXPECT_FALSE(ok) << corpo;
        ASSERT_FALSE(t.dialogos.caixas.empty());
        EXPECT_EQ(t.dialogos.caixas.back().texto,
                  TextoF(textos::kNaoFoiPossivelCarregarProjetoNomeado, {arq}) + "\r\n" +
                      TextoF(textos::kValorInvalidoProjeto, {valor}));
    }
}

// An address that does not fit in 32 bits is refused with a message, never wrapped into another
// controller's address; the project opens without one.
TEST_F(ProjetoExeTeste, AnAddressBeyond32BitsIsRefusedNotWrapped) {
    t.Carregar();
    struct Caso {
        const char* texto;
        bool aceito;
        std::uint32_t valor;
    };
    const std::vector<Caso> casos = {
        {"4294967295", true, 4294967295u},     {"0", true, 0}, {"4294967297", false, 0}, {"-1", false, 0},
        {"99999999999999999999999", false, 0},
    };
    const QString arq = t.tmp.path() + "/A.dvequip";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EscreverArquivo(arq, QByteArray("<projeto tipo=\"exe\" equipamento=\"t.equip\" endereco=\"") +
                                 c.texto +
                                 "\"><exe><config_equip versao=\"1\" tamanho=\"10\" "
                                 "config=\"0102030405060708090A\"/></exe></projeto>");
        t.dialogos.caixas.clear();
        auto p = Reler(arq);
        ASSERT_TRUE(ok);
        EXPECT_EQ(p->EnderecoDefinido(), c.aceito);
        EXPECT_EQ(p->GetEndereco(), c.valor);
        EXPECT_EQ(p->GetModificado(), !c.aceito);
        if (c.aceito) {
            EXPECT_TRUE(t.dialogos.caixas.empty());
        } else {
            ASSERT_EQ(t.dialogos.caixas.size(), 1u);
            EXPECT_EQ(t.dialogos.caixas[0].texto, TextoF(textos::kEnderecoForaDoIntervalo, {"E", c.texto}));
        }
    }
}

// A save writes the documents first; one that cannot be written fails the save with its file and
// the system's reason, and the project file is not written to name it.
TEST_F(ProjetoExeTeste, AFailedSaveNamesTheFileAndWhyAndWritesNoProjectFileNamingIt) {
    t.Carregar();
    const QString pasta = t.tmp.path() + "/salvo";
    QDir().mkpath(pasta);
    const auto novo = [&] {
        auto p = Novo();
        p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
        p->SetConfig(*p->Licenciar(Ato::Opcoes), 1, std::vector<std::uint8_t>(10, 0));
        auto d = std::make_unique<Diagrama>(p.get(), "D", QString());
        d->Carregar();
        d->SetModificado(true);
        p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true);
        auto c = std::make_unique<Codigo>(p.get(), "C", QString());
        p->AddCodigo(*p->Licenciar(Ato::NovoCodigo), std::move(c));
        p->GetCodigo(0)->SetLinhas(*p->Licenciar(Ato::Editar), {"ret"});
        p->GetCodigo(0)->SetModificado(true);
        p->SetModificado(true);
        return p;
    };
    // Each row: the path that a folder squats, so that nothing can be written there.
    for (const char* ocupado : {"D.dvdgr", "C.dvasm", "E.dvequip"}) {
        SCOPED_TRACE(ocupado);
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta + "/" + ocupado + "/dentro");
        auto p = novo();
        t.dialogos.caixas.clear();
        EXPECT_FALSE(p->Salvar(pasta));
        ASSERT_EQ(t.dialogos.caixas.size(), 1u);
        const QString texto = t.dialogos.caixas[0].texto;
        const QString prefixo = TextoF(textos::kNaoFoiPossivelSalvarEquipamento, {"E"}) + "\r\n" +
                                TextoF(textos::kFalhaGravarArquivo, {pasta + "/" + ocupado, QString()});
        EXPECT_TRUE(texto.startsWith(prefixo)) << texto.toStdString();
        EXPECT_GT(texto.size(), prefixo.size()) << "the system's reason follows";
        EXPECT_TRUE(p->GetModificado());
        EXPECT_TRUE(p->GetArquivo().isEmpty()) << "the project names no file it did not write";
        if (QString(ocupado) != "E.dvequip") {
            EXPECT_FALSE(QFileInfo(pasta + "/E.dvequip").isFile()) << "no project file names the document";
        }
        // The folder freed, the same save writes everything.
        QDir(pasta + "/" + ocupado).removeRecursively();
        t.dialogos.caixas.clear();
        EXPECT_TRUE(p->Salvar(pasta));
        EXPECT_TRUE(t.dialogos.caixas.empty());
        EXPECT_EQ(p->GetArquivo(), pasta + "/E.dvequip");
    }
}

// A code document whose file is gone, a dangling link, a link that loops or no regular file is
// reported at open and stays unloaded; neither a save nor a save as writes over what is stored. A
// save as cannot carry a folder or a FIFO over, and says so.
TEST_F(ProjetoExeTeste, ACodeThatCannotBeReadStaysUnloadedAndIsNeverOverwritten) {
    t.Carregar();
    const QString pasta = t.tmp.path() + "/p";
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> preparar;
        QString erro;
        bool salvarComo;
    };
    const QString codigo = pasta + "/C.dvasm";
    const QString naoComum = "'" + codigo + QString::fromUtf8("' não é um arquivo comum: é ");
    const std::vector<Caso> casos = {
        {"ausente", [](const QString&) {}, TextoF(textos::kArquivoNaoEncontradoAspas, {codigo}), true},
        {"link solto", [&](const QString& c) { QFile::link(pasta + "/nenhum.txt", c); },
         TextoF(textos::kArquivoNaoEncontradoAspas, {codigo}), true},
        {"link em laço",
         [&](const QString& c) {
             QFile::link(pasta + "/b.dvasm", c);
             QFile::link(c, pasta + "/b.dvasm");
         },
         naoComum + QString::fromUtf8("uma ligação simbólica para '") + pasta +
             QString::fromUtf8("/b.dvasm', que leva a um laço de ligações simbólicas."),
         true},
        {"pasta", [](const QString& c) { QDir().mkpath(c); }, naoComum + "uma pasta.", false},
        {"fifo", [](const QString& c) { ASSERT_EQ(mkfifo(c.toLocal8Bit().constData(), 0600), 0); },
         naoComum + "um FIFO.", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta + "/outra");
        c.preparar(codigo);
        EscreverArquivo(pasta + "/E.dvequip",
                        "<projeto tipo=\"exe\" equipamento=\"t.equip\"><exe><config_equip versao=\"1\" "
                        "tamanho=\"10\" config=\"0102030405060708090A\"/><codigos><codigo nome=\"C\" "
                        "path=\"C.dvasm\"/></codigos></exe></projeto>");
        const QFileInfo antes(codigo);
        t.dialogos.caixas.clear();
        auto p = Reler(pasta + "/E.dvequip");
        ASSERT_TRUE(ok);
        ASSERT_EQ(p->GetNumCodigos(), 1);
        Codigo* cod = p->GetCodigo(0);
        EXPECT_FALSE(cod->GetCarregado());
        EXPECT_EQ(cod->GetErroCarga(), c.erro);
        ASSERT_EQ(t.dialogos.caixas.size(), 1u);
        EXPECT_EQ(t.dialogos.caixas[0].texto,
                  TextoF(textos::kErroCarregarCodigoNomeado, {"C"}) + "\n" + c.erro);

        // Saved in place and into another folder: still listed, nothing written at its path.
        p->SetModificado(true);
        t.dialogos.caixas.clear();
        EXPECT_TRUE(p->Salvar(pasta));
        EXPECT_TRUE(t.dialogos.caixas.empty());
        p->SetModificado(true);
        EXPECT_EQ(p->Salvar(pasta + "/outra"), c.salvarComo);
        EXPECT_FALSE(QFileInfo(pasta + "/outra/C.dvasm").isFile());
        const QFileInfo depois(codigo);
        EXPECT_EQ(depois.exists(), antes.exists());
        EXPECT_EQ(depois.isSymLink(), antes.isSymLink());
        EXPECT_EQ(depois.isDir(), antes.isDir());
        EXPECT_FALSE(depois.isFile() && depois.size() == 0 && !antes.isFile())
            << "no empty text in its place";
        auto salvo = Reler(pasta + "/E.dvequip");
        ASSERT_EQ(salvo->GetNumCodigos(), 1);
        EXPECT_EQ(salvo->GetCodigo(0)->GetArquivo(), codigo);
        if (c.salvarComo) {
            auto copia = Reler(pasta + "/outra/E.dvequip");
            ASSERT_EQ(copia->GetNumCodigos(), 1);
            EXPECT_EQ(copia->GetCodigo(0)->GetArquivo(), codigo);
        } else {
            EXPECT_FALSE(QFileInfo::exists(pasta + "/outra/E.dvequip"));
            ASSERT_FALSE(t.dialogos.caixas.empty());
            EXPECT_TRUE(t.dialogos.caixas.back().texto.contains(c.erro))
                << t.dialogos.caixas.back().texto.toStdString();
        }
    }
}

// Before a save writes over a document or project file that another program changed since this
// one read it, the user is asked; "Não" leaves the other program's file as it is and the save fails.
TEST_F(ProjetoExeTeste, ASaveOverAFileChangedOnDiskAsksFirst) {
    t.Carregar();
    const QString pasta = t.tmp.path() + "/m";
    for (const char* arquivo : {"D.dvdgr", "C.dvasm", "E.dvequip"}) {
        for (const int resposta : {mrNao, mrSim}) {
            SCOPED_TRACE(std::string(arquivo) + (resposta == mrSim ? " Sim" : " Não"));
            QDir(pasta).removeRecursively();
            QDir().mkpath(pasta);
            {
                auto p = Novo();
                p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
                p->SetConfig(*p->Licenciar(Ato::Opcoes), 1, std::vector<std::uint8_t>(10, 0));
                auto d = std::make_unique<Diagrama>(p.get(), "D", QString());
                d->Carregar();
                d->SetModificado(true);
                p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true);
                p->AddCodigo(*p->Licenciar(Ato::NovoCodigo),
                             std::make_unique<Codigo>(p.get(), "C", QString()));
                p->GetCodigo(0)->SetModificado(true);
                p->SetModificado(true);
                ASSERT_TRUE(p->Salvar(pasta));
            }
            auto p = Reler(pasta + "/E.dvequip");
            ASSERT_TRUE(ok);
            ASSERT_TRUE(p->CarregarDocumentos());
            // The other program's save.
            const QString alvo = pasta + "/" + arquivo;
            QByteArray outro = LerArquivo(alvo);
            outro.append(QString(arquivo) == "C.dvasm" ? "; do outro programa\n" : "<!-- outro -->\n");
            EscreverArquivo(alvo, outro);
            p->GetDiagrama(0)->SetModificado(true);
            p->GetCodigo(0)->SetLinhas(*p->Licenciar(Ato::Editar), {"ret"});
            p->GetCodigo(0)->SetModificado(true);
            p->SetModificado(true);
            t.dialogos.caixas.clear();
            t.dialogos.respostas = {resposta};
            EXPECT_EQ(p->Salvar(pasta), resposta == mrSim);
            ASSERT_GE(t.dialogos.caixas.size(), 1u);
            EXPECT_EQ(t.dialogos.caixas[0],
                      (DialogosRoteiro::Caixa{TipoDialogo::Confirmacao,
                                              TextoF(textos::kArquivoAlteradoNoDisco, {alvo})}));
            if (resposta == mrSim) {
                EXPECT_EQ(t.dialogos.caixas.size(), 1u);
                EXPECT_NE(LerArquivo(alvo), outro);
                EXPECT_FALSE(p->GetModificado());
            } else {
                ASSERT_EQ(t.dialogos.caixas.size(), 2u);
                EXPECT_TRUE(t.dialogos.caixas[1].texto.contains(
                    TextoF(textos::kFalhaGravarArquivo, {alvo, Texto(textos::kAlteradoPorOutroPrograma)})));
                EXPECT_EQ(LerArquivo(alvo), outro);
                EXPECT_TRUE(p->GetModificado());
            }
        }
    }
}

// A diagram that cannot be loaded (damaged, colliding name, a generated object's name) stays in
// its project, marked; a save never drops it from the project file; a build names it.
TEST_F(ProjetoExeTeste, DiagramsThatCannotBeLoadedStayMarkedAndAreNeverDropped) {
    t.Carregar();
    const QString pasta = t.tmp.path();
    {
        auto p = Novo();
        p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
        auto bom = std::make_unique<Diagrama>(p.get(), "Bom", QString());
        bom->Carregar();
        bom->SetModificado(true);
        p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(bom), true);
        p->SetModificado(true);
        ASSERT_TRUE(p->Salvar(pasta));
    }
    const QByteArray ruim = "<diagrama desenho=";
    EscreverArquivo(pasta + "/Ruim.dvdgr", ruim);
    QByteArray xml = LerArquivo(pasta + "/E.dvequip");
    xml.replace("</diagramas>", "<diagrama nome=\"Ruim\" path=\"Ruim.dvdgr\"/>"
                                "<diagrama nome=\"BOM\" path=\"Bom.dvdgr\"/>"
                                "<diagrama nome=\"Main\" path=\"Bom.dvdgr\"/></diagramas>");
    EscreverArquivo(pasta + "/E.dvequip", xml);

    t.dialogos.caixas.clear();
    auto p = Reler(pasta + "/E.dvequip");
    ASSERT_TRUE(ok);
    ASSERT_EQ(p->GetNumDiagramas(), 4);
    const std::vector<std::pair<QString, QString>> marcados = {
        {"Ruim", TextoF(textos::kErroCarregarDiagramaNomeado, {"Ruim"}) + "\r\n" +
                     QDir::toNativeSeparators(pasta + "/Ruim.dvdgr") + "\r\n" +
                     MotivoXmlInvalido(pasta + "/Ruim.dvdgr")},
        {"BOM", TextoF(textos::kDiagramaNomeIgualArquivos,
                       {"BOM", "E", QDir::toNativeSeparators(pasta + "/Bom.dvdgr"), "Bom", "E",
                        QDir::toNativeSeparators(pasta + "/Bom.dvdgr")})},
        {"Main", TextoF(textos::kNomeReservadoDiagrama, {"Main", "main.kyobj", "E"})},
    };
    EXPECT_TRUE(p->GetDiagramaPorNome("Bom")->GetCarregado());
    EXPECT_TRUE(p->GetDiagramaPorNome("Bom")->GetErroCarga().isEmpty());
    for (const auto& [nome, erro] : marcados) {
        SCOPED_TRACE(nome.toStdString());
        Diagrama* d = p->GetDiagramaPorNome(nome);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->GetCarregado());
        EXPECT_EQ(d->GetErroCarga(), erro);
    }

    // Saved (into its folder and into another): every document still listed, no file replaced.
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(pasta));
    QDir().mkpath(pasta + "/copia");
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(pasta + "/copia"));
    EXPECT_EQ(LerArquivo(pasta + "/Ruim.dvdgr"), ruim);
    EXPECT_EQ(LerArquivo(pasta + "/copia/Ruim.dvdgr"), ruim);
    auto copia = Reler(pasta + "/copia/E.dvequip");
    ASSERT_TRUE(ok);
    QStringList nomes;
    for (int i = 0; i < copia->GetNumDiagramas(); ++i)
        nomes << copia->GetDiagrama(i)->GetNome();
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"BOM", "Bom", "Main", "Ruim"}));

    // A build does not start: each unloadable document is named.
    t.dialogos.caixas.clear();
    EXPECT_FALSE(p->CarregarDocumentos());
    QStringList textos;
    for (const auto& c : t.dialogos.caixas)
        textos << c.texto;
    for (const char* nome : {"BOM", "Main", "Ruim"})
        EXPECT_TRUE(textos.contains(TextoF(textos::kNaoFoiPossivelCarregarDiagrama, {nome}))) << nome;

    // Renamed to a free name, the document loads.
    Diagrama* bom2 = p->GetDiagramaPorNome("BOM");
    ASSERT_TRUE(p->RenomearDiagrama(*p->Licenciar(Ato::Renomear), bom2, "Outro"));
    EXPECT_TRUE(bom2->Carregar());
    EXPECT_TRUE(bom2->GetErroCarga().isEmpty());
}

// The configuration table of one block whose configurations are given as (name, type, value,
// array size).
struct Cfg {
    const char* nome;
    std::uint8_t tipo;
    const char* valor;
    int tam = -1;
};

// The model's configuration dialog that cannot open says why in one box, naming the file, and
// nothing changes.
TEST_F(ProjetoExeTeste, AConfigurationDialogThatCannotOpenSaysWhyNamingTheFile) {
    const QString pastaVazia = t.tmp.path() + "/SemPacotes";
    const QString pastaDanificada = t.tmp.path() + "/Danificados";
    QDir().mkpath(pastaVazia);
    EscreverArquivo(pastaDanificada + "/EquipTeste.so", "");
    const QString danificado = pastaDanificada + "/EquipTeste.so";
    const QString carregavel = QStringLiteral(DRAVIK_FIXTURES_MODEL "/Equipamentos");
    const QString dialogo = Texto(textos::kErroDialogoConfigEquip);
    struct Caso {
        const char* nome;
        const char* equipamento; // the project's key
        QString pacotes;         // where the model's package lies
        QStringList diz;         // what the box says, in this order
    };
    const Caso casos[] = {
        {"model not installed",
         "outro.equip",
         carregavel,
         {TextoF(textos::kEquipamentoNaoEncontradoSistema, {"outro.equip"})}},
        {"package missing",
         "t.equip",
         pastaVazia,
         {dialogo, TextoF(textos::kArquivoNaoPodeSerEncontrado,
                          {QDir::toNativeSeparators(pastaVazia + "/EquipTeste.so")})}},
        {"package damaged",
         "t.equip",
         pastaDanificada,
         {dialogo, QDir::toNativeSeparators(danificado), DefeitoDoPacote(danificado)}},
        {"no block stored",
         "t.equip",
         carregavel,
         {TextoF(textos::kSemConfiguracaoEquip,
                 {"E", QDir::toNativeSeparators(t.tmp.path() + "/E.dvequip")})}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (Equipamento* e : equips->itens)
            e->DefinirPastaPacotes(c.pacotes);
        auto p = Novo();
        p->SetArquivo(*p->Licenciar(Ato::Editar), t.tmp.path() + "/E.dvequip");
        p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), QString::fromLatin1(c.equipamento));
        p->SetModificado(false);
        DialogosRoteiro dialogos;
        EXPECT_FALSE(p->EditarConfiguracao(nullptr));
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Erro);
        qsizetype em = 0;
        for (const QString& parte : c.diz) {
            const qsizetype achado = dialogos.caixas[0].texto.indexOf(parte, em);
            EXPECT_GE(achado, em) << "\"" << parte.toStdString() << "\" not in order in:\n"
                                  << dialogos.caixas[0].texto.toStdString();
            em = achado < 0 ? em : achado + parte.size();
        }
        EXPECT_TRUE(p->GetConfig().empty());
        EXPECT_FALSE(p->GetModificado());
    }
}

class Tabelas : public ProjetoExeTeste {
protected:
    // The block's imports in walk order (the table sorts them), then its rows.
    QStringList Linhas(const std::vector<Cfg>& cfgs) {
        std::vector<DefVar> defs;
        for (const Cfg& c : cfgs)
            defs.push_back({c.nome, c.tipo, tvbConfiguracao, "", c.tam});
        t.Definir("PID", defs);
        t.Carregar();
        p = Novo();
        p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
        auto d = std::make_unique<Diagrama>(p.get(), "D", QString());
        Diagrama* dd = d.get();
        p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true);
        bloco = t.Inserir(dd, "PID");
        for (const Cfg& c : cfgs) {
            bloco->SetConfigDefault(*bloco->GetProjeto()->Licenciar(Ato::Editar), c.nome, c.valor);
            if (c.tipo == tvDynArray)
                bloco->SetTamanhoArray(*bloco->GetProjeto()->Licenciar(Ato::Editar), c.nome, c.tam);
        }
        QStringList linhas, imports;
        unsigned total = 0;
        int entradas = 0;
        p->GerarConfigsBloco(*bloco, linhas, imports, total, entradas);
        return imports + linhas;
    }
    std::unique_ptr<ProjetoExe> p;
    BlocoProjetoExe* bloco = nullptr;
};

TEST_F(Tabelas, ConfigurationsPackAsThePidExample) {
    const QStringList l = Linhas({{"Kp", tvFloat, "1.5"}, {"Ti", tvU16, "100"}, {"Modo", tvU8, "2"}});
    const QString p0 = "PID_" + QString::number(bloco->GetId());
    EXPECT_EQ(l, QStringList({".import var " + p0 + "_Kp Float", ".dd &" + p0 + "_Kp", ".db 7",
                              ".db 63,192,0,0,0,100,2"}));
}

TEST_F(Tabelas, RunsSplitAtTheirBoundaries) {
    struct Caso {
        std::vector<Cfg> cfgs;
        QStringList esperado; // "@" stands for the block prefix
    };
    const QString v254 = QStringList(254, "1").join(','), v255 = QStringList(255, "1").join(',');
    const std::vector<Caso> casos = {
        // 254 bytes and an S16: the S16 starts a run of its own.
        {{{"A", tvArray, "1", 254}, {"B", tvS16, "-2"}},
         {".import var @_A Array(254)", ".import var @_B S16", ".dd &@_A", ".db 254", ".db " + v254,
          ".dd &@_B", ".db 2", ".db 255,254"}},
        // 255 bytes, then a U8: a new entry at the U8.
        {{{"A", tvArray, "1", 255}, {"B", tvU8, "3"}},
         {".import var @_A Array(255)", ".import var @_B U8", ".dd &@_A", ".db 255", ".db " + v255,
          ".dd &@_B", ".db 1", ".db 3"}},
        // 256 bytes: one over, continued at element 255.
        {{{"A", tvArray, "1", 256}},
         {".import var @_A Array(256)", ".dd &@_A", ".db 255", ".db " + v255, ".dd &@_A[255]", ".db 1",
          ".db 1"}},
        // 300 bytes after a U32 in the same run.
        {{{"X", tvU32, "4294967295"}, {"A", tvDynArray, "9", 300}},
         {".import var @_X U32", ".import var @_A Array(300)", ".dd &@_X", ".db 255",
          ".db 255,255,255,255," + QStringList(251, "9").join(','), ".dd &@_A[251]", ".db 49",
          ".db " + QStringList(49, "9").join(',')}},
        // 255 bytes, then an array: no room left, the array starts its own entry.
        {{{"A", tvArray, "1", 255}, {"B", tvArray, "2", 2}},
         {".import var @_A Array(255)", ".import var @_B Array(2)", ".dd &@_A", ".db 255", ".db " + v255,
          ".dd &@_B", ".db 2", ".db 2,2"}},
        // A U32 that ends the run at exactly 255 bytes stays in it; one byte more and it moves.
        {{{"A", tvArray, "1", 251}, {"B", tvU32, "1"}},
         {".import var @_A Array(251)", ".dd &@_A", ".db 255",
          ".db " + QStringList(251, "1").join(',') + ",0,0,0,1"}},
        {{{"A", tvArray, "1", 252}, {"B", tvU32, "1"}},
         {".import var @_A Array(252)", ".import var @_B U32", ".dd &@_A", ".db 252",
          ".db " + QStringList(252, "1").join(','), ".dd &@_B", ".db 4", ".db 0,0,0,1"}},
        {{{"A", tvArray, "1", 253}, {"F", tvFloat, "-2"}},
         {".import var @_A Array(253)", ".import var @_F Float", ".dd &@_A", ".db 253",
          ".db " + QStringList(253, "1").join(','), ".dd &@_F", ".db 4", ".db 192,0,0,0"}},
        // 600 elements: three runs, continued at 255 and 510.
        {{{"A", tvArray, "5", 600}},
         {".import var @_A Array(600)", ".dd &@_A", ".db 255", ".db " + QStringList(255, "5").join(','),
          ".dd &@_A[255]", ".db 255", ".db " + QStringList(255, "5").join(','), ".dd &@_A[510]", ".db 90",
          ".db " + QStringList(90, "5").join(',')}},
        // Every scalar type in one run.
        {{{"a", tvBit, "1"},
          {"b", tvU8, "255"},
          {"c", tvS8, "-1"},
          {"d", tvS16, "-32768"},
          {"e", tvU16, "65535"},
          {"f", tvS32, "-1"},
          {"g", tvFloat, "-2,5"}},
         {".import var @_a Bit", ".dd &@_a", ".db 15",
          ".db 1,255,255,128,0,255,255,255,255,255,255,192,32,0,0"}},
    };
    for (const Caso& c : casos) {
        DiagramasTeste novo; // a library of its own per case
        std::swap(t.raiz, novo.raiz);
        t.bib = std::make_unique<Biblioteca>(t.tmp.path() + "/Bib" + QString::number(&c - casos.data()));
        t.raiz = t.tmp.path() + "/Bib" + QString::number(&c - casos.data());
        const QStringList l = Linhas(c.cfgs);
        QStringList esperado = c.esperado;
        esperado.replaceInStrings("@", "PID_" + QString::number(bloco->GetId()));
        EXPECT_EQ(l, esperado) << (&c - casos.data());
    }
}

// Each instance packs its own runs: a run never carries on into the next block, every instance is
// an entry of its own, and the imports of the whole table are sorted without regard to case.
TEST_F(Tabelas, RunsNeverCrossBlocksAndImportsSortWithoutCase) {
    for (const char* nome : {"Beta", "alfa"})
        t.Definir(nome, {{"A", tvArray, tvbConfiguracao, "1", 254}, {"B", tvU8, tvbConfiguracao, "2"}});
    t.Carregar();
    p = Novo();
    p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
    p->SetArquivo(*p->Licenciar(Ato::Editar), t.tmp.path() + "/E.dvequip");
    auto d = std::make_unique<Diagrama>(p.get(), "D", QString());
    Diagrama* dd = d.get();
    p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true);
    t.Inserir(dd, "Beta");
    t.Inserir(dd, "alfa");
    p->GerarTabelaConfig();
    const QString v = ".db " + QStringList(254, "1").join(',') + ",2";
    EXPECT_EQ(p->fonteConfig,
              QStringList({".import var alfa_1_A Array(254)", ".import var Beta_0_A Array(254)",
                           ".export label __config_table", "__config_table:", ".dd 2", ".dd &Beta_0_A",
                           ".db 255", v, ".dd &alfa_1_A", ".db 255", v}));
    EXPECT_TRUE(p->tabelaConfigLigada);
    EXPECT_EQ(p->GetEquipamento()->configsUsadas, 2 * 255);
}

TEST_F(Tabelas, BadValuesRaise274) {
    const std::vector<Cfg> ruins = {
        {"v", tvS16, "70000"},   {"v", tvS16, "1,2"}, {"v", tvU16, "-1"},       {"v", tvU8, "256"},
        {"v", tvS8, "1\n.db 9"}, {"v", tvBit, "2"},   {"v", tvU32, "x"},        {"v", tvS32, "2147483648"},
        {"v", tvFloat, "1e99"},  {"v", tvFloat, ""},  {"v", tvArray, "300", 4}, {"v", tvDynArray, "x", 2},
        {"v", tvU16, "65536"},   {"v", tvS8, "-129"}, {"v", tvU32, "-1"},       {"v", tvFloat, "1,2,3"},
        {"v", tvS32, "1.5"},     {"v", tvU8, ""}};
    for (std::size_t i = 0; i < ruins.size(); ++i) {
        t.raiz = t.tmp.path() + "/Ruim" + QString::number(i);
        t.bib = std::make_unique<Biblioteca>(t.raiz);
        try {
            Linhas({ruins[i]});
            ADD_FAILURE() << i;
        } catch (const ErroProjetoExe& e) {
            EXPECT_EQ(e.Texto(), TextoF(textos::kErroTabelaConfiguracoes, {"v", "PID"})) << i;
        }
    }
}

TEST_F(Tabelas, LimitsAcceptTheLimitAndRefuseOneMore) {
    // The equipment holds 600 configuration bytes and 20 accumulator bytes.
    for (const auto& [tam, passa] : std::vector<std::pair<int, bool>>{{600, true}, {601, false}}) {
        t.raiz = t.tmp.path() + "/Lim" + QString::number(tam);
        t.bib = std::make_unique<Biblioteca>(t.raiz);
        try {
            Linhas({{"A", tvArray, "0", tam}});
            EXPECT_TRUE(passa);
        } catch (const ErroProjetoExe& e) {
            EXPECT_FALSE(passa);
            EXPECT_EQ(e.Texto(), Texto(textos::kConfiguracoesExcederam));
        }
    }
    for (const auto& [tam, passa] : std::vector<std::pair<int, bool>>{{16, true}, {17, false}}) {
        t.raiz = t.tmp.path() + "/Acc" + QString::number(tam);
        t.bib = std::make_unique<Biblioteca>(t.raiz);
        t.Definir("ACC", {{"n", tvU32, tvbAcumulador}, {"h", tvArray, tvbAcumulador, "", tam}});
        t.Carregar();
        p = Novo();
        p->SetArquivoEquipamento(*p->Licenciar(Ato::Opcoes), "t.equip");
        auto d = std::make_unique<Diagrama>(p.get(), "D", QString());
        Diagrama* dd = d.get();
        p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true);
        t.Inserir(dd, "ACC");
        p->SetArquivo(*p->Licenciar(Ato::Editar), t.tmp.path() + "/E.dvequip");
        try {
            p->GerarTabelaAcumuladores();
            EXPECT_TRUE(passa);
            EXPECT_EQ(p->fonteAcumuladores.mid(p->fonteAcumuladores.size() - 2),
                      QStringList({".dd &ACC_0_n", ".db " + QString::number(4 + tam)}));
        } catch (const ErroProjetoExe& e) {
            EXPECT_FALSE(passa);
            EXPECT_EQ(e.Texto(), Texto(textos::kAcumuladoresExcederam));
        }
    }
}

// What a build reads of the project, seen inside the save that writes an export's copy: where a
// build thread cleaning or reading meanwhile would look.
class ProjetoExeEspiao : public ProjetoExe {
public:
    using ProjetoExe::ProjetoExe;
    bool Salvar(const QString& pasta) override {
        const bool r = ProjetoExe::Salvar(pasta);
        vistos << GetArquivo();
        for (int i = 0; i < GetNumDiagramas(); ++i)
            vistos << GetDiagrama(i)->GetArquivo();
        return r;
    }
    QStringList vistos;
};

// An export writes a copy that names its own copies, and changes nothing of the project while a
// build reads it: its file, its documents' files, their unsaved changes. What lies in the export
// folder under those names is replaced only after the user's answer; what is no regular file, and
// the project's own folder, never.
TEST_F(ProjetoExeTeste, AnExportWritesACopyAndLeavesTheProjectTheBuildReads) {
    t.Carregar();
    const QString dono = t.tmp.path() + "/proj";
    const QString copia = t.tmp.path() + "/copia";
    QDir().mkpath(dono);
    QDir().mkpath(copia);
    ProjetoExeEspiao p(&grupo, "E", "d", "1", t.opcoes.get());
    p.SetBiblioteca(t.bib.get());
    p.SetEquipamentos(equips.get());
    p.SetArquivoEquipamento(*p.Licenciar(Ato::Opcoes), "t.equip");
    ASSERT_TRUE(p.AddDiagrama(*p.Licenciar(Ato::NovoDiagrama),
                              std::make_unique<Diagrama>(&p, "Sala", QString()), true));
    ASSERT_TRUE(
        p.AddCodigo(*p.Licenciar(Ato::NovoCodigo), std::make_unique<Codigo>(&p, "Rotina", QString())));
    p.GetDiagrama(0)->SetModificado(true);
    p.GetCodigo(0)->SetModificado(true);
    p.SetModificado(true);
    ASSERT_TRUE(p.Salvar(dono));
    p.GetCodigo(0)->SetLinhas(*p.Licenciar(Ato::Editar), {"nop"});
    p.GetCodigo(0)->SetModificado(true);
    const QStringList lidos = {dono + "/E.dvequip", dono + "/Sala.dvdgr"};
    ASSERT_EQ(p.vistos.mid(0, 2), lidos);
    p.vistos.clear();
    const auto arquivos = [&] {
        return QStringList{p.GetArquivo(), p.GetDiagrama(0)->GetArquivo(), p.GetCodigo(0)->GetArquivo(),
                           QString::number(p.GetModificado()),
                           QString::number(p.GetCodigo(0)->GetModificado())};
    };
    const QStringList antes = arquivos();
    const QByteArray original = LerArquivo(dono + "/E.dvequip");

    DialogosRoteiro dialogos;
    grupo.GetEstado().IniciarCompilacao({&p});
    ASSERT_TRUE(p.Exportar(copia));
    grupo.GetEstado().TerminarCompilacao();
    EXPECT_EQ(p.vistos, lidos) << "the build's project pointed elsewhere while the copy was written";
    EXPECT_EQ(arquivos(), antes);
    EXPECT_EQ(LerArquivo(dono + "/E.dvequip"), original);
    EXPECT_TRUE(dialogos.caixas.empty());
    auto r = Reler(copia + "/E.dvequip");
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->GetDiagrama(0)->GetArquivo(), copia + "/Sala.dvdgr");
    EXPECT_EQ(r->GetCodigo(0)->GetArquivo(), copia + "/Rotina.dvasm");
    EXPECT_EQ(LerArquivo(copia + "/Rotina.dvasm"), "nop\n") << "the copy is of the project as it is";

    // Into the project's own folder: refused, nothing written.
    dialogos.caixas.clear();
    EXPECT_FALSE(p.Exportar(dono));
    EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                   {TipoDialogo::Erro, TextoF(textos::kExportarSobreProprio, {dono})}}));
    EXPECT_EQ(LerArquivo(dono + "/E.dvequip"), original);

    // Something of those names in the export folder: each kind, and each answer.
    for (const teste::Intruso i : teste::kIntrusos)
        for (const int resposta : {mrNao, mrSim}) {
            SCOPED_TRACE(std::string(teste::NomeIntruso(i)) + (resposta == mrSim ? ", yes" : ", no"));
            const QString outra =
                t.tmp.path() + "/outra" + QString::number(static_cast<int>(i)) + QString::number(resposta);
            teste::Plantar(i, outra + "/Sala.dvdgr");
            dialogos.caixas.clear();
            dialogos.respostas = {resposta};
            const bool exportou = p.Exportar(outra);
            ASSERT_EQ(dialogos.caixas.size(), 1u);
            if (teste::Comum(i)) {
                EXPECT_EQ(dialogos.caixas[0],
                          (DialogosRoteiro::Caixa{
                              TipoDialogo::Confirmacao,
                              TextoF(textos::kSubstituirArquivosAlheios, {outra + "/Sala.dvdgr"})}));
                EXPECT_EQ(exportou, resposta == mrSim);
                EXPECT_EQ(teste::Intacto(i, outra + "/Sala.dvdgr"), resposta == mrNao);
            } else {
                EXPECT_EQ(dialogos.caixas[0],
                          (DialogosRoteiro::Caixa{TipoDialogo::Erro,
                                                  teste::NaoComumMantido(i, outra + "/Sala.dvdgr")}));
                EXPECT_FALSE(exportou);
                EXPECT_TRUE(teste::Intacto(i, outra + "/Sala.dvdgr"));
            }
            EXPECT_EQ(QFileInfo::exists(outra + "/E.dvequip"), exportou) << "written before the answer";
            EXPECT_EQ(arquivos(), antes);
        }

    // The project's next save names its own documents' files, not those of a copy.
    p.SetModificado(true);
    ASSERT_TRUE(p.Salvar(dono));
    auto salvo = Reler(dono + "/E.dvequip");
    ASSERT_TRUE(ok);
    EXPECT_EQ(salvo->GetDiagrama(0)->GetArquivo(), dono + "/Sala.dvdgr");
    EXPECT_EQ(salvo->GetCodigo(0)->GetArquivo(), dono + "/Rotina.dvasm");
}

} // namespace
