// The session end to end against the simulated controller over the four transports: download with
// its texts, colours, percentages and order of commands, each check failure, connect, run control
// with the state texts, the variable reader, a module read/write object, and closing while a
// download or the reader runs.

#include "SessaoTeste.h"

#include "ErroSessao.h"
#include "LeituraEscritaModuloDebug.h"
#include "TextoValor.h"

#include <Textos.h>
#include <TipoVar.h>

#include <QLocale>

#include <gmock/gmock.h>

using namespace teste;
using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAre;

namespace {

// Drives a DebugExe against a simulated controller and compares what the session reports through
// its callbacks with what the controller logged and holds in memory. The fixture repeats its tests
// over four transports: each test gets a new connection, source and session, while this folder of
// built images is shared by the suite. A typical test downloads with Baixar, then connects or
// starts debugging, and waits with EsperarAte, which serves the events that bring the threads'
// calls here. The last tests use no controller and check a missing label, the state and error
// texts and the percentage.
QTemporaryDir* pasta = nullptr;

// Builds the image only when its file does not exist yet, so the parameters count at the first use
// of a name alone. Give each set of parameters its own name, or a test gets the image an earlier
// one left.
QString Imagem(const QString& nome, const ParametrosImagem& p = {}) {
    if (!QFile::exists(pasta->path() + "/" + nome + ".kyexe"))
        ConstruirImagem(pasta->path(), nome, p);
    return nome;
}

// The session uses the source and the source keeps a reference to the connection, so the three
// members are built in that order and released in reverse.
class Sessao : public testing::TestWithParam<Via> {
protected:
    static void SetUpTestSuite() { pasta = new QTemporaryDir(); }
    static void TearDownTestSuite() {
        delete pasta;
        pasta = nullptr;
    }

    void SetUp() override {
        c = std::make_unique<Conexao>(GetParam());
        ASSERT_TRUE(c->configurado);
        // The default image asks for MBSL version 2: with this line the module check passes, and
        // the failure cases lower or remove it.
        c->controlador.DefinirModulo("MBSL", 2);
        fonte = std::make_unique<FonteConexao>(*c);
        exe = std::make_unique<DebugExe>(fonte.get());
        exe->DefinirEsperas(EsperasCurtas());
    }
    void TearDown() override {
        // The session goes first because letting go of its transport may still close it, and that
        // transport belongs to the connection freed last.
        exe.reset();
        fonte.reset();
        c.reset();
    }

    // The default argument runs at each call, so the plain image is built the first time a test
    // asks for it. Version 2 and size 512 are values the download accepts; the failure cases
    // change one of them at a time.
    ProjetoSessao Projeto(const QString& nome = Imagem("Projeto")) const {
        ProjetoSessao p;
        p.nome = nome;
        p.arquivo = pasta->path() + "/" + nome + ".dvequip";
        p.nomeInterface = "Transporte";
        p.endereco = c->endereco;
        p.versaoConfig = 2;
        p.tamanhoConfig = 512;
        return p;
    }

    // Copies a section out of the image the session holds. An image that contains the section must
    // already be loaded, as the header is used directly.
    Bytes Secao(const char* nome) const {
        const HeaderSecao* s = exe->GetSecao(nome);
        return Bytes(exe->GetImagem().begin() + s->offset, exe->GetImagem().begin() + s->offset + s->tamanho);
    }

    std::unique_ptr<Conexao> c;
    std::unique_ptr<FonteConexao> fonte;
    std::unique_ptr<DebugExe> exe;
};

// Writes the expected log as one letter per command, in the form Comandos gives. With 3 program
// blocks and 2 configuration blocks, the erase letter is followed by three program letters, two
// configuration letters, the apply, the clock and the final reset.
std::string DownloadEsperado(Via v, std::size_t blocosPMEM, std::size_t blocosConfig, bool relogioNoLog) {
    std::string s{Cmd(kyvm::cmdReadID), Cmd(kyvm::cmdReadModulesVersions), Cmd(kyvm::cmdResetVM),
                  Cmd(kyvm::cmdErasePMEM)};
    s += std::string(blocosPMEM, Cmd(kyvm::cmdWritePMEMBlock));
    s += std::string(blocosConfig, Cmd(kyvm::cmdWriteConfigBlock));
    s += Cmd(kyvm::cmdApplyConfigs);
    // The clock shows as 'T' only where it is written through Modbus registers, so over BACnet no
    // letter is expected for it.
    if (relogioNoLog && !EhBacnet(v))
        s += 'T';
    s += Cmd(kyvm::cmdResetVM);
    return s;
}

} // namespace

TEST_P(Sessao, DownloadCompleto) {
    Relato r;
    Baixar(*exe, Projeto(), false, r);
    // An empty finish text means success; a failure brings its message here.
    EXPECT_EQ(r.fim, "");
    std::vector<std::pair<QString, int>> esperado;
    for (textos::Id id :
         {textos::kIdentificandoEquipamento, textos::kVerificandoModulos, textos::kResetandoLogica,
          textos::kApagandoMemoria, textos::kDescarregandoPrograma, textos::kEscrevendoConfiguracoes,
          textos::kAplicandoConfiguracoes, textos::kAtualizandoRelogio, textos::kReiniciandoLogica})
        esperado.emplace_back(Texto(id), 0);
    // Only the closing OK has a colour of its own; the steps before it report 0.
    esperado.emplace_back(Texto(textos::kOk), 0x8000);
    EXPECT_EQ(r.status, esperado);

    // Program and configuration each run their percentage up to 100.
    const Bytes pmem = Secao("pmem"), cfg = Secao("cfgeq");
    // Both counts round up so that a partly filled last block is counted: 300 bytes of program
    // give (300 + 127) / 128 = 3 blocks. The configuration uses the block size the session works
    // with.
    const std::size_t nP = (pmem.size() + 127) / 128,
                      nC = (cfg.size() + exe->GetTamanhoMaxBloco() - 1) / exe->GetTamanhoMaxBloco();
    // One percentage is reported per block, so the program's last one is at nP - 1 and the
    // configuration's begin at nP.
    ASSERT_EQ(r.progresso.size(), nP + nC);
    EXPECT_EQ(r.progresso[nP - 1], 100);
    EXPECT_EQ(r.progresso.back(), 100);

    // Memory is compared with the image itself, which would catch a block written to the wrong
    // address even when the log looks right.
    EXPECT_EQ(c->controlador.PMEM(0, static_cast<std::uint32_t>(pmem.size())), pmem);
    EXPECT_EQ(c->controlador.ConfigAplicada(), cfg);
    EXPECT_EQ(c->controlador.Estado(), 1u); // restarted into the new program
    EXPECT_EQ(Comandos(c->controlador), DownloadEsperado(GetParam(), nP, nC, true));
}

// An image that needs no module still asks the controller for its modules, with the empty list,
// whether or not the controller knows the request.
TEST_P(Sessao, DownloadSemModulosPedeAsVersoesComAListaVazia) {
    ParametrosImagem semModulos;
    semModulos.modulos.clear();
    const ProjetoSessao projeto = Projeto(Imagem("SemModulos", semModulos));
    // Both passes use the same session and controller, so the log is cleared at each one to keep
    // the indexes below valid.
    for (const bool conhece : {true, false}) {
        SCOPED_TRACE(conhece ? "controller knows the request" : "unknown command");
        c->controlador.DefinirSuportaModulos(conhece);
        c->controlador.LimparLog();
        Relato r;
        Baixar(*exe, projeto, false, r);
        EXPECT_EQ(r.fim, "");
        const auto vm = RequisicoesVM(c->controlador);
        ASSERT_GE(vm.size(), 2u);
        // Request 0 is the identity, and request 1 is the command byte alone, with nothing after
        // it for an empty list.
        EXPECT_EQ(vm[1], Bytes({kyvm::cmdReadModulesVersions}));
        const std::string comandos = Comandos(c->controlador);
        // The reset and erase that follow show that the download goes on after either answer.
        EXPECT_EQ(comandos.substr(0, 4), std::string({Cmd(kyvm::cmdReadID), Cmd(kyvm::cmdReadModulesVersions),
                                                      Cmd(kyvm::cmdResetVM), Cmd(kyvm::cmdErasePMEM)}));
    }
    c->controlador.DefinirSuportaModulos(true);
}

// Each case breaks one condition and expects its message, its colour and the exact commands sent.
// As neither the reset nor the erase is among them, the program in the controller is left as it
// was.
TEST_P(Sessao, CadaVerificacaoInterrompeODownloadAntesDoReset) {
    ParametrosImagem equip, grande, dados;
    equip.equipamento = 0x00099999;
    grande.bytesPrograma = 130 * 1024;
    dados.arrayDados = 17000;
    struct Caso {
        const char* nome;
        ProjetoSessao projeto;
        std::function<void()> preparar;
        QString esperado;
        std::string comandos;
    };
    // Two expected logs cover the table: the identity alone for what is compared with it, and the
    // identity plus the module versions for the module cases.
    const std::string id{Cmd(kyvm::cmdReadID)}, idModulos = id + Cmd(kyvm::cmdReadModulesVersions);
    ProjetoSessao versao = Projeto(), tamanho = Projeto();
    versao.versaoConfig = 3;
    tamanho.tamanhoConfig = 136;
    const Caso casos[] = {
        {"outro equipamento", Projeto(Imagem("Equip", equip)), [] {},
         Texto(textos::kEquipamentoNaoConfigurado), id},
        {"versão da configuração", versao, [] {}, Texto(textos::kVersaoConfigDiferente), id},
        {"tamanho da configuração", tamanho, [] {}, Texto(textos::kTamanhoConfigErrado), id},
        {"programa maior que a PMEM", Projeto(Imagem("Grande", grande)), [] {},
         Texto(textos::kMemoriaProgramaExcedida), id},
        {"dados maiores que a DMEM", Projeto(Imagem("Dados", dados)), [] {},
         Texto(textos::kMemoriaDadosExcedida), id},
        {"módulo antigo", Projeto(), [&] { c->controlador.DefinirModulo("MBSL", 1); },
         TextoF(textos::kModuloNaoSuportado, {"MBSL", "2"}), idModulos},
        {"módulo ausente", Projeto(), [&] { c->controlador.DefinirModulo("MBSL", 255); },
         TextoF(textos::kModuloNaoSuportado, {"MBSL", "2"}), idModulos},
    };
    for (const Caso& caso : casos) {
        // The module cases leave version 1 or 255 behind, so version 2 is restored first and the
        // case's own change comes after it.
        c->controlador.DefinirModulo("MBSL", 2);
        caso.preparar();
        c->controlador.LimparLog();
        Relato r;
        Baixar(*exe, caso.projeto, false, r);
        EXPECT_EQ(r.fim, caso.esperado) << caso.nome;
        ASSERT_FALSE(r.status.empty());
        EXPECT_EQ(r.status.back(), std::make_pair(caso.esperado, 0xFF)) << caso.nome;
        EXPECT_EQ(Comandos(c->controlador), caso.comandos) << caso.nome;
    }

    // A damaged image never reaches the controller.
    Bytes danificada = ConstruirImagem(pasta->path(), "Danificada");
    // The big-endian word at 24 gives the base of the changed byte, and XOR with 0xFF flips all
    // its bits, so the value is sure to differ.
    danificada[fluxo::LerU32BE(danificada.data() + 24) + 33] ^= 0xFF; // a byte of the program
    GravarArquivo(pasta->path() + "/Danificada.kyexe", danificada);
    c->controlador.LimparLog();
    Relato r;
    // The damage is thrown straight to the caller instead of arriving at the finish callback,
    // which is why null callbacks are enough here.
    EXPECT_THROW(exe->IniciarDownload(Projeto("Danificada"), false, nullptr, nullptr, nullptr), ErroSessao);
    EXPECT_EQ(c->controlador.TamanhoLog(), 0u);
}

TEST_P(Sessao, ConectarComparaOResumoELeAIdentidade) {
    Relato r;
    Baixar(*exe, Projeto(), false, r);
    ASSERT_EQ(r.fim, "");
    c->controlador.LimparLog();
    exe->Conectar(Projeto());
    EXPECT_EQ(exe->GetId()->FirmwareVersion, "3.14");
    // The exact list shows that connecting only reads: no reset, erase or write is sent.
    EXPECT_EQ(Comandos(c->controlador), std::string({Cmd(kyvm::cmdReadID), Cmd(kyvm::cmdReadPMEM)}));

    ParametrosImagem outro;
    // The added label and jump make a program that differs from the one downloaded above, so the
    // comparison must fail.
    outro.extras = {"nop_loop:", "jump nop_loop"};
    try {
        exe->Conectar(Projeto(Imagem("Outro", outro)));
        FAIL();
    } catch (const ErroSessao& e) {
        EXPECT_EQ(e.Texto(), Texto(textos::kExecutavelDiferente));
    }
}

// A controller that refuses a read is told apart from one that never answers.
TEST_P(Sessao, ConectarDizSeOControladorRecusouOuNaoRespondeu) {
    const struct {
        bool ausente;          // the controller is gone
        std::uint8_t recusado; // else: the command it refuses with status 4
        textos::Id texto;
    } casos[] = {
        {false, kyvm::cmdReadID, textos::kSemComunicacao},
        {false, kyvm::cmdReadPMEM, textos::kErroLeituraMemoriaPrograma},
        {true, 0, textos::kNaoFoiPossivelConectar},
    };
    // The absent case must stay last: it stops the server and nothing starts it again, while a
    // refusal is undone after its case.
    for (const auto& caso : casos) {
        if (!caso.ausente)
            c->controlador.DefinirRecusa(caso.recusado, kyvm::kEnderecoPMEMInvalido);
        else if (c->servidor)
            c->servidor->Parar();
        else
            c->servidorBacnet->Parar();
        try {
            exe->Conectar(Projeto());
            ADD_FAILURE() << int(caso.recusado);
        } catch (const ErroSessao& e) {
            // Over BACnet the transport says which: no answer here.
            const QString motivo =
                caso.ausente && !c->servidor
                    ? QStringLiteral("\nO equipamento BACnet %1 não respondeu.").arg(Projeto().endereco)
                    : QString();
            // Over BACnet the absent controller adds a second line with the address; the other
            // transports give the first line alone.
            EXPECT_EQ(e.Texto().toStdString(), (Texto(caso.texto) + motivo).toStdString())
                << int(caso.recusado);
        }
        // Status 0 removes the refusal, so the next case meets only its own.
        if (!caso.ausente)
            c->controlador.DefinirRecusa(caso.recusado, 0);
    }
}

TEST_P(Sessao, RodarPausarPassoResetarComOsTextosDeEstado) {
    Relato r;
    Baixar(*exe, Projeto(), true, r);
    ASSERT_EQ(r.fim, "");
    EXPECT_EQ(c->controlador.Estado(), 0u); // a download for debugging leaves the program stopped

    // The callbacks write to these locals by reference, so they must outlive the debugging that
    // Desconectar ends below.
    std::vector<QString> estados;
    QString conexao;
    int parado = 0;
    exe->DefinirBarraStatus([&](const QString& con, const QString& e, std::optional<bool>) {
        conexao = con;
        estados.push_back(e);
    });
    exe->IniciarDebug([&] { ++parado; }, nullptr, nullptr);
    const std::uint32_t mainLoop = exe->GetLabelDebug("main_loop")->endereco;

    // One cycle: breakpoint at main_loop, run; the controller stops there.
    c->controlador.LimparLog();
    EXPECT_EQ(exe->Passo(), 0);
    // The count of stops is cumulative: this is the first, and later waits compare with the value
    // reached so far.
    ASSERT_TRUE(EsperarAte([&] { return parado == 1; }));
    EXPECT_EQ(estados.back(), Texto(textos::kBreakpoint));
    EXPECT_EQ(conexao, TextoF(textos::kConectadoA, {"Projeto", "3.14"}));
    EXPECT_THAT(Comandos(c->controlador).substr(0, 2),
                testing::Eq(std::string({Cmd(kyvm::cmdSetHWBreakpoint), Cmd(kyvm::cmdRun)})));

    // A free run shows "Rodando..." while the reads find it running; halt stops it.
    EXPECT_EQ(exe->ClearBreakpoint(), 0);
    // Emptied before running, so that the first text checked belongs to the free run and not to
    // the breakpoint.
    estados.clear();
    EXPECT_EQ(exe->Rodar(), 0);
    // Two reports are awaited because a single one would not show that the state keeps being read
    // while the program runs.
    ASSERT_TRUE(EsperarAte([&] { return estados.size() >= 2; }));
    EXPECT_EQ(estados.front(), Texto(textos::kRodando));
    EXPECT_EQ(exe->Pausar(), 0);
    // Halted: the controller reads as stopped (state 0), not at a breakpoint, and the stopped
    // callback runs.
    ASSERT_TRUE(EsperarAte([&] { return parado >= 2 && estados.back() != Texto(textos::kRodando); }));
    EXPECT_EQ(c->controlador.Estado(), 0u);
    EXPECT_EQ(estados.back(), Texto(textos::kParado));

    // Reset: ResetVM with flag 0 before the breakpoint, then run into the first cycle.
    c->controlador.LimparLog();
    // Kept before the reset so that the wait below needs a new stop and cannot be met by the halt
    // just seen.
    const int antes = parado;
    EXPECT_EQ(exe->Resetar(), 0);
    // The callback, the text and the controller's own state must all agree; any one alone could be
    // met before the run reaches the breakpoint.
    ASSERT_TRUE(EsperarAte([&] {
        return parado > antes && estados.back() == Texto(textos::kBreakpoint) && c->controlador.Estado() == 2;
    }));
    const auto vm = RequisicoesVM(c->controlador);
    // RequisicoesVM leaves out the status reads, which the debug thread sends at its own pace, so
    // these positions are stable.
    ASSERT_GE(vm.size(), 3u);
    EXPECT_EQ(vm[0], Bytes({kyvm::cmdResetVM, 0}));
    // One command byte plus a four-byte address, most significant byte first.
    ASSERT_EQ(vm[1].size(), 5u);
    EXPECT_EQ(vm[1][0], kyvm::cmdSetHWBreakpoint);
    EXPECT_EQ(fluxo::LerU32BE(vm[1].data() + 1), mainLoop);
    EXPECT_EQ(vm[2], Bytes({kyvm::cmdRun}));

    // Leaving: the breakpoint cleared, the program left running, both threads gone.
    c->controlador.LimparLog();
    exe->Desconectar();
    EXPECT_EQ(exe->GetDebugThread(), nullptr);
    EXPECT_EQ(exe->GetLeitor(), nullptr);
    // The program was stopped at the breakpoint, so leaving has to clear it before running, or the
    // program would stop there again.
    EXPECT_EQ(Comandos(c->controlador), std::string({Cmd(kyvm::cmdClearHWBreakpoint), Cmd(kyvm::cmdRun)}));
    EXPECT_EQ(c->controlador.Estado(), 1u);
}

TEST_P(Sessao, LeitorDeDuasListasEEscritasBigEndian) {
    Relato r;
    Baixar(*exe, Projeto(), true, r);
    ASSERT_EQ(r.fim, "");
    const auto end = [&](const char* n) { return exe->GetVarDebug(n)->endereco; };
    Bytes f(4);
    // The float's bits are taken as a 32-bit integer and stored most significant byte first, as
    // the controller's memory is read.
    fluxo::GravarU32BE(f.data(), std::bit_cast<std::uint32_t>(21.56f));
    c->controlador.EscreverDMEM(end("temperatura"), f);
    // These bytes read as 0x00010002, that is 65538; a swapped byte or word order would give
    // another number.
    c->controlador.EscreverDMEM(end("contador"), {0, 1, 0, 2});
    // 0xFFFE is -2 as a signed 16-bit value, so this also checks the sign.
    c->controlador.EscreverDMEM(end("saldo"), {0xFF, 0xFE});
    c->controlador.EscreverDMEM(end("ligado"), {1});
    const std::uint32_t fimDMEM = c->controlador.Id().TamanhoDMEM;
    // The last two bytes of the data memory check a read that ends exactly at its limit.
    c->controlador.EscreverDMEM(fimDMEM - 2, {0xAB, 0xCD});

    auto* a = new ListaVarsLeitura(nullptr);
    auto* b = new ListaVarsLeitura(nullptr);
    VarVariant *contador = new VarVariant, *temperatura = new VarVariant, *ligado = new VarVariant,
               *saldo = new VarVariant, *ultima = new VarVariant, *fora = new VarVariant,
               *vetor = new VarVariant;
    a->AddVar(nullptr, "contador", tvU32, end("contador"), contador);
    a->AddVar(nullptr, "temperatura", tvFloat, end("temperatura"), temperatura);
    a->AddVar(nullptr, "ligado", tvBit, end("ligado"), ligado);
    a->AddVar(nullptr, "ultima", tvU16, fimDMEM - 2, ultima); // in the last 127 bytes
    a->AddVar(nullptr, "fora", tvU32, fimDMEM + 4, fora);     // the controller refuses it
    a->AddVar(nullptr, "vetor", 8, end("contador"), vetor);   // arrays are not read
    b->AddVar(nullptr, "saldo", tvS16, end("saldo"), saldo);

    int vezesA = 0, vezesB = 0, ciclos = 0;
    // The values as the list's callback sees them: the reader goes on writing them afterwards.
    VarVariant vContador, vTemperatura, vLigado, vUltima, vFora, vVetor;
    exe->IniciarDebug(
        nullptr,
        [&](ListaVarsLeitura* l) {
            if (l == a) {
                ++vezesA;
                vContador = *contador;
                vTemperatura = *temperatura;
                vLigado = *ligado;
                vUltima = *ultima;
                vFora = *fora;
                vVetor = *vetor;
            }
            // False keeps a list in the reader and true drops it, so A goes on being read while B
            // leaves after its second call.
            if (l != b)
                return false;
            ++vezesB;
            return vezesB == 2; // dropped mid-way
        },
        [&] { ++ciclos; });
    exe->AddListaLeitura(a);
    exe->AddListaLeitura(b);
    // The reader may end a cycle before the lists were added: count the cycles that read A.
    ASSERT_TRUE(EsperarAte([&] { return ciclos >= 4 && vezesA >= 4; }));
    EXPECT_EQ(vezesB, 2);
    EXPECT_EQ(exe->GetLeitor()->GetNumListas(), 1);

    EXPECT_EQ(vContador.tipo, VarVariant::kNatural);
    EXPECT_EQ(vContador.GetNatural(), 0x00010002u);
    EXPECT_EQ(vTemperatura.tipo, VarVariant::kReal);
    EXPECT_FLOAT_EQ(vTemperatura.GetReal(), 21.56f);
    EXPECT_EQ(vLigado.tipo, VarVariant::kBool);
    EXPECT_TRUE(vLigado.GetBool());
    // 0xABCD has its top bit set and must come out as 43981, not as a negative number.
    EXPECT_EQ(vUltima.GetInteiro(), 0xABCD);
    EXPECT_EQ(vFora.tipo, VarVariant::kErro);
    EXPECT_EQ(vVetor.tipo, VarVariant::kSemLeitura);
    // 21.56 is shown with one decimal, rounded to 21.6, with the separator of the locale in use.
    EXPECT_EQ(exe->LerValorTexto(end("temperatura"), tvFloat), QStringLiteral("21") + QLocale().decimalPoint() + u'6');
    EXPECT_EQ(exe->LerValorTexto(end("saldo"), tvS16), "-2");
    EXPECT_EQ(exe->LerValorTexto(end("ligado"), tvBit), "T");
    // A refused address gives this text and does not throw.
    EXPECT_EQ(exe->LerValorTexto(fimDMEM + 4, tvU32), "erro");

    // Writes go out at once, most significant byte first.
    LeituraVarsThread* l = exe->GetLeitor();
    EXPECT_EQ(l->EscreverU32(end("contador"), 0xCAFEBABE), 0);
    EXPECT_EQ(l->EscreverFloat(end("temperatura"), 1.5f), 0);
    // Checked in the controller without waiting for a cycle, since the write has been made by the
    // time the call returns.
    EXPECT_EQ(c->controlador.DMEM(end("contador"), 4), Bytes({0xCA, 0xFE, 0xBA, 0xBE}));
    // 1.5f has the bits 0x3FC00000.
    EXPECT_EQ(c->controlador.DMEM(end("temperatura"), 4), Bytes({0x3F, 0xC0, 0x00, 0x00}));
    // They show at the next read of the list, in this cycle or a later one.
    EXPECT_TRUE(
        EsperarAte([&] { return vContador.GetNatural() == 0xCAFEBABEu && vTemperatura.GetReal() == 1.5f; }));
    EXPECT_EQ(vContador.GetNatural(), 0xCAFEBABEu);
    // 0xCAFEBABE lies above the signed 32-bit range, so the text also shows that the value stays
    // unsigned.
    EXPECT_EQ(TextoValor(vContador), "3405691582");
    EXPECT_EQ(vTemperatura.GetReal(), 1.5f);

    // A module's debug object writes a U16 at base + offset.
    LeituraEscritaModuloDebug modulo(exe.get(), nullptr, static_cast<int>(end("nivel")) - 2);
    // The object's base is two bytes below nivel, so offset 2 lands on it: with nivel at 100, 98 +
    // 2 = 100.
    EXPECT_TRUE(modulo.EscreverU16(2, 0x1234));
    EXPECT_EQ(c->controlador.DMEM(end("nivel"), 2), Bytes({0x12, 0x34}));
    std::uint16_t lido = 0;
    EXPECT_TRUE(modulo.LerU16(2, &lido));
    EXPECT_EQ(lido, 0x1234);
    // A read right after a write answers what was written, even where a block read before the
    // write is still kept for the cycle.
    std::uint16_t antes = 0, depois = 0;
    // This read comes first so that the reader may hold a block with the old 0x1234 when the write
    // is made.
    ASSERT_EQ(l->LerU16(end("nivel"), antes), 0);
    ASSERT_EQ(l->EscreverU16(end("nivel"), 0x5678), 0);
    ASSERT_EQ(l->LerU16(end("nivel"), depois), 0);
    EXPECT_EQ(depois, 0x5678);
    std::uint32_t intocado = 7;
    // A failed read returns false and leaves the caller's variable alone, so 7 stays 7.
    EXPECT_FALSE(modulo.LerU32(static_cast<int>(fimDMEM), &intocado));
    EXPECT_EQ(intocado, 7u);

    exe->Desconectar();
}

// Closing waits at most for the request on the wire; the thread sanitizer makes that several times
// slower.
#if defined(__SANITIZE_THREAD__)
constexpr int kFecharMs = 8000;
#else
// Far below the 30 seconds of the wait the test closes in, so a close that sat the wait out would
// fail.
constexpr int kFecharMs = 2000;
#endif

TEST_P(Sessao, FecharDuranteODownloadOuALeituraNaoTrava) {
    EsperasSessao e = EsperasCurtas();
    // The long wait after the reset keeps the download thread busy at a known point while the
    // session is destroyed.
    e.aposReset = std::chrono::milliseconds(30000);
    exe->DefinirEsperas(e);
    Relato r;
    exe->IniciarDownload(
        Projeto(), false, nullptr, [&](const QString& t, int) { r.status.emplace_back(t, 0); },
        [&](const QString&) { r.terminou = true; });
    // The reset text shows that the thread has reached that step; closing earlier would test
    // another moment.
    ASSERT_TRUE(EsperarAte(
        [&] { return !r.status.empty() && r.status.back().first == Texto(textos::kResetandoLogica); }));
    QElapsedTimer t;
    t.start();
    exe.reset();
    EXPECT_LT(t.elapsed(), kFecharMs);
    // A download cut short by closing does not call its finish callback, whose captures could be
    // gone by then.
    EXPECT_FALSE(r.terminou);

    // The reader: closed with its lists, without Desconectar.
    exe = std::make_unique<DebugExe>(fonte.get());
    // The new session gets the short waits again, or its download would use the default ones.
    exe->DefinirEsperas(EsperasCurtas());
    Relato baixado;
    Baixar(*exe, Projeto(), true, baixado);
    ASSERT_EQ(baixado.fim, "");
    int ciclos = 0;
    exe->IniciarDebug(
        nullptr, [](ListaVarsLeitura*) { return false; }, [&] { ++ciclos; });
    auto* l = new ListaVarsLeitura(nullptr);
    l->AddVar(nullptr, "contador", tvU32, exe->GetVarDebug("contador")->endereco, new VarVariant);
    exe->AddListaLeitura(l);
    // Two full cycles make sure the reader is at work when the session is closed.
    ASSERT_TRUE(EsperarAte([&] { return ciclos >= 2; }));
    t.restart();
    exe.reset();
    EXPECT_LT(t.elapsed(), kFecharMs);
}

TEST_P(Sessao, ProximoDownloadComecaNoFimDoAnterior) {
    // The download dialog's pattern: the next project's download starts from the finish callback.
    std::vector<QString> fins;
    // The function captures itself by reference to pass itself on, so it must live until the last
    // download ends.
    std::function<void(const QString&)> fim = [&](const QString& t) {
        fins.push_back(t);
        // The first and second finishes each start another download and the third starts none,
        // which gives three in all.
        if (fins.size() < 3)
            exe->IniciarDownload(Projeto(), false, nullptr, nullptr, fim);
    };
    exe->IniciarDownload(Projeto(), false, nullptr, nullptr, fim);
    ASSERT_TRUE(EsperarAte([&] { return fins.size() == 3; }, 60000));
    EXPECT_THAT(fins, ElementsAre("", "", ""));
}

// The suffix names the transport, so a failure shows at once which one it came from.
INSTANTIATE_TEST_SUITE_P(Vias, Sessao, testing::Values(Via::Udp, Via::TcpMantida, Via::Rtu, Via::Bacnet),
                         [](const auto& i) { return std::string(NomeVia(i.param)); });

TEST(SessaoSemControlador, PassoEResetarSemMainLoopFalhamComMensagem) {
    QTemporaryDir d;
    Bytes b = ConstruirImagem(d.path(), "P");
    const std::string alvo = "main_loop";
    const auto it = std::search(b.begin(), b.end(), alvo.begin(), alvo.end());
    // The fifth place after the first letter is the 'l', so the label becomes "main_Xoop" and a
    // search for main_loop finds nothing.
    ASSERT_NE(it, b.end());
    *(it + 5) = 'X'; // debug names lie outside the CRC
    DebugExe exe;
    exe.CarregarImagem(b);
    // Both operations need the label for their breakpoint, and its absence is reported even though
    // this session has no source of transports.
    for (auto op : {&DebugExe::Passo, &DebugExe::Resetar}) {
        try {
            (exe.*op)();
            FAIL();
        } catch (const ErroSessao& e) {
            EXPECT_EQ(e.Texto(), Texto(textos::kSemMainLoop));
        }
    }
}

TEST(SessaoSemControlador, TextosDeEstadoEDeErro) {
    // A state without a text of its own shows its number, as 7 does.
    const std::pair<std::uint32_t, QString> estados[] = {
        {0, "Parado"}, {1, "Rodando..."}, {2, "Breakpoint"}, {3, "Exceção"}, {7, "Erro [7]"}};
    for (const auto& [estado, texto] : estados)
        EXPECT_EQ(KyDebugThread::TextoEstado(estado), texto) << estado;
    // A code outside the known ones, such as 42, falls back to the general text.
    const std::pair<int, QString> erros[] = {{0, "No error"},      {1, "Unknown commmand"},
                                             {6, "Invalid param"}, {100, "Timeout"},
                                             {101, "Diconnected"}, {42, "Unknown error"}};
    for (const auto& [status, texto] : erros)
        EXPECT_EQ(KyDebugThread::TextoErro(status), texto) << status;
}

TEST(SessaoSemControlador, PercentualChegaA100) {
    EXPECT_EQ(DownloadThread::Percentual(1, 3), 33);
    // The fraction is cut, not rounded: 2 of 3 is 66.67 and gives 66.
    EXPECT_EQ(DownloadThread::Percentual(2, 3), 66);
    EXPECT_EQ(DownloadThread::Percentual(3, 3), 100);
    EXPECT_EQ(DownloadThread::Percentual(150, 300), 50);
    EXPECT_EQ(DownloadThread::Percentual(512, 512), 100);
}
