// The user's own settings file as engineers keep it: a link into a folder of their own (dotfiles),
// a file written by hand, a file too large or no text, a link to a FIFO. The program starts with no
// box for the first two, writes nothing while nothing changed (settings, port map, dock layout),
// follows the link when a setting changes, and keeps the others, saying what happened once, as it
// reads them. A file whose rewrite could not be read back whole, and settings whose scratch copy
// the temporary folder has no room for, are kept and said as a setting changes.

#include <sys/stat.h>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

#include "Acoes.h"
#include "ArquivoComum.h"
#include "DiscoProprio.h"
#include "Jornada.h"
#include "NoDisco.h"
#include "SemDireitoDeLer.h"

namespace {

using jornada::Jornada;

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escrever(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(bytes);
}

// The file's identity and time of change: the same while nothing was written.
std::pair<ino_t, std::int64_t> Estampa(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// Every file the one writer puts in place while it is set.
QStringList gravados;
void Gravado(const std::filesystem::path& destino) {
    gravados << QString::fromStdString(destino.string());
}

class ConfiguracaoUsuario : public Jornada {
protected:
    ~ConfiguracaoUsuario() override { arquivo::detalhe::antesDeTrocar = nullptr; }
    QString Ini() const { return casa + QStringLiteral("/.config/Dravik/DravikConfig.ini"); }
    QString Portas() const { return casa + QStringLiteral("/.config/Dravik/PortasSeriais.ini"); }
    QString DockPos() const { return casa + QStringLiteral("/.local/share/Dravik/dock.pos"); }
    QString Dotfiles() const { return casa + QStringLiteral("/dotfiles/dravik.ini"); }
    QString Conexoes() const { return casa + QStringLiteral("/.config/Dravik/conexoes.dvcon"); }
    // Arquivo ▸ Opções ▸ Conexões ▸ SerialModbus ▸ Configurar: the warning its form shows; the form
    // and the options then cancelled.
    QString AvisoDaPortaSerial() {
        QString aviso;
        Responder(QString::fromUtf8("Opções"), [](QWidget* m) {
            jornada::ConfigurarInterface(m, QStringLiteral("SerialModbus"));
            jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
        });
        Responder(QStringLiteral("Interface Modbus RTU"), [&aviso](QWidget* m) {
            const auto* rotulo = m->findChild<QLabel*>(QStringLiteral("labelAviso"));
            aviso = rotulo && rotulo->isVisible() ? rotulo->text() : QString();
            jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
        });
        EXPECT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        EXPECT_TRUE(Respondido());
        return aviso;
    }
};

TEST_F(ConfiguracaoUsuario, ALinkIntoTheUsersDotfilesIsFollowed) {
    Escrever(Dotfiles(), "[INTERFACE]\nMostrarAbas=1\nEscalaGrade=12\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Ini()).absolutePath()));
    ASSERT_TRUE(QFile::link(Dotfiles(), Ini()));
    const auto antes = Estampa(Dotfiles());
    Iniciar();
    EXPECT_EQ(Estampa(Dotfiles()), antes) << "the start wrote the settings";
    ASSERT_TRUE(Clicar({"Visualizar", "Mostrar Abas"}));
    EXPECT_TRUE(Sair());
    EXPECT_TRUE(QFileInfo(Ini()).isSymLink()) << "the user's link was replaced";
    const QByteArray fim = Ler(Dotfiles());
    EXPECT_TRUE(fim.contains("MostrarAbas=0")) << fim.toStdString();
    EXPECT_TRUE(fim.contains("EscalaGrade=12")) << fim.toStdString();
}

TEST_F(ConfiguracaoUsuario, AStartWithNothingChangedWritesNothing) {
    const QByteArray feito = "; meus ajustes\n[INTERFACE]\nMostrarAbas=1\nMostrarGrade=0\n";
    const QByteArray portas = "[Portas]\nCOM1=/dev/ttyUSB0\n";
    Escrever(Ini(), feito);
    Escrever(Portas(), portas);
    // A first start leaves the dock layout (and the package verdicts kept for a start).
    IniciarNaAmostra();
    EXPECT_TRUE(Sair());
    ASSERT_TRUE(QFile::exists(DockPos()));
    const QByteArray dock = Ler(DockPos());
    const auto antes = std::array{Estampa(Ini()), Estampa(Portas()), Estampa(DockPos())};
    gravados.clear();
    arquivo::detalhe::antesDeTrocar = Gravado;
    Iniciar({grupoAmostra});
    const QString aviso = AvisoDaPortaSerial();
    EXPECT_TRUE(aviso.contains("/dev/ttyUSB0") && !aviso.contains(Portas())) << aviso.toStdString();
    EXPECT_TRUE(Sair());
    arquivo::detalhe::antesDeTrocar = nullptr;
    EXPECT_EQ((std::array{Estampa(Ini()), Estampa(Portas()), Estampa(DockPos())}), antes);
    EXPECT_EQ(Ler(Ini()), feito);
    EXPECT_EQ(Ler(Portas()), portas);
    EXPECT_EQ(Ler(DockPos()), dock);
    EXPECT_TRUE(gravados.isEmpty()) << gravados.join(u'\n').toStdString();
}

// A port map that cannot be read is said as it is read, in the form that shows the port's device,
// and kept.
TEST_F(ConfiguracaoUsuario, APortMapThatCannotBeReadIsSaid) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Portas()).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Portas()).constData(), 0600), 0);
    Iniciar();
    const QString aviso = AvisoDaPortaSerial();
    EXPECT_TRUE(aviso.contains(QString::fromUtf8("'%1' não é um arquivo comum: é um FIFO.").arg(Portas())))
        << aviso.toStdString();
    EXPECT_TRUE(Sair());
    EXPECT_TRUE(QFileInfo(Portas()).exists() && !QFileInfo(Portas()).isFile());
}

// No settings' text (binary junk) or a link to a FIFO: told once at the start as the read it was,
// and kept as it lies through the options' OK, which says so.
TEST_F(ConfiguracaoUsuario, SettingsThatAreNoTextOrNoFileAreKeptAndSaidAtEachWrite) {
    QByteArray lixo(4096, '\0');
    for (int i = 0; i < lixo.size(); ++i)
        lixo[i] = static_cast<char>((i * 7919 + 13) % 256);
    const QString fifo = casa + QStringLiteral("/dotfiles/fifo");
    struct Caso {
        const char* nome;
        std::function<void()> por;
        QString texto;
    };
    const std::vector<Caso> casos = {
        {"binary junk", [&] { Escrever(Ini(), lixo); },
         QString::fromUtf8("não é um arquivo de configurações em texto")},
        {"a link to a FIFO",
         [&] {
             QDir().mkpath(QFileInfo(fifo).absolutePath());
             QDir().mkpath(QFileInfo(Ini()).absolutePath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(fifo, Ini()));
         },
         QString::fromUtf8("não é um arquivo comum: é uma ligação simbólica para '%1', que leva a um FIFO.")
             .arg(fifo)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(Ini());
        QFile::remove(fifo);
        c.por();
        const auto antes = Estampa(Ini());
        notadas.clear();
        Notar(QStringLiteral("OK"), c.texto);
        Iniciar();
        ASSERT_TRUE(Respondido());
        ASSERT_EQ(notadas.size(), 1);
        EXPECT_TRUE(notadas[0].contains(Ini())) << notadas[0].toStdString();
        EXPECT_FALSE(notadas[0].contains(QStringLiteral("gravar"))) << notadas[0].toStdString();
        Responder(QString::fromUtf8("Opções"),
                  [](QWidget* m) { jornada::ClicarBotao(m, QStringLiteral("OK")); });
        Notar(QStringLiteral("OK"), c.texto);
        ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(Sair());
        ASSERT_EQ(notadas.size(), 2);
        EXPECT_TRUE(notadas[1].contains(QString::fromUtf8("valem só até o programa ser fechado")))
            << notadas[1].toStdString();
        EXPECT_EQ(Estampa(Ini()), antes);
        if (QFileInfo(Ini()).isSymLink())
            EXPECT_EQ(QFileInfo(Ini()).symLinkTarget(), fifo);
        else
            EXPECT_EQ(Ler(Ini()), lixo);
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    }
}

// The user's connections file the start could not read: one tag left open, a FIFO, no right to read
// it. The start's box names it in its folder and says why. Arquivo ▸ Opções ▸ OK with nothing
// changed keeps it byte for byte and says so; with the Modbus UDP interface's timeout changed
// (Conexões ▸ UdpModbus ▸ Configurar ▸ Salvar) it asks first: "Não" keeps it, said; "Sim" writes
// the connections over a file and the dialog closes (what is no file stays, said). The dialog stays
// open on connections it did not write.
TEST_F(ConfiguracaoUsuario, AConnectionsFileNotReadIsReplacedOnlyWithTheUsersWord) {
    const QByteArray aberto = "<?xml version=\"1.0\"?>\n<interfaces>\n  <interface nome=\"UdpModbus\" "
                              "configs=\"0A0B\" tamanho=\"2\">\n</interfaces>\n";
    struct Caso {
        const char* nome;
        std::function<void()> por;
        bool semDireito;
        QString porque;
    };
    const QString arquivo = Conexoes();
    const std::vector<Caso> casos = {
        {"one tag left open", [&] { Escrever(arquivo, aberto); }, false,
         QString::fromUtf8("O arquivo de conexões '%1' é inválido: O XML está malformado na linha ")
             .arg(arquivo)},
        {"a FIFO",
         [&] {
             QDir().mkpath(QFileInfo(arquivo).absolutePath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
         },
         false, QString::fromUtf8("'%1' não é um arquivo comum: é um FIFO.").arg(arquivo)},
        {"no right to read it",
         [&] {
             Escrever(arquivo, aberto);
             ASSERT_TRUE(QFile::setPermissions(arquivo, {}));
         },
         true, QString::fromUtf8("Erro ao ler o arquivo '%1': Permissão negada.").arg(arquivo)},
    };
    const QString mantido = QString::fromUtf8(" Ele foi mantido como está.");
    const auto descrever = [&] { return teste::Descrever(QFile::encodeName(arquivo).toStdString()); };
    // Arquivo ▸ Opções, the timeout changed when `mudar`, OK (Cancelar after, when it stayed open).
    const auto opcoesOk = [&](bool mudar, bool* ficouAberto = nullptr) {
        Responder(QString::fromUtf8("Opções"), [=](QWidget* m) {
            if (mudar) {
                jornada::ConfigurarInterface(m, QStringLiteral("UdpModbus"));
                jornada::ClicarBotao(m, QStringLiteral("Conexões"));
            }
            jornada::ClicarBotao(m, QStringLiteral("OK"));
            if (ficouAberto)
                *ficouAberto = m->isVisible();
            if (m->isVisible())
                jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
        });
        if (mudar)
            Responder(QStringLiteral("Modbus UDP"), [](QWidget* m) {
                auto* timeout = m->findChild<QSpinBox*>(QStringLiteral("spinTimeout"));
                ASSERT_NE(timeout, nullptr);
                timeout->setValue(timeout->value() + 100);
                jornada::ClicarBotao(m, QStringLiteral("Salvar"));
            });
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(arquivo);
        ASSERT_NO_FATAL_FAILURE(c.por());
        const std::string era = descrever();
        const auto estampa = Estampa(arquivo); // looked at without reading it
        // The program reads it on this thread: its right to read past the file's mode set aside.
        std::optional<teste::SemDireitoDeLer> semDireito;
        if (c.semDireito) {
            semDireito.emplace();
            ASSERT_TRUE(semDireito->Feito());
        }
        notadas.clear();
        Notar(QStringLiteral("OK"), QStringLiteral("conexoes.dvcon"));
        Iniciar();
        ASSERT_TRUE(Respondido());
        ASSERT_EQ(notadas.size(), 1);
        EXPECT_TRUE(notadas[0].contains(c.porque)) << notadas[0].toStdString();
        EXPECT_TRUE(notadas[0].contains(mantido)) << notadas[0].toStdString();

        // OK with nothing changed: kept, said.
        bool aberto = false;
        opcoesOk(false, &aberto);
        Notar(QStringLiteral("OK"), QStringLiteral("conexoes.dvcon"));
        ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        ASSERT_TRUE(Respondido());
        ASSERT_EQ(notadas.size(), 2);
        EXPECT_TRUE(notadas[1].contains(c.porque)) << notadas[1].toStdString();
        EXPECT_TRUE(notadas[1].contains(mantido)) << notadas[1].toStdString();
        EXPECT_EQ(Estampa(arquivo), estampa) << "replaced with nothing changed";
        EXPECT_TRUE(aberto) << "closed on connections it did not write";

        // A connection changed: asked; "Não" keeps it, said.
        opcoesOk(true);
        Notar(QString::fromUtf8("Não"), QString::fromUtf8("Substituí-lo"));
        Notar(QStringLiteral("OK"), QStringLiteral("conexoes.dvcon"));
        ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        ASSERT_TRUE(Respondido());
        ASSERT_EQ(notadas.size(), 4);
        EXPECT_TRUE(notadas[2].contains(c.porque)) << notadas[2].toStdString();
        EXPECT_TRUE(notadas[3].contains(mantido)) << notadas[3].toStdString();
        EXPECT_EQ(Estampa(arquivo), estampa) << "replaced after \"Não\"";

        // Asked again, "Sim": the connections are written over a file; a FIFO stays, said.
        const bool fifo = std::string_view(c.nome) == "a FIFO";
        bool ficouAberto = false;
        opcoesOk(true, &ficouAberto);
        Notar(QString::fromUtf8("Sim"), QString::fromUtf8("Substituí-lo"));
        if (fifo)
            Notar(QStringLiteral("OK"), QStringLiteral("conexoes.dvcon"));
        ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        ASSERT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        EXPECT_TRUE(Sair());
        semDireito.reset();
        EXPECT_EQ(ficouAberto, fifo);
        if (fifo) {
            ASSERT_EQ(notadas.size(), 6);
            EXPECT_TRUE(
                notadas[5].contains(QString::fromUtf8("não é um arquivo comum: é um FIFO; fica como está")))
                << notadas[5].toStdString();
            EXPECT_EQ(descrever(), era);
        } else {
            EXPECT_EQ(notadas.size(), 5);
            const QByteArray escrito = Ler(arquivo);
            EXPECT_TRUE(escrito.contains("<interface nome=\"UdpModbus\" configs=\"") &&
                        !escrito.contains("configs=\"0A0B\""))
                << escrito.toStdString();
        }
    }
}

TEST_F(ConfiguracaoUsuario, AFileTooLargeIsKeptAndSaidAtEachWrite) {
    const QByteArray grande = "[INTERFACE]\nMostrarAbas=1\n" + QByteArray(2 * 1024 * 1024, ';');
    Escrever(Ini(), grande);
    const auto antes = Estampa(Ini());
    Notar(QStringLiteral("OK"), QStringLiteral("excede o tamanho máximo"));
    Iniciar();
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(notadas.size(), 1);
    EXPECT_TRUE(notadas[0].contains(Ini())) << notadas[0].toStdString();
    // A setting changed afterwards holds for the session and replaces nothing, said.
    Notar(QStringLiteral("OK"), QStringLiteral("excede o tamanho máximo"));
    ASSERT_TRUE(Clicar({"Visualizar", "Mostrar Abas"}));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(Sair());
    EXPECT_EQ(notadas.size(), 2);
    EXPECT_EQ(Estampa(Ini()), antes);
    EXPECT_EQ(Ler(Ini()), grande);
}

// 1 MiB of text holding a key escaped ("\\0" then letters), which QSettings rewrites four times as
// long: each setting changed is said not written, and the file stays byte for byte; the next
// start reads it with no box.
TEST_F(ConfiguracaoUsuario, ARewriteThatCannotBeReadBackWholeIsSaidAndTheFileKept) {
    QByteArray texto = "k=\\0";
    texto += QByteArray(1024 * 1024 - texto.size() - 1, 'a');
    texto += '\n';
    Escrever(Ini(), texto);
    const auto antes = Estampa(Ini());
    Iniciar();
    for (int vez = 0; vez < 2; ++vez) {
        Notar(QStringLiteral("OK"), QString::fromUtf8("excederia o tamanho máximo"));
        ASSERT_TRUE(Clicar({"Visualizar", "Mostrar Abas"}));
        ASSERT_TRUE(Respondido());
    }
    EXPECT_TRUE(Sair());
    ASSERT_EQ(notadas.size(), 2);
    EXPECT_TRUE(notadas[0].contains(Ini())) << notadas[0].toStdString();
    EXPECT_EQ(Estampa(Ini()), antes);
    EXPECT_EQ(Ler(Ini()), texto);
    Iniciar();
    EXPECT_TRUE(Sair());
    EXPECT_EQ(notadas.size(), 2);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

// The temporary folder on a disk of the journey's own that fills after the start: a setting
// changed cannot go through its scratch copy and is said, naming the folder and why, and nothing
// is claimed saved; the port map, read through a copy too, is said where the form shows it. Both
// files stay as they were.
TEST_F(ConfiguracaoUsuario, AFullTemporaryFolderIsSaidAndNothingIsLost) {
    teste::DiscoProprio disco(4 * 1024 * 1024);
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const QByteArray feito = "[INTERFACE]\nMostrarAbas=1\n";
    const QByteArray portas = "[Portas]\nCOM1=/dev/ttyUSB0\n";
    Escrever(Ini(), feito);
    Escrever(Portas(), portas);
    const auto antes = std::array{Estampa(Ini()), Estampa(Portas())};
    const QString temporaria = QString::fromStdString(disco.Pasta().string());
    const teste::VariavelTrocada tmpdir("TMPDIR", disco.Pasta().string());
    Iniciar();
    ASSERT_TRUE(disco.Encher());
    const QString semEspaco = QString::fromUtf8("Não há mais espaço no dispositivo");
    Notar(QStringLiteral("OK"), semEspaco);
    ASSERT_TRUE(Clicar({"Visualizar", "Mostrar Abas"}));
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(notadas.size(), 1);
    EXPECT_TRUE(notadas[0].contains(Ini())) << notadas[0].toStdString();
    EXPECT_TRUE(notadas[0].contains(QString::fromUtf8("pasta temporária '") + temporaria))
        << notadas[0].toStdString();
    const QString aviso = AvisoDaPortaSerial();
    EXPECT_TRUE(aviso.contains(Portas()) && aviso.contains(semEspaco) && !aviso.contains("/dev/ttyUSB0"))
        << aviso.toStdString();
    disco.Esvaziar();
    EXPECT_TRUE(Sair());
    EXPECT_EQ((std::array{Estampa(Ini()), Estampa(Portas())}), antes);
    EXPECT_EQ(Ler(Ini()), feito);
    EXPECT_EQ(Ler(Portas()), portas);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

} // namespace
