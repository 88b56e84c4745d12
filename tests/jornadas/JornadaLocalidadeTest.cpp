// The program run under a user's locale (LC_ALL given to the process, as a user's session gives
// it): the build panel's percentages and the live values on the same screen write numbers alike,
// with that locale's decimal separator. Each locale is a process of its own: the C library and Qt
// take the locale from the environment once, at start-up.

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardItemModel>

#include "Acoes.h"
#include "AplicacaoTeste.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "JornadaDebug.h"
#include "OziLink.h"
#include "TFormDiagramaExe.h"
#include "TFrameStatusCompilacao.h"
#include "TMainForm.h"
#include "TipoVar.h"
#include "VarBloco.h"

namespace {

// Set for the process that runs the journey under a locale: the separator that locale writes.
constexpr char kSeparadorEsperado[] = "DRAVIK_JORNADA_SEPARADOR";

// Every row's text of the model, nested rows included.
QStringList Linhas(const QStandardItem* pai) {
    QStringList r;
    for (int i = 0; i < pai->rowCount(); ++i) {
        r << pai->child(i)->text();
        r << Linhas(pai->child(i));
    }
    return r;
}

struct SobLocalidade : jornada::Depuracao {};

TEST_F(SobLocalidade, BuildPanelAndLiveValuesWriteTheLocalesSeparator) {
    const QString esperado = qEnvironmentVariable(kSeparadorEsperado);
    if (esperado.isEmpty())
        GTEST_SKIP() << "run by Localidade.* in a process of its own locale";
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());

    // The build before the session reported the memory it takes: "300 (37,5%)".
    static const QRegularExpression percentual(QStringLiteral("\\d+ \\(\\d+([.,])\\d%\\)"));
    QString relatorio;
    for (const QString& linha : Linhas(janela()->frCompilacao->Modelo()->invisibleRootItem()))
        if (percentual.match(linha).hasMatch())
            relatorio = linha;
    ASSERT_FALSE(relatorio.isEmpty()) << "no memory report in the build panel";
    const auto pedacos = percentual.globalMatch(relatorio);
    int vistos = 0;
    for (auto it = pedacos; it.hasNext(); ++vistos)
        EXPECT_EQ(it.next().captured(1), esperado) << relatorio.toStdString();
    EXPECT_EQ(vistos, 4) << relatorio.toStdString();

    // The live reals of the sample's first diagram, as read and as painted.
    auto* editor = jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    const Diagrama* d = editor->GetDiagrama();
    PlantarValores(*d, 4321);
    QString diferenca;
    ASSERT_TRUE(Esperar([&] { return MostraOControlador(*editor, &diferenca); })) << diferenca.toStdString();
    static const QRegularExpression real(QStringLiteral("^\\d+([.,])5$"));
    int reais = 0;
    for (int i = 0; i < d->GetNumBlocos(); ++i)
        for (int l = 0; l < d->GetBloco(i)->GetNumLinks(); ++l) {
            const OziLink* link = d->GetBloco(i)->GetLink(l);
            const VarBloco* v = link->GetVar();
            if (!v || v->tipo_var != tvFloat || v->tipo_var_bloco == tvbEntrada)
                continue;
            const QString texto = editor->TextoValorDebug(d->GetBloco(i), link).value_or(QString());
            const QRegularExpressionMatch m = real.match(texto);
            EXPECT_TRUE(m.hasMatch()) << texto.toStdString();
            EXPECT_EQ(m.captured(1), esperado) << texto.toStdString() << " beside " << relatorio.toStdString();
            ++reais;
        }
    EXPECT_GT(reais, 0);
    EncerrarDepuracao();
}

// This program run again, under each locale, for the journey above; both at once.
TEST(Localidade, OneDecimalSeparatorOnTheScreenUnderEachLocale) {
    teste::AplicacaoTeste();
    const struct {
        const char* localidade;
        const char* separador;
    } casos[] = {{"pt_BR.UTF-8", ","}, {"en_US.UTF-8", "."}};
    std::vector<std::unique_ptr<QProcess>> processos;
    for (const auto& c : casos) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.localidade));
        ambiente.insert(QStringLiteral("LANG"), QString::fromLatin1(c.localidade));
        ambiente.insert(QString::fromLatin1(kSeparadorEsperado), QString::fromLatin1(c.separador));
        p->setProcessEnvironment(ambiente);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SobLocalidade.BuildPanelAndLiveValuesWriteTheLocalesSeparator")});
        processos.push_back(std::move(p));
    }
    for (std::size_t i = 0; i < processos.size(); ++i) {
        SCOPED_TRACE(casos[i].localidade);
        QProcess& p = *processos[i];
        const bool terminou = p.waitForFinished(270000);
        if (!terminou) {
            p.kill();
            p.waitForFinished(5000);
        }
        const QString saida = QString::fromLocal8Bit(p.readAll());
        EXPECT_TRUE(terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 &&
                    saida.contains(QStringLiteral("[  PASSED  ] 1 test")))
            << saida.right(6000).toStdString();
    }
}

} // namespace
