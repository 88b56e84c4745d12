// The sample as its README tells a user to run it: the simulated controller started as the
// sample's controller, the gateway set under Arquivo ▸ Opções ▸ Conexões, then build, download
// and debug: live values on the lines of an open diagram, a value forced and given back, run,
// pause, step, reset, disconnect and connect again.

#include <bit>

#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "Acoes.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "JornadaDebug.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "TFormDiagramaExe.h"
#include "TMainForm.h"
#include "TipoVar.h"
#include "VarBloco.h"
#include "diagram/PontoLigacao.h"

namespace {

using C = TMainForm;

struct Amostra : jornada::Depuracao {
    // Until the window shows what the controller holds on every line.
    ::testing::AssertionResult MostraOsValores(const TFormDiagramaExe& editor, int ms = 10000) {
        QString diferenca;
        if (Esperar([&] { return MostraOControlador(editor, &diferenca); }, ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << diferenca.toStdString();
    }
    static const OziLink* Link(const BlocoProjetoExe* b, const QString& var) {
        for (int i = 0; i < b->GetNumLinks(); ++i)
            if (b->GetLink(i)->GetVar() && b->GetLink(i)->GetVar()->nome == var)
                return b->GetLink(i);
        return nullptr;
    }
    float Float(std::uint32_t endereco) {
        const sim::Bytes b = Sim().controlador.DMEM(endereco, 4);
        return std::bit_cast<float>(std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                                    std::uint32_t{b[2]} << 8 | b[3]);
    }
    std::uint8_t Byte(std::uint32_t endereco) { return Sim().controlador.DMEM(endereco, 1)[0]; }
};

TEST_F(Amostra, BuildDownloadAndDebugAsTheReadmeSays) {
    const std::uint16_t porta = Sim().porta;
    ASSERT_NE(porta, 0);
    TMainForm& w = IniciarNaAmostra();
    // 1. The gateway.
    ConfigurarGateway(porta);

    // 2. "Compilar", then "Iniciar debug": downloaded, the program stops at its main loop.
    ASSERT_TRUE(Compilar());
    EXPECT_TRUE(inesperados.isEmpty());
    // A diagram left open from editing takes part in the session too.
    TFormDiagramaExe* ventilacao = jornada::AbrirDiagrama(*janela(), QStringLiteral("Ventilacao"));
    ASSERT_NE(ventilacao, nullptr);
    ASSERT_TRUE(Botao(QStringLiteral("Iniciar debug")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmDesconectar); }, 60000))
        << "no connection; status: " << Estado().toStdString() << "\n"
        << inesperados.join(u'\n').toStdString();
    // The status is what the controller reports.
    EXPECT_TRUE(EsperarEstado(QStringLiteral("Breakpoint")));

    // 3. A diagram opened while debugging shows the controller's values on its lines, and keeps
    // following them.
    TFormDiagramaExe* editor = jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    Diagrama* d = editor->GetDiagrama();
    EXPECT_TRUE(editor->GetModoDebug());
    ASSERT_GT(PlantarValores(*d, 10), 0);
    EXPECT_TRUE(MostraOsValores(*editor)) << "first values";
    PlantarValores(*d, 40);
    EXPECT_TRUE(MostraOsValores(*editor)) << "values after a change on the controller";

    // Bool lines that are true are drawn thick, whatever list their values are shown through.
    PlantarValores(*ventilacao->GetDiagrama(), 1);
    EXPECT_TRUE(MostraOsValores(*ventilacao));
    int linhasBool = 0;
    const Diagrama* dv = ventilacao->GetDiagrama();
    for (int i = 0; i < dv->GetNumBlocos(); ++i) {
        const BlocoProjetoExe* b = dv->GetBloco(i);
        for (int l = 0; l < b->GetNumLinks(); ++l) {
            const OziLink* link = b->GetLink(l);
            if (!link->GetVar() || link->GetVar()->tipo_var_bloco == tvbEntrada)
                continue;
            const bool verdadeiro = ValorNoControlador(b, link->GetVar()->nome) == u"T";
            for (const dgr::LinhaAncorada& a : link->GetLinkPoint()->Ancoradas())
                if (auto* linha = dynamic_cast<const OziLinha*>(a.linha.get());
                    linha && linha->GetFormato() == lktBool) {
                    ++linhasBool;
                    EXPECT_TRUE(linha->GetAoVivo());
                    EXPECT_EQ(linha->CanetaControle().largura, verdadeiro ? 4 : 2)
                        << link->GetVar()->nome.toStdString();
                }
        }
    }
    EXPECT_GT(linhasBool, 0);

    // Double-click on the analog input in debug: "FORÇAR" writes the value to the controller, the
    // block is framed as forced and its line shows the forced value; "AUTO" gives the input back
    // to the program.
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Temperatura")));
    const BlocoProjetoExe* ai = Bloco(d, QStringLiteral("EntradaAnalogica"));
    ASSERT_NE(ai, nullptr);
    const auto valor = Endereco(ai, QStringLiteral("valor"));
    const auto valido = Endereco(ai, QStringLiteral("valido"));
    const auto forcado = Endereco(ai, QStringLiteral("forcado"));
    ASSERT_TRUE(valor && valido && forcado);
    Responder(QStringLiteral("Forçar AI"), [](QWidget* m) {
        auto* val = m->findChild<QDoubleSpinBox*>();
        auto* verdadeiro = m->findChild<QRadioButton*>(QStringLiteral("radioTrue"));
        ASSERT_TRUE(val && verdadeiro);
        EXPECT_FALSE(jornada::BotaoEm(m, QStringLiteral("AUTO"))->isEnabled()) << "not forced yet";
        val->setFocus();
        val->selectAll();
        QTest::keyClicks(val, QStringLiteral("12") + val->locale().decimalPoint() + u'5');
        // On its round mark: the button is wider than its mark and caption.
        QStyleOptionButton opcao;
        opcao.initFrom(verdadeiro);
        opcao.text = verdadeiro->text();
        QTest::mouseClick(verdadeiro, Qt::LeftButton, {},
                          verdadeiro->style()
                              ->subElementRect(QStyle::SE_RadioButtonIndicator, &opcao, verdadeiro)
                              .center());
        EXPECT_TRUE(verdadeiro->isChecked());
        jornada::ClicarBotao(m, QString::fromUtf8("FORÇAR"));
    });
    DuploCliqueNoBloco(*editor, ai);
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(Byte(*forcado), 1);
    EXPECT_EQ(Byte(*valido), 1);
    EXPECT_EQ(Float(*valor), 12.5f);
    EXPECT_TRUE(ai->GetForcado());
    EXPECT_TRUE(Esperar([&] {
        return editor->TextoValorDebug(ai, Link(ai, QStringLiteral("valor"))) == Mostrado(QStringLiteral("12,5"));
    })) << editor->TextoValorDebug(ai, Link(ai, QStringLiteral("valor"))).value_or(QString()).toStdString();
    EXPECT_TRUE(MostraOsValores(*editor));

    Responder(QStringLiteral("Forçar AI"), [](QWidget* m) {
        QAbstractButton* automatico = jornada::BotaoEm(m, QStringLiteral("AUTO"));
        ASSERT_TRUE(automatico);
        EXPECT_TRUE(automatico->isEnabled()) << "forced";
        QTest::mouseClick(automatico, Qt::LeftButton);
    });
    DuploCliqueNoBloco(*editor, ai);
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(Byte(*forcado), 0);
    EXPECT_FALSE(ai->GetForcado());
    // The program reads its input again; the line follows what it reads.
    EscreverFloat(*valor, 18.0f);
    EXPECT_TRUE(
        Esperar([&] { return editor->TextoValorDebug(ai, Link(ai, QStringLiteral("valor"))) == Mostrado(QStringLiteral("18,0")); }));
    EXPECT_TRUE(MostraOsValores(*editor));

    // A diagram window closed while debugging is only hidden; opened again from the tree it
    // follows the controller again.
    editor->close();
    ASSERT_TRUE(Esperar([&] { return editor->isHidden(); }, 2000));
    ASSERT_EQ(jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura")), editor);
    EXPECT_FALSE(editor->isHidden()) << "opened from the tree, the window shows";
    PlantarValores(*d, 100);
    EXPECT_TRUE(MostraOsValores(*editor)) << "after the window was closed and opened again";

    // 4. Run control.
    struct Passo {
        const char* botao;
        const char* estado;
        bool rodar, pausar;
    };
    const Passo passos[] = {
        {"Rodar", "Rodando...", false, true},
        {"Pausar", "Parado", true, false},
        {"Passo", "Breakpoint", true, false},
        {"Resetar", "Breakpoint", true, false},
    };
    for (const Passo& p : passos) {
        ASSERT_TRUE(Botao(QString::fromUtf8(p.botao))) << p.botao;
        EXPECT_TRUE(EsperarEstado(QString::fromUtf8(p.estado))) << p.botao;
        EXPECT_EQ(Ligado(C::cmRodar), p.rodar) << p.botao;
        EXPECT_EQ(Ligado(C::cmPausar), p.pausar) << p.botao;
    }

    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    EXPECT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }, 10000));
    EXPECT_FALSE(Ligado(C::cmDesconectar));
    EXPECT_FALSE(editor->GetModoDebug());
    // "Conectar" joins the running controller again without a download; the open diagrams show
    // its values again.
    ASSERT_TRUE(Botao(QStringLiteral("Conectar")));
    EXPECT_TRUE(Esperar([&] { return Ligado(C::cmDesconectar); }, 60000)) << Estado().toStdString();
    EXPECT_TRUE(editor->GetModoDebug());
    PlantarValores(*d, 70);
    EXPECT_TRUE(MostraOsValores(*editor)) << "after connecting again";
    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    EXPECT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }, 10000));
    EXPECT_FALSE(d->GetModificado()) << "debugging marked an unchanged diagram modified";
    EXPECT_TRUE(Sair()) << "quitting after a debug session asked something";
}

// After a debug session, the connections' "Configurar" still reaches every interface package.
TEST_F(Amostra, InterfacesStillConfigureAfterADebugSession) {
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }, 10000));
    ConfigurarGateway(Sim().porta);
    EXPECT_TRUE(Sair());
}

} // namespace
