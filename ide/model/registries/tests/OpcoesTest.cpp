/*
 * Exercises the options object against real files: each test prepares a program folder, builds an
 * Opcoes on it, then checks the getters, the bytes left on disk and the message boxes shown.
 * Building the object loads the interface packages and the connections file, so a test that wants
 * those found puts them in place first. Settings go to disk through the setters, while connection
 * blocks change in memory and reach the disk through SalvarConexoes. Message boxes collect in a
 * scripted dialog object, which also supplies the answers to questions. The last tests cover the
 * process-wide instances, which share one global program folder and have to put it back when done.
 */
#include <cstdlib>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "Caminhos.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "Opcoes.h"
#include "ProcessoProprio.h"
#include "Textos.h"

namespace {

class OpcoesTest : public ::testing::Test, protected ProgramaComInterfaces {
protected:
    // Built before each test body runs, so it is already listening when an Opcoes is constructed.
    // Boxes shown are appended to caixas, and answers to questions are taken from respostas.
    DialogosRoteiro dialogos;
};

TEST_F(OpcoesTest, MissingSettingsFileGivesTheDefaults) {
    Opcoes o(programa);
    EXPECT_TRUE(o.GetMostrarAbas());
    EXPECT_EQ(o.GetCorFundo(), 0xFFFFFF);
    EXPECT_TRUE(o.GetMostrarPagina());
    EXPECT_TRUE(o.GetMostrarGrade());
    EXPECT_TRUE(o.GetMostrarMapa());
    EXPECT_TRUE(o.GetAlinharGrade());
    EXPECT_EQ(o.GetTipoGrade(), 0);
    EXPECT_EQ(o.GetCorGrade(), 0);
    EXPECT_EQ(o.GetEscalaGrade(), 8);
    EXPECT_EQ(o.GetLibGrafica(), 0);
    EXPECT_EQ(o.GetCorFundoSrc(), 0xFFFFFF);
    EXPECT_EQ(o.GetFonteSrc(), "Courier New");
    EXPECT_EQ(o.GetCorFonteSrc(), 0);
    EXPECT_EQ(o.GetTamanhoSrc(), 8);
    EXPECT_EQ(o.GetComandosSrc(), 0xFF0000);
    EXPECT_FALSE(o.GetCriarSrc());
    EXPECT_FALSE(o.GetCriarTXT());
    EXPECT_EQ(o.GetLanguage(), 1046);
    // The three folders have no fixed default: they are derived from the folder passed to the
    // constructor.
    EXPECT_EQ(o.GetPastaBiblioteca(), programa + "/Biblioteca");
    EXPECT_EQ(o.GetPastaLIBs(), programa + "/LIBs");
    EXPECT_EQ(o.GetPastaIncludes(), programa + "/Includes");
    // A missing settings file is a normal first start, so it is not reported.
    EXPECT_TRUE(dialogos.caixas.empty());
}

// Each value set here differs from its default, so a setting that was not stored would show up as
// the default when read back.
TEST_F(OpcoesTest, SettersWriteAtOnceInTheirSections) {
    {
        Opcoes o(programa);
        o.SetMostrarAbas(false);
        o.SetCorFundo(0x123456);
        o.SetMostrarPagina(false);
        o.SetMostrarGrade(false);
        o.SetMostrarMapa(false);
        o.SetAlinharGrade(false);
        o.SetTipoGrade(1);
        o.SetCorGrade(0x00FF00);
        o.SetEscalaGrade(16);
        o.SetLibGrafica(1);
        o.SetCorFundoSrc(1);
        // The comma matters: QSettings reads an unquoted comma in an INI value as a list
        // separator, so the font name has to be stored in quotes to come back as one string.
        o.SetFonteSrc("Liberation Mono, Bold");
        o.SetCorFonteSrc(2);
        o.SetTamanhoSrc(12);
        o.SetComandosSrc(3);
        o.SetCriarSrc(true);
        o.SetCriarTXT(true);
        o.SetLanguage(1033);
    }
    // Checks the raw text as well as the getters, because the stored form is a file format of its
    // own: booleans as 0 or 1 and colours in decimal. 0x123456 is therefore looked for as 1193046.
    const QString ini = QString::fromUtf8(LerArquivo(programa + "/DravikConfig.ini"));
    for (const char* linha :
         {"[INTERFACE]", "MostrarAbas=0", "CorFundo=1193046", "TipoGrade=1", "[COMPILACAO]", "CriarSrc=1",
          "CriarTXT=1", "[GERAL]", "Language=1033", "FonteSrc=\"Liberation Mono, Bold\""})
        EXPECT_TRUE(ini.contains(QString::fromUtf8(linha))) << linha << "\n" << ini.toStdString();

    // A second instance holds nothing from the first, so these values can only have come from the
    // file.
    Opcoes o(programa);
    EXPECT_FALSE(o.GetMostrarAbas());
    EXPECT_EQ(o.GetCorFundo(), 0x123456);
    EXPECT_FALSE(o.GetMostrarPagina());
    EXPECT_FALSE(o.GetMostrarGrade());
    EXPECT_FALSE(o.GetMostrarMapa());
    EXPECT_FALSE(o.GetAlinharGrade());
    EXPECT_EQ(o.GetTipoGrade(), 1);
    EXPECT_EQ(o.GetCorGrade(), 0x00FF00);
    EXPECT_EQ(o.GetEscalaGrade(), 16);
    EXPECT_EQ(o.GetLibGrafica(), 1);
    EXPECT_EQ(o.GetCorFundoSrc(), 1);
    EXPECT_EQ(o.GetFonteSrc(), "Liberation Mono, Bold");
    EXPECT_EQ(o.GetCorFonteSrc(), 2);
    EXPECT_EQ(o.GetTamanhoSrc(), 12);
    EXPECT_EQ(o.GetComandosSrc(), 3);
    EXPECT_TRUE(o.GetCriarSrc());
    EXPECT_TRUE(o.GetCriarTXT());
    EXPECT_EQ(o.GetLanguage(), 1033);
}

TEST_F(OpcoesTest, GettersReadTheFileEachTime) {
    Opcoes o(programa);
    // Read once before the file exists. If the getter kept this first answer, the same call after
    // the file is written would still give false.
    EXPECT_FALSE(o.GetCriarTXT());
    EscreverArquivo(programa + "/DravikConfig.ini", "[COMPILACAO]\r\nCriarTXT=1\r\n");
    EXPECT_TRUE(o.GetCriarTXT());
}

TEST_F(OpcoesTest, DamagedSettingsFallBackToDefaults) {
    // Each line breaks in its own way: a word that is no boolean, a word that is no number, a line
    // with no key and an empty value. The colour is the exception: "$FF" is accepted as
    // hexadecimal and gives 255, not the default.
    EscreverArquivo(programa + "/DravikConfig.ini",
                    "[INTERFACE]\nMostrarAbas=talvez\nEscalaGrade=oito\nCorFundo=$FF\n"
                    "garbage line without equals\n[GERAL]\nLanguage=\n");
    Opcoes o(programa);
    EXPECT_TRUE(o.GetMostrarAbas());
    EXPECT_EQ(o.GetEscalaGrade(), 8);
    EXPECT_EQ(o.GetCorFundo(), 0xFF);
    EXPECT_EQ(o.GetLanguage(), 1046);
}

TEST_F(OpcoesTest, InterfacePackagesAreLoadedByName) {
    // The extension decides what is tried. The .so holding plain text is attempted, fails and is
    // reported; the .txt file is passed over without a word. Neither takes an index, so the count
    // stays at two.
    EscreverArquivo(programa + "/Interfaces/Quebrado.so", "nao e pacote");
    EscreverArquivo(programa + "/Interfaces/leia-me.txt", "x");
    Opcoes o(programa);
    ASSERT_EQ(o.GetNumInterfaces(), 2);
    EXPECT_EQ(o.GetInterface(0)->nome, "BacnetUdp");
    EXPECT_EQ(o.GetInterface(1)->nome, "UdpModbus");
    // One past the last index gives null instead of reading beyond the list.
    EXPECT_EQ(o.GetInterface(2), nullptr);
    ASSERT_NE(o.GetInterfaceConfig("UdpModbus"), nullptr);
    EXPECT_NE(o.GetInterfaceConfig("UdpModbus")->pacote, nullptr);
    // Names are matched exactly, including case. A path that would lead to the same package, with
    // either kind of slash, is not a name and finds nothing.
    EXPECT_EQ(o.GetInterfaceConfig("udpmodbus"), nullptr);
    EXPECT_EQ(o.GetInterfaceConfig("../Interfaces/UdpModbus"), nullptr);
    EXPECT_EQ(o.GetInterfaceConfig("Interfaces\\UdpModbus"), nullptr);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    // The reason on a line of its own.
    EXPECT_EQ(dialogos.caixas[0].texto, TextoF(textos::kNaoFoiPossivelCarregar, {"Quebrado.so"}) +
                                            QString::fromUtf8("\nQuebrado.so: não é um arquivo ELF"));
}

TEST_F(OpcoesTest, NoInterfacesFolder) {
    // The folder has to go before the Opcoes is built, since the constructor is what looks for it.
    QDir(programa + "/Interfaces").removeRecursively();
    // A connections entry for an interface that is not there neither creates an interface nor adds
    // a second box: the missing folder is the one thing reported.
    EscreverArquivo(programa + "/conexoes.dvcon", "<interfaces><interface nome=\"x\"/></interfaces>");
    Opcoes o(programa);
    EXPECT_EQ(o.GetNumInterfaces(), 0);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kSemPastaInterfaces));
}

TEST_F(OpcoesTest, ConnectionsRoundTrip) {
    {
        Opcoes o(programa);
        // The block is edited directly in the object the options own; nothing reaches the disk
        // until SalvarConexoes runs.
        o.GetInterfaceConfig("BacnetUdp")->dados = {0x01, 0x02, 0xAB, 0xFF};
        ASSERT_EQ(o.SalvarConexoes(), Opcoes::Conexoes::Gravadas);
    }
    const QString xml = QString::fromUtf8(LerArquivo(programa + "/conexoes.dvcon"));
    // The block is written as two uppercase hexadecimal digits per byte, with tamanho counting
    // bytes, not digits: four bytes give eight digits and tamanho 4.
    EXPECT_TRUE(xml.contains(R"(<interface nome="BacnetUdp" configs="0102ABFF" tamanho="4")"))
        << xml.toStdString();
    // A package that was never configured still gets an entry, with an empty block and size 0.
    EXPECT_TRUE(xml.contains(R"(<interface nome="UdpModbus" configs="" tamanho="0")")) << xml.toStdString();
    EXPECT_TRUE(xml.startsWith(R"(<?xml version="1.0")"));

    Opcoes o(programa);
    EXPECT_EQ(o.GetInterfaceConfig("BacnetUdp")->dados, (std::vector<std::uint8_t>{0x01, 0x02, 0xAB, 0xFF}));
    EXPECT_EQ(o.GetInterfaceConfig("UdpModbus")->Tamanho(), 0);
    EXPECT_TRUE(dialogos.caixas.empty());
}

// An installed program's folder is not writable: its files are the defaults, the user's own are
// read and written in the user's folder, in the same format.
TEST_F(OpcoesTest, TheUsersFilesGoToTheUsersFolderOverTheProgramsDefaults) {
    // Both values differ from the built-in defaults (grid shown, scale 8), so reading false and 12
    // later proves that the program folder's file was used.
    EscreverArquivo(programa + "/DravikConfig.ini", "[INTERFACE]\nMostrarGrade=0\nEscalaGrade=12\n");
    {
        // With one argument the program folder serves for both reading and writing, which is how
        // the default connections file gets made here.
        Opcoes o(programa);
        o.GetInterfaceConfig("BacnetUdp")->dados = {0x0A};
        ASSERT_EQ(o.SalvarConexoes(), Opcoes::Conexoes::Gravadas);
    }
    // Taken after the first instance has written and before the second exists, so that any write
    // by the second to the program folder would show as a difference.
    const QByteArray iniPrograma = LerArquivo(programa + "/DravikConfig.ini");
    const QByteArray conexoesPrograma = LerArquivo(programa + "/conexoes.dvcon");
    QTemporaryDir casa;
    // Nothing creates this folder beforehand; the first write has to make the whole path.
    const QString usuario = casa.path() + "/config/Dravik";
    {
        Opcoes o(programa, usuario);
        EXPECT_FALSE(o.GetMostrarGrade()) << "the program folder's file gives the defaults";
        EXPECT_EQ(o.GetEscalaGrade(), 12);
        EXPECT_EQ(o.GetInterfaceConfig("BacnetUdp")->dados, (std::vector<std::uint8_t>{0x0A}));
        o.SetEscalaGrade(16);
        o.GetInterfaceConfig("BacnetUdp")->dados = {0x0B};
        ASSERT_EQ(o.SalvarConexoes(), Opcoes::Conexoes::Gravadas);
        EXPECT_EQ(o.GetArquivoIni(), usuario + "/DravikConfig.ini");
    }
    EXPECT_EQ(LerArquivo(programa + "/DravikConfig.ini"), iniPrograma);
    EXPECT_EQ(LerArquivo(programa + "/conexoes.dvcon"), conexoesPrograma);
    EXPECT_TRUE(LerArquivo(usuario + "/DravikConfig.ini").contains("EscalaGrade=16"));
    EXPECT_TRUE(LerArquivo(usuario + "/conexoes.dvcon").contains(R"(configs="0B")"));

    Opcoes o(programa, usuario);
    EXPECT_EQ(o.GetEscalaGrade(), 16);
    // The user never set this one. It still reads false, from the program's file, although the
    // user now has a settings file of their own: having that file does not hide the defaults for
    // settings the user left alone.
    EXPECT_FALSE(o.GetMostrarGrade());
    EXPECT_EQ(o.GetInterfaceConfig("BacnetUdp")->dados, (std::vector<std::uint8_t>{0x0B}));
    EXPECT_TRUE(dialogos.caixas.empty());
}

// Entries the start did not take: a package that did not load, one not installed here, and one
// whose entry it could not use (said at the start; the package starts from its defaults). Saves
// write them back byte for byte: with nothing changed, nothing is written; a loaded package
// changed, only its entry changes; the ignored one's package changed, its entry is replaced only
// with the user's word.
TEST_F(OpcoesTest, EntriesTheStartDidNotTakeStayAsTheyWereRead) {
    const QString arquivo = programa + "/conexoes.dvcon";
    EscreverArquivo(programa + "/Interfaces/Quebrado.so", "nao e pacote");
    // Compared byte for byte later, so the spacing, the comment and the unknown attribute extra
    // are part of the test. BacnetUdp claims 1000000000 bytes but carries two, which makes its
    // entry unusable; Quebrado and Sumiu have no loaded package to go to.
    const QByteArray lido = R"(<?xml version="1.0" encoding="UTF-8"?>
<interfaces>
  <interface nome="Quebrado" configs="0A0B" tamanho="2" />
  <!-- trocada pela serial em 2023 -->
  <interface nome="Sumiu" configs="01" tamanho="1" extra="sim" />
  <interface nome="BacnetUdp" configs="0102" tamanho="1000000000" />
  <interface nome="UdpModbus" configs="0C" tamanho="1" />
</interfaces>
)";
    // QByteArray::replace changes the array it is called on, so the edit is made on a copy and
    // lido stays usable for the other cases.
    const auto trocada = [&](const QByteArray& de, const QByteArray& para) {
        QByteArray r = lido;
        return r.replace(de, para);
    };
    const std::vector<std::uint8_t> novo{0x0D, 0x0E};
    const struct {
        const char* nome;
        const char* mudar; // the package whose block the user changed
        // Zero means that no question is expected. The loop tests it as a condition, both to
        // script an answer and to count the boxes.
        int resposta;      // to the question about the ignored entry, when asked
        // The exact bytes the file must hold after the first save, and again after the second.
        QByteArray fica;
        Opcoes::Conexoes resultado;
    } casos[] = {
        {"nothing changed", nullptr, 0, lido, Opcoes::Conexoes::Gravadas},
        {"a loaded package changed", "UdpModbus", 0,
         trocada(R"(nome="UdpModbus" configs="0C" tamanho="1")",
                 R"(nome="UdpModbus" configs="0D0E" tamanho="2")"),
         Opcoes::Conexoes::Gravadas},
        {"the ignored entry's package changed, \"Não\"", "BacnetUdp", mrNao, lido,
         Opcoes::Conexoes::Mantidas},
        {"the ignored entry's package changed, \"Sim\"", "BacnetUdp", mrSim,
         trocada(R"(configs="0102" tamanho="1000000000")", R"(configs="0D0E" tamanho="2")"),
         Opcoes::Conexoes::Gravadas},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Restored for each case because the earlier ones may have rewritten it, and before the
        // Opcoes is built because that is when it is read.
        EscreverArquivo(arquivo, lido);
        dialogos.caixas.clear();
        Opcoes o(programa);
        ASSERT_EQ(o.GetNumInterfaces(), 2);
        EXPECT_TRUE(o.GetInterfaceConfig("BacnetUdp")->dados.empty());
        EXPECT_EQ(o.GetInterfaceConfig("UdpModbus")->dados, (std::vector<std::uint8_t>{0x0C}));
        // The package that did not load, and the ignored entry; the one not installed is not said.
        ASSERT_EQ(dialogos.caixas.size(), 2u);
        // Index 1, because the package that failed to load is reported first, ahead of the
        // connections file.
        EXPECT_EQ(
            dialogos.caixas[1].texto,
            QString::fromUtf8("A configuração salva da interface 'BacnetUdp' é inválida e foi ignorada."));
        // Drops the start's boxes so that the counts below cover the save alone.
        dialogos.caixas.clear();
        if (c.mudar)
            o.GetInterfaceConfig(c.mudar)->dados = novo;
        if (c.resposta)
            dialogos.respostas = {c.resposta};
        QString dito;
        EXPECT_EQ(o.SalvarConexoes(&dito), c.resultado);
        EXPECT_EQ(LerArquivo(arquivo), c.fica);
        ASSERT_EQ(dialogos.caixas.size(), c.resposta ? 1u : 0u);
        if (c.resposta) {
            EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Confirmacao);
            EXPECT_EQ(dialogos.caixas[0].texto,
                      QString::fromUtf8("A configuração salva da interface 'BacnetUdp' no arquivo '%1' é "
                                        "inválida. Substituí-la pela configurada agora? A que está salva "
                                        "será perdida.")
                          .arg(arquivo));
        }
        // The text comes back to the caller instead of being shown in a box. It is filled only
        // when something was kept, and is empty after a full write.
        EXPECT_EQ(dito, c.resultado == Opcoes::Conexoes::Mantidas
                            ? QString::fromUtf8("A configuração salva da interface 'BacnetUdp' no arquivo "
                                                "'%1' foi mantida como está.")
                                  .arg(arquivo)
                            : QString());
        // What the user kept out of the file holds for the session only; the next save asks again.
        EXPECT_EQ(o.ConexoesAlteradas(), c.resultado == Opcoes::Conexoes::Mantidas);
        dialogos.caixas.clear();
        // After "Sim" the entry is one the program wrote, so the second save asks nothing and
        // changes nothing. After "Não" the change is still pending, so one question appears again.
        EXPECT_EQ(o.SalvarConexoes(), c.resultado);
        EXPECT_EQ(dialogos.caixas.size(), c.resposta == mrNao ? 1u : 0u);
        EXPECT_EQ(LerArquivo(arquivo), c.fica);
    }
}

// A file in another encoding, rewritten for a change: UTF-8, and its declaration says so; an entry
// the start did not take keeps its name.
TEST_F(OpcoesTest, AFileInAnotherEncodingIsWrittenBackAsUtf8) {
    const QString arquivo = programa + "/conexoes.dvcon";
    // \xe7 and \xe3 are the single ISO-8859-1 bytes for "ç" and "ã". Taken as UTF-8 they would be
    // invalid, so copying them unchanged under a UTF-8 declaration would break the file.
    EscreverArquivo(arquivo,
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<interfaces>\n"
                    "  <interface nome=\"Ventila\xe7\xe3o\" configs=\"01\" tamanho=\"1\" />\n"
                    "  <interface nome=\"UdpModbus\" configs=\"0C\" tamanho=\"1\" />\n</interfaces>\n");
    Opcoes o(programa);
    o.GetInterfaceConfig("UdpModbus")->dados = {0x0D};
    ASSERT_EQ(o.SalvarConexoes(), Opcoes::Conexoes::Gravadas);
    // Only three things differ from the input: the declared encoding, the bytes of the accented
    // name and the changed block, 0C to 0D. Layout and entry order stay.
    EXPECT_EQ(LerArquivo(arquivo),
              QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<interfaces>\n"
                                "  <interface nome=\"Ventilação\" configs=\"01\" "
                                "tamanho=\"1\" />\n  <interface nome=\"UdpModbus\" "
                                "configs=\"0D\" tamanho=\"1\" />\n</interfaces>\n")
                  .toUtf8());
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST_F(OpcoesTest, EntriesWithoutSizeOrWithSizeZero) {
    // An empty tamanho counts as zero, and a tamanho of zero wins over the digits in configs, so
    // "AB" is dropped. Both are accepted as an empty block without a report.
    EscreverArquivo(programa + "/conexoes.dvcon", R"(<interfaces>
  <interface nome="BacnetUdp" configs="" tamanho=""/>
  <interface nome="UdpModbus" configs="AB" tamanho="0"/>
</interfaces>)");
    Opcoes o(programa);
    EXPECT_EQ(o.GetInterfaceConfig("BacnetUdp")->Tamanho(), 0);
    EXPECT_EQ(o.GetInterfaceConfig("UdpModbus")->Tamanho(), 0);
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST_F(OpcoesTest, MalformedConnectionsFileIsReportedAndStartUpGoesOn) {
    const QString arquivo = programa + "/conexoes.dvcon";
    // Three ways to fail: a tag cut short, a file with nothing in it and bytes that are not XML.
    // An empty file is reported too, unlike a missing one.
    for (const char* ruim : {"<interfaces><interface", "", "lixo binario \x01\x02"}) {
        dialogos.caixas.clear();
        EscreverArquivo(arquivo, ruim);
        Opcoes o(programa);
        EXPECT_EQ(o.GetNumInterfaces(), 2);
        ASSERT_EQ(dialogos.caixas.size(), 1u) << ruim;
        // Only the start and the end of the message are compared, which leaves the parser's own
        // reason between them free.
        EXPECT_TRUE(
            dialogos.caixas[0].texto.startsWith("O arquivo de conexões '" + arquivo + "' é inválido: "))
            << dialogos.caixas[0].texto.toStdString();
        // Nothing changed yet: nothing holds for the session only.
        EXPECT_TRUE(dialogos.caixas[0].texto.endsWith(". Ele foi mantido como está."))
            << dialogos.caixas[0].texto.toStdString();
    }
}

// Something that is no file where the connections go, come after the start: it is kept and said
// once, naming the file; with a connection changed nothing is asked (no answer could write there),
// and the change holds for the session.
TEST_F(OpcoesTest, WhatIsNoFileThereIsKeptUnasked) {
    const QString arquivo = programa + "/conexoes.dvcon";
    Opcoes o(programa);
    // Made after the constructor has run, so the start saw no connections file and reported
    // nothing; the save is the first to meet the folder.
    QDir().mkpath(arquivo); // a folder where the file should go
    // The order matters: both passes use the same instance, and the change made in the second
    // stays in memory.
    for (const bool mudou : {false, true}) {
        SCOPED_TRACE(mudou ? "a connection changed" : "nothing changed");
        if (mudou)
            o.GetInterfaceConfig("BacnetUdp")->dados = {0x0A};
        QString dito;
        EXPECT_EQ(o.SalvarConexoes(&dito), Opcoes::Conexoes::Mantidas);
        EXPECT_EQ(dito,
                  QString::fromUtf8("'%1' não é um arquivo comum: é uma pasta. Ele foi mantido como está.")
                      .arg(arquivo));
        EXPECT_TRUE(dialogos.caixas.empty());
        EXPECT_TRUE(QFileInfo(arquivo).isDir());
        EXPECT_EQ(o.ConexoesAlteradas(), mudou);
    }
}

TEST_F(OpcoesTest, ConfigureStartsFromTheSavedBlockOrTheDefaults) {
    Opcoes o(programa);
    InterfaceConfig* bacnet = o.GetInterfaceConfig("BacnetUdp");
    ASSERT_TRUE(o.ConfigurarInterface(bacnet, nullptr));
    EXPECT_EQ(bacnet->dados, (std::vector<std::uint8_t>{0x11, 0x21, 0x31})); // defaults, then edited
    // Confirming the dialog adds one to each byte of the block it was given: 0x11 becomes 0x12.
    // Starting from the defaults again would have produced 0x11 a second time.
    ASSERT_TRUE(o.ConfigurarInterface(bacnet, nullptr));
    EXPECT_EQ(bacnet->dados, (std::vector<std::uint8_t>{0x12, 0x22, 0x32})); // the saved block
    ASSERT_EQ(o.SalvarConexoes(), Opcoes::Conexoes::Gravadas);
    Opcoes releitura(programa);
    EXPECT_EQ(releitura.GetInterfaceConfig("BacnetUdp")->dados,
              (std::vector<std::uint8_t>{0x12, 0x22, 0x32}));
    // A null configuration is refused with false, and no box is shown.
    EXPECT_FALSE(o.ConfigurarInterface(nullptr, nullptr));
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST_F(OpcoesTest, ConfigureReportsMissingExportsAndDistrustsAGrowingSize) {
    // Copied before the Opcoes is built, because packages are found when it is constructed.
    for (const char* p :
         {"InterfaceSemCREATE.so", "InterfaceSemDEFAULTS.so", "InterfaceSemDIALOG.so", "InterfaceMaior.so"})
        CopiarPacote("Interfaces", p, programa + "/Interfaces");
    Opcoes o(programa);
    const struct {
        const char* nome;
        textos::Id texto;
    } casos[] = {{"InterfaceSemCREATE", textos::kInterfaceSemCreateInterface},
                 {"InterfaceSemDEFAULTS", textos::kInterfaceSemGetDefaultConfigs},
                 {"InterfaceSemDIALOG", textos::kInterfaceSemShowConfigDialog}};
    // A package lacking one of these exports still gets its entry. The gap is reported when it is
    // configured, by a message naming the package, and the block is left empty.
    for (const auto& c : casos) {
        dialogos.caixas.clear();
        EXPECT_FALSE(o.ConfigurarInterface(o.GetInterfaceConfig(c.nome), nullptr)) << c.nome;
        ASSERT_EQ(dialogos.caixas.size(), 1u) << c.nome;
        EXPECT_EQ(dialogos.caixas[0].texto, TextoF(c.texto, {c.nome}));
        EXPECT_EQ(o.GetInterfaceConfig(c.nome)->Tamanho(), 0);
    }
    InterfaceConfig* maior = o.GetInterfaceConfig("InterfaceMaior");
    ASSERT_TRUE(o.ConfigurarInterface(maior, nullptr));
    // Vector equality compares lengths as well, so a block that had grown past the three default
    // bytes would fail here.
    EXPECT_EQ(maior->dados, (std::vector<std::uint8_t>{0x11, 0x21, 0x31}));
}

// "Configurar" hands the block to a transport of the package before its dialog, and destroys that
// transport through the package afterwards: the package's dialog confirms only when one transport
// is alive and holds the block it shows.
TEST_F(OpcoesTest, ConfigureGivesTheBlockToATransportOfThePackage) {
    CopiarPacote("Interfaces", "InterfaceRegistro.so", programa + "/Interfaces");
    Opcoes o(programa);
    InterfaceConfig* cfg = o.GetInterfaceConfig("InterfaceRegistro");
    ASSERT_NE(cfg, nullptr);
    ASSERT_TRUE(o.ConfigurarInterface(cfg, nullptr));
    EXPECT_EQ(cfg->dados, (std::vector<std::uint8_t>{0x11, 0x21, 0x31}));
    ASSERT_TRUE(o.ConfigurarInterface(cfg, nullptr)); // the first transport is gone by now
    EXPECT_EQ(cfg->dados, (std::vector<std::uint8_t>{0x12, 0x22, 0x32}));
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST(OpcoesSingleton, CreatedBesideTheProgram) {
    QTemporaryDir tmp;
    // Without this folder the constructor would report it missing.
    QDir().mkpath(tmp.path() + "/Interfaces");
    DialogosRoteiro dialogos;
    // Has to come before the first GetInstancia, which builds the instance on this folder.
    DefinirPastaPrograma(tmp.path());
    Opcoes* o = Opcoes::GetInstancia();
    EXPECT_EQ(Opcoes::GetInstancia(), o);
    EXPECT_EQ(o->GetPastaPrograma(), tmp.path());
    Opcoes::Destruir();
    // Deleting the instance directly also forgets it: the next call makes a new one.
    Opcoes* outra = Opcoes::GetInstancia();
    delete outra;
    Opcoes* terceira = Opcoes::GetInstancia();
    // Checks the folder and not the pointer, since a new object may be given the address of the
    // one just deleted.
    EXPECT_EQ(terceira->GetPastaPrograma(), tmp.path());
    Opcoes::Destruir();
    // The program folder is global to the process; left set, it would point later tests at a
    // directory that tmp is about to remove.
    DefinirPastaPrograma(QString());
}

// Run again by the test below: the instance made, never destroyed.
TEST(OpcoesSingleton, DISABLED_MadeAndNeverDestroyed) {
    // The DISABLED_ prefix keeps this out of normal runs. It leaves the instance alive on purpose,
    // so it needs a process of its own, whose exit is what the test below examines.
    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/Interfaces");
    DialogosRoteiro dialogos;
    DefinirPastaPrograma(tmp.path());
    ASSERT_NE(Opcoes::GetInstancia(), nullptr);
}

// The instance's scratch folder goes when the process that made it exits without destroying it,
// and never with a forked child's exit.
TEST(OpcoesSingleton, ItsScratchFolderGoesWithTheProcessThatMadeIt) {
    QTemporaryDir temporaria;
    QProcess p;
    p.setProcessEnvironment(teste::AmbienteDeFilho(temporaria));
    // Runs this same test binary again with a filter naming the one disabled test, so the process
    // exits just after leaving the instance undestroyed.
    p.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=OpcoesSingleton.DISABLED_MadeAndNeverDestroyed"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    // Lists the folder afresh on every call, as its content is compared at different moments.
    const auto copias = [&] { return QDir(temporaria.path()).entryList({"Dravik-*"}, QDir::AllEntries); };
    // Joined into one string so that a failure prints the names of what was left behind.
    EXPECT_EQ(copias().join(' ').toStdString(), "");

    QTemporaryDir tmp;
    QDir().mkpath(tmp.path() + "/Interfaces");
    DialogosRoteiro dialogos;
    DefinirPastaPrograma(tmp.path());
    // The optional keeps an unset TMPDIR apart from one set to an empty value, so each can be
    // restored as it was.
    const std::optional<QByteArray> antes =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    // Changed only around the creation of the instance, so that its scratch folder lands in
    // temporaria, where copias can see it.
    qputenv("TMPDIR", temporaria.path().toUtf8());
    Opcoes::GetInstancia();
    if (antes)
        qputenv("TMPDIR", *antes);
    else
        qunsetenv("TMPDIR");
    const QStringList nossa = copias();
    ASSERT_EQ(nossa.size(), 1);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    // std::exit, unlike _exit, runs the exit handlers and static destructors the child inherited
    // from its parent. That is the cleanup which must leave the parent's folder alone.
    if (filho == 0)
        std::exit(0);
    int estado = 0;
    // The child has to be finished before the folder is checked, or its exit cleanup might not
    // have run yet.
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    EXPECT_TRUE(QFileInfo(temporaria.path() + u'/' + nossa[0]).isDir())
        << "a child's exit took the parent's folder";
    Opcoes::Destruir();
    DefinirPastaPrograma(QString());
}

TEST(Registros, SingletonsFindTheirFoldersBesideTheProgram) {
    QTemporaryDir tmp;
    CopiarPacote("Modulos", "ModMisto.so", tmp.path() + "/modulos");
    EscreverArquivo(
        tmp.path() + "/EQUIPAMENTOS/a.equip",
        R"(<e nome="A" id="1" dmem="1" pmem="1" rstack="1" dstack="1" configs="1" acumuls="1"/>)");
    DialogosRoteiro dialogos;
    DefinirPastaPrograma(tmp.path());
    // The module is asked for by the name "mist", not by its file name, while the equipment below
    // is looked up by file name. Each list must find its own subfolder of the program folder:
    // modulos and EQUIPAMENTOS.
    ASSERT_NE(ListaGlobalBPLs::GetInstancia()->GetModulo("mist"), nullptr);
    ASSERT_NE(ListaGlobalEquips::GetInstancia()->GetEquipamentoPorArquivo("a.equip"), nullptr);
    EXPECT_EQ(ListaGlobalEquips::GetInstancia()->Count(), 1u);
    // Both lists are dropped before the program folder is reset, so a later test that asks for
    // them builds new ones instead of getting these.
    ListaGlobalBPLs::Destruir();
    ListaGlobalEquips::Destruir();
    DefinirPastaPrograma(QString());
    EXPECT_TRUE(dialogos.caixas.empty());
}

} // namespace
