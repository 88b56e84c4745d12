// Copies pasted into the sample's diagram with the keys, and the first line drawn with the mouse in
// a diagram just opened, as a user does both in the main window.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "BlocoProjetoExe.h"
#include "Acoes.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "JornadaDebug.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "Projeto.h"
#include "TFormDiagramaExe.h"
#include "TMainForm.h"
#include "VarBloco.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

using ColarLigar = jornada::Depuracao;

// Where a line end sits: the block group and variable of a link, or a label's name.
QString Ponta(const dgr::Controle* c) {
    if (auto* link = dynamic_cast<const OziLink*>(c))
        return (link->GrupoMestre() ? link->GrupoMestre()->Nome() : QString()) + u'.' + link->nomeVar();
    if (auto* label = dynamic_cast<const OziLabel*>(c))
        return label->Nome();
    return c ? QStringLiteral("?") : QString();
}

// The copies of one copied line are named after it with "_copy" and the paste's number, and join
// the copies, pasted with them, of the blocks the copied line joined.
TEST_F(ColarLigar, TwoPastesOfTheDiagramNameTheirLinesAfterTheCopiedAndKeepThemJoined) {
    IniciarNaAmostra();
    TFormDiagramaExe* editor = jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    const Diagrama* d = editor->GetDiagrama();
    struct Copiada {
        QString nome, origem, destino;
    };
    std::vector<Copiada> copiadas;
    for (const OziLinha* l : d->GetLinhas())
        copiadas.push_back({l->Nome(), Ponta(l->ControleAncorado(dgr::ExtremoOrigem)),
                            Ponta(l->ControleAncorado(dgr::ExtremoDestino))});
    ASSERT_FALSE(copiadas.empty());
    const int blocos = d->GetNumBlocos();

    editor->Vista()->setFocus();
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Tecla(Qt::Key_C, Qt::ControlModifier);
    Tecla(Qt::Key_V, Qt::ControlModifier);
    Tecla(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(d->GetNumBlocos(), 3 * blocos);
    ASSERT_EQ(d->GetLinhas().size(), 3 * copiadas.size());

    const auto comSufixo = [](const QString& ponta, const QString& sufixo) {
        const qsizetype ponto = ponta.indexOf(u'.');
        return ponto < 0 ? ponta + sufixo : ponta.left(ponto) + sufixo + ponta.mid(ponto);
    };
    for (const char* sufixo : {"_copy0001", "_copy0002"}) {
        SCOPED_TRACE(sufixo);
        for (const Copiada& c : copiadas) {
            const dgr::Controle* colada = d->GetDesenho()->PorNome(c.nome + QLatin1String(sufixo));
            auto* linha = dynamic_cast<const OziLinha*>(colada);
            ASSERT_NE(linha, nullptr) << "no line named " << c.nome.toStdString() << sufixo;
            EXPECT_EQ(Ponta(linha->ControleAncorado(dgr::ExtremoOrigem)), comSufixo(c.origem, sufixo));
            EXPECT_EQ(Ponta(linha->ControleAncorado(dgr::ExtremoDestino)), comSufixo(c.destino, sufixo));
        }
    }
    SairSemSalvar(1, false);
}

// The first line drawn in a diagram just opened, between two blocks placed in it: the view stays
// where it is under the mouse, and the drop takes the input at the same distance on the screen as
// the press took the output.
TEST_F(ColarLigar, TheFirstLineInADiagramJustOpenedJoinsAtTheSameScreenDistanceAndTheViewStays) {
    IniciarNaAmostra();
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Temperatura")));
    for (const int zoom : {100, 50}) {
        SCOPED_TRACE(zoom);
        TFormDiagramaExe* editor = NovoDiagrama();
        ASSERT_NE(editor, nullptr);
        Zoom(editor, zoom);
        dgr::VistaDesenho* v = editor->Vista();
        ASSERT_EQ(v->Zoom(), zoom);
        const QSize tam = v->viewport()->size();
        for (const int x : {tam.width() / 4, tam.width() / 2})
            ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor,
                                                      {x, tam.height() / 3}));
        const Diagrama* d = editor->GetDiagrama();
        ASSERT_EQ(d->GetNumBlocos(), 2);
        const auto [saida, entrada] = jornada::SaidaEEntrada(*d);
        ASSERT_TRUE(saida && entrada);

        // Aimed as the screen shows the drawing before anything is pressed: 4 pixels beyond each
        // box (3 units each side of its point), right of the output and left of the input.
        const int alem = qRound(3 * zoom / 100.0) + 4;
        const QPointF marco = saida->GrupoMestre()->Limites().topLeft();
        const QPoint vistaAntes = v->ParaVista(marco);
        const QPoint inicio = v->ParaVista(saida->GetLinkPoint()->PosicaoDesenho()) + QPoint(alem, 0);
        const QPoint fim = v->ParaVista(entrada->GetLinkPoint()->PosicaoDesenho()) - QPoint(alem, 0);
        QTest::mousePress(v->viewport(), Qt::LeftButton, {}, inicio);
        QApplication::processEvents();
        EXPECT_EQ(v->ParaVista(marco), vistaAntes) << "the view moved at the press";
        QTest::mouseMove(v->viewport(), (inicio + fim) / 2);
        QTest::mouseMove(v->viewport(), fim);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, fim);
        QApplication::processEvents();
        EXPECT_EQ(v->ParaVista(marco), vistaAntes) << "the view moved";
        ASSERT_EQ(d->GetLinhas().size(), 1u) << "no line drawn";
        EXPECT_EQ(d->GetLinhas().front()->ControleAncorado(dgr::ExtremoOrigem), saida);
        EXPECT_EQ(d->GetLinhas().front()->ControleAncorado(dgr::ExtremoDestino), entrada);
    }
    SairSemSalvar(2, true);
}

} // namespace
