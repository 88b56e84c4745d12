/*
 * Checks how a PID block project becomes generated source, then an object (".kyobj") and a library
 * block file (".bin"), and how that pair is copied into the library. The tests share a group, a
 * block saved in a temporary folder and the group's message list, which is emptied before a step
 * so its messages can be read by index. Changes to a project pass a licence obtained from
 * `Licenciar` for that kind of act. The tests about files arriving in mid-write share a global
 * hook, which must be null again when they end. File contents and exact messages are compared, so
 * a refused or failed step must leave the right files as well as return false.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include "ApoioProjetos.h"
#include "ArquivoComum.h"
#include "ArquivoXml.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "CompilacaoThread.h"
#include "Intrusos.h"
#include "Textos.h"

namespace {

using teste::ComGrupo;
using teste::MensagemVista;
using teste::Mensagens;

// Another program's file, put at `chegaEm` right after the writer placed its own there; with
// `pastaEm` set, a folder put there then too.
QString chegaEm;
// The hook receives just the destination path, so the rest of what it needs is held in these two
// variables. They must be set before the hook is installed; an empty `pastaEm` means no folder is
// made.
QString pastaEm;

// Runs inside the writer, between placing one file and going on to the next, so what it plants is
// there before the rest of the build or install continues.
void Chegar(const std::filesystem::path& destino) {
    // The hook is called for other destinations too; those return here and leave it armed for the
    // one awaited.
    if (QFile::decodeName(QByteArray::fromStdString(destino.string())) != chegaEm)
        return;
    // Disarmed at the first match, so the foreign file arrives once and later writes go
    // undisturbed. The tests also read the null as proof that the arrival took place.
    arquivo::detalhe::depoisDeColocar = nullptr;
    TrocarPorOutro(chegaEm, "de outro programa");
    if (!pastaEm.isEmpty()) {
        // An earlier install may have left a regular file at this name, and `mkpath` cannot make a
        // folder over a file.
        QFile::remove(pastaEm);
        QDir().mkpath(pastaEm);
    }
}

// Whether `m` holds the message (`tipo`, `texto`).
bool Contem(const std::vector<MensagemVista>& m, int tipo, const QString& texto) {
    // Looks for the type and text anywhere in the list and ignores the line, for tests where the
    // position among other messages does not matter.
    return std::any_of(m.begin(), m.end(),
                       [&](const MensagemVista& x) { return x.tipo == tipo && x.texto == texto; });
}

// What a write says of a folder it found at `caminho` and left there.
QString PastaMantida(const QString& caminho) {
    // The sentence about the folder is the second argument of the general write failure, the
    // reason after the path. That is how a folder met during the write itself is told; one already
    // there before the build gives the bare sentence.
    return TextoF(textos::kFalhaGravarArquivo,
                  {caminho, "'" + caminho +
                                QString::fromUtf8("' não é um arquivo comum: é uma pasta; fica como está.")});
}

// Fixture for the build tests: a block named PID in the group's folder, with its outputs beside it
// as PID.kyobj and PID.bin.
class Compilacao : public ComGrupo {
protected:
    // The PID block saved in the group folder, ready to build.
    ProjetoBloco* Salvo() {
        // The raw pointer is taken before `release` hands the block to the group, and stays usable
        // until the group removes the project. Emptying the messages after the save makes the
        // build's title the first entry, index 0.
        auto p = NovoBloco();
        ProjetoBloco* r = p.get();
        grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), p.release());
        EXPECT_TRUE(r->Salvar(pasta));
        grupo.GetMensagens()->Limpar();
        return r;
    }
    // `ext` carries its own dot: ".bin" gives the folder's "/PID.bin".
    QString Arquivo(const char* ext) const { return pasta + "/PID" + ext; }
};

// Slots and offsets count separately: parameters and inputs take slots 1, 2, 3 while the data is
// packed with no alignment. The Float fills bytes 0 to 3, the U8 byte 4, and the U32 starts at 5.
TEST_F(Compilacao, GeneratedSourceNumbersSlotsAndOffsetsAsTheFrameSays) {
    auto p = NovoBloco();
    const QStringList esperado = {
        ".attr param sp 1", // slot 0 is the base: the block has data of its own
        ".attr param pv 2",
        ".attr var erro Float 0", // 4 bytes
        ".attr param kp 3",
        ".attr var modo U8 4", // 1 byte
        ".attr var ciclos U32 5",
        ".export label PID_exec",
        ".export label PID_init",
        "PID_exec:",
        "get sp",
        "",
        "load this[erro]  ",
        "ret",
        "PID_init:",
        "// prepara",
        "get kp",
        "ret",
    };
    EXPECT_EQ(p->GerarFonte(), esperado);
    EXPECT_EQ(p->GetLinhaExec(), 9);
    EXPECT_EQ(p->GetLinhaInit(), 14);
}

// With no internal variable, configuration used as data or accumulator left, no base slot is
// needed and the inputs start at slot 0. The routine still names "erro": making the source copies
// the text and leaves names for the compiler to resolve.
TEST_F(Compilacao, SlotsFromZeroWithoutDataAndArraysByTheirSize) {
    auto p = NovoBloco();
    const Pedido variaveis = p->Licenciar(Ato::Variaveis);
    ListaVarsBloco& vars = p->MudarVars(*variaveis);
    ASSERT_TRUE(vars.Remover(vars.GetVar("erro")));
    p->MudarConfigs(*variaveis).Limpar();
    p->MudarAcumuladores(*variaveis).Limpar();
    p->GetCodigoPorNome("init")->SetLinhas(*p->Licenciar(Ato::Editar), {"  ", ""}); // blanks only: no routine
    EXPECT_EQ(p->GerarFonte(),
              QStringList({".attr param sp 0", ".attr param pv 1", ".attr param kp 2",
                           ".export label PID_exec", "PID_exec:", "get sp", "", "load this[erro]  ", "ret"}));
    EXPECT_EQ(p->GetLinhaInit(), -1);
    EXPECT_EQ(p->GetLinhaExec(), 5);

    // An array counts by its size in bytes: "erro" ends at 4, the ten bytes of "buf" run to 14,
    // and the two of "x" to 16, where "modo" goes. A size of -1 is given for types that have none
    // of their own to state.
    auto q = NovoBloco();
    q->MudarVars(*q->Licenciar(Ato::Variaveis)).AddVar("buf", tvDynArray, tvbInterna, "", 10, "");
    q->MudarVars(*q->Licenciar(Ato::Variaveis)).AddVar("x", tvU16, tvbInterna, "", -1, "");
    const QStringList f = q->GerarFonte();
    EXPECT_EQ(f[3], ".attr var buf Array 4");
    EXPECT_EQ(f[4], ".attr var x U16 14");
    EXPECT_EQ(f[6], ".attr var modo U8 16");
}

TEST_F(Compilacao, BuildsBothFilesWithOurCompiler) {
    ProjetoBloco* p = Salvo();
    // On failure the second message is shown, since the first is the title and the reason comes
    // after it.
    ASSERT_TRUE(p->Compilar()) << Mensagens(*grupo.GetMensagens())[1].texto.toStdString()
                               << Mensagens(*grupo.GetMensagens())[1].linha;
    EXPECT_TRUE(QFileInfo(Arquivo(".kyobj")).size() > 0);
    EXPECT_TRUE(p->GetTemInit());
    const std::vector<MensagemVista> m = Mensagens(*grupo.GetMensagens());
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], (MensagemVista{tmTitulo, "Compilando 'PID'", -1}));
    // One time stamp, the list's own.
    EXPECT_EQ(m[1], (MensagemVista{tmSucesso, "Bloco compilado com sucesso", -1}));

    // The library reads what the build wrote.
    std::unique_ptr<BlocoLib> b(Biblioteca::CarregarBloco(Arquivo(".bin"), "Controle\\PID.bin"));
    // Stops here when the file does not load, because the checks below go through the pointer.
    ASSERT_TRUE(b);
    EXPECT_EQ(b->versao, QString::fromUtf8("1.0¿2"));
    EXPECT_EQ(b->descricao, "Controle PID");
    EXPECT_EQ(b->ajuda, p->GetAjuda(0));
    EXPECT_TRUE(b->temInit);
    ASSERT_EQ(b->vars.Count(), 3u);
    EXPECT_EQ(b->vars[1]->vdefault, "2,5");
    EXPECT_EQ(b->params[0]->max, "100,0");
    dgr::Desenho d;
    ASSERT_TRUE(b->CarregarDesenho(d));
    EXPECT_EQ(d.NumControles(), 3);
    EXPECT_EQ(d.CorFundo(), 0xFFFFFF);
}

// The new input is appended after the internal "erro", and the build moves it ahead, to index 2
// after "sp" and "pv". The reordering changes the project's own list, not a copy made for the
// output.
TEST_F(Compilacao, InputsGoBeforeInternalVariablesAndTheOrderStays) {
    ProjetoBloco* p = Salvo();
    p->MudarVars(*p->Licenciar(Ato::Variaveis)).AddVar("tarde", tvS32, tvbEntrada, "0", -1, "");
    p->GetDesenho()
        ->MudarDesenho(*p->Licenciar(Ato::Editar))
        ->Adicionar(std::make_unique<OziLink>())
        ->SetNomeVar("tarde");
    // The link was given its variable by name; this ties the two together before the build, which
    // refuses a link without an associated variable.
    p->AssociarLinks(*p->Licenciar(Ato::Editar));
    ASSERT_TRUE(p->Compilar());
    EXPECT_EQ(p->vars[2]->nome, "tarde");
    EXPECT_EQ(p->vars[3]->nome, "erro");
}

// Array sizes the variables editor could never give, or data past the offsets' range: the build
// refuses them before any source is made, and writes nothing the library would refuse.
TEST_F(Compilacao, ArraySizesOutOfRangeStopTheBuild) {
    struct Caso {
        const char* nome;
        std::vector<int> tamanhos; // internal Arrays added after "erro"
        QString mensagem;
    };
    // In the second case the data adds up to 4 + 2 x 2147483647 + 16 + 1 + 4 = 4294967319 bytes,
    // past 4294967295, the most 32 bits can hold. A sum kept in 32 bits would wrap round to 23 and
    // look small.
    const std::vector<Caso> casos = {
        {"negative", {-5}, TextoF(textos::kTamanhoArrayForaDosLimites, {"PID", "a0", "-5"})},
        {"the largest, then more data",
         {2147483647, 2147483647, 16},
         TextoF(textos::kDadosBlocoExcedem, {"PID"})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ProjetoBloco* p = Salvo();
        for (std::size_t i = 0; i < c.tamanhos.size(); ++i)
            p->MudarVars(*p->Licenciar(Ato::Variaveis))
                .AddVar(QStringLiteral("a%1").arg(i), tvArray, tvbInterna, "", c.tamanhos[i], "");
        EXPECT_FALSE(p->Compilar());
        const auto m = Mensagens(*grupo.GetMensagens());
        EXPECT_NE(std::find(m.begin(), m.end(), MensagemVista{tmErro, c.mensagem, -1}), m.end());
        EXPECT_FALSE(QFileInfo::exists(Arquivo(".kyobj")));
        EXPECT_FALSE(QFileInfo::exists(Arquivo(".bin")));
        // The project goes out of the group before the next case, which adds a fresh PID without
        // the arrays of this one.
        grupo.RemoverProjeto(p);
    }
    // The largest size alone still builds its source: the offsets stay exact.
    auto p = NovoBloco();
    // The offsets pass the signed 32-bit limit: 4 for "erro", plus 2147483647, puts "modo" at
    // 2147483651 and "ciclos" one byte later, at 2147483652.
    p->MudarVars(*p->Licenciar(Ato::Variaveis)).AddVar("grande", tvArray, tvbInterna, "", 2147483647, "");
    p->MudarAcumuladores(*p->Licenciar(Ato::Variaveis)).AddAcumulador("depois", tvU32, -1);
    const QStringList fonte = p->GerarFonte();
    EXPECT_TRUE(fonte.contains(".attr var ciclos U32 2147483652")) << fonte.join('\n').toStdString();
}

TEST_F(Compilacao, EveryCheckReportsAndNothingIsWritten) {
    ProjetoBloco* p = Salvo();
    // A good build comes first so that both outputs exist. The checks at the end then show that
    // the refused build took the old ones away, not merely that it wrote none.
    ASSERT_TRUE(p->Compilar());
    grupo.GetMensagens()->Limpar();
    dgr::Desenho* d = p->GetDesenho()->MudarDesenho(*p->GetDesenho()->GetProjeto()->Licenciar(Ato::Editar));
    auto* l1 = d->Adicionar(std::make_unique<OziLink>());
    l1->MoverPor(10.7, 20.2);
    auto* l2 = d->Adicionar(std::make_unique<OziLink>());
    // No variable has this name, so the link counts as unassociated just like the one with no name
    // at all.
    l2->SetNomeVar("apagada");
    p->GetCodigoPorNome("exec")->SetLinhas(*p->Licenciar(Ato::Editar), {"   "});
    EXPECT_FALSE(p->Compilar());
    // One build reports all three problems instead of stopping at the first. For the graphic
    // errors the line field holds the marker's index, 0 and 1, in the order the links were added.
    EXPECT_EQ(Mensagens(*grupo.GetMensagens()),
              (std::vector<MensagemVista>{{tmTitulo, "Compilando 'PID'", -1},
                                          {tmErro, Texto(textos::kSemCodigoExec), -1},
                                          {tmErroGrafico, Texto(textos::kLinkSemVariavelAssociada), 0},
                                          {tmErroGrafico, Texto(textos::kLinkSemVariavelAssociada), 1}}));
    EXPECT_EQ(grupo.GetMensagens()->GetMensagem(2).componente, p->GetDesenho());
    const auto c = p->GetDesenho()->GetCirculosErro();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].tamanho, 40);
    // Markers have whole coordinates, with the fraction dropped and not rounded: an edge at 10.7
    // gives 10.
    EXPECT_EQ(c[0].x, static_cast<int>(l1->Limites().left()));
    EXPECT_EQ(c[0].y, static_cast<int>(l1->Limites().top()));
    EXPECT_FALSE(QFileInfo::exists(Arquivo(".kyobj")));
    EXPECT_FALSE(QFileInfo::exists(Arquivo(".bin")));

    // An empty drawing.
    auto vazio = std::make_unique<ProjetoBloco>(&grupo, "V", "", "", opcoes.get());
    vazio->CriarDocumentosNovos();
    vazio->GetCodigoPorNome("exec")->SetLinhas(*vazio->Licenciar(Ato::Editar), {"ret"});
    ASSERT_TRUE(vazio->Salvar(pasta));
    grupo.GetMensagens()->Limpar();
    EXPECT_FALSE(vazio->Compilar());
    EXPECT_EQ(Mensagens(*grupo.GetMensagens())[1],
              (MensagemVista{tmErro, Texto(textos::kSemDesenhoNoDiagrama), -1}));
}

// The diagram's window as the build reaches it: which thread repaints, and what markers it saw.
class JanelaVigiada : public JanelaDocumento {
public:
    // The diagram is only observed here and must outlive the window, which the test hands over to
    // that same diagram.
    explicit JanelaVigiada(const Diagrama* d) : d_(d) {}
    void SetTitulo(const QString&) override {}
    void TrazerParaFrente() override {}
    void Repintar() override {
        // A repaint on the wrong thread is counted rather than asserted on the spot, so the test
        // thread can judge the total once the build has ended.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++foraDaInterface;
        // Overwritten at each repaint, so the value left is the number of markers at the last one.
        marcasVistas = static_cast<int>(d_->GetCirculosErro().size());
        ++repinturas;
    }
    const Diagrama* d_;
    int repinturas = 0;
    int foraDaInterface = 0;
    int marcasVistas = 0;
};

// Fifty links without a variable give fifty markers, enough work for the build thread and the
// window's painting to overlap.
TEST_F(Compilacao, TheBuildThreadRepaintsTheOpenWindowOnTheUserInterfaceThreadOnly) {
    ProjetoBloco* p = Salvo();
    Diagrama* d = p->GetDesenho();
    for (int i = 0; i < 50; ++i)
        d->MudarDesenho(*d->GetProjeto()->Licenciar(Ato::Editar))
            ->Adicionar(std::make_unique<OziLink>())
            ->MoverPor(10 * i, 0);
    auto janela = std::make_unique<JanelaVigiada>(d);
    // Kept before the move, since `janela` is empty after it; the window lives on in the diagram.
    JanelaVigiada* j = janela.get();
    d->SetEditor(std::move(janela));
    // The window paints its markers whenever it likes, here while the build puts them.
    int pinturas = 0;
    std::size_t marcasPintadas = 0;
    QTimer pintor;
    QObject::connect(&pintor, &QTimer::timeout, [&] {
        marcasPintadas = d->GetCirculosErro().size();
        ++pinturas;
    });
    // An interval of zero fires whenever the event loop has nothing else waiting, so the markers
    // are read again and again while the build adds them.
    pintor.start(0);
    auto* t = new CompilacaoThread(true, CompilacaoThread::kCompilar, p);
    // Starts as true, the opposite of what is expected, so the check also fails if the callback
    // never runs.
    bool resultado = true;
    t->AoTerminar = [&](bool ok) { resultado = ok; };
    t->start();
    // The timer and the repaints need this thread's event loop, so the wait has to keep it
    // running; a wait that merely blocked would leave `pinturas` at 0.
    ASSERT_TRUE(CompilacaoThread::AguardarTodas(10000));
    pintor.stop();
    EXPECT_FALSE(resultado);
    EXPECT_GT(j->repinturas, 0);
    EXPECT_EQ(j->foraDaInterface, 0);
    EXPECT_EQ(j->marcasVistas, 50);
    EXPECT_GT(pinturas, 0);
    EXPECT_EQ(marcasPintadas, 50u);
}

TEST_F(Compilacao, ACompilerErrorLeavesNoOutputAndPointsIntoItsRoutine) {
    ProjetoBloco* p = Salvo();
    ASSERT_TRUE(p->Compilar());
    p->GetCodigoPorNome("exec")->SetLinhas(*p->Licenciar(Ato::Editar), {"nop", "naoexiste 3", "ret"});
    EXPECT_FALSE(p->Compilar());
    EXPECT_FALSE(QFileInfo::exists(Arquivo(".kyobj")));
    EXPECT_FALSE(QFileInfo::exists(Arquivo(".bin")));
    // -1 already means a message without a line, so -2 stands for no compiler error seen.
    int linha = -2;
    for (const MensagemVista& m : Mensagens(*grupo.GetMensagens()))
        if (m.tipo == tmErroCompilador)
            linha = m.linha;
    ASSERT_EQ(linha, 10);
    p->MostrarLinhaCodigo(linha);
    EXPECT_EQ(p->GetCodigoPorNome("exec")->GetLinhaMarcada(), 2);
}

// A line of the generated source, marked in the routine it came from: the source as the build
// made it, with both routines (exec's from line 9, init's from 14), or one of them only blanks.
TEST_F(Compilacao, CodeLinesMapBackToTheirRoutine) {
    auto p = NovoBloco();
    const QStringList init = p->GetCodigoPorNome("init")->GetLinhas();
    const QStringList exec = p->GetCodigoPorNome("exec")->GetLinhas();
    const QStringList brancos = {"  "};
    struct Caso {
        const QStringList *init, *exec;
        int linha;
        const char* doc; // null: nothing marked
        // The marked line is the given line minus the routine's label position, plus 1: 40 with
        // init's label at 14 gives 27. It is not cut at the routine's last line, and a line before
        // the first routine's body marks nothing.
        int marcada;
    } casos[] = {
        {&init, &exec, 9, "exec", 1},      {&init, &exec, 13, "exec", 5},
        {&init, &exec, 14, "init", 1},     {&init, &exec, 40, "init", 27},
        {&init, &exec, 8, nullptr, 0},     {&brancos, &exec, 8, "exec", 1},
        {&brancos, &exec, 30, "exec", 23}, {&brancos, &exec, 2, nullptr, 0},
        {&init, &brancos, 8, "init", 1},   {&init, &brancos, 20, "init", 13},
        {&init, &brancos, 7, nullptr, 0},  {&brancos, &brancos, 5, nullptr, 0},
    };
    for (const Caso& c : casos) {
        p->GetCodigoPorNome("init")->SetLinhas(*p->Licenciar(Ato::Editar), *c.init);
        p->GetCodigoPorNome("exec")->SetLinhas(*p->Licenciar(Ato::Editar), *c.exec);
        // The label positions come from the last source made, so it is made again after the
        // routines change and before a line is mapped.
        p->GerarFonte();
        // Marks from the previous case are cleared, otherwise a case that should mark nothing
        // would find them.
        p->GetCodigoPorNome("init")->SetLinhaMarcada(0);
        p->GetCodigoPorNome("exec")->SetLinhaMarcada(0);
        p->MostrarLinhaCodigo(c.linha);
        const int marcadaInit = p->GetCodigoPorNome("init")->GetLinhaMarcada();
        const int marcadaExec = p->GetCodigoPorNome("exec")->GetLinhaMarcada();
        if (!c.doc) {
            EXPECT_EQ(marcadaInit + marcadaExec, 0) << c.linha;
        } else {
            EXPECT_EQ(QString::fromLatin1(c.doc) == "init" ? marcadaInit : marcadaExec, c.marcada) << c.linha;
        }
    }
}

TEST_F(Compilacao, CleanReportsAndWhatNoBuildWroteStaysAndIsReported) {
    ProjetoBloco* p = Salvo();
    EXPECT_TRUE(p->Limpar(true)); // never built
    const auto m = Mensagens(*grupo.GetMensagens());
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], (MensagemVista{tmTitulo, "Limpando 'PID'", -1}));
    EXPECT_EQ(m[1], (MensagemVista{tmSucesso, "Arquivos removidos", -1}));

    // Something no build wrote lies where the library block file goes: the clean keeps it, the
    // build says so and leaves no object (a folder in the one sentence that names what lies
    // there). A regular file goes once the user gave it up.
    for (const bool pasta : {true, false}) {
        SCOPED_TRACE(pasta ? "a folder" : "a foreign file");
        if (pasta)
            QDir().mkpath(Arquivo(".bin"));
        else
            EscreverArquivo(Arquivo(".bin"), "meu");
        grupo.GetMensagens()->Limpar();
        EXPECT_FALSE(p->Compilar());
        EXPECT_FALSE(QFileInfo::exists(Arquivo(".kyobj")));
        EXPECT_EQ(QFileInfo(Arquivo(".bin")).isDir(), pasta);
        const QString nome = QDir::toNativeSeparators(Arquivo(".bin"));
        if (!pasta) {
            EXPECT_EQ(Mensagens(*grupo.GetMensagens())[1],
                      (MensagemVista{tmInformacao, TextoF(textos::kSaidaMantida, {nome}), -1}));
        }
        // `relatado` counts the exact error and `dito` any message naming the path. A folder is
        // named once, by the error alone; a foreign file twice, by the notice that it was kept and
        // by the error.
        int relatado = 0, dito = 0;
        for (const MensagemVista& x : Mensagens(*grupo.GetMensagens())) {
            relatado +=
                x.tipo == tmErro && x.texto == (pasta ? teste::NaoComumMantido(teste::Intruso::Pasta, nome)
                                                      : TextoF(textos::kSaidaAlheia, {nome}));
            dito += x.texto.contains(nome);
        }
        EXPECT_EQ(relatado, 1);
        EXPECT_EQ(dito, pasta ? 1 : 2);
        if (pasta)
            QDir(Arquivo(".bin")).removeRecursively();
    }
    // The last pass left its foreign file in place, untouched by the refused build, and the rest
    // of the test starts from it.
    EXPECT_EQ(LerArquivo(Arquivo(".bin")), QByteArray("meu"));
    // The scripted answer must be queued before `ConfirmarSaidas` asks. After that yes, the same
    // build that was refused may replace the file.
    dialogos.respostas = {mrSim};
    p->ConfirmarSaidas();
    ASSERT_TRUE(p->Compilar());
    EXPECT_NE(LerArquivo(Arquivo(".bin")), QByteArray("meu"));
    // Its own outputs, as it wrote them, go at the next clean.
    EXPECT_TRUE(p->Limpar(false));
    EXPECT_FALSE(QFileInfo::exists(Arquivo(".bin")));
    EXPECT_FALSE(QFileInfo::exists(Arquivo(".kyobj")));
}

// A file another program puts at an output's name right after the build wrote its own there is
// never taken for the build's: the build that fails after it does not take it back, its clean keeps
// it (said), and a rebuild does not write over it.
TEST_F(Compilacao, AFileArrivingAtAnOutputRightAfterTheBuildWroteItIsNeverItsOwn) {
    struct Caso {
        const char* nome;
        const char* chega;
        const char* pasta; // made a folder then too: the build fails there
    };
    const Caso casos[] = {
        {"at the object", ".kyobj", nullptr},
        {"at the library block file", ".bin", nullptr},
        {"at the object, and the library block file cannot be written", ".kyobj", ".bin"},
    };
    ProjetoBloco* p = Salvo();
    // The hook is global, so it is cleared on every way out of the test; a later test's writes
    // would otherwise set it off.
    const auto fim = qScopeGuard([] { arquivo::detalhe::depoisDeColocar = nullptr; });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The previous case may have left a file or a folder at either name, and each of the two
        // calls removes one kind.
        for (const char* ext : {".kyobj", ".bin"}) {
            QDir(Arquivo(ext)).removeRecursively();
            QFile::remove(Arquivo(ext));
        }
        chegaEm = Arquivo(c.chega);
        pastaEm = c.pasta ? Arquivo(c.pasta) : QString();
        const QString nome = QDir::toNativeSeparators(chegaEm);
        arquivo::detalhe::depoisDeColocar = Chegar;
        grupo.GetMensagens()->Limpar();
        // An arrival by itself does not fail the build, as both files were written by then. It
        // fails only in the third case, where the folder blocks the ".bin" after the object is
        // placed and the build has to take back its own work.
        EXPECT_EQ(p->Compilar(), c.pasta == nullptr);
        EXPECT_EQ(arquivo::detalhe::depoisDeColocar, nullptr) << "nothing arrived";
        arquivo::detalhe::depoisDeColocar = nullptr;
        EXPECT_EQ(LerArquivo(chegaEm), "de outro programa") << "taken back as the build's";
        if (c.pasta) {
            EXPECT_TRUE(Contem(Mensagens(*grupo.GetMensagens()), tmErro, PastaMantida(pastaEm)));
        }

        grupo.GetMensagens()->Limpar();
        EXPECT_TRUE(p->Limpar(true));
        EXPECT_EQ(LerArquivo(chegaEm), "de outro programa") << "removed by the clean";
        EXPECT_TRUE(
            Contem(Mensagens(*grupo.GetMensagens()), tmInformacao, TextoF(textos::kSaidaMantida, {nome})));
        // Looks at the output that was not swapped. `isFile` is used because in the third case a
        // folder lies there, which the clean rightly leaves.
        EXPECT_FALSE(
            QFileInfo(c.chega == QLatin1String(".bin") ? Arquivo(".kyobj") : Arquivo(".bin")).isFile())
            << "the build's own output stayed";

        grupo.GetMensagens()->Limpar();
        EXPECT_FALSE(p->Compilar());
        EXPECT_EQ(LerArquivo(chegaEm), "de outro programa") << "written over by a rebuild";
        EXPECT_TRUE(Contem(Mensagens(*grupo.GetMensagens()), tmErro, TextoF(textos::kSaidaAlheia, {nome})));
    }
}

// Adds the library's folder to the build fixture, as the options give it.
class Instalacao : public Compilacao {
protected:
    QString Biblioteca_() const { return opcoes->GetPastaBiblioteca(); }
};

TEST_F(Instalacao, InstallsIntoTheCategoryAndTheLibraryLoadsIt) {
    ProjetoBloco* p = Salvo();
    // The second round installs over the first, so replacing the program's own earlier copy must
    // work as well as a first install.
    for (int vez = 0; vez < 2; ++vez) {
        grupo.GetMensagens()->Limpar();
        ASSERT_TRUE(p->Instalar()) << vez;
        const auto m = Mensagens(*grupo.GetMensagens());
        ASSERT_EQ(m.size(), 3u);
        EXPECT_EQ(m[2], (MensagemVista{tmSucesso, "Bloco instalado com sucesso", -1}));
    }
    EXPECT_EQ(LerArquivo(Biblioteca_() + "/Controle/PID.bin"), LerArquivo(Arquivo(".bin")));
    EXPECT_EQ(LerArquivo(Biblioteca_() + "/Controle/PID.kyobj"), LerArquivo(Arquivo(".kyobj")));
    // Just the two files, so no temporary or saved copy is left beside them.
    EXPECT_EQ(QDir(Biblioteca_() + "/Controle").entryList(QDir::Files).size(), 2);

    Biblioteca bib(Biblioteca_());
    bib.Carregar();
    // The library's key for a block uses a backslash, though the file was found on disk with a
    // slash.
    BlocoLib* b = bib.GetBlocoPorArquivo("Controle\\PID.bin");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->vars[2]->nome, "erro");
    EXPECT_EQ(b->configs[0]->nome, "modo");
    EXPECT_EQ(b->ajuda, p->GetAjuda(0));
    dgr::Desenho d;
    EXPECT_TRUE(b->CarregarDesenho(d));
}

TEST_F(Instalacao, RefusesAMissingOrUnsafeCategoryBeforeBuilding) {
    ProjetoBloco* p = Salvo();
    struct Caso {
        const char* categoria;
        QString texto;
    } casos[] = {
        {"", TextoF(textos::kBlocoSemCategoria, {"PID"})},
        {"../fora", TextoF(textos::kCategoriaInvalida, {"../fora"})},
        {"a\\b", TextoF(textos::kCategoriaInvalida, {"a\\b"})},
        {"..", TextoF(textos::kCategoriaInvalida, {".."})},
    };
    for (const Caso& c : casos) {
        // A category becomes a folder name inside the library, so separators and ".." are refused:
        // "../fora" would lead out of it. The refusal comes in a dialog, cleared per case so that
        // box 0 belongs to this one.
        p->SetCategoria(*p->Licenciar(Ato::Opcoes), QString::fromLatin1(c.categoria));
        dialogos.caixas.clear();
        EXPECT_FALSE(p->Instalar()) << c.categoria;
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].texto, c.texto);
        EXPECT_FALSE(QFileInfo::exists(Arquivo(".kyobj"))) << "nothing built";
    }
    EXPECT_FALSE(QFileInfo::exists(pasta + "/programa/fora"));
}

TEST_F(Instalacao, AFailedCopyLeavesTheEarlierInstallWhole) {
    const QString cat = pasta + "/lib/Controle";
    EscreverArquivo(cat + "/PID.kyobj", "velho obj");
    EscreverArquivo(cat + "/PID.bin", "velho bin");
    // The object could be copied but its pair is missing. Had it been replaced alone, the library
    // would hold a new object beside an old block file, so both must stay old.
    EscreverArquivo(pasta + "/novo/PID.kyobj", "novo obj"); // and no new ".bin"
    EXPECT_FALSE(ProjetoBloco::CopiarParaBiblioteca(pasta + "/novo", "PID", cat));
    EXPECT_EQ(LerArquivo(cat + "/PID.kyobj"), "velho obj");
    EXPECT_EQ(LerArquivo(cat + "/PID.bin"), "velho bin");
    EXPECT_EQ(QDir(cat).entryList(QDir::Files).size(), 2);

    EscreverArquivo(pasta + "/novo/PID.bin", "novo bin");
    EXPECT_TRUE(ProjetoBloco::CopiarParaBiblioteca(pasta + "/novo", "PID", cat));
    EXPECT_EQ(LerArquivo(cat + "/PID.kyobj"), "novo obj");
    EXPECT_EQ(LerArquivo(cat + "/PID.bin"), "novo bin");
    EXPECT_EQ(QDir(cat).entryList(QDir::Files).size(), 2);
}

// The category's folder cannot be made (a file lies where the library's folder would be): said of
// the folder, with the system's reason, never as the block's file missing.
TEST_F(Instalacao, ACategoryFolderThatCannotBeMadeIsSaidOfTheFolder) {
    EscreverArquivo(pasta + "/novo/PID.kyobj", "novo obj");
    EscreverArquivo(pasta + "/novo/PID.bin", "novo bin");
    // With a regular file at "lib", making "lib/Controle" fails with ENOTDIR, the reason the
    // message must carry.
    EscreverArquivo(pasta + "/lib", "um arquivo");
    QString erro;
    EXPECT_FALSE(ProjetoBloco::CopiarParaBiblioteca(pasta + "/novo", "PID", pasta + "/lib/Controle", &erro));
    EXPECT_EQ(erro, "Não foi possível gravar o arquivo '" + pasta + "/lib/Controle/PID.kyobj': a pasta '" +
                        pasta + "/lib/Controle' não pôde ser criada (" + MotivoDoSistema(ENOTDIR) + ").");
    EXPECT_EQ(LerArquivo(pasta + "/lib"), "um arquivo");
}

// A file another program puts in the library right after the install wrote the object there,
// when the library block file then cannot be written: it stays as that program left it, over an
// earlier install too. The install takes back only the file it wrote.
TEST_F(Instalacao, AFileArrivingInTheLibraryRightAfterTheInstallWroteItIsKept) {
    EscreverArquivo(pasta + "/novo/PID.kyobj", "novo obj");
    EscreverArquivo(pasta + "/novo/PID.bin", "novo bin");
    const auto fim = qScopeGuard([] { arquivo::detalhe::depoisDeColocar = nullptr; });
    for (const bool anterior : {false, true}) {
        SCOPED_TRACE(anterior ? "over an earlier install" : "a first install");
        // A separate library for each pass, so the first install finds nothing left by the other.
        const QString cat = pasta + (anterior ? "/lib2/Controle" : "/lib1/Controle");
        if (anterior) {
            EscreverArquivo(cat + "/PID.kyobj", "velho obj");
            EscreverArquivo(cat + "/PID.bin", "velho bin");
        }
        chegaEm = cat + "/PID.kyobj";
        pastaEm = cat + "/PID.bin";
        arquivo::detalhe::depoisDeColocar = Chegar;
        QString erro;
        EXPECT_FALSE(ProjetoBloco::CopiarParaBiblioteca(pasta + "/novo", "PID", cat, &erro));
        EXPECT_EQ(arquivo::detalhe::depoisDeColocar, nullptr) << "nothing arrived";
        arquivo::detalhe::depoisDeColocar = nullptr;
        // Undoing the install would normally remove the new object or bring back "velho obj".
        // Neither may happen here, since the file at that name is no longer the one the install
        // wrote.
        EXPECT_EQ(LerArquivo(cat + "/PID.kyobj"), "de outro programa");
        EXPECT_TRUE(QFileInfo(cat + "/PID.bin").isDir());
        EXPECT_EQ(erro, PastaMantida(cat + "/PID.bin"));
    }
}

} // namespace
