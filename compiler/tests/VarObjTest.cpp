// Conversions between variable types, names and sizes.

#include <gtest/gtest.h>

#include "VarObj.h"

// Checks the static lookups between type codes, names and sizes against tables, then the reference
// list of one variable. The boolean argument picks the column: false for internal names, true for
// user names. Code 10 is the invalid type and also the answer for an unknown name.
TEST(VarObj, NamesOfTypes) {
    struct Caso {
        int tipo;
        const char* interno;
        const char* usuario;
    };
    const Caso casos[] = {
        {0, "Bit", "Bool"},
        {1, "U8", "U8"},
        {2, "S8", "S8"},
        {3, "S16", "S16"},
        {4, "U16", "U16"},
        {5, "U32", "U32"},
        {6, "S32", "Inteiro"},
        {7, "Float", "Real"},
        {8, "Array", "Array"},
        {9, "DynArray", "DynArray"},
        {10, "Inválido", "Inválido"},
        {11, "", ""},
        {255, "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(VarObj::GetNomePorTipo(static_cast<TipoVar>(c.tipo), false), c.interno) << c.tipo;
        EXPECT_EQ(VarObj::GetNomePorTipo(static_cast<TipoVar>(c.tipo), true), c.usuario) << c.tipo;
    }
}

TEST(VarObj, TypesOfNamesInTheSelectedColumnOnly) {
    struct Caso {
        const char* nome;
        int interno;
        int usuario;
    };
    // Letter case is ignored, and a name found only in the other column gives 10: "BOOL" is 10
    // internally but 0 for the user, "bit" the reverse.
    const Caso casos[] = {
        {"bit", 0, 10},       {"BOOL", 10, 0}, {"u8", 1, 1},    {"S8", 2, 2},       {"s16", 3, 3},
        {"U16", 4, 4},        {"u32", 5, 5},   {"s32", 6, 10},  {"Inteiro", 10, 6}, {"float", 7, 10},
        {"REAL", 10, 7},      {"Real", 10, 7}, {"array", 8, 8}, {"DynArray", 9, 9}, {"Inválido", 10, 10},
        {"INVÁLIDO", 10, 10}, {"x", 10, 10},   {"", 10, 10},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(VarObj::GetTipoPorNome(c.nome, false), c.interno) << c.nome;
        EXPECT_EQ(VarObj::GetTipoPorNome(c.nome, true), c.usuario) << c.nome;
    }
}

TEST(VarObj, SizesOfTypes) {
    // Indexed by type code: both array types have size 0, the invalid type gives -1, and code 11,
    // beyond it, gives 0.
    const int esperado[] = {1, 1, 1, 2, 2, 4, 4, 4, 0, 0, -1, 0};
    for (int t = 0; t <= 11; ++t)
        EXPECT_EQ(VarObj::GetTamanhoPorTipo(static_cast<TipoVar>(t)), esperado[t]) << t;
}

TEST(VarObj, ReferencesAreKeptInOrder) {
    VarObj v("x", tvU16, false, 3, 2);
    EXPECT_EQ(v.GetQuantidadeReferencias(), 0u);
    // The fourth argument, 1 here, comes back as modo; the sixth, 7 in the next call, as
    // adicional.
    v.AddReferencia(5, 2, 0, 1, 0, 0);
    v.AddReferencia(9, 4, 1, 0, 0, 7);
    ASSERT_EQ(v.GetQuantidadeReferencias(), 2u);
    EXPECT_EQ(v.GetReferencia(0).posicao, 5u);
    EXPECT_EQ(v.GetReferencia(0).modo, 1);
    EXPECT_EQ(v.GetReferencia(1).adicional, 7u);
    EXPECT_EQ(v.valor, 3u);
    EXPECT_EQ(v.exportado, 0);
}
