#pragma once

// The edits a user makes in an equipment diagram's view with the mouse and the keys, as rows: run
// while the gate refuses an edit of the project, each is one box and leaves the drawing as it was;
// run idle, each changes the drawing.

#include <functional>
#include <vector>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "DialogosRoteiro.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "OziTexto.h"
#include "TFormDiagramaBase.h"
#include "TMainForm.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace jornada {

struct GestoDesenho {
    const char* nome;
    std::function<void()> fazer;
};

class GestosDesenho {
public:
    GestosDesenho(TMainForm& w, TFormDiagramaBase& j) : w_(w), j_(j), d_(*j.GetDiagrama()) {}

    // A text placed with the item bar's tool at that point of the drawing: the diagram then has
    // one for the rows that edit a text.
    void ColocarTexto(QPointF onde) const {
        for (QAction* a : w_.BarraItensExe()->actions())
            if (a->text() == QStringLiteral("Texto"))
                a->trigger(); // the tool as a click on it left it armed
        dgr::VistaDesenho* v = j_.Vista();
        v->ensureVisible(QRectF(onde, QSizeF(32, 32)));
        QTest::mouseMove(v->viewport(), v->ParaVista(onde));
        QTest::mouseMove(v->viewport(), v->ParaVista(onde) + QPoint(1, 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->ParaVista(onde) + QPoint(1, 1));
    }

    // Every edit of the view, in an order the idle run can follow (a cut before its paste, the
    // deletions last).
    std::vector<GestoDesenho> Linhas() const {
        return {
            {"drag a block",
             [this] {
                 Arrastar(Bloco()->Limites().center(), {48, 48});
             }},
            {"stretch a selected line's end",
             [this] {
                 const OziLinha* l = Linha();
                 Clicar(Meio(*l));
                 Arrastar(l->Pontos().back(), {32, 40});
             }},
            {"draw a line from a link point",
             [this] {
                 const auto [de, para] = PontoLivre();
                 Arrastar(de, para - de);
             }},
            {"insert a text with the item bar's tool",
             [this] { ColocarTexto(d_.GetDesenho()->LimitesTotais().bottomLeft() + QPointF(16, 64)); }},
            {"F2 on a text, typed, Enter",
             [this] {
                 Clicar(Texto()->Limites().center());
                 QTest::keyClick(j_.Vista(), Qt::Key_F2);
                 if (auto* ed = j_.Vista()->viewport()->findChild<QPlainTextEdit*>();
                     ed && j_.Vista()->EditandoTexto()) {
                     QTest::keyClicks(ed, QStringLiteral("Novo"));
                     QTest::keyClick(ed, Qt::Key_Return);
                 }
             }},
            {"Ctrl+Right on a block",
             [this] {
                 Clicar(Bloco()->Limites().center());
                 QTest::keyClick(j_.Vista(), Qt::Key_Right, Qt::ControlModifier);
             }},
            {"Ctrl+X on a text",
             [this] {
                 Clicar(Texto()->Limites().center());
                 QTest::keyClick(j_.Vista(), Qt::Key_X, Qt::ControlModifier);
             }},
            {"Ctrl+V", [this] { QTest::keyClick(j_.Vista(), Qt::Key_V, Qt::ControlModifier); }},
            {"Delete on a block",
             [this] {
                 Clicar(Bloco()->Limites().center());
                 QTest::keyClick(j_.Vista(), Qt::Key_Delete);
             }},
        };
    }

    // Each row while the gate refuses an edit of the project: the one box with its text, the
    // drawing as it was.
    void Recusados(DialogosRoteiro& caixas, const QString& recusa) const {
        for (const GestoDesenho& g : Linhas()) {
            SCOPED_TRACE(g.nome);
            Frente();
            const QByteArray antes = d_.GetDesenho()->ParaTexto();
            const int blocos = d_.GetNumBlocos();
            caixas.caixas.clear();
            g.fazer();
            EXPECT_EQ(caixas.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, recusa}}));
            EXPECT_EQ(d_.GetDesenho()->ParaTexto(), antes);
            EXPECT_EQ(d_.GetNumBlocos(), blocos);
            EXPECT_FALSE(j_.Vista()->EditandoTexto());
            EXPECT_EQ(w_.GetItemInsercao(), 0) << "a refused insertion disarms the tool";
        }
    }

    // Each row idle: no box, the drawing changed.
    void Feitos(DialogosRoteiro& caixas) const {
        for (const GestoDesenho& g : Linhas()) {
            SCOPED_TRACE(g.nome);
            Frente();
            const QByteArray antes = d_.GetDesenho()->ParaTexto();
            caixas.caixas.clear();
            g.fazer();
            EXPECT_TRUE(caixas.caixas.empty()) << caixas.caixas.front().texto.toStdString();
            EXPECT_NE(d_.GetDesenho()->ParaTexto(), antes);
        }
    }

private:
    // The main window active, the diagram's window in front, its view with the focus.
    void Frente() const {
        w_.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w_; }, 5000));
        j_.TrazerParaFrente();
        j_.Vista()->setFocus();
    }
    const dgr::Controle* Bloco() const { return d_.GetBloco(d_.GetNumBlocos() - 1)->GetGrupo(); }
    const OziLinha* Linha() const { return d_.GetLinhas().front(); }
    const OziTexto* Texto() const {
        const dgr::Desenho& d = *d_.GetDesenho();
        for (int i = 0; i < d.NumControles(); ++i)
            if (auto* t = dynamic_cast<const OziTexto*>(d.ControleIndice(i)))
                return t;
        ADD_FAILURE() << "no text";
        return nullptr;
    }
    static QPointF Meio(const OziLinha& l) { return (l.Pontos()[0] + l.Pontos()[1]) / 2; }
    // A link point, and a free place 48 units beside it where a line from it ends in the open.
    std::pair<QPointF, QPointF> PontoLivre() const {
        const dgr::Desenho& d = *d_.GetDesenho();
        for (const OziLink* link : d_.GetLinks()) {
            const QPointF p = link->GetLinkPoint()->PosicaoDesenho();
            for (const QPointF passo : {QPointF(48, 0), QPointF(-48, 0), QPointF(0, 48), QPointF(0, -48)})
                if (!d.ControleNoPonto(p + passo, 16) && !d.PontoNoPonto(p + passo, 24))
                    return {p, p + passo};
        }
        ADD_FAILURE() << "no free link point";
        return {};
    }
    void Clicar(QPointF onde) const {
        dgr::VistaDesenho* v = j_.Vista();
        v->ensureVisible(QRectF(onde - QPointF(32, 32), QSizeF(64, 64)));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->ParaVista(onde));
    }
    void Arrastar(QPointF de, QPointF passo) const {
        dgr::VistaDesenho* v = j_.Vista();
        v->ensureVisible(QRectF(de, QSizeF(passo.x(), passo.y())).normalized().adjusted(-16, -16, 16, 16));
        const QPoint a = v->ParaVista(de);
        const QPoint b = v->ParaVista(de + passo);
        QTest::mousePress(v->viewport(), Qt::LeftButton, {}, a);
        QTest::mouseMove(v->viewport(), (a + b) / 2);
        QTest::mouseMove(v->viewport(), b);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, b);
    }

    TMainForm& w_;
    TFormDiagramaBase& j_;
    Diagrama& d_;
};

} // namespace jornada
