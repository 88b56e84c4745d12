/*
 * Checks how a diagram of library blocks becomes assembler text, and which diagrams are refused
 * with which message. A test defines blocks, calls Carregar, builds a diagram with Inserir and
 * Ligar, and runs the fixture's Compilar, which returns the results as a Saida. Accepted text
 * mostly goes on to teste::Compilar, the assembler, to prove that it yields an image. Cases looped
 * within one test share a project, so instance ids keep counting from one diagram to the next, and
 * the expected names contain them.
 */
#include <functional>

#include <gtest/gtest.h>

#include "AmostraTexto.h"
#include "CompiladorGrafico.h"
#include "DiagramasTeste.h"
#include "FuncoesFormas.h"
#include "Montagem.h"
#include "MudarDesenho.h"
#include "Textos.h"
#include "diagram/BlocoTexto.h"
#include "diagram/Grupo.h"

using namespace teste;

namespace {

// Copies of the compiler's results, because the compiler and its compile object are gone when
// Compilar returns.
struct Saida {
    bool ok = false;
    QStringList codigo;
    QString erro;
    QString labelInit, labelLoop;
    std::map<QString, std::uint8_t> modulos;
    // Ends the last line too, so that an expected run such as "ret\n" can match at the end of the
    // text.
    QString Texto() const { return codigo.join(u'\n') + u'\n'; }
};

// GoogleTest makes a new fixture for each test, so the library, the project and the instance ids
// start afresh.
class CompiladorGraficoTest : public ::testing::Test, public DiagramasTeste {
protected:
    // outra replaces the library for this compile alone; the blocks were still inserted from bib.
    // Within the fixture this name hides the assembler's function, which the tests therefore call
    // as teste::Compilar.
    Saida Compilar(Diagrama* d, const Biblioteca* outra = nullptr) {
        ObjCompilacao obj(d);
        CompiladorGrafico c(&obj, outra ? outra : bib.get(), &modulos);
        Saida s;
        s.ok = c.Compilar();
        s.codigo = c.GetCodigo();
        s.erro = c.GetErro();
        s.labelInit = c.labelInit;
        s.labelLoop = c.labelLoop;
        s.modulos = c.modulosUsados;
        return s;
    }

    // The library of the worked example and of the table below.
    void BibliotecaCompleta() {
        // No init routine: a diagram made of Soma blocks alone gets no init label. In the exec
        // frame the address of total comes first, then a and b.
        Definir("Soma", {{"a", tvFloat, tvbEntrada, "0,0"},
                         {"b", tvFloat, tvbEntrada, "2,5"},
                         {"total", tvFloat, tvbInterna}});
        // Has an init routine and one internal variable that other blocks can be wired to.
        Definir("Fonte", {{"saida", tvS32, tvbInterna}, {"k", tvS32, tvbParametro, "10"}}, true);
        Definir("Vazio", {}, true);
        // Covers each kind of stored data: a fixed array, a dynamic one, a dynamic configuration
        // and an accumulator. The two dynamic arrays have size 0 here, so each instance needs
        // SetTamanhoArray before it can compile.
        Definir("Arr",
                {{"x", tvU8, tvbEntrada, "7"},
                 {"buf", tvArray, tvbInterna, "", 10},
                 {"dyn", tvDynArray, tvbInterna, "", 0},
                 {"hist", tvDynArray, tvbConfiguracao, "", 0},
                 {"n", tvU32, tvbAcumulador}},
                false, {{"bacs", 2}});
        // Asks for a higher version of "bacs" than Arr does, and for two more modules, of which
        // "nada" stays in the result and "ide" does not.
        Definir("Cfg",
                {{"x", tvS16, tvbEntrada, "-4"},
                 {"modo", tvU8, tvbConfiguracao, "1"},
                 {"p", tvFloat, tvbParametro, "1,5"}},
                true, {{"bacs", 5}, {"ide", 1}, {"nada", 3}});
        // Has inputs and a parameter but no data of its own, so its calls load no address. Its k
        // is also the parameter that the value tests write to.
        Definir(
            "Pin",
            {{"a", tvS32, tvbEntrada, "0"}, {"e", tvBit, tvbEntrada, "1"}, {"k", tvS32, tvbParametro, "3"}},
            true);
        // Comes after the definitions, since Inserir takes blocks from the loaded library.
        Carregar();
    }
};

} // namespace

TEST_F(CompiladorGraficoTest, WorkedExampleByteForByte) {
    BibliotecaCompleta();
    Diagrama* d = NovoDiagrama("Sala 1");
    BlocoProjetoExe* soma = Inserir(d, "Soma");
    BlocoProjetoExe* fonte = Inserir(d, "Fonte");
    // The variable names in the sample contain these ids, so a different order of insertion would
    // change the text.
    ASSERT_EQ(soma->GetId(), 0);
    ASSERT_EQ(fonte->GetId(), 1);
    // These are the same values the library declares, now stored in the instances.
    soma->SetVarDefault(*soma->GetProjeto()->Licenciar(Ato::Editar), "b", "2,5");
    fonte->SetParamDefault(*fonte->GetProjeto()->Licenciar(Ato::Editar), "k", "10");
    Ligar(fonte, "saida", soma, "a");

    const Saida s = Compilar(d);
    ASSERT_TRUE(s.ok) << s.erro.toStdString();
    // Compares the whole text, so a changed space, line or order fails here.
    EXPECT_TRUE(IgualAAmostra(s.Texto().toUtf8(), AMOSTRA_SALA, AMOSTRA_SALA_ATUAL));
    // The space in the diagram's name becomes an underscore; a hyphen is not replaced but refused,
    // as later tests show.
    EXPECT_EQ(s.labelInit, "Sala_1_dgrinit");
    EXPECT_EQ(s.labelLoop, "Sala_1_dgrloop");
    EXPECT_TRUE(s.modulos.empty());
    EXPECT_TRUE(s.erro.isEmpty());
    const Resultado r = teste::Compilar(ParaLinhas(s.codigo));
    EXPECT_TRUE(r.imagem) << Erros(r);
}

// Each diagram compiles, assembles without a message, and shows the lines its case is about.
TEST_F(CompiladorGraficoTest, DiagramsCompileAndAssemble) {
    BibliotecaCompleta();
    // montar builds the diagram only when its case runs. The ids follow the order of the table:
    // Soma 0 and 1, Arr 2 and 3, Arr 4 and Cfg 5, Vazio 6, Fonte 7, Pin 8. A case added or moved
    // before others changes the names they expect.
    struct Caso {
        const char* nome;
        std::function<Diagrama*()> montar;
        std::vector<QString> trechos; // each a run of consecutive lines of the text
        const char* labelInit;
        std::map<QString, std::uint8_t> modulos;
    };
    const std::vector<Caso> casos = {
        {"empty diagram",
         [&] { return NovoDiagrama("Vazio 1"); },
         {".export label Vazio_1_dgrloop\nVazio_1_dgrloop:\nret\n"},
         "",
         {}},
        {"two instances of one block",
         [&] {
             // Each instance has its own total but the routine is imported once. The frame holds
             // three values: the address of total, 0.0 for a and 2.5 for b.
             Diagrama* d = NovoDiagrama("Dois");
             Inserir(d, "Soma");
             Inserir(d, "Soma");
             return d;
         },
         {".var Soma_0_total Float\n.var Soma_1_total Float\n.import label Soma_init\n.import label "
          "Soma_exec\n"
          ".export label Dois_dgrloop\n",
          "Dois_dgrloop:\nload &Soma_0_total\nload 0.0\nload 2.5\ncframe 3\ncall Soma_exec\n"},
         "",
         {}},
        {"arrays, configurations and accumulators",
         [&] {
             // The two instances get different sizes to show that a size belongs to the instance.
             // The text is matched with case: internal arrays are written "Array(16)",
             // configuration arrays "array(8)". The frame is 2: the address of buf, the first
             // variable, and 7 for x.
             Diagrama* d = NovoDiagrama("Arrays");
             BlocoProjetoExe* a = Inserir(d, "Arr");
             a->SetTamanhoArray(*a->GetProjeto()->Licenciar(Ato::Editar), "dyn", 16);
             a->SetTamanhoArray(*a->GetProjeto()->Licenciar(Ato::Editar), "hist", 8);
             BlocoProjetoExe* b = Inserir(d, "Arr");
             b->SetTamanhoArray(*b->GetProjeto()->Licenciar(Ato::Editar), "dyn", 1);
             b->SetTamanhoArray(*b->GetProjeto()->Licenciar(Ato::Editar), "hist", 300);
             return d;
         },
         {".var Arr_2_buf Array(10)\n.var Arr_2_dyn Array(16)\n.var Arr_2_hist array(8)\n.var Arr_2_n U32\n"
          ".var Arr_3_buf Array(10)\n.var Arr_3_dyn Array(1)\n.var Arr_3_hist array(300)\n",
          ".export var Arr_2_buf\n.export var Arr_2_dyn\n.export var Arr_2_hist\n.export var Arr_2_n\n",
          "load &Arr_3_buf\nload 7\ncframe 2\ncall Arr_exec\nret\n"},
         "",
         {{"bacs", 2}}},
        {"modules: the highest version; IDE-only packages left out, those not loaded kept for the build",
         [&] {
             // Arr asks for bacs 2 and Cfg for bacs 5, so 5 is kept. The sizes are set only
             // because Arr would not compile without them. Arr has no init routine, so the init
             // label calls Cfg alone, with the address of modo, -4 and 1.5.
             Diagrama* d = NovoDiagrama("Mods");
             BlocoProjetoExe* a = Inserir(d, "Arr");
             a->SetTamanhoArray(*a->GetProjeto()->Licenciar(Ato::Editar), "dyn", 2);
             a->SetTamanhoArray(*a->GetProjeto()->Licenciar(Ato::Editar), "hist", 2);
             Inserir(d, "Cfg");
             return d;
         },
         {"Mods_dgrinit:\nload &Cfg_5_modo\nload -4\nload 1.5\ncframe 3\ncall Cfg_init\nret\n"},
         "Mods_dgrinit",
         {{"bacs", 5}, {"nada", 3}}},
        {"a block with no data, inputs or parameters",
         [&] {
             // With nothing to pass, a single 0 is loaded, so the frame is 1 and not 0. Pin, in
             // the next case, has values to pass and gets no such 0.
             Diagrama* d = NovoDiagrama("Nada");
             Inserir(d, "Vazio");
             return d;
         },
         {"Nada_dgrinit:\nload 0\ncframe 1\ncall Vazio_init\nret\n",
          "Nada_dgrloop:\nload 0\ncframe 1\ncall Vazio_exec\nret\n"},
         "Nada_dgrinit",
         {}},
        {"inputs and parameters without data: init gets the exec frame, wired inputs as 0",
         [&] {
             // The wired input a is 0 in init and reads the source variable in exec. The Bit input
             // e, whose default is 1, is loaded as 0xffffffff. With k at -12 the frame is 3 in
             // both routines.
             Diagrama* d = NovoDiagrama("Pinos");
             BlocoProjetoExe* f = Inserir(d, "Fonte");
             BlocoProjetoExe* p = Inserir(d, "Pin");
             p->SetParamDefault(*p->GetProjeto()->Licenciar(Ato::Editar), "k", "-12");
             Ligar(f, "saida", p, "a");
             return d;
         },
         {"load 0\nload 0xffffffff\nload -12\ncframe 3\ncall Pin_init\n",
          "load [Fonte_7_saida]\nload 0xffffffff\nload -12\ncframe 3\ncall Pin_exec\nret\n"},
         "Pinos_dgrinit",
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A refused diagram ends the whole test, while a missing run of lines is reported and the
        // loop goes on.
        const Saida s = Compilar(c.montar());
        ASSERT_TRUE(s.ok) << s.erro.toStdString();
        const QString texto = s.Texto();
        for (const QString& t : c.trechos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\nin\n" << texto.toStdString();
        EXPECT_EQ(s.labelInit, QString::fromLatin1(c.labelInit));
        // Compares the whole map, so a module that should have been left out fails the case too.
        EXPECT_EQ(s.modulos, c.modulos);
        const Resultado r = teste::Compilar(ParaLinhas(s.codigo));
        EXPECT_TRUE(r.imagem) << Erros(r) << texto.toStdString();
    }
}

// Inputs reached through labels: from another diagram imported once, from the same one read in place.
TEST_F(CompiladorGraficoTest, LabelsImportEachExternalVariableOnce) {
    BibliotecaCompleta();
    Diagrama* outro = NovoDiagrama("Outro");
    BlocoProjetoExe* f = Inserir(outro, "Fonte");
    // The label T1 gives the value of Fonte_0 a name that other diagrams of the project can read.
    Ligar(outro, f->GetLinkPorVar("saida"), Label(outro, "T1"));
    Diagrama* d = NovoDiagrama("Principal");
    BlocoProjetoExe* s1 = Inserir(d, "Soma");
    BlocoProjetoExe* s2 = Inserir(d, "Soma");
    // Two separate T1 labels feed two different blocks, so the same outside variable is needed
    // twice, yet must be imported once.
    Ligar(d, Label(d, "T1"), s1->GetLinkPorVar("a"));
    Ligar(d, Label(d, "T1"), s2->GetLinkPorVar("b"));
    // This source, instance 3, lies in the same diagram as its reader, so its variable is read
    // without needing an import.
    BlocoProjetoExe* f2 = Inserir(d, "Fonte");
    Ligar(d, f2->GetLinkPorVar("saida"), Label(d, "T2"));
    Ligar(d, Label(d, "T2"), s2->GetLinkPorVar("a"));
    // Runs once the labels and lines of both diagrams are in place, and before the compile that
    // depends on them.
    projeto->AtualizarLabels(*projeto->Licenciar(Ato::Editar), nullptr, nullptr);

    const Saida s = Compilar(d);
    ASSERT_TRUE(s.ok) << s.erro.toStdString();
    // Counts list entries equal to the whole line, so a second import of the same variable would
    // give 2.
    EXPECT_EQ(s.codigo.count(".import var Fonte_0_saida s32"), 1);
    EXPECT_TRUE(s.Texto().contains(".export label Principal_dgrloop\n.import var Fonte_0_saida s32\n"
                                   ".export var Soma_1_total\n"));
    // The second Soma is instance 2: the address of its total, then a through T2 from Fonte_3,
    // then b through T1 from Fonte_0.
    EXPECT_TRUE(
        s.Texto().contains("load &Soma_2_total\nload [Fonte_3_saida]\nload [Fonte_0_saida]\ncframe 3\n"));
    const Resultado r = teste::Compilar(ParaLinhas(s.codigo));
    EXPECT_TRUE(r.imagem) << Erros(r);
}

// Values reach `load` only as numbers the assembler reads as written; anything else fails the
// diagram with a message naming the block, and no line carries it.
TEST_F(CompiladorGraficoTest, ValuesAreCheckedAsNumbers) {
    BibliotecaCompleta();
    struct Caso {
        const char* valor;
        const char* linha; // null: refused
    };
    // The range runs from -2147483648 to 4294967295. A value above the signed limit is written in
    // hexadecimal: 4000000000 becomes 0xEE6B2800. One step outside, 4294967296 or -2147483649, is
    // refused. A decimal comma becomes a point, while an exponent, a name, an address or trailing
    // text is refused; k is an integer parameter, and Float ones accept exponents, as a later test
    // shows.
    const std::vector<Caso> casos = {
        {"2,5", "load 2.5"},
        {"-0.25", "load -0.25"},
        {"0", "load 0"},
        {"-2147483648", "load -2147483648"},
        {"4000000000", "load 0xEE6B2800"},
        {"0x1F", "load 0x1F"},
        // Every integer spelling the property dialog stores, written as the assembler reads it.
        {"$1F", "load 31"},
        {"-0x10", "load -16"},
        {"+5", "load 5"},
        {"007", "load 7"},
        {"-0", "load 0"},
        {"$FFFFFFFF", "load 0xFFFFFFFF"},
        {"abc", nullptr},
        {"[Pin_0_a]", nullptr},
        {"&Pin_0_a", nullptr},
        {"true", nullptr},
        {"1e3", nullptr},
        {"$", nullptr},
        {"0x", nullptr},
        {"+-5", nullptr},
        {".5", nullptr},
        {"1.", nullptr},
        {"1,5,0", nullptr},
        {"4294967296", nullptr},
        {"0x123456789", nullptr},
        {"-2147483649", nullptr},
        {"1 // x", nullptr},
        {"", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        // The count of diagrams gives each case a name of its own within the shared project.
        Diagrama* d = NovoDiagrama(QStringLiteral("V%1").arg(projeto->GetNumDiagramas()));
        BlocoProjetoExe* p = Inserir(d, "Pin");
        p->SetParamDefault(*p->GetProjeto()->Licenciar(Ato::Editar), "k", QString::fromUtf8(c.valor));
        const Saida s = Compilar(d);
        if (c.linha) {
            ASSERT_TRUE(s.ok) << s.erro.toStdString();
            // Compares whole lines, so "load 3" would not pass for "load 31".
            EXPECT_TRUE(s.codigo.contains(QString::fromLatin1(c.linha)));
            const Resultado r = teste::Compilar(ParaLinhas(s.codigo));
            EXPECT_TRUE(r.imagem) << Erros(r);
        } else {
            EXPECT_FALSE(s.ok);
            // The block as its drawing shows it, never its instance id.
            EXPECT_EQ(s.erro, TextoF(textos::kValorInvalidoBloco, {QString::fromUtf8(c.valor), "k", "Pin"}));
        }
    }
    // A Bit default that is neither 0 nor 1 reaches the compile object empty.
    Diagrama* d = NovoDiagrama("Bit");
    // The block comes from the library with e at 1, which compiles; the 2 stored here is what
    // makes it fail.
    BlocoProjetoExe* p = Inserir(d, "Pin");
    p->SetVarDefault(*p->GetProjeto()->Licenciar(Ato::Editar), "e", "2");
    const Saida s = Compilar(d);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.erro, TextoF(textos::kValorInvalidoBloco, {"", "e", "Pin"}));
}

// A failure about a block names it by what its drawing shows (every text, in order) and hands the
// block out to be marked; a block that shows no text is named by its library block.
TEST_F(CompiladorGraficoTest, AFailureNamesTheBlockAsTheDiagramShowsIt) {
    BibliotecaCompleta();
    struct Caso {
        std::vector<const char*> textos; // of the drawing's text cells
        const char* nome;
    };
    // Runs of spaces and line breaks shrink to one space and the ends are trimmed, so "  Bomba\n 2
    // " reads "Bomba 2". Two cells are joined by a space. An empty text falls back to the library
    // block's name.
    const std::vector<Caso> casos = {
        {{"Pin"}, "Pin"},
        {{"  Bomba\n 2 "}, "Bomba 2"},
        {{"Ventilador", "BI"}, "Ventilador BI"},
        {{""}, "Pin"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Diagrama* d = NovoDiagrama(QStringLiteral("N%1").arg(projeto->GetNumDiagramas()));
        Inserir(d, "Pin"); // a first, sound block
        BlocoProjetoExe* p = Inserir(d, "Pin");
        // Only the second block gets a value that is not a number, so the block handed out must be
        // this one and not simply the first.
        p->SetParamDefault(*p->GetProjeto()->Licenciar(Ato::Editar), "k", "abc");
        std::vector<dgr::Controle*> membros;
        MudarForma(p->GetDono(), p->GetGrupo())->TodosMembros(membros);
        std::vector<dgr::BlocoTexto*> blocos;
        for (dgr::Controle* m : membros)
            if (auto* b = dynamic_cast<dgr::BlocoTexto*>(m))
                blocos.push_back(b);
        // The texts are written to element 0 below, so the test stops here unless the block's
        // drawing has exactly one text shape.
        ASSERT_EQ(blocos.size(), 1u);
        blocos[0]->SetTextoCelula(0, QString::fromUtf8(c.textos[0]));
        if (c.textos.size() > 1)
            blocos[0]->Celulas().push_back({QString::fromUtf8(c.textos[1])});
        // The compiler is made by hand because Saida does not carry the block of the error.
        ObjCompilacao obj(d);
        CompiladorGrafico compilador(&obj, bib.get(), &modulos);
        EXPECT_FALSE(compilador.Compilar());
        EXPECT_EQ(compilador.GetErro(),
                  TextoF(textos::kValorInvalidoBloco, {"abc", "k", QString::fromUtf8(c.nome)}));
        EXPECT_EQ(compilador.GetBlocoErro(), p);
    }
    // An error about the diagram itself is about no block.
    Definir("Ok", {{"s", tvS32, tvbInterna}});
    Carregar();
    // The hyphen cannot stand in a label and the block itself is sound, so the failure concerns
    // the diagram and the block pointer stays null.
    Diagrama* d = NovoDiagrama("Sala-1");
    Inserir(d, "Ok");
    ObjCompilacao obj(d);
    CompiladorGrafico compilador(&obj, bib.get(), &modulos);
    EXPECT_FALSE(compilador.Compilar());
    EXPECT_EQ(compilador.GetBlocoErro(), nullptr);
}

// A stored parameter outside the limits its library block declares fails the diagram, naming the
// value, the parameter, the block and the limits; within them, or without limits, it builds.
TEST_F(CompiladorGraficoTest, ParametersOutsideTheirDeclaredLimitsAreRefused) {
    // After the default come the array size, the lower limit and the upper limit. piso has a lower
    // limit only; livre and b have none.
    Definir("Faixa", {{"t", tvS32, tvbParametro, "0", -1, "0", "1440"},
                      {"r", tvFloat, tvbParametro, "0,0", -1, "-1,5", "2,5"},
                      {"piso", tvS32, tvbParametro, "5", -1, "5", ""},
                      {"livre", tvS32, tvbParametro, "0"},
                      {"b", tvBit, tvbParametro, "0"}});
    Carregar();
    struct Caso {
        const char* param;
        const char* valor;
        const char* faixa; // null: builds
    };
    // The limits themselves are allowed: 0 and 1440 build, -1 and 2000 do not. With a lower limit
    // alone, the message says "mínimo 5" and a large value such as 99999 builds.
    const std::vector<Caso> casos = {
        {"t", "1440", nullptr},
        {"t", "0", nullptr},
        {"t", "2000", "0 a 1440"},
        {"t", "-1", "0 a 1440"},
        {"r", "2,5", nullptr},
        {"r", "-1,5", nullptr},
        {"r", "2,6", "-1,5 a 2,5"},
        {"r", "-2,0", "-1,5 a 2,5"},
        {"piso", "4", "mínimo 5"},
        {"piso", "99999", nullptr},
        {"livre", "-2147483648", nullptr},
        {"b", "1", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.param) + " = " + c.valor);
        Diagrama* d = NovoDiagrama(QStringLiteral("F%1").arg(projeto->GetNumDiagramas()));
        BlocoProjetoExe* p = Inserir(d, "Faixa");
        p->SetParamDefault(*p->GetProjeto()->Licenciar(Ato::Editar), QString::fromLatin1(c.param),
                           QString::fromLatin1(c.valor));
        const Saida s = Compilar(d);
        if (c.faixa == nullptr) {
            EXPECT_TRUE(s.ok) << s.erro.toStdString();
            continue;
        }
        EXPECT_FALSE(s.ok);
        // The wording is spelled out here, not taken from textos, so a changed message fails the
        // test. The first arg call fills %1 and %2 together, which leaves %3 for the second.
        EXPECT_EQ(s.erro, QStringLiteral("O valor '%1' do parâmetro '%2' no bloco 'Faixa' está fora da "
                                         "faixa declarada pelo bloco (%3).")
                              .arg(QString::fromLatin1(c.valor), QString::fromLatin1(c.param))
                              .arg(QString::fromUtf8(c.faixa)));
    }
}

// A Float parameter or input default is read as the property dialog reads it: what the dialog
// accepts builds, as a fraction that assembles to the same single; what it refuses fails the
// diagram.
TEST_F(CompiladorGraficoTest, FloatValuesReadAsTheDialogReadsThem) {
    BibliotecaCompleta();
    struct Caso {
        const char* valor;
        const char* operando; // null: refused
    };
    // A whole number gets a fraction, so 10 becomes 10.0, and an exponent is written out, so
    // 2,5E+1 becomes 25.0. 3e38 fits a single and appears with all the digits of the nearest one;
    // 1e39 is beyond its range. Hexadecimal is refused here, although the integer parameter
    // accepts it.
    const std::vector<Caso> casos = {
        {"1,5", "1.5"},      {"1e3", "1000.0"},  {"2,5E+1", "25.0"},
        {"1.5e-2", "0.015"}, {"10", "10.0"},     {"-0,25", "-0.25"},
        {"0,0", "0.0"},      {"+3", "3.0"},      {"3e38", "300000000549775575777803994281145270272.0"},
        {"0x10", nullptr},   {"$10", nullptr},   {"1e39", nullptr},
        {"inf", nullptr},    {"nan", nullptr},   {"1e", nullptr},
        {"abc", nullptr},    {"1,5,0", nullptr},
    };
    // The table runs twice, once on the parameter p of Cfg and once on the input b of Soma, so
    // both ways to a Float value are held to the same rules.
    for (const bool entrada : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.valor) + (entrada ? " input" : " parameter"));
            const QString valor = QString::fromLatin1(c.valor);
            float lido = 0;
            // Asks the dialog's own reader first: it must accept and refuse the same texts as the
            // compiler. The value it reads is compared further down.
            EXPECT_EQ(TryStrToFloatQualquerSeparador(valor, lido), c.operando != nullptr);
            Diagrama* d = NovoDiagrama(QStringLiteral("R%1").arg(projeto->GetNumDiagramas()));
            BlocoProjetoExe* b = Inserir(d, entrada ? "Soma" : "Cfg");
            if (entrada)
                b->SetVarDefault(*b->GetProjeto()->Licenciar(Ato::Editar), "b", valor);
            else
                b->SetParamDefault(*b->GetProjeto()->Licenciar(Ato::Editar), "p", valor);
            const Saida s = Compilar(d);
            if (!c.operando) {
                EXPECT_FALSE(s.ok);
                continue;
            }
            ASSERT_TRUE(s.ok) << s.erro.toStdString();
            EXPECT_TRUE(s.codigo.contains(QStringLiteral("load ") + QString::fromLatin1(c.operando)))
                << s.Texto().toStdString();
            // The equality is exact on purpose: the text written must give the very single that
            // the dialog read, not one close to it.
            EXPECT_EQ(std::stof(c.operando), lido);
            const Resultado r = teste::Compilar(ParaLinhas(s.codigo));
            EXPECT_TRUE(r.imagem) << Erros(r);
        }
    }
}

// Names and definitions that cannot become assembler text fail the diagram with a reason.
TEST_F(CompiladorGraficoTest, NamesAndDefinitionsThatCannotBeCompiled) {
    Definir("Soma-2", {{"s", tvS32, tvbInterna}});
    Definir("Acento", {{"sa\u00EDda", tvS32, tvbInterna}});
    Definir("Ok", {{"s", tvS32, tvbInterna}});
    Definir("Dyn", {{"s", tvS32, tvbInterna}, {"h", tvDynArray, tvbConfiguracao, "", 0}});
    Carregar();
    // erro is a function of the instance id because the expected names contain the id, which is
    // known only after the block is inserted.
    struct Caso {
        const char* diagrama;
        const char* bloco;
        std::function<QString(int)> erro;
    };
    // The failing name differs from case to case: the instance, one of its variables, or the
    // diagram's label. "Sala-1" is refused over its init label even though Ok has no init routine.
    // Dyn fails because h keeps size 0 until an instance sets one.
    const std::vector<Caso> casos = {
        {"D1", "Soma-2",
         [](int id) { return TextoF(textos::kNomeInvalidoCodigo, {QStringLiteral("Soma-2_%1").arg(id)}); }},
        {"D3", "Acento",
         [](int id) {
             return TextoF(textos::kNomeInvalidoCodigo, {QStringLiteral("Acento_%1_sa\u00EDda").arg(id)});
         }},
        {"D4", "Dyn", // a dynamic array whose size the instance never got
         [](int) {
             return TextoF(textos::kDefinicaoInvalidaBloco, {"h", "Dyn"});
         }},
        {"Sala-1", "Ok", [](int) { return TextoF(textos::kNomeInvalidoCodigo, {"Sala-1_dgrinit"}); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bloco);
        Diagrama* d = NovoDiagrama(QString::fromLatin1(c.diagrama));
        // The id is read before compiling, so that the expected message can be built from it.
        const int id = Inserir(d, QString::fromLatin1(c.bloco))->GetId();
        const Saida s = Compilar(d);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.erro, c.erro(id));
    }
    // The library answers for no block of the diagram.
    Biblioteca vazia(tmp.path() + "/Nenhuma");
    // The block is inserted from the loaded library and then compiled against the empty one, as if
    // its file had gone since.
    Diagrama* d = NovoDiagrama("D5");
    Inserir(d, "Ok");
    const Saida s = Compilar(d, &vazia);
    EXPECT_FALSE(s.ok);
    // The message gives the block's address in the library, as there is no definition to take a
    // name from, and no partial code is left behind.
    EXPECT_EQ(s.erro, TextoF(textos::kBlocoNoEnderecoNaoEncontrado, {"A\\Ok.bin"}));
    EXPECT_TRUE(s.codigo.isEmpty());
}
