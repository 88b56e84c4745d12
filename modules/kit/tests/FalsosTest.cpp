// The fakes behave as the program's objects do where packages rely on it.

#include <gtest/gtest.h>

#include "BlocoFalso.h"
#include "DebugFalso.h"
#include "GlobaisFalsos.h"

// Reading a module value takes the module id exactly and the parameter name in any case; reading a
// default takes the name exactly too.
TEST(Falsos, BlockNamesCompareAsTheProgramCompares) {
    kit::BlocoFalso b("PANICO", 3);
    b.Padrao("panc", "var", "IN").Variavel("IN").ValorModulo("panc", "Location", "x");
    QString v;
    EXPECT_TRUE(b.GetValorParamModulo("panc", "location", v));
    EXPECT_EQ(v, "x");
    EXPECT_FALSE(b.GetValorParamModulo("PANC", "location", v));
    b.SetValorParamModulo("panc", "location", "y"); // exact on writing: a second entry
    // The first matching entry wins, so the older "Location" still answers with x.
    EXPECT_TRUE(b.GetValorParamModulo("panc", "LOCATION", v));
    EXPECT_EQ(v, "x");
    EXPECT_FALSE(b.GetDefaultParamModulo("panc", "VAR", v));
    QString vm = "intocado";
    // A failed lookup leaves the caller's text as it was.
    EXPECT_FALSE(b.GetNomeVar("OUT", vm));
    EXPECT_EQ(vm, "intocado");
    EXPECT_TRUE(b.GetNomeVar("IN", vm));
    EXPECT_EQ(vm, "PANICO_3_IN");
    int n = -1;
    // An unknown array is not an error: its size reads as 0.
    EXPECT_TRUE(b.GetTamanhoArray("A", n));
    EXPECT_EQ(n, 0);
    b.SetTamanhoArray("A", 12);
    b.SetValorParam("P", "1");
    // Values set up through Padrao, Variavel and ValorModulo are not recorded, just those written
    // through the Set calls.
    EXPECT_EQ(b.escritas, QStringList({"panc.location=y", "array A=12", "param P=1"}));
    kit::BlocoFalso outro;
    EXPECT_NE(b.GetBloco(), outro.GetBloco());
}

// The high byte comes first: 0x01020304 stored at 8 reads as 0x0102 when 16 bits are read there.
TEST(Falsos, DebugMemoryIsBigEndianAndFailsWhereAsked) {
    kit::DebugFalso d;
    d.PorFloat(0, 21.5f);
    d.PorU32(8, 0x01020304);
    float f = 0;
    ASSERT_TRUE(d.LerFloat(0, &f));
    EXPECT_EQ(f, 21.5f);
    std::uint16_t w = 0;
    ASSERT_TRUE(d.LerU16(8, &w));
    EXPECT_EQ(w, 0x0102);
    d.falhasLeitura.insert(8);
    std::uint32_t u = 7;
    EXPECT_FALSE(d.LerU32(8, &u));
    EXPECT_EQ(u, 7u);
    d.falhasEscrita.insert(5);
    EXPECT_FALSE(d.EscreverBool(5, true));
    EXPECT_EQ(d.memoria[5], 0);
    EXPECT_TRUE(d.EscreverBool(4, true));
    EXPECT_TRUE(d.EscreverU32(12, 42));
    EXPECT_EQ(d.U32Em(12), 42u);
    EXPECT_EQ(d.escritas, QStringList({"Bool 4=1", "U32 12=42"}));
    // `tentativas` also lists refused writes, `escritas` just those that went in.
    EXPECT_EQ(d.tentativas, QStringList({"Bool 5=1", "Bool 4=1", "U32 12=42"}));
    EXPECT_FALSE(d.LerU8(64, nullptr)); // beyond the memory
}

// Names compare exactly, and the value given at set-up is not recorded as a write.
TEST(Falsos, GlobalsKeepWritesInOrder) {
    kit::GlobaisFalsos g;
    g.Global("lint", "table_id", "4");
    QString v;
    EXPECT_TRUE(g.GetGlobal("lint", "table_id", v));
    EXPECT_EQ(v, "4");
    EXPECT_FALSE(g.GetGlobal("lint", "TABLE_ID", v));
    g.SetGlobal("lint", "table_id", "5");
    EXPECT_EQ(g.GlobalAtual("lint", "table_id"), "5");
    EXPECT_EQ(g.escritas, QStringList{"lint.table_id=5"});
}
