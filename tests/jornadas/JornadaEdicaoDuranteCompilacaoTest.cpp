// Ctrl+B on a large diagram, then the keys, the menu's removal, a drop from the library and moves
// with the mouse while the build reads the diagram: each change is refused, with the reason, and
// the drawing stays as the build reads it; once the build ended the same keys edit again.

#include <functional>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QTest>
#include <QTreeView>

#include "Acoes.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "DialogosRoteiro.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "ModeloProjetos.h"
#include "OziLinha.h"
#include "Projeto.h"
#include "TFormDiagramaBase.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "Textos.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

class EdicaoDuranteCompilacao : public jornada::Jornada {
protected:
    Projeto* ProjetoDe(const QString& nome) const {
        const GrupoJanela* g = janela()->GetGrupo();
        for (int i = 0; g && i < g->GetNumProjetos(); ++i)
            if (g->GetProjeto(i)->GetNome() == nome)
                return g->GetProjeto(i);
        return nullptr;
    }
    // A click on the control: it alone is selected and the drawing has the focus.
    static void ClicarEm(TFormDiagramaBase* j, const dgr::Controle* c) {
        j->GetDesenho()->DesselecionarTudo();
        dgr::VistaDesenho* v = j->Vista();
        v->ensureVisible(c->Limites());
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->ParaVista(c->Limites().center()));
    }
    // A drag with the mouse from the point of the drawing, 48 units right and down.
    static void Arrastar(dgr::VistaDesenho* v, QPointF de) {
        v->ensureVisible(QRectF(de, QSizeF(64, 64)));
        const QPoint a = v->ParaVista(de);
        const QPoint b = v->ParaVista(de + QPointF(48, 48));
        QTest::mousePress(v->viewport(), Qt::LeftButton, {}, a);
        QTest::mouseMove(v->viewport(), (a + b) / 2);
        QTest::mouseMove(v->viewport(), b);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, b);
    }
};

TEST_F(EdicaoDuranteCompilacao, EveryChangeIsRefusedWhileTheBuildReadsTheDiagram) {
    TMainForm& w = IniciarNaAmostra();
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Temperatura")));
    Diagrama* d =
        ProjetoDe(QStringLiteral("Climatizacao"))->GetDiagramaPorNome(QStringLiteral("Temperatura"));
    ASSERT_TRUE(d);
    auto* j = dynamic_cast<TFormDiagramaBase*>(d->GetEditor());
    ASSERT_TRUE(j);
    // A large diagram: everything in it pasted into it five times over.
    for (int i = 0; i < 5; ++i) {
        j->Vista()->setFocus();
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Tecla(Qt::Key_C, Qt::ControlModifier);
        Tecla(Qt::Key_V, Qt::ControlModifier);
    }
    ASSERT_GE(d->GetNumBlocos(), 100);
    ASSERT_FALSE(d->GetLinhas().empty());
    // A block on the clipboard, for the paste.
    ClicarEm(j, d->GetBloco(0)->GetGrupo());
    Tecla(Qt::Key_C, Qt::ControlModifier);

    const int blocos = d->GetNumBlocos();
    const int controles = d->GetDesenho()->NumControles();
    BlocoProjetoExe* alvo = d->GetBloco(d->GetNumBlocos() - 1);
    const QRectF blocoAntes = alvo->GetGrupo()->Limites();
    OziLinha* linha = d->GetLinhas().front();
    const QRectF linhaAntes = linha->Limites();

    Tecla(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(w.GetCompilando());
    {
        // The refusals are answered by script: a box of its own would turn the event loop, and the
        // build, which ends through it, would end meanwhile.
        DialogosRoteiro caixas;
        // Each refusal is one box that names the act.
        const auto antes = [](const char* ato) {
            return TextoF(textos::kAguardeCompilacaoAntes, {QString::fromUtf8(ato)});
        };
        const QString aguarde = antes("alterar");
        ModeloProjetos* modelo = w.fProjetos->Modelo();
        Projeto* climatizacao = ProjetoDe(QStringLiteral("Climatizacao"));
        const QString noProjeto = modelo->NoProjeto(climatizacao).data().toString();
        const QString noGrupo = modelo->NoGrupo().data().toString();
        const QModelIndex noDiagrama = jornada::No(w.fProjetos->vtProjetos, QStringLiteral("Temperatura"));
        ASSERT_TRUE(noDiagrama.isValid());
        struct Linha {
            const char* acao;
            std::function<void()> fazer;
            QString caixa;
        };
        const Linha linhas[] = {
            {"Delete",
             [&] {
                 ClicarEm(j, alvo->GetGrupo());
                 Tecla(Qt::Key_Delete);
             },
             aguarde},
            {"Ctrl+Delete", [&] { Tecla(Qt::Key_Delete, Qt::ControlModifier); }, aguarde},
            {"Ctrl+X", [&] { Tecla(Qt::Key_X, Qt::ControlModifier); }, aguarde},
            {"Ctrl+V", [&] { Tecla(Qt::Key_V, Qt::ControlModifier); }, aguarde},
            {"Ctrl+D", [&] { Tecla(Qt::Key_D, Qt::ControlModifier); }, aguarde},
            {"drop from the library",
             [&] {
                 EXPECT_TRUE(jornada::ArrastarDaBiblioteca(w, QStringLiteral("Soma"), *j, {40, 40}));
             },
             aguarde},
            // The doors beside the diagram: the block order, the options, a new project, a
            // download, a rename (one box, not a second false one) and a close that drops edits.
            {"Projeto > Ordem de execução",
             [&] {
                 EXPECT_TRUE(Clicar({"Projeto", "Ordem de execução"}));
             },
             antes("alterar a ordem")},
            {"Projeto > Opções",
             [&] {
                 EXPECT_TRUE(Clicar({"Projeto", "Opções"}));
             },
             antes("alterar as opções")},
            {"tree: Opções",
             [&] { EXPECT_TRUE(jornada::MenuDoNo(w, noProjeto, QString::fromUtf8("Opções..."))); },
             antes("alterar as opções")},
            {"tree: Adicionar Equipamento ou Bloco Novo",
             [&] {
                 EXPECT_TRUE(
                     jornada::MenuDoNo(w, noGrupo, QStringLiteral("Adicionar Equipamento ou Bloco Novo...")));
             },
             antes("adicionar")},
            {"tree: Download",
             [&] { EXPECT_TRUE(jornada::MenuDoNo(w, noProjeto, QStringLiteral("Download"))); },
             antes("fazer o download")},
            {"tree: rename the diagram",
             [&] { modelo->setData(noDiagrama, QStringLiteral("Vz"), Qt::EditRole); }, antes("renomear")},
            {"tree: rename the group",
             [&] { modelo->setData(modelo->NoGrupo(), QStringLiteral("Outro"), Qt::EditRole); },
             antes("renomear")},
            {"close the diagram", [&] { j->close(); }, antes("descartar as alterações")},
        };
        for (const Linha& l : linhas) {
            SCOPED_TRACE(l.acao);
            caixas.caixas.clear();
            l.fazer();
            EXPECT_EQ(caixas.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, l.caixa}}));
            EXPECT_EQ(d->GetNumBlocos(), blocos);
            EXPECT_EQ(d->GetDesenho()->NumControles(), controles);
        }
        // Moves with the mouse do nothing: the drawing is locked while the build reads it.
        caixas.caixas.clear();
        Arrastar(j->Vista(), blocoAntes.center());
        Arrastar(j->Vista(), linhaAntes.center());
        EXPECT_EQ(alvo->GetGrupo()->Limites(), blocoAntes);
        EXPECT_EQ(linha->Limites(), linhaAntes);
        EXPECT_TRUE(caixas.caixas.empty());
        EXPECT_TRUE(w.GetCompilando());
        EXPECT_EQ(d->GetNome(), QStringLiteral("Temperatura"));
        EXPECT_EQ(w.GetGrupo()->GetNome(), noGrupo);
        EXPECT_TRUE(d->GetEditor());
    }

    ASSERT_TRUE(Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000));
    // The build ended: the same keys edit the drawing again.
    // (the tree's menus had the window's activation last)
    w.activateWindow();
    ASSERT_TRUE(Esperar([&] { return QApplication::activeWindow() == &w; }, 5000));
    j->TrazerParaFrente();
    ClicarEm(j, alvo->GetGrupo());
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(d->GetNumBlocos(), blocos - 1);
    ClicarEm(j, d->GetBloco(0)->GetGrupo());
    Tecla(Qt::Key_C, Qt::ControlModifier);
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d->GetNumBlocos(), blocos);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();

    ResponderBotao(QString::fromUtf8("Não"), QStringLiteral("Deseja salvar"));
    ResponderBotao(QString::fromUtf8("Não salvar"), QStringLiteral("Salvar?"));
    EXPECT_TRUE(Sair());
    EXPECT_TRUE(Respondido());
}

} // namespace
