/*
 * Checks how a block's lists of variables, parameters, configurations and accumulators turn into
 * numbered frame slots, and that assembled code agrees with those numbers. The first test compares
 * the slot order, the base and the lookup by name with a table of small definitions. The other two
 * feed numbers taken from the frame into assembly source and compare the resulting pmem bytes, so
 * a change in slot numbering shows up as different machine code.
 */
#include <functional>

#include <gtest/gtest.h>

#include "ListasBloco.h"
#include "Montagem.h"
#include "QuadroBloco.h"

using namespace teste;

namespace {

// The tests fill the lists first and call Quadro() afterwards, since the frame is built from what
// the lists hold at that call.
struct Definicao {
    ListaVarsBloco vars;
    ListaParamsBloco params;
    ListaConfigsBloco configs;
    ListaAcumuladoresBloco acumuladores;
    QuadroBloco Quadro() const { return QuadroBloco(vars, params, configs, acumuladores); }
};

// The frame's slots as "base", "vazio" or the variable's name.
std::vector<std::string> Nomes(const QuadroBloco& q) {
    // The slot type is tested before var is touched: var is dereferenced only for slots that are
    // neither base nor empty.
    std::vector<std::string> r;
    for (const auto& s : q.GetSlots())
        r.push_back(s.tipo == QuadroBloco::kBase    ? "base"
                    : s.tipo == QuadroBloco::kVazio ? "vazio"
                                                    : s.var->nome.toStdString());
    return r;
}

} // namespace

// Slot 0 is the base whenever the block keeps data, whatever its size; inputs, then parameters.
TEST(QuadroBloco, SlotsByTheOneBaseRule) {
    struct Caso {
        const char* nome;
        std::function<void(Definicao&)> montar;
        // The position in this list is the expected slot number.
        std::vector<std::string> esperado;
        // Name of the variable GetBase() must return, or nullptr when the block has no base.
        const char* base;
    };
    const std::vector<Caso> casos = {
        {"nothing at all", [](Definicao&) {}, {"vazio"}, nullptr},
        {"inputs and parameters only",
         [](Definicao& d) {
             d.vars.AddVar("a", tvS32, tvbEntrada, "0", -1, "");
             d.params.AddParam("k", tvFloat, "", "", "1,0");
         },
         {"a", "k"},
         nullptr},
        {"internal variable after the inputs",
         [](Definicao& d) {
             d.vars.AddVar("sp", tvFloat, tvbEntrada, "", -1, "");
             // Declared between the two inputs, yet it takes no slot of its own: it only brings in
             // the base, giving base 0, sp 1, pv 2, kp 3.
             d.vars.AddVar("erro", tvFloat, tvbInterna, "", -1, "");
             d.vars.AddVar("pv", tvFloat, tvbEntrada, "", -1, "");
             d.params.AddParam("kp", tvFloat, "", "", "");
         },
         {"base", "sp", "pv", "kp"},
         "erro"},
        {"only a dynamic array of no defined size",
         [](Definicao& d) {
             d.vars.AddVar("buf", tvDynArray, tvbInterna, "", 0, "");
             d.vars.AddVar("x", tvU8, tvbEntrada, "", -1, "");
         },
         {"base", "x"},
         "buf"},
        {"only a configuration",
         [](Definicao& d) {
             d.configs.AddConfig("modo", tvU8, "", "", "0", -1, "");
             d.vars.AddVar("x", tvU8, tvbEntrada, "", -1, "");
         },
         {"base", "x"},
         "modo"},
        {"only an accumulator",
         [](Definicao& d) { d.acumuladores.AddAcumulador("n", tvU32, -1); },
         {"base"},
         "n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Definicao d;
        c.montar(d);
        const QuadroBloco q = d.Quadro();
        EXPECT_EQ(Nomes(q), c.esperado);
        EXPECT_EQ(q.GetNumSlots(), static_cast<int>(c.esperado.size()));
        // TemBase is not given the parameters, so they cannot call for a base; the row with only
        // "a" and "k" expects false.
        EXPECT_EQ(QuadroBloco::TemBase(d.vars, d.configs, d.acumuladores), c.base != nullptr);
        // "-" stands for no base on both sides, so a mismatch prints as text and a null pointer is
        // never read.
        EXPECT_EQ(q.GetBase() ? q.GetBase()->nome.toStdString() : std::string("-"), c.base ? c.base : "-");
        for (std::size_t i = 0; i < c.esperado.size(); ++i)
            if (c.esperado[i] != "base" && c.esperado[i] != "vazio") {
                EXPECT_EQ(q.GetSlot(QString::fromStdString(c.esperado[i])), static_cast<int>(i));
            }
    }
}

// The block numbers its parameter attributes by the frame and reads each slot where the call puts it.
TEST(QuadroBloco, BlockSideReadsTheSlotsTheCallLoads) {
    Definicao d;
    d.vars.AddVar("sp", tvFloat, tvbEntrada, "", -1, "");
    d.vars.AddVar("pv", tvFloat, tvbEntrada, "", -1, "");
    d.vars.AddVar("erro", tvFloat, tvbInterna, "", -1, "");
    d.params.AddParam("kp", tvFloat, "", "", "");
    const QuadroBloco q = d.Quadro();
    QStringList fonte;
    // Yields sp 1, pv 2 and kp 3, because slot 0 goes to the base that "erro" requires.
    for (const char* n : {"sp", "pv", "kp"})
        fonte << QStringLiteral(".attr param %1 %2").arg(QLatin1String(n)).arg(q.GetSlot(QLatin1String(n)));
    fonte << "PID_exec:"
          << "get this"
          << "get sp"
          << "get pv"
          << "get kp"
          << "ret"
          << ".export label PID_exec";
    const Resultado r = Compilar(ParaLinhas(fonte));
    ASSERT_TRUE(r.imagem) << Erros(r);
    // The four gets give consecutive bytes, 88 for slot 0 up to 8B for slot 3, and F5 is the ret.
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "88 89 8A 8B F5");
}

// The assembler refuses an empty frame, so the empty block's call carries one unread slot.
TEST(QuadroBloco, AnEmptyFrameWouldNotAssemble) {
    EXPECT_FALSE(Compilar({"cframe 0"}).imagem);
    const ListaVarsBloco vars;
    const ListaParamsBloco params;
    const ListaConfigsBloco configs;
    const ListaAcumuladoresBloco acumuladores;
    const QuadroBloco q(vars, params, configs, acumuladores);
    // Must hold before the count goes into the source below: a count of 0 would produce the
    // "cframe 0" just shown to be refused.
    ASSERT_EQ(q.GetNumSlots(), 1);
    const Resultado r = Compilar({"load 0", "cframe " + std::to_string(q.GetNumSlots()), "ret"});
    ASSERT_TRUE(r.imagem) << Erros(r);
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "D0 00 98 F5");
}
