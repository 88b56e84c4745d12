// The serial port map of the user's settings folder: what lies at its name and is no file of
// settings that can be read is kept and said as it is read (the form, the transport); a changed
// device then cannot be saved, and the form stays open; a link the user made there to a file of
// theirs is followed.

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

#include <functional>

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
        serialmodbus::KyInterfaceSerialModbusSerial t;
        serialmodbus::Configuracao config;
        config.Porta = 2;
        std::uint8_t bloco[serialmodbus::kTamanhoBloco];
        serialmodbus::EscreverBloco(config, bloco);
        ASSERT_TRUE(t.SetConfig(bloco, sizeof bloco));
        EXPECT_FALSE(t.Open()) << "another line opened in the chosen one's place";
        EXPECT_NE(std::string(t.ErroAbertura()).find(motivo), std::string::npos) << t.ErroAbertura();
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

} // namespace
