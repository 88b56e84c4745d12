// The user's own settings file as engineers keep it: a link into a folder of their own (dotfiles),
// a file written by hand, a file too large or no text, a link to a FIFO. The program starts with no
// box for the first two, writes nothing while nothing changed (settings, port map, dock layout),
// follows the link when a setting changes, and keeps the others, saying what happened once, as it
// reads them. A file whose rewrite could not be read back whole, and settings whose scratch copy
// the temporary folder has no room for, are kept and said as a setting changes.

#include <elf.h>
#include <sys/stat.h>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <filesystem>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include "Acoes.h"
#include "ArquivoComum.h"
#include "DiscoProprio.h"
#include "Jornada.h"
#include "NoDisco.h"
#include "SemDireitoDeLer.h"
#include "TFormOpcoes.h"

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

// Opções ▸ "Mostrar grade" toggled by a click on its box.
void TrocarGrade(QWidget* opcoes) {
    auto* f = dynamic_cast<TFormOpcoes*>(opcoes);
    ASSERT_NE(f, nullptr);
    const bool antes = f->cboxMostrarGrade->isChecked();
    QTest::mouseClick(f->cboxMostrarGrade, Qt::LeftButton, {}, QPoint(4, f->cboxMostrarGrade->height() / 2));
    EXPECT_NE(f->cboxMostrarGrade->isChecked(), antes);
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
// it. The start's box names it in its folder and says why. Arquivo ▸ Opções, "Mostrar grade"
// unticked, OK: the settings are written, the connections file is kept byte for byte, one box says
// so and nothing of the settings; the dialog closes. With the Modbus UDP interface's timeout
// changed (Conexões ▸ UdpModbus ▸ Configurar ▸ Salvar) it asks first: "Não" keeps it, said with the
// change holding for the session; "Sim" writes the connections over a file. Where no write could
// replace it (a FIFO) nothing is asked: one box names it once. Every OK closes the dialog.
TEST_F(ConfiguracaoUsuario, AConnectionsFileNotReadIsReplacedOnlyWithTheUsersWord) {
    const QByteArray aberto = "<?xml version=\"1.0\"?>\n<interfaces>\n  <interface nome=\"UdpModbus\" "
                              "configs=\"0A0B\" tamanho=\"2\">\n</interfaces>\n";
    struct Caso {
        const char* nome;
        std::function<void()> por;
        bool semDireito;
        QString porque;
        bool soFalharia; // no write could replace it
    };
    const QString arquivo = Conexoes();
    const std::vector<Caso> casos = {
        {"one tag left open", [&] { Escrever(arquivo, aberto); }, false,
         QString::fromUtf8("O arquivo de conexões '%1' é inválido: O XML está malformado na linha ")
             .arg(arquivo),
         false},
        {"a FIFO",
         [&] {
             QDir().mkpath(QFileInfo(arquivo).absolutePath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
         },
         false, QString::fromUtf8("'%1' não é um arquivo comum: é um FIFO.").arg(arquivo), true},
        {"no right to read it",
         [&] {
             Escrever(arquivo, aberto);
             ASSERT_TRUE(QFile::setPermissions(arquivo, {}));
         },
         true, QString::fromUtf8("Erro ao ler o arquivo '%1': Permissão negada.").arg(arquivo), false},
    };
    const QString mantido = QString::fromUtf8(" Ele foi mantido como está.");
    const QString soNaSessao = QString::fromUtf8("valem só até o programa ser fechado");
    const auto descrever = [&] { return teste::Descrever(QFile::encodeName(arquivo).toStdString()); };
    // Arquivo ▸ Opções: the timeout changed when `mudar`, else "Mostrar grade" toggled; OK. Whether
    // the dialog stayed open (Cancelar then).
    const auto opcoesOk = [&](bool mudar, bool* ficouAberto) {
        Responder(QString::fromUtf8("Opções"), [=](QWidget* m) {
            if (mudar) {
                jornada::ConfigurarInterface(m, QStringLiteral("UdpModbus"));
                jornada::ClicarBotao(m, QStringLiteral("Conexões"));
            } else {
                TrocarGrade(m);
            }
            jornada::ClicarBotao(m, QStringLiteral("OK"));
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
        QFile::remove(Ini());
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
        EXPECT_TRUE(notadas[0].endsWith(mantido)) << notadas[0].toStdString();

        // OK with only the grid changed: the settings written, the connections kept, said; closed.
        bool aberto = true;
        opcoesOk(false, &aberto);
        Notar(QStringLiteral("OK"), QStringLiteral("conexoes.dvcon"));
        ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        ASSERT_TRUE(Respondido());
        ASSERT_EQ(notadas.size(), 2);
        EXPECT_TRUE(notadas[1].contains(c.porque)) << notadas[1].toStdString();
        EXPECT_TRUE(notadas[1].endsWith(mantido))
            << "nothing holds for the session only: " << notadas[1].toStdString();
        EXPECT_EQ(Estampa(arquivo), estampa) << "replaced with nothing changed";
        EXPECT_FALSE(aberto) << "the settings written and the connections kept, said";
        EXPECT_TRUE(Ler(Ini()).contains("MostrarGrade=0")) << Ler(Ini()).toStdString();

        // A connection changed: asked where a write could replace it; "Não" keeps it, said.
        opcoesOk(true, &aberto);
        if (!c.soFalharia)
            Notar(QString::fromUtf8("Não"), QString::fromUtf8("Substituí-lo"));
        Notar(QStringLiteral("OK"), QStringLiteral("conexoes.dvcon"));
        ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        ASSERT_TRUE(Respondido());
        const QString dito = notadas.last();
        ASSERT_EQ(notadas.size(), c.soFalharia ? 3 : 4);
        EXPECT_TRUE(dito.contains(c.porque)) << dito.toStdString();
        EXPECT_TRUE(dito.contains(mantido) && dito.contains(soNaSessao)) << dito.toStdString();
        EXPECT_EQ(dito.count(arquivo), 1) << dito.toStdString();
        EXPECT_EQ(Estampa(arquivo), estampa) << "replaced after \"Não\"";
        EXPECT_FALSE(aberto);

        // Asked again, "Sim": the connections are written over a file.
        if (!c.soFalharia) {
            opcoesOk(true, &aberto);
            Notar(QString::fromUtf8("Sim"), QString::fromUtf8("Substituí-lo"));
            ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
            ASSERT_TRUE(Respondido());
            EXPECT_FALSE(aberto);
        }
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        EXPECT_TRUE(Sair());
        semDireito.reset();
        if (c.soFalharia) {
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

// The user's connections file holds the saved settings of a transport whose package is damaged at
// this start ("é de outra máquina"), of one not installed here, and one the start cannot use (said
// as ignored). Arquivo ▸ Opções with only "Mostrar grade" unticked, OK: no box, and every entry as
// it was, byte for byte. The Modbus UDP interface's timeout changed: only its entry changes. The
// ignored one's interface configured: asked; "Não" keeps it, said; "Sim" replaces only it. The next
// start still finds the damaged and the missing transports' settings.
TEST_F(ConfiguracaoUsuario, SettingsOfTransportsNotTakenStayByteForByte) {
    const QString arquivo = Conexoes();
    const auto md5 = [](const QByteArray& b) {
        return QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex().left(12);
    };
    // Arquivo ▸ Opções, the timeout of `interface` raised by 100 in its form (`formulario`), or
    // "Mostrar grade" toggled when none is given, then OK; the boxes that follow answered by
    // `depois`. Whether it stayed open.
    const auto opcoesOk = [&](const QString& interface, const QString& formulario,
                              const std::function<void()>& depois = {}) {
        bool aberto = true;
        Responder(QString::fromUtf8("Opções"), [&aberto, interface](QWidget* m) {
            if (interface.isEmpty())
                TrocarGrade(m);
            else
                jornada::ConfigurarInterface(m, interface);
            jornada::ClicarBotao(m, QStringLiteral("OK"));
            aberto = m->isVisible();
            if (m->isVisible())
                jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
        });
        if (!interface.isEmpty())
            Responder(formulario, [](QWidget* m) {
                auto* spin = m->findChild<QSpinBox*>(QStringLiteral("spinTimeout"));
                ASSERT_NE(spin, nullptr);
                spin->setValue(spin->value() + 100);
                jornada::ClicarBotao(m, QStringLiteral("Salvar"));
            });
        if (depois)
            depois();
        EXPECT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        EXPECT_TRUE(Respondido());
        return aberto;
    };
    const QString udp = QStringLiteral("UdpModbus"), formUdp = QStringLiteral("Modbus UDP");
    // A first start saves the Modbus UDP interface's block as the program writes it.
    Iniciar();
    EXPECT_FALSE(opcoesOk(udp, formUdp));
    EXPECT_TRUE(Sair());
    QByteArray escrito = Ler(arquivo);
    const qsizetype fim = escrito.lastIndexOf("</interfaces>");
    ASSERT_GT(fim, 0) << escrito.toStdString();
    const QRegularExpression blocoUdp(QStringLiteral("nome=\"UdpModbus\" configs=\"([0-9A-F]+)\""));
    const QString bloco = blocoUdp.match(QString::fromLatin1(escrito)).captured(1);
    ASSERT_EQ(bloco.size(), 2 * 136) << escrito.toStdString();
    // The damaged transport's and the missing one's saved blocks, and an entry that cannot be used.
    const QByteArray bacnet =
        "  <interface nome=\"BacnetUdp\" configs=\"" + bloco.toLatin1() + "\" tamanho=\"136\" />\n";
    const QByteArray antiga = "  <interface nome=\"ModbusAntiga\" configs=\"0102030405\" tamanho=\"5\" />\n";
    escrito.insert(fim, antiga);
    escrito.replace(QRegularExpression(QStringLiteral("  <interface nome=\"BacnetUdp\"[^\n]*\n"))
                        .match(QString::fromLatin1(escrito))
                        .captured(0)
                        .toLatin1(),
                    bacnet);
    escrito.replace(QRegularExpression(QStringLiteral("nome=\"GatewayModbusTcp\" configs=\"[0-9A-F]*\" "
                                                      "tamanho=\"[0-9]*\""))
                        .match(QString::fromLatin1(escrito))
                        .captured(0)
                        .toLatin1(),
                    "nome=\"GatewayModbusTcp\" configs=\"ZZ\" tamanho=\"16\"");
    ASSERT_TRUE(escrito.contains(bacnet) && escrito.contains("configs=\"ZZ\"")) << escrito.toStdString();
    Escrever(arquivo, escrito);
    const QByteArray lido = escrito;
    // The package of this start is another machine's.
    QByteArray pacote = Ler(programa + QStringLiteral("/Interfaces/BacnetUdp.so"));
    ASSERT_GT(pacote.size(), EI_CLASS);
    pacote[EI_CLASS] = ELFCLASSNONE;
    Escrever(ProgramaSem(QStringLiteral("Interfaces"), QStringLiteral("BacnetUdp.so")), pacote);

    Notar(QStringLiteral("OK"),
          MensagemDoCarregador(QStringLiteral("Interfaces"), QStringLiteral("BacnetUdp.so")));
    Notar(QStringLiteral("OK"), QStringLiteral("GatewayModbusTcp"));
    Iniciar();
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(notadas.size(), 2);
    EXPECT_TRUE(notadas[0].contains(QString::fromUtf8("é de outra máquina"))) << notadas[0].toStdString();
    EXPECT_TRUE(notadas[1].contains(
        QString::fromUtf8("A configuração salva da interface 'GatewayModbusTcp' é inválida e foi ignorada.")))
        << notadas[1].toStdString();

    // Only the grid: no box, the file byte for byte.
    EXPECT_FALSE(opcoesOk({}, {}));
    EXPECT_EQ(notadas.size(), 2);
    EXPECT_TRUE(Ler(Ini()).contains("MostrarGrade=0"));
    EXPECT_EQ(Ler(arquivo), lido);
    RecordProperty("conexoes_lidas",
                   QStringLiteral("%1 B md5 %2").arg(lido.size()).arg(md5(lido)).toStdString());

    // A loaded transport changed: only its line.
    const auto linhas = [](const QByteArray& b) { return b.split('\n'); };
    EXPECT_FALSE(opcoesOk(udp, formUdp));
    EXPECT_EQ(notadas.size(), 2);
    const QByteArray depoisUdp = Ler(arquivo);
    const auto diferentes = [&](const QByteArray& a, const QByteArray& b) {
        QList<QByteArray> r;
        const auto la = linhas(a), lb = linhas(b);
        EXPECT_EQ(la.size(), lb.size());
        for (qsizetype i = 0; i < std::min(la.size(), lb.size()); ++i)
            if (la[i] != lb[i])
                r << lb[i];
        return r;
    };
    auto mudadas = diferentes(lido, depoisUdp);
    ASSERT_EQ(mudadas.size(), 1) << depoisUdp.toStdString();
    EXPECT_TRUE(mudadas[0].startsWith("  <interface nome=\"UdpModbus\" configs=\""))
        << mudadas[0].toStdString();
    RecordProperty("conexoes_udp",
                   QStringLiteral("%1 B md5 %2").arg(depoisUdp.size()).arg(md5(depoisUdp)).toStdString());

    // The ignored entry's transport configured: asked first. "Não" keeps it, said; the dialog closes.
    const QString pergunta =
        QString::fromUtf8("A configuração salva da interface 'GatewayModbusTcp' no arquivo");
    EXPECT_FALSE(opcoesOk(QStringLiteral("GatewayModbusTcp"), QStringLiteral("Modbus TCP Gateway"), [&] {
        Notar(QString::fromUtf8("Não"), pergunta);
        Notar(QStringLiteral("OK"), QString::fromUtf8("foi mantida como está"));
    }));
    ASSERT_EQ(notadas.size(), 4);
    EXPECT_TRUE(
        notadas[3].contains(QString::fromUtf8("A configuração salva da interface 'GatewayModbusTcp' no "
                                              "arquivo '%1' foi mantida como está. As configurações "
                                              "alteradas valem só até o programa ser fechado.")
                                .arg(arquivo)))
        << notadas[3].toStdString();
    EXPECT_EQ(notadas[3].count(arquivo), 1);
    EXPECT_EQ(Ler(arquivo), depoisUdp);
    // "Sim", the change still held: only its line changes.
    Responder(QString::fromUtf8("Opções"), [](QWidget* m) { jornada::ClicarBotao(m, QStringLiteral("OK")); });
    Notar(QStringLiteral("Sim"), pergunta);
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(notadas.size(), 5);
    const QByteArray depoisGateway = Ler(arquivo);
    mudadas = diferentes(depoisUdp, depoisGateway);
    ASSERT_EQ(mudadas.size(), 1) << depoisGateway.toStdString();
    EXPECT_TRUE(mudadas[0].startsWith("  <interface nome=\"GatewayModbusTcp\" configs=\"") &&
                mudadas[0].endsWith("tamanho=\"16\" />"))
        << mudadas[0].toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_TRUE(Sair());

    // The next start: the damaged transport said again, nothing ignored; its settings and the
    // missing one's are there still.
    notadas.clear();
    Notar(QStringLiteral("OK"), QStringLiteral("BacnetUdp.so"));
    Iniciar();
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(Sair());
    EXPECT_EQ(notadas.size(), 1);
    const QByteArray fim2 = Ler(arquivo);
    EXPECT_TRUE(fim2.contains(bacnet) && fim2.contains(antiga)) << fim2.toStdString();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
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
