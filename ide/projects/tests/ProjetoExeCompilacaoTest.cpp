// The whole build of an equipment project: a sample project of two diagrams, a code document,
// configurations of every type, accumulators and two module packages, built from clean to image
// and the image read back by the session; the build's failures and messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>

#include <filesystem>
#include <functional>
#include <tuple>

#include <pugixml.hpp>

#include "AmbienteExe.h"
#include "AmostraTexto.h"
#include "ApoioProjetos.h"
#include "ArquivoComum.h"
#include "ArquivoXml.h"
#include "BlocosSemDesenho.h"
#include "Codigo.h"
#include "DebugExe.h"
#include "DialogosRoteiro.h"
#include "GuardaArquivos.h"
#include "Intrusos.h"
#include "ListaMensagens.h"
#include "MudarDesenho.h"
#include "RegraNomes.h"
#include "SaidasCompilacao.h"
#include "Textos.h"
#include "diagram/Grupo.h"

namespace {

using teste::AmbienteExe;
using teste::MensagemVista;

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Texto(const QStringList& linhas) {
    return (linhas.join(u'\n') + u'\n').toUtf8();
}

std::tuple<int, int, int, bool> Marca(const CirculoErro& c) {
    return {c.tamanho, c.x, c.y, c.visivel};
}

std::string Gold(const char* nome) {
    return std::string(AMOSTRAS_EXE) + '/' + nome;
}

[[maybe_unused]] std::string Atual(const char* nome) {
    return std::string(AMOSTRAS_EXE_ATUAL) + "/exe-" + nome;
}

// The nesting requests of the message panel, and the rows in between, as letters and texts.
class SaidaRegistrada : public SaidaMensagens {
public:
    SaidaRegistrada() { anterior_ = DefinirSaidaMensagens(this); }
    ~SaidaRegistrada() override { DefinirSaidaMensagens(anterior_); }
    void AddLinha(const ListaMensagens* lista, int indice) override {
        passos << QStringLiteral("+");
        if (aoAdicionar)
            aoAdicionar(lista->GetMensagem(indice).texto);
    }
    // Called with each message's text as the build adds it: what the user does meanwhile.
    std::function<void(const QString&)> aoAdicionar;
    void VoltarParaRaiz() override { passos << QStringLiteral("R"); }
    void EntrarNivel() override { passos << QStringLiteral("D"); }
    void SairNivel() override { passos << QStringLiteral("U"); }
    QStringList passos;

private:
    SaidaMensagens* anterior_;
};

class CompilacaoExe : public ::testing::Test {
protected:
    CompilacaoExe() : amb(QStringLiteral(FIXTURES_PROJETOS "/Modulos")) {
        teste::PastaProgramaTeste();
        // A model that runs no module, beside the sample's.
        AmbienteExe::Gravar(
            amb.programa + "/Equipamentos/SemModulos.equip",
            R"(<equipamento nome="SemModulos" id="1" bpl="EquipTeste" dmem="4096" pmem="65536" )"
            R"(rstack="32" dstack="64" configs="512" acumuls="64"/>)");
        amb.DefinirEquipamento("Amostra.equip", teste::LerAmostra(Gold("Amostra.equip").c_str()),
                               QStringLiteral(DRAVIK_FIXTURES_MODEL "/Equipamentos"));
        // Configurations of every type, a wired internal variable, accumulators, an init routine.
        EXPECT_TRUE(amb.DefinirBloco("Cfg",
                                     {{"e", tvS32, tvbEntrada, "0"},
                                      {"s", tvFloat, tvbInterna},
                                      {"k", tvS32, tvbParametro, "3"},
                                      {"b", tvBit, tvbConfiguracao, "1"},
                                      {"u8", tvU8, tvbConfiguracao, "200"},
                                      {"s8", tvS8, tvbConfiguracao, "-5"},
                                      {"s16", tvS16, tvbConfiguracao, "-2"},
                                      {"u16", tvU16, tvbConfiguracao, "65535"},
                                      {"u32", tvU32, tvbConfiguracao, "4000000000"},
                                      {"s32", tvS32, tvbConfiguracao, "-100000"},
                                      {"f", tvFloat, tvbConfiguracao, "1,5"},
                                      {"arr", tvArray, tvbConfiguracao, "7", 3},
                                      {"dyn", tvDynArray, tvbConfiguracao, "9", 0},
                                      {"tot", tvU32, tvbAcumulador},
                                      {"hist", tvArray, tvbAcumulador, "", 4}},
                                     true));
        // A block of the table module, with its channel.
        EXPECT_TRUE(amb.DefinirBloco("Mod", {{"x", tvFloat, tvbEntrada, "0,0"}, {"v", tvFloat, tvbInterna}},
                                     false, {{"tstm", {"version", "2", "canal", "1"}}}));
        EXPECT_TRUE(amb.DefinirBloco("Conta", {{"q", tvS32, tvbInterna}, {"n", tvU16, tvbAcumulador}}));
        EXPECT_TRUE(amb.DefinirBloco("Pino", {{"a", tvS32, tvbEntrada, "1"}, {"q", tvS32, tvbInterna}}));
        EXPECT_TRUE(amb.DefinirBloco(
            "Hex", {{"s32", tvS32, tvbConfiguracao, "0"}, {"u16", tvU16, tvbConfiguracao, "0"}}));
        // Accumulators whose first one is an array, fixed or sized per instance.
        EXPECT_TRUE(
            amb.DefinirBloco("AcArr", {{"h", tvArray, tvbAcumulador, "", 4}, {"n", tvU8, tvbAcumulador}}));
        EXPECT_TRUE(amb.DefinirBloco("AcDyn", {{"d", tvDynArray, tvbAcumulador, "", 3}}));
        amb.CarregarBiblioteca();
        amb.opcoes->SetCriarSrc(true);
        amb.opcoes->SetCriarTXT(true);
        mensagens = amb.grupo.GetMensagens();
    }

    QString F() const { return amb.pastaProjeto + u'/'; }

    // The sample: "Ar Cond" holds Cfg (its s wired to Mod's x and to the label T1) and Mod;
    // "Bombas" holds Mod fed by the label T1 and Conta; a code document "rotinas". Saved, then
    // read back from its file as the program opens it.
    std::unique_ptr<ProjetoExe> Amostra() {
        auto p = amb.NovoProjeto(QStringLiteral("Central"));
        p->SetEquipamento(*p->Licenciar(Ato::Opcoes), QStringLiteral("Amostra.equip"));
        p->SetInterface(*p->Licenciar(Ato::Opcoes), QStringLiteral("InterfaceTeste"), 5, true);
        Diagrama* ar = AmbienteExe::NovoDiagrama(p.get(), QStringLiteral("Ar Cond"));
        BlocoProjetoExe* cfg = amb.Inserir(ar, "Cfg");
        BlocoProjetoExe* mod1 = amb.Inserir(ar, "Mod", 200, 0);
        cfg->SetConfigDefault(*cfg->GetProjeto()->Licenciar(Ato::Editar), "f", "2,5");
        cfg->SetTamanhoArray(*cfg->GetProjeto()->Licenciar(Ato::Editar), "dyn", 2);
        mod1->SetParamModulo(*mod1->GetProjeto()->Licenciar(Ato::Editar), "tstm", "canal", "3");
        AmbienteExe::Ligar(cfg, "s", mod1, "x");
        AmbienteExe::Ligar(ar, cfg->GetLinkPorVar("s"), AmbienteExe::Label(ar, "T1"));
        Diagrama* bombas = AmbienteExe::NovoDiagrama(p.get(), QStringLiteral("Bombas"));
        BlocoProjetoExe* mod2 = amb.Inserir(bombas, "Mod");
        amb.Inserir(bombas, "Conta");
        mod2->SetParamModulo(*mod2->GetProjeto()->Licenciar(Ato::Editar), "tstm", "canal", "4");
        AmbienteExe::Ligar(bombas, AmbienteExe::Label(bombas, "T1"), mod2->GetLinkPorVar("x"));
        p->AtualizarLabels(*p->Licenciar(Ato::Editar), nullptr, nullptr);
        AmbienteExe::Gravar(F() + "rotinas.dvasm", "; rotinas do projeto\n");
        p->AddCodigo(*p->Licenciar(Ato::NovoCodigo),
                     std::make_unique<Codigo>(p.get(), QStringLiteral("rotinas"), F() + "rotinas.dvasm"));
        p->SetModificado(true);
        EXPECT_TRUE(p->Salvar(amb.pastaProjeto));
        return Reler(F() + "Central.dvequip");
    }

    std::unique_ptr<ProjetoExe> Reler(const QString& arquivo) {
        pugi::xml_document doc;
        EstampaArquivo lida;
        EXPECT_TRUE(CarregarXmlEstampado(arquivo, doc, lida));
        auto p = amb.NovoProjeto(QFileInfo(arquivo).completeBaseName());
        p->SetArquivo(*p->Licenciar(Ato::Editar), arquivo);
        p->MarcarLido(lida);
        EXPECT_TRUE(p->Carregar(doc));
        return p;
    }

    // A saved project of one diagram "D" holding the blocks, on the model that runs no module.
    std::unique_ptr<ProjetoExe> Simples(std::initializer_list<const char*> blocos) {
        auto p = amb.NovoProjeto(QStringLiteral("Simples"));
        p->SetEquipamento(*p->Licenciar(Ato::Opcoes), QStringLiteral("SemModulos.equip"));
        Diagrama* d = AmbienteExe::NovoDiagrama(p.get(), QStringLiteral("D"));
        for (const char* b : blocos)
            amb.Inserir(d, b);
        p->SetModificado(true);
        EXPECT_TRUE(p->Salvar(amb.pastaProjeto));
        return p;
    }

    std::vector<MensagemVista> Vistas() const { return teste::Mensagens(*mensagens); }

    // What may lie at an output's name that no build wrote: each kind, also links to the group's
    // lock and to another group's project in the folder.
    static std::vector<teste::Intruso> Alheios() {
        std::vector<teste::Intruso> v(std::begin(teste::kIntrusos), std::end(teste::kIntrusos));
        v.insert(v.end(), std::begin(teste::kIntrusosDoGrupo), std::end(teste::kIntrusosDoGrupo));
        return v;
    }
    // A rename of the project committed as the group's save commits it: the project written under
    // the new name, then what the rename left behind removed; what stayed is told in one box.
    void RenomearESalvar(ProjetoExe& p, const QString& nome) {
        ASSERT_TRUE(p.RenomearArquivo(*p.Licenciar(Ato::Renomear), nome));
        p.SetNome(*p.Licenciar(Ato::Renomear), nome);
        ASSERT_TRUE(p.Salvar(amb.pastaProjeto));
        GuardaArquivos guarda;
        p.RemoverArquivosDeixados(amb.pastaProjeto, guarda);
        guarda.Informar();
    }
    static BlocoProjetoExe* Bloco(ProjetoExe& p, const char* diagrama, int i) {
        return p.GetDiagramaPorNome(QString::fromUtf8(diagrama))->GetBloco(i);
    }

    // Whether the build wrote its success line.
    bool Sucesso() const {
        for (const MensagemVista& m : Vistas())
            if (m.tipo == tmSucesso)
                return true;
        return false;
    }

    // Every message text, for a failure's explanation.
    std::string Todas() const {
        std::string s;
        for (const MensagemVista& m : Vistas())
            s += std::to_string(m.tipo) + " " + m.texto.toStdString() + " @" + std::to_string(m.linha) + "\n";
        return s;
    }

    // The path text with the temporary folder written as "<tmp>".
    QByteArray SemTmp(QByteArray texto) const { return texto.replace(amb.tmp.path().toUtf8(), "<tmp>"); }

    DialogosRoteiro dialogos;
    AmbienteExe amb;
    ListaMensagens* mensagens = nullptr;
};

TEST_F(CompilacaoExe, SampleBuildsFromCleanToImage) {
    auto p = Amostra();
    ASSERT_EQ(p->GetNumDiagramas(), 2);
    ASSERT_EQ(p->GetNumCodigos(), 1);
    EXPECT_EQ(p->GetNomeInterface(), "InterfaceTeste");
    EXPECT_EQ(p->GetEndereco(), 5u);
    EXPECT_EQ(p->GetVersaoConfig(), 3u);
    // Leftovers no build of this program recorded (an older version's) go first, once the user
    // gave them up; the listing of the objects and the table copies outside "src" stay.
    AmbienteExe::Gravar(F() + "Central.kyexe", "velho");
    AmbienteExe::Gravar(F() + "OBJ/__velho_table.kyobj", "velho");
    {
        DialogosRoteiro dialogos;
        dialogos.respostas = {mrSim};
        p->ConfirmarSaidas();
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_TRUE(dialogos.caixas[0].texto.contains(QDir::toNativeSeparators(F() + "Central.kyexe")));
        EXPECT_TRUE(
            dialogos.caixas[0].texto.contains(QDir::toNativeSeparators(F() + "OBJ/__velho_table.kyobj")));
    }
    mensagens->Limpar();
    SaidaRegistrada saida;
    ASSERT_TRUE(p->Compilar()) << Todas();
    EXPECT_FALSE(QFile::exists(F() + "OBJ/__velho_table.kyobj"));

    const std::vector<MensagemVista> esperadas = {
        {tmTitulo, "Compilando 'Central'", -1},
        {tmInformacao, QString::fromUtf8("Inicializando módulos..."), -1},
        {tmInformacao, QString::fromUtf8("Módulo Tabela de teste"), -1},
        {tmInformacao, "Compilando diagrama 'Ar Cond'", -1},
        {tmInformacao, "Compilando diagrama 'Bombas'", -1},
        {tmInformacao, QString::fromUtf8("Compilando módulo 'Tabela de teste'"), -1},
        {tmInformacao, "Linkando", -1},
    };
    std::vector<MensagemVista> vistas = Vistas();
    ASSERT_EQ(vistas.size(), esperadas.size() + 2) << Todas();
    EXPECT_EQ(std::vector<MensagemVista>(vistas.begin(), vistas.begin() + 7), esperadas);
    EXPECT_TRUE(vistas[7].texto.contains(QString::fromUtf8("Configurações: 24")))
        << Todas(); // linker's report
    EXPECT_EQ(vistas[8], (MensagemVista{tmSucesso, "Projeto compilado com sucesso", -1}));
    // Back to the top, the title, every step nested under it, up again.
    EXPECT_EQ(saida.passos.join(""), "R+D++++++++U");

    // The generated sources, as written.
    EXPECT_TRUE(
        teste::IgualAAmostra(Texto(p->fonteMain), Gold("main.src").c_str(), Atual("main.src").c_str()));
    EXPECT_TRUE(teste::IgualAAmostra(SemTmp(Ler(F() + "OBJ/linker.src")), Gold("linker.src").c_str(),
                                     Atual("linker.src").c_str()));
    EXPECT_TRUE(teste::IgualAAmostra(Ler(F() + "src/__config_table.dvasm"),
                                     Gold("__config_table.dvasm").c_str(),
                                     Atual("__config_table.dvasm").c_str()));
    EXPECT_TRUE(teste::IgualAAmostra(Ler(F() + "src/__acumul_table.dvasm"),
                                     Gold("__acumul_table.dvasm").c_str(),
                                     Atual("__acumul_table.dvasm").c_str()));
    EXPECT_TRUE(teste::IgualAAmostra(Ler(F() + "OBJ/__tstm_table.src"), Gold("__tstm_table.src").c_str(),
                                     Atual("__tstm_table.src").c_str()));
    for (const char* f : {"OBJ/Ar Cond.kyobj", "OBJ/Bombas.kyobj", "OBJ/main.kyobj",
                          "OBJ/__config_table.kyobj", "OBJ/__acumul_table.kyobj", "OBJ/__tstm_table.kyobj",
                          "src/Ar Cond.dvasm", "src/Bombas.dvasm", "Ar Cond.txt", "Bombas.txt"})
        EXPECT_GT(QFileInfo(F() + f).size(), 0) << f;
    EXPECT_EQ(p->labelsInit, QStringList{"Ar_Cond_dgrinit"});
    EXPECT_EQ(p->labelsLoop, QStringList({"Ar_Cond_dgrloop", "Bombas_dgrloop"}));
    EXPECT_TRUE(p->tabelaConfigLigada);
    EXPECT_TRUE(p->tabelaAcumulLigada);
    // The pre-compile step wrote the module's global through the globals object.
    QString passo;
    EXPECT_TRUE(p->GetValorGlobalModulo("tstm", "passo", passo));
    EXPECT_EQ(passo, "2");
    EXPECT_EQ(Ler(F() + "rotinas.dvasm"), "; rotinas do projeto\n");

    // The image, read back by the session.
    DebugExe exe;
    const QByteArray bytes = Ler(F() + "Central.kyexe");
    ASSERT_NO_THROW(exe.CarregarImagem(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    EXPECT_EQ(bytes.left(5), "KyEXE");
    EXPECT_EQ(exe.GetHeader().versao, (std::array<std::uint8_t, 3>{'1', 0, 0}));
    EXPECT_EQ(exe.GetHeader().equipamento, 4660u);
    QStringList secoes;
    for (const HeaderSecao& s : exe.GetSecoes())
        secoes << s.nome;
    EXPECT_EQ(secoes,
              QStringList({"pmem", "dmem", "cfgeq", "modules", "debugv", "debugav", "debugap", "debugl"}));
    EXPECT_EQ(exe.GetSecao("dmem")->terceira, 50u); // the last variable, Conta_3_n, ends at 50

    // Vector table: entry at main_init, both tables, the program's length; main_loop is a label.
    const TabelaVetores& v = exe.GetTabelaVetores();
    const auto label = [&](const char* nome) {
        const DebugLabelExe* l = exe.GetLabelDebug(nome);
        return l ? l->endereco : 0xFFFFFFFFu;
    };
    EXPECT_EQ(v.palavras[1] + 32, label("main_init"));
    EXPECT_EQ(v.palavras[2] + 32, label("__config_table"));
    EXPECT_EQ(v.palavras[3] + 32, label("__acumul_table"));
    EXPECT_EQ(v.TamanhoPrograma() + 32 + 16, exe.GetSecao("pmem")->tamanho);
    EXPECT_GT(label("main_loop"), label("main_init"));
    EXPECT_LT(label("main_loop"), v.TamanhoPrograma() + 32);
    for (const char* l : {"ar_cond_dgrinit", "ar_cond_dgrloop", "bombas_dgrloop", "__module_tstm_init",
                          "__module_tstm_exec", "__module_tsex_exec", "__module_tstm_table", "cfg_exec"})
        EXPECT_NE(label(l), 0xFFFFFFFFu) << l;

    // Configuration block: version as the count, the project's bytes (the equipment's defaults).
    const HeaderSecao* cfgeq = exe.GetSecao("cfgeq");
    EXPECT_EQ(cfgeq->registros, 3u);
    ASSERT_EQ(cfgeq->tamanho, 14u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + cfgeq->offset, bytes.begin() + cfgeq->offset + 14),
              p->GetConfig());
    EXPECT_EQ(p->GetConfig()[0], 48); // version 3's defaults
    // Module versions: the blocks' 2, and 0 for the cycle module the equipment runs unasked.
    EXPECT_EQ(exe.GetModulos(), (std::map<QString, std::uint8_t>{{"tsex", 0}, {"tstm", 2}}));

    // Debug variables: every variable of every instance, at consecutive addresses by size.
    struct Var {
        const char* nome;
        std::uint32_t endereco;
        std::uint8_t tipo;
        std::uint32_t tamanho;
    };
    const std::vector<Var> vars = {
        {"cfg_0_s", 0, tvFloat, 0},     {"cfg_0_b", 4, tvBit, 0},      {"cfg_0_u8", 5, tvU8, 0},
        {"cfg_0_s8", 6, tvS8, 0},       {"cfg_0_s16", 7, tvS16, 0},    {"cfg_0_u16", 9, tvU16, 0},
        {"cfg_0_u32", 11, tvU32, 0},    {"cfg_0_s32", 15, tvS32, 0},   {"cfg_0_f", 19, tvFloat, 0},
        {"cfg_0_arr", 23, tvArray, 3},  {"cfg_0_dyn", 26, tvArray, 2}, {"cfg_0_tot", 28, tvU32, 0},
        {"cfg_0_hist", 32, tvArray, 4}, {"mod_1_v", 36, tvFloat, 0},   {"mod_2_v", 40, tvFloat, 0},
        {"conta_3_q", 44, tvS32, 0},    {"conta_3_n", 48, tvU16, 0},
    };
    ASSERT_EQ(exe.GetVarsDebug().size(), vars.size());
    for (std::size_t i = 0; i < vars.size(); ++i) {
        const DebugVarExe& d = exe.GetVarsDebug()[i];
        EXPECT_EQ(d.nome, vars[i].nome) << i;
        EXPECT_EQ(d.endereco, vars[i].endereco) << vars[i].nome;
        EXPECT_EQ(d.tipo, vars[i].tipo) << vars[i].nome;
        EXPECT_EQ(d.tamanhoArray, vars[i].tamanho) << vars[i].nome;
    }
    // The blocks' attribute uses: variables with their types, parameters, all inside the program.
    QStringList av, ap;
    for (const DebugAttrVarExe& a : exe.GetAttrVarsDebug()) {
        av << a.nome + u':' + QString::number(a.byte);
        EXPECT_LT(a.valor, v.TamanhoPrograma() + 32);
    }
    for (const DebugParamExe& a : exe.GetParamsDebug())
        ap << a.nome;
    EXPECT_EQ(av, QStringList({"s:7", "q:6", "v:7"}));
    EXPECT_EQ(ap, QStringList({"e", "k", "x"}));

    // Clean takes back what the build wrote, and only that.
    mensagens->Limpar();
    saida.passos.clear();
    ASSERT_TRUE(p->Limpar(true));
    EXPECT_EQ(Vistas(), (std::vector<MensagemVista>{{tmTitulo, "Limpando 'Central'", -1},
                                                    {tmInformacao, "Arquivos removidos", -1}}));
    EXPECT_EQ(saida.passos.join(""), "R+D+");
    QStringList restantes;
    QDirIterator it(F(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        restantes << it.next().mid(F().size());
    restantes.sort();
    EXPECT_EQ(restantes, QStringList({"Ar Cond.dvdgr", "Bombas.dvdgr", "Central.dvequip", "rotinas.dvasm"}));
}

// A build writes the side files the options asked for when it started: changed while it runs, they
// change the next build, not this one.
TEST_F(CompilacaoExe, ABuildWritesTheSideFilesItsStartingOptionsAskFor) {
    auto p = Amostra();
    const QStringList laterais = {
        F() + "src/Ar Cond.dvasm",        F() + "src/Bombas.dvasm", F() + "src/__config_table.dvasm",
        F() + "src/__acumul_table.dvasm", F() + "Ar Cond.txt",      F() + "Bombas.txt"};
    for (const bool inicio : {true, false}) {
        SCOPED_TRACE(inicio ? "on when the build starts" : "off when the build starts");
        amb.opcoes->SetCriarSrc(inicio);
        amb.opcoes->SetCriarTXT(inicio);
        SaidaRegistrada saida;
        saida.aoAdicionar = [&](const QString& texto) {
            if (texto.contains("Compilando diagrama 'Ar Cond'")) {
                amb.opcoes->SetCriarSrc(!inicio);
                amb.opcoes->SetCriarTXT(!inicio);
            }
        };
        ASSERT_TRUE(p->Compilar()) << Todas();
        EXPECT_EQ(amb.opcoes->GetCriarSrc(), !inicio) << "the option was not changed during the build";
        for (const QString& f : laterais)
            EXPECT_EQ(QFile::exists(f), inicio) << f.toStdString();
    }
}

// A step that cannot write its file fails the build with the file's name; nothing after it runs
// and no success is reported.
TEST_F(CompilacaoExe, AFailedWriteFailsTheBuildWithItsMessage) {
    struct Caso {
        const char* obstaculo; // made a folder, or a file when it ends in "!"
        TipoMensagem tipo;
        const char* arquivo; // named by the message
    };
    const std::vector<Caso> casos = {
        {"OBJ!", tmErro, "OBJ/Ar Cond.kyobj"},
        {"src!", tmErro, "src/Ar Cond.dvasm"},
        {"Bombas.txt", tmErro, "Bombas.txt"},
        {"src/__config_table.dvasm", tmErro, "src/__config_table.dvasm"},
        {"src/__acumul_table.dvasm", tmErro, "src/__acumul_table.dvasm"},
        {"OBJ/__tstm_table.src", tmErro, "OBJ/__tstm_table.src"},
        {"OBJ/linker.src", tmErro, "OBJ/linker.src"},
        {"Central.kyexe", tmErro, "Central.kyexe"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.obstaculo);
        QDir(amb.pastaProjeto).removeRecursively();
        auto p = Amostra();
        QString obstaculo = QString::fromUtf8(c.obstaculo);
        if (obstaculo.endsWith(u'!'))
            AmbienteExe::Gravar(F() + obstaculo.chopped(1), "x");
        else
            QDir().mkpath(F() + obstaculo);
        mensagens->Limpar();
        SaidaRegistrada saida;
        EXPECT_FALSE(p->Compilar());
        const std::vector<MensagemVista> v = Vistas();
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v.back().tipo, c.tipo) << Todas();
        EXPECT_TRUE(v.back().texto.contains(F() + c.arquivo)) << Todas();
        EXPECT_FALSE(Sucesso());
        EXPECT_TRUE(saida.passos.join("").endsWith("+U"));
        EXPECT_FALSE(QFileInfo(F() + "Central.kyexe").isFile());
    }
}

// The wiring checks and the equipment check all report before anything is compiled.
TEST_F(CompilacaoExe, ChecksReportTogetherAndCompileNothing) {
    auto p = Amostra();
    Diagrama* bombas = p->GetDiagramaPorNome("Bombas");
    BlocoProjetoExe* solto = amb.Inserir(bombas, "Mod", 400, 0);
    solto->SetVarDefault(*solto->GetProjeto()->Licenciar(Ato::Editar), "x", "");
    OziLinha* linha = bombas->MudarDesenho(*bombas->GetProjeto()->Licenciar(Ato::Editar))
                          ->Adicionar(std::make_unique<OziLinha>());
    linha->Ancorar(dgr::ExtremoOrigem,
                   MudarForma(bombas, Bloco(*p, "Bombas", 0)->GetLinkPorVar("v"))->GetLinkPoint());
    p->AtualizarLabels(*p->Licenciar(Ato::Editar), nullptr, nullptr);
    QFile::remove(amb.programa + "/Equipamentos/Amostra.equip");
    mensagens->Limpar();
    SaidaRegistrada saida;
    EXPECT_FALSE(p->Compilar());
    EXPECT_EQ(Vistas(),
              (std::vector<MensagemVista>{
                  {tmTitulo, "Compilando 'Central'", -1},
                  {tmErroGrafico, QString::fromUtf8("Linha desconectada."), 0},
                  {tmErroGrafico, QString::fromUtf8("Link está desconectado e não contém valor default."), 1},
                  {tmErro, QString::fromUtf8("O equipamento 'Amostra.equip' não foi encontrado no sistema."),
                   -1}}));
    EXPECT_EQ(mensagens->GetMensagem(1).componente, bombas);
    EXPECT_EQ(mensagens->GetMensagem(2).componente, bombas);
    const auto& marcas = bombas->GetCirculosErro();
    ASSERT_EQ(marcas.size(), 2u);
    const QPointF inicio = linha->Pontos().front();
    EXPECT_EQ(Marca(marcas[0]),
              Marca(CirculoErro{0, static_cast<int>(inicio.x()), static_cast<int>(inicio.y()), false}));
    const QRectF link = solto->GetLinkPorVar("x")->Limites();
    EXPECT_EQ(Marca(marcas[1]),
              Marca(CirculoErro{40, static_cast<int>(link.left()), static_cast<int>(link.top()), true}));
    EXPECT_TRUE(p->GetDiagramaPorNome("Ar Cond")->GetCirculosErro().empty());
    EXPECT_FALSE(QDir(F() + "OBJ").exists());
    EXPECT_EQ(saida.passos.join(""), "R+D+++"); // an early end: no way up
}

// The module steps: a refused pre-compile, a model that does not run the module, a package's
// errors about its blocks (and about what is no block), a table that does not assemble.
TEST_F(CompilacaoExe, ModuleStepsStopTheBuildWithTheirMessages) {
    const QString suporte = QString::fromUtf8("Módulo 'tstm' não é suportado pelo equipamento.");
    struct Caso {
        const char* nome;
        std::function<void(ProjetoExe&)> preparar;
        std::vector<MensagemVista> ultimas;
    };
    const std::vector<Caso> casos = {
        {"pre-compile refused",
         [](ProjetoExe& p) { p.SetValorGlobalModulo("tstm", "recusar", "sim"); },
         {{tmInformacao, QString::fromUtf8("Módulo Tabela de teste"), -1},
          {tmErroCompilador, QString::fromUtf8("Erro inicializando módulo Tabela de teste"), -1}}},
        {"model without the module",
         [](ProjetoExe& p) { p.SetArquivoEquipamento(*p.Licenciar(Ato::Opcoes), "SemModulos.equip"); },
         {{tmInformacao, "Compilando diagrama 'Ar Cond'", -1},
          {tmErro, suporte, -1},
          {tmInformacao, "Compilando diagrama 'Bombas'", -1},
          {tmErro, suporte, -1}}},
        {"two blocks in error",
         [](ProjetoExe& p) {
             Bloco(p, "Ar Cond", 1)
                 ->SetParamModulo(*Bloco(p, "Ar Cond", 1)->GetProjeto()->Licenciar(Ato::Editar), "tstm",
                                  "canal", "256");
             Bloco(p, "Bombas", 0)
                 ->SetParamModulo(*Bloco(p, "Bombas", 0)->GetProjeto()->Licenciar(Ato::Editar), "tstm",
                                  "canal", "x");
         },
         {{tmInformacao, QString::fromUtf8("Compilando módulo 'Tabela de teste'"), -1},
          {tmErroCompilador, QString::fromUtf8("tstm: canal inválido em Ar Cond"), 0},
          {tmErroCompilador, QString::fromUtf8("tstm: canal inválido em Bombas"), 0}}},
        {"an object that is no block",
         [](ProjetoExe& p) { p.SetValorGlobalModulo("tstm", "estranho", "sim"); },
         {{tmInformacao, QString::fromUtf8("Compilando módulo 'Tabela de teste'"), -1},
          {tmErroCompilador, "tstm: objeto estranho", 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(amb.pastaProjeto).removeRecursively();
        auto p = Amostra();
        // A build that went through first: the failed one leaves none of its tables behind.
        ASSERT_TRUE(p->Compilar()) << Todas();
        c.preparar(*p);
        mensagens->Limpar();
        EXPECT_FALSE(p->Compilar());
        std::vector<MensagemVista> v = Vistas();
        ASSERT_GE(v.size(), c.ultimas.size()) << Todas();
        const std::size_t n = c.ultimas.size();
        EXPECT_EQ(std::vector<MensagemVista>(v.end() - static_cast<std::ptrdiff_t>(n), v.end()), c.ultimas)
            << Todas();
        EXPECT_FALSE(QFile::exists(F() + "Central.kyexe"));
        // Nor the linker's list or the copy the package left of its table.
        for (const char* saida :
             {"OBJ/__tstm_table.kyobj", "OBJ/__tstm_table.src", "OBJ/tstm.txt", "OBJ/linker.src"})
            EXPECT_FALSE(QFile::exists(F() + saida)) << saida;
    }
}

// A package's error line about a block marks that block on its own diagram (centre less 8 in x)
// and names the project; a line about anything else gets no marker and no document.
TEST_F(CompilacaoExe, ModuleErrorsMarkOnlyTheProjectsBlocks) {
    auto p = Amostra();
    BlocoProjetoExe* mod2 = Bloco(*p, "Bombas", 0);
    mod2->SetParamModulo(*mod2->GetProjeto()->Licenciar(Ato::Editar), "tstm", "canal",
                         "dois"); // two lines about one block
    mensagens->Limpar();
    EXPECT_FALSE(p->Compilar());
    const int n = mensagens->Quantidade();
    ASSERT_GE(n, 2);
    for (int i = 0; i < 2; ++i) {
        const Mensagem m = mensagens->GetMensagem(n - 2 + i);
        EXPECT_EQ(m.tipo, tmErroCompilador);
        EXPECT_EQ(m.linha, i); // the marker's index
        EXPECT_EQ(m.componente, mod2->GetDono());
        EXPECT_EQ(m.projeto, p.get());
    }
    const auto& marcas = mod2->GetDono()->GetCirculosErro();
    ASSERT_EQ(marcas.size(), 2u);
    const QRectF r = mod2->GetGrupo()->Limites();
    const auto centro = Marca(CirculoErro{100, static_cast<int>((r.left() + r.right()) / 2 - 8),
                                          static_cast<int>((r.top() + r.bottom()) / 2), true});
    EXPECT_EQ(Marca(marcas[0]), centro);
    EXPECT_EQ(Marca(marcas[1]), centro);
    EXPECT_TRUE(p->GetDiagramaPorNome("Ar Cond")->GetCirculosErro().empty());

    mod2->SetParamModulo(*mod2->GetProjeto()->Licenciar(Ato::Editar), "tstm", "canal", "4");
    p->SetValorGlobalModulo("tstm", "estranho", "sim");
    mensagens->Limpar();
    EXPECT_FALSE(p->Compilar());
    const Mensagem e = mensagens->GetMensagem(mensagens->Quantidade() - 1);
    EXPECT_EQ(e.linha, 0);
    EXPECT_EQ(e.componente, nullptr);
    EXPECT_EQ(e.projeto, p.get());
    for (int i = 0; i < p->GetNumDiagramas(); ++i)
        EXPECT_TRUE(p->GetDiagrama(i)->GetCirculosErro().empty());

    // A table that does not assemble: the assembler's words, then the module's, and no object.
    p->SetValorGlobalModulo("tstm", "estranho", "");
    p->SetValorGlobalModulo("tstm", "lixo", "sim");
    AmbienteExe::Gravar(F() + "OBJ/__tstm_table.kyobj", "velho");
    {
        DialogosRoteiro dialogos; // a leftover the user gave up
        dialogos.respostas = {mrSim};
        p->ConfirmarSaidas();
    }
    mensagens->Limpar();
    EXPECT_FALSE(p->Compilar());
    const std::vector<MensagemVista> v = Vistas();
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(v[v.size() - 2].tipo, tmErroCompilador) << Todas();
    EXPECT_EQ(v.back(), (MensagemVista{tmErroCompilador, "Erro ao compilar 'Tabela de teste'", -1}));
    EXPECT_FALSE(QFile::exists(F() + "OBJ/__tstm_table.kyobj"));
}

// A value the diagram compiler refuses names the block as its drawing shows it (its instance id
// changes from one load to the next) and marks it, like the wiring checks mark theirs.
TEST_F(CompilacaoExe, ARefusedBlockValueIsNamedAsShownAndMarked) {
    auto p = Simples({"Pino", "Pino"});
    Diagrama* d = p->GetDiagramaPorNome(QStringLiteral("D"));
    BlocoProjetoExe* segundo = d->GetBloco(1);
    segundo->SetVarDefault(*segundo->GetProjeto()->Licenciar(Ato::Editar), "a", "abc");
    mensagens->Limpar();
    EXPECT_FALSE(p->Compilar());
    EXPECT_EQ(Vistas().back(),
              (MensagemVista{tmErroGrafico,
                             QString::fromUtf8("Valor 'abc' inválido para 'a' no bloco 'Pino'."), 0}))
        << Todas();
    EXPECT_EQ(mensagens->GetMensagem(mensagens->Quantidade() - 1).componente, d);
    ASSERT_EQ(d->GetCirculosErro().size(), 1u);
    const QRectF r = segundo->GetGrupo()->Limites();
    EXPECT_EQ(Marca(d->GetCirculosErro()[0]),
              Marca(CirculoErro{100, static_cast<int>((r.left() + r.right()) / 2 - 8),
                                static_cast<int>((r.top() + r.bottom()) / 2), true}));
}

// What lies at an output's name and no build wrote stays as it is; the build stops where it would
// write over it, naming it. A regular file goes only once the user gave it up (kept: said at the
// clean and where the build stops); a folder, a FIFO or a link never does, is not asked about, and
// is said once, in the one sentence that names what lies there.
TEST_F(CompilacaoExe, TheCleanRemovesOnlyWhatABuildWroteStillAsWritten) {
    const QString alvo = F() + "D.txt"; // the debug description the build writes
    const QByteArray outroGrupo = "<projeto outro/>";
    for (const teste::Intruso i : Alheios())
        for (const int resposta : {mrNao, mrSim}) {
            SCOPED_TRACE(std::string(teste::NomeIntruso(i)) + (resposta == mrSim ? " / Sim" : " / Nao"));
            QDir(amb.pastaProjeto).removeRecursively();
            QDir().mkpath(amb.pastaProjeto);
            auto p = Simples({"Pino"});
            AmbienteExe::Gravar(F() + teste::kOutroGrupo, outroGrupo);
            AmbienteExe::Gravar(F() + teste::kTravaGrupo, "trava");
            teste::Plantar(i, alvo, amb.pastaProjeto);
            DialogosRoteiro dialogos;
            dialogos.respostas = {resposta};
            p->ConfirmarSaidas();
            EXPECT_EQ(dialogos.caixas.size(), teste::Comum(i) ? 1u : 0u);
            mensagens->Limpar();
            const bool compilou = p->Compilar();
            const bool foi = teste::Comum(i) && resposta == mrSim;
            EXPECT_EQ(compilou, foi) << Todas();
            if (foi) {
                EXPECT_TRUE(QFileInfo(alvo).isFile() && !QFileInfo(alvo).isSymLink()); // the build's own now
            } else {
                EXPECT_TRUE(teste::Intacto(i, alvo, amb.pastaProjeto));
                const QString nome = QDir::toNativeSeparators(alvo);
                int mantido = 0, recusado = 0, dito = 0;
                for (const MensagemVista& m : Vistas()) {
                    mantido += m.texto == TextoF(textos::kSaidaMantida, {nome});
                    recusado += m.texto == TextoF(textos::kSaidaAlheia, {nome});
                    dito += m.texto.contains(nome);
                }
                const bool comum = teste::Comum(i);
                EXPECT_EQ(mantido, comum ? 1 : 0) << Todas();
                EXPECT_EQ(recusado, comum ? 1 : 0) << Todas();
                if (!comum) {
                    EXPECT_EQ(dito, 1) << Todas();
                    EXPECT_TRUE(Vistas().end() !=
                                std::find(Vistas().begin(), Vistas().end(),
                                          MensagemVista{
                                              tmErro, teste::NaoComumMantido(i, nome, amb.pastaProjeto), -1}))
                        << Todas();
                }
            }
            EXPECT_EQ(Ler(F() + teste::kOutroGrupo), outroGrupo);
            EXPECT_EQ(Ler(F() + teste::kTravaGrupo), QByteArray("trava"));
        }
}

// What a build wrote goes at the next clean while it is still as written; one another program
// rewrote since stays. The record lives in the user's data folder: without it, the next build
// asks about every output again.
TEST_F(CompilacaoExe, ABuildsOwnOutputsGoOnlyWhileTheyAreAsItWroteThem) {
    auto p = Simples({"Pino"});
    ASSERT_TRUE(p->Compilar()) << Todas();
    const QString objeto = F() + "OBJ/D.kyobj";
    const QByteArray escrito = Ler(objeto);
    ASSERT_FALSE(escrito.isEmpty());
    {
        DialogosRoteiro dialogos;
        p->ConfirmarSaidas();
        EXPECT_TRUE(dialogos.caixas.empty()); // all its own
    }
    ASSERT_TRUE(p->Limpar(true)) << Todas();
    for (const char* saida :
         {"Simples.kyexe", "OBJ/D.kyobj", "OBJ/main.kyobj", "OBJ/linker.src", "D.txt", "src/D.dvasm"})
        EXPECT_FALSE(QFileInfo::exists(F() + saida)) << saida;

    ASSERT_TRUE(p->Compilar()) << Todas();
    AmbienteExe::Gravar(objeto, escrito + "outro programa");
    mensagens->Limpar();
    EXPECT_FALSE(p->Compilar());
    EXPECT_EQ(Ler(objeto), escrito + "outro programa");
    EXPECT_TRUE(Vistas().end() != std::find_if(Vistas().begin(), Vistas().end(),
                                               [&](const MensagemVista& m) {
                                                   return m.texto ==
                                                          TextoF(textos::kSaidaAlheia,
                                                                 {QDir::toNativeSeparators(objeto)});
                                               }))
        << Todas();

    QFile::remove(objeto);
    ASSERT_TRUE(p->Compilar()) << Todas();
    QDir(QFileInfo(SaidasCompilacao::ArquivoRegistro(amb.pastaProjeto)).absolutePath()).removeRecursively();
    DialogosRoteiro dialogos;
    p->ConfirmarSaidas();
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_TRUE(dialogos.caixas[0].texto.contains(QDir::toNativeSeparators(objeto)));
    EXPECT_TRUE(QFileInfo::exists(objeto)); // "Não": everything stays
}

// Another program's file put at an object's or at the image's name right after the build wrote its
// own there (the object the moment the writer placed it; the image as the build says it compiled,
// before it ends): the build records what it wrote, so the next build asks before it goes; "Não"
// keeps it byte for byte and the build stops short of writing over it, saying so. A folder or a
// link lying at the image's name before the build is said in the one sentence that names it.
TEST_F(CompilacaoExe, WhatArrivesAtAnOutputRightAfterTheBuildWroteItIsNeverItsOwn) {
    // Another program's copy: the object's own bytes (as a sync client puts back), or an image of
    // its own; a file of its own either way (its inode tells it from the build's).
    static QString chegaEm;
    static QByteArray deOutro;
    static ino_t inode = 0;
    static void (*chegar)() = [] {
        if (deOutro.isEmpty())
            deOutro = Ler(chegaEm);
        TrocarPorOutro(chegaEm, deOutro);
        struct stat st {};
        ::lstat(QFile::encodeName(chegaEm).constData(), &st);
        inode = st.st_ino;
        chegaEm.clear();
    };
    const auto intacto = [](const QString& c) {
        struct stat st {};
        return Ler(c) == deOutro && ::lstat(QFile::encodeName(c).constData(), &st) == 0 && st.st_ino == inode;
    };
    const auto fim = qScopeGuard([] { arquivo::detalhe::depoisDeColocar = nullptr; });
    for (const char* alvo : {"OBJ/D.kyobj", "Simples.kyexe"}) {
        SCOPED_TRACE(alvo);
        QDir(amb.pastaProjeto).removeRecursively();
        QDir().mkpath(amb.pastaProjeto);
        auto p = Simples({"Pino"});
        chegaEm = F() + alvo;
        const bool objeto = chegaEm.endsWith(QLatin1String(".kyobj"));
        deOutro = objeto ? QByteArray() : QByteArray("KyEXE de outro programa");
        const QString caminho = chegaEm, nome = QDir::toNativeSeparators(chegaEm);
        SaidaRegistrada saida;
        if (objeto)
            arquivo::detalhe::depoisDeColocar = [](const std::filesystem::path& d) {
                if (QFile::decodeName(QByteArray::fromStdString(d.string())) == chegaEm)
                    chegar();
            };
        else
            saida.aoAdicionar = [&](const QString& texto) {
                if (!chegaEm.isEmpty() && texto.contains(::Texto(textos::kProjetoCompilado)))
                    chegar();
            };
        ASSERT_TRUE(p->Compilar()) << Todas();
        arquivo::detalhe::depoisDeColocar = nullptr;
        ASSERT_TRUE(chegaEm.isEmpty()) << "nothing arrived";
        EXPECT_TRUE(intacto(caminho));

        DialogosRoteiro dialogos;
        dialogos.respostas = {mrNao};
        p->ConfirmarSaidas();
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].texto, TextoF(textos::kSaidasAlheias, {"Simples", nome}));
        mensagens->Limpar();
        EXPECT_FALSE(p->Compilar());
        EXPECT_TRUE(intacto(caminho)) << "written over";
        EXPECT_TRUE(std::find(Vistas().begin(), Vistas().end(),
                              MensagemVista{tmErro, TextoF(textos::kSaidaAlheia, {nome}), -1}) !=
                    Vistas().end())
            << Todas();
    }

    for (const teste::Intruso i : {teste::Intruso::Pasta, teste::Intruso::LinkDispositivo}) {
        SCOPED_TRACE(teste::NomeIntruso(i));
        QDir(amb.pastaProjeto).removeRecursively();
        QDir().mkpath(amb.pastaProjeto);
        auto p = Simples({"Pino"});
        const QString imagem = F() + "Simples.kyexe";
        teste::Plantar(i, imagem, amb.pastaProjeto);
        DialogosRoteiro dialogos;
        p->ConfirmarSaidas();
        EXPECT_TRUE(dialogos.caixas.empty());
        mensagens->Limpar();
        EXPECT_FALSE(p->Compilar());
        EXPECT_TRUE(teste::Intacto(i, imagem, amb.pastaProjeto));
        const QString nome = QDir::toNativeSeparators(imagem);
        QStringList ditas;
        for (const MensagemVista& m : Vistas())
            if (m.texto.contains(nome))
                ditas << m.texto;
        EXPECT_EQ(ditas, QStringList{teste::NaoComumMantido(i, nome, amb.pastaProjeto)});
    }
}

// At the save that commits a rename, whatever no build wrote at the old image's name stays as it
// is, named in one box; the lock and another group's file stay whole.
TEST_F(CompilacaoExe, TheSaveOfARenameKeepsWhatNoBuildWroteAtTheOldImagesName) {
    const QByteArray outroGrupo = "<projeto outro/>";
    for (const teste::Intruso i : Alheios()) {
        SCOPED_TRACE(teste::NomeIntruso(i));
        QDir(amb.pastaProjeto).removeRecursively();
        QDir().mkpath(amb.pastaProjeto);
        auto p = Simples({"Pino"});
        ASSERT_TRUE(p->Compilar()) << Todas();
        AmbienteExe::Gravar(F() + teste::kOutroGrupo, outroGrupo);
        AmbienteExe::Gravar(F() + teste::kTravaGrupo, "trava");
        const QString velho = F() + "Simples.kyexe";
        ASSERT_TRUE(QFile::remove(velho));
        teste::Plantar(i, velho, amb.pastaProjeto);
        DialogosRoteiro dialogos;
        ASSERT_NO_FATAL_FAILURE(RenomearESalvar(*p, QStringLiteral("Novo")));
        EXPECT_TRUE(teste::Intacto(i, velho, amb.pastaProjeto));
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_TRUE(dialogos.caixas[0].texto.contains(QDir::toNativeSeparators(velho)));
        EXPECT_EQ(Ler(F() + teste::kOutroGrupo), outroGrupo);
        EXPECT_EQ(Ler(F() + teste::kTravaGrupo), QByteArray("trava"));
    }
}

// Once the group's save commits a rename, the image a build wrote under the old name goes; the
// project's own image, another project's and anything outside the folder stay, and so does a file
// of the old image's name that no build wrote, said in one box.
TEST_F(CompilacaoExe, TheImageOfTheOldNameGoesAfterARename) {
    auto p = Simples({"Pino"});
    ASSERT_TRUE(p->Compilar()) << Todas();
    ASSERT_TRUE(QFile::exists(F() + "Simples.kyexe"));
    AmbienteExe::Gravar(F() + "Outro.kyexe", "outro");
    AmbienteExe::Gravar(amb.tmp.path() + "/Fora.kyexe", "fora");
    AmbienteExe::Gravar(F() + "Novo.kyexe", "novo");
    DialogosRoteiro dialogos;
    ASSERT_NO_FATAL_FAILURE(RenomearESalvar(*p, QStringLiteral("Novo")));
    EXPECT_FALSE(QFile::exists(F() + "Simples.kyexe"));
    EXPECT_FALSE(QFile::exists(F() + "Simples.dvequip"));
    for (const QString& fica : {F() + "Novo.kyexe", F() + "Outro.kyexe", amb.tmp.path() + "/Fora.kyexe"})
        EXPECT_TRUE(QFile::exists(fica)) << fica.toStdString();
    EXPECT_TRUE(dialogos.caixas.empty());

    ASSERT_NO_FATAL_FAILURE(RenomearESalvar(*p, QStringLiteral("Terceiro")));
    EXPECT_EQ(Ler(F() + "Novo.kyexe"), QByteArray("novo"));
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_TRUE(dialogos.caixas[0].texto.contains(QDir::toNativeSeparators(F() + "Novo.kyexe")));
}

// The main program names a used module whose package is not loaded, and stops.
TEST_F(CompilacaoExe, MainProgramStopsAtAModuleWithoutPackage) {
    auto p = Amostra();
    p->modulosUsados = {{"tstm", 2}, {"zzzz", 1}};
    mensagens->Limpar();
    EXPECT_FALSE(p->GerarMain());
    EXPECT_EQ(Vistas(),
              (std::vector<MensagemVista>{{tmErro, QString::fromUtf8("Módulo 'zzzz' não encontrado."), -1}}));
    EXPECT_FALSE(QFile::exists(F() + "OBJ/main.kyobj"));
}

// A module the blocks use whose package is gone from "Modulos": the diagrams still name it, and the
// main program stops the build there.
TEST_F(CompilacaoExe, AModuleWhosePackageIsGoneStopsTheBuild) {
    auto p = Amostra();
    for (const QString& n : QDir(amb.programa + "/Modulos").entryList({"*ModuloTabelaTeste*"}, QDir::Files))
        ASSERT_TRUE(QFile::remove(amb.programa + "/Modulos/" + n));
    ListaGlobalBPLs semPacote(amb.programa + "/Modulos");
    semPacote.Carregar();
    ASSERT_FALSE(semPacote.GetModulo("tstm"));
    ASSERT_TRUE(semPacote.GetModulo("tsex"));
    p->SetModulos(&semPacote);
    mensagens->Limpar();
    EXPECT_FALSE(p->Compilar());
    const std::vector<MensagemVista> v = Vistas();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back(), (MensagemVista{tmErro, QString::fromUtf8("Módulo 'tstm' não encontrado."), -1}))
        << Todas();
    EXPECT_EQ(p->modulosUsados.count("tstm"), 1u);
    EXPECT_FALSE(QFile::exists(F() + "OBJ/main.kyobj"));
    EXPECT_FALSE(QFile::exists(F() + "Central.kyexe"));
}

// Integer configurations in every spelling the block property dialog stores build as their
// values; a value beyond its type stops the build naming it.
TEST_F(CompilacaoExe, ConfigurationValuesBuildInEverySpellingTheDialogStores) {
    struct Caso {
        const char* s32;
        const char* u16;
        const char* dados; // null: refused, naming the configuration
        const char* refusada = "";
    };
    const Caso casos[] = {
        {"16", "1", ".db 0,0,0,16,0,1"},
        {"0x10", "$FF", ".db 0,0,0,16,0,255"},
        {"$10", "0XFFFF", ".db 0,0,0,16,255,255"},
        {"-0x10", "+7", ".db 255,255,255,240,0,7"},
        {"0xFFFFFFFF", "0", ".db 255,255,255,255,0,0"}, // a hex S32 names the bit pattern
        {"-2147483648", "0", ".db 128,0,0,0,0,0"},
        {"0", "$10000", nullptr, "u16"},
        {"0", "-1", nullptr, "u16"},
        {"0x", "0", nullptr, "s32"},
        {"2147483648", "0", nullptr, "s32"},
    };
    auto p = Simples({"Hex"});
    BlocoProjetoExe* b = Bloco(*p, "D", 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.s32) + " " + c.u16);
        b->SetConfigDefault(*b->GetProjeto()->Licenciar(Ato::Editar), "s32", QString::fromLatin1(c.s32));
        b->SetConfigDefault(*b->GetProjeto()->Licenciar(Ato::Editar), "u16", QString::fromLatin1(c.u16));
        mensagens->Limpar();
        if (c.dados) {
            ASSERT_TRUE(p->Compilar()) << Todas();
            ASSERT_FALSE(p->fonteConfig.isEmpty());
            EXPECT_EQ(p->fonteConfig.back(), QString::fromLatin1(c.dados));
            continue;
        }
        EXPECT_FALSE(p->Compilar());
        ASSERT_FALSE(Vistas().empty());
        EXPECT_EQ(Vistas().back(),
                  (MensagemVista{tmErro, TextoF(textos::kErroTabelaConfiguracoes, {c.refusada, "Hex"}), -1}));
    }
}

// A block whose first accumulator is an array imports it with its size: the definition's for an
// Array, the instance's for a DynArray.
TEST_F(CompilacaoExe, AccumulatorArraysAreImportedWithTheirSize) {
    auto p = Simples({"AcArr", "AcDyn"});
    Bloco(*p, "D", 1)->SetTamanhoArray(*Bloco(*p, "D", 1)->GetProjeto()->Licenciar(Ato::Editar), "d", 5);
    mensagens->Limpar();
    ASSERT_TRUE(p->Compilar()) << Todas();
    EXPECT_EQ(p->fonteAcumuladores,
              QStringList({".import var AcArr_0_h Array(4)", ".import var AcDyn_1_d Array(5)",
                           ".export label __acumul_table", "__acumul_table:", ".dd 2", ".dd &AcArr_0_h",
                           ".db 5", ".dd &AcDyn_1_d", ".db 5"}));
    EXPECT_TRUE(QFile::exists(F() + "Simples.kyexe"));
}

// A duplicate takes the first "<name> Copia <n>" the naming rule and the build take, free in the
// group. It is a new document: nothing is written before a save, which writes it under its name.
TEST_F(CompilacaoExe, ADuplicateIsNamedAsTheBuildTakesAndWrittenOnlyBySave) {
    auto p = Amostra();
    Diagrama* bombas = p->GetDiagramaPorNome("Bombas");
    ASSERT_TRUE(p->AddDiagrama(*p->Licenciar(Ato::NovoDiagrama),
                               std::make_unique<Diagrama>(p.get(), "Bombas_Copia_1", QString()), true));
    Diagrama* copia = p->DuplicarDiagrama(bombas);
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(copia->GetNome(), "Bombas Copia 2");
    EXPECT_EQ(RecusaNomeDocumento(TipoNome::Diagrama, p.get(), copia->GetNome(), copia), QString());
    EXPECT_EQ(copia->GetNumBlocos(), 2);
    EXPECT_TRUE(copia->GetArquivo().isEmpty());
    EXPECT_EQ(QDir(amb.pastaProjeto).entryList({"*Copia*"}, QDir::Files), QStringList());
    ASSERT_TRUE(copia->Salvar(amb.pastaProjeto));
    EXPECT_EQ(copia->GetArquivo(), F() + "Bombas Copia 2.dvdgr");

    // The source is gone: no copy, one box.
    QFile::remove(F() + "Bombas.dvdgr");
    dialogos.caixas.clear();
    const int antes = p->GetNumDiagramas();
    EXPECT_EQ(p->DuplicarDiagrama(bombas), nullptr);
    EXPECT_EQ(dialogos.caixas,
              (std::vector<DialogosRoteiro::Caixa>{
                  {TipoDialogo::Erro, TextoF(textos::kErroCopiarArquivo, {F() + "Bombas.dvdgr"})}}));
    EXPECT_EQ(p->GetNumDiagramas(), antes);
}

// Without configurations, accumulators and modules: no table is made or linked, the linker is
// told 0 bytes of each, and main_init calls nothing and falls through to main_loop.
TEST_F(CompilacaoExe, ProjectWithoutTablesLinksNone) {
    auto p = amb.NovoProjeto(QStringLiteral("Simples"));
    p->SetEquipamento(*p->Licenciar(Ato::Opcoes), QStringLiteral("SemModulos.equip"));
    amb.Inserir(AmbienteExe::NovoDiagrama(p.get(), QStringLiteral("D")), "Pino");
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(amb.pastaProjeto));
    mensagens->Limpar();
    ASSERT_TRUE(p->Compilar()) << Todas();
    EXPECT_FALSE(p->Instalar());
    EXPECT_EQ(p->fonteMain, QStringList({".export label main_init", ".import label D_dgrloop",
                                         "main_init:", "main_loop:", "call D_dgrloop", "jump main_loop"}));
    EXPECT_FALSE(p->tabelaConfigLigada);
    EXPECT_FALSE(p->tabelaAcumulLigada);
    EXPECT_TRUE(p->modulosUsados.empty());
    EXPECT_EQ(
        SemTmp(Ler(F() + "OBJ/linker.src")),
        "<tmp>/programa/Biblioteca/A/Pino.kyobj\n<tmp>/projeto/OBJ/D.kyobj\n<tmp>/projeto/OBJ/main.kyobj\n");
    EXPECT_EQ(QDir(F() + "OBJ").entryList({"*_table*"}), QStringList());
    const std::vector<MensagemVista> v = Vistas();
    ASSERT_GE(v.size(), 2u);
    EXPECT_TRUE(v[v.size() - 2].texto.contains(QString::fromUtf8("Configurações: 0 "))) << Todas();
    EXPECT_TRUE(v[v.size() - 2].texto.contains(QString::fromUtf8("Acumuladores: 0 "))) << Todas();

    DebugExe exe;
    const QByteArray bytes = Ler(F() + "Simples.kyexe");
    ASSERT_NO_THROW(exe.CarregarImagem(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    EXPECT_EQ(exe.GetTabelaVetores().palavras[2], 0xFFFFFFFFu);
    EXPECT_EQ(exe.GetTabelaVetores().palavras[3], 0xFFFFFFFFu);
    EXPECT_TRUE(exe.GetModulos().empty());
    EXPECT_EQ(exe.GetHeader().equipamento, 1u);
}

// A stored configuration text that does not hold the size it announces is made whole at the
// model's size over the model's defaults, and the group's messages say so once.
TEST_F(CompilacaoExe, StoredConfigurationSizeMismatchIsReported) {
    AmbienteExe::Gravar(F() + "Cfg.dvequip",
                        R"(<?xml version="1.0"?><projeto tipo="exe" equipamento="Amostra.equip">)"
                        R"(<exe><config_equip versao="3" tamanho="4000000000" config="0102"/>)"
                        R"(</exe></projeto>)");
    mensagens->Limpar();
    auto p = Reler(F() + "Cfg.dvequip");
    EXPECT_EQ(p->GetConfig(), (std::vector<std::uint8_t>{1, 2, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
                                                         0x3A, 0x3B, 0x3C, 0xBE}));
    EXPECT_TRUE(p->GetModificado());
    EXPECT_EQ(Vistas(), (std::vector<MensagemVista>{
                            {tmErro, TextoF(textos::kTamanhoConfigAjustado, {"Cfg", "2", "14"}), -1}}));
}

// A diagram that does not assemble stops the walk: the one before keeps its object, its own is
// gone, the one after is not compiled, and the assembler's own messages say why.
TEST_F(CompilacaoExe, AnAssemblerErrorStopsAtItsDiagram) {
    auto p = amb.NovoProjeto(QStringLiteral("Tres"));
    p->SetEquipamento(*p->Licenciar(Ato::Opcoes), QStringLiteral("SemModulos.equip"));
    for (const char* nome : {"A1", "A2", "A3"})
        amb.Inserir(AmbienteExe::NovoDiagrama(p.get(), nome), "Pino");
    // Two instances of one id declare the same variable twice.
    Diagrama* a2 = p->GetDiagramaPorNome("A2");
    BlocosSemDesenho::SetId(*amb.Inserir(a2, "Pino"), a2->GetBloco(0)->GetId());
    p->SetModificado(true);
    ASSERT_TRUE(p->Salvar(amb.pastaProjeto));
    mensagens->Limpar();
    EXPECT_FALSE(p->Compilar());
    std::vector<MensagemVista> v = Vistas();
    ASSERT_GE(v.size(), 5u);
    EXPECT_EQ(v[3], (MensagemVista{tmInformacao, "Compilando diagrama 'A1'", -1}));
    EXPECT_EQ(v[4], (MensagemVista{tmInformacao, "Compilando diagrama 'A2'", -1}));
    for (std::size_t i = 5; i < v.size(); ++i)
        EXPECT_EQ(v[i].tipo, tmErroCompilador) << Todas();
    EXPECT_GT(v.size(), 5u);
    EXPECT_TRUE(QFile::exists(F() + "OBJ/A1.kyobj"));
    EXPECT_FALSE(QFile::exists(F() + "OBJ/A2.kyobj"));
    EXPECT_FALSE(QFile::exists(F() + "OBJ/A3.kyobj"));
    EXPECT_FALSE(QFile::exists(F() + "OBJ/main.kyobj"));
}

} // namespace
