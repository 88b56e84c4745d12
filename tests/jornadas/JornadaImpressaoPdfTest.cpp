// A print preview saved as a PDF at a name the user chose and confirmed: a whole PDF replaces the
// user's earlier one; a FIFO there is refused without a freeze and a full disk leaves the earlier
// PDF whole, each said once with the preview left open. Through Arquivo ▸ Imprimir tudo, the
// print key in a diagram's window and a module window's list.

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <ostream>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include "Acoes.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "Projeto.h"
#include "TFormDiagramaExe.h"
#include "TFormModuloMain.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;

QByteArray Ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A full disk: writes past a few hundred bytes fail (EFBIG) until it is lifted.
struct DiscoCheio {
    void Encher() {
        ::getrlimit(RLIMIT_FSIZE, &antes);
        anterior = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = antes;
        l.rlim_cur = 400;
        ::setrlimit(RLIMIT_FSIZE, &l);
        cheio = true;
    }
    void Esvaziar() {
        if (!cheio)
            return;
        ::setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, anterior);
        cheio = false;
    }
    ~DiscoCheio() { Esvaziar(); }
    rlimit antes{};
    void (*anterior)(int) = nullptr;
    bool cheio = false;
};

enum class Falta { Nenhuma, Fifo, DiscoCheio };

// Where the user prints: Arquivo ▸ Imprimir tudo, the print key in a diagram's window, or the
// list of a module's window (a BACnet object placed first, so that the list has a row).
enum class Caminho { ImprimirTudo, TeclaNoDiagrama, ListaDoModulo };

struct Caso {
    const char* nome;
    Caminho caminho;
    Falta falta;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

class ImpressaoPdf : public Jornada, public ::testing::WithParamInterface<Caso> {};

TEST_P(ImpressaoPdf, SavedWholeOrSaidWithTheUsersFileKept) {
    const Caso& c = GetParam();
    TMainForm& w = IniciarNaAmostra();
    const int diagramas =
        c.caminho == Caminho::ListaDoModulo ? 1 : w.GetGrupo()->GetProjetoAtivo()->GetNumDiagramas();
    ASSERT_GT(diagramas, 0);
    const QString alvo = trabalho + QStringLiteral("/diagramas.pdf");
    const QByteArray anterior = "%PDF-1.4\n% o PDF de antes\n%%EOF\n";
    if (c.falta == Falta::Fifo)
        ASSERT_EQ(::mkfifo(QFile::encodeName(alvo).constData(), 0600), 0);
    else {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }

    DiscoCheio disco;
    bool abertaDepois = false;
    // The first preview saved as a PDF; it closes when the PDF was written.
    Responder(QString(), [&abertaDepois](QWidget* m) {
        auto* previa = qobject_cast<QPrintPreviewDialog*>(m);
        ASSERT_NE(previa, nullptr) << jornada::TextoDe(m).toStdString();
        QAction* salvar = previa->findChild<QAction*>(QStringLiteral("salvarPdf"));
        if (salvar == nullptr) {
            ADD_FAILURE() << "the preview saves no PDF";
            previa->reject();
            return;
        }
        salvar->trigger();
        abertaDepois = previa->isVisible();
        if (abertaDepois)
            previa->reject();
    });
    ResponderArquivo(alvo);
    // The name is the user's, confirmed; the disk fills as the PDF goes.
    Responder(QStringLiteral("existe"), [&](QWidget* m) {
        if (c.falta == Falta::DiscoCheio)
            disco.Encher();
        jornada::ClicarBotao(m, QStringLiteral("Sim"));
    });
    QString dito;
    if (c.falta != Falta::Nenhuma)
        Responder(QStringLiteral("Não foi possível salvar"), [&](QWidget* m) {
            disco.Esvaziar();
            dito = jornada::TextoDe(m);
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
    // The other diagrams' previews, each by its title.
    for (int i = 1; i < diagramas; ++i)
        Responder(w.GetGrupo()->GetProjetoAtivo()->GetDiagrama(i)->GetNome(), [](QWidget* m) {
            if (auto* previa = qobject_cast<QPrintPreviewDialog*>(m))
                previa->reject();
        });

    switch (c.caminho) {
    case Caminho::ImprimirTudo:
        ASSERT_TRUE(Clicar({"Arquivo", "Imprimir tudo"}));
        break;
    case Caminho::TeclaNoDiagrama:
        ASSERT_NE(jornada::AbrirDiagrama(w, QStringLiteral("Temperatura")), nullptr);
        Tecla(Qt::Key_P, Qt::ControlModifier);
        break;
    case Caminho::ListaDoModulo: {
        TFormDiagramaExe* diagrama = jornada::AbrirDiagrama(w, QStringLiteral("Temperatura"));
        ASSERT_NE(diagrama, nullptr);
        ASSERT_TRUE(
            jornada::ArrastarDaBiblioteca(w, QStringLiteral("ValorAnalogico"), *diagrama, {320, 240}));
        ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("BACnet Server")));
        auto* modulo = dynamic_cast<TFormModuloMain*>(w.MDI->activeSubWindow());
        ASSERT_NE(modulo, nullptr);
        ASSERT_TRUE(Esperar([modulo] { return modulo->GetEditor() != nullptr; }, 5000));
        auto* imprimir = modulo->findChild<QPushButton*>(QStringLiteral("btnImprimir"));
        ASSERT_NE(imprimir, nullptr);
        jornada::MostrarPaginas(imprimir);
        imprimir->click();
        break;
    }
    }
    ASSERT_TRUE(Respondido(60000));
    disco.Esvaziar();

    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(alvo).constData(), &st), 0);
    switch (c.falta) {
    case Falta::Nenhuma: {
        EXPECT_FALSE(abertaDepois);
        const QByteArray pdf = Ler(alvo).trimmed();
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_TRUE(pdf.endsWith("%%EOF")) << "a cut PDF";
        EXPECT_GT(pdf.size(), anterior.size());
        break;
    }
    case Falta::Fifo:
        EXPECT_TRUE(abertaDepois);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_TRUE(dito.contains(QStringLiteral("não é um arquivo comum"))) << dito.toStdString();
        break;
    case Falta::DiscoCheio:
        EXPECT_TRUE(abertaDepois);
        EXPECT_EQ(Ler(alvo), anterior) << "the user's earlier PDF was lost";
        EXPECT_TRUE(dito.contains(alvo)) << dito.toStdString();
        break;
    }
    EXPECT_EQ(
        QDir(trabalho).entryList(QDir::Files | QDir::System).filter(QStringLiteral("diagramas.pdf")).size(),
        1)
        << "a temporary was left";
    if (c.caminho == Caminho::ListaDoModulo)
        SairSemSalvar(1, false);
    else
        EXPECT_TRUE(Sair());
}

const Caso kCasos[] = {
    {"ImprimirTudoWhole", Caminho::ImprimirTudo, Falta::Nenhuma},
    {"ImprimirTudoFifo", Caminho::ImprimirTudo, Falta::Fifo},
    {"ImprimirTudoFullDisk", Caminho::ImprimirTudo, Falta::DiscoCheio},
    {"DiagramKeyWhole", Caminho::TeclaNoDiagrama, Falta::Nenhuma},
    {"DiagramKeyFifo", Caminho::TeclaNoDiagrama, Falta::Fifo},
    {"DiagramKeyFullDisk", Caminho::TeclaNoDiagrama, Falta::DiscoCheio},
    {"ModuleListWhole", Caminho::ListaDoModulo, Falta::Nenhuma},
    {"ModuleListFifo", Caminho::ListaDoModulo, Falta::Fifo},
    {"ModuleListFullDisk", Caminho::ListaDoModulo, Falta::DiscoCheio},
};

INSTANTIATE_TEST_SUITE_P(Casos, ImpressaoPdf, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

} // namespace
