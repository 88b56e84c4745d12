// A package of the installation damaged (cut, emptied, replaced by something else): the program
// says so once, starts with the others on the sample group, and the About box names the file.
// And what only the binding or the program's end tells of a package: it is refused with one box, or
// it loads and works.

#include <dlfcn.h>
#include <link.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include "Caminhos.h"
#include "Jornada.h"
#include "PacoteDanificado.h"
#include "TFormSobre.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

struct Familia {
    const char* pasta;
    const char* pacote;
    const char* outro; // another package of the folder, which loads
    // The sample's controller model runs that module: its module nodes say once that the
    // package is missing (a report of the model's list, not of the file).
    const char* modulo = nullptr;
};

const Familia kFamilias[] = {
    {"Interfaces", "UdpModbus.so", "GatewayModbusTcp.so"},
    {"Modulos", "MQTT.so", "BacnetServidor.so", "mqtt"},
    {"Equipamentos", "Vesna.so", "Lurin.so"},
};

struct Caso {
    Familia familia;
    teste::DanoPacote dano;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.familia.pasta << '/' << c.familia.pacote << ", " << c.dano.nome;
}

std::vector<Caso> Casos() {
    std::vector<Caso> v;
    for (const Familia& f : kFamilias)
        for (const teste::DanoPacote& d : teste::kDanos)
            v.push_back({f, d});
    return v;
}

class PacoteDanificado : public Jornada, public ::testing::WithParamInterface<Caso> {
protected:
    // A program folder of this journey's own: the journeys' one, but the family's folder holds a
    // damaged copy of the package beside links to the others.
    void Danificar() {
        const Familia& f = GetParam().familia;
        const QString de = programa + u'/' + QLatin1String(f.pasta) + u'/' + QLatin1String(f.pacote);
        const QString para = ProgramaSem(QLatin1String(f.pasta), QLatin1String(f.pacote));
        ASSERT_TRUE(teste::DanificarPacote(de, para, GetParam().dano.dano));
    }

    // What the family's loader says of the damaged package.
    QString Mensagem() const {
        const Familia& f = GetParam().familia;
        return MensagemDoCarregador(QLatin1String(f.pasta), QLatin1String(f.pacote));
    }
};

TEST_P(PacoteDanificado, OneMessageTheProgramStartsAndTheAboutBoxNamesIt) {
    Danificar();
    const Familia& f = GetParam().familia;
    const QString pacote = QLatin1String(f.pacote);
    QStringList ditos;
    const auto ok = [](QWidget* m) {
        if (QAbstractButton* b = jornada::BotaoEm(m, QStringLiteral("OK")))
            b->click();
        else if (auto* d = qobject_cast<QDialog*>(m))
            d->done(QDialog::Accepted);
    };
    Responder(pacote, [&ditos, ok](QWidget* m) {
        ditos << jornada::TextoDe(m);
        ok(m);
    });
    if (f.modulo != nullptr)
        Responder(TextoF(textos::kModuloNaoEncontrado, {QLatin1String(f.modulo)}), ok);
    TMainForm& w = IniciarNaAmostra();
    ASSERT_TRUE(Respondido());
    // Whatever else the start does with the packages comes in this while; a second box would be
    // noted as unanswered.
    Esperar([] { return false; }, 500);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
    ASSERT_EQ(ditos.size(), 1);
    EXPECT_TRUE(ditos[0].contains(Mensagem())) << ditos[0].toStdString();
    // Refused by the file checks, not only by what the probe saw.
    if (const char* motivo = GetParam().dano.motivo) {
        EXPECT_TRUE(ditos[0].contains(QString::fromUtf8(motivo))) << ditos[0].toStdString();
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Amostra - Dravik"));

    // The About box, asked for, names the damaged file and lists the others.
    ResponderBotao(QStringLiteral("OK"), TextoF(textos::kErroAoCarregar, {pacote}));
    const QStringList linhas = LinhasDoSobre();
    EXPECT_FALSE(linhas.contains(pacote));
    EXPECT_TRUE(linhas.contains(QLatin1String(f.outro))) << linhas.join(u',').toStdString();
    EXPECT_TRUE(Sair());
}

INSTANTIATE_TEST_SUITE_P(Familias, PacoteDanificado, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return jornada::NomeDeLinha(std::string(i.param.familia.pasta) + "_" +
                                                         i.param.dano.nome);
                         });

// A package bound at its load as the probe binds it, in a probe whose workers see the program's
// global scope and no more, its finalisers run there as the program's end runs them: a package that
// needs a library it does not name, and that the program does not map, is refused with its missing
// symbol; one that leans on a library the program maps loads and works; its lazily bound slots
// damaged in the file, it loads and works; one whose destructor writes data the loader made
// read-only is refused, not left to end the program at its close.
struct Ligacao {
    const char* caso;
    const char* pasta;
    const char* pacote; // its name in the folder
    const char* de;     // the folder's package of the installation, or a built one (a path)
    std::optional<teste::Dano> dano;
    const char* motivo; // null: it loads and works
    const char* outro;  // another package of the folder, which loads
    // The sample runs that module of the package: its note on the missing package comes too.
    const char* modulo = nullptr;
};

void PrintTo(const Ligacao& l, std::ostream* os) {
    *os << l.caso << " at " << l.pasta << '/' << l.pacote;
}

std::vector<Ligacao> Ligacoes() {
    std::vector<Ligacao> v{
        {"an underlinked package", "Modulos", "ModbusSlave.so", "ModbusSlave.so",
         teste::Dano::NecessariasTrocadas, "undefined symbol: ", "MQTT.so", "mdbs"},
        {"a package leaning on a library the program maps", "Modulos", "Apoiado.so", DRAVIK_PACOTE_APOIADO,
         std::nullopt, nullptr, "MQTT.so"},
        // A signal, or the code a sanitizer's handler of it ends with.
        {"RELRO over the data its destructor writes", "Modulos", "FimEscreve.so", DRAVIK_PACOTE_FIM_ESCREVE,
         teste::Dano::ProtegidaSobreCincoPaginas, "o pacote derruba quem o carrega ao fechar (", "MQTT.so"},
    };
    for (const Familia& f : kFamilias) {
        v.push_back({"every lazy slot damaged", f.pasta, f.pacote, f.pacote, teste::Dano::LentasDanificadas,
                     nullptr, f.outro});
        v.push_back({"one lazy slot damaged", f.pasta, f.pacote, f.pacote, teste::Dano::UmaLentaDanificada,
                     nullptr, f.outro});
    }
    return v;
}

// The slots of the lazily bound relocations of the package loaded from `arquivo`, as this process
// holds them: each bound (pointing into a loaded object), none left as the file has it; the first
// that is not, else empty.
std::string SlotNaoLigado(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return "unreadable";
    const QByteArray b = f.readAll();
    void* h = ::dlopen(QFile::encodeName(arquivo).constData(), RTLD_NOW | RTLD_NOLOAD);
    link_map* m = nullptr;
    if (h == nullptr || ::dlinfo(h, RTLD_DI_LINKMAP, &m) != 0 || m == nullptr)
        return "not loaded";
    ::dlclose(h);
    const teste::Trecho t = teste::Secao(b, ".rela.plt");
    for (qsizetype em = t.inicio; em + static_cast<qsizetype>(sizeof(ElfW(Rela))) <= t.inicio + t.tamanho;
         em += static_cast<qsizetype>(sizeof(ElfW(Rela)))) {
        ElfW(Rela) r{};
        teste::LerEm(b, static_cast<std::uint64_t>(em), r);
        if (ELF64_R_TYPE(r.r_info) != R_X86_64_JUMP_SLOT)
            continue;
        ElfW(Addr) slot = 0;
        std::memcpy(&slot, reinterpret_cast<const void*>(m->l_addr + r.r_offset), sizeof slot);
        Dl_info onde{};
        if (slot == m->l_addr + 0x41414141 || ::dladdr(reinterpret_cast<void*>(slot), &onde) == 0)
            return "slot at " + std::to_string(r.r_offset);
    }
    return {};
}

class PacoteLigado : public Jornada, public ::testing::WithParamInterface<Ligacao> {
protected:
    // The About box's rows: each package's name and the version text it answers.
    std::vector<std::pair<QString, QString>> VersoesDoSobre() {
        std::vector<std::pair<QString, QString>> linhas;
        Responder(QStringLiteral("Sobre"), [&linhas](QWidget* m) {
            if (auto* sobre = dynamic_cast<TFormSobre*>(m))
                for (int i = 0; i < sobre->vt->topLevelItemCount(); ++i)
                    linhas.emplace_back(sobre->vt->topLevelItem(i)->text(0),
                                        sobre->vt->topLevelItem(i)->text(1));
            m->close();
        });
        EXPECT_TRUE(Clicar({"Ajuda", "Sobre"}));
        EXPECT_TRUE(Respondido());
        return linhas;
    }
};

TEST_P(PacoteLigado, OneBoxOrItLoadsAndWorksAndTheProgramStartsAndCloses) {
    const Ligacao& l = GetParam();
    const QString pasta = QLatin1String(l.pasta), pacote = QLatin1String(l.pacote);
    const QString de = QString::fromUtf8(l.de).contains(u'/')
                           ? QString::fromUtf8(l.de)
                           : programa + u'/' + pasta + u'/' + QLatin1String(l.de);
    const QString para = ProgramaSem(pasta, pacote);
    if (l.dano) {
        ASSERT_TRUE(teste::DanificarPacote(de, para, *l.dano));
    } else {
        ASSERT_TRUE(QFile::copy(de, para));
    }
    QStringList ditos;
    Responder(pacote, [&ditos](QWidget* m) {
        ditos << jornada::TextoDe(m);
        if (QAbstractButton* b = jornada::BotaoEm(m, QStringLiteral("OK")))
            b->click();
        else if (auto* d = qobject_cast<QDialog*>(m))
            d->done(QDialog::Accepted);
    });
    if (l.modulo != nullptr)
        Responder(TextoF(textos::kModuloNaoEncontrado, {QLatin1String(l.modulo)}), [](QWidget* m) {
            if (QAbstractButton* b = jornada::BotaoEm(m, QStringLiteral("OK")))
                b->click();
        });
    TMainForm& w = IniciarNaAmostra();
    // Whatever the start does with the packages comes in this while; a second box would be noted
    // as unanswered.
    Esperar([&ditos] { return !ditos.isEmpty(); }, 5000);
    Esperar([] { return false; }, 500);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Amostra - Dravik"));
    if (l.motivo != nullptr) {
        ASSERT_EQ(ditos.size(), 1);
        EXPECT_TRUE(
            ditos[0].contains(MensagemDoCarregador(pasta, pacote) + u'\n' + pacote + QStringLiteral(": ")))
            << ditos[0].toStdString();
        EXPECT_TRUE(ditos[0].contains(QString::fromUtf8(l.motivo))) << ditos[0].toStdString();
        ResponderBotao(QStringLiteral("OK"), TextoF(textos::kErroAoCarregar, {pacote}));
    } else {
        EXPECT_EQ(ditos.size(), 0) << ditos.join(u'\n').toStdString();
        EsquecerRespostas();
    }
    // The About box calls each package's version export: one that loads answers there.
    QString versao, versaoOutro, compilador;
    bool listado = false;
    for (const auto& [nome, texto] : VersoesDoSobre()) {
        if (nome == pacote) {
            listado = true;
            versao = texto;
        }
        if (nome == QLatin1String(l.outro))
            versaoOutro = texto;
        if (nome == QLatin1String("KyCompiler"))
            compilador = texto;
    }
    EXPECT_FALSE(versaoOutro.isEmpty()) << l.outro;
    EXPECT_EQ(listado, l.motivo == nullptr);
    if (l.motivo == nullptr) {
        EXPECT_FALSE(versao.isEmpty());
    }
    // Its damaged slots were bound over at its load: no call of it ever goes through them.
    if (l.dano == teste::Dano::LentasDanificadas || l.dano == teste::Dano::UmaLentaDanificada) {
        EXPECT_EQ(SlotNaoLigado(para), "");
    }
    // What it answers is the compiler library's own text, found where the program finds it.
    if (pacote == QLatin1String("Apoiado.so")) {
        EXPECT_EQ(versao, compilador);
    }
    EXPECT_TRUE(Sair());
}

INSTANTIATE_TEST_SUITE_P(Ligacoes, PacoteLigado, ::testing::ValuesIn(Ligacoes()),
                         [](const ::testing::TestParamInfo<Ligacao>& i) {
                             return jornada::NomeDeLinha(std::string(i.param.caso) + "_" + i.param.pasta);
                         });

} // namespace
