// End to end on the sample: the group opened and built headless, its image downloaded to the
// simulated controller over each transport, then run, halt, a step to main_loop, a variable read
// and one forced, the write seen in the controller's DMEM.

#include <bit>

#include "AmostraTeste.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "Equipamento.h"
#include "GrupoProjetos.h"
#include "SessaoTeste.h"

#include <FluxoBytes.h>
#include <Numeros.h>
#include <Textos.h>
#include <TipoVar.h>

using namespace teste;
using Bytes = std::vector<std::uint8_t>;

namespace {

amostra::ProgramaAmostra* programa = nullptr;
amostra::GrupoAmostra* grupo = nullptr;
QString erroGrupo;

// The symbol prefix of the first placed instance of a library block: its name and instance id.
QString Instancia(const ProjetoExe& p, const QString& bloco) {
    for (int i = 0; i < p.GetNumDiagramas(); ++i)
        for (int j = 0; j < p.GetDiagrama(i)->GetNumBlocos(); ++j) {
            const BlocoProjetoExe* b = p.GetDiagrama(i)->GetBloco(j);
            if (QFileInfo(ChaveParaCaminho(b->GetCaminho())).completeBaseName() == bloco)
                return bloco + u'_' + QString::number(b->GetId());
        }
    return QString();
}

class Fonte : public FonteInterface {
public:
    explicit Fonte(KyInterface* t) : t_(t) {}
    std::unique_ptr<TransporteSessao> Criar(const QString&) override {
        return std::make_unique<TransporteEmprestado>(t_);
    }

private:
    KyInterface* t_;
};

class AmostraSessao : public testing::TestWithParam<Via> {
protected:
    static void SetUpTestSuite() {
        programa = new amostra::ProgramaAmostra;
        grupo = new amostra::GrupoAmostra;
        if (!grupo->Abrir(erroGrupo) || !grupo->Compilar(erroGrupo))
            erroGrupo = QStringLiteral("amostra: ") + erroGrupo;
    }
    static void TearDownTestSuite() {
        delete grupo;
        grupo = nullptr;
        delete programa;
        programa = nullptr;
    }
};

TEST_P(AmostraSessao, BaixaRodaParaPassaLeEForca) {
    ASSERT_TRUE(erroGrupo.isEmpty()) << erroGrupo.toStdString();
    ProjetoExe& p = *grupo->exe;
    const Equipamento* equip = p.GetEquipamento();
    ASSERT_NE(equip, nullptr);
    sim::Identidade id;
    id.EquipId = static_cast<std::uint32_t>(equip->id);
    id.VersaoConfig = p.GetVersaoConfig();
    id.TamanhoConfig = p.GetTamanhoConfig();
    id.TamanhoPMEM = static_cast<std::uint32_t>(equip->pmem);
    id.TamanhoDMEM = static_cast<std::uint32_t>(equip->dmem);
    // What the session's callbacks write outlives the session and its queued calls.
    int parado = 0;
    std::vector<QString> estados;
    // The simulated controller identifies itself as the sample's model.
    Conexao c(GetParam(), kTimeoutTesteMs, bacnet::kTentativasPadrao, id);
    ASSERT_TRUE(c.configurado);
    c.controlador.DefinirModulo("io__", 1);
    Fonte fonte(c.transporte.get());
    DebugExe exe(&fonte);
    exe.DefinirEsperas(EsperasCurtas());

    ProjetoSessao s = GrupoProjetos::SessaoDe(p);
    s.endereco = c.endereco;
    Relato r;
    Baixar(exe, s, true, r);
    ASSERT_EQ(r.fim, "");
    ASSERT_FALSE(r.status.empty());
    EXPECT_EQ(r.status.back().first, Texto(textos::kOk));
    EXPECT_EQ(c.controlador.Estado(), 0u); // downloaded for debugging: stopped

    exe.DefinirBarraStatus(
        [&](const QString&, const QString& e, std::optional<bool>) { estados.push_back(e); });
    exe.IniciarDebug([&] { ++parado; }, nullptr, nullptr);

    // Run, then halt.
    EXPECT_EQ(exe.Rodar(), 0);
    ASSERT_TRUE(EsperarAte([&] { return !estados.empty() && estados.back() == Texto(textos::kRodando); }));
    EXPECT_EQ(exe.Pausar(), 0);
    ASSERT_TRUE(EsperarAte([&] { return parado >= 1 && estados.back() != Texto(textos::kRodando); }));

    // A step runs one cycle up to main_loop.
    const DebugLabelExe* mainLoop = exe.GetLabelDebug("main_loop");
    ASSERT_NE(mainLoop, nullptr);
    const int antes = parado;
    EXPECT_EQ(exe.Passo(), 0);
    ASSERT_TRUE(EsperarAte([&] { return parado > antes && estados.back() == Texto(textos::kBreakpoint); }));
    const auto vm = RequisicoesVM(c.controlador);
    bool breakpoint = false;
    for (const Bytes& q : vm)
        breakpoint |= q.size() == 5 && q[0] == kyvm::cmdSetHWBreakpoint &&
                      fluxo::LerU32BE(q.data() + 1) == mainLoop->endereco;
    EXPECT_TRUE(breakpoint);

    // The scaled temperature of the first diagram: read what the controller holds, then force it.
    const DebugVarExe* temperatura = exe.GetVarDebug(Instancia(p, "Escala") + "_s");
    ASSERT_NE(temperatura, nullptr);
    Bytes f(4);
    fluxo::GravarU32BE(f.data(), std::bit_cast<std::uint32_t>(21.5f));
    c.controlador.EscreverDMEM(temperatura->endereco, f);
    // Shown with the user's decimal separator.
    EXPECT_EQ(exe.LerValorTexto(temperatura->endereco, tvFloat),
              QStringLiteral("21") + SeparadorDecimalMostrado() + u'5');

    const DebugVarExe* contagem = exe.GetVarDebug(Instancia(p, "Contador") + "_contagem");
    ASSERT_NE(contagem, nullptr);
    ASSERT_NE(exe.GetLeitor(), nullptr);
    EXPECT_EQ(exe.GetLeitor()->EscreverFloat(temperatura->endereco, 30.0f), 0);
    EXPECT_EQ(exe.GetLeitor()->EscreverU32(contagem->endereco, 7), 0);
    EXPECT_EQ(c.controlador.DMEM(temperatura->endereco, 4), Bytes({0x41, 0xF0, 0x00, 0x00}));
    EXPECT_EQ(c.controlador.DMEM(contagem->endereco, 4), Bytes({0, 0, 0, 7}));

    exe.Desconectar();
    EXPECT_EQ(c.controlador.Estado(), 1u); // left running
    exe.DefinirBarraStatus(nullptr);
    QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Vias, AmostraSessao,
                         testing::Values(Via::Udp, Via::TcpMantida, Via::Rtu, Via::Bacnet),
                         [](const testing::TestParamInfo<Via>& i) { return std::string(NomeVia(i.param)); });

} // namespace
