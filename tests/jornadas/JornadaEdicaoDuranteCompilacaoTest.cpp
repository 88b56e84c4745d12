// Ctrl+B on a large diagram, then the keys, the menu's removal, a drop from the library and moves
// with the mouse while the build reads the diagram: each change is refused, with the reason, and
// the drawing stays as the build reads it; once the build ended the same keys edit again. The same
// for a block's variables and a code window while a chain builds them; and the caption, which
// names the group the window holds.

#include <functional>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "BlocoProjetoExe.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "DialogosRoteiro.h"
#include "EstadoGrupo.h"
#include "GestosDesenho.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "ModeloProjetos.h"
#include "ModuloProjeto.h"
#include "OziLinha.h"
#include "Projeto.h"
#include "ProjetoBloco.h"
#include "ProjetoExe.h"
#include "TFormCodigo.h"
#include "TFormDiagramaBase.h"
#include "TFormEditDescricao.h"
#include "TFormMDIBase.h"
#include "TFormOpcoes.h"
#include "TFormOpcoesProjetoExe.h"
#include "TFormOrdemBlocos.h"
#include "TFormPropBlocoLib.h"
#include "TFormVarsConfig.h"
#include "TFrameProjetos.h"
#include "TFrameStatusCompilacao.h"
#include "TMainForm.h"
#include "Textos.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

class EdicaoDuranteCompilacao : public jornada::Jornada {
protected:
    // The equipment project's diagram "Temperatura" opened and made large (everything in it pasted
    // into it five times over), so that a build of it lasts; its editor.
    TFormDiagramaBase* AmpliarTemperatura(TMainForm& w) {
        if (!jornada::AbrirNaArvore(w, QStringLiteral("Temperatura")))
            return nullptr;
        Diagrama* d =
            ProjetoDe(QStringLiteral("Climatizacao"))->GetDiagramaPorNome(QStringLiteral("Temperatura"));
        auto* j = d ? dynamic_cast<TFormDiagramaBase*>(d->GetEditor()) : nullptr;
        for (int i = 0; j && i < 5; ++i) {
            j->Vista()->setFocus();
            Tecla(Qt::Key_A, Qt::ControlModifier);
            Tecla(Qt::Key_C, Qt::ControlModifier);
            Tecla(Qt::Key_V, Qt::ControlModifier);
        }
        return j;
    }
    // The toolbar's build of the active project, triggered as a shortcut does (a modal dialog may be
    // open); false when the button is missing or disabled.
    bool CompilarPelaBarra() {
        QAction* a = AcaoDaBarra(QStringLiteral("Compilar"));
        return a && a->isEnabled() && (a->trigger(), true);
    }
    // The main window active again, with the child window of that widget in front.
    void Trazer(TMainForm& w, QWidget* filho) {
        w.activateWindow();
        ASSERT_TRUE(Esperar([&] { return QApplication::activeWindow() == &w; }, 5000));
        if (auto* mdi = dynamic_cast<TFormMDIBase*>(filho))
            mdi->TrazerParaFrente();
        else if (auto* sub = qobject_cast<QMdiSubWindow*>(filho->parentWidget()))
            w.MDI->setActiveSubWindow(sub);
    }
    // A click on the control: it alone is selected and the drawing has the focus.
    static void ClicarEm(TFormDiagramaBase* j, const dgr::Controle* c) {
        j->Vista()->DesselecionarTudo();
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
    TFormDiagramaBase* j = AmpliarTemperatura(w);
    ASSERT_TRUE(j);
    Diagrama* d = j->GetDiagrama();
    ASSERT_GE(d->GetNumBlocos(), 100);
    ASSERT_FALSE(d->GetLinhas().empty());
    // A block on the clipboard, for the paste.
    ClicarEm(j, d->GetBloco(0)->GetGrupo());
    Tecla(Qt::Key_C, Qt::ControlModifier);

    const int blocos = d->GetNumBlocos();
    const int controles = d->GetDesenho()->NumControles();
    BlocoProjetoExe* alvo = d->GetBloco(d->GetNumBlocos() - 1);
    const QRectF blocoAntes = alvo->GetGrupo()->Limites();
    const OziLinha* linha = d->GetLinhas().front();
    const QRectF linhaAntes = linha->Limites();
    ASSERT_GE(linha->Pontos().size(), 2);
    const QPointF naLinha = (linha->Pontos()[0] + linha->Pontos()[1]) / 2;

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
        // Each door the user may take; `pergunta`: a question that comes first, the user's to answer.
        struct Linha {
            const char* acao;
            std::function<void()> fazer;
            QString caixa;
            QString pergunta = {};
        };
        // A file chosen for an import would be copied into the group's folder: none is asked for.
        int arquivosPedidos = 0;
        caixas.abrir = [&](const QString&, const QString&) {
            ++arquivosPedidos;
            return QString();
        };
        const auto limparMensagens = [&] {
            for (QAction* a : w.frCompilacao->findChildren<QAction*>())
                if (a->text() == QStringLiteral("Limpar Mensagens"))
                    return a->trigger();
            ADD_FAILURE() << "no Limpar Mensagens";
        };
        const QString pastaGrupo = w.GetGrupo()->GetPasta();
        const QStringList arquivosAntes = QDir(pastaGrupo).entryList(QDir::Files);
        const std::vector<std::uint8_t> configAntes = dynamic_cast<ProjetoExe*>(climatizacao)->GetConfig();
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
            // The user answers first: a save would be allowed; "Não" drops the edits, which waits.
            {"close the diagram", [&] { j->close(); }, antes("descartar as alterações"),
             Texto(textos::kSalvarAlteracoesDiagrama)},
            // Doors that reached the build before: each is refused before anything happens.
            {"tree: Configuração > Editar",
             [&] {
                 EXPECT_TRUE(
                     jornada::MenuDoNo(w, QString::fromUtf8("Configuração"), QStringLiteral("Editar")));
             },
             aguarde},
            {"Arquivo > Salvar como",
             [&] {
                 EXPECT_TRUE(Clicar({"Arquivo", "Salvar como..."}));
             },
             antes("salvar como")},
            {"tree: Remover the project",
             [&] { EXPECT_TRUE(jornada::MenuDoNo(w, noProjeto, QStringLiteral("Remover"))); },
             antes("remover")},
            {"tree: Diagramas > Importar",
             [&] {
                 EXPECT_TRUE(
                     jornada::MenuDoNo(w, QStringLiteral("Diagramas"), QStringLiteral("Importar...")));
             },
             antes("adicionar")},
            {"tree: Limpar", [&] { EXPECT_TRUE(jornada::MenuDoNo(w, noProjeto, QStringLiteral("Limpar"))); },
             antes("limpar")},
            {"Limpar Mensagens", limparMensagens, antes("limpar")},
            // Moves: the build reads where the blocks and lines are.
            {"drag a block", [&] { Arrastar(j->Vista(), blocoAntes.center()); }, aguarde},
            {"drag a line", [&] { Arrastar(j->Vista(), naLinha); }, aguarde},
            {"Ctrl+Right",
             [&] {
                 Trazer(w, j);
                 ClicarEm(j, alvo->GetGrupo());
                 Tecla(Qt::Key_Right, Qt::ControlModifier);
             },
             aguarde},
            // A block's properties: refused before its dialog opens.
            {"double-click a block",
             [&] { jornada::DuploCliqueEm(*j->Vista(), alvo->GetGrupo()->Limites()); }, aguarde},
        };
        for (const Linha& l : linhas) {
            SCOPED_TRACE(l.acao);
            caixas.caixas.clear();
            l.fazer();
            std::vector<DialogosRoteiro::Caixa> esperadas{{TipoDialogo::Erro, l.caixa}};
            if (!l.pergunta.isEmpty())
                esperadas.insert(esperadas.begin(), {TipoDialogo::Confirmacao, l.pergunta});
            EXPECT_EQ(caixas.caixas, esperadas);
            EXPECT_EQ(d->GetNumBlocos(), blocos);
            EXPECT_EQ(d->GetDesenho()->NumControles(), controles);
        }
        EXPECT_EQ(alvo->GetGrupo()->Limites(), blocoAntes);
        EXPECT_EQ(linha->Limites(), linhaAntes);
        EXPECT_TRUE(w.GetCompilando());
        EXPECT_EQ(d->GetNome(), QStringLiteral("Temperatura"));
        EXPECT_EQ(w.GetGrupo()->GetNome(), noGrupo);
        EXPECT_TRUE(d->GetEditor());
        EXPECT_EQ(arquivosPedidos, 0);
        EXPECT_EQ(QDir(pastaGrupo).entryList(QDir::Files), arquivosAntes);
        EXPECT_EQ(w.GetGrupo()->GetPasta(), pastaGrupo);
        EXPECT_EQ(ProjetoDe(QStringLiteral("Climatizacao")), climatizacao);
        EXPECT_EQ(dynamic_cast<ProjetoExe*>(climatizacao)->GetConfig(), configAntes);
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

    SairSemSalvar(1, true);
}

// Blocks cut in the diagram of the project being built, pasted into another project's diagram:
// the paste would take them out of the diagram the build reads, so it is refused, in one box,
// before anything moves; once the build ended the same paste moves them.
TEST_F(EdicaoDuranteCompilacao, ACutFromTheBuiltProjectIsNotPastedIntoAnotherProject) {
    TMainForm& w = IniciarNaAmostra();
    TFormDiagramaBase* j = AmpliarTemperatura(w);
    ASSERT_TRUE(j);
    Diagrama* origem = j->GetDiagrama();
    const int blocos = origem->GetNumBlocos();
    ASSERT_GE(blocos, 100);
    ClicarEm(j, origem->GetBloco(0)->GetGrupo());
    Tecla(Qt::Key_X, Qt::ControlModifier);

    // A second equipment project, made as the user makes one.
    ResponderNovoProjeto(QStringLiteral("Sala"), QStringLiteral("Vesna"));
    ASSERT_TRUE(jornada::MenuDoNo(w, w.fProjetos->Modelo()->NoGrupo().data().toString(),
                                  QStringLiteral("Adicionar Equipamento ou Bloco Novo...")));
    ASSERT_TRUE(Respondido());
    Projeto* sala = ProjetoDe(QStringLiteral("Sala"));
    ASSERT_TRUE(sala && sala->GetNumDiagramas() == 1);
    Diagrama* destino = sala->GetDiagrama(0);
    ASSERT_TRUE(jornada::AbrirNaArvore(w, destino->GetNome()));
    auto* outra = dynamic_cast<TFormDiagramaBase*>(destino->GetEditor());
    ASSERT_TRUE(outra);
    const int noDestino = destino->GetNumBlocos();

    // The new project is the active one: the build of Climatizacao from its node.
    ASSERT_TRUE(jornada::MenuDoNo(w, w.fProjetos->Modelo()->NoProjeto(origem->GetProjeto()).data().toString(),
                                  QStringLiteral("Compilar")));
    ASSERT_TRUE(w.GetCompilando());
    const EstadoGrupo& estado = w.GetGrupo()->GetEstado();
    ASSERT_TRUE(estado.Compilando(origem->GetProjeto()));
    ASSERT_FALSE(estado.Compilando(sala)) << "the paste's own project must be free to change";
    {
        DialogosRoteiro caixas;
        Trazer(w, outra);
        outra->Vista()->setFocus();
        Tecla(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(
            caixas.caixas,
            (std::vector<DialogosRoteiro::Caixa>{
                {TipoDialogo::Erro, TextoF(textos::kAguardeCompilacaoAntes, {QStringLiteral("alterar")})}}));
        EXPECT_EQ(origem->GetNumBlocos(), blocos);
        EXPECT_EQ(destino->GetNumBlocos(), noDestino);
        EXPECT_TRUE(w.GetCompilando());
    }

    ASSERT_TRUE(Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000));
    Trazer(w, outra);
    outra->Vista()->setFocus();
    Tecla(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(origem->GetNumBlocos(), blocos - 1);
    EXPECT_EQ(destino->GetNumBlocos(), noDestino + 1);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();

    ResponderNaoSalvar(3);
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

// "Compilar Todos" reads every project until the chain ends: a block project's variables and the
// text of a code window. Adding a variable and typing are refused, in one box each, and change
// nothing; the code window is read-only meanwhile, and editable again once the build ended.
TEST_F(EdicaoDuranteCompilacao, ABlocksVariablesAndACodeWindowWaitForTheBuildThatReadsThem) {
    TMainForm& w = IniciarNaAmostra();
    TFormDiagramaBase* j = AmpliarTemperatura(w);
    ASSERT_TRUE(j);
    ASSERT_GE(j->GetDiagrama()->GetNumBlocos(), 100);
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Calculos")));
    Codigo* calculos =
        ProjetoDe(QStringLiteral("Climatizacao"))->GetCodigoPorNome(QStringLiteral("Calculos"));
    ASSERT_TRUE(calculos);
    auto* codigo = dynamic_cast<TFormCodigo*>(calculos->GetEditor());
    ASSERT_TRUE(codigo);
    EXPECT_FALSE(codigo->seCodigo->isReadOnly());
    const QString texto = codigo->seCodigo->text();
    Projeto* media = ProjetoDe(QStringLiteral("Media"));
    ASSERT_TRUE(media);
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QString::fromUtf8("Variáveis")));
    TFormVarsConfig* variaveis = TFormVarsConfig::GetAberto(dynamic_cast<ProjetoBloco*>(media));
    ASSERT_TRUE(variaveis);
    const int definicoes = variaveis->lista->topLevelItemCount();
    auto* bloco = dynamic_cast<ProjetoBloco*>(media);
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Ajuda")));
    TFormEditDescricao* ajuda = w.fProjetos->GetAjuda(media);
    ASSERT_TRUE(ajuda);
    const QByteArray ajudaAntes = bloco->ajuda;
    const auto modulos = bloco->modulos.Count();
    const bool mediaModificado = media->GetModificado();

    const QString grupo = w.fProjetos->Modelo()->NoGrupo().data().toString();
    ASSERT_TRUE(jornada::MenuDoNo(w, grupo, QStringLiteral("Compilar Todos")));
    ASSERT_TRUE(w.GetCompilando());
    {
        DialogosRoteiro caixas;
        const auto antes = [](const char* ato) {
            return std::vector<DialogosRoteiro::Caixa>{
                {TipoDialogo::Erro, TextoF(textos::kAguardeCompilacaoAntes, {QString::fromUtf8(ato)})}};
        };
        Trazer(w, codigo);
        EXPECT_TRUE(codigo->seCodigo->isReadOnly());
        codigo->seCodigo->setFocus();
        Digitar(QStringLiteral("x"));
        EXPECT_EQ(caixas.caixas, antes("alterar"));
        EXPECT_EQ(codigo->seCodigo->text(), texto);
        EXPECT_FALSE(calculos->GetModificado());

        caixas.caixas.clear();
        Trazer(w, variaveis);
        QTest::mouseClick(variaveis->btAdicionar, Qt::LeftButton);
        EXPECT_EQ(caixas.caixas, antes("alterar as variáveis"));
        EXPECT_EQ(variaveis->lista->topLevelItemCount(), definicoes);

        // The help text and the module references, which the build reads too.
        caixas.caixas.clear();
        ajuda->activateWindow();
        ajuda->editores[0]->setFocus();
        QTest::keyClicks(ajuda->editores[0], QStringLiteral("x"));
        EXPECT_EQ(caixas.caixas, antes("alterar"));
        EXPECT_EQ(bloco->ajuda, ajudaAntes);

        caixas.caixas.clear();
        Trazer(w, codigo);
        // Media's own "Módulos" (the equipment project has one too), by a right click on it.
        ModeloProjetos* modelo = w.fProjetos->Modelo();
        QTreeView* arvore = w.fProjetos->vtProjetos;
        const QModelIndex noMedia = modelo->NoProjeto(media);
        QModelIndex noModulos;
        for (int i = 0; i < modelo->rowCount(noMedia); ++i)
            if (modelo->index(i, 0, noMedia).data().toString() == QString::fromUtf8("Módulos"))
                noModulos = modelo->index(i, 0, noMedia);
        ASSERT_TRUE(noModulos.isValid());
        arvore->expand(noMedia);
        arvore->scrollTo(noModulos);
        const QPoint centro = arvore->visualRect(noModulos).center();
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, centro);
        QContextMenuEvent clique(QContextMenuEvent::Mouse, centro, arvore->viewport()->mapToGlobal(centro));
        QApplication::sendEvent(arvore->viewport(), &clique);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        QAction* novo = nullptr;
        for (QAction* a : menu->actions())
            if (QString(a->text()).remove(u'&') == QString::fromUtf8("Novo módulo"))
                novo = a;
        menu->close();
        ASSERT_TRUE(novo && novo->isEnabled());
        novo->trigger();
        EXPECT_EQ(caixas.caixas, antes("alterar"));
        EXPECT_EQ(bloco->modulos.Count(), modulos);
        EXPECT_EQ(media->GetModificado(), mediaModificado);
        EXPECT_TRUE(w.GetCompilando());
    }

    ASSERT_TRUE(Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000));
    Trazer(w, codigo);
    EXPECT_FALSE(codigo->seCodigo->isReadOnly());
    codigo->seCodigo->setFocus();
    Digitar(QStringLiteral("x"));
    EXPECT_EQ(codigo->seCodigo->text().size(), texto.size() + 1);
    EXPECT_TRUE(calculos->GetModificado());
    // The variables' dialog opens again (and is cancelled).
    Trazer(w, variaveis);
    ResponderBotao(QStringLiteral("Cancelar"), QStringLiteral("Adicionar"));
    QTest::mouseClick(variaveis->btAdicionar, Qt::LeftButton);
    EXPECT_TRUE(Respondido());
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();

    // The group and the diagram ask, in an order that follows the active window: nothing saved.
    ResponderNaoSalvar(2);
    EXPECT_TRUE(Sair());
    EXPECT_TRUE(Respondido());
}

// A placed block's property dialog open when a build of its project starts: its OK is refused in
// the one box before anything is stored (the module pages included) and the dialog stays; once the
// build ended the same OK stores the value.
TEST_F(EdicaoDuranteCompilacao, ABlocksPropertiesWaitForTheBuildOfItsProject) {
    TMainForm& w = IniciarNaAmostra();
    TFormDiagramaBase* j = AmpliarTemperatura(w);
    ASSERT_TRUE(j);
    Diagrama* d = j->GetDiagrama();
    // The sample's controller block, its last copy: the copies lie over one another, the last on top.
    BlocoProjetoExe* alvo = nullptr;
    QString antes;
    for (int i = d->GetNumBlocos() - 1; !alvo && i >= 0; --i)
        if (d->GetBloco(i)->GetParamDefault(QStringLiteral("kp"), antes))
            alvo = d->GetBloco(i);
    ASSERT_TRUE(alvo);
    ASSERT_NE(antes, QStringLiteral("5,5"));
    const auto kp = [&] {
        QString v;
        alvo->GetParamDefault(QStringLiteral("kp"), v);
        return v;
    };

    bool aberto = false;
    Responder(QStringLiteral("Propriedades do bloco"), [&](QWidget* m) {
        auto* f = dynamic_cast<TFormPropBlocoLib*>(m);
        ASSERT_TRUE(f);
        aberto = true;
        QLineEdit* editor = nullptr;
        for (const TFormPropBlocoLib::Linha& l : f->parametros)
            if (l.def->nome == QStringLiteral("kp"))
                editor = qobject_cast<QLineEdit*>(l.editor);
        ASSERT_TRUE(editor);
        editor->setText(QStringLiteral("5,5"));
        ASSERT_TRUE(CompilarPelaBarra());
        ASSERT_TRUE(w.GetGrupo()->GetEstado().Compilando(d->GetProjeto()));
        {
            DialogosRoteiro caixas;
            QTest::mouseClick(f->btOK, Qt::LeftButton);
            EXPECT_EQ(caixas.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                         {TipoDialogo::Erro, TextoF(textos::kAguardeCompilacaoAntes,
                                                                    {QStringLiteral("alterar")})}}));
            EXPECT_EQ(kp(), antes);
            EXPECT_TRUE(f->isVisible()) << "the dialog stays, its values with it";
            EXPECT_TRUE(w.GetCompilando());
        }
        ASSERT_TRUE(Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000));
        QTest::mouseClick(f->btOK, Qt::LeftButton);
    });
    jornada::DuploCliqueEm(*j->Vista(), alvo->GetGrupo()->Limites());
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(aberto);
    EXPECT_EQ(kp(), QStringLiteral("5,5"));
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();

    ResponderNaoSalvar(3);
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

// The project's options and its block order open when a build of the project starts: the gate is
// asked again as the change is made, refuses it in its one box, and nothing is applied.
TEST_F(EdicaoDuranteCompilacao, ADialogOpenWhenABuildOfItsProjectStartsAppliesNothing) {
    TMainForm& w = IniciarNaAmostra();
    TFormDiagramaBase* j = AmpliarTemperatura(w);
    ASSERT_TRUE(j);
    Diagrama* d = j->GetDiagrama();
    Projeto* p = d->GetProjeto();
    ASSERT_EQ(w.GetGrupo()->GetProjetoAtivo(), p);
    const QString nome = p->GetNome();
    const BlocoProjetoExe* primeiro = d->GetBloco(0);
    struct Porta {
        const char* nome;
        QStringList menu;
        QString janela;
        const char* ato;
        // The user's change, made in the open dialog once the build started; then the dialog closes.
        std::function<void(QWidget*)> mudar;
    };
    const Porta portas[] = {
        {"Projeto > Opções",
         {"Projeto", QString::fromUtf8("Opções")},
         QString::fromUtf8("Opções do Equipamento"),
         "alterar as opções",
         [](QWidget* m) {
             auto* f = dynamic_cast<TFormOpcoesProjetoExe*>(m);
             ASSERT_TRUE(f);
             f->edNome->setText(QStringLiteral("Clima2"));
             QTest::mouseClick(f->btOK, Qt::LeftButton);
             // Refused, the dialog stays with what was typed, for the user to give up.
             EXPECT_TRUE(f->isVisible());
             QTest::mouseClick(f->btCancelar, Qt::LeftButton);
         }},
        {"Projeto > Ordem de execução",
         {"Projeto", QString::fromUtf8("Ordem de execução")},
         QString::fromUtf8("Ordem de execução dos blocos"),
         "alterar a ordem",
         [d](QWidget* m) {
             auto* f = dynamic_cast<TFormOrdemBlocos*>(m);
             ASSERT_TRUE(f);
             const QList<QTreeWidgetItem*> raiz = f->vt->findItems(d->GetNome(), Qt::MatchExactly);
             ASSERT_EQ(raiz.size(), 1);
             f->vt->setCurrentItem(raiz[0]->child(0));
             QTest::mouseClick(f->btBaixo, Qt::LeftButton);
             QTest::mouseClick(f->btCriar, Qt::LeftButton);
         }},
    };
    for (const Porta& porta : portas) {
        SCOPED_TRACE(porta.nome);
        const bool modificado = p->GetModificado();
        DialogosRoteiro caixas;
        Responder(porta.janela, [&](QWidget* m) {
            ASSERT_TRUE(CompilarPelaBarra());
            ASSERT_TRUE(w.GetGrupo()->GetEstado().Compilando(p));
            porta.mudar(m);
        });
        ASSERT_TRUE(Clicar(porta.menu));
        ASSERT_TRUE(Respondido());
        EXPECT_EQ(caixas.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                     {TipoDialogo::Erro, TextoF(textos::kAguardeCompilacaoAntes,
                                                                {QString::fromUtf8(porta.ato)})}}));
        EXPECT_TRUE(w.GetCompilando()) << "the build ended before the change was refused";
        EXPECT_EQ(p->GetNome(), nome);
        EXPECT_EQ(d->GetBloco(0), primeiro);
        EXPECT_EQ(p->GetModificado(), modificado);
        ASSERT_TRUE(Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000));
    }
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();

    ResponderNaoSalvar(3);
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

// The caption names the group the window holds: it follows a rename of the group in the tree (a
// refused one keeps it), and Arquivo > Novo leaves no trace of the group it closed.
TEST_F(EdicaoDuranteCompilacao, TheCaptionNamesTheGroupTheWindowHolds) {
    TMainForm& w = IniciarNaAmostra();
    const QString pasta = QFileInfo(grupoAmostra).absolutePath();
    ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Amostra"), QStringLiteral("Usina")));
    EXPECT_EQ(w.GetGrupo()->GetNome(), QStringLiteral("Usina"));
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("/Usina.dvgrupo")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Usina - Dravik"));
    {
        DialogosRoteiro caixas;
        ASSERT_TRUE(jornada::RenomearNaArvore(w, QStringLiteral("Usina"), QStringLiteral("CON")));
        EXPECT_EQ(caixas.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                     {TipoDialogo::Erro, TextoF(textos::kNomeReservadoSistema, {"CON"})}}));
    }
    EXPECT_EQ(w.GetGrupo()->GetNome(), QStringLiteral("Usina"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Usina - Dravik"));

    // Arquivo > Novo: a block project in a new group, the renamed group closed unsaved.
    ResponderNovoProjeto(QStringLiteral("Rampa"));
    ResponderBotao(QString::fromUtf8("Não salvar"), QStringLiteral("Salvar?"));
    ASSERT_TRUE(Clicar({"Arquivo", "Novo"}));
    ASSERT_TRUE(Respondido());
    ASSERT_TRUE(w.GetGrupo());
    ASSERT_EQ(w.GetGrupo()->GetNumProjetos(), 1);
    EXPECT_EQ(w.GetGrupo()->GetProjeto(0)->GetNome(), QStringLiteral("Rampa"));
    EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("Usina"))) << w.windowTitle().toStdString();
    EXPECT_EQ(w.windowTitle(), w.GetGrupo()->GetNome() + QStringLiteral(" - Dravik"));
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();

    SairSemSalvar(0, true);
}

// A module reference of a block project the build reads: the tree's Remover says why in the one
// box before anything is asked, and the reference stays.
TEST_F(EdicaoDuranteCompilacao, AModuleReferenceOfTheBuiltBlockIsRefusedBeforeItsQuestion) {
    TMainForm& w = IniciarNaAmostra();
    ASSERT_TRUE(AmpliarTemperatura(w));
    auto* media = dynamic_cast<ProjetoBloco*>(ProjetoDe(QStringLiteral("Media")));
    ASSERT_TRUE(media);
    media->MudarModulos(*media->Licenciar(Ato::Editar)).AddModulo(QStringLiteral("zzteste"));
    w.fProjetos->AddNoModulo(media);
    w.fProjetos->vtProjetos->expandAll();

    ASSERT_TRUE(jornada::MenuDoNo(w, w.fProjetos->Modelo()->NoGrupo().data().toString(),
                                  QStringLiteral("Compilar Todos")));
    ASSERT_TRUE(w.GetCompilando());
    {
        DialogosRoteiro caixas;
        caixas.respostas = {mrSim}; // a question, were it asked, would be answered yes
        EXPECT_TRUE(jornada::MenuDoNo(w, QStringLiteral("zzteste"), QStringLiteral("Remover")));
        EXPECT_EQ(
            caixas.caixas,
            (std::vector<DialogosRoteiro::Caixa>{
                {TipoDialogo::Erro, TextoF(textos::kAguardeCompilacaoAntes, {QStringLiteral("alterar")})}}));
        ASSERT_EQ(media->modulos.Count(), 1u);
        EXPECT_EQ(media->modulos[0]->GetNome(), QStringLiteral("zzteste"));
        EXPECT_TRUE(w.GetCompilando());
    }
    ASSERT_TRUE(Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000));
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();

    ResponderNaoSalvar(3);
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

// Each edit of the diagram's view with the mouse and the keys (a drag, a stretch, a line from a
// link point, the item bar's tool, an in-place text, the clipboard keys, a key move, Delete) while
// the build reads the diagram: one box with the gate's reason, the drawing as the build reads it;
// once the build ended each edits the drawing.
TEST_F(EdicaoDuranteCompilacao, EachEditOfTheViewIsOneBoxWhileTheBuildReadsTheDiagram) {
    TMainForm& w = IniciarNaAmostra();
    TFormDiagramaBase* j = AmpliarTemperatura(w);
    ASSERT_TRUE(j);
    const jornada::GestosDesenho gestos(w, *j);
    gestos.ColocarTexto(j->GetDesenho()->LimitesTotais().bottomLeft() + QPointF(16, 64));
    j->Vista()->setFocus();
    Tecla(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(w.GetCompilando());
    {
        DialogosRoteiro caixas;
        gestos.Recusados(caixas, TextoF(textos::kAguardeCompilacaoAntes, {QStringLiteral("alterar")}));
        EXPECT_TRUE(w.GetCompilando()) << "the build outlasted the rows";
    }
    ASSERT_TRUE(Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000));
    {
        DialogosRoteiro caixas;
        gestos.Feitos(caixas);
    }
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();

    ResponderBotao(QString::fromUtf8("Não"), QStringLiteral("Deseja salvar"));
    ResponderBotao(QString::fromUtf8("Não salvar"), QStringLiteral("Salvar?"));
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

// Arquivo > Opções while the build reads the diagram: the other project's drawing takes the new grid
// at once; the built diagram keeps the drawing as the build reads it, with no box, and takes the
// grid when the build ends.
TEST_F(EdicaoDuranteCompilacao, TheBuiltDiagramTakesTheNewGridWhenTheBuildEnds) {
    TMainForm& w = IniciarNaAmostra();
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Desenho do bloco")));
    auto* outro = dynamic_cast<TFormDiagramaBase*>(jornada::JanelaAtiva(w));
    ASSERT_TRUE(outro);
    TFormDiagramaBase* j = AmpliarTemperatura(w);
    ASSERT_TRUE(j);
    const double antes = j->GetDesenho()->GradeDesenho().x;
    const int nova = antes == 24 ? 32 : 24;
    ASSERT_NE(outro->GetDesenho()->GradeDesenho().x, nova);

    Tecla(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(w.GetCompilando());
    Responder(QString::fromUtf8("Opções"), [nova](QWidget* m) {
        auto* f = dynamic_cast<TFormOpcoes*>(m);
        ASSERT_TRUE(f);
        f->seEscalaGrade->setFocus();
        f->seEscalaGrade->selectAll();
        QTest::keyClicks(f->seEscalaGrade, QString::number(nova));
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    });
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
    ASSERT_TRUE(w.GetCompilando()) << "the build ended before the options were given";
    EXPECT_EQ(outro->GetDesenho()->GradeDesenho().x, nova);
    EXPECT_EQ(j->GetDesenho()->GradeDesenho().x, antes);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();

    ASSERT_TRUE(Esperar([&] { return !w.GetCompilando() && !w.GetGrupo()->GetCompilando(); }, 120000));
    EXPECT_EQ(j->GetDesenho()->GradeDesenho().x, nova);
    EXPECT_EQ(j->GetDesenho()->GradeDesenho().y, nova);

    ResponderBotao(QString::fromUtf8("Não"), QStringLiteral("Deseja salvar"));
    ResponderBotao(QString::fromUtf8("Não salvar"), QStringLiteral("Salvar?"));
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

} // namespace
