// The record of what the builds of a folder wrote: a file goes only while it is still the one
// recorded, and a record that is not ours (another folder's, a FIFO, a device) claims nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Ajudantes.h"
#include "DiscoProprio.h"
#include "EstampaArquivo.h"
#include "GuardaArquivos.h"
#include "SaidasCompilacao.h"
#include "Textos.h"

namespace {

class Saidas : public ::testing::Test {
protected:
    Saidas() {
        anterior = qgetenv("LOCALAPPDATA");
        qputenv("LOCALAPPDATA", (tmp.path() + "/dados").toUtf8());
        pasta = tmp.path() + "/projeto";
        QDir().mkpath(pasta);
    }
    ~Saidas() override { qputenv("LOCALAPPDATA", anterior); }
    QTemporaryDir tmp;
    QByteArray anterior;
    QString pasta;
};

TEST_F(Saidas, AFileGoesOnlyWhileItIsStillWhatTheRecordSays) {
    const QString saida = pasta + "/OBJ/main.kyobj";
    struct Caso {
        const char* nome;
        std::function<void()> depois; // after the build recorded its output
        bool removido;
    };
    const QString registro = SaidasCompilacao::ArquivoRegistro(pasta);
    const std::vector<Caso> casos = {
        {"as written", [] {}, true},
        {"rewritten in place", [&] { EscreverArquivo(saida, "outro conteudo, mais longo"); }, false},
        {"another file of that name",
         [&] {
             QFile::remove(saida);
             EscreverArquivo(saida, "objeto");
         },
         false},
        {"a record of another folder",
         [&] {
             QByteArray r = LerArquivo(registro);
             r.replace(pasta.toUtf8(), (tmp.path() + "/outra").toUtf8());
             EscreverArquivo(registro, r);
         },
         false},
        {"a FIFO as the record",
         [&] {
             QFile::remove(registro);
             ASSERT_EQ(::mkfifo(QFile::encodeName(registro).constData(), 0600), 0);
         },
         false},
        {"a link to a device as the record",
         [&] {
             QFile::remove(registro);
             QFile::link("/dev/zero", registro);
         },
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(pasta).removeRecursively();
        QFile::remove(registro);
        EscreverArquivo(saida, "objeto");
        SaidasCompilacao(pasta).Anotar({saida}, {}, {});
        EXPECT_TRUE(SaidasCompilacao(pasta).Alheias({saida}).isEmpty());
        ASSERT_NO_FATAL_FAILURE(c.depois());
        EXPECT_EQ(SaidasCompilacao(pasta).Alheias({saida}).isEmpty(), c.removido);
        GuardaArquivos guarda;
        EXPECT_TRUE(SaidasCompilacao(pasta).Remover({saida}, guarda));
        EXPECT_EQ(QFileInfo::exists(saida), !c.removido);
        EXPECT_EQ(guarda.Mantidos(), c.removido ? QStringList{} : QStringList{saida});
    }
}

// What the clean kept is never recorded as the build's; what the user gave up is, as it is then.
// A folder reached through a link is the same folder: its builds' outputs are known under either
// name, and a build through one name keeps what a build through the other recorded. Whatever the
// folder's and the outputs' names hold (a line break, a tab, a '%'), the record reads back as written.
TEST_F(Saidas, TwoNamesOfOneFolderShareOneRecord) {
    struct Caso {
        const char* pasta;
        const char* saida;
    };
    for (const Caso& c : {Caso{"projeto", "D.txt"}, Caso{"linha\nquebrada", "D.txt"},
                          Caso{"tab\tpor cento %41%zz cr\r a\xc3\xa7\xc3\xa3o \x01", "D\t%0A\n.txt"}}) {
        SCOPED_TRACE(c.pasta);
        const QString projeto = tmp.path() + u'/' + QString::fromUtf8(c.pasta), atalho = projeto + " atalho";
        QDir().mkpath(projeto);
        ASSERT_TRUE(QFile::link(projeto, atalho));
        EscreverArquivo(projeto + "/OBJ/main.kyobj", "objeto");
        SaidasCompilacao(projeto).Anotar({projeto + "/OBJ/main.kyobj"}, {}, {});
        EXPECT_EQ(SaidasCompilacao(atalho).Alheias({atalho + "/OBJ/main.kyobj"}), QStringList());
        const QString saida = QString::fromUtf8(c.saida);
        EscreverArquivo(projeto + u'/' + saida, "descricao");
        SaidasCompilacao(atalho).Anotar({atalho + u'/' + saida}, {}, {});
        EXPECT_EQ(SaidasCompilacao(projeto).Alheias({projeto + "/OBJ/main.kyobj", projeto + u'/' + saida}),
                  QStringList());
    }
}

// A record an earlier version wrote, paths as they are, is still read.
TEST_F(Saidas, ARecordOfTheFirstFormIsRead) {
    const QString saida = pasta + "/OBJ/100%41.kyobj";
    EscreverArquivo(saida, "objeto");
    const QString registro = SaidasCompilacao::ArquivoRegistro(pasta);
    QDir().mkpath(QFileInfo(registro).absolutePath());
    EscreverArquivo(registro, "saidas 1\t" + QFileInfo(pasta).canonicalFilePath().toUtf8() +
                                  "\nOBJ/100%41.kyobj\t" + EstampaArquivo::De(saida).Campos().toUtf8() +
                                  '\n');
    EXPECT_EQ(SaidasCompilacao(pasta).Alheias({saida}), QStringList());
}

// The record is written only over a regular file: a link at its name stays, and so do the bytes of
// the file it leads to.
TEST_F(Saidas, TheRecordIsNeverWrittenThroughALink) {
    const QString registro = SaidasCompilacao::ArquivoRegistro(pasta), outro = tmp.path() + "/outro.txt";
    EscreverArquivo(outro, "de outro");
    QDir().mkpath(QFileInfo(registro).absolutePath());
    ASSERT_TRUE(QFile::link(outro, registro));
    EscreverArquivo(pasta + "/OBJ/main.kyobj", "objeto");
    SaidasCompilacao(pasta).Anotar({pasta + "/OBJ/main.kyobj"}, {}, {});
    EXPECT_EQ(QFileInfo(registro).symLinkTarget(), outro);
    EXPECT_EQ(LerArquivo(outro).toStdString(), "de outro");
    EXPECT_EQ(QDir(QFileInfo(registro).absolutePath())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QFileInfo(registro).fileName()});
}

// What the build wrote is recorded as the writer put it there: a file another program put at its
// name the moment after is no output, and stays at a clean. What the build tells no stamp of (a
// package's copy) is taken as it lies only when the build asks for that.
TEST_F(Saidas, AnOutputIsRecordedAsTheWriterPutItThere) {
    const QString objeto = pasta + "/PID.kyobj", bloco = pasta + "/PID.bin", copia = pasta + "/OBJ/copia.txt";
    for (const bool porNome : {false, true}) {
        SCOPED_TRACE(porNome ? "the others taken as they lie" : "only what it wrote");
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta + "/OBJ");
        QFile::remove(SaidasCompilacao::ArquivoRegistro(pasta));
        GuardaArquivos escrita;
        EstampaArquivo escritos[2];
        ASSERT_TRUE(escrita.Gravar(objeto, "objeto", {}, nullptr, &escritos[0]));
        ASSERT_TRUE(escrita.Gravar(bloco, "bloco", {}, nullptr, &escritos[1]));
        ASSERT_NO_FATAL_FAILURE(TrocarPorOutro(objeto, "de outro programa"));
        EscreverArquivo(copia, "copia de um pacote");
        SaidasCompilacao(pasta).Anotar(porNome ? QStringList{objeto, bloco, copia} : QStringList{}, {},
                                       {escritos[0], escritos[1]});
        EXPECT_EQ(SaidasCompilacao(pasta).Alheias({objeto, bloco, copia}),
                  porNome ? QStringList{objeto} : (QStringList{objeto, copia}));
        GuardaArquivos limpeza;
        EXPECT_TRUE(SaidasCompilacao(pasta).Remover({objeto, bloco, copia}, limpeza));
        EXPECT_EQ(LerArquivo(objeto), "de outro programa");
        EXPECT_FALSE(QFileInfo::exists(bloco));
        EXPECT_EQ(QFileInfo::exists(copia), !porNome);
        EXPECT_EQ(limpeza.Mantidos(), porNome ? QStringList{objeto} : (QStringList{objeto, copia}));
    }
}

TEST_F(Saidas, KeptFilesAreNeverTakenAsOutputsAndGivenUpOnesAre) {
    const QString meu = pasta + "/D.txt", saida = pasta + "/D.kyexe";
    EscreverArquivo(meu, "meu");
    EscreverArquivo(saida, "imagem");
    SaidasCompilacao(pasta).Anotar({meu, saida}, {meu}, {});
    EXPECT_EQ(SaidasCompilacao(pasta).Alheias({meu, saida}), QStringList{meu});
    SaidasCompilacao(pasta).Aceitar({meu});
    EXPECT_TRUE(SaidasCompilacao(pasta).Alheias({meu, saida}).isEmpty());
    // A folder given up is still nothing a clean removes.
    const QString dir = pasta + "/src";
    QDir().mkpath(dir);
    SaidasCompilacao(pasta).Aceitar({dir});
    EXPECT_EQ(SaidasCompilacao(pasta).Alheias({dir}), QStringList{dir});
}

// A record that cannot be written (a file where the data folder goes, something else at its name,
// a read-only or a full disk) is said once, naming its file, its folder and the system's reason, and
// held for as long as the program runs: build after build, what the builds wrote stays their own
// and goes at their cleans. Once it can be written it is, and a later failure is said again.
TEST_F(Saidas, ARecordThatCannotBeWrittenIsSaidOnceAndHeldWhileTheProgramRuns) {
    std::unique_ptr<teste::DiscoProprio> disco;
    const auto dados = [] { return qEnvironmentVariable("LOCALAPPDATA") + QStringLiteral("/Dravik"); };
    // The data folder on a small disk of the test's own.
    const auto emDisco = [&]() -> bool {
        disco = std::make_unique<teste::DiscoProprio>();
        if (!disco->Montada())
            return false;
        qputenv("LOCALAPPDATA", QByteArray::fromStdString(disco->Pasta().string()));
        return QDir().mkpath(dados() + QStringLiteral("/saidas"));
    };
    const auto sempre = [] { return true; };
    struct Caso {
        const char* nome;
        std::function<bool()> preparar; // false: cannot be had here
        std::function<bool()> impedir;
        std::function<void()> liberar;
        QString motivo;
    };
    const std::vector<Caso> casos = {
        {"a file where the data folder goes", sempre,
         [&] {
             QDir(dados()).removeRecursively();
             EscreverArquivo(dados(), "de outro programa");
             return true;
         },
         [&] { QFile::remove(dados()); },
         QString::fromUtf8("a pasta não pôde ser criada (%1)").arg(MotivoDoSistema(ENOTDIR))},
        {"a folder at the record's name", sempre,
         [&] {
             QFile::remove(SaidasCompilacao::ArquivoRegistro(pasta));
             return QDir().mkpath(SaidasCompilacao::ArquivoRegistro(pasta) + QStringLiteral("/x"));
         },
         [&] { QDir(SaidasCompilacao::ArquivoRegistro(pasta)).removeRecursively(); },
         QString::fromUtf8("no lugar dele há uma pasta")},
        {"a read-only disk", emDisco, [&] { return disco->SomenteLeitura(); }, [&] { disco->Gravavel(); },
         MotivoDoSistema(EROFS)},
        {"a full disk", emDisco, [&] { return disco->Encher(); }, [&] { disco->Esvaziar(); },
         MotivoDoSistema(ENOSPC)},
    };
    const QString saida = pasta + "/OBJ/main.kyobj";
    ASSERT_TRUE(QDir().mkpath(pasta + "/OBJ"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        qputenv("LOCALAPPDATA", (tmp.path() + "/dados").toUtf8());
        QDir(tmp.path() + "/dados").removeRecursively();
        QFile::remove(saida);
        if (!c.preparar() || !c.impedir()) {
            std::cout << "[  SKIPPED ] " << c.nome << ": cannot be had here\n";
            disco.reset();
            continue;
        }
        const QString registro = SaidasCompilacao::ArquivoRegistro(pasta);
        QStringList ditos;
        EstampaArquivo escrito;
        for (int build = 0; build < 3; ++build) {
            GuardaArquivos guarda;
            ASSERT_TRUE(SaidasCompilacao(pasta).Remover({saida}, guarda)) << build;
            EXPECT_TRUE(guarda.Mantidos().isEmpty()) << build;
            ASSERT_TRUE(guarda.Gravar(saida, "objeto " + QByteArray::number(build), {}, nullptr, &escrito));
            if (const QString d = SaidasCompilacao(pasta).Anotar({}, {}, {escrito}); !d.isEmpty())
                ditos << d;
            EXPECT_TRUE(SaidasCompilacao(pasta).Alheias({saida}).isEmpty()) << build;
        }
        ASSERT_EQ(ditos.size(), 1) << ditos.join(u'\n').toStdString();
        EXPECT_EQ(ditos[0], TextoF(textos::kRegistroSaidasNaoGravado,
                                   {QFileInfo(registro).fileName(),
                                    QDir::toNativeSeparators(QFileInfo(registro).absolutePath()), c.motivo}));
        // Writable again: written, and what it holds is the builds' own still.
        c.liberar();
        EXPECT_EQ(SaidasCompilacao(pasta).Anotar({}, {}, {}), QString());
        EXPECT_TRUE(GuardaArquivos::Comum(registro));
        EXPECT_TRUE(SaidasCompilacao(pasta).Alheias({saida}).isEmpty());
        ASSERT_TRUE(c.impedir());
        EXPECT_FALSE(SaidasCompilacao(pasta).Anotar({}, {}, {escrito}).isEmpty()) << "a new failure is said";
        c.liberar();
        EXPECT_EQ(SaidasCompilacao(pasta).Anotar({}, {}, {}), QString());
        disco.reset();
    }
}

} // namespace
