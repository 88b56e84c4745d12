// A user's own file at the name of the BACnet client's table copy (OBJ/bacc.txt), met by two
// builds through the real main window: the question before each build keeps it, the messages
// panel says once per build that it was kept, the build ends well and the file keeps its bytes.

#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardItemModel>

#include "Acoes.h"
#include "Ajudantes.h"
#include "Diagrama.h"
#include "Jornada.h"
#include "TFormDiagramaExe.h"
#include "TFrameStatusCompilacao.h"
#include "TMainForm.h"
#include "Textos.h"
#include "diagram/VistaDesenho.h"

namespace {

using jornada::Jornada;

using CopiaDoUsuario = Jornada;

// The rows of the messages panel, depth first, without their time.
QStringList Painel(TMainForm& w) {
    static const QRegularExpression hora(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] "));
    QStringList r;
    const std::function<void(const QStandardItem*)> descer = [&](const QStandardItem* pai) {
        for (int i = 0; i < pai->rowCount(); ++i) {
            r << pai->child(i)->text().remove(hora);
            descer(pai->child(i));
        }
    };
    descer(w.frCompilacao->Modelo()->invisibleRootItem());
    return r;
}

TEST_F(CopiaDoUsuario, AUsersFileAtATableCopysNameIsKeptAndToldOncePerBuild) {
    TMainForm& w = IniciarNaAmostra();
    TFormDiagramaExe* editor = NovoDiagrama();
    ASSERT_NE(editor, nullptr);
    const QSize tam = editor->Vista()->viewport()->size();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(w, QStringLiteral("ClienteLeituraReal"), *editor,
                                              {tam.width() / 3, tam.height() / 3}));
    ASSERT_GT(editor->GetDiagrama()->GetNumBlocos(), 0);

    const QString copia = QFileInfo(grupoAmostra).absolutePath() + QStringLiteral("/OBJ/bacc.txt");
    const QByteArray meu = "minhas notas sobre a tabela\n";
    ASSERT_NO_FATAL_FAILURE(EscreverArquivo(copia, meu));
    const QString nome = QDir::toNativeSeparators(copia);

    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        // Asked before the build, the file is kept.
        ResponderBotao(QString::fromUtf8("Não"), QString::fromUtf8("não foram gravados"));
        ASSERT_TRUE(Compilar());
        ASSERT_TRUE(Respondido());
        const QStringList painel = Painel(w);
        const QString todas = painel.join(u'\n');
        EXPECT_EQ(painel.filter(nome).size(), 1) << todas.toStdString();
        EXPECT_EQ(painel.count(TextoF(textos::kSaidaMantida, {nome})), 1) << todas.toStdString();
        EXPECT_TRUE(painel.contains(Texto(textos::kProjetoCompilado))) << todas.toStdString();
        EXPECT_TRUE(QFileInfo(copia).isFile() && !QFileInfo(copia).isSymLink());
        EXPECT_EQ(LerArquivo(copia), meu);
    }

    ResponderNaoSalvar(3);
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
}

} // namespace
