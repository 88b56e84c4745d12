// Equipment projects: the ".dvequip" file, module globals, and the configuration and accumulator
// tables with their packing and limits.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <QDir>

#include "ArquivoXml.h"
#include "DiagramasTeste.h"
#include "Equipamento.h"
#include "LeituraEscritaModuloGlobais.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ModuloInfo.h"
#include "ProjetoExe.h"
#include "Textos.h"

namespace {

const char* const kEquip = R"(<?xml version="1.0"?>
<equipamento nome="T" id="7" bpl="EquipTeste" dmem="4096" pmem="65536" rstack="32" dstack="64" configs="600" acumuls="20"/>)";

class ProjetoExeTeste : public ::testing::Test {
protected:
    ProjetoExeTeste() {
        EscreverArquivo(t.tmp.path() + "/Equipamentos/t.equip", kEquip);
        equips = std::make_unique<ListaGlobalEquips>(t.tmp.path() + "/Equipamentos");
        equips->Carregar();
        for (Equipamento* e : equips->itens)
            e->DefinirPastaPacotes(QStringLiteral(DRAVIK_FIXTURES_MODEL "/Equipamentos"));
    }

    std::unique_ptr<ProjetoExe> Novo() {
        auto p = std::make_unique<ProjetoExe>(&t.grupo, "E", "d", "1", t.opcoes.get());
        p->SetBiblioteca(t.bib.get());
        p->SetEquipamentos(equips.get());
        p->SetModulos(&t.modulos);
        return p;
    }

    // A loaded copy of the project's saved file.
    std::unique_ptr<ProjetoExe> Reler(const QString& arquivo) {
        pugi::xml_document doc;
        EXPECT_TRUE(CarregarXml(arquivo, doc));
        auto p = Novo();
        p->SetArquivo(arquivo);
        ok = p->Carregar(doc);
        return p;
    }

    DiagramasTeste t;
    std::unique_ptr<ListaGlobalEquips> equips;
    bool ok = false;
};

TEST_F(ProjetoExeTeste, FileRoundTripKeepsEveryField) {
    t.Carregar();
    auto p = Novo();
    p->equipamento = "t.equip";
    p->SetConfig(1, {0x01, 0xAB, 0x00, 0, 0, 0, 0, 0, 0, 0});
    p->nomeInterface = "InterfaceTeste";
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
    EXPECT_FALSE(r->enderecoDefinido);
    EXPECT_EQ(r->nomeInterface, "InterfaceTeste");
    EXPECT_EQ(r->versaoConfig, 1u);
    EXPECT_EQ(r->config, p->config);
    QString v;
    EXPECT_TRUE(r->GetValorGlobalModulo("bacs", "porta", v));
    EXPECT_EQ(v, "47809");
    EXPECT_FALSE(r->GetValorGlobalModulo("BACS", "porta", v));
    EXPECT_FALSE(r->GetModificado());

    // Address "0" is an address; an unchanged project is not written again.
    r->enderecoDefinido = true;
    r->SetModificado(true);
    ASSERT_TRUE(r->Salvar(QString()));
    EXPECT_TRUE(Reler(t.tmp.path() + "/E.dvequip")->enderecoDefinido);
    QFile::remove(t.tmp.path() + "/E.dvequip");
    EXPECT_TRUE(r->Salvar(QString()));
    EXPECT_FALSE(QFile::exists(t.tmp.path() + "/E.dvequip"));
}

// A stored block whose text holds the size it announces is taken as it is, without asking the
// equipment package; one whose text does not is made whole at the model's size, what the text holds
// over the model's defaults, and the project counts as modified.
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
        {"3", "01AB00", {1, 0xAB, 0}, false},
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
        auto p = Reler(arq);
        ASSERT_TRUE(ok);
        EXPECT_EQ(p->config, c.esperado);
        EXPECT_EQ(p->tamanhoConfig, c.esperado.size());
        EXPECT_EQ(p->GetModificado(), c.modificado);
        // Saved, it reads back as it is, unchanged.
        QFile::remove(t.tmp.path() + "/E.dvequip");
        p->SetModificado(true);
        ASSERT_TRUE(p->Salvar(t.tmp.path()));
        auto r = Reler(t.tmp.path() + "/E.dvequip");
        EXPECT_EQ(r->config, c.esperado);
        EXPECT_FALSE(r->GetModificado());
    }
    EXPECT_TRUE(t.dialogos.caixas.empty()) << t.dialogos.caixas.front().texto.toStdString();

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
    p->equipamento = "t.equip";
    p->SetConfig(1, std::vector<std::uint8_t>(10, 0));
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(t.tmp.path()));
    auto r = Reler(t.tmp.path() + "/E.dvequip");
    ASSERT_TRUE(ok);
    ASSERT_FALSE(r->GetModificado());
    LeituraEscritaModuloGlobais globais(r.get(), &t.modulos);
    globais.SetGlobal("exp0", "modelo", "EXP-8");
    EXPECT_TRUE(r->GetModificado());
    ASSERT_TRUE(r->Salvar(QString()));
    auto s = Reler(t.tmp.path() + "/E.dvequip");
    QString v;
    EXPECT_TRUE(s->GetValorGlobalModulo("exp0", "modelo", v));
    EXPECT_EQ(v, "EXP-8");
    LeituraEscritaModuloGlobais(s.get(), &t.modulos).SetGlobal("exp0", "modelo", "EXP-8");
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
    p->equipamento = "t.equip";
    p->SetArquivo(t.tmp.path() + "/E.dvequip");
    p->SetValorGlobalModulo("tsgl", "passo", "0");
    p->modulosUsados["tsgl"] = 1;
    EXPECT_TRUE(p->CompilarTabelasModulos());
    EXPECT_TRUE(QFile::exists(t.tmp.path() + "/OBJ/__tsgl_table.src"));
    EXPECT_TRUE(QFile::exists(t.tmp.path() + "/OBJ/__tsgl_table.kyobj"));
}

TEST_F(ProjetoExeTeste, LoadRefusesBadFiles) {
    t.Carregar();
    const std::vector<const char*> corpos = {
        R"(<exe><codigos><codigo nome="" path="x.dvasm"/></codigos></exe>)",
        R"(<exe><config_equip versao="x" tamanho="1" config="00"/></exe>)",
        R"(<exe><modulos><modulo nome="m"><global nome="g"/></modulo></modulos></exe>)",
        R"(<outro/>)",
    };
    for (const char* corpo : corpos) {
        const QString arq = t.tmp.path() + "/R.dvequip";
        EscreverArquivo(arq,
                        QByteArray("<projeto tipo=\"exe\" equipamento=\"t.equip\">") + corpo + "</projeto>");
        t.dialogos.caixas.clear();
        Reler(arq);
        EXPECT_FALSE(ok) << corpo;
        ASSERT_FALSE(t.dialogos.caixas.empty());
        EXPECT_EQ(t.dialogos.caixas.back().texto,
                  TextoF(textos::kNaoFoiPossivelCarregarProjetoNomeado, {arq}));
    }
}

// A diagram that cannot be loaded (damaged, colliding name, a generated object's name) stays in
// its project, marked; a save never drops it from the project file; a build names it.
TEST_F(ProjetoExeTeste, DiagramsThatCannotBeLoadedStayMarkedAndAreNeverDropped) {
    t.Carregar();
    const QString pasta = t.tmp.path();
    {
        auto p = Novo();
        p->equipamento = "t.equip";
        auto bom = std::make_unique<Diagrama>(p.get(), "Bom", QString());
        bom->Carregar();
        bom->SetModificado(true);
        p->AddDiagrama(std::move(bom), true);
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
        {"BOM", TextoF(textos::kDiagramaNomeIgual, {"BOM", "Bom", "E"})},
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
    ASSERT_TRUE(p->RenomearDiagrama(bom2, "Outro"));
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
        p->equipamento = "t.equip";
        auto d = std::make_unique<Diagrama>(p.get(), "D", QString());
        Diagrama* dd = d.get();
        p->AddDiagrama(std::move(d), true);
        bloco = t.Inserir(dd, "PID");
        for (const Cfg& c : cfgs) {
            bloco->SetConfigDefault(c.nome, c.valor);
            if (c.tipo == tvDynArray)
                bloco->SetTamanhoArray(c.nome, c.tam);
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
    p->equipamento = "t.equip";
    p->SetArquivo(t.tmp.path() + "/E.dvequip");
    auto d = std::make_unique<Diagrama>(p.get(), "D", QString());
    Diagrama* dd = d.get();
    p->AddDiagrama(std::move(d), true);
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
        p->equipamento = "t.equip";
        auto d = std::make_unique<Diagrama>(p.get(), "D", QString());
        Diagrama* dd = d.get();
        p->AddDiagrama(std::move(d), true);
        t.Inserir(dd, "ACC");
        p->SetArquivo(t.tmp.path() + "/E.dvequip");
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

} // namespace
