/*
 * Runs every file-writing operation in the table against something already lying at its target or
 * at a former temporary name. Casos crosses each table row with each position and each kind of
 * intruder, and the parameterised test runs once per combination. Preparar does the setup and
 * returns a closure holding only the write, so the intruder can be planted between the two. The
 * closure reports success and what the user was told, and the test compares that with the bytes on
 * disk.
 */
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ApoioProjetos.h"
#include "ArquivoXml.h"
#include "GuardaArquivos.h"
#include "Intrusos.h"
#include "ListaMensagens.h"
#include "Opcoes.h"
#include "ProjetoBloco.h"
#include "Textos.h"

// Each place that writes a file, with what another program, a copy or a user may have put where
// it writes: at the target's name and at the names temporaries once had.

namespace {

using teste::Intruso;

struct Escrita {
    bool ok = false;
    QStringList dito; // what the user was told: boxes, error messages, the door's error
};

enum class Lugar { Documento, Importacao, Biblioteca, SaidaBloco, Configuracoes, Conexoes };

struct Porta {
    Lugar lugar;
    const char* nome;
    const char* pasta; // under the group's folder, where it writes
    const char* alvo;
    std::vector<const char*> temporarios; // names temporaries once had there
    // When true, a regular file planted at the target is expected to be replaced and the write to
    // succeed. When false, the write must fail and leave that file intact.
    bool substituiComum; // a regular file at the target is the one it writes (decided before)
};

const Porta kPortas[] = {
    {Lugar::Documento, "document", "", "Principal.dvdgr", {"Principal.dvdgr.tmp"}, true},
    {Lugar::Importacao, "import", "", "Outro2.dvbloco", {"Outro2.dvbloco.copia"}, false},
    {Lugar::Biblioteca,
     "library install",
     "programa/Biblioteca/Controle",
     "PID.kyobj",
     {"PID.kyobj.novo", "PID.kyobj.antigo", "PID.bin.novo", "PID.bin.antigo"},
     true},
    {Lugar::SaidaBloco, "block build", "", "PID.bin", {}, false},
    {Lugar::Configuracoes, "settings", "usuario", "DravikConfig.ini", {}, true},
    // A file there that holds no connections is replaced only with the user's word.
    {Lugar::Conexoes, "connections", "programa", "conexoes.dvcon", {}, false},
};

struct Caso {
    // Points into kPortas, which has static storage, so the pointer stays valid for the whole run.
    const Porta* porta;
    Intruso intruso;
    int posicao; // -1: the target; else the temporary of that index
};

// Position -1 stands for the target, so the library row with its four temporaries gives positions
// -1 to 3. The size is cast to int because comparing -1 with an unsigned size would end the loop
// before its first pass. The rows are walked by reference because each case keeps the row's
// address.
std::vector<Caso> Casos() {
    std::vector<Caso> r;
    for (const Porta& p : kPortas)
        for (int posicao = -1; posicao < static_cast<int>(p.temporarios.size()); ++posicao) {
            for (Intruso i : teste::kIntrusos)
                r.push_back({&p, i, posicao});
            for (Intruso i : teste::kIntrusosDoGrupo)
                r.push_back({&p, i, posicao});
        }
    return r;
}

class EscritasAlheias : public teste::ComGrupo, public ::testing::WithParamInterface<Caso> {
protected:
    // The test reads these bytes back after the write, which shows whether anything was written
    // through a link into the other group's file.
    static constexpr char kBytesOutro[] = "<projeto do outro grupo/>";

    // An empty subfolder means the group's folder itself, without a trailing slash; "usuario"
    // gives the group's folder plus "/usuario".
    QString Base() const {
        const QString sub = QString::fromUtf8(GetParam().porta->pasta);
        return sub.isEmpty() ? pasta : pasta + u'/' + sub;
    }

    // Adds a new block project to the group and saves it. The raw pointer is taken before
    // release() empties the owner, and the messages are cleared so that Ditos later reports none
    // from this setup.
    ProjetoBloco* Bloco(const QString& nome) {
        auto p = NovoBloco(nome);
        ProjetoBloco* r = p.get();
        grupo.AddProjeto(*grupo.Licenciar(Ato::NovoProjeto, nullptr), p.release());
        EXPECT_TRUE(r->Salvar(pasta));
        grupo.GetMensagens()->Limpar();
        return r;
    }

    // Boxes come first, then the group's messages of error type; other message types are left out,
    // so they cannot count as telling the user.
    QStringList Ditos() const {
        QStringList r;
        for (const auto& c : dialogos.caixas)
            r << c.texto;
        for (const auto& m : teste::Mensagens(*grupo.GetMensagens()))
            if (m.tipo == tmErro)
                r << m.texto;
        return r;
    }

    // What comes before the write: the project it builds, the group it imports into.
    std::function<Escrita()> Preparar() {
        switch (GetParam().porta->lugar) {
        case Lugar::Documento:
            return [this] {
                QString erro;
                const bool ok = GravarArquivoDocumento(pasta + "/Principal.dvdgr", "<diagrama/>", &erro);
                return Escrita{ok, erro.isEmpty() ? QStringList() : QStringList{erro}};
            };
        // The source project lives in a temporary folder that must still exist when the closure
        // runs. A std::function needs copyable captures and QTemporaryDir is not copyable, so it
        // sits on the heap and apagar_ deletes it.
        case Lugar::Importacao: {
            EXPECT_TRUE(grupo.Salvar(false));
            auto* fora = new QTemporaryDir;
            apagar_.emplace_back([fora] { delete fora; });
            EXPECT_TRUE(NovoBloco(QStringLiteral("Outro2"))->Salvar(fora->path()));
            return [this, origem = fora->path() + "/Outro2.dvbloco"] {
                return Escrita{grupo.ImportarProjeto(origem) != nullptr, Ditos()};
            };
        }
        case Lugar::Biblioteca: {
            ProjetoBloco* p = Bloco(QStringLiteral("PID"));
            return [this, p] { return Escrita{p->Instalar(), Ditos()}; };
        }
        case Lugar::SaidaBloco: {
            ProjetoBloco* p = Bloco(QStringLiteral("PID"));
            return [this, p] { return Escrita{p->Compilar(), Ditos()}; };
        }
        case Lugar::Configuracoes:
            return [this] {
                Opcoes o(pasta + "/programa", pasta + "/usuario");
                {
                    // One act, as the options' OK writes them.
                    Opcoes::Lote lote(o);
                    o.SetCriarTXT(true);
                    o.SetEscalaGrade(12);
                }
                // Written or not, the setting holds for the session.
                EXPECT_TRUE(o.GetCriarTXT());
                EXPECT_EQ(o.GetEscalaGrade(), 12);
                // Success is inferred here: no box shown means the settings were written.
                return Escrita{dialogos.caixas.empty(), Ditos()};
            };
        case Lugar::Conexoes:
            // Its caller tells, naming the file, when it was not written.
            return [this] {
                const bool ok = opcoes->SalvarConexoes() == Opcoes::Conexoes::Gravadas;
                return Escrita{ok, ok ? QStringList() : QStringList{opcoes->GetArquivoConexoes()}};
            };
        }
        // Reached only by a Lugar without a case above; calling the empty function would throw
        // std::bad_function_call.
        return {};
    }

    ~EscritasAlheias() override {
        for (auto& f : apagar_)
            f();
    }

    // Cleanups registered by Preparar, run by the destructor so that they happen even when an
    // assertion ends the test early.
    std::vector<std::function<void()>> apagar_;
};

TEST_P(EscritasAlheias, WhatLiesThereKeepsItsBytesAndIsToldOnce) {
    const Caso& c = GetParam();
    EscreverArquivo(teste::NaPasta(pasta, teste::kOutroGrupo), kBytesOutro);
    const auto escrever = Preparar();
    if (!QFileInfo::exists(teste::NaPasta(pasta, teste::kTravaGrupo)))
        EscreverArquivo(teste::NaPasta(pasta, teste::kTravaGrupo), "trava");
    // alvo is the file the operation should produce, lugar is where the intruder goes. They are
    // equal at position -1; for the import at position 0 they are Outro2.dvbloco and
    // Outro2.dvbloco.copia.
    const QString alvo = Base() + u'/' + QString::fromUtf8(c.porta->alvo);
    const QString lugar =
        c.posicao < 0 ? alvo : Base() + u'/' + QString::fromUtf8(c.porta->temporarios[c.posicao]);
    teste::Plantar(c.intruso, lugar, pasta);
    // Drops boxes from the setup, so the count at the end covers the write alone.
    dialogos.caixas.clear();

    const Escrita e = escrever();

    EXPECT_EQ(LerArquivo(teste::NaPasta(pasta, teste::kOutroGrupo)), kBytesOutro) << "the other group's file";
    const bool substituido = c.posicao < 0 && c.porta->substituiComum && teste::Comum(c.intruso);
    // An intruder at a temporary's name must not hinder the write, and a replaceable regular file
    // at the target gives way to it. Only the first must also survive untouched, hence the inner
    // check.
    if (c.posicao >= 0 || substituido) {
        EXPECT_TRUE(e.ok) << e.dito.join(" | ").toStdString();
        EXPECT_TRUE(GuardaArquivos::Comum(alvo)) << "written";
        if (c.posicao >= 0) {
            EXPECT_TRUE(teste::Intacto(c.intruso, lugar, pasta));
        }
        return;
    }
    EXPECT_FALSE(e.ok) << "a write that kept what lies there is no success";
    EXPECT_TRUE(teste::Intacto(c.intruso, lugar, pasta));
    const QString nativo = QDir::toNativeSeparators(lugar);
    const auto nomeia = [&](const QString& t) { return t.contains(nativo) || t.contains(lugar); };
    // Exactly one entry must name the place: zero means a silent failure, two means the user was
    // told twice. An entry containing both path spellings still counts once.
    EXPECT_EQ(std::count_if(e.dito.begin(), e.dito.end(), nomeia), 1) << e.dito.join(" | ").toStdString();
}

// GoogleTest accepts only letters, digits and underscores in these names, so "library install" at
// PID.kyobj ends up as library_install_..._at_PID_kyobj. The cast to unsigned char is needed
// because isalnum is undefined for negative values.
std::string NomeCaso(const ::testing::TestParamInfo<Caso>& info) {
    const Caso& c = info.param;
    std::string r = std::string(c.porta->nome) + "_" + teste::NomeIntruso(c.intruso) + "_at_" +
                    (c.posicao < 0 ? std::string("target") : std::string(c.porta->temporarios[c.posicao]));
    for (char& ch : r)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return r;
}

INSTANTIATE_TEST_SUITE_P(CadaLugar, EscritasAlheias, ::testing::ValuesIn(Casos()), NomeCaso);

} // namespace
