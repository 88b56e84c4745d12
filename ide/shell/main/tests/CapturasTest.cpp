/*
 * Builds a main window and five dialogs in turn, shows each one, grabs its picture and saves it as
 * a PNG; the check is that the picture could be written. The main window first gets a fake group
 * with two projects and two build messages, so its tree and message panel have something to show.
 * The program folder and LOCALAPPDATA point at a temporary folder before the first window is
 * built, and the program folder is reset at the end.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "Caminhos.h"
#include "DialogosRoteiro.h"
#include "TFormAvisoNaoSalvo.h"
#include "TFormConfirmacao.h"
#include "TFormErro.h"
#include "TFormNovoProjeto.h"
#include "TFormSobre.h"
#include "TFrameProjetos.h"
#include "TFrameStatusCompilacao.h"
#include "TMainForm.h"

namespace {

// Pictures of the main window with a group open and of each dialog, rendered offscreen into the
// build folder ("capturas") for a look by eye.
TEST(Capturas, MainWindowAndDialogsAreRenderedToPng) {
    QTemporaryDir programa;
    DefinirPastaPrograma(programa.path());
    QDir().mkpath(programa.path() + "/Interfaces");
    qputenv("LOCALAPPDATA", programa.path().toUtf8());
    DialogosRoteiro dialogos;
    const QString pasta = QStringLiteral(DRAVIK_DIST_DIR "/../capturas");
    QDir().mkpath(pasta);
    auto salvar = [&](QWidget& w, const char* nome) {
        w.show();
        // Lets pending layout and paint events run, so the picture shows the window as it settles
        // after show().
        QApplication::processEvents();
        const QString arquivo = pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png");
        EXPECT_TRUE(w.grab().save(arquivo)) << arquivo.toStdString();
    };
    {
        // Lives in a block of its own, so the main window and its group are gone before the
        // dialogs are built.
        TMainForm w;
        w.resize(1280, 800);
        auto g = std::make_unique<GrupoFalso>();
        g->nome = QStringLiteral("Usina");
        g->ativo = g->Novo(Projeto::kProjetoExe, "Caldeira", 2, 1);
        g->Novo(Projeto::kProjetoBloco, "PID", 1, 2);
        // SetGrupo takes the ownership, so this plain pointer is kept to add messages once the
        // window holds the group.
        GrupoFalso* gp = g.get();
        w.SetGrupo(std::move(g));
        gp->mensagens.AddMensagem(tmTitulo, QStringLiteral("Compilando 'Caldeira'"));
        w.frCompilacao->DescerNivel();
        gp->mensagens.AddMensagem(tmErroCompilador, QStringLiteral("Símbolo 'x' não definido"), 12);
        w.fProjetos->vtProjetos->expandAll();
        salvar(w, "janela_principal");
    }
    TFormErro erro(nullptr, QStringLiteral("Arquivo inválido."));
    salvar(erro, "caixa_erro");
    TFormConfirmacao conf(nullptr, QStringLiteral("Tem certeza que deseja remover o diagrama?"));
    salvar(conf, "caixa_confirmacao");
    TFormAvisoNaoSalvo aviso(nullptr, QStringLiteral("Usina"));
    salvar(aviso, "aviso_nao_salvo");
    TFormSobre sobre;
    salvar(sobre, "sobre");
    TFormNovoProjeto novo;
    salvar(novo, "novo_projeto");
    DefinirPastaPrograma(QString());
}

} // namespace
