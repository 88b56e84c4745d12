// The controller-side module objects: a program that calls a module's entry links with the
// module's object from dist/Modulos and, for a module with a table, the table the package wrote.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BlocoFalso.h"
#include "Linker.h"
#include "ModuloPANC.h"
#include "ModuloTEV0.h"
#include "MontadorTeste.h"
#include "PacoteTeste.h"

namespace {

// Gathers the linker's messages, one per line, so that a failed expectation can print the reason.
// Type, component and project are dropped because only the text is shown.
class Mensagens : public ListaMensagensGenerica {
public:
    void AddMensagem(TipoMensagem, const std::string& texto, int, ComponenteProjeto*, Projeto*) override {
        todas += texto + "\n";
    }
    std::string todas;
};

// Assembles the lines into <pasta>/<nome>.kyobj; empty on failure.
std::string Objeto(const QTemporaryDir& pasta, const QString& nome, const QStringList& linhas) {
    const auto r = kit::MontarTabela(linhas);
    // A non-fatal expectation, since gtest's ASSERT macros need a function returning void. The
    // failure is recorded, the empty path goes back and the case carries on.
    EXPECT_TRUE(r.ok) << nome.toStdString() << "\n" << r.mensagens.join('\n').toStdString();
    const QString caminho = pasta.filePath(nome + ".kyobj");
    QFile f(caminho);
    if (!r.ok || !f.open(QIODevice::WriteOnly))
        return {};
    f.write(reinterpret_cast<const char*>(r.imagem.data()), static_cast<qint64>(r.imagem.size()));
    return caminho.toStdString();
}

} // namespace

// Each case assembles a small main, adds the diagram and table objects when the module has a
// table, adds the module's own object, then links and saves. A failed ASSERT ends the whole test,
// so later cases do not run.
TEST(ObjetosModulos, ProgramsCallingModuleEntriesLink) {
    struct Caso {
        const char* id;
        const char* entrada;
        // The block variable the table names, and its type; null: no table.
        const char* variavel;
        const char* tipo;
    };
    const Caso casos[] = {
        {"panc", "__module_panc_init", "PANICO_1_VALOR", "float"},
        {"tev0", "__module_tev0_init", "TEV_1_SETP", "float"},
        {"tlog", "__module_tlog_init", nullptr, nullptr},
        {"exp0", "__module_exp0_init", nullptr, nullptr},
        {"grrt", "__module_grrt_exec", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString entrada = QString::fromLatin1(c.entrada);
        std::vector<std::string> objetos;
        // The import plus the call leave a reference that only the module's object can satisfy.
        // main_init and main_loop are exported for the linker to find.
        objetos.push_back(
            Objeto(pasta, "main",
                   {".import label " + entrada, ".export label main_init", "main_init:", "call " + entrada,
                    "ret", ".export label main_loop", "main_loop:", "jump main_loop"}));
        if (c.variavel != nullptr) {
            // The table refers to the block's variable by name, so another object has to define
            // and export it. The name follows from the fake block below: TEV, number 1 and SETP
            // give TEV_1_SETP.
            objetos.push_back(Objeto(pasta, "diagrama",
                                     {QStringLiteral(".var ") + c.variavel + " " + c.tipo,
                                      QStringLiteral(".export var ") + c.variavel}));
            ListaBlocosModulo blocos;
            QStringList tabela;
            ListaErrosModulo erros;
            // Only two cases carry a table. A new one with a variable needs its own branch here,
            // or it is compiled by tev0.
            if (QLatin1String(c.id) == QLatin1String("panc")) {
                auto* b = new kit::BlocoFalso("PANICO", 1);
                b->Padrao("panc", "var", "VALOR").Variavel("VALOR");
                b->ValorModulo("panc", "location", "Sala").ValorModulo("panc", "message", "Falha");
                blocos.Add(b);
                ASSERT_TRUE(panico::Compilar(blocos, tabela, erros));
            } else {
                auto* b = new kit::BlocoFalso("TEV", 1);
                b->Variavel("SETP");
                blocos.Add(b);
                ASSERT_TRUE(tev0::Compilar(blocos, tabela, erros));
            }
            objetos.push_back(Objeto(pasta, QStringLiteral("__") + c.id + "_table", tabela));
        }
        // Pushed last because the next check looks at back(). That check reports an absent file by
        // itself instead of as a link failure.
        objetos.push_back(teste::PastaDist() + "/Modulos/" + c.id + ".kyobj");
        ASSERT_TRUE(QFile::exists(QString::fromStdString(objetos.back())));

        ProjetoLinker projeto;
        EquipamentoLinker equipamento;
        equipamento.pmem = 0x10000;
        equipamento.dmem = 0x10000;
        equipamento.configs = 16;
        equipamento.acumuls = 16;
        Mensagens mensagens;
        Linker linker(&projeto, &objetos, &equipamento, pasta.filePath("LIBs").toStdString(), &mensagens);
        EXPECT_TRUE(linker.Linkar()) << mensagens.todas;
        EXPECT_TRUE(linker.SalvarExe(pasta.filePath("programa.kyexe").toStdString())) << mensagens.todas;
    }
}
