// Edits in every document kind, and what the answers to "save?" do to them: on closing the
// window, and on quitting the program. "Sim" / "Salvar" writes the file, "Não" leaves it as it
// was, "Cancelar" keeps the window and the edit.

#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "Projeto.h"
#include "TFormCodigo.h"
#include "TFormDiagramaBase.h"
#include "TMainForm.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

using jornada::Jornada;

QByteArray Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Fechar : Jornada {
    // A fresh copy of the sample in a folder of its own, the program started on it.
    QString Abrir(const QString& nome) {
        const QString pasta = trabalho + u'/' + nome;
        EXPECT_TRUE(jornada::CopiarPasta(QStringLiteral(DRAVIK_DIST_DIR "/Amostras/Amostra"), pasta));
        Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        return pasta;
    }
    // The document of the tree's node opened and edited as a user edits it: a block dragged into
    // a diagram, a comment typed at the top of a code, the drawing of a block moved by the arrow
    // key. The edited document.
    ComponenteProjeto* Editar(const QString& no) {
        EXPECT_TRUE(jornada::AbrirNaArvore(*janela(), no)) << no.toStdString();
        TFormMDIBase* j = jornada::JanelaAtiva(*janela());
        if (!j)
            return nullptr;
        if (auto* codigo = dynamic_cast<TFormCodigo*>(j)) {
            codigo->seCodigo->setFocus();
            codigo->seCodigo->setCursorPosition(0, 0);
            Digitar(QStringLiteral("; revisto"));
            Tecla(Qt::Key_Return);
            return codigo->GetCodigo();
        }
        auto* diagrama = dynamic_cast<TFormDiagramaBase*>(j);
        if (!diagrama)
            return nullptr;
        if (diagrama->GetProjeto()->GetTipo() == Projeto::kProjetoExe) {
            EXPECT_TRUE(
                jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *diagrama, {40, 40}));
        } else {
            // The item bar's "Texto", then a click on the drawing.
            for (QAction* a : janela()->BarraItensBloco()->actions())
                if (a->text() == QStringLiteral("Texto") || a->toolTip() == QStringLiteral("Texto"))
                    a->trigger();
            QWidget* v = diagrama->Vista()->viewport();
            QTest::mouseMove(v, {200, 160});
            QTest::mouseClick(v, Qt::LeftButton, {}, {200, 160});
        }
        return diagrama->GetDiagrama();
    }
};

struct Caso {
    const char* no;      // the document's node in the tree
    const char* arquivo; // the file that holds it, in the group's folder
    const char* resposta;
    bool grava;
};

// Quitting: an equipment diagram's window asks for its diagram (Sim / Não); an equipment code is
// kept with its project and the group asks once (Salvar / Não salvar / Cancelar).
TEST_F(Fechar, QuittingAsksForTheEquipmentsDocuments) {
    struct Saida {
        Caso caso;
        const char* pergunta; // the text of the question answered
        bool sai;
    };
    const Saida casos[] = {
        {{"Temperatura", "Temperatura.dvdgr", "Sim", true}, "no diagrama", true},
        {{"Temperatura", "Temperatura.dvdgr", "Não", false}, "no diagrama", true},
        {{"Calculos", "Calculos.dvasm", "Salvar", true}, "", true},
        {{"Calculos", "Calculos.dvasm", "Não salvar", false}, "", true},
        {{"Calculos", "Calculos.dvasm", "Cancelar", false}, "", false},
    };
    int n = 0;
    for (const Saida& s : casos) {
        const Caso& c = s.caso;
        SCOPED_TRACE(std::string(c.no) + " / " + c.resposta);
        const QString pasta = Abrir(QStringLiteral("q%1").arg(n++));
        const QString arquivo = pasta + u'/' + QString::fromLatin1(c.arquivo);
        const QByteArray antes = Ler(arquivo);
        ComponenteProjeto* doc = Editar(QString::fromUtf8(c.no));
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->GetModificado());
        ResponderBotao(QString::fromUtf8(c.resposta), QString::fromUtf8(s.pergunta));
        const bool saiu = Sair();
        ASSERT_TRUE(Respondido());
        EXPECT_EQ(saiu, s.sai);
        EXPECT_EQ(Ler(arquivo) != antes, c.grava)
            << "the file " << (c.grava ? "was not" : "was") << " written";
        if (c.grava && arquivo.endsWith(QStringLiteral(".dvasm"))) {
            EXPECT_TRUE(Ler(arquivo).contains("; revisto"));
        }
        if (!saiu) {
            EXPECT_TRUE(doc->GetModificado()) << "Cancelar lost the edit";
            EXPECT_TRUE(janela()->isVisible());
            ResponderBotao(QString::fromUtf8("Não salvar"));
            EXPECT_TRUE(Sair());
            ASSERT_TRUE(Respondido());
        }
    }
}

// A block project's documents ask when their window closes.
TEST_F(Fechar, ClosingABlocksWindowAsksAndSimWritesIt) {
    const Caso casos[] = {
        {"exec", "Media.dvbloco", "Sim", true},
        {"exec", "Media.dvbloco", "Não", false},
        {"Desenho do bloco", "Media.dvbloco", "Sim", true},
        {"Desenho do bloco", "Media.dvbloco", "Não", false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.no) + " / " + c.resposta);
        const QString pasta = Abrir(QStringLiteral("b%1").arg(n++));
        const QString arquivo = pasta + u'/' + QString::fromLatin1(c.arquivo);
        const QByteArray antes = Ler(arquivo);
        ComponenteProjeto* doc = Editar(QString::fromUtf8(c.no));
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->GetModificado());
        Projeto* p = doc->GetProjeto();
        ResponderBotao(QString::fromUtf8(c.resposta));
        jornada::JanelaAtiva(*janela())->close();
        ASSERT_TRUE(Respondido());
        EXPECT_EQ(Ler(arquivo) != antes, c.grava)
            << "the file " << (c.grava ? "was not" : "was") << " written";
        if (c.grava) {
            if (dynamic_cast<Codigo*>(doc)) {
                EXPECT_TRUE(Ler(arquivo).contains("; revisto")) << "the edit is not in the file";
            }
            EXPECT_FALSE(p->GetModificado());
            EXPECT_TRUE(Sair()) << "quitting asked again after everything was saved";
        } else {
            // The project may still hold other changes: whatever the group asks is declined.
            ResponderBotao(QString::fromUtf8("Não salvar"));
            EXPECT_TRUE(Sair());
            EsquecerRespostas();
        }
    }
}

} // namespace
