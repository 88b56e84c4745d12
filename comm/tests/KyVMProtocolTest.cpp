// The VM protocol client against a scripted transport: request bytes, response decoding, result
// codes, size checks and buffer ownership.

#include "KyVMCodec.h"
#include "KyVMProtocolClass.h"
#include "KyVMProtocolExports.h"
#include "TransporteFalso.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// The same address goes into each table call and must reach the transport unchanged, since it
// travels beside the request and not inside its bytes.
constexpr unsigned kEndereco = 0x0A000001;

// One row of the request table: a call on the client and the whole request it must produce. The
// first byte of esperado is the command code, which the loop also reuses to build the scripted
// answer.
struct CasoRequisicao {
    const char* nome;
    std::function<int(KyVMProtocolClass&)> chamada;
    Bytes esperado;
};

} // namespace

// The rows run through the command codes 0x00 to 0x15. Numbers go out high byte first: address
// 0x00012345 becomes 00 01 23 45 and a length of 2 becomes 00 02.
TEST(KyVMProtocolTest, CadaComandoEnviaOsBytesDaTabela) {
    const std::uint8_t dados2[] = {0xAA, 0xBB};
    const std::uint8_t um[] = {0x07};
    const std::uint8_t tres[] = {1, 2, 3};
    // Sized for the largest read in the table, the ReadPMEM row that asks for 0x100 bytes.
    std::uint8_t destino[256];
    KYVM_ID id;
    KYVM_STATUS st;
    KYVM_REGS regs;
    KYVM_DSTACKCELL celulas[3];
    std::uint32_t valores[2];
    std::uint8_t original = 0, versoes[2];
    // The lambdas hold these locals by reference, so the table must not outlive them. Not every
    // argument is sent: ClearHWBreakpoint receives 0xDEADBEEF but its request is just the code
    // 0x12. The stack reads send their count as one byte, while memory lengths take two.
    const std::vector<CasoRequisicao> casos = {
        {"ReadID", [&](auto& p) { return p.ReadID(kEndereco, &id); }, {0x00}},
        {"Run", [&](auto& p) { return p.Run(kEndereco); }, {0x01}},
        {"Halt", [&](auto& p) { return p.Halt(kEndereco); }, {0x02}},
        {"Step", [&](auto& p) { return p.Step(kEndereco); }, {0x03}},
        {"ErasePMEM", [&](auto& p) { return p.ErasePMEM(kEndereco); }, {0x04}},
        {"WritePMEMBlock",
         [&](auto& p) { return p.WritePMEMBlock(kEndereco, 0x00012345, dados2, 2); },
         {0x05, 0x00, 0x01, 0x23, 0x45, 0x00, 0x02, 0xAA, 0xBB}},
        {"ResetVM(true)", [&](auto& p) { return p.ResetVM(kEndereco, true); }, {0x06, 0x01}},
        {"ResetVM(false)", [&](auto& p) { return p.ResetVM(kEndereco, false); }, {0x06, 0x00}},
        {"ResetEQUIP", [&](auto& p) { return p.ResetEQUIP(kEndereco); }, {0x07}},
        {"ReadDMEM",
         [&](auto& p) { return p.ReadDMEM(kEndereco, 0x10, 4, destino); },
         {0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x04}},
        {"WriteDMEM",
         [&](auto& p) { return p.WriteDMEM(kEndereco, 0x20, 1, um); },
         {0x09, 0x00, 0x00, 0x00, 0x20, 0x00, 0x01, 0x07}},
        {"ReadPMEM",
         [&](auto& p) { return p.ReadPMEM(kEndereco, 0x30, 0x100, destino); },
         {0x0A, 0x00, 0x00, 0x00, 0x30, 0x01, 0x00}},
        {"ReadDSTACK", [&](auto& p) { return p.ReadDSTACK(kEndereco, 3, celulas); }, {0x0B, 0x03}},
        {"ReadRSTACK", [&](auto& p) { return p.ReadRSTACK(kEndereco, 2, valores); }, {0x0C, 0x02}},
        {"ReadSTATUS", [&](auto& p) { return p.ReadSTATUS(kEndereco, &st); }, {0x0D}},
        {"ReadREGS", [&](auto& p) { return p.ReadREGS(kEndereco, &regs); }, {0x0E}},
        {"SetSWBreakpoint",
         [&](auto& p) { return p.SetSWBreakpoint(kEndereco, 0x01020304, original); },
         {0x0F, 0x01, 0x02, 0x03, 0x04}},
        {"ClearSWBreakpoint",
         [&](auto& p) { return p.ClearSWBreakpoint(kEndereco, 0x01020304, 0x5A); },
         {0x10, 0x01, 0x02, 0x03, 0x04, 0x5A}},
        {"SetHWBreakpoint",
         [&](auto& p) { return p.SetHWBreakpoint(kEndereco, 0x400); },
         {0x11, 0x00, 0x00, 0x04, 0x00}},
        {"ClearHWBreakpoint", [&](auto& p) { return p.ClearHWBreakpoint(kEndereco, 0xDEADBEEF); }, {0x12}},
        {"WriteConfigBlock",
         [&](auto& p) { return p.WriteConfigBlock(kEndereco, 8, 3, tres); },
         {0x13, 0x00, 0x00, 0x00, 0x08, 0x00, 0x03, 0x01, 0x02, 0x03}},
        {"ApplyConfigs", [&](auto& p) { return p.ApplyConfigs(kEndereco); }, {0x14}},
        {"ReadModulesVersions",
         [&](auto& p) {
             // The names are packed one after the other, four characters each, with no count,
             // separator or terminator, so two names give 1 + 8 = 9 bytes.
             return p.ReadModulesVersions(kEndereco, {"MBSL", "BACN"}, versoes);
         },
         {0x15, 'M', 'B', 'S', 'L', 'B', 'A', 'C', 'N'}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh transport per row keeps the recorded requests, addresses and releases those of a
        // single command.
        TransporteFalso t;
        t.respostas.push_back({c.esperado[0], 0x03}); // status 3: nothing is decoded
        KyVMProtocolClass p(&t);
        // ErasePMEM waits after any answer, even one with status 3, so its delay is set to zero to
        // keep the table fast.
        p.DefinirEsperaErase(std::chrono::milliseconds(0));
        EXPECT_EQ(c.chamada(p), 3);
        ASSERT_EQ(t.requisicoes.size(), 1u);
        EXPECT_THAT(t.requisicoes[0], ElementsAreArray(c.esperado));
        EXPECT_THAT(t.enderecos, ElementsAre(kEndereco));
        // The response buffer is given back exactly once, even when the status stops decoding
        // early.
        EXPECT_EQ(t.liberadas, 1);
    }
}

TEST(KyVMProtocolTest, TamanhosDeEscritaNoLimite) {
    // Larger than any length used below, so the 257-byte calls still point at valid memory.
    std::vector<std::uint8_t> dados(300, 0x5A);
    TransporteFalso t;
    KyVMProtocolClass p(&t);
    // 256 bytes go in a 263-byte request; 257 are refused before anything is sent.
    t.respostas.push_back({5, 0});
    EXPECT_EQ(p.WritePMEMBlock(1, 0, dados.data(), 256), 0);
    ASSERT_EQ(t.requisicoes.size(), 1u);
    // 1 command byte + 4 of address + 2 of length + 256 of data = 263.
    EXPECT_EQ(t.requisicoes[0].size(), 263u);
    // The only scripted answer has been used, so a request that slipped through would return 100.
    // Getting 6 shows that the client itself refused the size.
    EXPECT_EQ(p.WritePMEMBlock(1, 0, dados.data(), 257), 6);
    EXPECT_EQ(p.WriteDMEM(1, 0, 257, dados.data()), 6);
    EXPECT_EQ(t.requisicoes.size(), 1u);

    // The configuration block is limited by the transport: 64 over BACnet/IP, 128 over Modbus.
    t.maxBloco = 64;
    // 65 is one above the first limit and well under the second, so the same call changes from
    // refused to accepted on maxBloco alone.
    EXPECT_EQ(p.WriteConfigBlock(1, 0, 65, dados.data()), 6);
    EXPECT_EQ(t.requisicoes.size(), 1u);
    t.maxBloco = 128;
    t.respostas.push_back({19, 0});
    // The client was built before maxBloco changed, so the limit has to be read from the transport
    // at the time of the call and not kept from construction.
    EXPECT_EQ(p.WriteConfigBlock(1, 0, 65, dados.data()), 0);
    EXPECT_EQ(t.requisicoes.size(), 2u);
}

TEST(KyVMProtocolTest, FalhaDoTransporteDa100SemNadaParaLiberar) {
    TransporteFalso t; // no scripted answer: every transaction fails
    KyVMProtocolClass p(&t);
    // 30 seconds is far above the 5-second bound checked below, so an erase that waited after a
    // failed transaction would be noticed.
    p.DefinirEsperaErase(std::chrono::seconds(30)); // a failed erase must not wait
    std::uint8_t destino[4] = {1, 2, 3, 4};
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(p.ErasePMEM(1), 100);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    EXPECT_EQ(p.ReadDMEM(1, 0, 4, destino), 100);
    // The caller's buffer keeps its old contents when the transaction fails.
    EXPECT_THAT(destino, ElementsAre(1, 2, 3, 4));
    // A failed transaction hands over no response buffer, so a release here would be one too many.
    EXPECT_EQ(t.liberadas, 0);
}

TEST(KyVMProtocolTest, ErasePMEMEsperaDepoisDaResposta) {
    TransporteFalso t;
    KyVMProtocolClass p(&t);
    p.DefinirEsperaErase(std::chrono::milliseconds(60));
    t.respostas.push_back({4, 2}); // the wait happens whatever the status
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(p.ErasePMEM(1), 2);
    // Just a lower bound is checked, so a slow machine cannot make this fail.
    EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(60));
    EXPECT_EQ(t.liberadas, 1);
}

TEST(KyVMProtocolTest, ReadModulesVersionsComNomeCurtoLanca) {
    TransporteFalso t;
    KyVMProtocolClass p(&t);
    std::uint8_t versoes[2];
    // The first name is valid and the second has three characters. One short name abandons the
    // whole request, and the exception leaves before the transport is called.
    EXPECT_THROW(p.ReadModulesVersions(1, {"MBSL", "BAC"}, versoes), std::out_of_range);
    EXPECT_TRUE(t.requisicoes.empty());

    // The same client still works after the exception. A good answer is the code 21 (0x15), status
    // 0 and one version byte per name, in the order of the names.
    t.respostas.push_back({21, 0, 3, 9});
    EXPECT_EQ(p.ReadModulesVersions(1, {"MBSL", "BACN"}, versoes), 0);
    EXPECT_THAT(versoes, ElementsAre(3, 9));
    // A nonzero status is returned as it is, before the missing version bytes can count as a size
    // error.
    t.respostas.push_back({21, 1});
    EXPECT_EQ(p.ReadModulesVersions(1, {"MBSL"}, versoes), 1);
    // Fewer version bytes than names: refused, nothing copied.
    versoes[0] = 0xEE;
    t.respostas.push_back({21, 0});
    EXPECT_EQ(p.ReadModulesVersions(1, {"MBSL"}, versoes), 6);
    EXPECT_EQ(versoes[0], 0xEE);
}

// Time synchronisation has its own transport call and does not pass through the request and
// response path, so no answer needs to be scripted.
TEST(KyVMProtocolTest, TimeSyncChamaOTransporteEDaZero) {
    TransporteFalso t;
    KyVMProtocolClass p(&t);
    EXPECT_EQ(p.TimeSync(42), 0);
    EXPECT_THAT(t.sincronias, ElementsAre(42u));
    EXPECT_TRUE(t.requisicoes.empty());
}

TEST(KyVMProtocolTest, ExportsDoPacote) {
    EXPECT_STREQ(_GetModuleVersion(), "1.06");
    TransporteFalso t;
    // The caller owns the returned object and deletes it. The transport is a local that the client
    // merely uses, so it must stay alive as long as the client does.
    KyVMProtocolClass* p = _CreateInterface(&t);
    ASSERT_NE(p, nullptr);
    t.respostas.push_back({1, 0});
    EXPECT_EQ(p->Run(1), 0);
    delete p;
}

// ---- response decoding, from the layout of each record

namespace {

// Builds a good ReadID answer: code, status, two 4-byte numbers, one single byte and four more
// 4-byte numbers, 2 + 8 + 1 + 16 = 27 bytes. The texts therefore start at offset 27, which other
// tests rely on.
Bytes RespostaReadID(bool comTamanho) {
    Bytes r = {0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x02, 0x07, 0x00, 0x02, 0x00,
               0x00, 0x00, 0x00, 0x40, 0x00, 0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22};
    // The + 1 copies each text's terminating zero, which is what separates one text from the next.
    for (const char* t : {"Tarko", "3.14", "SIM", "0001"})
        r.insert(r.end(), t, t + std::strlen(t) + 1);
    // The optional last field, 0x00000200, is 512.
    if (comTamanho)
        r.insert(r.end(), {0x00, 0x00, 0x02, 0x00});
    return r;
}

} // namespace

TEST(KyVMCodecTest, ReadIDPreencheORegistro) {
    const Bytes r = RespostaReadID(true);
    KYVM_ID id;
    ASSERT_EQ(kyvm::DecodificarReadID(r.data(), r.size(), id), 0);
    EXPECT_EQ(id.EquipmentId, 0x00010203u);
    EXPECT_EQ(id.ConfigVersion, 2u);
    EXPECT_EQ(id.OneByte, 7);
    EXPECT_EQ(id.PmemSize, 0x20000u);
    EXPECT_EQ(id.DmemSize, 0x4000u);
    EXPECT_EQ(id.FirstWord, 0x11111111u);
    EXPECT_EQ(id.SecondWord, 0x22222222u);
    EXPECT_EQ(id.FirstText, "Tarko");
    EXPECT_EQ(id.FirmwareVersion, "3.14");
    EXPECT_EQ(id.ThirdText, "SIM");
    EXPECT_EQ(id.FourthText, "0001");
    EXPECT_EQ(id.ConfigSize, 512u);
}

TEST(KyVMCodecTest, ReadIDNasBordas) {
    KYVM_ID id;
    // Ends right after the fourth text: no configuration size.
    Bytes r = RespostaReadID(false);
    ASSERT_EQ(kyvm::DecodificarReadID(r.data(), r.size(), id), 0);
    // The missing field is not an error: the decoder succeeds and reports zero.
    EXPECT_EQ(id.ConfigSize, 0u);
    // Texts are Windows-1252.
    r = RespostaReadID(false);
    // Offset 27 is the first letter of the first text. The single byte 0xC9 comes out as the two
    // UTF-8 bytes C3 89.
    r[27] = 0xC9; // 'É'
    ASSERT_EQ(kyvm::DecodificarReadID(r.data(), r.size(), id), 0);
    // The literal is split because a hex escape takes every hex digit that follows, so the "a" of
    // "arko" would otherwise join \x89.
    EXPECT_EQ(id.FirstText, "\xC3\x89"
                            "arko");

    // Clears the values left by the good decodes above, so that a zero EquipmentId below proves
    // that a refused answer wrote nothing there.
    id = {};
    struct {
        const char* nome;
        Bytes r;
        int esperado;
    } casos[] = {
        {"one stray byte after the texts",
         [] {
             Bytes b = RespostaReadID(false);
             b.push_back(1);
             return b;
         }(),
         6},
        {"three stray bytes",
         [] {
             Bytes b = RespostaReadID(false);
             b.insert(b.end(), {1, 2, 3});
             return b;
         }(),
         6},
        {"last text unterminated",
         [] {
             Bytes b = RespostaReadID(false);
             b.pop_back();
             return b;
         }(),
         6},
        {"fixed part cut short",
         [] {
             Bytes b = RespostaReadID(true);
             b.resize(26);
             return b;
         }(),
         6},
        {"status only", Bytes{0, 3}, 3},
        {"no status byte", Bytes{0}, 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(kyvm::DecodificarReadID(c.r.data(), c.r.size(), id), c.esperado);
        EXPECT_EQ(id.EquipmentId, 0u); // untouched
    }
}

TEST(KyVMCodecTest, RegistrosDeStatusERegs) {
    // After code and status come two single bytes and two 4-byte numbers, 12 bytes in all: 00 00
    // 01 00 reads as 256. One byte less is refused.
    const Bytes s = {13, 0, 1, 0xAB, 0, 0, 1, 0, 0, 0, 0, 5};
    KYVM_STATUS st;
    ASSERT_EQ(kyvm::DecodificarReadSTATUS(s.data(), s.size(), st), 0);
    EXPECT_EQ(st.State, 1u);
    EXPECT_EQ(st.OneByte, 0xAB);
    EXPECT_EQ(st.FirstWord, 256u);
    EXPECT_EQ(st.SecondWord, 5u);
    EXPECT_EQ(kyvm::DecodificarReadSTATUS(s.data(), s.size() - 1, st), 6);

    Bytes g = {14, 0};
    // Six 4-byte registers, high byte first, so each value sits in the last byte of its group.
    for (std::uint8_t i = 1; i <= 6; ++i)
        g.insert(g.end(), {0, 0, 0, i});
    KYVM_REGS regs;
    ASSERT_EQ(kyvm::DecodificarReadREGS(g.data(), g.size(), regs), 0);
    EXPECT_THAT(regs.Regs, ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST(KyVMCodecTest, LeituraDeMemoriaConfereOTamanho) {
    std::uint8_t destino[4] = {9, 9, 9, 9};
    // The answer repeats the address and length before the data, so data starts at offset 8. The
    // decoder is given the requested length but no address, so it can check just the former.
    const Bytes ok = {8, 0, 0, 0, 0, 0x10, 0, 4, 0xDE, 0xAD, 0xBE, 0xEF};
    // Consistent in itself, but it carries 3 bytes where 4 were requested, so it is refused
    // instead of filling part of the buffer.
    const Bytes menos = {8, 0, 0, 0, 0, 0x10, 0, 3, 0xDE, 0xAD, 0xBE};
    const Bytes curto = {8, 0, 0, 0, 0, 0x10, 0, 4, 0xDE, 0xAD}; // says 4, carries 2
    EXPECT_EQ(kyvm::DecodificarLeitura(menos.data(), menos.size(), 4, destino), 6);
    EXPECT_EQ(kyvm::DecodificarLeitura(curto.data(), curto.size(), 4, destino), 6);
    EXPECT_EQ(kyvm::DecodificarLeitura(Bytes{8, 5}.data(), 2, 4, destino), 5);
    // Checked after all three failures and before the good decode, so any partial copy would show.
    EXPECT_THAT(destino, ElementsAre(9, 9, 9, 9));
    ASSERT_EQ(kyvm::DecodificarLeitura(ok.data(), ok.size(), 4, destino), 0);
    EXPECT_THAT(destino, ElementsAre(0xDE, 0xAD, 0xBE, 0xEF));
}

TEST(KyVMCodecTest, PilhasEBreakpoint) {
    std::uint32_t v[2] = {};
    const Bytes ok = {11, 0, 2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(kyvm::DecodificarPilha(ok.data(), ok.size(), 2, v), 0);
    EXPECT_THAT(v, ElementsAre(1u, 0xFFFFFFFFu));
    // The answer declares 2 entries and 3 are requested. The refusal must come before any write
    // past v, which has room for 2.
    EXPECT_EQ(kyvm::DecodificarPilha(ok.data(), ok.size(), 3, v), 6);

    std::uint8_t original = 0;
    const Bytes sw = {15, 0, 0x5A};
    ASSERT_EQ(kyvm::DecodificarSetSWBreakpoint(sw.data(), sw.size(), original), 0);
    EXPECT_EQ(original, 0x5A);
}

TEST(KyVMCodecTest, ConversoesDaClasse) {
    std::uint8_t b[4];
    KyVMProtocolClass::StoreU32(b, 0x01020304);
    EXPECT_THAT(b, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(KyVMProtocolClass::LoadU32(b), 0x01020304u);
    KyVMProtocolClass::StoreU16(b, 0xA1B2);
    EXPECT_EQ(KyVMProtocolClass::LoadU16(b), 0xA1B2);
    const std::uint8_t textos[] = {'a', 'b', 0, 0xE9, 0, 'x'};
    std::size_t pos = 0;
    // The position moves past the terminator, from 0 to 3, so that calls can be chained to read
    // consecutive texts.
    EXPECT_EQ(KyVMProtocolClass::LoadStringA(textos, sizeof textos, pos), "ab");
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(KyVMProtocolClass::LoadStringA(textos, sizeof textos, pos), "\xC3\xA9");
    // A text without a terminator is accepted here, although ReadID refuses an unterminated last
    // text; that decoder has to make the check itself.
    EXPECT_EQ(KyVMProtocolClass::LoadStringA(textos, sizeof textos, pos), "x"); // stops at the end
    EXPECT_EQ(pos, sizeof textos);
}
