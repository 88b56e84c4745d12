// The group's own doors as a user meets them in the main window: a rename of the group in the tree
// while something comes at the new name, a user's file at the pending list's name, and an import
// whose copy fails half-way (a full disk). Whatever came or was there is kept and told once, and an
// import that failed leaves nothing it copied.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "Acoes.h"
#include "Ajudantes.h"
#include "GrupoJanela.h"
#include "GrupoProjetos.h"
#include "Jornada.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

using PortasGrupo = Jornada;

// Every file of a folder and a digest of its bytes, the lock of the open group aside.
std::map<std::string, std::string> Arquivos(const QString& pasta) {
    std::map<std::string, std::string> r;
    QDirIterator it(pasta, QDir::Files | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.endsWith(QStringLiteral(".lock")))
            r[QDir(pasta).relativeFilePath(f).toStdString()] =
                QCryptographicHash::hash(LerArquivo(f), QCryptographicHash::Sha256)
                    .toHex()
                    .left(16)
                    .toStdString();
    }
    return r;
}

bool EhFifo(const QString& caminho) {
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A seam of the group set for one scope, taken off however the scope ends.
struct Gancho {
    std::function<void()> tirar;
    ~Gancho() { tirar(); }
};

// Reads a FIFO once its writer has waited long enough (the program frozen on it), so the journey
// never hangs; what it read, which is what went through the FIFO.
class LeitorTardio {
public:
    explicit LeitorTardio(const QString& fifo)
        : fio_([this, nome = QFile::encodeName(fifo).toStdString()] {
              const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(8);
              while (!fim_ && std::chrono::steady_clock::now() < limite)
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              if (fim_)
                  return;
              const int fd = ::open(nome.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd < 0)
                  return;
              const auto ate = std::chrono::steady_clock::now() + std::chrono::seconds(5);
              char buf[4096];
              while (std::chrono::steady_clock::now() < ate) {
                  const ssize_t n = ::read(fd, buf, sizeof buf);
                  if (n > 0)
                      lido_.append(buf, n);
                  else if (n == 0 && !lido_.empty())
                      break;
                  else
                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              ::close(fd);
          }) {}
    ~LeitorTardio() {
        if (fio_.joinable())
            Parar();
    }
    // Stops it; what it read.
    std::string Parar() {
        fim_ = true;
        fio_.join();
        return lido_;
    }

private:
    std::atomic<bool> fim_{false};
    std::string lido_;
    std::thread fio_;
};

// The group renamed in the tree (F2 on its node) while, between the program's look at the new name
// and the rename, a user's file, a link to another folder's file or a FIFO comes there: what came
// is kept as it was, one box says the name is taken, the group keeps its file, name and caption,
// and the program goes on answering.
TEST_F(PortasGrupo, RenamingTheGroupKeepsWhatCameAtTheNewName) {
    const QString pasta = CopiaDaAmostra(QStringLiteral("grupo"));
    const QString grupo = pasta + QStringLiteral("/Amostra.dvgrupo");
    const QString novo = pasta + QStringLiteral("/Grupo2.dvgrupo");
    const QString importante = trabalho + QStringLiteral("/fora/Importante.dvequip");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(importante).path()));
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(importante, "importante"));
    const QByteArray doGrupo = LerArquivo(grupo);

    struct Caso {
        const char* nome;
        std::function<void(const QString&)> plantar;
        std::function<bool(const QString&)> intacto;
    };
    const Caso casos[] = {
        {"a user's file", [](const QString& n) { EscreverArquivo(n, "do usuario"); },
         [](const QString& n) { return QFileInfo(n).isFile() && LerArquivo(n) == "do usuario"; }},
        {"a link to another folder's file",
         [&](const QString& n) { ASSERT_TRUE(QFile::link(importante, n)); },
         [&](const QString& n) {
             return QFileInfo(n).isSymLink() && QFileInfo(n).symLinkTarget() == importante &&
                    LerArquivo(importante) == "importante";
         }},
        {"a FIFO", [](const QString& n) { ASSERT_EQ(::mkfifo(QFile::encodeName(n).constData(), 0644), 0); },
         [](const QString& n) { return EhFifo(n); }},
    };

    Gancho gancho{[] { GrupoProjetos::DefinirAntesDeRenomear(nullptr); }};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TMainForm& w = Iniciar({grupo});
        ASSERT_NE(w.GetGrupo(), nullptr);
        GrupoProjetos::DefinirAntesDeRenomear([&](const QString& n) { c.plantar(n); });
        // Armed before the rename: a program frozen on the FIFO is freed after a while.
        std::unique_ptr<LeitorTardio> leitor;
        if (std::string_view(c.nome) == "a FIFO")
            leitor = std::make_unique<LeitorTardio>(novo);
        notadas.clear();
        Notar(QStringLiteral("OK"), TextoF(textos::kArquivoJaExisteNaPasta, {novo}));
        ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Amostra"), QStringLiteral("Grupo2")));
        EXPECT_TRUE(Respondido()) << "no box said the name is taken";
        GrupoProjetos::DefinirAntesDeRenomear(nullptr);
        if (leitor) {
            EXPECT_EQ(leitor->Parar(), "") << "the group's bytes went into the FIFO: the program froze on it";
        }
        EXPECT_TRUE(c.intacto(novo)) << "what came at the new name was written over";
        EXPECT_EQ(notadas.size(), 1);
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
        EXPECT_EQ(LerArquivo(grupo), doGrupo);
        EXPECT_EQ(w.GetGrupo()->GetArquivo(), grupo);
        EXPECT_EQ(w.GetGrupo()->GetNome(), QStringLiteral("Amostra"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Amostra - Dravik"));
        EsquecerRespostas();
        SairSemSalvar(0, w.GetGrupo()->GetModificado());
        ASSERT_TRUE(QFile::remove(novo));
    }
}

// "minhas notas" and a line break at the pending list's name: the open keeps the file with its
// bytes and says so in one box.
TEST_F(PortasGrupo, AUsersFileAtThePendingListsNameIsKeptAndTold) {
    const QString grupo = CopiaDaAmostra(QStringLiteral("grupo")) + QStringLiteral("/Amostra.dvgrupo");
    const QString lista = grupo + QStringLiteral(".pendentes");
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(lista, "minhas notas\n"));
    Notar(QStringLiteral("OK"), QString::fromUtf8("como está"));
    TMainForm& w = Iniciar({grupo});
    EXPECT_TRUE(Respondido()) << "no box told the file is kept";
    ASSERT_NE(w.GetGrupo(), nullptr);
    ASSERT_EQ(notadas.size(), 1);
    EXPECT_TRUE(notadas[0].contains(lista)) << notadas[0].toStdString();
    EXPECT_TRUE(QFileInfo(lista).isFile()) << "the user's file is gone";
    EXPECT_EQ(LerArquivo(lista), "minhas notas\n");
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EsquecerRespostas();
    SairSemSalvar(0, w.GetGrupo()->GetModificado());
}

// A project with two diagrams imported from the group's menu while the copy into the group's
// folder fails at the 2nd or the 3rd file (a full disk): the error is said, nothing the import
// copied stays, and the same import with the disk freed goes through.
TEST_F(PortasGrupo, AnImportThatFailsLeavesNothingItCopied) {
    const QString fora = CopiaDaAmostra(QStringLiteral("fora"));
    const QString projeto = fora + QStringLiteral("/Outro2.dvequip");
    {
        QByteArray xml = LerArquivo(fora + QStringLiteral("/Climatizacao.dvequip"));
        ASSERT_FALSE(xml.isEmpty());
        xml.replace("nome=\"Climatizacao\"", "nome=\"Outro2\"")
            .replace("endereco=\"1\"", "endereco=\"2\"")
            .replace("<diagrama nome=\"Temperatura\" path=\"Temperatura.dvdgr\"",
                     "<diagrama nome=\"D9\" path=\"D9.dvdgr\"")
            .replace("<diagrama nome=\"Ventilacao\" path=\"Ventilacao.dvdgr\"",
                     "<diagrama nome=\"D10\" path=\"D10.dvdgr\"");
        const qsizetype i = xml.indexOf("<codigos>");
        const qsizetype j = xml.indexOf("</codigos>");
        ASSERT_TRUE(i >= 0 && j > i);
        xml.remove(i, j + qsizetype(sizeof "</codigos>") - 1 - i);
        ASSERT_NO_FATAL_FAILURE(EscreverArquivo(projeto, xml));
        ASSERT_TRUE(
            QFile::copy(fora + QStringLiteral("/Temperatura.dvdgr"), fora + QStringLiteral("/D9.dvdgr")));
        ASSERT_TRUE(
            QFile::copy(fora + QStringLiteral("/Ventilacao.dvdgr"), fora + QStringLiteral("/D10.dvdgr")));
    }
    const QString pasta = CopiaDaAmostra(QStringLiteral("grupo"));
    TMainForm& w = Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
    ASSERT_NE(w.GetGrupo(), nullptr);
    const auto antes = Arquivos(pasta);
    const auto importar = [&] {
        ASSERT_TRUE(jornada::MenuDoNo(w, QStringLiteral("Amostra"),
                                      QStringLiteral("Importar Equipamento ou Bloco...")));
    };

    Gancho gancho{[] { GrupoProjetos::DefinirCopiaImportacao(nullptr); }};
    struct Caso {
        int falha;
        const char* origem;
    };
    for (const Caso& c : {Caso{2, "D9.dvdgr"}, Caso{3, "D10.dvdgr"}}) {
        SCOPED_TRACE("copy " + std::to_string(c.falha) + " fails");
        int n = 0;
        GrupoProjetos::DefinirCopiaImportacao([&](const QString&) { return ++n < c.falha; });
        notadas.clear();
        ResponderArquivo(projeto);
        Notar(QStringLiteral("OK"),
              TextoF(textos::kErroCopiarArquivo, {fora + u'/' + QString::fromUtf8(c.origem)}));
        ASSERT_NO_FATAL_FAILURE(importar());
        EXPECT_TRUE(Respondido()) << "the failed copy was not said";
        GrupoProjetos::DefinirCopiaImportacao(nullptr);
        EXPECT_EQ(n, c.falha);
        EXPECT_EQ(notadas.size(), 1);
        EXPECT_EQ(ProjetoDe(QStringLiteral("Outro2")), nullptr);
        EXPECT_EQ(Arquivos(pasta), antes) << "what the import copied stayed in the group's folder";
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        inesperados.clear();
        EsquecerRespostas();
    }

    // The disk freed: the same import goes through.
    ResponderArquivo(projeto);
    ASSERT_NO_FATAL_FAILURE(importar());
    EXPECT_TRUE(Respondido());
    EXPECT_NE(ProjetoDe(QStringLiteral("Outro2")), nullptr);
    for (const char* f : {"Outro2.dvequip", "D9.dvdgr", "D10.dvdgr"})
        EXPECT_TRUE(LerArquivo(pasta + u'/' + QString::fromUtf8(f)) ==
                    LerArquivo(fora + u'/' + QString::fromUtf8(f)))
            << f << " is not the imported file";
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EsquecerRespostas();
    SairSemSalvar(0, true);
}

} // namespace
