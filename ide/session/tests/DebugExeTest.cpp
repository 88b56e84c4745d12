// The image reader on images of our own compiler and linker, and on damaged copies of them: every
// offset, count and name is bounded by the bytes present; a damaged image is refused with a message.

#include "DebugExe.h"
#include "ErroSessao.h"
#include "ImagemTeste.h"

#include <Crc16.h>
#include <Textos.h>
#include <TipoVar.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Where the parts of an image lie, read from its own index.
struct Mapa {
    // pmem is where the section's data starts and programa is the program's length, but debugv is
    // the position of the section's entry in the index, so that a test can damage the entry
    // itself.
    std::uint32_t pmem, programa, debugv;
    explicit Mapa(const Bytes& b) {
        // The index starts at byte 16 with 24 bytes per entry and the offset 8 bytes into each;
        // pmem is taken to be the first entry.
        pmem = fluxo::LerU32BE(b.data() + 16 + 8);
        // Byte 20 of the vector table is palavras[4], as 4 + 4 * 4 = 20.
        programa = fluxo::LerU32BE(b.data() + pmem + 20);
        debugv = 0;
        for (unsigned i = 0; i < b[8]; ++i)
            if (std::string(reinterpret_cast<const char*>(b.data() + 16 + 24 * i)) == "debugv")
                debugv = 16 + 24 * i;
    }
};

// One image is built for the whole suite, since compiling and linking for each test would only
// repeat the work. Tests must copy the shared bytes before damaging them.
class LeitorImagem : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pasta = new QTemporaryDir();
        imagem = new Bytes(teste::ConstruirImagem(pasta->path(), "Projeto"));
    }
    static void TearDownTestSuite() {
        delete imagem;
        delete pasta;
    }

    // Gives the message of the refusal, or an empty text when the image is accepted. An exception
    // of another type is not caught here and fails the test that called.
    QString Falha(const Bytes& b) {
        DebugExe exe;
        try {
            exe.CarregarImagem(b);
        } catch (const ErroSessao& e) {
            return e.Texto();
        }
        return {};
    }

    static QTemporaryDir* pasta;
    static Bytes* imagem;
};

QTemporaryDir* LeitorImagem::pasta = nullptr;
Bytes* LeitorImagem::imagem = nullptr;

} // namespace

TEST_F(LeitorImagem, LeOQueOLinkerEscreveu) {
    DebugExe exe;
    exe.CarregarImagem(*imagem);
    EXPECT_EQ(exe.GetHeader().equipamento, 0x00010203u);
    QStringList nomes;
    for (const auto& s : exe.GetSecoes())
        nomes << s.nome;
    // The order counts too: the list must match the index entry by entry.
    EXPECT_EQ(nomes,
              QStringList({"pmem", "dmem", "cfgeq", "modules", "debugv", "debugav", "debugap", "debugl"}));
    // The section puts no bytes in the image; the size the program needs at run time is in the
    // third field.
    EXPECT_EQ(exe.GetSecao("dmem")->tamanho, 0u);
    EXPECT_GT(exe.GetSecao("dmem")->terceira, 0u); // the data memory the program needs
    EXPECT_EQ(exe.GetSecao("cfgeq")->tamanho, 512u);

    // Names are compared after lower-casing the one asked for.
    const DebugVarExe* v = exe.GetVarDebug("Contador");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->tipo, tvU32);
    ASSERT_NE(exe.GetVarDebug("temperatura"), nullptr);
    EXPECT_EQ(exe.GetVarDebug("temperatura")->tipo, tvFloat);
    EXPECT_EQ(exe.GetVarDebug("inexistente"), nullptr);
    EXPECT_EQ(exe.GetEnderecoVarDebug("NIVEL"), exe.GetVarDebug("nivel")->endereco);

    // Labels count from the end of the vector table.
    const DebugLabelExe* l = exe.GetLabelDebug("MAIN_LOOP");
    ASSERT_NE(l, nullptr);
    const Mapa m(*imagem);
    // Strictly above 32, because main_init and its ret come before main_loop in the program.
    EXPECT_GT(l->endereco, 32u);
    EXPECT_LT(l->endereco, 32u + m.programa);
    EXPECT_EQ(exe.GetTabelaVetores().TamanhoPrograma(), m.programa);
    // The digest is the 16 bytes right after the program: it starts at 32 + L within pmem and ends
    // at 48 + L.
    EXPECT_EQ(Bytes(exe.GetResumo().begin(), exe.GetResumo().end()),
              Bytes(imagem->begin() + m.pmem + 32 + m.programa, imagem->begin() + m.pmem + 48 + m.programa));
    EXPECT_EQ(exe.GetModulos(), (std::map<QString, std::uint8_t>{{"MBSL", 2}}));
}

TEST_F(LeitorImagem, ImagemDanificadaERecusadaComMensagem) {
    const Mapa m(*imagem);
    const QString truncado = Texto(textos::kExecutavelTruncado);
    struct Caso {
        const char* nome;
        std::function<void(Bytes&)> danificar;
        QString esperado;
    };
    // Each case does one kind of damage and names the one message it must give, so a check that
    // fires too early or too late shows up as the wrong text.
    const Caso casos[] = {
        {"magia em minúsculas", [](Bytes& b) { std::copy_n("kyexe", 5, b.begin()); },
         Texto(textos::kExecutavelInvalido)},
        {"só o cabeçalho", [](Bytes& b) { b.resize(10); }, truncado},
        {"metade do arquivo", [](Bytes& b) { b.resize(b.size() / 2); }, truncado},
        {"mais seções que o índice", [](Bytes& b) { b[8] = 200; }, truncado},
        {"byte do programa trocado", [&](Bytes& b) { b[m.pmem + 33] ^= 0x40; },
         Texto(textos::kCrcProgramaInvalido)},
        {"resumo trocado", [&](Bytes& b) { b[m.pmem + 32 + m.programa] ^= 1; },
         Texto(textos::kCrcProgramaInvalido)},
        {"programa trocado com o CRC refeito",
         [&](Bytes& b) {
             // The same flip as in the plain CRC case, so only the redone CRC separates the two.
             b[m.pmem + 33] ^= 0x40;
             // The CRC covers all that follows its own two bytes: the other 30 of the vector
             // table, the program and the 16 of the digest. With L = 100 that is 146 bytes. Once
             // it matches again, the digest is what is left to catch the change.
             fluxo::GravarU16BE(b.data() + m.pmem,
                                crc16::Modbus(b.data() + m.pmem + 2, 30 + m.programa + 16));
         },
         Texto(textos::kMd5ProgramaInvalido)},
        {"tamanho do programa além da seção",
         [&](Bytes& b) { fluxo::GravarU32BE(b.data() + m.pmem + 20, 0xFFFFFFF0); }, truncado},
        {"offset de seção além do fim",
         [](Bytes& b) { fluxo::GravarU32BE(b.data() + 16 + 24 + 8, 0xFFFFFFFF); }, truncado},
        {"registros de debugv demais",
         [&](Bytes& b) { fluxo::GravarU32BE(b.data() + m.debugv + 20, 0x7FFFFFFF); }, truncado},
        {"sem seção pmem", [](Bytes& b) { b[16] = 'x'; }, TextoF(textos::kSecaoAusente, {"pmem"})},
    };
    for (const Caso& c : casos) {
        // A fresh copy for each case, so that damage does not add up from one to the next.
        Bytes b = *imagem;
        c.danificar(b);
        EXPECT_EQ(Falha(b), c.esperado) << c.nome;
    }
}

TEST_F(LeitorImagem, QualquerPrefixoERecusadoSemLerAlemDoFim) {
    // Each prefix is a vector of exactly n bytes, from none to one short of the whole, so a read
    // past the end also leaves the vector's own data.
    for (std::size_t n = 0; n < imagem->size(); ++n)
        EXPECT_FALSE(
            Falha(Bytes(imagem->begin(), imagem->begin() + static_cast<std::ptrdiff_t>(n))).isEmpty())
            << n;
    // The whole image is accepted, which shows that the refusals above come from the cut alone.
    EXPECT_TRUE(Falha(*imagem).isEmpty());
}

TEST_F(LeitorImagem, ArquivoAusenteOuDanificadoPeloCaminhoDoProjeto) {
    ProjetoSessao p;
    p.nome = "Outro";
    p.arquivo = pasta->path() + "/Outro.dvequip";
    DebugExe exe;
    try {
        exe.CarregarExe(p);
        FAIL();
    } catch (const ErroSessao& e) {
        // The reader looks for the project's name with .kyexe beside the project file. A missing
        // file is reported by this text alone, without the read error prefix expected further
        // down.
        EXPECT_EQ(e.Texto(), TextoF(textos::kArquivoNaoEncontrado, {pasta->path() + "/Outro.kyexe"}));
    }
    Bytes b = *imagem;
    // One letter of the signature in lower case is enough for the refusal.
    b[0] = 'k';
    teste::GravarArquivo(pasta->path() + "/Outro.kyexe", b);
    try {
        exe.CarregarExe(p);
        FAIL();
    } catch (const ErroSessao& e) {
        EXPECT_EQ(e.Texto(), Texto(textos::kErroLeituraExecutavel) + Texto(textos::kExecutavelInvalido));
    }
}

// The image is read as every document is: a folder, a link that loops, a FIFO or a link to a device
// is said to be no regular file, at once; nothing blocks or reads without end.
TEST_F(LeitorImagem, UmaImagemQueNaoEArquivoComumERecusadaSemBloquear) {
    const QString exe = pasta->path() + "/Hostil.kyexe";
    struct Caso {
        const char* nome;
        std::function<void()> preparar;
        QString oQue; // what the reason says lies there
    };
    const std::vector<Caso> casos = {
        {"pasta", [&] { QDir().mkpath(exe); }, QStringLiteral("uma pasta")},
        {"link em laço",
         [&] {
             // The two links point at each other: exe leads to exe.b, which leads back to exe.
             QFile::link(exe + ".b", exe);
             QFile::link(exe, exe + ".b");
         },
         QString::fromUtf8("uma ligação simbólica para '") + exe +
             QString::fromUtf8(".b', que leva a um laço de ligações simbólicas")},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(exe.toUtf8().constData(), 0600), 0); }, QStringLiteral("um FIFO")},
        {"link para /dev/zero", [&] { QFile::link("/dev/zero", exe); },
         QString::fromUtf8("uma ligação simbólica para '/dev/zero', que leva a um dispositivo")},
    };
    ProjetoSessao p;
    p.nome = "Hostil";
    p.arquivo = pasta->path() + "/Hostil.dvequip";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears what the case before left at the path. Links and the FIFO go by remove, which
        // does not follow a link; the folder is left to removeRecursively. Where nothing lies
        // there, these calls change nothing.
        QFile::remove(exe + ".b");
        QFile::remove(exe);
        QDir(exe).removeRecursively();
        c.preparar();
        // Declared before the future, so it is destroyed after it: the destructor of a future from
        // std::async waits for the task, which still uses this reader.
        DebugExe leitor;
        // Runs on a thread of its own so that a read that blocks can be timed from here.
        auto lido = std::async(std::launch::async, [&]() -> QString {
            try {
                leitor.CarregarExe(p);
                return QString();
            } catch (const ErroSessao& e) {
                return e.Texto();
            }
        });
        if (lido.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // A reader blocked on the FIFO: a writer that closes at once lets it end.
            const int fd = ::open(exe.toUtf8().constData(), O_WRONLY | O_NONBLOCK);
            // With O_NONBLOCK, opening a FIFO for writing fails at once when no reader has it
            // open, so this rescue cannot block the test as well.
            if (fd >= 0)
                ::close(fd);
            ADD_FAILURE() << "the read blocked";
        }
        EXPECT_EQ(lido.get(), Texto(textos::kErroLeituraExecutavel) + "'" + exe +
                                  QString::fromUtf8("' não é um arquivo comum: é ") + c.oQue + '.');
    }
}

// A good image lies beside the project, so the message expected is about the interface the project
// leaves unset and not about a missing executable.
TEST(ProjetoSemInterface, FalhaAntesDeCarregarQualquerPacote) {
    QTemporaryDir pasta;
    teste::ConstruirImagem(pasta.path(), "P");
    ProjetoSessao p;
    p.nome = "P";
    p.arquivo = pasta.path() + "/P.dvequip";
    DebugExe exe;
    try {
        exe.Conectar(p);
        FAIL();
    } catch (const ErroSessao& e) {
        EXPECT_EQ(e.Texto(), Texto(textos::kConfigurarInterface));
    }
}
