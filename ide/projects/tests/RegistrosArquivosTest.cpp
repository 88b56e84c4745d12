// What the group records of each file its open read, taken from the read: another program's file put
// there right after (a sync client, a version-control update) is asked about at the next save, and
// "Não" leaves it byte for byte; a diagram so replaced and then renamed keeps that file. And what a
// save leaves when the user keeps another program's project file: every later save and the next
// open keep each file that a file on disk names.
#include <cstdio>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ApoioProjetos.h"
#include "Codigo.h"
#include "DiagramasTeste.h"
#include "Equipamento.h"
#include "EstampaArquivo.h"
#include "GrupoProjetos.h"
#include "ListaGlobalEquips.h"
#include "ProjetoExe.h"
#include "Textos.h"

namespace registros {
namespace {

// Another program's copy of a file, put at its name by a rename, once, where the read is followed.
QString chegaEm;
QByteArray chegada;
void Chegar(const QString& lido) {
    if (chegaEm.isEmpty() || QDir::cleanPath(lido) != chegaEm)
        return;
    chegaEm.clear();
    TrocarPorOutro(lido, chegada);
}

// A group "G" saved in a folder of its own: the equipment project E (the real one) with the diagram
// Temperatura and the code C.
class Registros : public ::testing::Test {
protected:
    Registros() {
        // The open checks the equipment in the program's registry.
        EscreverArquivo(teste::PastaProgramaTeste() + "/Equipamentos/t.equip", DiagramasTeste::kEquipamento);
        ListaGlobalEquips::Destruir();
        equips = t.Equipamentos();
        t.Carregar();
        pasta = t.tmp.path() + "/G";
        QDir().mkpath(pasta);
        GrupoProjetos::DefinirCriadorProjetoExe(
            [this](GrupoProjetos* g, const QString& nome, const QString& d, const QString& v) {
                auto p = std::make_unique<ProjetoExe>(g, nome, d, v, t.opcoes.get());
                p->SetBiblioteca(t.bib.get());
                p->SetEquipamentos(equips.get());
                p->SetModulos(&t.modulos);
                return std::unique_ptr<Projeto>(std::move(p));
            });
        GrupoProjetos g(QStringLiteral("G"), true);
        auto e = std::make_unique<ProjetoExe>(&g, "E", "", "", t.opcoes.get());
        e->SetBiblioteca(t.bib.get());
        e->SetEquipamentos(equips.get());
        e->SetModulos(&t.modulos);
        e->SetArquivoEquipamento(*e->Licenciar(Ato::Opcoes), "t.equip");
        auto d = std::make_unique<Diagrama>(e.get(), "Temperatura", QString());
        Diagrama* x = d.get();
        EXPECT_TRUE(e->AddDiagrama(*e->Licenciar(Ato::NovoDiagrama), std::move(d), true));
        x->MudarDesenho(*e->Licenciar(Ato::Editar))
            ->Adicionar(std::make_unique<dgr::BlocoTexto>())
            ->SetTextoCelula(0, "Temperatura");
        x->SetModificado(true);
        EXPECT_TRUE(
            e->AddCodigo(*e->Licenciar(Ato::NovoCodigo), std::make_unique<Codigo>(e.get(), "C", QString())));
        e->GetCodigo(0)->SetLinhas(*e->Licenciar(Ato::Editar), {"; C"});
        e->GetCodigo(0)->SetModificado(true);
        e->SetModificado(true);
        g.AddProjeto(*g.Licenciar(Ato::NovoProjeto, nullptr), e.release());
        t.dialogos.pasta = [this](const QString&) { return pasta; };
        EXPECT_TRUE(g.Salvar(false));
        t.dialogos.pasta = nullptr;
        for (const QString& f : QDir(pasta).entryList(QDir::Files))
            if (!f.contains(QLatin1String(".lock"))) // held by the group that saved
                salvos[f] = LerArquivo(pasta + '/' + f);
    }
    ~Registros() override {
        GrupoProjetos::DefinirCriadorProjetoExe(nullptr);
        DefinirDepoisDeLer(nullptr);
    }

    // The group as saved, opened (`chegando`: another program's copy of that file put there right
    // after the open read it).
    std::unique_ptr<GrupoProjetos> Abrir(const QString& chegando = {}) {
        QDir(pasta).removeRecursively();
        for (const auto& [f, bytes] : salvos)
            EscreverArquivo(pasta + '/' + f, bytes);
        return Reabrir(chegando);
    }
    std::unique_ptr<GrupoProjetos> Reabrir(const QString& chegando = {}) {
        chegaEm = chegando.isEmpty() ? QString() : pasta + '/' + chegando;
        chegada = chegando.isEmpty() ? QByteArray() : salvos.at(chegando) + "<!-- de outro programa -->\n";
        DefinirDepoisDeLer(Chegar);
        auto g = GrupoProjetos::Abrir(pasta + "/G.dvgrupo");
        DefinirDepoisDeLer(nullptr);
        EXPECT_TRUE(g) << (t.dialogos.caixas.empty() ? std::string()
                                                     : t.dialogos.caixas.back().texto.toStdString());
        EXPECT_TRUE(chegaEm.isEmpty()) << "nothing arrived";
        if (g)
            g->SetEquipamentos(equips.get());
        return g;
    }
    QStringList Erros() const {
        QStringList r;
        for (const auto& c : t.dialogos.caixas)
            if (c.tipo == TipoDialogo::Erro)
                r << c.texto;
        return r;
    }

    DiagramasTeste t;
    std::unique_ptr<ListaGlobalEquips> equips;
    QString pasta;
    std::map<QString, QByteArray> salvos;
};

// Every file the open reads, each replaced by another program right after its read: the next save
// that would write it asks first; "Não" leaves that program's file as it came, and the save stops.
// With nothing arriving, the same save asks nothing.
TEST_F(Registros, AFileReplacedRightAfterTheOpenReadItIsAskedAboutAtTheNextSave) {
    struct Caso {
        const char* arquivo;
        std::function<void(GrupoProjetos&)> editar;
    };
    const auto projeto = [](GrupoProjetos& g) { return static_cast<ProjetoExe*>(g.GetProjetoPorNome("E")); };
    const Caso casos[] = {
        {"G.dvgrupo", [](GrupoProjetos& g) { g.SetModificado(true); }},
        {"E.dvequip", [&](GrupoProjetos& g) { projeto(g)->SetModificado(true); }},
        {"Temperatura.dvdgr", [&](GrupoProjetos& g) { projeto(g)->GetDiagrama(0)->SetModificado(true); }},
        {"C.dvasm",
         [&](GrupoProjetos& g) {
             Codigo* c = projeto(g)->GetCodigo(0);
             c->SetLinhas(*c->GetProjeto()->Licenciar(Ato::Editar), {"; editado"});
             c->SetModificado(true);
         }},
    };
    for (const Caso& c : casos)
        for (const bool chega : {true, false}) {
            SCOPED_TRACE(std::string(c.arquivo) +
                         (chega ? ", replaced after its read" : ", nothing arrives"));
            const QString alvo = pasta + '/' + c.arquivo;
            t.dialogos.caixas.clear();
            auto g = Abrir(chega ? c.arquivo : QString());
            ASSERT_TRUE(g);
            ASSERT_TRUE(t.dialogos.caixas.empty()) << t.dialogos.caixas[0].texto.toStdString();
            c.editar(*g);
            t.dialogos.respostas = {mrNao};
            EXPECT_EQ(g->Salvar(false), !chega);
            t.dialogos.respostas.clear();
            if (!chega) {
                EXPECT_TRUE(t.dialogos.caixas.empty()) << t.dialogos.caixas[0].texto.toStdString();
                continue;
            }
            ASSERT_FALSE(t.dialogos.caixas.empty());
            EXPECT_EQ(t.dialogos.caixas[0],
                      (DialogosRoteiro::Caixa{TipoDialogo::Confirmacao,
                                              TextoF(textos::kArquivoAlteradoNoDisco, {alvo})}));
            EXPECT_EQ(LerArquivo(alvo), chegada) << "overwritten";
        }
}

// A diagram replaced by another program right after the open read it, then renamed and saved: the
// new file is written, and the old one, which is no longer what this program read, stays byte for
// byte, said once; the group opens again whole under the new name.
TEST_F(Registros, ADiagramReplacedAfterItsReadThenRenamedKeepsTheOtherProgramsFile) {
    auto g = Abrir("Temperatura.dvdgr");
    ASSERT_TRUE(g);
    auto* e = static_cast<ProjetoExe*>(g->GetProjetoPorNome("E"));
    ASSERT_TRUE(g->RenomearDiagrama(e, e->GetDiagrama(0), "Temp2"));
    t.dialogos.caixas.clear();
    ASSERT_TRUE(g->Salvar(false));
    EXPECT_EQ(t.dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                     {TipoDialogo::Informacao,
                                      TextoF(textos::kArquivosMantidos, {pasta + "/Temperatura.dvdgr"})}}));
    EXPECT_EQ(LerArquivo(pasta + "/Temperatura.dvdgr"), chegada);
    EXPECT_TRUE(QFileInfo(pasta + "/Temp2.dvdgr").isFile());
    g.reset();
    t.dialogos.caixas.clear();
    g = Reabrir();
    ASSERT_TRUE(g);
    EXPECT_TRUE(t.dialogos.caixas.empty()) << t.dialogos.caixas[0].texto.toStdString();
    ASSERT_NE(g->GetProjetoPorNome("E")->GetDiagramaPorNome("Temp2"), nullptr);
    EXPECT_TRUE(g->GetProjetoPorNome("E")->GetDiagramaPorNome("Temp2")->GetCarregado());
}

// Temperatura renamed Temp2, then the project file rewritten by another program (still naming
// Temperatura): "Não" at the save keeps that file, and neither the next saves (each answered "Não")
// nor the next open take Temperatura back, which that file names; the group opens whole. Answered
// "Sim" at the second save, the project file names Temp2 and only then does Temperatura go.
TEST_F(Registros, AProjectFileTheUserKeptStillHasEveryFileItNames) {
    for (const bool depoisSim : {false, true}) {
        SCOPED_TRACE(depoisSim ? "then Sim" : "Não, Não, then closed");
        auto g = Abrir();
        ASSERT_TRUE(g);
        auto* e = static_cast<ProjetoExe*>(g->GetProjetoPorNome("E"));
        ASSERT_TRUE(g->RenomearDiagrama(e, e->GetDiagrama(0), "Temp2"));
        const QString projeto = pasta + "/E.dvequip", velho = pasta + "/Temperatura.dvdgr";
        const QByteArray deOutro = salvos.at("E.dvequip") + "<!-- de outro programa -->\n";
        chegaEm = projeto;
        chegada = deOutro;
        Chegar(projeto);
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            const bool sim = depoisSim && vez == 1;
            t.dialogos.caixas.clear();
            t.dialogos.respostas = {sim ? mrSim : mrNao};
            EXPECT_EQ(g->Salvar(false), sim);
            t.dialogos.respostas.clear();
            ASSERT_FALSE(t.dialogos.caixas.empty());
            EXPECT_EQ(t.dialogos.caixas[0],
                      (DialogosRoteiro::Caixa{TipoDialogo::Confirmacao,
                                              TextoF(textos::kArquivoAlteradoNoDisco, {projeto})}));
            EXPECT_EQ(QFileInfo(velho).isFile(), !sim) << "taken back while a file on disk names it";
            if (!sim) {
                EXPECT_EQ(LerArquivo(projeto), deOutro);
            }
        }
        EXPECT_TRUE(QFileInfo(pasta + "/Temp2.dvdgr").isFile());
        g.reset();
        t.dialogos.caixas.clear();
        g = Reabrir();
        ASSERT_TRUE(g);
        EXPECT_TRUE(Erros().isEmpty()) << Erros().join(u'\n').toStdString();
        EXPECT_TRUE(g->GetProjetosNaoAbertos().empty());
        Projeto* reaberto = g->GetProjetoPorNome("E");
        ASSERT_NE(reaberto, nullptr);
        ASSERT_EQ(reaberto->GetNumDiagramas(), 1);
        EXPECT_EQ(reaberto->GetDiagrama(0)->GetNome(), depoisSim ? "Temp2" : "Temperatura");
        EXPECT_TRUE(reaberto->GetDiagrama(0)->GetCarregado());
        g.reset();
    }
}

} // namespace
} // namespace registros
