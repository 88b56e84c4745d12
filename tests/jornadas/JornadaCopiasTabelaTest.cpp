// A BACnet client read of a real placed on a new diagram of the sample through the real main
// window, its page given the property "reliability" by keys and OK: it stores no write priority
// and write type 0. A folder of the user's where the build leaves its copy of the client's table:
// Compilar ends well, the messages panel says once that the copy was not written and why, the
// folder stays, and the table built asks for no write priority. With the folder gone, builds leave
// the copy with no word.

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardItemModel>

#include "Acoes.h"
#include "Ajudantes.h"
#include "ApoioShell.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "TFormDiagramaExe.h"
#include "TFrameStatusCompilacao.h"
#include "TMainForm.h"
#include "Textos.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

using jornada::Jornada;

class CopiasTabela : public Jornada {
protected:
    // The rows of the messages panel, depth first, without their time.
    QStringList Painel() const {
        static const QRegularExpression hora(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] "));
        QStringList r;
        const std::function<void(const QStandardItem*)> descer = [&](const QStandardItem* pai) {
            for (int i = 0; i < pai->rowCount(); ++i) {
                r << pai->child(i)->text().remove(hora);
                descer(pai->child(i));
            }
        };
        descer(janela()->frCompilacao->Modelo()->invisibleRootItem());
        return r;
    }
};

TEST_F(CopiasTabela, AReadPlacedAndAFolderAtItsCopyBuildWithOneLineSaid) {
    IniciarNaAmostra();
    TFormDiagramaExe* editor = NovoDiagrama();
    ASSERT_NE(editor, nullptr);
    const QSize tam = editor->Vista()->viewport()->size();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("ClienteLeituraReal"), *editor,
                                              {tam.width() / 3, tam.height() / 3}));
    const Diagrama* d = editor->GetDiagrama();
    ASSERT_GT(d->GetNumBlocos(), 0);
    const BlocoProjetoExe* colocado = d->GetBloco(d->GetNumBlocos() - 1);
    const auto valor = [colocado](const char* nome) {
        QString v;
        colocado->GetParamModulo(QStringLiteral("bacc"), QString::fromLatin1(nome), v);
        return v;
    };
    EXPECT_EQ(valor("write_priority"), "8");
    EXPECT_EQ(valor("write_type"), "4");

    Responder(QStringLiteral("Propriedades do bloco"), [&](QWidget* m) {
        auto* propriedade = m->findChild<QComboBox*>(QStringLiteral("comboProperty"));
        ASSERT_NE(propriedade, nullptr);
        jornada::MostrarPaginas(propriedade);
        propriedade->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        Digitar(QStringLiteral("rel"));
        EXPECT_EQ(propriedade->currentText(), "reliability");
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    });
    jornada::DuploCliqueEm(*editor->Vista(), colocado->GetGrupo()->Limites());
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(valor("property"), "103");
    EXPECT_EQ(valor("write_priority"), "0");
    EXPECT_EQ(valor("write_type"), "0");

    // The user's folder where the copy goes.
    const QString obj = QFileInfo(grupoAmostra).absolutePath() + QStringLiteral("/OBJ/");
    const QString copia = obj + QStringLiteral("bacc.txt");
    ASSERT_TRUE(QDir().mkpath(copia + QStringLiteral("/dentro")));
    const QString linha =
        QStringLiteral(
            "A cópia da tabela '%1' não foi gravada: '%1' não é um arquivo comum: é uma pasta; fica "
            "como está.")
            .arg(QDir::toNativeSeparators(copia));

    ASSERT_TRUE(Compilar());
    const QStringList painel = Painel();
    EXPECT_EQ(painel.count(linha), 1) << painel.join(u'\n').toStdString();
    EXPECT_EQ(painel.filter(QStringLiteral("bacc.txt")).size(), 1) << painel.join(u'\n').toStdString();
    EXPECT_TRUE(painel.contains(Texto(textos::kProjetoCompilado))) << painel.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(copia).isDir());
    EXPECT_TRUE(QFileInfo::exists(copia + QStringLiteral("/dentro")));
    // The row's flags: ReadPropertyMultiple, Reliability, a version byte; no write priority.
    const QStringList tabela =
        QString::fromUtf8(LerArquivo(obj + QStringLiteral("__bacc_table.src"))).split(u'\n');
    EXPECT_TRUE(tabela.contains(QStringLiteral(".db 176"))) << tabela.join(u'\n').toStdString();
    EXPECT_FALSE(tabela.contains(QStringLiteral(".db 247")));

    // The folder gone, the copy is left with no word, and again at the next build over its own.
    ASSERT_TRUE(QDir(copia).removeRecursively());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Compilar());
        const QStringList novas = Painel();
        EXPECT_TRUE(novas.filter(QStringLiteral("bacc.txt")).isEmpty()) << novas.join(u'\n').toStdString();
        EXPECT_TRUE(novas.contains(Texto(textos::kProjetoCompilado))) << novas.join(u'\n').toStdString();
        EXPECT_EQ(QString::fromUtf8(LerArquivo(copia)).split(u'\n').filter(QStringLiteral(".db 176")).size(),
                  1);
    }

    ResponderNaoSalvar(3);
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

} // namespace
