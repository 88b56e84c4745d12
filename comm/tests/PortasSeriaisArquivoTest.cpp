// The serial port map of the user's settings folder: what lies at its name and is no file of
// settings that can be read, or a map no scratch copy can be made of, is kept and said as it is read
// (the form, the transport); a changed device then cannot be saved, and the form stays open; a link
// the user made there to a file of theirs is followed; a save the disk refuses says why in the
// program's words.

#include "KyInterfaceSerialModbusSerial.h"
#include "PastasUsuario.h"
#include "PortasSeriais.h"
#include "ServicoDialogosTeste.h"
#include "TFormSerialModbusSerialConfig.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include <QScopeGuard>

#include "DiscoProprio.h"

namespace {

QByteArray Bytes(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

// Why the transport did not open port COMn; empty when it opened (another line in the chosen one's
// place).
std::string ErroAoAbrir(std::uint32_t porta) {
    serialmodbus::KyInterfaceSerialModbusSerial t;
    serialmodbus::Configuracao config;
    config.Porta = porta;
    std::uint8_t bloco[serialmodbus::kTamanhoBloco];
    serialmodbus::EscreverBloco(config, bloco);
    return t.SetConfig(bloco, sizeof bloco) && !t.Open() ? std::string(t.ErroAbertura()) : std::string();
}

// The form shown over an empty device folder, port COMn chosen and `dispositivo` typed, "Salvar"
// clicked: whether the form closed. `aviso`: the form's warning before Salvar.
bool Salvar(const QTemporaryDir& raiz, int porta, const QString& dispositivo, QString* aviso = nullptr) {
    serialmodbus::TFormSerialModbusSerialConfig f(nullptr, raiz.filePath("dev").toStdString(),
                                                  raiz.filePath("by-id").toStdString());
    f.show();
    f.findChild<QComboBox*>("comboPorta")->setCurrentIndex(porta - 1);
    if (aviso) {
        const QLabel* rotulo = f.findChild<QLabel*>("labelAviso");
        *aviso = rotulo && rotulo->isVisible() ? rotulo->text() : QString();
    }
    f.findChild<QComboBox*>("comboDispositivo")->setCurrentText(dispositivo);
    f.findChild<QPushButton*>("btnSalvar")->click();
    const bool fechou = !f.isVisible() && f.result() == QDialog::Accepted;
    f.reject();
    return fechou;
}

TEST(PortasSeriaisArquivo, WhatCannotBeReadIsKeptToldAndTheFormStaysOpen) {
    PastasUsuario pastas;
    ASSERT_TRUE(pastas.Valida());
    QTemporaryDir raiz;
    const QString arquivo = QString::fromStdString(serialmodbus::PortasSeriais::Arquivo());
    const QByteArray grande = "[Portas]\nCOM1=/dev/ttyUSB3\n" + QByteArray(1024 * 1024, ';');
    struct Caso {
        const char* nome;
        std::function<void()> por;
        QString motivo;
    };
    const std::vector<Caso> casos = {
        {"a folder", [&] { QDir().mkpath(arquivo); }, "não é um arquivo comum"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0); },
         "não é um arquivo comum"},
        {"a file larger than the limit", [&] { Escrever(arquivo, grande); }, "excede o tamanho máximo"},
        {"binary junk",
         [&] {
             QByteArray lixo(4096, '\0');
             for (int i = 0; i < lixo.size(); ++i)
                 lixo[i] = static_cast<char>((i * 7919 + 13) % 256);
             Escrever(arquivo, lixo);
         },
         "não é um arquivo de configurações em texto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(PastasUsuario::Configuracao()).removeRecursively();
        QDir().mkpath(PastasUsuario::Configuracao());
        c.por();
        const QFileInfo antes(arquivo);
        const QByteArray bytes = antes.isFile() ? Bytes(arquivo) : QByteArray();
        teste::ServicoDialogosTeste& mensagens = teste::Mensagens();

        // Said where it is read: the form as it shows the port's device, the transport as it opens.
        std::string motivo;
        EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(2, &motivo), "/dev/ttyS1");
        EXPECT_NE(motivo.find(arquivo.toStdString()), std::string::npos) << motivo;
        EXPECT_NE(motivo.find(c.motivo.toStdString()), std::string::npos) << motivo;
        const std::string abertura = ErroAoAbrir(2);
        EXPECT_NE(abertura.find(motivo), std::string::npos) << abertura;
        QString aviso;
        EXPECT_FALSE(Salvar(raiz, 2, "/dev/ttyUSB7", &aviso)) << "the form stays open";
        EXPECT_TRUE(aviso.contains(QString::fromStdString(motivo))) << aviso.toStdString();
        ASSERT_EQ(mensagens.mensagens.size(), 1);
        EXPECT_TRUE(mensagens.mensagens[0].contains(arquivo)) << mensagens.mensagens[0].toStdString();
        EXPECT_TRUE(mensagens.mensagens[0].contains(c.motivo)) << mensagens.mensagens[0].toStdString();
        const QFileInfo depois(arquivo);
        EXPECT_EQ(depois.isDir(), antes.isDir());
        EXPECT_EQ(depois.isFile(), antes.isFile());
        EXPECT_EQ(depois.lastModified(), antes.lastModified());
        if (antes.isFile()) {
            EXPECT_EQ(Bytes(arquivo), bytes);
        }
    }
}

TEST(PortasSeriaisArquivo, ALinkToTheUsersOwnFileIsFollowed) {
    PastasUsuario pastas;
    ASSERT_TRUE(pastas.Valida());
    QTemporaryDir raiz;
    const QString arquivo = QString::fromStdString(serialmodbus::PortasSeriais::Arquivo());
    const QString fim = raiz.filePath("dotfiles-portas.ini");
    Escrever(fim, "[Portas]\nCOM1=/dev/ttyUSB1\n");
    QDir().mkpath(PastasUsuario::Configuracao());
    ASSERT_TRUE(QFile::link(fim, arquivo));
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(1), "/dev/ttyUSB1");

    teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
    EXPECT_TRUE(Salvar(raiz, 2, "/dev/ttyUSB9"));
    EXPECT_TRUE(mensagens.mensagens.isEmpty()) << mensagens.mensagens.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(arquivo).isSymLink());
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(1), "/dev/ttyUSB1");
    EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(2), "/dev/ttyUSB9");
    EXPECT_TRUE(Bytes(fim).contains("COM2=/dev/ttyUSB9")) << Bytes(fim).toStdString();
}

// The map is parsed on a scratch copy in the temporary folder. Where none can be made (no
// temporary folder, or a full disk there: a tmpfs of the test's own, filled), the map is said as one
// that cannot be read: the transport opens no port in the chosen one's place, the form shows why and
// stays open on Salvar, and the map keeps its bytes.
TEST(PortasSeriaisArquivo, AMapNoCopyCanBeMadeOfIsSaid) {
    PastasUsuario pastas;
    ASSERT_TRUE(pastas.Valida());
    QTemporaryDir raiz;
    const QString arquivo = QString::fromStdString(serialmodbus::PortasSeriais::Arquivo());
    const QByteArray mapa = "[Portas]\nCOM2=/dev/ttyUSB5\n";
    QDir().mkpath(PastasUsuario::Configuracao());
    Escrever(arquivo, mapa);
    const struct {
        const char* nome;
        bool disco; // a full disk; else no temporary folder
        const char* motivo;
    } casos[] = {
        {"no temporary folder", false, "Não existe o arquivo ou pasta"},
        {"a full temporary folder", true, "Não há mais espaço no dispositivo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::optional<teste::DiscoProprio> disco;
        QString pasta = raiz.filePath("sem-temporario");
        if (c.disco) {
            disco.emplace();
            if (!disco->Montada()) {
                std::cout << "[  SKIPPED ] " << c.nome << ": " << disco->Motivo() << '\n';
                continue;
            }
            ASSERT_TRUE(disco->Encher());
            pasta = QString::fromStdString(disco->Pasta().string());
        }
        std::optional<teste::VariavelTrocada> tmpdir(std::in_place, "TMPDIR", pasta.toStdString());
        const QFileInfo antes(arquivo);
        teste::ServicoDialogosTeste& mensagens = teste::Mensagens();

        std::string motivo;
        EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(2, &motivo), "/dev/ttyS1");
        for (const QString& parte : {arquivo, pasta, QString::fromUtf8(c.motivo)})
            EXPECT_NE(motivo.find(parte.toStdString()), std::string::npos) << motivo;
        const std::string abertura = ErroAoAbrir(2);
        EXPECT_NE(abertura.find(motivo), std::string::npos) << abertura;
        QString aviso;
        EXPECT_FALSE(Salvar(raiz, 2, "/dev/ttyS1", &aviso)) << "the default is no one's choice";
        EXPECT_TRUE(aviso.contains(QString::fromStdString(motivo))) << aviso.toStdString();
        ASSERT_EQ(mensagens.mensagens.size(), 1);
        EXPECT_TRUE(mensagens.mensagens[0].contains(QString::fromUtf8(c.motivo)))
            << mensagens.mensagens[0].toStdString();
        tmpdir.reset();
        EXPECT_EQ(QFileInfo(arquivo).lastModified(), antes.lastModified());
        EXPECT_EQ(Bytes(arquivo), mapa);
        EXPECT_EQ(serialmodbus::PortasSeriais::Dispositivo(2), "/dev/ttyUSB5");
    }
}

// The user's settings folder on a read-only disk (a tmpfs of the test's own, remounted read-only),
// the C library's messages in English (LC_ALL=C.UTF-8, as LANG=C.UTF-8 gives them): Salvar says the
// disk's reason in the program's words, and the form stays open.
TEST(PortasSeriaisArquivo, ASaveOntoAReadOnlyDiskIsSaidInTheProgramsWords) {
    PastasUsuario pastas;
    ASSERT_TRUE(pastas.Valida());
    teste::DiscoProprio disco;
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const teste::VariavelTrocada xdg("XDG_CONFIG_HOME", disco.Pasta().string());
    ASSERT_TRUE(QDir().mkpath(PastasUsuario::Configuracao()));
    ASSERT_TRUE(disco.SomenteLeitura());
    const std::string local = std::setlocale(LC_ALL, nullptr);
    const auto voltar = qScopeGuard([&] { std::setlocale(LC_ALL, local.c_str()); });
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    ASSERT_STREQ(std::strerror(EROFS), "Read-only file system");

    QTemporaryDir raiz;
    teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
    EXPECT_FALSE(Salvar(raiz, 3, "/dev/ttyUSB7")) << "the form stays open";
    ASSERT_EQ(mensagens.mensagens.size(), 1);
    const QString& texto = mensagens.mensagens[0];
    EXPECT_TRUE(texto.contains(QString::fromStdString(serialmodbus::PortasSeriais::Arquivo())))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Sistema de arquivos somente leitura")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Read-only"))) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(serialmodbus::PortasSeriais::Arquivo())));
}

} // namespace
