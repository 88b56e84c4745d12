// The extra copy of a package's table in the project's "OBJ" folder, through the package's build as
// the program calls it: a shipped block placed and built with something of the copy's name already
// there. The build still answers true with its table, says in one line which copy it did not write
// and why, and what lay there keeps what it is.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BlocoFalso.h"
#include "DadosEnviados.h"
#include "GlobaisFalsos.h"
#include "PacoteModuloTeste.h"

// Named: the unity build puts this file beside others with helpers of the same names.
namespace copias_tabela {

enum class Plantado { Nada, Pasta, Fifo, Link, Comum };

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What lies at `caminho` is still what was planted there.
bool Intacto(Plantado p, const QString& caminho, const QString& outro) {
    const QFileInfo info(caminho);
    struct stat st {};
    switch (p) {
    case Plantado::Nada:
        return true;
    case Plantado::Pasta:
        return info.isDir() && !info.isSymLink() && QFileInfo::exists(caminho + QStringLiteral("/dentro"));
    case Plantado::Fifo:
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    case Plantado::Link:
        return info.isSymLink() && info.symLinkTarget() == outro && Ler(outro) == "importante";
    case Plantado::Comum:
        return info.isFile() && !info.isSymLink() && Ler(caminho) == "do usuario";
    }
    return false;
}

TEST(CopiasTabela, ACopyNotWrittenIsOneLineAndTheBuildGoesOn) {
    const struct {
        const char* pacote;
        const char* bloco;
        const char* copia;
    } pacotes[] = {
        {"ClienteBacnet", "BACnet/ClienteLeituraReal", "bacc.txt"},
        {"BacnetServidor", "BACnet/ValorAnalogico", "bacs.src"},
        {"MPBUS", "CampoBus/MpAtuador", "mpbus.src"},
    };
    const struct {
        Plantado plantado;
        const char* nome;
        const char* oQueHa; // what the line names there ("{outro}": the other file); null: no line
    } casos[] = {
        {Plantado::Nada, "nothing", nullptr},
        {Plantado::Pasta, "a folder", "uma pasta"},
        {Plantado::Fifo, "a FIFO", "um FIFO"},
        {Plantado::Link, "a link to another file",
         "uma ligação simbólica para '{outro}', que leva a um arquivo comum"},
        // The build's clean kept it and said so: said once per build.
        {Plantado::Comum, "a user's file", nullptr},
    };
    for (const auto& p : pacotes)
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(p.pacote) + " over " + c.nome);
            kit::PacoteModuloTeste& pacote = kit::PacoteDe(p.pacote);
            const kit::BlocoEnviado& definicao = kit::BlocoEnviadoDe(QString::fromLatin1(p.bloco));
            ASSERT_FALSE(definicao.Modulos().isEmpty());
            const kit::EquipamentoEnviado* equipamento = kit::EquipamentoQueRoda(definicao.Modulos().front());
            ASSERT_NE(equipamento, nullptr);

            QTemporaryDir tmp;
            kit::GlobaisFalsos globais;
            globais.diretorioProjeto = tmp.path() + QStringLiteral("/projeto/");
            const QString copia = tmp.path() + QStringLiteral("/projeto/OBJ/") + QString::fromLatin1(p.copia);
            const QString outro = tmp.path() + QStringLiteral("/Importante.dvequip");
            ASSERT_TRUE(QDir().mkpath(tmp.path() + QStringLiteral("/projeto/OBJ")));
            ASSERT_TRUE(Escrever(outro, "importante"));
            switch (c.plantado) {
            case Plantado::Nada:
                break;
            case Plantado::Pasta:
                ASSERT_TRUE(QDir().mkpath(copia + QStringLiteral("/dentro")));
                break;
            case Plantado::Fifo:
                ASSERT_EQ(::mkfifo(QFile::encodeName(copia).constData(), 0600), 0);
                break;
            case Plantado::Link:
                ASSERT_TRUE(QFile::link(outro, copia));
                break;
            case Plantado::Comum:
                ASSERT_TRUE(Escrever(copia, "do usuario"));
                break;
            }

            ListaBlocosModulo blocos;
            auto* b = new kit::BlocoFalso(definicao.nome, 1);
            blocos.Add(b);
            kit::Colocar(*b, definicao, *equipamento);
            const auto padroes =
                pacote.Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues);
            ASSERT_NE(padroes, nullptr);
            EXPECT_EQ(padroes(b, &globais), QString());
            const kit::Compilado r = pacote.Compilar(blocos, &globais);

            ASSERT_TRUE(r.ok) << r.Textos().join('\n').toStdString();
            EXPECT_FALSE(r.codigo.isEmpty());
            EXPECT_TRUE(Intacto(c.plantado, copia, outro));
            if (c.oQueHa == nullptr) {
                EXPECT_TRUE(r.erros.empty()) << r.Textos().join('\n').toStdString();
                if (c.plantado == Plantado::Nada) {
                    EXPECT_EQ(Ler(copia), (r.codigo.join(u'\n') + u'\n').toUtf8());
                }
                continue;
            }
            ASSERT_EQ(r.erros.size(), 1u) << r.Textos().join('\n').toStdString();
            EXPECT_EQ(
                r.erros[0].texto,
                QStringLiteral("A cópia da tabela '%1' não foi gravada: '%1' não é um arquivo comum: é %2; "
                               "fica como está.")
                    .arg(QDir::toNativeSeparators(copia),
                         QString::fromUtf8(c.oQueHa).replace(QStringLiteral("{outro}"), outro)));
            EXPECT_EQ(r.erros[0].bloco, nullptr);
        }
}

} // namespace copias_tabela
