#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "Caminhos.h"
#include "ContratoModulo.h"
#include "ExportacaoPacote.h"
#include "ListaGlobalBPLs.h"
#include "PacoteDanificado.h"
#include "PacotesCarregados.h"
#include "Textos.h"

namespace {

std::vector<bool> Flags(const ModuloInfo& m) {
    return {m.TemEditorPrincipal, m.TemEditorPropriedades, m.TemInit,      m.TemExec,
            m.TemTabela,          m.OcultaConfigs,         m.OcultaParams, m.UsaGlobais,
            m.TemDebug,           m.TemPrecompile,         m.SomenteIDE};
}

std::vector<bool> Bits(std::initializer_list<int> bits) {
    std::vector<bool> r(11, false);
    for (int b : bits)
        r[static_cast<std::size_t>(b)] = true;
    return r;
}

class ListaGlobalBPLsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = tmp.path() + "/Modulos";
        for (const QString& f : QDir(PastaFixtures("Modulos")).entryList({"*.so"}, QDir::Files))
            CopiarPacote("Modulos", f, pasta);
    }
    QTemporaryDir tmp;
    QString pasta;
};

TEST_F(ListaGlobalBPLsTest, EachFlagFromItsOwnPackage) {
    DialogosRoteiro dialogos;
    ListaGlobalBPLs l(pasta);
    l.Carregar();
    EXPECT_TRUE(dialogos.caixas.empty());
    for (int bit = 0; bit <= 10; ++bit) {
        ModuloInfo* m = l.GetModulo(QStringLiteral("b%1").arg(bit));
        ASSERT_NE(m, nullptr) << bit;
        EXPECT_EQ(Flags(*m), Bits({bit})) << bit;
        EXPECT_EQ(m->descricao, QStringLiteral("Bit %1").arg(bit));
        EXPECT_EQ(m->arquivo, pasta + QStringLiteral("/ModBit%1.so").arg(bit));
        ASSERT_NE(m->pacote, nullptr);
        EXPECT_TRUE(m->pacote->isLoaded());
    }
}

// One owner per package for the program's life: whoever loads a package again (the About box
// reading versions, a second list) gets the same load, and nothing unloads it under its users.
TEST_F(ListaGlobalBPLsTest, APackageStaysLoadedWhoeverLoadsOrDropsIt) {
    DialogosRoteiro dialogos;
    ListaGlobalBPLs l(pasta);
    l.Carregar();
    ModuloInfo* m = l.GetModulo(QStringLiteral("b0"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(CarregarPacote(m->arquivo), m->pacote);
    EXPECT_EQ(CarregarPacote(pasta + QStringLiteral("/./ModBit0.so")), m->pacote)
        << "another spelling of the path";
    {
        ListaGlobalBPLs outra(pasta);
        outra.Carregar();
        EXPECT_EQ(outra.GetModulo(QStringLiteral("b0"))->pacote, m->pacote);
    }
    EXPECT_TRUE(m->pacote->isLoaded());
    EXPECT_EQ(m->nome, QStringLiteral("b0")) << "a text the package handed out is still readable";
    QString erro;
    EXPECT_EQ(CarregarPacote(pasta + QStringLiteral("/nada.so"), &erro), nullptr);
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(ListaGlobalBPLsTest, CombinationsDuplicatesAndPackagesWithoutInfo) {
    DialogosRoteiro dialogos;
    ListaGlobalBPLs l(pasta);
    l.Carregar();
    // 0x177 and 0x442; bits above 10 are ignored.
    EXPECT_EQ(Flags(*l.GetModulo("outr")), Bits({1, 6, 10}));
    EXPECT_EQ(Flags(*l.GetModulo("alto")), Bits({0}));
    // Two packages with the id "mist": the first found (file name order) answers.
    ModuloInfo* mist = l.GetModulo("mist");
    ASSERT_NE(mist, nullptr);
    EXPECT_EQ(mist->descricao, "Duplicado");
    int misturados = 0;
    for (ModuloInfo* m : l.itens)
        if (m->descricao == "Misto") {
            ++misturados;
            EXPECT_EQ(Flags(*m), Bits({0, 1, 2, 4, 5, 6, 8}));
        }
    EXPECT_EQ(misturados, 1);
    EXPECT_EQ(l.GetModulo("MIST"), nullptr);
    // No _ModuleInfo: kept, loaded, empty texts and no flags.
    ModuloInfo* semInfo = nullptr;
    for (ModuloInfo* m : l.itens)
        if (m->arquivo.endsWith("ModSemInfo.so"))
            semInfo = m;
    ASSERT_NE(semInfo, nullptr);
    EXPECT_TRUE(semInfo->nome.isEmpty());
    EXPECT_EQ(Flags(*semInfo), Bits({}));
    EXPECT_TRUE(ExportacaoPacote<FnGetModuleVersion>(semInfo->pacote, contrato_modulo::kGetModuleVersion));
}

// Something else under a package's name (a text file, a link left to a package that is gone, a
// FIFO, a folder), and a package whose _ModuleInfo dies or answers no usable module id (none, or
// one that would name a path): each named once with its reason on a line of its own, and the
// others load.
TEST_F(ListaGlobalBPLsTest, FileThatIsNoPackageIsReportedOnceWithItsReasonAndSkipped) {
    EscreverArquivo(pasta + "/leia-me.txt", "ignorado");
    const struct {
        const char* nome;
        std::function<void(const QString&)> fazer;
        const char* motivo;
    } casos[] = {
        {"Caminho.so",
         [](const QString& c) {
             CopiarPacote("ModulosSemId", "ModIdCaminho.so", QFileInfo(c).path(), "Caminho.so");
         },
         "_ModuleInfo não deu um id de módulo válido"},
        {"Fila.so", [](const QString& c) { ASSERT_EQ(::mkfifo(QFile::encodeName(c).constData(), 0600), 0); },
         "não é um arquivo comum"},
        {"Lixo.so", [](const QString& c) { EscreverArquivo(c, "isto nao e uma biblioteca"); },
         "não é um arquivo ELF"},
        {"Morre.so",
         [](const QString& c) {
             CopiarPacote("ModulosInicio", "ModInicioINFO.so", QFileInfo(c).path(), "Morre.so");
         },
         "o pacote derruba quem o carrega ("},
        {"Pasta.so", [](const QString& c) { ASSERT_TRUE(QDir().mkdir(c)); }, "não é um arquivo comum"},
        {"Perdido.so", [this](const QString& c) { ASSERT_TRUE(QFile::link(pasta + "/apagado.so", c)); },
         "é uma ligação para um arquivo que não existe: "},
        {"SemId.so",
         [](const QString& c) {
             CopiarPacote("ModulosSemId", "ModIdVazio.so", QFileInfo(c).path(), "SemId.so");
         },
         "_ModuleInfo não deu um id de módulo válido"},
    };
    for (const auto& c : casos)
        c.fazer(pasta + "/" + c.nome);
    DialogosRoteiro dialogos;
    ListaGlobalBPLs l(pasta);
    l.Carregar();
    const QString pastaMsg = QDir::toNativeSeparators(pasta) + "/";
    ASSERT_EQ(dialogos.caixas.size(), std::size(casos));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const QString nome = QString::fromLatin1(casos[i].nome);
        EXPECT_TRUE(
            dialogos.caixas[i].texto.startsWith(TextoF(textos::kModuloNaoCarregado, {pastaMsg, nome}) + "\n" +
                                                nome + ": " + QString::fromUtf8(casos[i].motivo)))
            << dialogos.caixas[i].texto.toStdString();
    }
    EXPECT_EQ(l.Count(), 16u);
    for (ModuloInfo* m : l.itens)
        for (const auto& c : casos)
            EXPECT_FALSE(m->arquivo.endsWith(QString::fromLatin1(c.nome))) << m->arquivo.toStdString();
}

// A package that cannot be loaded whole is refused before the program's loader touches it, with
// the reason: cut or foreign files from their headers (the loader would map a segment past the
// file's end and kill the program at its first touch); garbage or wrong fields in the tables the
// loader and the program trust, read against the file itself; a link to nowhere by what it is.
TEST_F(ListaGlobalBPLsTest, DamagedPackagesAreRefusedBeforeTheLoaderMapsThem) {
    const QString inteiro = pasta + "/ModBit0.so";
    EXPECT_EQ(DefeitoDoPacote(inteiro), QString());
    const std::map<teste::Dano, QStringList> motivos = {
        {teste::Dano::CortadoNoCabecalho, {"a tabela de segmentos passa do fim do arquivo"}},
        {teste::Dano::CortadoNoCodigo, {"passa do fim do arquivo ("}},
        {teste::Dano::CortadoNaMetade, {"passa do fim do arquivo"}},
        {teste::Dano::Vazio, {"o arquivo está vazio"}},
        {teste::Dano::NaoElf, {"não é um arquivo ELF"}},
        {teste::Dano::DinamicaComLixo, {"a tabela dinâmica não termina"}},
        {teste::Dano::SimbolosComLixo, {"o símbolo 0 tem o nome fora da tabela de nomes"}},
        // Unless the garbage happens to end in a zero byte: then the names read are garbage too.
        {teste::Dano::NomesComLixo,
         {"a tabela de nomes (DT_STRTAB) não termina num nome completo", "o carregador o recusa: "}},
        {teste::Dano::RelocacoesComLixo, {"a relocação 0 de DT_RELA tem um tipo desconhecido ("}},
        {teste::Dano::LigacaoQuebrada, {"é uma ligação para um arquivo que não existe: "}},
        {teste::Dano::ExportacaoForaDoCodigo, {"a exportação '_ModuleInfo' não aponta para código"}},
        {teste::Dano::ExportacaoTipoErrado, {"a exportação '_ModuleInfo' não é uma função"}},
        {teste::Dano::RelocacoesCobremPlt,
         {"cobrem as da tabela de ligação (DT_JMPREL) e passam do seu fim"}},
        {teste::Dano::AlvoAlemDoUltimoSegmento, {"o alvo da relocação 0 de DT_RELA fica fora dos segmentos"}},
        {teste::Dano::VersoesMovidas, {"(DT_VERSYM) fica fora dos segmentos do pacote"}},
    };
    for (const teste::DanoPacote& d : teste::kDanos) {
        SCOPED_TRACE(d.nome);
        const QString copia = tmp.path() + "/Danificado.so";
        ASSERT_TRUE(teste::DanificarPacote(inteiro, copia, d.dano));
        QString erro;
        EXPECT_EQ(CarregarPacote(copia, &erro), nullptr);
        EXPECT_TRUE(erro.startsWith("Danificado.so: ")) << erro.toStdString();
        const QStringList esperados =
            d.motivo != nullptr ? QStringList{QString::fromUtf8(d.motivo)} : motivos.at(d.dano);
        EXPECT_TRUE(std::any_of(esperados.begin(), esperados.end(), [&erro](const QString& m) {
            return erro.contains(m);
        })) << erro.toStdString();
    }
}

// Headers whole but wrong, each patched into a copy of a good package: the fields the loader would
// trust, and the table of sections past the last segment.
TEST_F(ListaGlobalBPLsTest, HeadersThatDoNotFitThisMachineOrTheFileAreRefused) {
    QFile f(pasta + "/ModBit0.so");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bom = f.readAll();
    ElfW(Ehdr) c;
    std::memcpy(&c, bom.constData(), sizeof c);
    const auto campo = [](QByteArray& b, std::size_t onde, auto valor) {
        std::memcpy(b.data() + onde, &valor, sizeof valor);
    };
    const struct {
        const char* caso;
        std::function<void(QByteArray&)> mudar;
        const char* motivo;
    } casos[] = {
        {"another class", [](QByteArray& b) { b[EI_CLASS] = ELFCLASSNONE; }, "é de outra máquina"},
        {"another machine",
         [&](QByteArray& b) { campo(b, offsetof(ElfW(Ehdr), e_machine), std::uint16_t{EM_SPARC}); },
         "é de outra máquina"},
        {"a program, not a library",
         [&](QByteArray& b) { campo(b, offsetof(ElfW(Ehdr), e_type), std::uint16_t{ET_EXEC}); },
         "não é uma biblioteca compartilhada"},
        {"segment entries of another size",
         [&](QByteArray& b) { campo(b, offsetof(ElfW(Ehdr), e_phentsize), std::uint16_t{1}); },
         "a tabela de segmentos é inválida"},
        {"a segment offset that wraps",
         [&](QByteArray& b) { campo(b, c.e_phoff + offsetof(ElfW(Phdr), p_offset), ~std::uint64_t{0} - 8); },
         "o segmento 0 passa do fim do arquivo"},
        {"only the section table cut",
         [&](QByteArray& b) { b.truncate(static_cast<qsizetype>(c.e_shoff) + 8); },
         "a tabela de seções passa do fim do arquivo"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        QByteArray b = bom;
        k.mudar(b);
        const QString copia = tmp.path() + "/Mudado.so";
        QFile::remove(copia);
        EscreverArquivo(copia, b);
        EXPECT_TRUE(DefeitoDoPacote(copia).startsWith(QString::fromUtf8(k.motivo)))
            << DefeitoDoPacote(copia).toStdString();
        EXPECT_EQ(CarregarPacote(copia), nullptr);
    }
    // A file that cannot be opened at all: its reason in the program's words, not the C library's.
    EXPECT_EQ(DefeitoDoPacote(tmp.path() + "/Sumiu.so"),
              "o arquivo não pode ser lido: Não existe o arquivo ou pasta");
}

TEST(ListaGlobalBPLs, MissingFolderIsEmpty) {
    DialogosRoteiro dialogos;
    ListaGlobalBPLs l("/nao/existe/Modulos");
    l.Carregar();
    EXPECT_EQ(l.Count(), 0u);
    EXPECT_TRUE(dialogos.caixas.empty());
}

// A block object as the program hands it to a package (only what the test package uses).
class BlocoFalso : public LeituraEscritaModuloGenerica {
public:
    QString x;
    bool temX;
    BlocoFalso(const QString& v, bool tem) : x(v), temX(tem) {}
    bool GetDefaultParamModulo(const QString&, const QString&, QString&) override { return false; }
    bool GetValorParamModulo(const QString&, const QString&, QString&) override { return false; }
    void SetValorParamModulo(const QString&, const QString&, const QString&) override {}
    bool GetValorParam(const QString& nome, QString& valor) override {
        if (nome != "x" || !temX)
            return false;
        valor = x;
        return true;
    }
    void SetValorParam(const QString&, const QString&) override {}
    bool GetValorConfig(const QString&, QString&) override { return false; }
    void SetValorConfig(const QString&, const QString&) override {}
    bool GetNomeVar(const QString&, QString&) override { return false; }
    bool GetListaEquipamento(const QString&, EquipLista*&) override { return false; }
    bool GetTamanhoArray(const QString&, int&) override { return false; }
    void SetTamanhoArray(const QString&, int) override {}
    BlocoProjetoExe* GetBloco() override { return reinterpret_cast<BlocoProjetoExe*>(this); }
    ComponenteProjeto* GetDiagrama() override { return nullptr; }
    QString GetNomeDiagrama() override { return "Diagrama 1"; }
};

TEST_F(ListaGlobalBPLsTest, ContractCallsReachThePackage) {
    DialogosRoteiro dialogos;
    ListaGlobalBPLs l(pasta);
    l.Carregar();
    ModuloInfo* m = l.GetModulo("outr");
    ASSERT_NE(m, nullptr);
    const ExportacaoPacote<FnCompile> compile(m->pacote, contrato_modulo::kCompile);
    ASSERT_TRUE(compile);

    ListaBlocosModulo blocos;
    auto* bom = new BlocoFalso("7", true);
    blocos.Add(bom);
    QStringList codigo;
    ListaErrosModulo erros;
    EXPECT_TRUE(compile(&blocos, &codigo, &erros, nullptr));
    EXPECT_EQ(codigo, (QStringList{".export __module_outr_table", ".db 7"}));

    auto* ruim = new BlocoFalso("", false);
    blocos.Add(ruim);
    codigo.clear();
    EXPECT_FALSE(compile(&blocos, &codigo, &erros, nullptr));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].texto, "bloco sem x em Diagrama 1");
    EXPECT_EQ(erros[0].bloco, reinterpret_cast<BlocoProjetoExe*>(ruim));

    const ExportacaoPacote<FnGetModuleVersion> versao(m->pacote, contrato_modulo::kGetModuleVersion);
    ASSERT_TRUE(versao);
    EXPECT_STREQ(versao(), "1.0-teste");
    EXPECT_FALSE(ExportacaoPacote<FnCreateDebugForm>(m->pacote, contrato_modulo::kCreateDebugForm));
}

} // namespace

TEST(ArquivosDePacote, TheFolderListingTakesPackageFilesAloneInNaturalOrder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString suf = SufixoPacote();
    for (const QString& nome :
         {QStringLiteral("m10") + suf, QStringLiteral("m2") + suf.toUpper(), QStringLiteral("a") + suf,
          QStringLiteral("leia.txt"), QStringLiteral("m1") + suf + QStringLiteral(".bak")}) {
        QFile f(tmp.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder or a FIFO under a package's name is listed, to be said to be no package.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("pasta") + suf));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.filePath(QStringLiteral("fila") + suf)).constData(), 0600), 0);
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("sub")));
    QStringList nomes;
    for (const QFileInfo& f : ArquivosDePacote(tmp.path()))
        nomes << f.fileName();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("a") + suf, QStringLiteral("fila") + suf,
                                  QStringLiteral("m2") + suf.toUpper(), QStringLiteral("m10") + suf,
                                  QStringLiteral("pasta") + suf}));
    EXPECT_TRUE(ArquivosDePacote(tmp.filePath(QStringLiteral("nenhuma"))).isEmpty());
}
