// The library blocks that make the module packages usable, as installed: they load without a
// message, each names loaded packages, every package that serves blocks has some, and an equipment
// project holding every one of them, with the values the packages write when a block is placed,
// builds to its image: every module table assembles and the program links.

#include <algorithm>
#include <map>
#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "AmostraTeste.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "DialogosRoteiro.h"
#include "Equipamento.h"
#include "ExportsModulo.h"
#include "GrupoProjetos.h"
#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloGlobais.h"
#include "ListaBlocosLib.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ListaMensagens.h"
#include "Mensagem.h"
#include "ModuloInfo.h"
#include "ModuloProjeto.h"
#include "Opcoes.h"
#include "PonteDialogosPacotes.h"
#include "ProjetoExe.h"

#include <functional>
#include <memory>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "ControladorSimulado.h"
#include "DebugExe.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"

namespace {

using amostra::kDist;

// The categories of the module blocks; the point blocks of "Pontos" serve the I/O module.
const QStringList kCategorias = {"BACnet",   "Modbus",   "Displays", "Comunicacao", "SNMP",
                                 "CampoBus", "Expansao", "Sistema",  "Pontos"};

// Packages that only identify a controller-side module: no block reads them.
const std::set<QString> kSemBlocos = {"grrt", "sche", "math", "codi", "rtc_"};

struct Entrada {
    QString categoria;
    BlocoLib* bloco;
};

void Listar(ListaBlocosLib* l, const QString& categoria, std::vector<Entrada>& v) {
    for (LibObj* o : l->itens) {
        if (o->tipo == 0)
            Listar(static_cast<ListaBlocosLib*>(o), o->nome, v);
        else if (kCategorias.contains(categoria))
            v.push_back({categoria, static_cast<BlocoLib*>(o)});
    }
}

// A program folder of the test's own whose data folders and packages are links to the
// installation's: the settings the program writes beside itself stay out of the build tree.
// A program folder of the test's own over the installation (see AmostraTeste.h), with the
// registries made over it.
struct Programa : amostra::ProgramaAmostra {
    std::unique_ptr<Opcoes> opcoes;
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<ListaGlobalBPLs> modulos;
    std::unique_ptr<ListaGlobalEquips> equips;

    Programa() {
        // A package's own message box goes through the program's dialogs, which the test records.
        InstalarPonteDialogosPacotes();
        opcoes = std::make_unique<Opcoes>(pasta);
        bib = std::make_unique<Biblioteca>(opcoes->GetPastaBiblioteca());
        bib->Carregar();
        modulos = std::make_unique<ListaGlobalBPLs>(pasta + QStringLiteral("/Modulos"));
        modulos->Carregar();
        equips = std::make_unique<ListaGlobalEquips>(pasta + QStringLiteral("/Equipamentos"));
        equips->Carregar();
        for (Equipamento* e : equips->itens)
            e->DefinirPastaPacotes(pasta + QStringLiteral("/Equipamentos"));
    }

    std::vector<Entrada> Blocos() const {
        std::vector<Entrada> v;
        Listar(bib->GetRaiz(), QString(), v);
        return v;
    }
};

QString Erros(const ListaMensagens& l) {
    QString s;
    for (int i = 0; i < l.Quantidade(); ++i) {
        const Mensagem m = l.GetMensagem(i);
        if (Mensagem::Vermelho(m.tipo))
            s += m.texto + u'\n';
    }
    return s;
}

TEST(ModulosBiblioteca, BlocosCarregamENomeiamPacotesCarregados) {
    DialogosRoteiro dialogos;
    Programa programa;
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas.front().texto.toStdString();

    std::set<QString> comBlocos;
    const std::vector<Entrada> blocos = programa.Blocos();
    for (const Entrada& e : blocos) {
        SCOPED_TRACE((e.categoria + u'/' + e.bloco->nome).toStdString());
        EXPECT_TRUE(e.bloco->ajuda.startsWith("{\\rtf1"));
        EXPECT_FALSE(e.bloco->descricao.isEmpty());
        // A block stands for a module when its definition names one; a misspelt id would leave
        // it out of every build.
        ASSERT_FALSE(e.bloco->modulos.Itens().empty());
        for (const ModuloProjeto* m : e.bloco->modulos.Itens()) {
            EXPECT_NE(programa.modulos->GetModulo(m->GetNome()), nullptr) << m->GetNome().toStdString();
            comBlocos.insert(m->GetNome());
        }
    }
    // Every package that serves blocks is offered by the library.
    for (const ModuloInfo* info : programa.modulos->itens)
        if (!kSemBlocos.count(info->nome)) {
            EXPECT_TRUE(comBlocos.count(info->nome)) << "sem bloco: " << info->nome.toStdString();
        }
}

// Every kind of block a package offers, as the library's module parameters name it: the library
// has a block of each.
TEST(ModulosBiblioteca, CadaTipoQueUmPacoteOfereceTemBloco) {
    struct Tipo {
        const char* modulo;
        QString type, format;
    };
    const std::vector<Tipo> tipos = {
        {"mqtt", "client", {}},   {"mqtt", "pub", "bool"},    {"mqtt", "pub", "int"},
        {"mqtt", "pub", "float"}, {"mqtt", "pub", "payload"}, {"mqtt", "sub", "bool"},
        {"mqtt", "sub", "int"},   {"mqtt", "sub", "float"},   {"snms", "in_bit", {}},
        {"snms", "in_int", {}},   {"snms", "in_float", {}},   {"snms", "cfg_bit", {}},
        {"snms", "cfg_int", {}},  {"snms", "cfg_float", {}},  {"snms", "out_bit", {}},
        {"snms", "out_int", {}},  {"snms", "out_float", {}},  {"snmc", "read", "bit"},
        {"snmc", "read", "int"},  {"snmc", "read", "float"},  {"snmc", "write", "bit"},
        {"snmc", "write", "int"}, {"snmc", "write", "float"},
    };
    Programa programa;
    const std::vector<Entrada> blocos = programa.Blocos();
    for (const Tipo& t : tipos) {
        const bool tem = std::any_of(blocos.begin(), blocos.end(), [&](const Entrada& e) {
            for (const ModuloProjeto* m : e.bloco->modulos.Itens()) {
                if (m->GetNome() != QLatin1String(t.modulo))
                    continue;
                const ParamModulo* type = m->GetParam(QStringLiteral("type"));
                const ParamModulo* format = m->GetParam(QStringLiteral("format"));
                if (type != nullptr && type->valor == t.type &&
                    (t.format.isNull() || (format != nullptr && format->valor == t.format)))
                    return true;
            }
            return false;
        });
        EXPECT_TRUE(tem) << t.modulo << " " << t.type.toStdString() << " " << t.format.toStdString();
    }
    // The trend log page offers four modes, the last "Variação valor" (3).
    const auto historico = std::find_if(blocos.begin(), blocos.end(), [](const Entrada& e) {
        return e.bloco->nome == QLatin1String("Historico");
    });
    ASSERT_NE(historico, blocos.end());
    const ParamBloco* modo = historico->bloco->params.GetParam(QStringLiteral("MODE"));
    ASSERT_NE(modo, nullptr);
    EXPECT_TRUE(modo->ValorValido(QStringLiteral("3")));
    EXPECT_FALSE(modo->ValorValido(QStringLiteral("4")));

    // The SNMP manager's write page stores the change trigger by format: a box, a whole delta, a
    // real delta; each block declares what its page writes.
    const std::map<QString, int> gatilhos = {{"bit", tvBit}, {"int", tvS32}, {"float", tvFloat}};
    for (const Entrada& e : blocos)
        for (const ModuloProjeto* m : e.bloco->modulos.Itens()) {
            const ParamModulo* type = m->GetParam(QStringLiteral("type"));
            const ParamModulo* format = m->GetParam(QStringLiteral("format"));
            if (m->GetNome() != QLatin1String("snmc") || !type || type->valor != QLatin1String("write") ||
                !format)
                continue;
            SCOPED_TRACE(e.bloco->nome.toStdString());
            const ParamBloco* cov = e.bloco->params.GetParam(QStringLiteral("TRIGGER_COV"));
            ASSERT_NE(cov, nullptr);
            ASSERT_TRUE(gatilhos.count(format->valor));
            EXPECT_EQ(cov->tipo_var, gatilhos.at(format->valor));
            if (format->valor == QLatin1String("float")) {
                EXPECT_TRUE(cov->ValorValido(QStringLiteral("2,5")));
            }
        }
}

// What the user must fill in: no package has a default for it.
const struct {
    const char* bloco;
    const char* modulo;
    const char* nome;
    const char* valor;
} kPreenchidos[] = {
    {"Comunicacao/MqttCliente", "mqtt", "server", "127.0.0.1"},
    {"Comunicacao/MqttPublicaReal", "mqtt", "topic", "sala/temperatura"},
    {"Comunicacao/MqttPublicaInteiro", "mqtt", "topic", "sala/ocupantes"},
    {"Comunicacao/MqttAssinaReal", "mqtt", "topic", "sala/setpoint"},
    {"Comunicacao/MqttAssinaInteiro", "mqtt", "topic", "sala/modo"},
    {"Comunicacao/MqttPublicaBinario", "mqtt", "topic", "sala/alarme"},
    {"Comunicacao/MqttPublicaPayload", "mqtt", "topic", "sala/estado"},
    {"Comunicacao/MqttPublicaPayload", "mqtt", "payload_data", "7B226F6B223A20747275657D"},
    {"Comunicacao/MqttAssinaBinario", "mqtt", "topic", "sala/liga"},
    // New blocks use TLS: the scheme agrees.
    {"Comunicacao/HttpPost", "webs", "URL", "https://127.0.0.1:8443/dados"},
    {"Comunicacao/HttpPost", "webs", "payload_data", "7B2274656D7065726174757261223A2032312E357D"},
    {"Comunicacao/SmsMensagem", "sms1", "DEST", "5551999990000"},
    {"Comunicacao/SmsMensagem", "sms1", "MENSAGEM", "Alarme na sala"},
    {"Comunicacao/SmsEnviaBinario", "sms1", "TAG", "ALARME"},
    {"Comunicacao/SmsEnviaInteiro", "sms1", "TAG", "CONTAGEM"},
    {"Comunicacao/SmsEnviaReal", "sms1", "TAG", "TEMP"},
    {"Comunicacao/SmsRecebeBinario", "sms1", "TAG", "LIGAR"},
    {"Comunicacao/SmsRecebeInteiro", "sms1", "TAG", "MODO"},
    {"Comunicacao/SmsRecebeReal", "sms1", "TAG", "SETPOINT"},
};

// Places, on one diagram of a project for the model, every module block whose modules the model
// runs, as the user places them (the packages write their defaults), fills what the user must,
// and builds it to its image. `colocados` counts the blocks placed. With `paginas`, each block's
// module pages are opened and confirmed untouched first, as a user pressing OK does.
using Compilado = std::function<void(ProjetoExe&, Equipamento&, const std::map<QString, BlocoProjetoExe*>&)>;

void CompilarModelo(Programa& programa, const QString& modelo, std::size_t& colocados, bool paginas = false,
                    const Compilado& depois = {}) {
    DialogosRoteiro dialogos;
    ProjetoExe::Registrar();
    GrupoProjetos grupo(QStringLiteral("Modulos"), true);
    grupo.SetEquipamentos(programa.equips.get());
    const QString pastaProjeto = programa.tmp.path() + QStringLiteral("/") + modelo;
    QDir().mkpath(pastaProjeto);
    Equipamento* equipamento = programa.equips->GetEquipamentoPorArquivo(modelo + QStringLiteral(".equip"));
    ASSERT_NE(equipamento, nullptr);

    auto p = std::make_unique<ProjetoExe>(&grupo, QStringLiteral("Modulos"), QStringLiteral("módulos"),
                                          QStringLiteral("1.0"), programa.opcoes.get());
    p->SetBiblioteca(programa.bib.get());
    p->SetEquipamentos(programa.equips.get());
    p->SetModulos(programa.modulos.get());
    p->SetEquipamento(*p->Licenciar(Ato::Opcoes), modelo + QStringLiteral(".equip"));
    auto d = std::make_unique<Diagrama>(p.get(), QStringLiteral("Modulos"), QString());
    Diagrama* diagrama = d.get();
    ASSERT_TRUE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true));

    // Module ids the build counts as used: those of the IDE only are not (nor checked against
    // the model).
    std::set<std::string> esperados;
    std::map<QString, BlocoProjetoExe*> blocos;
    int y = 0;
    for (const Entrada& e : programa.Blocos()) {
        std::set<std::string> ids;
        bool roda = true;
        for (const ModuloProjeto* m : e.bloco->modulos.Itens()) {
            const ModuloInfo* info = programa.modulos->GetModulo(m->GetNome());
            if (info == nullptr || info->SomenteIDE)
                continue;
            ids.insert(m->GetNome().toStdString());
            roda = roda && equipamento->SuportaModulo(m->GetNome());
            // A point kind needs the model's list of such points; the I/O package refuses it
            // otherwise, as the user would see.
            if (const ParamModulo* tipo = m->GetParam(QStringLiteral("type"));
                m->GetNome() == QLatin1String("io__") && tipo)
                roda = roda && equipamento->GetLista(QStringLiteral("IO_") + tipo->valor.toUpper(), nullptr);
        }
        if (!roda)
            continue;
        SCOPED_TRACE(e.bloco->arquivo.toStdString());
        BlocoProjetoExe* b =
            diagrama->InserirBloco(*diagrama->GetProjeto()->Licenciar(Ato::Editar), 0, y, *e.bloco, false);
        ASSERT_NE(b, nullptr);
        y += 400;
        blocos[e.categoria + u'/' + e.bloco->nome] = b;
        esperados.insert(ids.begin(), ids.end());
    }
    colocados = blocos.size();
    for (const auto& v : kPreenchidos)
        if (auto it = blocos.find(QString::fromUtf8(v.bloco)); it != blocos.end())
            it->second->SetParamModulo(*it->second->GetProjeto()->Licenciar(Ato::Editar),
                                       QString::fromUtf8(v.modulo), QString::fromUtf8(v.nome),
                                       QString::fromUtf8(v.valor));
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas.front().texto.toStdString();

    if (paginas) {
        QWidget dono;
        for (const auto& [nome, b] : blocos) {
            LeituraEscritaModulo acesso(b, equipamento, EscritaPacote::Programa);
            for (const ModuloProjeto* m : b->GetDefModulos()->Itens()) {
                const ModuloInfo* info = programa.modulos->GetModulo(m->GetNome());
                const auto criar = info ? ExportsModulo(*info).createPropertyEditor
                                        : ExportacaoPacote<FnCreatePropertyEditor>();
                if (!info || !info->TemEditorPropriedades || !criar)
                    continue;
                SCOPED_TRACE((nome + u' ' + m->GetNome()).toStdString());
                LeituraEscritaModuloGlobais globais(p.get(), EscritaPacote::Programa, programa.modulos.get());
                std::unique_ptr<TFrameModuloGenerico> pagina(
                    criar(&acesso, &dono, info->UsaGlobais ? &globais : nullptr));
                ASSERT_NE(pagina, nullptr);
                EXPECT_TRUE(pagina->Aplicar());
                EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas.front().texto.toStdString();
                dialogos.caixas.clear();
            }
        }
    }

    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(pastaProjeto));
    grupo.GetMensagens()->Limpar();
    const bool ok = p->Compilar();
    EXPECT_EQ(Erros(*grupo.GetMensagens()).toStdString(), "");
    ASSERT_TRUE(ok);
    EXPECT_GT(QFileInfo(p->GetArquivoExe()).size(), 0);
    std::set<std::string> usados;
    for (const auto& [id, versao] : p->modulosUsados)
        usados.insert(id.toStdString());
    // A model may run a module whether or not a block uses it (a main-loop entry).
    for (const std::string& id : esperados)
        EXPECT_TRUE(usados.count(id)) << id;
    // Each module with a table had it assembled beside the program.
    for (const std::string& texto : esperados) {
        const QString id = QString::fromStdString(texto);
        const ModuloInfo* info = programa.modulos->GetModulo(id);
        if (info != nullptr && info->TemTabela) {
            EXPECT_TRUE(QFileInfo::exists(pastaProjeto + QStringLiteral("/OBJ/__") + id +
                                          QStringLiteral("_table.kyobj")))
                << id.toStdString();
        }
    }
    if (depois)
        depois(*p, *equipamento, blocos);
}

// The model that runs every module takes every module block in one program, each block's pages
// confirmed as placed.
TEST(ModulosBiblioteca, ProjetoComTodosOsBlocosCompilaAteAImagem) {
    Programa programa;
    std::size_t colocados = 0;
    CompilarModelo(programa, QStringLiteral("Vesna"), colocados, true);
    EXPECT_EQ(colocados, programa.Blocos().size());
}

// Every model builds a program with every block of the modules it lists: its descriptions carry
// what those modules read of them (services, trend log storage), and each module links.
TEST(ModulosBiblioteca, CadaModeloCompilaOsBlocosDosSeusModulos) {
    Programa programa;
    ASSERT_GT(programa.equips->Count(), 1);
    for (const Equipamento* e : programa.equips->itens) {
        const QString modelo = QFileInfo(e->arquivo).completeBaseName();
        SCOPED_TRACE(modelo.toStdString());
        std::size_t colocados = 0;
        CompilarModelo(programa, modelo, colocados);
        EXPECT_GT(colocados, 0u);
    }
}

// A stored diagram may hold a point block of a kind its controller has no points of (the project
// moved to another model): placing it is refused, and so is building it, at the block.
TEST(ModulosBiblioteca, BlocoDePontoQueOModeloNaoTemParaOBuildNoBloco) {
    DialogosRoteiro dialogos;
    Programa programa;
    ProjetoExe::Registrar();
    GrupoProjetos grupo(QStringLiteral("Pontos"), true);
    grupo.SetEquipamentos(programa.equips.get());
    const std::vector<Entrada> blocos = programa.Blocos();
    const auto saidaAnalogica = std::find_if(blocos.begin(), blocos.end(), [](const Entrada& e) {
        return std::ranges::any_of(e.bloco->modulos.Itens(), [](const ModuloProjeto* m) {
            const ParamModulo* tipo = m->GetParam(QStringLiteral("type"));
            return m->GetNome() == QLatin1String("io__") && tipo && tipo->valor == QLatin1String("ao");
        });
    });
    ASSERT_NE(saidaAnalogica, blocos.end());
    // Nuvo runs the I/O module but has no analogue outputs.
    ASSERT_NE(programa.equips->GetEquipamentoPorArquivo(QStringLiteral("Nuvo.equip")), nullptr);
    ASSERT_FALSE(programa.equips->GetEquipamentoPorArquivo(QStringLiteral("Nuvo.equip"))
                     ->GetLista(QStringLiteral("IO_AO"), nullptr));

    auto p = std::make_unique<ProjetoExe>(&grupo, QStringLiteral("Pontos"), QStringLiteral("pontos"),
                                          QStringLiteral("1.0"), programa.opcoes.get());
    p->SetBiblioteca(programa.bib.get());
    p->SetEquipamentos(programa.equips.get());
    p->SetModulos(programa.modulos.get());
    p->SetEquipamento(*p->Licenciar(Ato::Opcoes), QStringLiteral("Vesna.equip"));
    auto d = std::make_unique<Diagrama>(p.get(), QStringLiteral("Saidas"), QString());
    Diagrama* diagrama = d.get();
    ASSERT_TRUE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama), std::move(d), true));
    BlocoProjetoExe* b = diagrama->InserirBloco(*diagrama->GetProjeto()->Licenciar(Ato::Editar), 0, 0,
                                                *saidaAnalogica->bloco, false);
    ASSERT_NE(b, nullptr);
    p->SetModificado(true);
    const QString pasta = programa.tmp.path() + QStringLiteral("/Pontos");
    QDir().mkpath(pasta);
    ASSERT_TRUE(p->Salvar(pasta));
    ASSERT_TRUE(p->Compilar()) << Erros(*grupo.GetMensagens()).toStdString();

    p->SetEquipamento(*p->Licenciar(Ato::Opcoes), QStringLiteral("Nuvo.equip"));
    grupo.GetMensagens()->Limpar();
    EXPECT_FALSE(p->Compilar());
    const ListaMensagens& m = *grupo.GetMensagens();
    std::vector<Mensagem> erros;
    for (int i = 0; i < m.Quantidade(); ++i)
        if (Mensagem::Vermelho(m.GetMensagem(i).tipo))
            erros.push_back(m.GetMensagem(i));
    ASSERT_EQ(erros.size(), 1u) << Erros(m).toStdString();
    // The kind's prefix and the time, then the package's text.
    EXPECT_EQ(erros[0].tipo, tmErroCompilador);
    EXPECT_TRUE(erros[0].texto.endsWith(QStringLiteral("] Bloco não suportado pelo equipamento!")))
        << erros[0].texto.toStdString();
    EXPECT_EQ(erros[0].componente.Get(), diagrama);
    // Its line is the marker at the block.
    const std::vector<CirculoErro> marcas = diagrama->GetCirculosErro();
    ASSERT_TRUE(erros[0].linha >= 0 && erros[0].linha < static_cast<int>(marcas.size()));
    const QRectF r = b->GetGrupo()->Limites();
    EXPECT_TRUE(
        r.adjusted(-10, -10, 10, 10).contains(QPointF(marcas[erros[0].linha].x, marcas[erros[0].linha].y)));
    EXPECT_FALSE(QFileInfo::exists(p->GetArquivoExe()));
}

// A block's live data in the simulated controller's memory from the block's base, as the program
// hands it to a package: big-endian, every write kept.
class DebugNoControlador : public LeituraEscritaModuloDebugGenerica {
public:
    DebugNoControlador(sim::ControladorSimulado& c, std::uint32_t base) : c_(c), base_(base) {}
    bool forcado = false;

    void SetForcado(bool f) override { forcado = f; }
    bool LerBool(int o, bool* v) override {
        return Ler(o, 1, v, [](std::uint32_t x) { return x != 0; });
    }
    bool LerU8(int o, std::uint8_t* v) override {
        return Ler(o, 1, v, [](std::uint32_t x) { return x; });
    }
    bool LerS8(int o, std::int8_t* v) override {
        return Ler(o, 1, v, [](std::uint32_t x) { return x; });
    }
    bool LerU16(int o, std::uint16_t* v) override {
        return Ler(o, 2, v, [](std::uint32_t x) { return x; });
    }
    bool LerS16(int o, std::int16_t* v) override {
        return Ler(o, 2, v, [](std::uint32_t x) { return x; });
    }
    bool LerU32(int o, std::uint32_t* v) override {
        return Ler(o, 4, v, [](std::uint32_t x) { return x; });
    }
    bool LerS32(int o, std::int32_t* v) override {
        return Ler(o, 4, v, [](std::uint32_t x) { return x; });
    }
    bool LerFloat(int o, float* v) override {
        return Ler(o, 4, v, [](std::uint32_t x) { return std::bit_cast<float>(x); });
    }
    bool EscreverBool(int o, bool v) override { return Escrever(o, 1, v ? 1 : 0); }
    bool EscreverU8(int o, std::uint8_t v) override { return Escrever(o, 1, v); }
    bool EscreverS8(int o, std::int8_t v) override { return Escrever(o, 1, static_cast<std::uint8_t>(v)); }
    bool EscreverU16(int o, std::uint16_t v) override { return Escrever(o, 2, v); }
    bool EscreverS16(int o, std::int16_t v) override { return Escrever(o, 2, static_cast<std::uint16_t>(v)); }
    bool EscreverU32(int o, std::uint32_t v) override { return Escrever(o, 4, v); }
    bool EscreverS32(int o, std::int32_t v) override { return Escrever(o, 4, static_cast<std::uint32_t>(v)); }
    bool EscreverFloat(int o, float v) override { return Escrever(o, 4, std::bit_cast<std::uint32_t>(v)); }

private:
    template <typename T, typename F> bool Ler(int o, int n, T* v, F converter) {
        const sim::Bytes b = c_.DMEM(base_ + static_cast<std::uint32_t>(o), static_cast<std::uint32_t>(n));
        if (o < 0 || b.size() != static_cast<std::size_t>(n))
            return false;
        std::uint32_t x = 0;
        for (std::uint8_t byte : b)
            x = x << 8 | byte;
        *v = static_cast<T>(converter(x));
        return true;
    }
    bool Escrever(int o, int n, std::uint32_t v) {
        if (o < 0)
            return false;
        sim::Bytes b(static_cast<std::size_t>(n));
        for (int i = n - 1; i >= 0; --i, v >>= 8)
            b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        c_.EscreverDMEM(base_ + static_cast<std::uint32_t>(o), b);
        return true;
    }
    sim::ControladorSimulado& c_;
    std::uint32_t base_;
};

// Presses FORÇAR on the package's modal dialog with every value control set: TRUE, or 42. The
// answer holds the dialog's title, empty when none opened; `ativa` goes false once the call that
// might have shown it returned.
struct Resposta {
    QString titulo;
    bool ativa = true;
    int tentativas = 500;
};

void ResponderDialogo(const std::shared_ptr<Resposta>& r) {
    if (!r->ativa)
        return;
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr) {
        if (--r->tentativas > 0)
            QTimer::singleShot(1, [r] { ResponderDialogo(r); });
        return;
    }
    r->titulo = w->windowTitle();
    for (QRadioButton* b : w->findChildren<QRadioButton*>())
        if (b->text() == QLatin1String("TRUE"))
            b->setChecked(true);
    for (QDoubleSpinBox* e : w->findChildren<QDoubleSpinBox*>())
        e->setValue(42);
    for (QSpinBox* e : w->findChildren<QSpinBox*>())
        e->setValue(42);
    w->findChild<QPushButton*>(QStringLiteral("btnForce"))->click();
}

// The value variable each package forces, by the block's module values. A configurable analog
// value keeps its configuration after the variables, so what is forced is the copy the program
// reads.
QString VariavelForcada(const ModuloProjeto& m) {
    if (const ParamModulo* sub = m.GetParam(QStringLiteral("subtype"));
        sub && sub->valor == QLatin1String("cfg"))
        return QStringLiteral("saida");
    for (const char* nome : {"var", "var_value"})
        if (const ParamModulo* p = m.GetParam(QString::fromLatin1(nome)))
            return p->valor;
    const ParamModulo* tipo = m.GetParam(QStringLiteral("type"));
    return tipo && tipo->valor == QLatin1String("pulse") ? QStringLiteral("contagem")
                                                         : QStringLiteral("valor");
}

// The block's dialogs over the built image: see the test below.
void ConferirDialogos(Programa& programa, int& conferidos, ProjetoExe& p, Equipamento& equip,
                      const std::map<QString, BlocoProjetoExe*>& blocos) {
    QFile arquivo(p.GetArquivoExe());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    DebugExe exe;
    exe.CarregarImagem(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    for (const auto& [nome, b] : blocos) {
        const ModuloProjeto* m = nullptr;
        for (const ModuloProjeto* mp : b->GetDefModulos()->Itens()) {
            const ModuloInfo* info = programa.modulos->GetModulo(mp->GetNome());
            if (info && info->TemDebug) {
                m = mp;
                break;
            }
        }
        if (m == nullptr)
            continue;
        const auto abrir = ExportsModulo(*programa.modulos->GetModulo(m->GetNome())).createDebugForm;
        ASSERT_TRUE(abrir);
        SCOPED_TRACE((nome + u' ' + m->GetNome()).toStdString());
        const BlocoLib* lib = programa.bib->GetBlocoPorArquivo(b->GetCaminho());
        ASSERT_NE(lib, nullptr);
        const QString prefixo = lib->nome + u'_' + QString::number(b->GetId()) + u'_';
        sim::Identidade id;
        id.TamanhoDMEM = static_cast<std::uint32_t>(equip.dmem);
        sim::ControladorSimulado controlador(id);
        const sim::Bytes antes = controlador.DMEM(0, id.TamanhoDMEM);
        // A block without data (an equipment block) can have no dialog.
        const std::uint32_t base = b->GetEnderecoBase(exe);
        const bool semDados = base == 0xFFFFFFFFu;
        DebugNoControlador debug(controlador, semDados ? 0 : base);
        LeituraEscritaModulo acesso(b, &equip, EscritaPacote::Programa);
        auto resposta = std::make_shared<Resposta>();
        QTimer::singleShot(0, [resposta] { ResponderDialogo(resposta); });
        abrir(&debug, &acesso, nullptr);
        resposta->ativa = false;
        const QString titulo = resposta->titulo;
        if (titulo.isEmpty())
            continue; // a kind without a dialog (an output)
        ASSERT_FALSE(semDados) << titulo.toStdString();
        ++conferidos;
        EXPECT_TRUE(debug.forcado) << titulo.toStdString();

        // What changed lies in the block's own variables; the value and the flag are set.
        std::map<QString, std::pair<std::uint32_t, int>> vars;
        for (const VarBloco* v : lib->vars.Itens())
            if (const DebugVarExe* d = exe.GetVarDebug(prefixo + v->nome))
                vars[v->nome] = {d->endereco, TamanhoTipoVar(v->tipo_var)};
        const sim::Bytes depois = controlador.DMEM(0, id.TamanhoDMEM);
        QStringList escritas;
        bool certo = true;
        for (std::uint32_t a = 0; a < depois.size(); ++a) {
            if (antes[a] == depois[a])
                continue;
            QString dono;
            for (const auto& [v, faixa] : vars)
                if (a >= faixa.first && a < faixa.first + static_cast<std::uint32_t>(faixa.second))
                    dono = v;
            EXPECT_FALSE(dono.isEmpty()) << titulo.toStdString() << ": byte " << a - base << " fora do bloco";
            certo = certo && !dono.isEmpty();
            if (!escritas.contains(dono))
                escritas << dono;
        }
        const QString valor = VariavelForcada(*m);
        if (!vars.count(valor) || !vars.count("forcado")) {
            ADD_FAILURE() << titulo.toStdString() << ": sem " << valor.toStdString() << " ou forcado";
            continue;
        }
        const auto [endereco, tamanho] = vars[valor];
        std::uint32_t lido = 0;
        for (std::uint8_t byte : controlador.DMEM(endereco, static_cast<std::uint32_t>(tamanho)))
            lido = lido << 8 | byte;
        const VarBloco* declarada = nullptr;
        for (const VarBloco* v : lib->vars.Itens())
            if (v->nome == valor)
                declarada = v;
        const std::uint32_t esperado = declarada->tipo_var == tvBit     ? 1u
                                       : declarada->tipo_var == tvFloat ? std::bit_cast<std::uint32_t>(42.0f)
                                                                        : 42u;
        EXPECT_EQ(lido, esperado) << titulo.toStdString() << " " << valor.toStdString();
        EXPECT_EQ(controlador.DMEM(vars["forcado"].first, 1), sim::Bytes{1}) << titulo.toStdString();
        certo = certo && lido == esperado && controlador.DMEM(vars["forcado"].first, 1) == sim::Bytes{1};
        std::printf("| %s | %s | %s | %s | %s = 0x%X | %s |\n", m->GetNome().toUtf8().constData(),
                    nome.toUtf8().constData(), titulo.toUtf8().constData(),
                    escritas.join(", ").toUtf8().constData(), valor.toUtf8().constData(), lido,
                    certo ? "ok" : "FALHA");
    }
}

// Every force dialog of every package against the library blocks it serves: the project built, its
// image's addresses over the simulated controller's memory, FORÇAR pressed; the value variable
// the block declares holds the value, its "forcado" flag is set, and nothing outside the block's
// variables changed.
TEST(ModulosBiblioteca, CadaDialogoDeForcarEscreveAsVariaveisDoBloco) {
    Programa programa;
    std::size_t colocados = 0;
    int conferidos = 0;
    CompilarModelo(programa, QStringLiteral("Vesna"), colocados, false,
                   [&](ProjetoExe& p, Equipamento& e, const std::map<QString, BlocoProjetoExe*>& b) {
                       ConferirDialogos(programa, conferidos, p, e, b);
                   });
    EXPECT_GT(conferidos, 15);
}

} // namespace
