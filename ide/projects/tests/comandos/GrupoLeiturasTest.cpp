// Live values while debugging: the read lists of the open diagrams (a label's source on another
// diagram included), the value texts, a window closed during the session, and the forced flags.

#include "ApoioComandos.h"
#include "DiagramasTeste.h"
#include "ListaLabels.h"
#include "ListaVarsLeitura.h"
#include "VarVariant.h"

#include <QLocale>

#include <gmock/gmock.h>

using namespace teste;

namespace {

// A real written with a comma as the debugger shows it: with the user's separator.
QString Mostrado(const char* comVirgula) {
    return QString::fromUtf8(comVirgula).replace(u',', QLocale().decimalPoint());
}

class JanelaFalsa : public JanelaDocumento {
public:
    void SetTitulo(const QString&) override {}
    void TrazerParaFrente() override {}
    void Repintar() override { ++repinturas; }
    bool Visivel() const override { return visivel; }
    bool visivel = true;
    int repinturas = 0;
};

// Two diagrams of "Caldeira": the block on d1 feeds a label "x"; the block on d2 reads "x" on its
// input. The image holds the debug variables of both blocks.
class Leituras : public ComComandos {
protected:
    Leituras() {
        lib.Definir("Soma",
                    {{"a", tvFloat, tvbEntrada},
                     {"s", tvFloat, tvbInterna},
                     {"liga", tvBit, tvbInterna},
                     {"n", tvS32, tvbInterna}},
                    false, {{"forc", 1}});
        lib.Carregar();
        modulos.Carregar();
        e = Exe("Caldeira");
        e->SetBiblioteca(lib.bib.get());
        e->SetModulos(&modulos);
        d1 = NovoDiagrama("d1");
        d2 = NovoDiagrama("d2");
        b1 = lib.Inserir(d1, "Soma");
        b2 = lib.Inserir(d2, "Soma");
        OziLabel* fonte = DiagramasTeste::Label(d1, "x");
        DiagramasTeste::Ligar(d1, b1->GetLinkPorVar("s"), fonte);
        OziLabel* destino = DiagramasTeste::Label(d2, "x");
        DiagramasTeste::Ligar(d2, destino, b2->GetLinkPorVar("a"));
        fonte->AtualizarConectados();
        destino->AtualizarConectados();
        auto grupoX = std::make_shared<ListaLabels>();
        grupoX->AddLabel(fonte);
        grupoX->AddLabel(destino);
        grupoX->SetLabelOrigem(fonte);
        fonte->SetListaLabels(grupoX);
        destino->SetListaLabels(grupoX);
        for (const BlocoProjetoExe* b : {b1, b2})
            for (const char* v : {"a float", "s float", "liga bit", "n s32"})
                e->imagem.extras.push_back(".var soma_" + std::to_string(b->GetId()) + "_" + v);
    }

    Diagrama* NovoDiagrama(const QString& nome) {
        auto d = std::make_unique<Diagrama>(e, nome, QString());
        EXPECT_TRUE(d->Carregar()); // no file: an empty drawing, loaded
        Diagrama* p = d.get();
        EXPECT_TRUE(e->AddDiagrama(*e->Licenciar(Ato::NovoDiagrama), std::move(d), true));
        return p;
    }
    JanelaFalsa* Janela(Diagrama* d) {
        auto j = std::make_unique<JanelaFalsa>();
        JanelaFalsa* p = j.get();
        d->SetEditor(std::move(j));
        return p;
    }
    // Debug start on the simulated controller; the reader then runs.
    void Conectar() {
        Controlador();
        e->SetInterface(*e->Licenciar(Ato::Opcoes), e->GetNomeInterface(), conexao->endereco,
                        e->EnderecoDefinido());
        grupo.IniciarDebug(e);
        ASSERT_TRUE(Aguardar());
        ASSERT_TRUE(EsperarAte([&] { return janelas.estados.contains("conectado"); }));
        ASSERT_NE(grupo.GetDebug(), nullptr);
    }
    std::uint32_t Endereco(const BlocoProjetoExe* b, const char* var) {
        return grupo.GetDebug()->GetVarDebug("soma_" + QString::number(b->GetId()) + "_" + var)->endereco;
    }

    DiagramasTeste lib;
    ListaGlobalBPLs modulos{QStringLiteral(DRAVIK_FIXTURES_COMANDOS "/Modulos")};
    ExeRoteiro* e = nullptr;
    Diagrama *d1 = nullptr, *d2 = nullptr;
    BlocoProjetoExe *b1 = nullptr, *b2 = nullptr;
};

// The value texts by kind, stored on the entries' blocks; a hidden window drops its list and
// leaves the values.
TEST_F(Leituras, ValueTextsByKindAndAHiddenWindowDropsItsList) {
    JanelaFalsa* j = Janela(d1);
    struct Caso {
        const char* var;
        std::function<void(VarVariant&)> valor;
        const char* texto;
    };
    const Caso casos[] = {
        {"liga", [](VarVariant& v) { v.SetBool(true); }, "T"},
        {"a", [](VarVariant& v) { v.SetBool(false); }, "F"},
        {"n", [](VarVariant& v) { v.SetInteiro(-1234); }, "-1234"},
        {"s", [](VarVariant& v) { v.SetReal(2.5f); }, "2,5"},
        {"x", [](VarVariant& v) { v.tipo = VarVariant::kErro; }, "erro"},
    };
    ListaVarsLeitura lista(d1);
    for (const Caso& c : casos) {
        auto* v = new VarVariant;
        c.valor(*v);
        lista.AddVar(b1, QString::fromLatin1(c.var), tvU8, 0, v);
    }
    lista.AddVar(b1, "nunca", tvU8, 0, new VarVariant); // not read yet: nothing shown
    EXPECT_FALSE(grupo.AoLerLista(&lista));
    for (const Caso& c : casos)
        EXPECT_EQ(b1->GetValorDebug(QString::fromLatin1(c.var)), Mostrado(c.texto)) << c.var;
    EXPECT_EQ(b1->GetValorDebug("nunca"), QString());
    EXPECT_EQ(j->repinturas, 1);

    j->visivel = false;
    lista.Get(2)->valor->SetInteiro(7);
    EXPECT_TRUE(grupo.AoLerLista(&lista));
    EXPECT_EQ(b1->GetValorDebug("n"), "-1234");
    d1->SetEditor(nullptr);
    EXPECT_TRUE(grupo.AoLerLista(&lista));
}

// Only the open diagram gets a list; its input fed by the label shows the source's value from the
// other diagram. The values come from the controller; closing the window drops the list.
TEST_F(Leituras, ListsOfOpenDiagramsFollowLabelsToTheirSource) {
    JanelaFalsa* j2 = Janela(d2);
    Conectar();
    // The program halts at its main loop; values written now stay.
    LeituraVarsThread* leitor = grupo.GetDebug()->GetLeitor();
    ASSERT_NE(leitor, nullptr);
    EXPECT_EQ(leitor->GetNumListas(), 1);
    ASSERT_EQ(leitor->EscreverFloat(Endereco(b1, "s"), 2.5f), 0);
    ASSERT_EQ(leitor->EscreverBool(Endereco(b2, "liga"), true), 0);
    ASSERT_EQ(leitor->EscreverS32(Endereco(b2, "n"), -7), 0);
    ASSERT_TRUE(
        EsperarAte([&] { return b2->GetValorDebug("n") == "-7" && b1->GetValorDebug("s") == Mostrado("2,5"); }));
    EXPECT_EQ(b2->GetValorDebug("liga"), "T");
    EXPECT_EQ(b2->GetValorDebug("s"), Mostrado("0,0"));
    // b2's input comes through the label: no entry of its own; b1's other values are not listed.
    EXPECT_EQ(b2->GetValorDebug("a"), QString());
    EXPECT_EQ(b1->GetValorDebug("liga"), QString());
    EXPECT_GT(j2->repinturas, 0);

    // Opening d1 now lists it too; closing d2 drops d2's list at the next pass.
    Janela(d1);
    grupo.CriarLeituraDiagrama(d1);
    EXPECT_EQ(leitor->GetNumListas(), 2);
    j2->visivel = false;
    ASSERT_TRUE(EsperarAte([&] { return leitor->GetNumListas() == 1; }));
    ASSERT_TRUE(EsperarAte([&] { return b1->GetValorDebug("liga") == "F"; }));
}

// The session reads the project it debugs: neither one of its diagrams (which a list reaches
// through a label) nor the project itself is removed meanwhile; the refusal is one box and the
// values go on.
TEST_F(Leituras, TheDebuggedProjectAndItsDiagramsStayDuringTheSession) {
    Janela(d1);
    Janela(d2);
    Conectar();
    LeituraVarsThread* leitor = grupo.GetDebug()->GetLeitor();
    ASSERT_EQ(leitor->GetNumListas(), 2);
    const QString recusa = QString::fromUtf8("Desconecte o equipamento antes de remover.");
    DialogosRoteiro caixas;
    grupo.RemoverDiagrama(e, d1);
    grupo.RemoverProjeto(e);
    EXPECT_EQ(caixas.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, recusa},
                                                                  {TipoDialogo::Erro, recusa}}));
    EXPECT_EQ(e->GetNumDiagramas(), 2);
    EXPECT_EQ(grupo.GetAlvoDebug(), e);
    EXPECT_EQ(leitor->GetNumListas(), 2);
    ASSERT_EQ(leitor->EscreverS32(Endereco(b2, "n"), 99), 0);
    ASSERT_TRUE(EsperarAte([&] { return b2->GetValorDebug("n") == "99"; }));
}

// Entering debug clears every forced flag; after a connection each block asks its first module
// that debugs, which reads the controller.
TEST_F(Leituras, ForcedFlagsAfterAConnectionComeFromTheModule) {
    b1->SetForcado(true);
    b2->SetForcado(true);
    Conectar();
    EXPECT_FALSE(b1->GetForcado());
    EXPECT_FALSE(b2->GetForcado()); // a download does not read them
    const std::uint32_t base = b1->GetEnderecoBase(*grupo.GetDebug());
    ASSERT_EQ(grupo.GetDebug()->GetLeitor()->EscreverBool(base, true), 0);
    grupo.Parar();

    grupo.Conectar(e);
    ASSERT_TRUE(Aguardar());
    ASSERT_NE(grupo.GetDebug(), nullptr);
    EXPECT_TRUE(b1->GetForcado());
    EXPECT_FALSE(b2->GetForcado());
}

} // namespace
