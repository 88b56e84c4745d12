/*
 * Checks which acts on projects a group's state permits, and the Portuguese refusals given for the
 * rest. The tests drive the state through building one project, building all and debugging, then
 * ask it for the refusal text, where an empty text means the act may go on. Another test follows
 * the run state through a debug session and counts the change signals. The last one runs a
 * question through the gate, changing the state before or during the answer, and compares what was
 * asked, done and shown.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "DialogosRoteiro.h"
#include "EstadoGrupo.h"
#include "ProjetoTeste.h"

namespace {

// The refusals as the user reads them, written out: the rule is checked against these texts, not
// against a second copy of itself.
#define AGUARDE(verbo) "Aguarde o fim da compilação ou cancele-a antes de " verbo "."
// The pieces join as adjacent literals, so verbo must be a string literal and not a variable.
#define DESCONECTE(verbo) "Desconecte o equipamento antes de " verbo "."
const char* const kFechar = "Aguarde o fim da compilação ou cancele-a antes de fechar o projeto.";
const char* const kNovoNoDebug =
    "Não é possível criar novo projeto enquanto um equipamento estiver em modo de debug.";
const char* const kDiagramaNoDebug =
    "Não é possível adicionar diagrama. Há um equipamento em modo de debug no momento.";
const char* const kOpcoesNoDebug =
    "Não é possível abrir as opções enquanto um equipamento estiver em modo de debug.";
const char* const kAtivarNoDebug = "Não é possível ativar um projeto enquanto outro está em modo de debug.";

// The projects come from the library base, which is constructed before these members. The state is
// declared after them and so destroyed first, which matters because a test may end with a session
// on a still set.
class EstadoGrupoTest : public ::testing::Test, public ComBiblioteca {
protected:
    std::unique_ptr<ProjetoTeste> a = NovoProjeto(), b = NovoProjeto();
    // Stands apart from the state the group itself holds; the gate test uses that one instead.
    EstadoGrupo estado;
};

// Every act on project A, on another project B, or on the group's list, in each state: idle,
// building A, building every project, debugging A.
TEST_F(EstadoGrupoTest, TheOneRuleOfActsAndStates) {
    // The order matters: the values index the letters "ABL" in the trace message.
    enum Alvo { A, B, Lista };
    struct Caso {
        Ato ato;
        Alvo alvo;
        // Expected refusal in each state; an empty text means the act is allowed.
        const char* compilandoA;
        const char* compilandoTodos;
        const char* depurandoA;
    };
    // Rows for A and B differ where a build of A leaves B free. Renaming B gives "" while A
    // builds, but the wait text while all build. Debugging A refuses a new diagram even in B,
    // while new code in B stays allowed.
    const Caso casos[] = {
        {Ato::Fechar, Lista, kFechar, kFechar, ""},
        {Ato::Abrir, Lista, AGUARDE("carregar outro projeto"), AGUARDE("carregar outro projeto"),
         DESCONECTE("carregar outro projeto")},
        {Ato::NovoGrupo, Lista, kFechar, kFechar, kNovoNoDebug},
        {Ato::NovoProjeto, Lista, AGUARDE("adicionar"), AGUARDE("adicionar"), kNovoNoDebug},
        {Ato::ImportarProjeto, Lista, AGUARDE("adicionar"), AGUARDE("adicionar"), ""},
        {Ato::NovoDiagrama, A, AGUARDE("adicionar"), AGUARDE("adicionar"), kDiagramaNoDebug},
        {Ato::NovoDiagrama, B, "", AGUARDE("adicionar"), kDiagramaNoDebug},
        {Ato::NovoCodigo, A, AGUARDE("adicionar"), AGUARDE("adicionar"), DESCONECTE("adicionar")},
        {Ato::NovoCodigo, B, "", AGUARDE("adicionar"), ""},
        {Ato::Remover, A, AGUARDE("remover"), AGUARDE("remover"), DESCONECTE("remover")},
        {Ato::Remover, B, "", AGUARDE("remover"), ""},
        // The build goes through the group's list: no project leaves it meanwhile.
        {Ato::RemoverProjeto, A, AGUARDE("remover"), AGUARDE("remover"), DESCONECTE("remover")},
        {Ato::RemoverProjeto, B, AGUARDE("remover"), AGUARDE("remover"), ""},
        {Ato::Renomear, A, AGUARDE("renomear"), AGUARDE("renomear"), DESCONECTE("renomear")},
        {Ato::Renomear, B, "", AGUARDE("renomear"), ""},
        {Ato::Ordenar, A, AGUARDE("alterar a ordem"), AGUARDE("alterar a ordem"),
         DESCONECTE("alterar a ordem")},
        {Ato::Ordenar, B, "", AGUARDE("alterar a ordem"), ""},
        {Ato::Ordenar, Lista, AGUARDE("alterar a ordem"), AGUARDE("alterar a ordem"), ""},
        {Ato::Renomear, Lista, AGUARDE("renomear"), AGUARDE("renomear"), ""},
        {Ato::Opcoes, A, AGUARDE("alterar as opções"), AGUARDE("alterar as opções"), kOpcoesNoDebug},
        {Ato::Opcoes, B, "", AGUARDE("alterar as opções"), kOpcoesNoDebug},
        {Ato::Variaveis, A, AGUARDE("alterar as variáveis"), AGUARDE("alterar as variáveis"),
         DESCONECTE("alterar as variáveis")},
        {Ato::Editar, A, AGUARDE("alterar"), AGUARDE("alterar"), DESCONECTE("alterar")},
        {Ato::Editar, B, "", AGUARDE("alterar"), ""},
        {Ato::Editar, Lista, AGUARDE("alterar"), AGUARDE("alterar"), ""},
        {Ato::Recarregar, A, AGUARDE("descartar as alterações"), AGUARDE("descartar as alterações"),
         DESCONECTE("descartar as alterações")},
        {Ato::Ativar, B, "", "", kAtivarNoDebug},
        {Ato::Compilar, B, AGUARDE("compilar"), AGUARDE("compilar"), ""},
        {Ato::Limpar, B, AGUARDE("limpar"), AGUARDE("limpar"), ""},
        {Ato::Instalar, B, AGUARDE("instalar"), AGUARDE("instalar"), ""},
        {Ato::CompilarOuCancelar, A, "", "", ""},
        {Ato::Download, Lista, AGUARDE("fazer o download"), AGUARDE("fazer o download"), ""},
        {Ato::Conectar, B, AGUARDE("conectar"), AGUARDE("conectar"), ""},
        {Ato::Depurar, A, "", "", ""},
        {Ato::SalvarComo, Lista, AGUARDE("salvar como"), AGUARDE("salvar como"), ""},
        {Ato::Consultar, A, "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "act " << static_cast<int>(c.ato) << " on "
                                        << "ABL"[c.alvo]);
        // An act on the list belongs to no project, so it is asked with a null target.
        const Projeto* alvo = c.alvo == A ? a.get() : c.alvo == B ? b.get() : nullptr;
        // No row has a column for idle: every act in the table must be allowed then. A null
        // QString equals an empty one, so the "" entries compare the same way below.
        EXPECT_EQ(estado.Recusa(c.ato, alvo), QString()) << "idle";
        estado.IniciarCompilacao({a.get()});
        EXPECT_EQ(estado.Recusa(c.ato, alvo), QString::fromUtf8(c.compilandoA)) << "building A";
        // Starts on top of the build of A, without ending it. The single end below must clear
        // both, or rows that expect "" while debugging would still get the wait text.
        estado.IniciarCompilacaoTodos();
        EXPECT_EQ(estado.Recusa(c.ato, alvo), QString::fromUtf8(c.compilandoTodos)) << "building all";
        estado.TerminarCompilacao();
        estado.SetDepurado(a.get());
        EXPECT_EQ(estado.Recusa(c.ato, alvo), QString::fromUtf8(c.depurandoA)) << "debugging A";
        // Ends the session so that the next row starts idle again.
        estado.SetDepurado(nullptr);
    }
}

// The session's run state is the controller's last word, held once: it ends with the session and a
// report without a session changes nothing.
TEST_F(EstadoGrupoTest, TheSessionsRunStateFollowsItsReportsAndEndsWithIt) {
    QSignalSpy mudou(&estado, &EstadoGrupo::Mudou);
    estado.SetRodando(true); // no session
    EXPECT_FALSE(estado.Rodando());
    EXPECT_EQ(mudou.count(), 0);

    // Session and run state arrive in one call and count as one signal.
    estado.SetDepurado(a.get(), true);
    EXPECT_TRUE(estado.Depurando());
    EXPECT_TRUE(estado.Rodando());
    estado.SetRodando(false);
    EXPECT_FALSE(estado.Rodando());
    estado.SetRodando(false); // no change, no signal
    estado.SetRodando(true);
    // One for the session start, one for the stop and one for the restart; the repeated stop adds
    // none.
    EXPECT_EQ(mudou.count(), 3);

    // The session is running at this point, so the checks below show that its end also clears the
    // run state.
    estado.SetDepurado(nullptr);
    EXPECT_FALSE(estado.Depurando());
    EXPECT_FALSE(estado.Rodando());
    EXPECT_EQ(estado.Estados(), unsigned(EstadoGrupo::kOcioso));
    // A new session starts stopped unless told otherwise.
    estado.SetDepurado(a.get());
    EXPECT_FALSE(estado.Rodando());
}

// A dialog or a question between two asks of the gate: refused before it, nothing opens; refused
// once it is answered (a build started meanwhile) or the project gone, nothing is made; declined,
// nothing is made. A refusal is said once.
TEST_F(EstadoGrupoTest, AQuestionStandsBetweenTwoAsksOfTheGate) {
    DialogosRoteiro dialogos;
    // A reference to the group's own state, so builds started here are seen when the gate is asked
    // about a project of that group.
    EstadoGrupo& portao = grupo.GetEstado();
    enum Mudanca { Nenhuma, CompilaAntes, CompilaDurante, SomeDurante };
    struct Caso {
        const char* nome;
        Mudanca mudanca;
        bool segue; // the user's answer
        bool perguntou;
        // Also the expected return value of the call.
        bool feito;
        std::vector<DialogosRoteiro::Caixa> caixas;
    };
    // The same box is expected whether the build starts before the question or during it.
    const DialogosRoteiro::Caixa aguarde{TipoDialogo::Erro,
                                         QString::fromUtf8(AGUARDE("alterar as variáveis"))};
    const Caso casos[] = {
        {"idle, answered", Nenhuma, true, true, true, {}},
        {"idle, declined", Nenhuma, false, true, false, {}},
        {"building before", CompilaAntes, true, false, false, {aguarde}},
        {"a build started while open", CompilaDurante, true, true, false, {aguarde}},
        {"the project gone while open", SomeDurante, true, true, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.caixas.clear();
        // Captured by reference and read again after the answer, so setting it to null makes the
        // project look gone while a itself stays alive.
        const Projeto* alvo = a.get();
        if (c.mudanca == CompilaAntes)
            portao.IniciarCompilacao({a.get()});
        bool perguntou = false, feito = false;
        const bool resposta = PerguntarComLicenca(
            Ato::Variaveis, [&] { return alvo; },
            [&] {
                perguntou = true;
                if (c.mudanca == CompilaDurante)
                    portao.IniciarCompilacao({a.get()});
                if (c.mudanca == SomeDurante)
                    alvo = nullptr;
                // The user may say yes and still get nothing done: with a build started just
                // above, the answer is true but the result is false.
                return c.segue;
            },
            [&](const Licenca& l) {
                // The licence handed to the action must carry the very project and act that were
                // asked about.
                EXPECT_EQ(l.GetProjeto(), a.get());
                EXPECT_EQ(l.GetAto(), Ato::Variaveis);
                feito = true;
            });
        // Ends a build left by this case; otherwise the next one would be refused before its
        // question.
        portao.TerminarCompilacao();
        EXPECT_EQ(perguntou, c.perguntou);
        EXPECT_EQ(feito, c.feito);
        EXPECT_EQ(resposta, c.feito);
        // Compares the whole list, so a refusal shown twice fails, as does any box when the
        // project is gone.
        EXPECT_EQ(dialogos.caixas, c.caixas);
    }
}

} // namespace
