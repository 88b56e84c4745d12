// BACnet/IP frames byte for byte, the decoders on malformed input, and the transport's receive
// steps fed datagrams directly (no socket).

#include "KyInterfaceBacnetUdp.h"

#include <BacnetQuadro.h>
#include <DataFixa.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

using bacnet::BacnetAddress;
using bacnet::Bytes;
using testing::ElementsAreArray;

namespace {

Bytes Junto(std::initializer_list<Bytes> partes) {
    Bytes r;
    for (const Bytes& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Runs one encoder on an empty buffer and returns what it appended, so a table row can hold the
// call beside its expected bytes. Only a lambda without captures converts to this function
// pointer.
Bytes Tags(void (*f)(Bytes&)) {
    Bytes v;
    f(v);
    return v;
}

} // namespace

// Checks the tag encoders against literal bytes. An initial byte holds the tag number in its high
// four bits, the context class in bit 3 and the length in the low three: 0x1C is context tag 1
// with 4 bytes. Tag numbers from 15 up put 15 there and the number in the next byte, so context
// tag 20 becomes 0xF9, 0x14. Values 6 and 7 in the low bits mark opening and closing tags.
TEST(BacnetQuadro, TagsComoANorma) {
    struct Caso {
        const char* nome;
        Bytes obtido;
        Bytes esperado;
    };
    const Caso casos[] = {
        {"unsigned 0", Tags([](Bytes& v) { bacnet::TagUnsigned(v, 0, true, 0); }), {0x09, 0x00}},
        {"unsigned 255", Tags([](Bytes& v) { bacnet::TagUnsigned(v, 1, true, 255); }), {0x19, 0xFF}},
        {"unsigned 256", Tags([](Bytes& v) { bacnet::TagUnsigned(v, 0, true, 256); }), {0x0A, 0x01, 0x00}},
        {"unsigned 3 bytes",
         Tags([](Bytes& v) { bacnet::TagUnsigned(v, 0, true, 0x10000); }),
         {0x0B, 0x01, 0x00, 0x00}},
        {"unsigned 4 bytes",
         Tags([](Bytes& v) { bacnet::TagUnsigned(v, 1, true, 0x12345678); }),
         {0x1C, 0x12, 0x34, 0x56, 0x78}},
        {"application unsigned",
         Tags([](Bytes& v) { bacnet::TagUnsigned(v, 2, false, 480); }),
         {0x22, 0x01, 0xE0}},
        {"context tag 20", Tags([](Bytes& v) { bacnet::TagUnsigned(v, 20, true, 1); }), {0xF9, 0x14, 0x01}},
        {"opening and closing 2",
         Tags([](Bytes& v) {
             bacnet::TagAbertura(v, 2);
             bacnet::TagFecho(v, 2);
         }),
         {0x2E, 0x2F}},
        {"opening and closing 20",
         Tags([](Bytes& v) {
             bacnet::TagAbertura(v, 20);
             bacnet::TagFecho(v, 20);
         }),
         {0xFE, 0x14, 0xFF, 0x14}},
        {"octets 4",
         Tags([](Bytes& v) {
             const std::uint8_t d[4] = {1, 2, 3, 4};
             bacnet::Octetos(v, d, 4);
         }),
         {0x64, 1, 2, 3, 4}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.nome;

    // Extended lengths: one byte below 254, then 254 and a u16.
    const Bytes dez(10, 0xAA), trezentos(300, 0xBB), duzentos53(253, 0xCC), duzentos54(254, 0xCC);
    Bytes v;
    // A value of 5 in the low bits says that the length follows: 0x65 is application tag 6 (octet
    // string), then 0x0A for 10 bytes.
    bacnet::Octetos(v, dez.data(), dez.size());
    EXPECT_THAT(Bytes(v.begin(), v.begin() + 2), ElementsAreArray({0x65, 0x0A}));
    v.clear();
    bacnet::Octetos(v, duzentos53.data(), duzentos53.size());
    EXPECT_THAT(Bytes(v.begin(), v.begin() + 2), ElementsAreArray({0x65, 253}));
    v.clear();
    bacnet::Octetos(v, duzentos54.data(), duzentos54.size());
    EXPECT_THAT(Bytes(v.begin(), v.begin() + 4), ElementsAreArray({0x65, 0xFE, 0x00, 0xFE}));
    v.clear();
    bacnet::Octetos(v, trezentos.data(), trezentos.size());
    EXPECT_THAT(Bytes(v.begin(), v.begin() + 4), ElementsAreArray({0x65, 0xFE, 0x01, 0x2C}));
    // One tag byte, the 0xFE marker, two length bytes (0x012C = 300) and the 300 data bytes.
    ASSERT_EQ(v.size(), 304u);
    fluxo::LeitorBytes l(v);
    const std::uint8_t* dados = nullptr;
    std::size_t n = 0;
    ASSERT_TRUE(bacnet::LerOctetos(l, dados, n));
    EXPECT_EQ(Bytes(dados, dados + n), trezentos);
    EXPECT_TRUE(l.Fim());
}

// Compares frames with literal bytes, so a matching mistake in encoder and decoder cannot hide as
// it could in a round trip. The third and fourth bytes of a BVLC frame are its total length: in
// the first one, 4 for the BVLC header, 6 for the NPDU and 8 for the Who-Is make 0x12.
TEST(BacnetQuadro, QuadrosDoTransporte) {
    const BacnetAddress global{bacnet::kRedeGlobal, 0, {}};
    // Who-Is for device 1234, as a global broadcast.
    EXPECT_THAT(bacnet::Bvlc(0x0B, Junto({bacnet::CabecalhoNpdu(false, &global), bacnet::WhoIs(1234)})),
                ElementsAreArray({0x81, 0x0B, 0x00, 0x12, 0x01, 0x20, 0xFF, 0xFF, 0x00, 0xFF, 0x10, 0x08,
                                  0x0A, 0x04, 0xD2, 0x1A, 0x04, 0xD2}));
    // Who-Is-Router-To-Network 5.
    EXPECT_THAT(bacnet::Bvlc(0x0B, bacnet::WhoIsRouter(5)),
                ElementsAreArray({0x81, 0x0B, 0x00, 0x09, 0x01, 0x80, 0x00, 0x00, 0x05}));
    // The private transfer with the VM request {0x01}, invoke id 7, vendor 1931 (0x078B).
    static_assert(bacnet::kVendorId == 0x078B);
    const std::uint8_t run[] = {0x01};
    // Vendor (0x0A, 0x07, 0x8B), service 3 (0x19, 0x03), then the VM bytes as an octet string
    // between opening and closing tag 2: 9 bytes, which with 4 of BVLC, 2 of NPDU and 4 of APDU
    // header make 0x13.
    const Bytes parametros = bacnet::ParametrosPrivados(bacnet::kVendorId, 3, run, 1);
    EXPECT_THAT(bacnet::Bvlc(0x0A, Junto({bacnet::CabecalhoNpdu(true, nullptr),
                                          bacnet::ApduConfirmado(7, 18, parametros)})),
                ElementsAreArray({0x81, 0x0A, 0x00, 0x13, 0x01, 0x04, 0x00, 0x03, 0x07, 0x12, 0x0A, 0x07,
                                  0x8B, 0x19, 0x03, 0x2E, 0x61, 0x01, 0x2F}));
    // The same to a device on network 5 with MAC 0x2A, through its router.
    BacnetAddress remoto{5, 1, {}};
    remoto.Mac[0] = 0x2A;
    // Control byte 0x24 combines 0x20, a destination is present, with 0x04, a reply is expected.
    // The trailing 0xFF is the hop count.
    EXPECT_THAT(bacnet::CabecalhoNpdu(true, &remoto),
                ElementsAreArray({0x01, 0x24, 0x00, 0x05, 0x01, 0x2A, 0xFF}));
    // The Complex-ACK with the VM response {1, 0}.
    EXPECT_THAT(
        bacnet::ComplexAckPrivado(7, bacnet::kVendorId, 3, {1, 0}),
        ElementsAreArray({0x30, 0x07, 0x12, 0x0A, 0x07, 0x8B, 0x19, 0x03, 0x2E, 0x62, 0x01, 0x00, 0x2F}));
    // TimeSynchronization, Tuesday 2024-03-05 14:07:09.
    EXPECT_THAT(bacnet::TimeSync(teste::DataFixa()),
                ElementsAreArray({0x10, 0x06, 0xA4, 124, 3, 5, 2, 0xB4, 14, 7, 9, 0}));
    std::tm sunday = teste::DataFixa();
    // tm_wday counts Sunday as 0, while BACnet numbers the days from Monday as 1. Only this field
    // changes, so the weekday must come from it and not from the date.
    sunday.tm_wday = 0;
    EXPECT_EQ(bacnet::TimeSync(sunday)[6], 7); // Sunday is 7
    // I-Am of device 1234: object identifier (device, 1234), max APDU, segmentation, vendor.
    EXPECT_THAT(bacnet::IAm(1234, bacnet::kVendorId),
                ElementsAreArray({0x10, 0x00, 0xC4, 0x02, 0x00, 0x04, 0xD2, 0x22, 0x01, 0xE0, 0x91, 0x03,
                                  0x22, 0x07, 0x8B}));
    EXPECT_THAT(bacnet::IAmRouter({5, 0x1234}), ElementsAreArray({0x01, 0x80, 0x01, 0x00, 0x05, 0x12, 0x34}));
}

TEST(BacnetQuadro, DecodificaOQueCodifica) {
    const Bytes ack = bacnet::ComplexAckPrivado(9, bacnet::kVendorId, 3, {1, 0, 7});
    const std::uint8_t* vm = nullptr;
    std::size_t n = 0;
    // The first three bytes are PDU type, invoke id and service choice; LerPrivado starts at the
    // service data after them.
    ASSERT_TRUE(bacnet::LerPrivado(ack.data() + 3, ack.size() - 3, bacnet::kVendorId, 3, vm, n));
    EXPECT_EQ(Bytes(vm, vm + n), (Bytes{1, 0, 7}));
    EXPECT_FALSE(bacnet::LerPrivado(ack.data() + 3, ack.size() - 3, bacnet::kVendorId + 1, 3, vm, n));
    EXPECT_FALSE(bacnet::LerPrivado(ack.data() + 3, ack.size() - 3, bacnet::kVendorId, 4, vm, n));

    std::uint32_t instancia = 0, menor = 0, maior = 0;
    // 4194302 (0x3FFFFE) nearly fills the 22-bit instance field, so a wrong split between it and
    // the object type above would show.
    const Bytes iam = bacnet::IAm(4194302, 1);
    EXPECT_TRUE(bacnet::LerIAm(iam.data(), iam.size(), instancia));
    EXPECT_EQ(instancia, 4194302u);
    Bytes analogico = iam;
    // Byte 3 is the top of the object identifier: 0x023FFFFE becomes 0x003FFFFE, so the type
    // changes and the instance does not.
    analogico[3] = 0x00; // object type 0: not a device
    EXPECT_FALSE(bacnet::LerIAm(analogico.data(), analogico.size(), instancia));
    const Bytes whois = bacnet::WhoIs(77);
    EXPECT_TRUE(bacnet::LerWhoIs(whois.data(), whois.size(), menor, maior));
    EXPECT_EQ(menor, 77u);
    EXPECT_EQ(maior, 77u);
    const Bytes ts = bacnet::TimeSync(teste::DataFixa());
    std::tm t{};
    ASSERT_TRUE(bacnet::LerTimeSync(ts.data() + 2, ts.size() - 2, t));
    EXPECT_EQ(t.tm_year, 124);
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_hour, 14);

    // A forwarded NPDU: the source is the original sender; SNET/SADR override it.
    Bytes f{0x81, 0x04, 0x00, 0x00, 10, 0, 0, 9, 0xBA, 0xC0};
    const Bytes npdu = Junto({bacnet::CabecalhoNpdu(false, nullptr), iam});
    f.insert(f.end(), npdu.begin(), npdu.end());
    // The length field was left at zero above, because it has to count the NPDU appended since.
    fluxo::GravarU16BE(f.data() + 2, static_cast<std::uint16_t>(f.size()));
    bacnet::Npdu d;
    ASSERT_TRUE(bacnet::LerDatagrama(f.data(), f.size(), 0x7F000001, 1, d));
    // The sender passed in was 0x7F000001, port 1; the address carried in the forwarded header
    // must win.
    EXPECT_EQ(d.Origem, BacnetAddress::Ip(0x0A000009, 0xBAC0));
    BacnetAddress origem{7, 1, {}};
    origem.Mac[0] = 0x2A;
    const Bytes roteado = bacnet::Bvlc(0x0A, Junto({bacnet::CabecalhoNpdu(false, nullptr, &origem), iam}));
    ASSERT_TRUE(bacnet::LerDatagrama(roteado.data(), roteado.size(), 0x7F000001, 1, d));
    EXPECT_EQ(d.Origem, origem);
    EXPECT_EQ(d.TamanhoDados, iam.size());
}

TEST(BacnetQuadro, DatagramasMalformadosSaoRecusados) {
    const Bytes ack =
        bacnet::Bvlc(0x0A, Junto({bacnet::CabecalhoNpdu(false, nullptr),
                                  bacnet::ComplexAckPrivado(1, bacnet::kVendorId, 3, Bytes(40, 1))}));
    bacnet::Npdu d;
    // The undamaged frame must pass first, or the refusals below would prove nothing.
    ASSERT_TRUE(bacnet::LerDatagrama(ack.data(), ack.size(), 1, 1, d));
    // The BVLC length must be the datagram's size exactly.
    Bytes maior = ack;
    maior.push_back(0);
    EXPECT_FALSE(bacnet::LerDatagrama(maior.data(), maior.size(), 1, 1, d));
    EXPECT_FALSE(bacnet::LerDatagrama(ack.data(), ack.size() - 1, 1, 1, d));
    struct Caso {
        const char* nome;
        Bytes d;
    };
    // Rows break the frame at different points. In the DLEN row the address claims 9 bytes and one
    // follows; the SLEN row claims 6 with one left.
    const Caso casos[] = {
        {"vazio", {}},
        {"tipo BVLC", {0x82, 0x0A, 0x00, 0x06, 0x01, 0x00}},
        {"funcao BVLC", {0x81, 0x05, 0x00, 0x06, 0x01, 0x00}},
        {"versao NPDU", {0x81, 0x0A, 0x00, 0x06, 0x02, 0x00}},
        {"so BVLC", {0x81, 0x0A, 0x00, 0x04}},
        {"encaminhado curto", {0x81, 0x04, 0x00, 0x08, 10, 0, 0, 1}},
        {"DLEN alem do fim", {0x81, 0x0A, 0x00, 0x00, 0x01, 0x20, 0xFF, 0xFF, 0x09, 0x01}},
        {"SLEN alem do fim", {0x81, 0x0A, 0x00, 0x00, 0x01, 0x08, 0x00, 0x05, 0x06, 0x01}},
        {"sem hop count", {0x81, 0x0A, 0x00, 0x00, 0x01, 0x20, 0xFF, 0xFF, 0x00}},
        {"mensagem de rede sem tipo", {0x81, 0x0A, 0x00, 0x06, 0x01, 0x80}},
    };
    for (const Caso& c : casos) {
        Bytes b = c.d;
        // Sets a true BVLC length, so that a row is refused for its own defect and not for its
        // size field.
        if (b.size() >= 4)
            fluxo::GravarU16BE(b.data() + 2, static_cast<std::uint16_t>(b.size()));
        EXPECT_FALSE(bacnet::LerDatagrama(b.data(), b.size(), 1, 1, d)) << c.nome;
    }
    // Every prefix of the ACK, with a BVLC length that agrees, reads or refuses within its bytes
    // (the sanitizer checks the reads); a cut result block is never accepted.
    for (std::size_t k = 4; k < ack.size(); ++k) {
        Bytes p(ack.begin(), ack.begin() + static_cast<std::ptrdiff_t>(k));
        fluxo::GravarU16BE(p.data() + 2, static_cast<std::uint16_t>(k));
        // Fewer than three APDU bytes hold no service data, and TamanhoDados - 3 below would wrap
        // to a huge size.
        if (!bacnet::LerDatagrama(p.data(), p.size(), 1, 1, d) || d.TamanhoDados < 3)
            continue;
        const std::uint8_t* vm;
        std::size_t n;
        EXPECT_FALSE(bacnet::LerPrivado(d.Dados + 3, d.TamanhoDados - 3, bacnet::kVendorId, 3, vm, n)) << k;
    }
    // Lengths that claim more than there is.
    const Bytes longo{0x0A, 0x07, 0x8B, 0x19, 0x03, 0x2E, 0x65, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x2F};
    const std::uint8_t* vm;
    std::size_t n;
    // 0x65, 0xFF announces a 32-bit length, here 0xFFFFFFFF, with a single byte left in the
    // buffer.
    EXPECT_FALSE(bacnet::LerPrivado(longo.data(), longo.size(), bacnet::kVendorId, 3, vm, n));
}

TEST(BacnetQuadro, RespostasBemFormadas) {
    struct Caso {
        const char* nome;
        Bytes apdu;
        bool aceita;
    };
    // A Simple-ACK passes at three bytes, while a Reject with a fourth byte is refused. The row
    // with 0xFF needs four length bytes and has two; the one with 0xFE needs two and has one. The
    // last row is a request (type 0), not a reply.
    const Caso casos[] = {
        {"complex-ack", bacnet::ComplexAckPrivado(1, bacnet::kVendorId, 3, {1, 0}), true},
        {"erro", bacnet::Erro(1, 18, 5, 0), true},
        {"reject", bacnet::Reject(1, 0), true},
        {"abort", bacnet::Abort(1, 0), true},
        {"simple-ack", {0x20, 1, 18}, true},
        {"so tipo e invoke", {0x30, 1}, false},
        {"string alem do fim", {0x30, 1, 18, 0x0A, 0x07, 0x8B, 0x19, 0x03, 0x2E, 0x65, 0xFF, 1, 0x2F}, false},
        {"tamanho estendido cortado", {0x30, 1, 18, 0x65, 0xFE, 0x01}, false},
        {"reject com sobra", {0x60, 1, 0, 0}, false},
        {"pedido confirmado", {0x00, 0x03, 1, 18}, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(bacnet::RespostaBemFormada(c.apdu.data(), c.apdu.size()), c.aceita) << c.nome;
}

// An Error's class and code, in a private transfer's wrapping or bare; anything else is none.
TEST(BacnetQuadro, ClasseECodigoDeUmErro) {
    struct Caso {
        const char* nome;
        Bytes apdu;
        bool lido;
        std::uint32_t classe, codigo;
    };
    // Service 18, the private transfer, wraps class and code in context tag 0 (0x0E to 0x0F), and
    // without the wrapper it is refused; service 12 carries them bare. 300 checks a code that
    // needs two bytes.
    const Caso casos[] = {
        {"privado", bacnet::Erro(1, 18, 5, 0), true, 5, 0},
        {"privado, codigos largos", bacnet::Erro(1, 18, 2, 300), true, 2, 300},
        {"outro servico", bacnet::Erro(1, 12, 1, 31), true, 1, 31},
        {"bytes do privado", {0x50, 1, 18, 0x0E, 0x91, 0x05, 0x91, 0x00, 0x0F}, true, 5, 0},
        {"privado sem tag 0", {0x50, 1, 18, 0x91, 0x05, 0x91, 0x00}, false, 0, 0},
        {"sem codigo", {0x50, 1, 12, 0x91, 0x05}, false, 0, 0},
        {"reject", bacnet::Reject(1, 0), false, 0, 0},
        {"so cabecalho", {0x50, 1}, false, 0, 0},
    };
    for (const Caso& c : casos) {
        std::uint32_t classe = 0, codigo = 0;
        EXPECT_EQ(bacnet::LerErro(c.apdu.data(), c.apdu.size(), classe, codigo), c.lido) << c.nome;
        if (c.lido) {
            EXPECT_EQ(classe, c.classe) << c.nome;
            EXPECT_EQ(codigo, c.codigo) << c.nome;
        }
    }
}

// The receive steps on random and damaged datagrams: nothing read past a datagram's end (the
// sanitizer watches), and nothing bound or delivered by them.
TEST(BacnetQuadro, RecepcaoDescartaLixo) {
    bacnetudp::KyInterfaceBacnetUdp t;
    // A fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 gerador(1234);
    const Bytes base = bacnet::Bvlc(0x0A, Junto({bacnet::CabecalhoNpdu(false, nullptr), bacnet::IAm(55, 1)}));
    for (int i = 0; i < 20000; ++i) {
        Bytes d;
        // Even rounds send random bytes, odd rounds a valid I-Am with one byte overwritten and the
        // end cut.
        if (i % 2 == 0) {
            d.resize(gerador() % 64);
            for (auto& b : d)
                b = static_cast<std::uint8_t>(gerador());
            if (d.size() >= 4) {
                // Gives the noise a valid BVLC header with the right length, so it can get past
                // the first checks and into the decoding behind them.
                d[0] = 0x81;
                d[1] = static_cast<std::uint8_t>(std::array<int, 3>{0x04, 0x0A, 0x0B}[gerador() % 3]);
                fluxo::GravarU16BE(d.data() + 2, static_cast<std::uint16_t>(d.size()));
            }
        } else {
            d = base;
            // Touches bytes from index 4 on, so the BVLC header stays intact.
            d[4 + gerador() % (d.size() - 4)] = static_cast<std::uint8_t>(gerador());
            // The new size runs from 4 to the full size: the largest remainder is size - 4.
            d.resize(4 + gerador() % (d.size() - 3));
            fluxo::GravarU16BE(d.data() + 2, static_cast<std::uint16_t>(d.size()));
        }
        t.Receber(d.data(), d.size(), 0x7F000002, 47808);
    }
    // Device 55 is the one the base frame announces, and an odd round may leave that announcement
    // whole.
    EXPECT_FALSE(t.Vinculado(55)); // nobody asked for it: no entry was created
}
