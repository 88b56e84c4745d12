// Every mnemonic and operand form with the bytes it writes into the program memory.

#include <gtest/gtest.h>

#include <array>

#include "Compilar.h"

using namespace teste;

namespace {

// Holds tables of sources with the exact bytes they must give, one table for each family of
// operand forms. Verificar compiles each row and compares only the program memory, where address
// fields are zero because the linker fills them. The last test therefore reads the reference table
// through Referencias, to check where those fields are and how they are to be filled.
struct Caso {
    Linhas fonte;
    const char* bytes; // hex of the program memory
};

// Joins the lines of a source with bars only to name the row in a failure message, as many rows
// differ just in a declaration ahead of the instruction.
void Verificar(const std::vector<Caso>& casos) {
    for (const auto& c : casos) {
        std::string fonte;
        for (const auto& l : c.fonte)
            fonte += l + " | ";
        EXPECT_EQ(Hex(Pmem(c.fonte)), c.bytes) << fonte;
    }
}

TEST(Instrucoes, WithoutOperand) {
    // Besides the opcodes, the last rows cover letter case, a comment with no space before it, a
    // label on the same line and a carriage return left at the end of a line.
    Verificar({
        {{"add"}, "E0"},
        {{"addf"}, "E1"},
        {{"and"}, "EE"},
        {{"break"}, "FA"},
        {{"dec"}, "ED"},
        {{"di"}, "F8"},
        {{"div"}, "E6"},
        {{"divf"}, "E7"},
        {{"ei"}, "F9"},
        {{"inc"}, "EC"},
        {{"mod"}, "E8"},
        {{"mul"}, "E4"},
        {{"mulf"}, "E5"},
        {{"neg"}, "EA"},
        {{"negf"}, "EB"},
        {{"nop"}, "FF"},
        {{"not"}, "F1"},
        {{"or"}, "EF"},
        {{"powf"}, "E9"},
        {{"ret"}, "F5"},
        {{"sub"}, "E2"},
        {{"subf"}, "E3"},
        {{"swap"}, "F6"},
        {{"tobool"}, "F4"},
        {{"tofloat"}, "F2"},
        {{"toint"}, "F3"},
        {{"xor"}, "F0"},
        {{"geti"}, "FB"},
        {{"ADD"}, "E0"},
        {{"  Nop // c"}, "FF"},
        {{"nop//x"}, "FF"},
        {{"l: nop"}, "FF"},
        {{"nop", "add"}, "FF E0"},
        {{"nop\r", "add\r"}, "FF E0"},
    });
}

TEST(Instrucoes, JumpsAndCalls) {
    // A plain jump or call equals the always form. The condition is added to the opcode, 8 for
    // false and 12 for true, so jump gives 41, 49 and 4D. jumpi has no address field and takes a
    // single byte.
    Verificar({
        {{"l:", "jump l"}, "41 00 00"},
        {{"l:", "jump always l"}, "41 00 00"},
        {{"l:", "jump false l"}, "49 00 00"},
        {{"l:", "jump true l"}, "4D 00 00"},
        {{"l:", "call l"}, "51 00 00"},
        {{"l:", "call always l"}, "51 00 00"},
        {{"l:", "call false l"}, "59 00 00"},
        {{"f:", "call true f"}, "5D 00 00"},
        {{"jump fwd", "fwd: nop"}, "41 00 00 FF"},
        {{"jumpi"}, "30"},
        {{"jumpi always"}, "30"},
        {{"jumpi false"}, "32"},
        {{"jumpi true"}, "33"},
    });
}

TEST(Instrucoes, CountedForms) {
    // Small counts are part of the opcode, larger ones go in a second byte that starts again from
    // zero. cframe, drop and dup count from 1: 7 gives 9E, 8 gives 9F 00, and 263 gives 9F FF, the
    // last that fits. retf, get and save count from 0, so their second byte starts at 7 and ends
    // at 262.
    Verificar({
        {{"cframe"}, "98"},
        {{"cframe 2"}, "99"},
        {{"cframe 7"}, "9E"},
        {{"cframe 8"}, "9F 00"},
        {{"cframe 263"}, "9F FF"},
        {{"drop"}, "C8"},
        {{"drop 3"}, "CA"},
        {{"drop 263"}, "CF FF"},
        {{"dup"}, "C0"},
        {{"dup 8"}, "C7 00"},
        {{"dup 0x2"}, "C1"},
        {{".define n 4", "dup n"}, "C3"},
        {{"retf"}, "90"},
        {{"retf 6"}, "96"},
        {{"retf 7"}, "97 00"},
        {{"retf 262"}, "97 FF"},
        {{"get 3"}, "8B"},
        {{"get 0"}, "88"},
        {{"get this"}, "88"},
        {{"get 262"}, "8F FF"},
        {{"save 0"}, "D8"},
        {{"save this"}, "D8"},
        {{"save 9"}, "DF 02"},
        {{".attr param p 10", "get p"}, "8F 03"},
        {{".attr param p 2", "save P"}, "DA"},
        {{".attr param p 262", "save p"}, "DF FF"},
    });
}

TEST(Instrucoes, TypedAndSmallOperandForms) {
    // The type sits in the low three bits: bit 0, u8 1, u16 2, any 32-bit type 3, s8 5, s16 6, and
    // array the same as bit. Added to 60, 68 or 78 it gives loadi, loadpi or storei. A shift of 1
    // to 8 is stored less one, so shiftl 8 is B7.
    Verificar({
        {{"loadi bit"}, "60"},   {{"loadi u8"}, "61"},     {{"loadi u16"}, "62"},   {{"loadi u32"}, "63"},
        {{"loadi s32"}, "63"},   {{"loadi float"}, "63"},  {{"loadi s8"}, "65"},    {{"loadi s16"}, "66"},
        {{"loadi array"}, "60"}, {{"loadpi array"}, "68"}, {{"loadpi u16"}, "6A"},  {{"storei float"}, "7B"},
        {{"storei s8"}, "7D"},   {{"shiftl"}, "B0"},       {{"shiftl 8"}, "B7"},    {{"shiftr"}, "B8"},
        {{"shiftr 8"}, "BF"},    {{"shiftr 3"}, "BA"},     {{"test eq"}, "A0"},     {{"test neq"}, "A1"},
        {{"test gt"}, "A2"},     {{"test gte"}, "A3"},     {{"test lt"}, "A4"},     {{"test lte"}, "A5"},
        {{"test z"}, "A6"},      {{"test nz"}, "A7"},      {{"testf eq"}, "A8"},    {{"testf nz"}, "AF"},
        {{"trap 0"}, "F7 00"},   {{"trap 3"}, "F7 03"},    {{"trap 254"}, "F7 FE"},
    });
}

TEST(Instrucoes, LoadImmediate) {
    // The shortest form is chosen: D0 to D3 carry one to four bytes with zeros above them, D4 to
    // D7 the same with ones above. So -129, which is FFFFFF7F, needs only 7F. Real numbers go by
    // their bit pattern: -1.0 is BF800000, whose top byte is not FF, and takes four bytes.
    Verificar({
        {{"load 0"}, "D0 00"},
        {{"load 255"}, "D0 FF"},
        {{"load 256"}, "D1 01 00"},
        {{"load 65535"}, "D1 FF FF"},
        {{"load 65536"}, "D2 01 00 00"},
        {{"load 16777216"}, "D3 01 00 00 00"},
        {{"load 2147483647"}, "D3 7F FF FF FF"},
        {{"load -1"}, "D4 FF"},
        {{"load -128"}, "D4 80"},
        {{"load -129"}, "D4 7F"},
        {{"load -256"}, "D4 00"},
        {{"load -2147483648"}, "D7 80 00 00 00"},
        {{"load 4294967295"}, "D4 FF"},
        {{"load 0x12345"}, "D2 01 23 45"},
        {{"load 0xFFFFFFFF"}, "D4 FF"},
        {{"load 1.0"}, "D3 3F 80 00 00"},
        {{"load -1.0"}, "D7 BF 80 00 00"},
        {{"load 0.0"}, "D0 00"},
        {{"load true"}, "D4 FF"},
        {{"load false"}, "D0 00"},
        {{".define k 300", "load k"}, "D1 01 2C"},
        {{".define r 1.5", "load r"}, "D3 3F C0 00 00"},
        {{".define t true", "load t"}, "D4 FF"},
    });
}

TEST(Instrucoes, LoadAndStoreOperands) {
    // The opcode is 01 for load or 21 for store plus four times the type number, so an s16 load is
    // 01 + 24 = 19 in hex. A type written in the instruction wins over the declared one. An
    // attribute offset is taken as unsigned: 4294967295 takes four bytes here, though a plain load
    // of that number takes one.
    Verificar({
        {{".var x u8", "load &x"}, "D1 00 00"},
        {{"f:", "load &f"}, "D1 00 00"},
        {{"load &later", "later:"}, "D1 00 00"},
        {{".var b bit", "load [b]"}, "01 00 00"},
        {{".var x u8", "load [x]"}, "05 00 00"},
        {{".var x u16", "load [x]"}, "09 00 00"},
        {{".var x u32", "load [x]"}, "0D 00 00"},
        {{".var x s32", "load [x]"}, "0D 00 00"},
        {{".var x float", "load [x]"}, "0D 00 00"},
        {{".var x s8", "load [x]"}, "15 00 00"},
        {{".var x s16", "load [x]"}, "19 00 00"},
        {{".var x array(4)", "load [x]"}, "01 00 00"},
        {{".import var x array(4)", "load [x]"}, "01 00 00"},
        {{".var x u16", "load s8 [x]"}, "15 00 00"},
        {{".var x u16", "load float[ x ]"}, "0D 00 00"},
        {{".var b bit", "store [b]"}, "21 00 00"},
        {{".var x u8", "store [x]"}, "25 00 00"},
        {{".var x u16", "store [x]"}, "29 00 00"},
        {{".var x float", "store [x]"}, "2D 00 00"},
        {{".var x s8", "store [x]"}, "35 00 00"},
        {{".var x s16", "store [x]"}, "39 00 00"},
        {{".var x array(2)", "store [x]"}, "21 00 00"},
        {{".var x u8", "store u32 [x]"}, "2D 00 00"},
        {{".attr var a u32 2", "load this[a]"}, "73 02"},
        {{".attr var a u32 2", "load u8 this[a]"}, "71 02"},
        {{".attr var a s16 255", "load this [a]"}, "76 FF"},
        {{".attr var a array 7", "load this[a]"}, "70 07"},
        {{".attr var a u32 2", "store this[a]"}, "83 02"},
        {{".attr var a u32 2", "store s16 this[a]"}, "86 02"},
        {{".attr var a u8 300", "load offset[a]"}, "D1 01 2C"},
        {{".attr var a u8 0", "load offset[a]"}, "D0 00"},
        {{".attr param p 5", "load offset[p]"}, "D0 05"},
        {{".attr param p 4294967295", "load offset[p]"}, "D3 FF FF FF FF"},
    });
}

// Reference records of "reftbl" as (position, width, fixed, mode, addend).
std::vector<std::array<std::uint32_t, 5>> Referencias(const Bytes& imagem) {
    std::vector<std::array<std::uint32_t, 5>> r;
    const auto s = SecaoPorNome(imagem, "reftbl");
    // Steps through whole 12-byte records and leaves out byte 7, which is not part of the tuple. A
    // missing section has no data and gives an empty list.
    for (std::size_t i = 0; i + 12 <= s.dados.size(); i += 12)
        r.push_back({fluxo::LerU32BE(&s.dados[i]), s.dados[i + 4], s.dados[i + 5], s.dados[i + 6],
                     fluxo::LerU32BE(&s.dados[i + 8])});
    return r;
}

TEST(Instrucoes, AddressFieldsAreLeftToTheLinkerAsReferences) {
    using R = std::vector<std::array<std::uint32_t, 5>>;
    struct CasoRef {
        Linhas fonte;
        R refs;
    };
    // The position is that of the field, one past the opcode: after a nop the jump is at 1 and its
    // field at 2. Labels have mode 1 in jumps and calls but 2 when their address is loaded, and
    // variables have 0. Fields in code are not fixed in width, unlike those of .dd.
    const CasoRef casos[] = {
        {{"loop:", "nop", "jump loop"}, R{{2, 2, 0, 1, 0}}},
        {{"call f", "f:"}, R{{1, 2, 0, 1, 0}}},
        {{".var x u8", "nop", "load &x"}, R{{2, 2, 0, 0, 0}}},
        {{"f:", "load &f"}, R{{1, 2, 0, 2, 0}}},
        {{".var x u16", "load [x]", "store [x]"}, R{{1, 2, 0, 0, 0}, {4, 2, 0, 0, 0}}},
    };
    for (const auto& c : casos) {
        auto r = Compilar(c.fonte);
        // Stops before the image is read, since a failed compilation has none.
        ASSERT_TRUE(r.imagem) << c.fonte.back();
        EXPECT_EQ(Referencias(*r.imagem), c.refs) << c.fonte.back();
    }
}

} // namespace
