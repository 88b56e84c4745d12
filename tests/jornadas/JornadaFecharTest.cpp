// Edits in every document kind, and what the answers to "save?" do to them when the window is
// closed, when the group is closed (another one opened) and when the program quits: "Sim" /
// "Salvar" writes the file, "Não" leaves it as it was, "Cancelar" keeps the window and the edit;
// a write that fails says so and claims nothing saved.

#include <functional>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "Ajudantes.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "Projeto.h"
#include "ProjetoExe.h"
#include "TFormCodigo.h"
#include "TFormDiagramaBase.h"
#include "TFormModuloMain.h"
#include "TMainForm.h"
#include "diagram/VistaDesenho.h"

namespace {

using jornada::Jornada;

// The document kinds of the sample: the tree's node that opens it, the file that holds it, and
// what an edit leaves in that file (null when it is a drawing).
struct Documento {
    const char* no;
    const char* arquivo;
    const char* marca;
};
const Documento kDiagrama{"Temperatura", "Temperatura.dvdgr", nullptr};
const Documento kDesenhoBloco{"Desenho do bloco", "Media.dvbloco", nullptr};
const Documento kCodigoExe{"Calculos", "Calculos.dvasm", "; revisto"};
const Documento kCodigoBloco{"exec", "Media.dvbloco", "; revisto"};
// The I/O expansions' module window: a slot's unit model is one of the project's module globals,
// kept in the project file.
const Documento kModulo{"Expansões", "Climatizacao.dvequip", R"(nome="model1" valor="1")"};

enum class Como { Janela, Grupo, Sair };

struct Caso {
    Documento doc;
    std::vector<const char*> respostas; // the buttons answered, in order; none when nothing asks
    bool grava;                         // the file holds the edit afterwards
    bool fecha;                         // the window, the group or the program is gone
    bool falha = false;                 // the file cannot be written
};

struct Fechar : Jornada {
    // A fresh copy of the sample in a folder of its own, the program started on it.
    QString Abrir(const QString& nome) {
        const QString pasta = CopiaDaAmostra(nome);
        Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        return pasta;
    }
    // What holds an edit: its flag, and whether its window is still open.
    struct Edicao {
        std::function<bool()> modificado;
        std::function<bool()> aberta;
    };
    static Edicao De(ComponenteProjeto* doc) {
        if (!doc)
            return {};
        return {[doc] { return doc->GetModificado(); }, [doc] { return doc->GetEditor() != nullptr; }};
    }
    // The document of the tree's node opened and edited as a user edits it: a block dragged into
    // a diagram, a comment typed at the top of a code, a text drawn on a block's drawing, the
    // second expansion slot given the first unit model in the module window.
    Edicao Editar(const QString& no) {
        EXPECT_TRUE(jornada::AbrirNaArvore(*janela(), no)) << no.toStdString();
        if (auto* modulo = dynamic_cast<TFormModuloMain*>(janela()->MDI->activeSubWindow())) {
            // The package builds its editor once the window is active.
            EXPECT_TRUE(Esperar([modulo] { return modulo->GetEditor() != nullptr; }, 5000));
            auto* slot = modulo->findChild<QComboBox*>(QStringLiteral("comboExp1"));
            if (!slot)
                return {};
            slot->setFocus();
            Tecla(Qt::Key_Down);
            Projeto* p = modulo->GetProjeto();
            const QString id = modulo->GetModulo();
            return {[p] { return p->GetModificado(); },
                    [p, id] { return TFormModuloMain::Procurar(p, id) != nullptr; }};
        }
        TFormMDIBase* j = jornada::JanelaAtiva(*janela());
        if (!j)
            return {};
        if (auto* codigo = dynamic_cast<TFormCodigo*>(j)) {
            codigo->seCodigo->setFocus();
            codigo->seCodigo->setCursorPosition(0, 0);
            Digitar(QStringLiteral("; revisto"));
            Tecla(Qt::Key_Return);
            return De(codigo->GetCodigo());
        }
        auto* diagrama = dynamic_cast<TFormDiagramaBase*>(j);
        if (!diagrama)
            return {};
        if (diagrama->GetProjeto()->GetTipo() == Projeto::kProjetoExe) {
            EXPECT_TRUE(
                jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *diagrama, {40, 40}));
        } else {
            jornada::Desenhar(*janela(), *diagrama, QStringLiteral("Texto"),
                              diagrama->Vista()->ParaDesenho({200, 160}));
        }
        return De(diagrama->GetDiagrama());
    }
    // The file made unwritable, even for the superuser: a folder where it should go.
    static void Estragar(const QString& arquivo) {
        ASSERT_TRUE(QFile::remove(arquivo));
        ASSERT_TRUE(QDir().mkpath(arquivo));
    }
    // The row played: the program on a fresh sample, the document edited, then closed as `como`
    // says and answered.
    void Jogar(Como como, const Caso& c, int n) {
        const Documento& d = c.doc;
        const QString pasta = Abrir(QStringLiteral("c%1").arg(n));
        const QString outro = CopiaDaAmostra(QStringLiteral("outro%1").arg(n));
        ASSERT_FALSE(outro.isEmpty());
        const QString arquivo = pasta + u'/' + QString::fromLatin1(d.arquivo);
        const QByteArray antes = LerArquivo(arquivo);
        const Edicao doc = Editar(QString::fromUtf8(d.no));
        ASSERT_TRUE(doc.modificado) << "nothing was edited";
        ASSERT_TRUE(doc.modificado());
        QPointer<QMdiSubWindow> janelaDoc = janela()->MDI->activeSubWindow();
        if (c.falha)
            Estragar(arquivo);
        // Opening another group chooses its file first, then asks.
        if (como == Como::Grupo)
            ResponderArquivo(outro + QStringLiteral("/Amostra.dvgrupo"));
        // A failed write is reported right after the answer that asked for it, the first.
        QString erro;
        for (std::size_t i = 0; i < c.respostas.size(); ++i) {
            ResponderBotao(QString::fromUtf8(c.respostas[i]));
            if (c.falha && i == 0)
                Responder(QString::fromUtf8("Não foi possível"), [&erro](QWidget* m) {
                    erro = jornada::TextoDe(m);
                    jornada::ClicarBotao(m, QStringLiteral("OK"));
                });
        }
        bool fechou = false;
        switch (como) {
        case Como::Janela:
            janelaDoc->close();
            fechou = !janelaDoc || !janelaDoc->isVisible();
            break;
        case Como::Grupo:
            ASSERT_TRUE(Clicar({"Arquivo", "Abrir"}));
            fechou = janela()->GetGrupo() && janela()->GetGrupo()->GetPasta() != pasta;
            break;
        case Como::Sair:
            fechou = Sair();
            break;
        }
        ASSERT_TRUE(Respondido());
        EXPECT_EQ(fechou, c.fecha);
        if (c.falha) {
            EXPECT_FALSE(erro.isEmpty()) << "the failed write was not reported";
        } else {
            EXPECT_EQ(LerArquivo(arquivo) != antes, c.grava)
                << "the file " << (c.grava ? "was not" : "was") << " written";
            if (c.grava && d.marca) {
                EXPECT_TRUE(LerArquivo(arquivo).contains(d.marca)) << "the edit is not in the file";
            }
        }
        if (!fechou) {
            // Nothing gone: the document's window, the edit and its flag are all still there.
            EXPECT_TRUE(doc.aberta()) << "the window was closed";
            EXPECT_TRUE(doc.modificado()) << "the edit is no longer marked";
        } else if (como == Como::Janela && !c.grava && (c.respostas.empty() || c.falha)) {
            // Closed with no question, or its write failed: the edit stays with its project, for
            // the group to ask.
            EXPECT_TRUE(doc.modificado()) << "the edit was dropped with its window";
        }
        // Whatever the group still asks on leaving is declined.
        if (janela()) {
            EXPECT_TRUE(DeixarSemSalvar());
        }
    }
    void Jogar(Como como, std::initializer_list<Caso> casos) {
        int n = 0;
        for (const Caso& c : casos) {
            std::string respostas = c.respostas.empty() ? "no question" : "";
            for (const char* r : c.respostas)
                respostas += std::string(respostas.empty() ? "" : ", ") + r;
            SCOPED_TRACE(std::string(c.doc.no) + " / " + respostas + (c.falha ? " / unwritable" : ""));
            Jogar(como, c, n++);
            if (HasFatalFailure())
                return;
        }
    }
};

// The equipment diagram's window asks itself; an equipment code's window and a module window leave
// the edit to the group; a block project's windows ask and write the block's file.
TEST_F(Fechar, ClosingTheWindow) {
    Jogar(Como::Janela, {
                            {kDiagrama, {"Sim"}, true, true},
                            {kDiagrama, {"Não"}, false, true},
                            {kDiagrama, {"Sim"}, false, false, true},
                            {kCodigoExe, {}, false, true},
                            {kCodigoBloco, {"Sim"}, true, true},
                            {kCodigoBloco, {"Não"}, false, true},
                            {kCodigoBloco, {"Sim"}, false, true, true},
                            {kDesenhoBloco, {"Sim"}, true, true},
                            {kDesenhoBloco, {"Não"}, false, true},
                            {kModulo, {}, false, true},
                        });
}

// Leaving the group (opening another one, or quitting): each window asks its own question, then
// the group asks for what is left; "Cancelar", or a save that failed, keeps the group with every
// window and edit.
const std::initializer_list<Caso> kSaindo = {
    {kDiagrama, {"Sim"}, true, true},
    {kDiagrama, {"Não"}, false, true},
    {kDiagrama, {"Sim", "Cancelar"}, false, false, true},
    {kCodigoExe, {"Salvar"}, true, true},
    {kCodigoExe, {"Não salvar"}, false, true},
    {kCodigoExe, {"Cancelar"}, false, false},
    {kCodigoExe, {"Salvar"}, false, false, true},
    {kCodigoBloco, {"Sim"}, true, true},
    {kCodigoBloco, {"Não"}, false, true},
    {kCodigoBloco, {"Sim", "Cancelar"}, false, false, true},
    {kDesenhoBloco, {"Sim"}, true, true},
    {kDesenhoBloco, {"Não"}, false, true},
    {kModulo, {"Salvar"}, true, true},
    {kModulo, {"Não salvar"}, false, true},
    {kModulo, {"Cancelar"}, false, false},
    {kModulo, {"Salvar"}, false, false, true},
};

TEST_F(Fechar, ClosingTheGroup) {
    Jogar(Como::Grupo, kSaindo);
}

TEST_F(Fechar, QuittingTheProgram) {
    Jogar(Como::Sair, kSaindo);
}

// Arquivo ▸ Abrir on a name that holds nothing (a slip of the keys) says so, and the open group stays
// with its windows and its edit: nothing asks to save or drop them for an open that cannot happen.
TEST_F(Fechar, OpeningANameThatHoldsNothingLeavesTheGroupUnasked) {
    const QString pasta = Abrir(QStringLiteral("nada"));
    const Edicao doc = Editar(QString::fromUtf8(kCodigoExe.no));
    ASSERT_TRUE(doc.modificado && doc.modificado());
    const GrupoJanela* grupo = janela()->GetGrupo();
    const QString nada = pasta + QStringLiteral("/Nada.dvgrupo");
    ResponderArquivo(nada);
    Notar(QStringLiteral("OK"));
    ASSERT_TRUE(Clicar({"Arquivo", "Abrir"}));
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(notadas, QStringList{QString::fromUtf8("Erro\nArquivo '%1' não encontrado.").arg(nada)});
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    EXPECT_EQ(janela()->GetGrupo(), grupo);
    EXPECT_TRUE(doc.aberta() && doc.modificado());
    EXPECT_FALSE(QFileInfo::exists(nada));
    EXPECT_TRUE(DeixarSemSalvar());
}

} // namespace
