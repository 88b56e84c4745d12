// Modbus frames byte for byte, the CRC, and what a reply must be before it is used.

#include "ModbusQuadro.h"

#include <DataFixa.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using modbus::Bytes;
using modbus::Veredito;
using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(ModbusQuadroTest, Crc16Modbus) {
    // "123456789" is the customary check input for CRC algorithms, and 0x4B37 is the known result
    // for the Modbus variant, so this pins polynomial, start value and bit order together.
    const char* verificacao = "123456789";
    EXPECT_EQ(modbus::Crc16(reinterpret_cast<const std::uint8_t*>(verificacao), 9), 0x4B37);
    Bytes q = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
    modbus::AnexarCrc(q);
    EXPECT_THAT(q, ElementsAre(0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD)); // low byte first
    EXPECT_EQ(modbus::Crc16(q.data(), q.size()), 0);                             // a whole frame gives 0
    EXPECT_TRUE(modbus::CrcValido(q.data(), q.size()));
    // One flipped bit in the data, with the appended CRC left as it was, has to be noticed.
    q[3] ^= 0x01;
    EXPECT_FALSE(modbus::CrcValido(q.data(), q.size()));
}

TEST(ModbusQuadroTest, QuadrosDoPedidoVM) {
    const std::uint8_t readId[] = {0x00};
    const Bytes corpo = modbus::CorpoVM(1, readId, 1);
    // The header goes high byte first: identifier 0x1234, protocol 0, then length 6, which is the
    // four body bytes plus the two CRC bytes. The TCP frame below has no CRC, so the same body
    // size gives length 4.
    EXPECT_THAT(modbus::QuadroUdp(0x1234, corpo),
                ElementsAre(0x12, 0x34, 0x00, 0x00, 0x00, 0x06, 0x01, 0x6A, 0x01, 0x00, 0x20, 0x54));
    EXPECT_THAT(modbus::QuadroTcp(0x1234, modbus::CorpoVM(7, readId, 1)),
                ElementsAre(0x12, 0x34, 0x00, 0x00, 0x00, 0x04, 0x07, 0x6A, 0x01, 0x00));
    EXPECT_THAT(modbus::QuadroRtu(corpo), ElementsAre(0x01, 0x6A, 0x01, 0x00, 0x20, 0x54));

    // The largest VM request: a 261-byte datagram with length 255, a 259-byte TCP frame with 253.
    const Bytes grande(250, 0x33);
    // The body is 3 + 250 = 253 bytes. UDP adds a 6-byte header and 2 CRC bytes (261), TCP the
    // header alone (259). The UDP length field reaches 0xFF, so its high byte is still zero.
    const Bytes udp = modbus::QuadroUdp(0xFFFF, modbus::CorpoVM(1, grande.data(), grande.size()));
    ASSERT_EQ(udp.size(), 261u);
    EXPECT_THAT(Bytes(udp.begin(), udp.begin() + 9),
                ElementsAre(0xFF, 0xFF, 0, 0, 0x00, 0xFF, 0x01, 0x6A, 0xFA));
    // The CRC covers the body only, so the check starts after the six header bytes.
    EXPECT_TRUE(modbus::CrcValido(udp.data() + 6, udp.size() - 6));
    const Bytes tcp = modbus::QuadroTcp(1, modbus::CorpoVM(9, grande.data(), grande.size()));
    ASSERT_EQ(tcp.size(), 259u);
    EXPECT_THAT(Bytes(tcp.begin(), tcp.begin() + 9), ElementsAre(0, 1, 0, 0, 0x00, 0xFD, 0x09, 0x6A, 0xFA));
}

TEST(ModbusQuadroTest, RelogioEmRegistros) {
    const std::tm quando = teste::DataFixa();
    std::uint16_t v[modbus::kRegistrosRelogio];
    // The year is written in full, 2024 = 0x07E8 in the frame below, where the seven registers
    // take 14 (0x0E) data bytes and the guard value closes them as 0x4B, 0x59.
    modbus::RegistrosRelogio(quando, v);
    EXPECT_THAT(v, ElementsAre(5, 3, 2024, 14, 7, 9, modbus::kGuardaRelogio));
    EXPECT_THAT(modbus::QuadroRtu(modbus::CorpoEscreverRegistros(1, 20600, v, 7)),
                ElementsAre(0x01, 0x10, 0x50, 0x78, 0x00, 0x07, 0x0E, 0x00, 0x05, 0x00, 0x03, 0x07, 0xE8,
                            0x00, 0x0E, 0x00, 0x07, 0x00, 0x09, 0x4B, 0x59, 0x2C, 0x8D));

    // Here the year shrinks to two digits, 24, and the seconds (9) do not appear. The block number
    // 0x0102 and the following argument each take two bytes, high byte first.
    EXPECT_THAT(modbus::CorpoBloco(1, 100, 0x0102, 0, quando),
                ElementsAre(1, 100, 0x01, 0x02, 0, 0, 5, 3, 24, 14, 7, 1));
    // Function 101 takes the same date argument, but none of its values reach the body; the
    // argument 3 becomes the bytes 0, 3.
    EXPECT_THAT(modbus::CorpoBloco(1, 101, 0x0102, 3, quando),
                ElementsAre(1, 101, 0x01, 0x02, 0, 3, 0, 0, 0, 0, 0, 1, 0));
    EXPECT_THAT(modbus::CorpoLerRegistros(1, 3, 20600, 125), ElementsAre(1, 3, 0x50, 0x78, 0, 125));
    // The function code 6 comes from the method itself; the arguments give only unit, register and
    // value.
    EXPECT_THAT(modbus::CorpoEscreverRegistro(1, 5, 0xBEEF), ElementsAre(1, 6, 0, 5, 0xBE, 0xEF));
    EXPECT_THAT(modbus::CorpoIdentificacao(1), ElementsAre(1, 43, 14, 1, 0));
}

namespace {

// Builds a reply body as unit, function 106, length byte and data. The length is cut to one byte,
// so data must stay within 255 bytes for the body to be consistent.
Bytes RespostaVM(std::uint8_t unidade, const Bytes& vm) {
    // Sized once and filled in place: GCC's optimiser takes a growing vector's copy for one past its end.
    Bytes c(3 + vm.size());
    c[0] = unidade;
    c[1] = 106;
    c[2] = static_cast<std::uint8_t>(vm.size());
    std::copy(vm.begin(), vm.end(), c.begin() + 3);
    return c;
}

} // namespace

// Each datagram is judged against transaction 0x1234 and function 106. A datagram too short for a
// header is Alheio even when its identifier matches, while a complete header with too little
// behind it is Corrompido. The VM length byte must match the data exactly, neither 9 nor 1 for two
// bytes. An exception reply carries the function with its high bit set, 0x6A | 0x80 = 0xEA, and
// exactly one code byte.
TEST(ModbusQuadroTest, RespostasUdp) {
    const Bytes certo = RespostaVM(1, {0x0D, 0x00, 0x01});
    struct {
        const char* nome;
        Bytes datagrama;
        Veredito esperado;
    } casos[] = {
        {"the reply", modbus::QuadroUdp(0x1234, certo), Veredito::Aceito},
        {"another transaction", modbus::QuadroUdp(0x1233, certo), Veredito::Alheio},
        // Only the identifier says whose reply it is: the rest of the header, the unit and the
        // CRC as the controller wrote them.
        {"bad CRC",
         [&] {
             Bytes d = modbus::QuadroUdp(0x1234, certo);
             d.back() ^= 1;
             return d;
         }(),
         Veredito::Aceito},
        {"length field one too many",
         [&] {
             Bytes d = modbus::QuadroUdp(0x1234, certo);
             // The true length is 8, six body bytes plus the CRC, so the field now says 9.
             ++d[5];
             return d;
         }(),
         Veredito::Aceito},
        {"length field zero, protocol 7",
         [&] {
             Bytes d = modbus::QuadroUdp(0x1234, certo);
             d[3] = 7;
             d[4] = d[5] = 0;
             return d;
         }(),
         Veredito::Aceito},
        {"another unit", modbus::QuadroUdp(0x1234, RespostaVM(0x21, {0x0D, 0x00, 0x01})), Veredito::Aceito},
        {"length byte beyond the data", modbus::QuadroUdp(0x1234, {1, 106, 9, 0x0D, 0x00}),
         Veredito::Corrompido},
        {"length byte short of the data", modbus::QuadroUdp(0x1234, {1, 106, 1, 0x0D, 0x00}),
         Veredito::Corrompido},
        {"another function", modbus::QuadroUdp(0x1234, {1, 3, 2, 0, 0}), Veredito::Alheio},
        {"exception reply", modbus::QuadroUdp(0x1234, {1, 0xEA, 4}), Veredito::Aceito},
        {"exception reply with a tail", modbus::QuadroUdp(0x1234, {1, 0xEA, 4, 0}), Veredito::Corrompido},
        {"header only", {0x12, 0x34, 0, 0, 0, 0}, Veredito::Corrompido},
        {"header and one byte", {0x12, 0x34, 0, 0, 0, 3, 1}, Veredito::Corrompido},
        {"shorter than a header", {0x12, 0x34, 0, 0, 0}, Veredito::Alheio},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The marker byte shows whether a refused reply wrote to the output; an empty vector could
        // not tell a clear from no change.
        Bytes corpo = {0xEE};
        const Veredito v = modbus::ConferirUdp(c.datagrama.data(), c.datagrama.size(), 0x1234, 106, corpo);
        EXPECT_EQ(v, c.esperado);
        if (v != Veredito::Aceito) {
            EXPECT_THAT(corpo, ElementsAre(0xEE)); // nothing taken from a refused reply
        }
    }
    Bytes corpo;
    Bytes d = modbus::QuadroUdp(7, certo);
    // The field now claims 64 bytes, yet the body comes out as six: it is cut from the datagram's
    // real size, 14 - 6 header - 2 CRC.
    d[5] = 0x40;
    d.back() ^= 0xFF;
    ASSERT_EQ(modbus::ConferirUdp(d.data(), d.size(), 7, 106, corpo), Veredito::Aceito);
    EXPECT_THAT(corpo, ElementsAre(1, 106, 3, 0x0D, 0x00, 0x01));
    // The qualified RespostaVM is the reverse of the helper above: it drops unit, function and
    // length byte and returns the data.
    EXPECT_THAT(modbus::RespostaVM(corpo), ElementsAre(0x0D, 0x00, 0x01));
}

// Unlike UDP, a serial frame has no identifier, so the unit and the CRC decide: a reply from slave
// 6 is Alheio when 5 was asked, and a wrong CRC is Corrompido.
TEST(ModbusQuadroTest, RespostasRtuETcp) {
    const Bytes certo = RespostaVM(5, {0x01, 0x00});
    struct {
        const char* nome;
        Bytes quadro;
        Veredito esperado;
    } casos[] = {
        {"the reply", modbus::QuadroRtu(certo), Veredito::Aceito},
        {"another slave", modbus::QuadroRtu(RespostaVM(6, {0x01, 0x00})), Veredito::Alheio},
        {"another function", modbus::QuadroRtu({5, 16, 0x50, 0x78, 0, 7}), Veredito::Alheio},
        {"bad CRC",
         [&] {
             Bytes q = modbus::QuadroRtu(certo);
             // Changes the first data byte and leaves unit, function and length intact, so only
             // the CRC can give the frame away.
             q[3] ^= 0x10;
             return q;
         }(),
         Veredito::Corrompido},
        {"length byte beyond the frame", modbus::QuadroRtu({5, 106, 200, 1, 0}), Veredito::Corrompido},
        {"two bytes", {5, 106}, Veredito::Corrompido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Bytes corpo;
        EXPECT_EQ(modbus::ConferirRtu(c.quadro.data(), c.quadro.size(), 5, 106, corpo), c.esperado);
    }
    // TCP carries no CRC: the body alone is checked.
    EXPECT_EQ(modbus::ConferirCorpo(certo.data(), certo.size(), 106), Veredito::Aceito);
    // The length byte still says 2 but one data byte is left.
    EXPECT_EQ(modbus::ConferirCorpo(certo.data(), certo.size() - 1, 106), Veredito::Corrompido);
    // A write reply has no length byte, just the first register (0x5078 = 20600) and the count, so
    // its shape is judged by function 16. Checked against 106, the same bytes are Alheio, not
    // Corrompido.
    const Bytes escrita = {5, 16, 0x50, 0x78, 0, 7};
    EXPECT_EQ(modbus::ConferirCorpo(escrita.data(), escrita.size(), 16), Veredito::Aceito);
    EXPECT_EQ(modbus::ConferirCorpo(escrita.data(), escrita.size(), 106), Veredito::Alheio);
}

TEST(ModbusQuadroTest, TextoIPv4) {
    // The highest byte comes first: 0xC0 = 192, 0xA8 = 168, 0x0A = 10, 0x01 = 1.
    EXPECT_EQ(modbus::TextoIPv4(0xC0A80A01), "192.168.10.1");
    EXPECT_EQ(modbus::TextoIPv4(0), "0.0.0.0");
}
