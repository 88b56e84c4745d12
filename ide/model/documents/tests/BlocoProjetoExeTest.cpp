/*
 * Checks the values a placed block keeps on top of its library block: input, parameter,
 * configuration and module defaults, array sizes and live debug values. The fixture writes a small
 * library to a temporary folder, loads it, and wires instances to its blocks on the diagram of one
 * project. Tests then change an instance through setters that each take an edit licence, and
 * compare the resulting maps with the library's definitions. Cloning, copying between versions of
 * a block, reading from a second thread, the drawn group and the base address in a debug image
 * start from the same wired instances. Files must be on disk before the library loads, and an
 * instance must be wired before its defaults mean anything.
 */
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BlocoProjetoExe.h"
#include "BlocosSemDesenho.h"
#include "OziLink.h"
#include "ProjetoTeste.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"

namespace {

using Mapa = std::map<QString, QString>;
using Tamanhos = std::map<QString, int>;

// The drawing of the fixture block: two texts and two links, grouped when placed.
QString DesenhoLib() {
    // The order matters: the members are text, link, text, link at positions 0 to 3. The group
    // tests pick the texts by positions 0 and 2, and expect link 0 to be "x" and link 1 to be
    // "buf".
    dgr::Desenho d;
    d.Adicionar(std::make_unique<dgr::BlocoTexto>())
        ->SetTextoCelula(0, "SP: #param(sp) #modulo(bacs,instance)");
    d.Adicionar(std::make_unique<OziLink>())->SetNomeVar("x");
    d.Adicionar(std::make_unique<dgr::BlocoTexto>())->SetTextoCelula(0, "fixo");
    d.Adicionar(std::make_unique<OziLink>())->SetNomeVar("buf");
    return QString::fromUtf8(d.ParaTexto());
}

// Puts the block's binary and an object file of the same base name side by side in folder "A". The
// same block is later looked up as "A\ctl.bin", with a backslash, whatever separator the disk
// uses.
void Gravar(const QString& pasta, const QString& nome, const BlocoLib& b) {
    const auto v = ArquivoBlocoLib::Escrever(b);
    EscreverArquivo(pasta + "/A/" + nome + ".bin",
                    QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size())));
    EscreverArquivo(pasta + "/A/" + nome + ".kyobj", "obj");
}

// A library written by our own block-file writer:
//   ctl: inputs x (1), buf (DynArray 8), fixo (Array 4), f (Float); internal y (2); parameters sp
//        (Float) and modo; configurations cfg and tab (DynArray 5); accumulators acc (DynArray 6)
//        and tot; module bacs; the drawing above.
//   velho: parameters a and b. novo: parameters b and c.
class BlocoProjetoExeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialogos.caixas.clear(); // the settings of a fresh folder say so
        raiz = tmp.path() + QStringLiteral("/Biblioteca");
        bib = std::make_unique<Biblioteca>(raiz); // registers the shapes the drawing holds
        BlocoLib ctl;
        ctl.DefinirVersao(QString::fromUtf8("1.0¿2"));
        ctl.vars.AddVar("x", tvS32, tvbEntrada, "1", -1, "");
        ctl.vars.AddVar("y", tvS32, tvbInterna, "2", -1, "");
        ctl.vars.AddVar("buf", tvDynArray, tvbEntrada, "", 8, "");
        ctl.vars.AddVar("fixo", tvArray, tvbEntrada, "", 4, "");
        ctl.vars.AddVar("f", tvFloat, tvbEntrada, "0,0", -1, "");
        ctl.params.AddParam("sp", tvFloat, "", "", "20,0");
        ctl.params.AddParam("modo", tvS32, "", "", "1");
        ctl.configs.AddConfig("cfg", tvS32, "", "", "3", -1, "");
        ctl.configs.AddConfig("tab", tvDynArray, "", "", "", 5, "");
        ctl.acumuladores.AddAcumulador("acc", tvDynArray, 6);
        ctl.acumuladores.AddAcumulador("tot", tvS32, -1);
        // The library spells the parameter "Instance" while the drawing asks for "instance", so
        // the text test also depends on module parameters being read without regard to case.
        ctl.modulos.AddModulo("bacs")->AddParam("Instance", "1");
        ctl.desenho = DesenhoLib();
        Gravar(raiz, "ctl", ctl);
        BlocoLib velho;
        velho.params.AddParam("a", tvS32, "", "", "1");
        velho.params.AddParam("b", tvS32, "", "", "2");
        Gravar(raiz, "velho", velho);
        BlocoLib novo;
        novo.params.AddParam("b", tvS32, "", "", "20");
        novo.params.AddParam("c", tvS32, "", "", "30");
        Gravar(raiz, "novo", novo);
        // Comes after the three blocks are on disk, since loading is what makes them available to
        // look-ups. The two assertions that follow stop a test early if loading raised a dialog
        // box or did not find ctl, rather than letting it fail later on a null block.
        bib->Carregar();
        ASSERT_EQ(dialogos.caixas.size(), 0u);
        ASSERT_NE(bib->GetBlocoPorArquivo("A\\ctl.bin"), nullptr);
    }

    // An instance wired as the diagram wires a new one.
    // On the project's diagram, or (`solto`) held by no diagram.
    std::unique_ptr<BlocoProjetoExe> Novo(const char* arquivo, int id = 7, bool solto = false) {
        // The file must be one that SetUp wrote, because the result is dereferenced below. A block
        // absent from the library has to be built directly, as the setters test does with
        // "A\sumiu.bin".
        BlocoLib* b = bib->GetBlocoPorArquivo(QString::fromLatin1(arquivo));
        auto i = std::make_unique<BlocoProjetoExe>(id, QString::fromLatin1(arquivo),
                                                   solto ? nullptr : &diagrama, bib.get());
        // Without this step the instance would hold none of the library's defaults: construction
        // gives it an id, a path, a diagram and the library, and the wiring fills in the values
        // from the block.
        BlocosSemDesenho::Ligar(*i, *b);
        return i;
    }

    // The gate's licence for an edit of the project the blocks are placed in.
    Pedido Edicao() const { return projeto.Licenciar(Ato::Editar); }

    // Flattens a list of records into a map, so that tests compare contents without depending on
    // record order or pointers. Keys keep their case, so "Instance" and "instance" stay two
    // entries; of two records with exactly the same name, the later would win.
    static Mapa Valores(const BlocoProjetoExe::Valores& v) {
        Mapa r;
        for (const auto& p : v)
            r[p->nome] = p->valor;
        return r;
    }

    // Declaration order is construction order here: the options read the folder's path, the
    // project takes the addresses of the group and the options, and the diagram that of the
    // project. Moving a member above one it uses would hand it an object not yet built.
    QTemporaryDir tmp;
    QString raiz;
    DialogosRoteiro dialogos;
    std::unique_ptr<Biblioteca> bib;
    GrupoTeste grupo;
    Opcoes opcoes{tmp.path()};
    ProjetoTeste projeto{Projeto::kProjetoExe, &grupo, &opcoes, nullptr};
    Diagrama diagrama{&projeto, QStringLiteral("D"), QString()};
};

TEST_F(BlocoProjetoExeTest, WiringTakesTheLibraryDefaults) {
    const auto i = Novo("A\\ctl.bin");
    EXPECT_EQ(i->GetVarsDefault(), (Mapa{{"buf", ""}, {"f", "0,0"}, {"fixo", ""}, {"x", "1"}}))
        << "inputs only; the internal y has none";
    // Fixed and dynamic arrays are told apart: "fixo" has size 4 in the library but is absent,
    // while "buf", "tab" and "acc" come from a variable, a configuration and an accumulator in
    // turn.
    EXPECT_EQ(i->GetArrays(), (Tamanhos{{"acc", 6}, {"buf", 8}, {"tab", 5}})) << "DynArray sizes only";
    EXPECT_EQ(Valores(i->GetParamsDefault()), (Mapa{{"modo", "1"}, {"sp", "20,0"}}));
    EXPECT_EQ(Valores(i->GetConfigsDefault()), (Mapa{{"cfg", "3"}, {"tab", ""}}));
    EXPECT_TRUE(i->GetModulosDefault().empty());
    EXPECT_EQ(i->GetId(), 7);
    EXPECT_EQ(i->GetBlocoLib()->nome, "ctl");
}

TEST_F(BlocoProjetoExeTest, SettersFollowTheLibraryDefinitions) {
    const auto i = Novo("A\\ctl.bin");
    // The request is a temporary that lives until the end of the full statement, so the licence
    // taken from it stays valid for the whole call. Keeping a reference to the licence past the
    // statement would leave it dangling.
    i->SetParamDefault(*Edicao(), "sp", "5");
    i->SetParamDefault(*Edicao(), "modo", "5.5");
    i->SetParamDefault(*Edicao(), "nada", "1");
    i->SetConfigDefault(*Edicao(), "cfg", "9");
    i->SetConfigDefault(*Edicao(), "sp", "1"); // a parameter is no configuration
    i->SetVarDefault(*Edicao(), "f", "2");
    i->SetVarDefault(*Edicao(), "x", "2.5");
    i->SetVarDefault(*Edicao(), "zz", "3");
    // The second write to "f" replaces the "2" stored above. As "f" is Float, "1.5" is kept as
    // "1,5", whereas the same kind of text in "x", an S32, keeps its point.
    i->SetVarDefault(*Edicao(), "f", "1.5");

    const struct {
        const char* nome;
        bool param;
        const char* esperado; // null: none held
    } casos[] = {
        {"sp", true, "5,0"}, {"modo", true, "5.5"},  {"nada", true, nullptr},
        {"cfg", false, "9"}, {"sp", false, nullptr}, {"tab", false, ""},
    };
    // The starting text shows that a failed look-up leaves the output argument alone. An empty
    // value still counts as held: "tab" answers true with "", while "nada" answers false. For a
    // Float, "5" comes back as "5,0"; for the S32 "modo", "5.5" comes back as it was given.
    for (const auto& c : casos) {
        QString v = "inalterado";
        const bool achou = c.param ? i->GetParamDefault(c.nome, v) : i->GetConfigDefault(c.nome, v);
        EXPECT_EQ(achou, c.esperado != nullptr) << c.nome;
        EXPECT_EQ(v.toStdString(), c.esperado ? c.esperado : "inalterado") << c.nome;
    }
    EXPECT_EQ(i->GetVarDefault("f"), "1,5");
    EXPECT_EQ(i->GetVarDefault("x"), "2.5") << "not a Float variable";
    EXPECT_EQ(i->GetVarDefault("zz"), "3") << "unknown variables are stored unchanged";
    EXPECT_EQ(i->GetParamsDefault().size(), 2u);

    // A block missing from the library: parameters are ignored, variables stored as given.
    BlocoProjetoExe sem(1, "A\\sumiu.bin", &diagrama, bib.get());
    sem.SetParamDefault(*Edicao(), "sp", "5");
    sem.SetVarDefault(*Edicao(), "f", "2");
    EXPECT_TRUE(sem.GetParamsDefault().empty());
    EXPECT_EQ(sem.GetVarDefault("f"), "2");
}

// A licence is for the project it was asked for: on a block of another project, or on one no
// diagram holds, each setter throws and the block keeps every value; with its own it writes.
TEST_F(BlocoProjetoExeTest, EachSetterTakesOnlyALicenceForTheBlocksOwnProject) {
    ProjetoTeste outro(Projeto::kProjetoExe, &grupo, &opcoes, nullptr);
    const Pedido alheia = outro.Licenciar(Ato::Editar);
    const Pedido propria = Edicao();
    const struct {
        const char* nome;
        std::function<void(BlocoProjetoExe&, const Licenca&)> mudar;
    } setters[] = {
        {"input default", [](BlocoProjetoExe& b, const Licenca& l) { b.SetVarDefault(l, "x", "5"); }},
        {"parameter", [](BlocoProjetoExe& b, const Licenca& l) { b.SetParamDefault(l, "modo", "5"); }},
        {"configuration", [](BlocoProjetoExe& b, const Licenca& l) { b.SetConfigDefault(l, "cfg", "5"); }},
        {"module parameter",
         [](BlocoProjetoExe& b, const Licenca& l) { b.SetParamModulo(l, "bacs", "Instance", "5"); }},
        {"array size", [](BlocoProjetoExe& b, const Licenca& l) { b.SetTamanhoArray(l, "buf", 5); }},
    };
    // Gathers everything a setter can change into one map, so a single comparison detects a write
    // to any of it. The prefixes keep equal names from different kinds apart: the input "buf" and
    // its size become "buf" and "a:buf".
    const auto valores = [](const BlocoProjetoExe& b) {
        Mapa m = b.GetVarsDefault();
        for (const auto& [nome, valor] : Valores(b.GetParamsDefault()))
            m["p:" + nome] = valor;
        for (const auto& [nome, valor] : Valores(b.GetConfigsDefault()))
            m["c:" + nome] = valor;
        for (const auto& mod : b.GetModulosDefault())
            for (const auto& [nome, valor] : Valores(mod->parametros))
                m[mod->nome + ':' + nome] = valor;
        for (const auto& [nome, tam] : b.GetArrays())
            m["a:" + nome] = QString::number(tam);
        return m;
    };
    const auto solto = Novo("A\\ctl.bin", 8, true);
    for (const auto& s : setters) {
        SCOPED_TRACE(s.nome);
        // A fresh block for each setter, so one setter's successful write cannot hide that the
        // next one changed nothing. The unheld block can be shared by the whole loop, because
        // every call on it is expected to throw.
        const auto daqui = Novo("A\\ctl.bin");
        const Mapa antes = valores(*daqui);
        ASSERT_EQ(valores(*solto), antes);
        EXPECT_THROW(s.mudar(*daqui, *alheia), std::logic_error);
        EXPECT_THROW(s.mudar(*solto, *propria), std::logic_error);
        EXPECT_EQ(valores(*daqui), antes);
        EXPECT_EQ(valores(*solto), antes);
        // Each setter writes 5 where the default differs: x and modo hold 1, cfg holds 3, buf has
        // size 8 and the module has no record yet. Were a default changed to 5, the comparison
        // below would fail although the write took place.
        s.mudar(*daqui, *propria);
        EXPECT_NE(valores(*daqui), antes) << "its own project's licence writes";
    }
    // The texts drawn in the block's group: the drawing of the same project.
    EXPECT_THROW(Novo("A\\ctl.bin")->AtualizarTextos(*alheia), std::logic_error);
}

TEST_F(BlocoProjetoExeTest, ModuleValuesReadIgnoringCaseAndWriteExactly) {
    const auto i = Novo("A\\ctl.bin");
    i->SetParamModulo(*Edicao(), "bacs", "Instance", "3");
    // Writing matches the name exactly, so this adds a record instead of replacing "3". Reading
    // ignores case and stops at the earlier record, which is why "instance" answers "3" and not
    // "4". The module's own name is matched exactly: "BACS" finds nothing.
    i->SetParamModulo(*Edicao(), "bacs", "instance", "4"); // a second entry
    // The library block declares no module "mdbs", yet the value is kept: module values, unlike
    // parameters and configurations, are not checked against the library's definitions.
    i->SetParamModulo(*Edicao(), "mdbs", "Address", "7");
    i->SetParamModulo(*Edicao(), "mdbs", "Address", "8"); // replaces

    const struct {
        const char* modulo;
        const char* nome;
        const char* esperado;
    } casos[] = {
        {"bacs", "instance", "3"}, {"bacs", "INSTANCE", "3"},  {"BACS", "instance", nullptr},
        {"mdbs", "address", "8"},  {"mdbs", "porta", nullptr}, {"xxxx", "address", nullptr},
    };
    for (const auto& c : casos) {
        QString v = "inalterado";
        EXPECT_EQ(i->GetParamModulo(c.modulo, c.nome, v), c.esperado != nullptr) << c.modulo << c.nome;
        EXPECT_EQ(v.toStdString(), c.esperado ? c.esperado : "inalterado") << c.modulo << c.nome;
    }
    ASSERT_EQ(i->GetModulosDefault().size(), 2u);
    EXPECT_EQ(Valores(i->GetModulosDefault()[0]->parametros), (Mapa{{"Instance", "3"}, {"instance", "4"}}));
    EXPECT_EQ(Valores(i->GetModulosDefault()[1]->parametros), (Mapa{{"Address", "8"}}));
}

// A new live value takes the place of the old one; a copy taken before (a paint, a clone)
// keeps the text it had.
TEST_F(BlocoProjetoExeTest, LiveValuesReplaceTheirTextAndLeaveCopiesAlone) {
    const auto i = Novo("A\\ctl.bin");
    // The lengths go 6, 1, 0, 13 and 4 characters, so the new text is in turn shorter, empty and
    // longer than the one it replaces. Qt strings share their buffer when copied, so overwriting
    // that buffer in place would also change the copy and the clone taken just before.
    const char16_t* textos[] = {u"123456", u"7", u"", u"1234567890123", u"-0,5"};
    QString antes;
    for (const char16_t* t : textos) {
        const QString copia = i->GetValorDebug("x");
        const auto clone = i->Clonar();
        i->SetValorDebug("x", QStringView(t));
        EXPECT_EQ(i->GetValorDebug("x"), QStringView(t));
        EXPECT_EQ(copia, antes);
        EXPECT_EQ(clone->GetValorDebug("x"), antes);
        antes = QString::fromUtf16(t);
    }
}

// Look-ups answer what a missing name would hold without adding it: the build thread reads
// placed blocks while the user-interface thread reads and paints them.
TEST_F(BlocoProjetoExeTest, LookUpsLeaveTheMapsUnchanged) {
    const auto i = Novo("A\\ctl.bin");
    i->SetValorDebug("x", "12");
    const BlocoProjetoExe& c = *i;
    const Mapa vars = c.GetVarsDefault();
    const Tamanhos arrays = c.GetArrays();
    const Mapa debug = c.GetValoresDebug();

    // Starts at -1 so that the 0 read back is known to have been written by the call. An unknown
    // array name answers true with size 0, so the return value does not tell whether the array
    // exists.
    int tam = -1;
    EXPECT_TRUE(c.GetTamanhoArray("ausente", tam));
    EXPECT_EQ(tam, 0);
    EXPECT_TRUE(c.GetTamanhoArray("buf", tam));
    EXPECT_EQ(tam, 8);
    EXPECT_EQ(c.GetVarDefault("ausente"), "");
    EXPECT_EQ(c.GetVarDefault("x"), "1");
    EXPECT_EQ(c.GetValorDebug("ausente"), "");
    EXPECT_EQ(c.GetValorDebug("x"), "12");

    EXPECT_EQ(c.GetVarsDefault(), vars);
    EXPECT_EQ(c.GetArrays(), arrays);
    EXPECT_EQ(c.GetValoresDebug(), debug);

    i->SetTamanhoArray(*Edicao(), "buf", 20);
    EXPECT_TRUE(c.GetTamanhoArray("buf", tam));
    EXPECT_EQ(tam, 20);
}

TEST_F(BlocoProjetoExeTest, LookUpsFromABuildThreadWhileTheOwnerReads) {
    const auto i = Novo("A\\ctl.bin");
    i->SetValorDebug("x", "12");
    // Both threads go through this const reference, which keeps them to the read-only members. If
    // a look-up inserted a missing name, one thread would alter a map while the other walks it.
    const BlocoProjetoExe& c = *i;
    const Mapa vars = c.GetVarsDefault();
    const Tamanhos arrays = c.GetArrays();
    constexpr int kVoltas = 2000;

    int somaConstrucao = 0;
    std::thread construcao([&] {
        for (int n = 0; n < kVoltas; ++n) {
            int t = 0;
            // The changing suffix asks for seven different absent names, so a look-up that
            // inserted them would make the map grow during the other thread's loop, and the final
            // comparisons would also see the extra entries.
            c.GetTamanhoArray(QStringLiteral("ausente%1").arg(n % 7), t);
            somaConstrucao += t;
            c.GetTamanhoArray("buf", t);
            somaConstrucao += t;
            somaConstrucao += c.GetVarDefault(QStringLiteral("nada%1").arg(n % 5)).size();
            somaConstrucao += c.GetValorDebug("y").size();
        }
    });
    int entradas = 0;
    for (int n = 0; n < kVoltas; ++n) {
        for (const auto& [nome, valor] : c.GetVarsDefault())
            entradas += static_cast<int>(nome.size() > 0);
        for (const auto& [nome, tam] : c.GetArrays())
            entradas += static_cast<int>(tam > 0);
        entradas += static_cast<int>(c.GetValorDebug("x") == "12");
    }
    // The sum is a plain int written by the other thread; joining first is what makes reading it
    // below well defined.
    construcao.join();

    // Each round adds 0 for the absent array, 8 for "buf" and 0 for the two empty texts, giving
    // 16000 over 2000 rounds. The owner's loop also counts 8 a round: four inputs, three arrays of
    // non-zero size and one live value.
    EXPECT_EQ(somaConstrucao, 8 * kVoltas);
    EXPECT_EQ(entradas, (4 + 3 + 1) * kVoltas);
    EXPECT_EQ(c.GetVarsDefault(), vars);
    EXPECT_EQ(c.GetArrays(), arrays);
}

TEST_F(BlocoProjetoExeTest, CloneKeepsValuesButNotChangedArraySizes) {
    const auto i = Novo("A\\ctl.bin");
    i->SetParamDefault(*Edicao(), "sp", "21,5");
    i->SetConfigDefault(*Edicao(), "cfg", "9");
    i->SetParamModulo(*Edicao(), "bacs", "Instance", "3");
    i->SetVarDefault(*Edicao(), "x", "5");
    i->SetTamanhoArray(*Edicao(), "buf", 20);
    i->SetValorDebug("x", "5");
    BlocosSemDesenho::SetVersao(*i, "2");
    i->SetRecortado(true);

    const auto c = i->Clonar();
    EXPECT_EQ(c->GetId(), -1);
    EXPECT_EQ(c->GetCaminho(), i->GetCaminho());
    EXPECT_EQ(c->GetBlocoLib(), i->GetBlocoLib());
    EXPECT_EQ(c->GetDefParams(), i->GetDefParams());
    EXPECT_EQ(c->GetDefVars(), &i->GetBlocoLib()->vars);
    EXPECT_EQ(c->GetVarsDefault(), i->GetVarsDefault());
    EXPECT_EQ(Valores(c->GetParamsDefault()), Valores(i->GetParamsDefault()));
    EXPECT_EQ(Valores(c->GetConfigsDefault()), Valores(i->GetConfigsDefault()));
    EXPECT_EQ(c->GetValoresDebug(), i->GetValoresDebug());
    // Sizes are taken afresh from the library: "buf" is back to 8 although the original was set to
    // 20, and "tab", sized by a configuration, has no entry in the clone.
    EXPECT_EQ(c->GetArrays(), (Tamanhos{{"acc", 6}, {"buf", 8}}))
        << "library sizes of variables and accumulators";
    EXPECT_EQ(c->GetVersao(), "");
    EXPECT_FALSE(c->GetRecortado());
    EXPECT_EQ(c->GetGrupo(), nullptr);

    // The records are the clone's own.
    c->SetParamDefault(*Edicao(), "sp", "1");
    c->SetParamModulo(*Edicao(), "bacs", "Instance", "4");
    QString v;
    EXPECT_TRUE(i->GetParamDefault("sp", v));
    EXPECT_EQ(v, "21,5");
    EXPECT_TRUE(i->GetParamModulo("bacs", "instance", v));
    EXPECT_EQ(v, "3");
}

TEST_F(BlocoProjetoExeTest, CopyValuesFillsOnlyNamesBothHave) {
    const auto velho = Novo("A\\velho.bin");
    velho->SetParamDefault(*Edicao(), "a", "11");
    velho->SetParamDefault(*Edicao(), "b", "12");
    velho->SetParamModulo(*Edicao(), "bacs", "Instance", "9");
    velho->SetParamModulo(*Edicao(), "bacs", "outro", "2");
    velho->SetVarDefault(*Edicao(), "x", "77");
    velho->SetTamanhoArray(*Edicao(), "buf", 50);
    const auto novo = Novo("A\\novo.bin");
    novo->SetParamModulo(*Edicao(), "bacs", "Instance", "1");
    novo->SetParamModulo(*Edicao(), "mdbs", "Address", "1");
    novo->SetVarDefault(*Edicao(), "x", "0");
    novo->SetTamanhoArray(*Edicao(), "buf", 8);

    // The first block is the source and the second the target. "b" goes from 20 to 12, "a" is not
    // added and "c" stays 30; module "bacs" takes "Instance" 9 but not "outro", and "mdbs" is
    // untouched. Array sizes are not copied: "buf" remains 8, not 50.
    BlocoProjetoExe::CopiarValores(*velho, *novo);
    EXPECT_EQ(Valores(novo->GetParamsDefault()), (Mapa{{"b", "12"}, {"c", "30"}}));
    EXPECT_EQ(novo->GetVarsDefault(), (Mapa{{"x", "77"}}));
    ASSERT_EQ(novo->GetModulosDefault().size(), 2u);
    EXPECT_EQ(Valores(novo->GetModulosDefault()[0]->parametros), (Mapa{{"Instance", "9"}}));
    EXPECT_EQ(Valores(novo->GetModulosDefault()[1]->parametros), (Mapa{{"Address", "1"}}));
    EXPECT_EQ(novo->GetArrays(), (Tamanhos{{"buf", 8}}));
}

// The group as the diagram places a block: the library drawing loaded and grouped whole.
TEST_F(BlocoProjetoExeTest, GroupGivesLinksAndTextsFollowTheValues) {
    // Declared before the block so that it is destroyed after it: the drawing owns the group and
    // the texts that the block refers to.
    dgr::Desenho d;
    ASSERT_TRUE(d.CarregarTexto(DesenhoLib().toUtf8()));
    d.SelecionarTudo();
    dgr::Grupo* g = d.AgruparSelecao();
    ASSERT_NE(g, nullptr);
    auto* sp = dynamic_cast<dgr::BlocoTexto*>(g->Membro(0));
    auto* fixo = dynamic_cast<dgr::BlocoTexto*>(g->Membro(2));
    ASSERT_TRUE(sp && fixo);
    sp->SetTextoCelula(0, "SP: 99 valor antigo"); // what a stored diagram showed

    const auto i = Novo("A\\ctl.bin");
    BlocosSemDesenho::SetGrupo(*i, g);
    ASSERT_EQ(i->GetNumLinks(), 2);
    EXPECT_EQ(i->GetLink(0)->nomeVar(), "x");
    EXPECT_EQ(i->GetLinkPorVar("buf"), i->GetLink(1));
    EXPECT_EQ(i->GetLinkPorVar("zz"), nullptr);

    i->SetParamDefault(*Edicao(), "sp", "21.5");
    i->SetParamModulo(*Edicao(), "bacs", "Instance", "3");
    i->AtualizarTextos(*Edicao());
    // The text is built from the library drawing's "SP: #param(sp) #modulo(bacs,instance)", not
    // from what the cell showed, so nothing of "99 valor antigo" remains. The second update works
    // for the same reason: the markers are read again from the library, giving "4,0" for "4".
    EXPECT_EQ(sp->TextoCelula(0), "SP: 21,5 3");
    EXPECT_EQ(fixo->TextoCelula(0), "fixo");
    i->SetParamDefault(*Edicao(), "sp", "4");
    i->AtualizarTextos(*Edicao());
    EXPECT_EQ(sp->TextoCelula(0), "SP: 4,0 3");
}

TEST_F(BlocoProjetoExeTest, GroupNotMatchingTheLibraryDrawingIsRefused) {
    // Returns the message of the expected exception, or an empty text when nothing is thrown, so a
    // group wrongly accepted shows up as a failed comparison. An exception of another type passes
    // through and fails the test.
    const auto mensagem = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErroNaoSuportado& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    dgr::Desenho d;
    auto* link = d.Adicionar(std::make_unique<OziLink>());
    auto* texto = d.Adicionar(std::make_unique<dgr::BlocoTexto>()); // a link in the library's drawing
    dgr::Grupo* g = d.Agrupar({link, texto});
    const auto i = Novo("A\\ctl.bin");
    EXPECT_EQ(mensagem([&] { BlocosSemDesenho::SetGrupo(*i, g); }), "Bloco 'ctl' não corresponde ao da biblioteca.");

    // A drawing that cannot be parsed must end in the same refusal as one whose shapes differ,
    // naming the block now attached, "ruim", and not the one the instance was wired to.
    BlocoLib danificado;
    danificado.nome = "ruim";
    danificado.desenho = "{ nada";
    BlocosSemDesenho::SetBlocoLib(*i, &danificado);
    EXPECT_EQ(mensagem([&] { BlocosSemDesenho::SetGrupo(*i, g); }), "Bloco 'ruim' não corresponde ao da biblioteca.");

    // A group of links only never needs the library drawing.
    dgr::Grupo* soLinks = d.Agrupar({d.Adicionar(std::make_unique<OziLink>())});
    // The damaged library block is still attached here, so acceptance shows that its drawing was
    // not needed.
    EXPECT_NO_THROW(BlocosSemDesenho::SetGrupo(*i, soLinks));
    EXPECT_EQ(i->GetNumLinks(), 1);
}

// An in-memory table of variable addresses for the base address test. Names are lowered before the
// search, so the keys in `vars` must be written in lower case or they are not found.
class ImagemFalsa : public EnderecosDebug {
public:
    std::map<QString, std::uint32_t> vars;
    std::optional<std::uint32_t> GetEnderecoVarDebug(const QString& nome) const override {
        const auto it = vars.find(nome.toLower());
        return it == vars.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
    }
};

// Symbols are named by block, id and variable, as in "ctl_7_x". Inputs and internal variables
// count, so "y" at 0x90 wins over "x" at 0x120. Configurations, accumulators and other ids do not:
// with lower addresses on cfg, acc and ctl_8_x, the answer is still 0x400 from "f". With no
// variable found the result is 0xFFFFFFFF, which a caller cannot tell from a variable lying at
// that address.
TEST_F(BlocoProjetoExeTest, BaseAddressIsTheLowestOfTheBlocksVariables) {
    const auto i = Novo("A\\ctl.bin");
    const struct {
        std::map<QString, std::uint32_t> vars;
        std::uint32_t esperado;
    } casos[] = {
        {{{"ctl_7_x", 0x120}, {"ctl_7_buf", 0x100}}, 0x100},
        {{{"ctl_7_y", 0x90}, {"ctl_7_x", 0x120}}, 0x90},
        {{{"ctl_7_cfg", 0x10}, {"ctl_7_acc", 0x20}, {"ctl_8_x", 0x30}, {"ctl_7_f", 0x400}}, 0x400},
        {{}, 0xFFFFFFFFu},
        {{{"ctl_7_x", 0xFFFFFFFFu}}, 0xFFFFFFFFu},
    };
    for (const auto& c : casos) {
        ImagemFalsa img;
        img.vars = c.vars;
        EXPECT_EQ(i->GetEnderecoBase(img), c.esperado);
    }
}

} // namespace
