// Every library block the program ships with a module page, placed on a shipped controller that
// runs its module, as a new user tries it: every field the page offers given another valid value,
// OK, the page opened again shows each value as typed, and the block builds. And a plain OK on its
// untouched page changes none of the values the block stores, nor the table it builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QWidget>

#include "BlocoFalso.h"
#include "CamposPagina.h"
#include "DadosEnviados.h"
#include "GlobaisFalsos.h"
#include "MontadorTeste.h"
#include "PacoteModuloTeste.h"
#include "PaginaLocal.h"
#include "ServicoDialogosTeste.h"
#include "TFrameModuloGenerico.h"

void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}

namespace {

using kit::BlocoEnviado;
using kit::BlocoFalso;

struct Pacote {
    std::unique_ptr<kit::PacoteModuloTeste> pacote;
    kit::InfoModulo info;
};

// Every package of the installation tree by its module id, loaded once and kept: pages made by a
// package must not outlive its code.
const std::map<QString, Pacote>& Pacotes() {
    static const std::map<QString, Pacote> pacotes = [] {
        std::map<QString, Pacote> m;
        const QDir pasta(QString::fromStdString(teste::PastaDist()) + QStringLiteral("/Modulos"));
        for (const QString& so : pasta.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name)) {
            Pacote p;
            p.pacote =
                std::make_unique<kit::PacoteModuloTeste>(QFileInfo(so).completeBaseName().toStdString());
            p.info = p.pacote->Info();
            if (!p.info.id.isEmpty())
                m[p.info.id] = std::move(p);
        }
        return m;
    }();
    return pacotes;
}

constexpr int kTemPagina = 0x02;
constexpr int kCompila = 0x10;
constexpr int kUsaGlobais = 0x80;

// Fields given a value of the row's choosing (a null text: left as they are), where the first
// other value is not one the page may take.
const std::map<QString, std::map<QString, QString>>& Fixos() {
    static const std::map<QString, std::map<QString, QString>> f = {
        // Authentication asks for its user in a table of its own.
        {"Comunicacao/HttpPost",
         {{"pageControl/editURL", "http://exemplo.com.br/api"},
          {"pageControl/comboAutenticacao", QString()}}},
        // The limits of a 16-bit register.
        {"Modbus/RegistroS16Escrita",
         {{"PageControl1/tabRegister/grupoLimites/edMin", "-100"},
          {"PageControl1/tabRegister/grupoLimites/edMax", "100"}}},
    };
    return f;
}

// Faults the shipped data shows in packages this table does not mend, each row held to exactly
// what it shows today: a mend shows here as a difference, and its row goes.
const std::map<QString, QString>& FalhasConhecidas() {
    static const std::map<QString, QString> f = {};
    return f;
}

// The blocks a project must also have for a block of that module to build: the one device or
// client block the others refer to.
struct Companheiro {
    const char* bloco;
    // What its page would be given: module values "nome" of the module.
    std::vector<std::pair<const char*, const char*>> valores;
};
const std::map<QString, Companheiro>& Companheiros() {
    static const std::map<QString, Companheiro> c = {
        {"snms", {"SNMP/SNMPS_EQUIP", {}}},
        {"mqtt", {"Comunicacao/MqttCliente", {{"server", "broker.exemplo.com.br"}}}},
    };
    return c;
}

struct Linha {
    const BlocoEnviado* bloco;
    QString modulo;
    const Pacote* pacote;
    const kit::EquipamentoEnviado* equipamento;
};

std::vector<Linha> Linhas() {
    std::vector<Linha> l;
    for (const BlocoEnviado& b : kit::BlocosEnviados())
        for (const QString& m : b.Modulos()) {
            const auto it = Pacotes().find(m);
            l.push_back({&b, m, it != Pacotes().end() ? &it->second : nullptr, kit::EquipamentoQueRoda(m)});
        }
    return l;
}

// The rows whose package has a page, on a controller that runs it.
std::vector<Linha> LinhasComPagina() {
    std::vector<Linha> l = Linhas();
    std::erase_if(l, [](const Linha& x) {
        return x.pacote == nullptr || x.equipamento == nullptr || (x.pacote->info.flags & kTemPagina) == 0;
    });
    return l;
}

// The fields of that row's page given a value of the row's choosing.
std::map<QString, QString> FixosDe(const Linha& l) {
    const auto fixos = Fixos().find(l.bloco->Chave());
    return fixos != Fixos().end() ? fixos->second : std::map<QString, QString>{};
}

class Colocado {
public:
    explicit Colocado(const Linha& l, const BlocoEnviado* definicao = nullptr)
        : linha_(l), definicao_(definicao != nullptr ? definicao : l.bloco) {
        projeto_.setAutoRemove(true);
        globais.diretorioExe = QString::fromStdString(teste::PastaDist()) + u'/';
    }

    kit::GlobaisFalsos globais;

    kit::GlobaisFalsos* Globais() {
        return (linha_.pacote->info.flags & kUsaGlobais) != 0 ? &globais : nullptr;
    }

    // As the program places it: the defaults of every module the block lists, in the list's order.
    BlocoFalso Colocar() {
        BlocoFalso b(linha_.bloco->nome, 1);
        kit::Colocar(b, *definicao_, *linha_.equipamento);
        for (const QString& m : linha_.bloco->Modulos()) {
            const auto it = Pacotes().find(m);
            if (it == Pacotes().end())
                continue;
            if (auto f =
                    it->second.pacote->Exportacao<FnWriteDefaultValues>(contrato_modulo::kWriteDefaultValues))
                f(&b, (it->second.info.flags & kUsaGlobais) != 0 ? &globais : nullptr);
        }
        b.escritas.clear();
        return b;
    }

    TFrameModuloGenerico* Abrir(BlocoFalso& b, QWidget* dono) {
        auto criar =
            linha_.pacote->pacote->Exportacao<FnCreatePropertyEditor>(contrato_modulo::kCreatePropertyEditor);
        return criar != nullptr ? criar(&b, dono, &globais) : nullptr;
    }

    // The table's bytes, or the build's messages; with the module's companion block placed beside
    // it, unless it is one.
    QString Construir(const BlocoFalso& b) {
        if ((linha_.pacote->info.flags & kCompila) == 0)
            return QStringLiteral("(sem tabela)");
        ListaBlocosModulo blocos;
        blocos.Add(new BlocoFalso(b));
        if (const auto it = Companheiros().find(linha_.modulo);
            it != Companheiros().end() && QLatin1String(it->second.bloco) != linha_.bloco->Chave()) {
            const BlocoEnviado& outro = kit::BlocoEnviadoDe(QLatin1String(it->second.bloco));
            auto* c = new BlocoFalso(outro.nome, 2);
            kit::Colocar(*c, outro, *linha_.equipamento);
            if (auto f = linha_.pacote->pacote->Exportacao<FnWriteDefaultValues>(
                    contrato_modulo::kWriteDefaultValues))
                f(c, Globais());
            for (const auto& [nome, valor] : it->second.valores)
                c->ValorModulo(linha_.modulo, QLatin1String(nome), QLatin1String(valor));
            blocos.Add(c);
        }
        const kit::Compilado c = linha_.pacote->pacote->Compilar(blocos, Globais());
        if (!c.ok)
            return QStringLiteral("recusado: ") + c.Textos().join(QStringLiteral("; "));
        const kit::TabelaMontada t = kit::MontarTabela(c.codigo);
        if (!t.ok)
            return QStringLiteral("não montou: ") + t.mensagens.join(QStringLiteral("; "));
        return kit::Hex(t.pmem);
    }

    static bool Falhou(const QString& tabela) {
        return tabela.startsWith(QLatin1String("recusado")) || tabela.startsWith(QLatin1String("não montou"));
    }

private:
    const Linha& linha_;
    const BlocoEnviado* definicao_;
    QTemporaryDir projeto_;
};

QString Nome(const Linha& l) {
    return l.bloco->Chave() + QStringLiteral(" [") + l.modulo + u']';
}

class BibliotecaEnviada : public ::testing::Test, public teste::ComAplicacao {};

TEST_F(BibliotecaEnviada, EveryBlockHasItsPackageAndAControllerThatRunsIt) {
    for (const Linha& l : Linhas()) {
        EXPECT_NE(l.pacote, nullptr) << Nome(l).toStdString() << ": no package";
        EXPECT_NE(l.equipamento, nullptr) << Nome(l).toStdString() << ": no shipped controller runs it";
    }
}

// What a page's first OK stores otherwise than the placing defaults, by the page's own rule, and
// whether the table changes with it: an RTU request stores no port ("0"), where the defaults hold
// the port an IP service starts from; a BACnet client read stores no write priority and write type
// 0, a write its disabled and clear reliability and multiple-read boxes as "0" (its table asks for
// both all the same), and a real of either direction write type 0; the touch display's unpublished entries
// store no name and instance 0; a notification class writes its destinations back in their text form (the
// placed default's network digits in lower case), the same destination.
struct PrimeiroOk {
    QRegularExpression bloco, diferenca;
    bool mudaTabela;
};
const std::vector<PrimeiroOk>& PrimeirosOk() {
    static const std::vector<PrimeiroOk> p = {
        {QRegularExpression(QStringLiteral("^Modbus/")),
         QRegularExpression(QStringLiteral("^mdbm\\.slave_addr2: '502' -> '0'$")), false},
        {QRegularExpression(QStringLiteral("^BACnet/ClienteLeitura")),
         QRegularExpression(QStringLiteral("^bacc\\.write_(priority|type): '\\d+' -> '0'$")), true},
        {QRegularExpression(QStringLiteral("^BACnet/ClienteEscrita")),
         QRegularExpression(QStringLiteral("^bacc\\.(read_reliability|use_rpm): '1' -> '0'$")), false},
        {QRegularExpression(QStringLiteral("^BACnet/ClienteEscritaReal$")),
         QRegularExpression(QStringLiteral("^bacc\\.write_type: '4' -> '0'$")), true},
        {QRegularExpression(QStringLiteral("^Displays/DisplayToque$")),
         QRegularExpression(QStringLiteral("^bacs\\.(name\\d+|opermode_name|climatemode_name|fansp_name): "
                                           "'[^']*' -> ''$")),
         false},
        {QRegularExpression(QStringLiteral("^Displays/DisplayToque$")),
         QRegularExpression(QStringLiteral("^bacs\\.(instance\\d+|opermode_instance|climatemode_instance|"
                                           "fansp_instance): '\\d+' -> '0'$")),
         false},
        {QRegularExpression(QStringLiteral("^BACnet/ClasseNotificacao$")),
         QRegularExpression(QStringLiteral("^bacs\\.destination0: '23456SD,00:00,23:59,AFFFF00,0,U,OFN' -> "
                                           "'23456SD,00:00,23:59,Affff00,0,U,OFN'$")),
         false},
    };
    return p;
}

TEST_F(BibliotecaEnviada, APlainOkChangesNoStoredValueNorTheTable) {
    const std::vector<Linha> linhas = LinhasComPagina();
    EXPECT_FALSE(linhas.empty());
    for (const Linha& l : linhas) {
        SCOPED_TRACE(Nome(l).toStdString());
        Colocado c(l);
        BlocoFalso b = c.Colocar();
        {
            // As placed: taken, or refused for what only the user can give; either way unchanged.
            const BlocoFalso colocado = b;
            QWidget dono;
            TFrameModuloGenerico* pagina = c.Abrir(b, &dono);
            ASSERT_NE(pagina, nullptr);
            teste::Mensagens();
            const bool aplicado = pagina->Aplicar();
            QStringList diferencas = kit::Diferencas(colocado, b);
            bool mudaTabela = false;
            diferencas.removeIf([&](const QString& d) {
                for (const PrimeiroOk& p : PrimeirosOk())
                    if (p.bloco.match(l.bloco->Chave()).hasMatch() && p.diferenca.match(d).hasMatch()) {
                        mudaTabela = mudaTabela || p.mudaTabela;
                        return true;
                    }
                return false;
            });
            EXPECT_EQ(diferencas, QStringList());
            if (aplicado && !mudaTabela) {
                EXPECT_EQ(c.Construir(b), c.Construir(colocado));
            }
        }
        {
            QWidget dono;
            TFrameModuloGenerico* pagina = c.Abrir(b, &dono);
            ASSERT_NE(pagina, nullptr);
            kit::MudarTudo(pagina, FixosDe(l));
            teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
            ASSERT_TRUE(pagina->Aplicar()) << mensagens.mensagens.join(QStringLiteral("; ")).toStdString();
        }
        {
            // Every value given: opened again, a plain OK is taken and changes nothing.
            const BlocoFalso digitado = b;
            QWidget dono;
            TFrameModuloGenerico* pagina = c.Abrir(b, &dono);
            ASSERT_NE(pagina, nullptr);
            teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
            EXPECT_TRUE(pagina->Aplicar()) << mensagens.mensagens.join(QStringLiteral("; ")).toStdString();
            EXPECT_EQ(kit::Diferencas(digitado, b), QStringList());
        }
    }
}

TEST_F(BibliotecaEnviada, EveryFieldTypedComesBackAndTheBlockBuilds) {
    const std::vector<Linha> linhas = LinhasComPagina();
    EXPECT_FALSE(linhas.empty());
    for (const Linha& l : linhas) {
        SCOPED_TRACE(Nome(l).toStdString());
        Colocado c(l);
        BlocoFalso b = c.Colocar();
        kit::ValoresCampos digitados;
        int mudados = 0;
        QStringList falhas;
        {
            QWidget dono;
            TFrameModuloGenerico* pagina = c.Abrir(b, &dono);
            ASSERT_NE(pagina, nullptr);
            mudados = static_cast<int>(kit::MudarTudo(pagina, FixosDe(l)).size());
            digitados = kit::Valores(pagina, kit::CamposOferecidos(pagina));
            teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
            if (!pagina->Aplicar())
                falhas << QStringLiteral("OK refused: ") + mensagens.mensagens.join(QStringLiteral("; "));
            if (!b.ausentes.isEmpty())
                falhas << QStringLiteral("writes what the block lacks: ") +
                              b.ausentes.join(QStringLiteral(", "));
        }
        QStringList perdidos;
        {
            QWidget dono;
            TFrameModuloGenerico* pagina = c.Abrir(b, &dono);
            ASSERT_NE(pagina, nullptr);
            const kit::ValoresCampos lidos = kit::Valores(pagina, kit::CamposOferecidos(pagina));
            for (const auto& [nome, valor] : digitados) {
                const auto it = lidos.find(nome);
                const QString lido = it != lidos.end() ? it->second : QStringLiteral("(não oferecido)");
                if (lido != valor)
                    perdidos << QStringLiteral("%1: '%2' -> '%3'").arg(nome, valor, lido);
            }
        }
        const QString tabela = c.Construir(b);
        if (!perdidos.isEmpty())
            falhas << QStringLiteral("lost: ") + perdidos.join(QStringLiteral(", "));
        if (Colocado::Falhou(tabela))
            falhas << tabela;
        std::cout << "  " << Nome(l).toStdString() << " on " << l.equipamento->nome.toStdString() << ": "
                  << digitados.size() << " fields, " << mudados << " changed, "
                  << (falhas.isEmpty() ? std::string("all back, ") +
                                             (tabela == QLatin1String("(sem tabela)") ? "no table" : "builds")
                                       : falhas.join(QStringLiteral("; ")).toStdString())
                  << '\n';
        const auto conhecida = FalhasConhecidas().find(Nome(l));
        EXPECT_EQ(falhas.join(QStringLiteral("; ")),
                  conhecida != FalhasConhecidas().end() ? conhecida->second : QString());
    }
}

// Texts on the pages read whole in our font, whatever the sizes drawn for another platform's font:
// the payload buttons' captions and a full phone number in the recipient field. A picture of each
// page goes beside the build for a look on a real screen.
TEST_F(BibliotecaEnviada, CaptionsAndStoredTextsReadWholeOnTheirPages) {
    const struct {
        const char* bloco;
        std::vector<const char*> campos;
        const char* destinatario; // stored as the recipient, when not null
    } casos[] = {
        {"Comunicacao/HttpPost", {"btnRepositorio", "btnImportar", "btnExportar"}, nullptr},
        {"Comunicacao/MqttPublicaPayload", {"btnRepositorio", "btnImportar", "btnExportar"}, nullptr},
        {"Comunicacao/SmsMensagem", {"editDestinatario"}, "+5511999990000"},
    };
    const QString pasta = QString::fromStdString(teste::PastaDist()) + QStringLiteral("/../capturas");
    QDir().mkpath(pasta);
    const std::vector<Linha> linhas = LinhasComPagina();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bloco);
        const auto l = std::find_if(linhas.begin(), linhas.end(), [&](const Linha& x) {
            return x.bloco->Chave() == QLatin1String(c.bloco);
        });
        ASSERT_NE(l, linhas.end());
        Colocado colocado(*l);
        BlocoFalso b = colocado.Colocar();
        if (c.destinatario)
            b.ValorModulo(l->modulo, QStringLiteral("DEST"), QString::fromUtf8(c.destinatario));
        QWidget dono;
        TFrameModuloGenerico* pagina = colocado.Abrir(b, &dono);
        ASSERT_NE(pagina, nullptr);
        dono.resize(pagina->size());
        dono.show();
        for (const char* nome : c.campos) {
            SCOPED_TRACE(nome);
            auto* campo = pagina->findChild<QWidget*>(QLatin1String(nome));
            ASSERT_NE(campo, nullptr);
            // On a tab of its own: that tab shown.
            for (QWidget* w = campo; w->parentWidget() != nullptr; w = w->parentWidget())
                if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget()))
                    pilha->setCurrentWidget(w);
            QApplication::processEvents();
            ASSERT_TRUE(campo->isVisible());
            if (auto* botao = qobject_cast<QPushButton*>(campo)) {
                EXPECT_GE(botao->width(), botao->sizeHint().width()) << botao->text().toStdString();
                EXPECT_GE(botao->height(), botao->sizeHint().height()) << botao->text().toStdString();
            } else if (auto* linha = qobject_cast<QLineEdit*>(campo)) {
                EXPECT_EQ(linha->text(), QString::fromUtf8(c.destinatario));
                QStyleOptionFrame opcao;
                opcao.initFrom(linha);
                opcao.lineWidth = linha->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, linha);
                const QRect area = linha->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, linha);
                // Qt's line edit keeps 2 pixels clear on each side of its text.
                EXPECT_LE(linha->fontMetrics().horizontalAdvance(linha->text()), area.width() - 4)
                    << "field " << linha->width() << " px";
            }
        }
        EXPECT_TRUE(dono.grab().save(pasta + u'/' + QString::fromLatin1(c.bloco).section(u'/', 1) +
                                     QStringLiteral(".png")));
    }
}

TEST_F(BibliotecaEnviada, APageRefusesToWriteAParameterItsBlockLacks) {
    // A block placed from an older library block, without one parameter its page writes: the
    // OK is refused with a message, and nothing is written.
    const struct {
        const char* bloco;
        const char* parametro;
    } casos[] = {
        {"Comunicacao/SmsMensagem", "TEMPO_MIN"},      {"CampoBus/MpIncendio", "OPEN_CMD"},
        {"Modbus/MestreLeituraReal", "READ_INTERVAL"}, {"Modbus/MestreEscritaInteiro", "DELTA_VALUE"},
        {"BACnet/ClienteEscritaReal", "DELTA_VALUE"},  {"BACnet/ClienteLeituraBinaria", "RW_INTERVAL"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bloco);
        const std::vector<Linha> linhas = Linhas();
        const auto l = std::find_if(linhas.begin(), linhas.end(), [&](const Linha& x) {
            return x.bloco->Chave() == QLatin1String(c.bloco);
        });
        ASSERT_NE(l, linhas.end());
        ASSERT_TRUE(l->bloco->TemParam(QLatin1String(c.parametro)));
        BlocoEnviado antigo = *l->bloco;
        std::erase_if(antigo.params, [&](const auto& p) { return p.first == QLatin1String(c.parametro); });
        Colocado colocado(*l, &antigo);
        BlocoFalso b = colocado.Colocar();
        QWidget dono;
        TFrameModuloGenerico* pagina = colocado.Abrir(b, &dono);
        ASSERT_NE(pagina, nullptr);
        kit::MudarTudo(pagina);
        b.escritas.clear();
        teste::ServicoDialogosTeste& mensagens = teste::Mensagens();
        EXPECT_FALSE(pagina->Aplicar());
        EXPECT_EQ(
            mensagens.mensagens,
            QStringList({QStringLiteral("O bloco não tem o parâmetro '%1': o valor não pode ser guardado "
                                        "(a definição do bloco na biblioteca não o traz).")
                             .arg(QLatin1String(c.parametro))}));
        EXPECT_EQ(b.escritas, QStringList());
    }
}

} // namespace
