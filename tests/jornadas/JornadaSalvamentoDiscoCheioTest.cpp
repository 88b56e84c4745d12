// A disk that fills while a save writes the list of the files it may leave named by nothing, as a
// user meets it: the sample with a new diagram and a duplicate of Temperatura, Arquivo ▸ Salvar on a
// small disk of the journey's own (tmpfs, and FUSE over it: named temporaries, no one-step
// renames) that is full at a moment of the save. The save stops in one box that says why; nothing
// is put in place that its list did not record, even where room comes back the moment after; and
// the group opened again takes back what the save wrote, says so, and leaves nothing named by
// nothing.

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Acoes.h"
#include "Ajudantes.h"
#include "DiscoProprio.h"
#include "GrupoJanela.h"
#include "GrupoProjetos.h"
#include "Jornada.h"
#include "MotivoSistema.h"
#include "PastaNoSistema.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;

// The disk of each row: a tmpfs of 1 MiB, or a FUSE folder (bindfs) over one.
class DiscoCheio : public Jornada, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        disco = std::make_unique<teste::DiscoProprio>(1024 * 1024);
        if (!disco->Montada())
            GTEST_SKIP() << disco->Motivo();
        if (GetParam() == std::string_view("fuse")) {
            // Its folders are made under TMPDIR: on the small disk.
            const teste::VariavelTrocada tmpdir("TMPDIR", disco->Pasta().string());
            fuse = std::make_unique<teste::PastaNoSistema>("fuse");
            if (!fuse->Motivo().empty())
                GTEST_SKIP() << fuse->Motivo();
            base = QFile::decodeName(QByteArray::fromStdString(fuse->Pasta().string()));
        } else {
            base = QFile::decodeName(QByteArray::fromStdString(disco->Pasta().string()));
        }
    }
    void TearDown() override {
        GrupoProjetos::DefinirPassoEscrita(nullptr);
        Jornada::TearDown();
        if (disco)
            disco->Esvaziar();
    }
    std::unique_ptr<teste::DiscoProprio> disco;
    std::unique_ptr<teste::PastaNoSistema> fuse; // goes first: mounted on the disk
    QString base;
};

INSTANTIATE_TEST_SUITE_P(Discos, DiscoCheio, ::testing::Values("tmpfs", "fuse"),
                         teste::NomeDoSistema<::testing::TestParamInfo<const char*>>);

// The disk full once the new diagram's file is in place, before the list records it (room given
// back as the next file's write would begin), or full once that write is listed, before its bytes.
// One box, naming the list or the diagram with the system's reason; the duplicate never put in
// place; opened again, the diagram the save wrote is taken back and said, and the folder holds the
// sample's files alone.
TEST_P(DiscoCheio, ADiskFillingWhileTheListIsWrittenStopsTheSaveInOneBox) {
    struct Caso {
        const char* nome;
        bool escrito;   // full once the diagram is in place (else once its write is listed)
        bool devolvido; // room given back as the next write would begin
    };
    const Caso casos[] = {
        {"full once the new diagram is in place, room back at the next write", true, true},
        {"full once the new diagram's write is listed", false, false},
    };
    const QString espaco = QString::fromStdString(sistema::Motivo(ENOSPC));
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = CopiaDaAmostra(base + QStringLiteral("/cheio%1").arg(n++));
        ASSERT_FALSE(pasta.isEmpty());
        const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
        const std::map<QString, QByteArray> antes = Retrato(pasta);
        TMainForm& w = Iniciar({grupo});
        ASSERT_NE(w.GetGrupo(), nullptr);
        ASSERT_NE(NovoDiagrama(), nullptr);
        ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Temperatura"), QStringLiteral("Duplicar")));
        bool cheio = false;
        QStringList escritas;
        GrupoProjetos::DefinirPassoEscrita([&](const QString& caminho, bool escrito) {
            if (!escrito)
                escritas << QFileInfo(caminho).fileName();
            if (!cheio && escrito == c.escrito && QFileInfo(caminho).fileName() == u"Diagrama 1.dvdgr") {
                cheio = disco->Encher();
                return;
            }
            if (cheio && !escrito && c.devolvido)
                disco->Esvaziar();
        });
        notadas.clear();
        Notar(QStringLiteral("OK"), QString::fromUtf8("Não foi possível salvar"));
        ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
        ASSERT_TRUE(Respondido());
        GrupoProjetos::DefinirPassoEscrita(nullptr);
        disco->Esvaziar();
        ASSERT_TRUE(cheio) << "the disk did not fill";
        EXPECT_TRUE(inesperados.isEmpty()) << "more than one box: " << inesperados.join(u'\n').toStdString();
        ASSERT_EQ(notadas.size(), 1);
        EXPECT_TRUE(notadas[0].contains(espaco)) << notadas[0].toStdString();
        // The list it could not write; once listed, the diagram whose bytes found no room, or the list
        // that could not record its temporary (FUSE).
        const bool lista =
            notadas[0].contains(QDir::toNativeSeparators(grupo + QStringLiteral(".pendentes")));
        const bool diagrama =
            notadas[0].contains(QDir::toNativeSeparators(pasta + QStringLiteral("/Diagrama 1.dvdgr")));
        EXPECT_TRUE(lista || (!c.escrito && diagrama)) << notadas[0].toStdString();
        // Nothing more was written once the list could not record it.
        EXPECT_EQ(escritas.last(), QStringLiteral("Diagrama 1.dvdgr")) << escritas.join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/Temperatura Copia 1.dvdgr")));
        EXPECT_EQ(QFileInfo::exists(pasta + QStringLiteral("/Diagrama 1.dvdgr")), c.escrito);
        inesperados.clear();
        ResponderNaoSalvar(2);
        EXPECT_TRUE(Sair());
        EsquecerRespostas();

        // Opened again: what the save put in place, said as taken back; nothing named by nothing.
        notadas.clear();
        if (c.escrito)
            Notar(QStringLiteral("OK"), QString::fromUtf8("não terminou"));
        TMainForm& w2 = Iniciar({grupo});
        ASSERT_NE(w2.GetGrupo(), nullptr);
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        if (c.escrito) {
            ASSERT_EQ(notadas.size(), 1);
            EXPECT_TRUE(
                notadas[0].contains(QDir::toNativeSeparators(pasta + QStringLiteral("/Diagrama 1.dvdgr"))))
                << notadas[0].toStdString();
        }
        EXPECT_EQ(Retrato(pasta), antes) << "left named by nothing, or changed";
        EXPECT_TRUE(Sair());
        inesperados.clear();
    }
}

} // namespace
