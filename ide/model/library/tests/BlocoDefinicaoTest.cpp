/*
 * Checks the in-memory definition of a block without files: its lists of variables, parameters and
 * modules, the limit check of a parameter and the search that binds a link to a variable. Items
 * are added through the lists, which hand out pointers to what they hold, so many checks compare
 * identity instead of content. Names are matched with exact case throughout.
 */
#include <gtest/gtest.h>

#include "BlocoLib.h"
#include "ListasBloco.h"

namespace {

TEST(ListaVarsBloco, LookUpsByKind) {
    ListaVarsBloco l;
    l.AddVar("a", tvU8, tvbEntrada, "", -1, "");
    l.AddVar("b", tvU16, tvbInterna, "", -1, "");
    l.AddVar("c", tvFloat, tvbEntrada, "", -1, "");
    l.AddVar("d", tvArray, tvbInterna, "", 10, "");
    // The second argument counts only variables of the asked kind: among internals, b is 0 and d
    // is 1 although they sit at 1 and 3 in the list. Past the last one the result is null.
    EXPECT_EQ(l.GetVarPorTipo(1, 0)->nome, "b");
    EXPECT_EQ(l.GetVarPorTipo(1, 1)->nome, "d");
    EXPECT_EQ(l.GetVarPorTipo(1, 2), nullptr);
    EXPECT_EQ(l.GetNumVarsPorTipo(0), 2);
    EXPECT_EQ(l.GetVar("c")->tipo_var, tvFloat);
    EXPECT_EQ(l.GetVar("C"), nullptr);
}

TEST(ListaVarsBloco, SizeOfAKind) {
    ListaVarsBloco l;
    l.AddVar("u", tvU16, tvbInterna, "", -1, "");
    l.AddVar("f", tvFloat, tvbInterna, "", -1, "");
    l.AddVar("arr", tvArray, tvbInterna, "", 10, "");
    l.AddVar("in", tvS32, tvbEntrada, "", -1, "");
    // U16 takes 2 bytes, Float 4, and the array adds its tam_array of 10. The S32 input belongs to
    // another kind and is left out.
    EXPECT_EQ(l.GetTamanhoVarsPorTipo(1), 2 + 4 + 10);
    EXPECT_EQ(l.GetTamanhoVarsPorTipo(0), 4);
}

TEST(ListaVarsBloco, SortKeepsOrderWithinAKind) {
    ListaVarsBloco l;
    l.AddVar("x", tvU8, tvbInterna, "", -1, "");
    l.AddVar("y", tvU8, tvbEntrada, "", -1, "");
    l.AddVar("z", tvU8, tvbInterna, "", -1, "");
    l.AddVar("w", tvU8, tvbEntrada, "", -1, "");
    l.Ordenar();
    std::vector<QString> nomes;
    for (const VarBloco* v : l.Itens())
        nomes.push_back(v->nome);
    // Inputs (0) come before internals (1). Within a kind the order of adding must survive, y
    // before w and x before z, so the sort has to be stable.
    EXPECT_EQ(nomes, (std::vector<QString>{"y", "w", "x", "z"}));
}

// Removing deletes the item and keeps the order of the rest; an item of another list, or one
// already removed, is left alone.
TEST(ListaVarsBloco, RemovesOnlyItsOwnItems) {
    ListaVarsBloco l, outra;
    for (const char* n : {"a", "b", "c"})
        l.AddVar(n, tvU8, tvbInterna, "", -1, "");
    outra.AddVar("b", tvU8, tvbInterna, "", -1, "");
    // Same name and fields as the b in l, so a refusal proves that items are matched by pointer
    // and not by name.
    EXPECT_FALSE(l.Remover(outra[0]));
    EXPECT_TRUE(l.Remover(l.GetVar("b")));
    EXPECT_FALSE(l.Remover(nullptr));
    ASSERT_EQ(l.Count(), 2u);
    EXPECT_EQ(l[0]->nome, "a");
    EXPECT_EQ(l[1]->nome, "c");
    EXPECT_EQ(outra.Count(), 1u);
}

TEST(ParamBloco, ValorValido) {
    // Both limits are inclusive, and an empty limit leaves that side open. Float texts may use a
    // dot or a comma, so 0,5 meets a minimum of 0.5. For Bit and U8 the texts are not even
    // converted: crossed limits and letters still count as valid.
    const struct {
        std::uint8_t tipo;
        const char* min;
        const char* max;
        const char* valor;
        bool valido;
    } casos[] = {
        {tvS32, "", "100", "100", true},
        {tvS32, "", "100", "101", false},
        {tvS32, "", "100", "-2147483648", true},
        {tvS32, "-5", "", "-6", false},
        {tvFloat, "0.5", "1,5", "1.5", true},
        {tvFloat, "0.5", "1,5", "0,5", true},
        {tvFloat, "0.5", "1,5", "1,6", false},
        {tvFloat, "", "", "-3e38", true},
        {tvBit, "5", "1", "9", true},
        {tvU8, "x", "y", "z", true},
    };
    for (const auto& c : casos) {
        ParamBloco p("p", c.tipo);
        p.SetLimites(c.min, c.max);
        // The type is cast to int because a uint8_t would be printed as a character.
        EXPECT_EQ(p.ValorValido(c.valor), c.valido) << int(c.tipo) << " " << c.valor;
    }
}

TEST(ParamBloco, TextThatIsNoNumberRaises) {
    ParamBloco s32("p", tvS32);
    // The value is converted even when no limit is set, and an S32 takes no fraction.
    EXPECT_THROW(s32.ValorValido("1,5"), ErroConversao);
    ParamBloco f("p", tvFloat);
    // Here the value is fine and the lower limit is at fault; the empty upper limit is not
    // converted.
    f.SetLimites("abc", "");
    EXPECT_THROW(f.ValorValido("1"), ErroConversao);
}

TEST(ParamBloco, ConstructorsFixTheirKinds) {
    ConfigBloco c("c", tvArray, 12, "lista");
    EXPECT_EQ(c.tipo_var_bloco, tvbConfiguracao);
    EXPECT_EQ(c.tam_array, 12);
    EXPECT_EQ(c.debug_as, "lista");
    EXPECT_TRUE(c.min.isEmpty());
    AcumuladorBloco a("a", tvU32, -1);
    EXPECT_EQ(a.tipo_var_bloco, tvbAcumulador);
    ParamBloco p("p", tvU8);
    EXPECT_EQ(p.tipo_var_bloco, tvbParametro);
    // -1 marks a variable that is no array.
    EXPECT_EQ(p.tam_array, -1);
}

TEST(ModuloProjeto, VersionParameter) {
    ListaModulos l;
    ModuloProjeto* m = l.AddModulo("mdbs");
    m->AddParam("version", "3");
    EXPECT_EQ(m->GetVersao(), 3);
    ModuloProjeto* n = l.AddModulo("bacs");
    // Only the exact name "version" sets the version; "Version" is kept as an ordinary pair and
    // the version stays 0.
    n->AddParam("Version", "3");
    EXPECT_EQ(n->GetVersao(), 0);
    EXPECT_EQ(n->GetParam("Version")->valor, "3");
    EXPECT_EQ(n->GetParam("version"), nullptr);
    EXPECT_THROW(n->AddParam("version", "abc"), ErroConversao);
    EXPECT_EQ(n->GetNumParams(), 2); // the pair is kept, as it was appended before the conversion
    EXPECT_EQ(l.GetModulo("bacs"), n);
    EXPECT_EQ(l.GetModulo("BACS"), nullptr);
    n->LimparParams();
    EXPECT_EQ(n->GetNumParams(), 0);
}

TEST(ListaParamsBloco, ExactNames) {
    ListaParamsBloco l;
    // The texts are given in the order minimum, maximum, default.
    l.AddParam("x", tvFloat, "0,0", "10,0", "5,0");
    EXPECT_EQ(l.GetParam("X"), nullptr);
    ASSERT_NE(l.GetParam("x"), nullptr);
    EXPECT_EQ(l.GetParam("x")->max, "10,0");
    EXPECT_EQ(l.GetParam("x")->vdefault, "5,0");
}

TEST(BlocoLib, LinksBindToVariablesThenConfigurationsThenAccumulators) {
    BlocoLib b;
    b.params.AddParam("p", tvU8, "", "", "");
    // The accumulator n is added before the configuration n, so finding the configuration shows
    // that the kind of list decides and not the order of adding.
    b.acumuladores.AddAcumulador("n", tvU32, -1);
    b.configs.AddConfig("n", tvU8, "", "", "", -1, "");
    b.vars.AddVar("v", tvBit, tvbEntrada, "", -1, "");
    b.acumuladores.AddAcumulador("a", tvU32, -1);
    EXPECT_EQ(b.ProcurarVarParaLink("v"), b.vars[0]);
    EXPECT_EQ(b.ProcurarVarParaLink("n"), b.configs[0]);
    EXPECT_EQ(b.ProcurarVarParaLink("a"), b.acumuladores[1]);
    EXPECT_EQ(b.ProcurarVarParaLink("p"), nullptr); // parameters are never bound to links
    EXPECT_EQ(b.ProcurarVarParaLink("V"), nullptr);
}

} // namespace
