/*
 * Checks how equipment descriptions are read, how calls reach an equipment's package, and how the
 * registry loads a folder of descriptions. The tests write or copy their files into temporary
 * folders, then compare both the answers and the message boxes gathered in `DialogosRoteiro`. A
 * description names its package with a .bpl ending, and the calls find the .so of the same base
 * name in the package folder. Boxes pile up in `caixas` until a test clears it, so the order of
 * calls decides which count and which index each check uses.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "Caminhos.h"
#include "ListaGlobalEquips.h"
#include "PacoteDanificado.h"
#include "Textos.h"

namespace {

// The numeric attributes all differ, so a value read into the wrong field shows. The module names
// mix upper and lower case for the lookup checks, and the second list is empty on purpose.
const char* const kBom = R"(<?xml version="1.0"?>
<equipamento nome="Teste" id="17" bpl="EquipTeste.bpl" dmem="4096" pmem="65536" rstack="32" dstack="64"
             configs="512" acumuls="128">
  <modulos><m nome="bacs"/><m nome="MDBS"/></modulos>
  <listas>
    <lista nome="MDBMServices"><i nome="RTU 1"/><i nome="IP 1"/></lista>
    <lista nome="Trendlogs"/>
  </listas>
</equipamento>)";

TEST(Equipamento, ReadsADescription) {
    QTemporaryDir tmp;
    EscreverArquivo(tmp.path() + "/Teste.equip", kBom);
    Equipamento e;
    e.Carregar(tmp.path() + "/Teste.equip");
    EXPECT_EQ(e.nome, "Teste");
    EXPECT_EQ(e.arquivo, "Teste.equip");
    EXPECT_EQ(e.bpl, "EquipTeste.bpl");
    EXPECT_EQ(e.id, 17);
    EXPECT_EQ(e.dmem, 4096);
    EXPECT_EQ(e.pmem, 65536);
    EXPECT_EQ(e.rstack, 32);
    EXPECT_EQ(e.dstack, 64);
    EXPECT_EQ(e.configs, 512);
    EXPECT_EQ(e.acumuls, 128);
    EXPECT_EQ(e.modulos, (QStringList{"bacs", "MDBS"}));
    // Module names match whatever their case: "mdbs" finds "MDBS". List names, checked below, must
    // match exactly.
    EXPECT_TRUE(e.SuportaModulo("mdbs"));
    EXPECT_FALSE(e.SuportaModulo("mqtt"));
    EquipLista* l = nullptr;
    ASSERT_TRUE(e.GetLista("MDBMServices", &l));
    EXPECT_EQ(l->itens, (QStringList{"RTU 1", "IP 1"}));
    EXPECT_FALSE(e.GetLista("mdbmservices", &l));
    // A list without items is still found; only its count is zero.
    ASSERT_TRUE(e.GetLista("Trendlogs", &l));
    EXPECT_EQ(l->Count(), 0);
}

TEST(Equipamento, DescriptionsInOtherEncodings) {
    QTemporaryDir tmp;
    // Plain ASCII, so these bytes read the same in Windows-1252 and in UTF-8; only the name before
    // them tells the encodings apart.
    const QByteArray resto = R"( id="1" dmem="1" pmem="1" rstack="1" dstack="1" configs="1" acumuls="1"/>)";
    // Windows-1252 without a declaration, and UTF-16 with its byte-order mark.
    EscreverArquivo(tmp.path() + "/ansi.equip", QByteArray("<e nome=\"A\xE7\xE3o\"") + resto);
    QString xml16 = QString::fromUtf8("<e nome=\"Ação\"") + QString::fromUtf8(resto);
    // FF FE is the little-endian mark. The loop below copies the two bytes of each QChar in the
    // machine's own order, which agrees with this mark on a little-endian machine.
    QByteArray utf16("\xFF\xFE");
    for (QChar c : xml16)
        utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
    EscreverArquivo(tmp.path() + "/utf16.equip", utf16);
    for (const char* arquivo : {"/ansi.equip", "/utf16.equip"}) {
        Equipamento e;
        e.Carregar(tmp.path() + arquivo);
        EXPECT_EQ(e.nome, QString::fromUtf8("Ação")) << arquivo;
    }
}

// Each description spoils one thing and leaves the rest valid, so a case can fail to load only for
// the reason it is named after. The id "1a" shows that a number followed by other characters is
// refused, not cut down to 1.
TEST(Equipamento, BadDescriptionsRaise) {
    const struct {
        const char* nome;
        const char* xml;
    } casos[] = {
        {"not XML", "<equipamento nome="},
        {"missing id", R"(<e nome="x" dmem="1" pmem="1" rstack="1" dstack="1" configs="1" acumuls="1"/>)"},
        {"id not integer",
         R"(<e nome="x" id="1a" dmem="1" pmem="1" rstack="1" dstack="1" configs="1" acumuls="1"/>)"},
        {"missing nome", R"(<e id="1" dmem="1" pmem="1" rstack="1" dstack="1" configs="1" acumuls="1"/>)"},
        {"missing acumuls", R"(<e nome="x" id="1" dmem="1" pmem="1" rstack="1" dstack="1" configs="1"/>)"},
        {"empty file", ""},
    };
    QTemporaryDir tmp;
    for (const auto& c : casos) {
        EscreverArquivo(tmp.path() + "/x.equip", c.xml);
        Equipamento e;
        EXPECT_THROW(e.Carregar(tmp.path() + "/x.equip"), ErroEquipamento) << c.nome;
    }
    // A file that does not exist raises the same exception type as a bad one, so a caller needs a
    // single handler.
    Equipamento e;
    EXPECT_THROW(e.Carregar(tmp.path() + "/nada.equip"), ErroEquipamento);
}

// Only a description that is not there is "not found": a folder, a link that loops or a FIFO is
// there, and is said to be no regular file (a FIFO is never opened, so nothing blocks).
TEST(Equipamento, ADescriptionThatIsNoRegularFileIsNamedAsSuch) {
    QTemporaryDir tmp;
    const QString pasta = tmp.path() + "/pasta.equip";
    QDir().mkpath(pasta);
    const QString laco = tmp.path() + "/laco.equip";
    // The two links point at each other. This first one is made while its target does not exist
    // yet, which a symbolic link allows; the next line closes the loop.
    QFile::link(tmp.path() + "/laco2.equip", laco);
    QFile::link(laco, tmp.path() + "/laco2.equip");
    const QString fila = tmp.path() + "/fila.equip";
    // Fatal on failure: without the FIFO, its case below would meet a missing file and test
    // something else.
    ASSERT_EQ(::mkfifo(fila.toUtf8().constData(), 0600), 0);
    const QString falta = tmp.path() + "/falta.equip";
    const std::vector<std::pair<QString, QString>> casos = {
        {pasta, "'" + pasta + QString::fromUtf8("' não é um arquivo comum: é uma pasta.")},
        {laco, "'" + laco + QString::fromUtf8("' não é um arquivo comum: é uma ligação simbólica para '") +
                   tmp.path() +
                   QString::fromUtf8("/laco2.equip', que leva a um laço de ligações simbólicas.")},
        {fila, "'" + fila + QString::fromUtf8("' não é um arquivo comum: é um FIFO.")},
        {falta, TextoF(textos::kArquivoNaoEncontradoAspas, {falta})},
    };
    for (const auto& [caminho, esperado] : casos) {
        Equipamento e;
        try {
            e.Carregar(caminho);
            // Reached only when the load returned without raising, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << caminho.toStdString();
        } catch (const ErroEquipamento& erro) {
            EXPECT_EQ(QString::fromStdString(erro.what()), esperado);
        }
    }
}

// The package name and the modules are optional in a description, which loads without them. The
// lack of a package shows only when a call needs one: the size is then 0 and one box appears, its
// text ending where a file name would otherwise follow.
TEST(Equipamento, WithoutBplOrModules) {
    QTemporaryDir tmp;
    EscreverArquivo(
        tmp.path() + "/s.equip",
        R"(<e nome="S" id="1" dmem="1" pmem="1" rstack="1" dstack="1" configs="1" acumuls="1"/>)");
    Equipamento e;
    e.Carregar(tmp.path() + "/s.equip");
    EXPECT_TRUE(e.bpl.isEmpty());
    EXPECT_TRUE(e.modulos.isEmpty());
    e.DefinirPastaPacotes(tmp.path());
    DialogosRoteiro dialogos;
    EXPECT_EQ(e.GetTamanhoConfig(1), 0);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kErroCarregarModuloEquip));
}

// The package calls, against our test package copied into an "Equipamentos" folder.
class ChamadasEquipamento : public ::testing::Test {
protected:
    // Fills the equipment by hand instead of loading a description: the calls under test need just
    // the package name and the folder.
    void SetUp() override {
        pasta = tmp.path() + "/Equipamentos";
        CopiarPacote("Equipamentos", "EquipTeste.so", pasta);
        CopiarPacote("Equipamentos", "EquipVazio.so", pasta);
        e.bpl = "EquipTeste.bpl";
        e.DefinirPastaPacotes(pasta);
    }
    // Declared first, so destroyed last: the folder with the copied packages outlives the
    // equipment that uses them.
    QTemporaryDir tmp;
    QString pasta;
    Equipamento e;
    DialogosRoteiro dialogos;
};

TEST_F(ChamadasEquipamento, VersionSizeDefaultsChangeAndEdit) {
    EXPECT_EQ(e.GetVersaoEquip(), 3);
    const int t2 = e.GetTamanhoConfig(2);
    ASSERT_EQ(t2, 12);
    // The buffer takes the size the package itself gave for version 2, since defaults are refused
    // when the size does not fit the version.
    std::vector<std::uint8_t> v2(static_cast<std::size_t>(t2));
    ASSERT_TRUE(e.GetDefaults(2, v2.data(), t2));
    EXPECT_EQ(v2[0], 0x20);
    std::vector<std::uint8_t> v3(static_cast<std::size_t>(e.GetTamanhoConfig(3)));
    ASSERT_TRUE(e.MudarVersao(2, v2.data(), t2, 3, v3.data(), static_cast<int>(v3.size())));
    EXPECT_EQ(v3[0], 0x20);  // carried over
    // The version 2 block has 12 bytes, at 0 to 11, so index 12 is the first byte that the old
    // block could not supply.
    EXPECT_EQ(v3[12], 0x3C); // new in version 3: its default
    ASSERT_TRUE(e.EditarConfigs(nullptr, 3, v3.data(), static_cast<int>(v3.size())));
    // The edit works in place: the first byte, 0x20 until now, is changed in the caller's own
    // buffer.
    EXPECT_EQ(v3[0], 0xEE);
    EXPECT_TRUE(dialogos.caixas.empty());
}

// Opening a project asks a damaged package for its version, size and defaults in turn: the user
// hears of it once. The configuration dialog, asked for by the user, always says why it does not open.
TEST_F(ChamadasEquipamento, ADamagedPackageIsReportedOnceWhileAProjectOpens) {
    const QString inteiro = tmp.path() + "/inteiro.so";
    // Moves the whole package away, so that the damaged copy made from it can take the name the
    // equipment looks for.
    ASSERT_TRUE(QFile::rename(pasta + "/EquipTeste.so", inteiro));
    ASSERT_TRUE(teste::DanificarPacote(inteiro, pasta + "/EquipTeste.so", teste::Dano::CortadoNoCodigo));
    std::vector<std::uint8_t> b(12);
    // Two rounds of four failing calls make eight failures, and still a single box is expected
    // after them.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(e.GetVersaoEquip(), 0);
        EXPECT_EQ(e.GetTamanhoConfig(2), 0);
        EXPECT_FALSE(e.GetDefaults(2, b.data(), 12));
        EXPECT_FALSE(e.MudarVersao(2, b.data(), 12, 3, b.data(), 12));
    }
    const QString carga = Texto(textos::kErroCarregarModuloEquip) + "EquipTeste.so";
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    // With the reason on a line of its own.
    EXPECT_TRUE(dialogos.caixas[0].texto.startsWith(carga + "\nEquipTeste.so: "))
        << dialogos.caixas[0].texto.toStdString();
    EXPECT_FALSE(e.EditarConfigs(nullptr, 2, b.data(), 12));
    EXPECT_FALSE(e.EditarConfigs(nullptr, 2, b.data(), 12));
    // The one box from the loop plus one for each of the two edits; index 2 is therefore the
    // second edit's, which shows that a repeated edit is reported again.
    ASSERT_EQ(dialogos.caixas.size(), 3u);
    EXPECT_TRUE(
        dialogos.caixas[2].texto.startsWith(Texto(textos::kErroDialogoConfigEquip) + "\nEquipTeste.so: "));
}

TEST_F(ChamadasEquipamento, ResultCodesAndTheirMessages) {
    // For the size calls the lambda compares the size itself, so `resultado` is true when the
    // expected size came back. For the others it is the call's own answer.
    const struct {
        const char* caso;
        std::function<bool()> chamada;
        bool resultado;
        QString mensagem; // empty: none
    } casos[] = {
        {"size of unsupported version", [&] { return e.GetTamanhoConfig(9) == 0; }, true,
         TextoF(textos::kConfigSizeVersaoNaoSuportada, {"9"})},
        {"size answering 3", [&] { return e.GetTamanhoConfig(99) == 5; }, true, QString()},
        {"negative size", [&] { return e.GetTamanhoConfig(98) == 0; }, true, QString()},
        {"defaults of unsupported version",
         [&] {
             // Each buffer lives inside its lambda, so no case sees bytes left by another.
             std::vector<std::uint8_t> b(10);
             return e.GetDefaults(9, b.data(), 10);
         },
         false, TextoF(textos::kDefaultsVersaoNaoSuportada, {"9"})},
        {"defaults of the wrong size",
         [&] {
             std::vector<std::uint8_t> b(4);
             return e.GetDefaults(1, b.data(), 4);
         },
         false, Texto(textos::kDefaultsTamanhoInvalido)},
        {"defaults with CRC error",
         [&] {
             std::vector<std::uint8_t> b(10);
             return e.GetDefaults(7, b.data(), 10);
         },
         false, Texto(textos::kDefaultsErroCrc)},
        {"change from a damaged block",
         [&] {
             std::vector<std::uint8_t> a(10, 0x55), n(12);
             return e.MudarVersao(1, a.data(), 10, 2, n.data(), 12);
         },
         false, Texto(textos::kErroAlterarConfigEquip)},
    };
    for (const auto& c : casos) {
        // Cleared for each case, so the count below belongs to that case alone.
        dialogos.caixas.clear();
        EXPECT_EQ(c.chamada(), c.resultado) << c.caso;
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos.caixas.empty()) << c.caso;
        } else {
            ASSERT_EQ(dialogos.caixas.size(), 1u) << c.caso;
            EXPECT_EQ(dialogos.caixas[0].texto, c.mensagem) << c.caso;
            EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Erro);
        }
    }
}

TEST_F(ChamadasEquipamento, PackageWithoutExports) {
    e.bpl = "EquipVazio.bpl";
    // Names the .so file that was looked for, not the .bpl name set above.
    const QString s49 = Texto(textos::kErroCarregarConfigEquip) + "EquipVazio.so";
    EXPECT_EQ(e.GetVersaoEquip(), 0);
    EXPECT_TRUE(dialogos.caixas.empty()); // an optional export
    std::vector<std::uint8_t> b(10);
    EXPECT_FALSE(e.GetDefaults(1, b.data(), 10));
    EXPECT_FALSE(e.EditarConfigs(nullptr, 1, b.data(), 10));
    // Checked before the next two calls to split the exports by kind: version, defaults and edit
    // fail in silence when absent, while size and version change each show a box.
    EXPECT_TRUE(dialogos.caixas.empty());
    EXPECT_EQ(e.GetTamanhoConfig(1), 0);
    EXPECT_FALSE(e.MudarVersao(1, b.data(), 10, 1, b.data(), 10));
    ASSERT_EQ(dialogos.caixas.size(), 2u);
    EXPECT_EQ(dialogos.caixas[0].texto, s49);
    EXPECT_EQ(dialogos.caixas[1].texto, s49);
}

TEST_F(ChamadasEquipamento, PackagesComeOnlyFromTheInstallationFolder) {
    // A package beside, but outside, the folder; and names that try to leave it.
    CopiarPacote("Equipamentos", "EquipTeste.so", tmp.path(), "Fora.so");
    // The copy placed outside is a working package, so "../Fora.bpl" would answer version 3 if the
    // path were followed. An answer of 0 thus shows that the name was refused. The last name is
    // simply absent.
    for (const char* nome : {"../Fora.bpl", "Fora.bpl", "/tmp/Fora.so", "..\\Fora.bpl", "NaoExiste.bpl"}) {
        dialogos.caixas.clear();
        e.bpl = nome;
        EXPECT_EQ(e.GetVersaoEquip(), 0) << nome;
        // Each new package name gets its own box, although the equipment object stays the same.
        ASSERT_EQ(dialogos.caixas.size(), 1u) << nome;
        EXPECT_TRUE(dialogos.caixas[0].texto.startsWith(Texto(textos::kErroCarregarModuloEquip))) << nome;
    }
    dialogos.caixas.clear();
    e.bpl = "equipteste.BPL"; // case does not matter
    EXPECT_EQ(e.GetVersaoEquip(), 3);
    std::vector<std::uint8_t> b(10);
    EXPECT_FALSE(e.EditarConfigs(nullptr, 1, nullptr, 0)); // wrong size: refused by the package
    e.bpl = "../Fora.bpl";
    EXPECT_FALSE(e.EditarConfigs(nullptr, 1, b.data(), 10));
    // Only the edit with the outside name adds a box. The edit refused for its size, just before,
    // returned false and showed none.
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    // Compared whole: here no reason follows the message, unlike the damaged package, whose reason
    // comes on a second line.
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kErroDialogoConfigEquip));
}

// Two good descriptions, a broken one and a text file share the folder. The broken one costs a box
// and is left out without stopping the load; the text file is passed over in silence.
TEST(ListaGlobalEquips, RegistryOverAFolder) {
    QTemporaryDir tmp;
    const QString pasta = tmp.path() + "/Equipamentos";
    EscreverArquivo(pasta + "/b.equip", kBom);
    EscreverArquivo(pasta + "/a.equip", kBom);
    EscreverArquivo(pasta + "/ruim.equip", "<x");
    EscreverArquivo(pasta + "/leia-me.txt", "nada");
    DialogosRoteiro dialogos;
    ListaGlobalEquips l(pasta);
    l.Carregar();
    ASSERT_EQ(l.Count(), 2u);
    // Written second but listed first: the order follows the file names, not the order of
    // creation.
    EXPECT_EQ(l[0]->arquivo, "a.equip");
    EXPECT_EQ(l.GetEquipamentoPorNome("Teste"), l[0]); // the first of two with the same name
    EXPECT_EQ(l.GetEquipamentoPorArquivo("b.equip"), l[1]);
    // Lookup by file name is exact, so a capital letter is enough to miss.
    EXPECT_EQ(l.GetEquipamentoPorArquivo("B.equip"), nullptr);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kArquivoEquipamentoInvalido) + "ruim.equip");
    // The registry hands its own folder to the equipment as the place to look for packages.
    EXPECT_EQ(l[0]->PastaPacotes(), pasta);
}

TEST(ListaGlobalEquips, MissingFolderIsEmptyAndSilent) {
    DialogosRoteiro dialogos;
    ListaGlobalEquips l("/nao/existe/Equipamentos");
    l.Carregar();
    EXPECT_EQ(l.Count(), 0u);
    EXPECT_TRUE(dialogos.caixas.empty());
}

// The real equipment packages of this build, each behind a description that names it: every one
// loads and answers its version, sizes and defaults through the calls the IDE makes.
TEST(ListaGlobalEquips, RealPackagesOfTheBuild) {
    const QDir construidos(QString::fromUtf8(DRAVIK_DIST_DIR) + "/Equipamentos");
    const QStringList pacotes = construidos.entryList({"*.so"}, QDir::Files, QDir::Name);
    // Fatal when a package is missing or extra, since the loop below checks just what it finds in
    // the folder.
    ASSERT_EQ(pacotes.size(), DRAVIK_NUM_MODELOS) << construidos.path().toStdString();
    QTemporaryDir tmp;
    QFile::copy(construidos.filePath("SenhasPadrao.ini"), tmp.filePath("SenhasPadrao.ini"));
    for (const QString& so : pacotes) {
        ASSERT_TRUE(QFile::copy(construidos.filePath(so), tmp.filePath(so)));
        const QString modelo = QFileInfo(so).completeBaseName();
        // One argument fills both %1 marks, so the equipment's name and its package both follow
        // the file, as in X.so, named "X" with package "X.bpl".
        EscreverArquivo(
            tmp.filePath(modelo + ".equip"),
            QString(R"(<?xml version="1.0"?><equipamento nome="%1" id="1" bpl="%1.bpl" dmem="4096")"
                    R"( pmem="65536" rstack="32" dstack="64" configs="512" acumuls="128"/>)")
                .arg(modelo)
                .toUtf8());
    }
    DialogosRoteiro dialogos;
    ListaGlobalEquips l(tmp.path());
    l.Carregar();
    ASSERT_EQ(l.Count(), static_cast<std::size_t>(DRAVIK_NUM_MODELOS));
    for (Equipamento* e : l.itens) {
        const int versao = e->GetVersaoEquip();
        // Not fatal, so one bad package does not hide the results of the others; the file name
        // tells which failed.
        EXPECT_GT(versao, 0) << e->arquivo.toStdString();
        const int tamanho = e->GetTamanhoConfig(versao);
        EXPECT_GT(tamanho, 0) << e->arquivo.toStdString();
        // The size check above does not stop the test, so a size of 0 or less becomes one byte
        // here. A negative number cast directly would ask for a huge block.
        std::vector<std::uint8_t> bloco(static_cast<std::size_t>(tamanho > 0 ? tamanho : 1));
        EXPECT_TRUE(e->GetDefaults(versao, bloco.data(), tamanho)) << e->arquivo.toStdString();
        // Compares with a block of zeros of the same length: a package that reports success but
        // writes nothing would fail here.
        EXPECT_NE(bloco, std::vector<std::uint8_t>(bloco.size(), 0)) << e->arquivo.toStdString();
    }
    EXPECT_TRUE(dialogos.caixas.empty());
}

} // namespace
