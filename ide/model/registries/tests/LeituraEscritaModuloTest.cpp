// The block and globals objects handed to module packages: every operation over a placed block of
// a library written to disk, its equipment, a stand-in for the equipment project and the test
// module packages loaded by the module registry.

#include "BlocosSemDesenho.h"
#include "GlobaisModulosProjeto.h"
#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloGlobais.h"
#include "ValoresPadraoModulos.h"

#include "Ajudantes.h"
#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Caminhos.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "ListaGlobalBPLs.h"
#include "Opcoes.h"
#include "Projeto.h"
#include "VarBloco.h"

#include <QLibrary>

#include <map>
#include <utility>

namespace {

// Concrete project for hanging a diagram on without any project file: saving and loading report
// success without touching the disk, and the editing, building, cleaning and installing operations
// answer false. What the tests need from it is the type and the library, both set in the
// constructor.
class ProjetoExeTeste : public Projeto {
public:
    ProjetoExeTeste(Opcoes* opcoes, Biblioteca* bib) : Projeto(nullptr, QStringLiteral("P"), {}, {}, opcoes) {
        SetTipo(kProjetoExe);
        SetBiblioteca(bib);
    }
    bool Salvar(const QString&) override { return true; }
    bool Carregar(pugi::xml_document&) override { return true; }
    bool EditarOpcoes() override { return false; }
    bool Compilar() override { return false; }
    bool Limpar(bool) override { return false; }
    bool Instalar() override { return false; }
};

// The library block Controle\PID: input pv, internal saida, array hist (4); parameter kp;
// configuration modo; accumulator horas; module bacs (instance 1, objeto AV). It is placed as
// instance 3 on the diagram "Bombas", with the equipment's list "MDBMServices".
class LeituraEscritaModuloTest : public ::testing::Test {
protected:
    // The order matters: the block file must be on disk before the library loads, and lib must be
    // found before Colocar, which dereferences it. The diagram takes the project, and the project
    // takes the options and the library, so each is built after what it points to.
    void SetUp() override {
        const QString raiz = tmp.path() + "/Biblioteca";
        bib = std::make_unique<Biblioteca>(raiz);
        BlocoLib pid;
        pid.vars.AddVar("pv", tvFloat, tvbEntrada, "0,0", -1, "");
        pid.vars.AddVar("saida", tvFloat, tvbInterna, "", -1, "");
        pid.vars.AddVar("hist", tvDynArray, tvbInterna, "", 4, "");
        pid.params.AddParam("kp", tvFloat, "", "", "1,0");
        pid.configs.AddConfig("modo", tvS32, "", "", "2", -1, "");
        pid.acumuladores.AddAcumulador("horas", tvU32, -1);
        ModuloProjeto* bacs = pid.modulos.AddModulo("bacs");
        bacs->AddParam("instance", "1");
        bacs->AddParam("objeto", "AV");
        // The serialized block is binary, so it goes to the file with its explicit size; a zero
        // byte inside it does not cut it short.
        const auto v = ArquivoBlocoLib::Escrever(pid);
        EscreverArquivo(raiz + "/Controle/PID.bin", QByteArray(reinterpret_cast<const char*>(v.data()),
                                                               static_cast<qsizetype>(v.size())));
        EscreverArquivo(raiz + "/Controle/PID.kyobj", "obj");
        bib->Carregar();
        // The block is asked for by its path relative to the library root, with a backslash,
        // though the file was written with a forward slash.
        lib = bib->GetBlocoPorArquivo("Controle\\PID.bin");
        // A fatal failure here ends SetUp and keeps the test body from running, so no test meets a
        // null lib.
        ASSERT_NE(lib, nullptr);

        QDir().mkpath(tmp.path() + "/Interfaces");
        opcoes = std::make_unique<Opcoes>(tmp.path());
        projeto = std::make_unique<ProjetoExeTeste>(opcoes.get(), bib.get());
        diagrama = std::make_unique<Diagrama>(projeto.get(), "Bombas", QString());
        bloco = Colocar(lib->arquivo, 3);

        auto* servicos = new EquipLista("MDBMServices");
        servicos->itens << "Leitura"
                        << "Escrita";
        equipamento.listas.Add(servicos);
        // Building the fixture must raise no dialog, so a test that counts boxes starts from zero.
        ASSERT_TRUE(dialogos.caixas.empty());
    }

    // Wired as the diagram wires a block it places.
    BlocoProjetoExe* Colocar(const QString& caminho, int id) {
        // The wiring uses lib whatever path is given. With a path the library does not know, such
        // as "Controle\Sumido.bin", the result is a block shaped like PID whose own library block
        // cannot be found.
        BlocoProjetoExe* b = BlocosSemDesenho::Criar(*diagrama, caminho, id);
        BlocosSemDesenho::Ligar(*b, *lib);
        return b;
    }

    // Members are destroyed in reverse order of declaration: the diagram goes before its project,
    // the project before the options and library it was given, and the temporary folder after
    // them. Being first, dialogos outlives them all. Keep this order when adding members.
    DialogosRoteiro dialogos;
    QTemporaryDir tmp;
    std::unique_ptr<Biblioteca> bib;
    // Points at a block obtained from bib and is not released here.
    BlocoLib* lib = nullptr;
    std::unique_ptr<Opcoes> opcoes;
    std::unique_ptr<ProjetoExeTeste> projeto;
    std::unique_ptr<Diagrama> diagrama;
    BlocoProjetoExe* bloco = nullptr;
    Equipamento equipamento;
};

// Put in an output argument before a lookup that should fail: finding it still there afterwards
// shows that the failed lookup left the caller's value alone.
const QString kIntocado = QStringLiteral("intocado");

TEST_F(LeituraEscritaModuloTest, DefaultsOfTheLibraryBlocksModuleReferences) {
    LeituraEscritaModulo m(bloco, &equipamento, EscritaPacote::Programa);
    // The instance's own value does not count: the default is the library's.
    m.SetValorParamModulo("bacs", "instance", "9");
    // valor counts only when achado is true; for the misses the output is compared with kIntocado
    // instead.
    struct Caso {
        const char* modulo;
        const char* nome;
        bool achado;
        const char* valor;
    };
    // Besides the two hits, the cases miss on a parameter in the wrong case, an unknown parameter,
    // an unknown module and a module in the wrong case, so both names are matched exactly.
    for (const Caso& c : {Caso{"bacs", "instance", true, "1"}, Caso{"bacs", "objeto", true, "AV"},
                          Caso{"bacs", "Instance", false, ""}, Caso{"bacs", "nada", false, ""},
                          Caso{"mbsl", "instance", false, ""}, Caso{"BACS", "instance", false, ""}}) {
        QString valor = kIntocado;
        EXPECT_EQ(m.GetDefaultParamModulo(c.modulo, c.nome, valor), c.achado) << c.modulo << " " << c.nome;
        EXPECT_EQ(valor, c.achado ? QString::fromLatin1(c.valor) : kIntocado) << c.modulo << " " << c.nome;
    }

    // A block whose library block is gone has no defaults.
    LeituraEscritaModulo sumido(Colocar("Controle\\Sumido.bin", 4), &equipamento, EscritaPacote::Programa);
    QString valor = kIntocado;
    EXPECT_FALSE(sumido.GetDefaultParamModulo("bacs", "instance", valor));
    EXPECT_EQ(valor, kIntocado);
}

TEST_F(LeituraEscritaModuloTest, ValuesOfTheInstance) {
    LeituraEscritaModulo m(bloco, &equipamento, EscritaPacote::Programa);
    QString valor;

    // Module parameters: a missing module entry and parameter are created on writing.
    valor = kIntocado;
    EXPECT_FALSE(m.GetValorParamModulo("mbsl", "baud", valor));
    EXPECT_EQ(valor, kIntocado);
    m.SetValorParamModulo("mbsl", "baud", "9600");
    ASSERT_TRUE(m.GetValorParamModulo("mbsl", "baud", valor));
    EXPECT_EQ(valor, "9600");
    // Read from the block itself, to show that the write reached it and is not merely remembered
    // by m.
    EXPECT_TRUE(bloco->GetParamModulo("mbsl", "baud", valor));

    // Parameters and configurations start at the library's defaults.
    ASSERT_TRUE(m.GetValorParam("kp", valor));
    EXPECT_EQ(valor, "1,0");
    // Values travel as texts: the decimal comma comes back exactly as written, with no conversion
    // to a number.
    m.SetValorParam("kp", "2,5");
    ASSERT_TRUE(m.GetValorParam("kp", valor));
    EXPECT_EQ(valor, "2,5");
    ASSERT_TRUE(m.GetValorConfig("modo", valor));
    EXPECT_EQ(valor, "2");
    m.SetValorConfig("modo", "5");
    // Despite its name, GetConfigDefault on the block gives the value just written, 5, and not the
    // library's 2.
    ASSERT_TRUE(bloco->GetConfigDefault("modo", valor));
    EXPECT_EQ(valor, "5");
    // Parameters and configurations are looked up separately: modo exists only as a configuration
    // and kp only as a parameter, so each misses on the other side.
    valor = kIntocado;
    EXPECT_FALSE(m.GetValorParam("modo", valor));
    EXPECT_FALSE(m.GetValorConfig("kp", valor));
    EXPECT_EQ(valor, kIntocado);

    // A value for what the block lacks is reported, not dropped in silence.
    ASSERT_TRUE(dialogos.caixas.empty());
    m.SetValorParam("ausente", "7");
    m.SetValorConfig("kp", "3");
    ASSERT_EQ(dialogos.caixas.size(), 2u);
    EXPECT_TRUE(dialogos.caixas[0].texto.contains(QStringLiteral("'ausente'")))
        << dialogos.caixas[0].texto.toStdString();
    EXPECT_TRUE(dialogos.caixas[1].texto.contains(QStringLiteral("'kp'")));
    // Unlike a module parameter, which writing creates, a refused write must leave no new entry
    // behind.
    EXPECT_FALSE(m.GetValorParam("ausente", valor));
    EXPECT_FALSE(m.GetValorConfig("kp", valor));
    dialogos.caixas.clear();

    // Array sizes.
    int tamanho = -1;
    // The 4 is the size given to hist in SetUp; the scalar variables there pass -1.
    ASSERT_TRUE(m.GetTamanhoArray("hist", tamanho));
    EXPECT_EQ(tamanho, 4);
    m.SetTamanhoArray("hist", 9);
    ASSERT_TRUE(bloco->GetTamanhoArray("hist", tamanho));
    EXPECT_EQ(tamanho, 9);
}

TEST_F(LeituraEscritaModuloTest, ProgramNamesOfVariablesConfigurationsAndAccumulators) {
    LeituraEscritaModulo m(bloco, &equipamento, EscritaPacote::Programa);
    // A program name joins the block's name, its instance number and the variable's name: saida in
    // instance 3 of PID becomes PID_3_saida. Internal and input variables, configurations and
    // accumulators have one; the parameter kp has none.
    struct Caso {
        const char* nome;
        const char* nomeVM; // null: no such variable in the program
    };
    for (const Caso& c :
         {Caso{"saida", "PID_3_saida"}, Caso{"pv", "PID_3_pv"}, Caso{"modo", "PID_3_modo"},
          Caso{"horas", "PID_3_horas"}, Caso{"kp", nullptr}, Caso{"Saida", nullptr}, Caso{"nada", nullptr}}) {
        QString nomeVM = kIntocado;
        EXPECT_EQ(m.GetNomeVar(c.nome, nomeVM), c.nomeVM != nullptr) << c.nome;
        EXPECT_EQ(nomeVM, c.nomeVM ? QString::fromLatin1(c.nomeVM) : kIntocado) << c.nome;
    }
}

TEST_F(LeituraEscritaModuloTest, EquipmentListsAndWhereTheBlockLies) {
    LeituraEscritaModulo m(bloco, &equipamento, EscritaPacote::Programa);
    EquipLista* lista = nullptr;
    ASSERT_TRUE(m.GetListaEquipamento("MDBMServices", lista));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->itens, QStringList({"Leitura", "Escrita"}));
    // Serves only as an address to compare: the failed lookup must leave the pointer as it was,
    // not set it to null.
    EquipLista sentinela;
    lista = &sentinela;
    EXPECT_FALSE(m.GetListaEquipamento("Trendlogs", lista));
    EXPECT_EQ(lista, &sentinela);

    EXPECT_EQ(m.GetBloco(), bloco);
    EXPECT_EQ(m.GetDiagrama(), diagrama.get());
    EXPECT_EQ(m.GetNomeDiagrama(), "Bombas");
}

// The equipment project's globals as the project will keep them: a list of modules, each a list
// of name/value pairs, names exact.
class GlobaisFalsos : public GlobaisModulosProjeto {
public:
    // The first module with the name decides: if it lacks the value, the search ends there. On a
    // miss valor is not touched.
    bool GetValorGlobalModulo(const QString& modulo, const QString& nome, QString& valor) const override {
        for (const auto& [m, valores] : globais)
            if (m == modulo) {
                for (const auto& [n, v] : valores)
                    if (n == nome) {
                        valor = v;
                        return true;
                    }
                return false;
            }
        return false;
    }
    // The write is only recorded, never applied to globais, so a later read still gives the old
    // value.
    void SetValorGlobalModulo(const QString& modulo, const QString& nome, const QString& valor) override {
        escritas.push_back({modulo, nome, valor});
    }
    // An empty text means no refusal, so the writes in these tests go through.
    QString RecusaEdicao() const override { return {}; }
    void MarcarModificado() override { ++modificacoes; }
    QString GetArquivoProjeto() const override { return arquivo; }

    std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> globais;
    std::vector<std::vector<QString>> escritas;
    int modificacoes = 0;
    QString arquivo;
};

TEST(LeituraEscritaModuloGlobais, GlobalsGoToTheProject) {
    GlobaisFalsos p;
    p.globais = {{"mqtt", {{"broker", "10.0.0.1"}, {"porta", "1883"}}}};
    LeituraEscritaModuloGlobais g(&p, EscritaPacote::Programa);
    QString valor;
    ASSERT_TRUE(g.GetGlobal("mqtt", "porta", valor));
    EXPECT_EQ(valor, "1883");
    valor = kIntocado;
    EXPECT_FALSE(g.GetGlobal("MQTT", "porta", valor));
    EXPECT_FALSE(g.GetGlobal("mqtt", "usuario", valor));
    EXPECT_EQ(valor, kIntocado);
    // The project has no "usuario" yet, so this counts as a change: one write and one modification
    // mark.
    g.SetGlobal("mqtt", "usuario", "ana");
    EXPECT_EQ(p.escritas, (std::vector<std::vector<QString>>{{"mqtt", "usuario", "ana"}}));
    EXPECT_EQ(p.modificacoes, 1);
    // Writing back the value it already has changes nothing.
    g.SetGlobal("mqtt", "porta", "1883");
    EXPECT_EQ(p.escritas.size(), 1u);
    EXPECT_EQ(p.modificacoes, 1);
    // The stored value is still 1883, so 8883 differs from it and marks the project a second time.
    g.SetGlobal("mqtt", "porta", "8883");
    EXPECT_EQ(p.modificacoes, 2);
}

TEST(LeituraEscritaModuloGlobais, FoldersEndWithASeparator) {
    QTemporaryDir tmp;
    DefinirPastaPrograma(tmp.path());
    GlobaisFalsos p;
    LeituraEscritaModuloGlobais g(&p, EscritaPacote::Programa);
    EXPECT_EQ(g.GetDiretorioExe(), tmp.path() + "/");
    // The program folder is shared by the whole process; it is reset so that later tests do not
    // inherit a temporary folder that is about to be removed.
    DefinirPastaPrograma(QString());

    // Neither the folder nor the file exists; the project folder comes from the path text alone.
    p.arquivo = tmp.path() + "/Obra/Central.dvequip";
    EXPECT_EQ(g.GetDiretorioProjeto(), tmp.path() + "/Obra/");
    // A project without a file gives an empty folder, not a lone separator.
    p.arquivo.clear();
    EXPECT_EQ(g.GetDiretorioProjeto(), "");
}

TEST(LeituraEscritaModuloGlobais, HandleOfALoadedModulePackageByExactId) {
    QTemporaryDir tmp;
    const QString pasta = tmp.path() + "/Modulos";
    CopiarPacote("Modulos", "ModBit7.so", pasta);
    CopiarPacote("Modulos", "ModOutro.so", pasta);
    DialogosRoteiro dialogos;
    ListaGlobalBPLs modulos(pasta);
    modulos.Carregar();
    ASSERT_TRUE(dialogos.caixas.empty());
    GlobaisFalsos p;
    LeituraEscritaModuloGlobais g(&p, EscritaPacote::Programa, &modulos);

    for (const char* id : {"b7", "outr"}) {
        QLibrary* pacote = g.GetHandleModulo(id);
        ASSERT_NE(pacote, nullptr) << id;
        // The same object the registry holds, not a second load of the package.
        EXPECT_EQ(pacote, modulos.GetModulo(id)->pacote);
        EXPECT_TRUE(pacote->isLoaded());
    }
    for (const char* id : {"B7", "bacs", ""})
        EXPECT_EQ(g.GetHandleModulo(id), nullptr) << id;
}

// A block placed on an equipment project's diagram: each of its modules whose package is loaded
// writes its defaults, in the library's order, with the globals only for a module that uses them.
TEST_F(LeituraEscritaModuloTest, PlacedBlocksGetTheirModulesDefaults) {
    const QString pasta = tmp.path() + "/Modulos";
    CopiarPacote("Modulos", "ModBit7.so", pasta);  // uses globals
    CopiarPacote("Modulos", "ModOutro.so", pasta); // does not
    ListaGlobalBPLs modulos(pasta);
    modulos.Carregar();
    // Added before the new instances are placed, after bacs, so the library's order is bacs, outr,
    // b7. The refusal case below relies on outr coming before b7.
    lib->modulos.AddModulo("outr");
    lib->modulos.AddModulo("b7");
    GlobaisFalsos globais;

    struct Caso {
        GlobaisModulosProjeto* globais;
        const char* b7;
    };
    for (const Caso& c : {Caso{&globais, "com globais"}, Caso{nullptr, "sem globais"}}) {
        // Each pass places its own instance, so defaults written in the first cannot satisfy the
        // checks of the second.
        BlocoProjetoExe* b = Colocar(lib->arquivo, c.globais ? 5 : 6);
        EscreverValoresPadraoModulos(*b, &equipamento, c.globais, &modulos);
        QString valor;
        ASSERT_TRUE(b->GetParamModulo("b7", "padrao", valor));
        EXPECT_EQ(valor, c.b7);
        // Stays "sem globais" in both passes, because this package does not use globals even when
        // they are offered.
        ASSERT_TRUE(b->GetParamModulo("outr", "padrao", valor));
        EXPECT_EQ(valor, "sem globais");
        // "bacs" has no package here: skipped without a message.
        EXPECT_FALSE(b->GetParamModulo("bacs", "padrao", valor));
    }
    EXPECT_TRUE(dialogos.caixas.empty());

    // A package that refuses the block answers why; the modules after it are not asked.
    lib->modulos.GetModulo("outr")->AddParam("recusa", "Bloco não suportado pelo equipamento!");
    // A fresh instance is needed: number 5 already carries b7's default from the loop, which would
    // hide whether b7 was asked.
    BlocoProjetoExe* b = Colocar(lib->arquivo, 7);
    EXPECT_EQ(EscreverValoresPadraoModulos(*b, &equipamento, &globais, &modulos),
              "Bloco não suportado pelo equipamento!");
    QString valor;
    EXPECT_FALSE(b->GetParamModulo("b7", "padrao", valor));
    // The refusal reaches the caller as the returned text alone; no dialog is raised for it.
    EXPECT_TRUE(dialogos.caixas.empty());
}

} // namespace
