// Each place a package writes a file, with what another program, a copy or a user may have put at
// its target: a link to another group's file, a FIFO, a link to a device, a folder, a user's file.
// What is no regular file keeps what it is and the write fails, naming the file; a user's file is
// replaced only where the user chose that name in a save dialog.

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AplicacaoTeste.h"
#include "CopiaTabela.h"
#include "ExportaPlanilha.h"
#include "GlobaisFalsos.h"
#include "ListaImpressao.h"
#include "RepositorioPayload.h"

namespace {

enum class Plantado { LinkOutroGrupo, Fifo, LinkDispositivo, Pasta, Comum };

const char* Nome(Plantado p) {
    switch (p) {
    case Plantado::LinkOutroGrupo:
        return "a link to another group's file";
    case Plantado::Fifo:
        return "a FIFO";
    case Plantado::LinkDispositivo:
        return "a link to a device";
    case Plantado::Pasta:
        return "a folder";
    case Plantado::Comum:
        return "a user's file";
    }
    return "";
}

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escrever(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(bytes);
}

void Plantar(Plantado p, const QString& caminho, const QString& outro) {
    QDir().mkpath(QFileInfo(caminho).path());
    switch (p) {
    case Plantado::LinkOutroGrupo:
        ASSERT_TRUE(QFile::link(outro, caminho));
        break;
    case Plantado::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
        break;
    case Plantado::LinkDispositivo:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), caminho));
        break;
    case Plantado::Pasta:
        ASSERT_TRUE(QDir().mkpath(caminho + QStringLiteral("/dentro")));
        break;
    case Plantado::Comum:
        Escrever(caminho, "do usuario");
        break;
    }
}

bool Intacto(Plantado p, const QString& caminho, const QString& outro) {
    const QFileInfo info(caminho);
    struct stat st {};
    switch (p) {
    case Plantado::LinkOutroGrupo:
        return info.isSymLink() && info.symLinkTarget() == outro;
    case Plantado::Fifo:
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    case Plantado::LinkDispositivo:
        return info.isSymLink() && info.symLinkTarget() == QStringLiteral("/dev/zero");
    case Plantado::Pasta:
        return info.isDir() && QFileInfo::exists(caminho + QStringLiteral("/dentro"));
    case Plantado::Comum:
        return info.isFile() && !info.isSymLink() && Ler(caminho) == "do usuario";
    }
    return false;
}

struct Escrita {
    bool ok;
    QString erro; // the door's words for the user; empty where its caller tells
};

struct Lugar {
    const char* nome;
    const char* alvo;    // under the folder
    bool substituiComum; // the user chose the name (and its replacement) in a save dialog
    std::function<Escrita(const QString& pasta)> escrever;
};

kit::ExportaPlanilha Planilha() {
    kit::ExportaPlanilha p;
    p.titulo = QStringLiteral("Pontos");
    p.cabecalhos = {QStringLiteral("Nome")};
    p.linhas.append({QStringLiteral("a")});
    return p;
}

TEST(EscritasAlheiasKit, WhatLiesAtATargetKeepsItsBytesUnlessTheUserChoseIt) {
    teste::AplicacaoTeste(); // the printer needs one
    const Lugar lugares[] = {
        {"table copy", "OBJ/copia.src", false,
         [](const QString& pasta) {
             kit::GlobaisFalsos g;
             g.diretorioProjeto = pasta;
             ListaErrosModulo linhas;
             kit::SalvarCopiaTabela(&g, QStringLiteral("copia.src"), {QStringLiteral("x")}, linhas);
             // Written when the copy's bytes lie there: a user's file is kept without a line (the
             // build's clean said it).
             const QFileInfo copia(pasta + QStringLiteral("/OBJ/copia.src"));
             const bool escrita = copia.isFile() && !copia.isSymLink() && Ler(copia.filePath()) == "x\n";
             return Escrita{escrita, linhas.empty() ? QString() : linhas.front().texto};
         }},
        {"payload repository", "payloads/leitura.payload", true,
         [](const QString& pasta) {
             QString erro;
             const bool ok = payload::RepositorioPayload(pasta + QStringLiteral("/payloads"))
                                 .Salvar(QStringLiteral("leitura"), QStringLiteral("{}"), &erro);
             return Escrita{ok, erro};
         }},
        {"spreadsheet export", "lista.xlsx", true,
         [](const QString& pasta) {
             QString erro;
             const bool ok = Planilha().Salvar(kit::ExportaPlanilha::Formato::Xlsx,
                                               pasta + QStringLiteral("/lista.xlsx"), erro);
             return Escrita{ok, erro};
         }},
        {"PDF of a list", "lista.pdf", true,
         [](const QString& pasta) {
             kit::ListaImpressao l;
             l.titulo = QStringLiteral("Pontos");
             l.colunas = {{QStringLiteral("Nome"), 1, Qt::AlignLeft}};
             l.linhas.append({QStringLiteral("a")});
             return Escrita{l.SalvarPdf(pasta + QStringLiteral("/lista.pdf")), {}};
         }},
    };
    for (const Lugar& l : lugares)
        for (Plantado p : {Plantado::LinkOutroGrupo, Plantado::Fifo, Plantado::LinkDispositivo,
                           Plantado::Pasta, Plantado::Comum}) {
            SCOPED_TRACE(std::string(l.nome) + " over " + Nome(p));
            QTemporaryDir tmp;
            const QString pasta = tmp.path() + QStringLiteral("/projeto");
            const QString outro = tmp.path() + QStringLiteral("/outro-grupo/Importante.dvequip");
            Escrever(outro, "importante");
            const QString alvo = pasta + u'/' + QString::fromUtf8(l.alvo);
            Plantar(p, alvo, outro);

            const Escrita e = l.escrever(pasta);

            EXPECT_EQ(Ler(outro), "importante");
            if (p == Plantado::Comum && l.substituiComum) {
                EXPECT_TRUE(e.ok) << e.erro.toStdString();
                EXPECT_NE(Ler(alvo), "do usuario");
                continue;
            }
            EXPECT_FALSE(e.ok);
            EXPECT_TRUE(Intacto(p, alvo, outro));
            if (!e.erro.isEmpty()) {
                EXPECT_TRUE(e.erro.contains(QDir::toNativeSeparators(alvo))) << e.erro.toStdString();
            }
        }
}

} // namespace
