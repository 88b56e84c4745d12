// A package of the installation damaged (cut, emptied, replaced by something else): the program
// says so once, starts with the others on the sample group, and the About box names the file.

#include <cctype>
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
                             std::string nome = std::string(i.param.familia.pasta) + "_" + i.param.dano.nome;
                             for (char& c : nome)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return nome;
                         });

} // namespace
