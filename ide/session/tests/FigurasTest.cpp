// Figures of the session on loopback: a 64 KiB program downloaded with the product's own waits
// (Modbus UDP and BACnet/IP), and one reader cycle over 1,000 variables spread over 8 KiB of DMEM.

#include "SessaoTeste.h"

#include <KyVMProtocolClass.h>
#include <TipoVar.h>

#include <QElapsedTimer>

#include <cstdio>

using namespace teste;

namespace {

class Figuras : public testing::TestWithParam<Via> {};

} // namespace

TEST_P(Figuras, Download64KiBComAsEsperasReais) {
    QTemporaryDir pasta;
    ParametrosImagem p;
    p.bytesPrograma = 64 * 1024;
    ConstruirImagem(pasta.path(), "Grande", p);
    Conexao c(GetParam());
    ASSERT_TRUE(c.configurado);
    c.controlador.DefinirModulo("MBSL", 2);
    FonteConexao fonte(c);
    DebugExe exe(&fonte); // the product's waits: 2 s after the reset, 1 s after the erase
    ProjetoSessao projeto{"Grande", pasta.path() + "/Grande.dvequip", "T", c.endereco, 2, 512};
    Relato r;
    QElapsedTimer t;
    t.start();
    Baixar(exe, projeto, false, r);
    const qint64 ms = t.elapsed();
    ASSERT_EQ(r.fim, "");
    const long sobra = static_cast<long>(ms) - 3000;
    std::printf("[figura] download de %u bytes de PMEM por %s: %lld ms (esperas 3000 ms + %ld ms)\n",
                exe.GetSecao("pmem")->tamanho, NomeVia(GetParam()), static_cast<long long>(ms), sobra);
    EXPECT_GE(ms, 3000);
    // The target is under 150 ms beyond the waits; sanitizers slow this build down, so the bound
    // here only catches a transfer gone wrong.
    EXPECT_LT(sobra, 3000);
}

TEST_P(Figuras, UmCicloDoLeitorSobreMilVariaveis) {
    Conexao c(GetParam());
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte.get());
    constexpr std::uint32_t kTamanho = 8 * 1024, kVars = 1000;
    LeituraVarsThread leitor(&vm, c.endereco, c.controlador.Id().TamanhoDMEM, std::chrono::milliseconds(500));
    auto* lista = new ListaVarsLeitura(nullptr);
    std::vector<VarVariant*> valores;
    for (std::uint32_t i = 0; i < kVars; ++i) {
        valores.push_back(new VarVariant);
        // Spread over 8 KiB, 4-byte variables at every 8th byte and a few odd steps.
        lista->AddVar(nullptr, QString::number(i), tvU32, i * (kTamanho - 4) / kVars, valores.back());
    }
    leitor.AddLista(lista);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < lista->Count(); ++i)
        leitor.LerVar(*lista->Get(i));
    const qint64 ms = t.elapsed();
    // Blocks start at the first address that missed: at most one per 128 bytes the variables span.
    const long limite = (kTamanho + 127) / 128;
    std::printf(
        "[figura] um ciclo sobre %u variáveis em %u bytes por %s: %ld leituras (limite %ld), %lld ms\n",
        kVars, kTamanho, NomeVia(GetParam()), leitor.GetLeiturasDMEM(), limite, static_cast<long long>(ms));
    EXPECT_LE(leitor.GetLeiturasDMEM(), limite);
    for (VarVariant* v : valores)
        EXPECT_EQ(v->tipo, VarVariant::kNatural);
}

INSTANTIATE_TEST_SUITE_P(Loopback, Figuras, testing::Values(Via::Udp, Via::Bacnet),
                         [](const auto& i) { return std::string(NomeVia(i.param)); });

TEST(CacheDeBlocos, UmPedidoPorRegiaoDe128Bytes) {
    // 0x100 and 0x17C come from one block read at 0x100; 0x17E needs bytes up to 0x181.
    Conexao c(Via::Udp);
    ASSERT_TRUE(c.configurado);
    ASSERT_TRUE(c.transporte->Open());
    KyVMProtocolClass vm(c.transporte.get());
    LeituraVarsThread leitor(&vm, c.endereco, 0, std::chrono::milliseconds(500));
    std::uint32_t v;
    c.controlador.LimparLog();
    EXPECT_EQ(leitor.LerU32(0x100, v), 0);
    EXPECT_EQ(leitor.LerU32(0x17C, v), 0);
    EXPECT_EQ(leitor.GetLeiturasDMEM(), 1);
    EXPECT_EQ(leitor.LerU32(0x17E, v), 0);
    EXPECT_EQ(leitor.GetLeiturasDMEM(), 2);
    const auto pedidos = RequisicoesVM(c.controlador);
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(fluxo::LerU32BE(pedidos[1].data() + 1), 0x17Eu);
    leitor.LimparCache();
    EXPECT_EQ(leitor.LerU32(0x100, v), 0);
    EXPECT_EQ(leitor.GetLeiturasDMEM(), 3);
}
