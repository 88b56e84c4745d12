/*
 * Runs the main window: it builds the commands, panels and menus, holds the open project group and
 * keeps the list of open editor windows. A group comes in through SetGrupo and leaves through
 * FecharGrupo, which asks nothing; PodeFecharGrupo does the asking and has to come first when the
 * user may lose work. Documents get a window through AbrirComponente, and RemoverForm takes it off
 * the list. Controls are refreshed from the group's state through comandos_, and the clipboard
 * keeps references into the open group, so it is emptied with it.
 */
#include "TMainForm.h"
#include "PastaDadosUsuario.h"

#include <map>

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <pugixml.hpp>

#include "ArquivoXml.h"
#include "BlocoProjetoExe.h"
#include "Caminhos.h"
#include "Codigo.h"
#include "Comandos.h"
#include "ComponenteProjeto.h"
#include "DebugVarListaCollection.h"
#include "Diagrama.h"
#include "EditoresDiagrama.h"
#include "GrupoJanela.h"
#include "GrupoProjetos.h"
#include "GrupoProjetosJanela.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "ListaMensagens.h"
#include "Opcoes.h"
#include "Projeto.h"
#include "ProjetoExe.h"
#include "ServicoDialogos.h"
#include "TFormAvisoNaoSalvo.h"
#include "TFormCodigo.h"
#include "TFormDiagramaBloco.h"
#include "TFormDiagramaExe.h"
#include "TFormMDIBase.h"
#include "TFormModuloMain.h"
#include "TFormNovoProjeto.h"
#include "TFormOpcoes.h"
#include "TFormOrdemBlocos.h"
#include "TFormSobre.h"
#include "TFormStatusDownload.h"
#include "TFrameBiblioteca.h"
#include "TFrameProjetos.h"
#include "TFrameStatusCompilacao.h"
#include "Textos.h"
#include "diagram/CenaDesenho.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

// Set by the constructor and cleared at the end of the destructor. Editor windows can outlive that
// moment, so they test it for null before use.
TMainForm* MainForm = nullptr;

// The About box's links and AbrirManual open through this variable, so replacing it redirects
// both. False means nothing could open the address.
std::function<bool(const QUrl&)> TMainForm::abrirUrl = [](const QUrl& u) {
    return QDesktopServices::openUrl(u);
};

namespace {

const QString kCaption = QStringLiteral("Dravik");

} // namespace

// The picture of each command's button, in the order of the commands.
QIcon TMainForm::IconeComando(int comando) {
    // The position in this table is the command's number, so a command inserted in the middle
    // needs its picture at the same place.
    static const QStyle::StandardPixmap figuras[] = {
        QStyle::SP_FileIcon,
        QStyle::SP_DialogOpenButton,
        QStyle::SP_DialogSaveButton,
        QStyle::SP_DialogSaveButton,
        QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileDialogInfoView,
        QStyle::SP_DriveFDIcon,
        QStyle::SP_CommandLink,
        QStyle::SP_ArrowRight,
        QStyle::SP_FileDialogListView,
        QStyle::SP_FileLinkIcon,
        QStyle::SP_TrashIcon,
        QStyle::SP_DialogApplyButton,
        QStyle::SP_FileDialogNewFolder,
        QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileDialogToParent,
        QStyle::SP_DriveNetIcon,
        QStyle::SP_ComputerIcon,
        QStyle::SP_MediaPlay,
        QStyle::SP_MediaPause,
        QStyle::SP_MediaSkipForward,
        QStyle::SP_BrowserReload,
        QStyle::SP_MediaStop,
    };
    // This catches a missing or extra picture, not two that changed places.
    static_assert(std::size(figuras) == TMainForm::kNumComandos);
    // A number outside the table gives an empty icon.
    if (comando < 0 || comando >= static_cast<int>(std::size(figuras)))
        return {};
    return QApplication::style()->standardIcon(figuras[comando]);
}

// Gives the tree pictures by index. Indices 6, 7 and 8 do not use their own table entries: they
// are drawn from 0, 4 and 5 with a red dot added.
QIcon TMainForm::Figura(int indice) {
    static const QStyle::StandardPixmap figuras[] = {
        QStyle::SP_DirHomeIcon,      QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileIcon,         QStyle::SP_FileDialogListView,
        QStyle::SP_DriveFDIcon,      QStyle::SP_ComputerIcon,
        QStyle::SP_DirLinkIcon,      QStyle::SP_DriveFDIcon,
        QStyle::SP_ComputerIcon,     QStyle::SP_DirIcon,
        QStyle::SP_DialogHelpButton, QStyle::SP_FileDialogInfoView,
        QStyle::SP_DirOpenIcon,      QStyle::SP_DirClosedIcon,
    };
    if (indice < 0 || indice >= static_cast<int>(std::size(figuras)))
        return {};
    // A modified group or project: its saved picture with a mark, so the two are told apart.
    static const std::map<int, int> salvas = {{6, 0}, {7, 4}, {8, 5}};
    const auto salva = salvas.find(indice);
    if (salva == salvas.end())
        return QApplication::style()->standardIcon(figuras[indice]);
    const QIcon base = QApplication::style()->standardIcon(figuras[salva->second]);
    QIcon marcada;
    // The dot is painted at three sizes so that it stays crisp instead of being scaled with the
    // picture.
    for (const int lado : {16, 24, 32}) {
        QPixmap imagem = base.pixmap(lado);
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter works in logical units, so the pixel width is divided by the device ratio.
        // For a 16-unit picture the radius is 3.52 and the centre (11.98, 4.02), which leaves half
        // a unit to the top and right edges for the white outline.
        const double r = imagem.width() / imagem.devicePixelRatioF() * 0.22;
        const QPointF centro(imagem.width() / imagem.devicePixelRatioF() - r - 0.5, r + 0.5);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(QColor(0xD0, 0x20, 0x20));
        p.drawEllipse(centro, r, r);
        // The painter has to let go of the pixmap before the pixmap is copied into the icon.
        p.end();
        marcada.addPixmap(imagem);
    }
    return marcada;
}

// The order of the steps matters: commands before panels and menus, which use them; panels before
// the message output, which goes to one of them; docks and bars before the saved layout, which can
// only place what exists.
TMainForm::TMainForm(QWidget* dono) : QMainWindow(dono) {
    // Set first, so that code run by the steps below already finds the window.
    MainForm = this;
    setWindowTitle(kCaption);
    setMinimumSize(600, 600);
    setObjectName(QStringLiteral("MainForm"));
    // (1) the settings, with the interface packages and the saved connections
    opcoesGlobais = Opcoes::GetInstancia();
    MDI = new QMdiArea(this);
    MDI->setTabsMovable(true);
    MDI->setTabsClosable(true);
    // Behind tabs every document fills the area: one restored, removed or closed leaves the
    // area's own rule (keep the next one as the last one was) behind.
    connect(MDI, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* janela) {
        if (janela && MDI->viewMode() == QMdiArea::TabbedView && !janela->isMaximized())
            janela->showMaximized();
    });
    setCentralWidget(MDI);
    // Before the panels: the tree's menus are built from the command table too.
    comandos_ = new PortasComandos(*this);
    CriarPaineis();
    CriarComandos();
    CriarMenus();
    CriarStatus();
    setContextMenuPolicy(Qt::NoContextMenu); // the bars cannot be closed by the user
    // The former service is kept so that the destructor can put it back.
    janelasAnterior_ = DefinirServicoJanelas(this);
    DefinirSaidaMensagens(frCompilacao);
    // (2) layout, manuals, watch lists
    layoutRestaurado_ = RestaurarLayout();
    // A saved layout may have shown an item bar; none belongs to a window without a group.
    barraItensExe_->hide();
    barraItensBloco_->hide();
    CarregarManuais();
    DebugVarListaCollection::GetInstancia()->Carregar();
    // (3) registries
    registroEquipamentos = ListaGlobalEquips::GetInstancia();
    registroModulos = ListaGlobalBPLs::GetInstancia();
    ProjetoExe::Registrar();
    // (4) the documents' editor windows, with the display settings
    criarEditor = [this](ComponenteProjeto* componente) -> TFormMDIBase* {
        // Code documents get the code editor; any other document goes to the diagram editor. Both
        // receive the current display settings before they are shown.
        if (dynamic_cast<Codigo*>(componente)) {
            TFormMDIBase* janela = CriarEditorCodigo(componente);
            if (auto* codigo = dynamic_cast<TFormCodigo*>(janela); codigo && opcoesGlobais)
                codigo->AplicarOpcoes(*opcoesGlobais);
            return janela;
        }
        TFormMDIBase* janela = CriarEditorDiagrama(componente);
        if (auto* diagrama = dynamic_cast<TFormDiagramaBase*>(janela); diagrama && opcoesGlobais)
            diagrama->AplicarOpcoes(*opcoesGlobais);
        // The link is looked up at the moment of asking, because the group and its session change
        // while the window stays open.
        if (auto* exe = dynamic_cast<TFormDiagramaExe*>(janela))
            exe->obterDebugExe = [this] { return grupoProjetos ? grupoProjetos->GetDebug() : nullptr; };
        return janela;
    };
}

// Takes things down from the user inwards: the running session, the group, the services that point
// at this window, and then the shared registries the group could still have needed.
TMainForm::~TMainForm() {
    // Stopping needs the group, so it comes before FecharGrupo releases it.
    if (grupoProjetos && grupoProjetos->GetEstado().Depurando())
        grupoProjetos->Parar();
    FecharGrupo();
    for (TFormMDIBase* f : std::vector<TFormMDIBase*>(formsAbertos))
        delete f;
    // The panel that receives the messages is a child of this window and is about to go.
    DefinirSaidaMensagens(nullptr);
    DefinirServicoJanelas(janelasAnterior_);
    Opcoes::Destruir();
    ListaGlobalEquips::Destruir();
    ListaGlobalBPLs::Destruir();
    DebugVarListaCollection::Destruir();
    LimparAreaTransferencia();
    // The docks and bars are still alive here; Qt deletes them after this body ends, and the state
    // could not be read then.
    SalvarLayout();
    // A window created later would have taken the pointer over, and it must then keep it. Once it
    // is null, editors destroyed as children no longer call back into this window.
    if (MainForm == this)
        MainForm = nullptr;
}

AlvoComando TMainForm::AlvoAtivo() const {
    // Without a group the target has a null project.
    return AlvoComando{grupoProjetos ? grupoProjetos->GetProjetoAtivo() : nullptr, {}};
}

// The project of the document in the window in front (else the active one): a cut or a paste
// changes that one.
AlvoComando TMainForm::AlvoJanela() const {
    const auto* f = dynamic_cast<const TFormMDIBase*>(JanelaAtiva());
    const ComponenteProjeto* doc = f ? f->GetComponente() : nullptr;
    return doc && doc->GetProjeto() ? AlvoComando{doc->GetProjeto(), {}} : AlvoAtivo();
}

// Makes the button for a command, puts it on its bar page and records it in botoes_, where later
// code finds it to change its icon or menu. comAtalho is false where the menu bar entry carries
// the shortcut.
QAction* TMainForm::NovoBotao(Comando c, QToolBar* barra, const char* id, bool comAtalho) {
    const bool daJanela = c == cmRecortar || c == cmColar;
    // The target is a function, not a value: the active project or front window is worked out when
    // the command needs it.
    QAction* a = comandos_->Porta(
        id, this, [this, daJanela] { return daJanela ? AlvoJanela() : AlvoAtivo(); }, {}, comAtalho);
    barra->addAction(a);
    // Held by the window too: a bar page that is not shown must not silence its shortcuts.
    addAction(a);
    botoes_[c] = a;
    return a;
}

void TMainForm::CriarComandos() {
    faixa = new QTabWidget(this);
    faixa->setDocumentMode(true);
    auto pagina = [this](const QString& nome) {
        auto* b = new QToolBar(nome, faixa);
        // Qt matches toolbars by object name when a layout is saved and restored.
        b->setObjectName(nome);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        faixa->addTab(b, nome);
        return b;
    };
    auto ativo = [this] { return AlvoAtivo(); };

    // A command with an entry in the menu bar has its shortcut there.
    QToolBar* projeto = pagina(QStringLiteral("Projeto"));
    NovoBotao(cmNovo, projeto, "novo", false);
    NovoBotao(cmCarregar, projeto, "carregar", false);
    NovoBotao(cmSalvar, projeto, "salvar", false);
    auto* menuSalvar = new QMenu(this);
    botoes_[cmSalvarComo] = comandos_->Porta("salvarComo", menuSalvar, ativo, {}, false);
    menuSalvar->addAction(botoes_[cmSalvarComo]);
    // Save as has no button of its own on the bar; it hangs in the drop-down of the save button,
    // which must exist by now.
    botoes_[cmSalvar]->setMenu(menuSalvar);
    NovoBotao(cmImprimirTudo, projeto, "imprimirTudo", false);
    NovoBotao(cmOpcoesProjeto, projeto, "opcoesProjeto", false);
    menuExportar_ = new QMenu(this);
    NovoBotao(cmExportarDiagrama, projeto, "exportarDiagrama", false);
    // One menu serves two ways in: the button's arrow and MostrarFormatosExportar, which pops it
    // up from code.
    for (const char* f : {"exportarBMP", "exportarPNG", "exportarJPG"})
        menuExportar_->addAction(comandos_->Porta(f, menuExportar_, ativo));
    botoes_[cmExportarDiagrama]->setMenu(menuExportar_);
    NovoBotao(cmCompilar, projeto, "compilar", false);

    QToolBar* manipulacao = pagina(QString::fromUtf8("Manipulação"));
    NovoBotao(cmArrastar, manipulacao, "arrastar", true);

    QToolBar* area = pagina(QString::fromUtf8("Área de transferência"));
    NovoBotao(cmSelecionarTudo, area, "selecionarTudo", true);
    NovoBotao(cmCopiar, area, "copiar", true);
    NovoBotao(cmRecortar, area, "recortar", true);
    NovoBotao(cmColar, area, "colar", true);

    QToolBar* elementos = pagina(QStringLiteral("Elementos"));
    NovoBotao(cmNovoDiagrama, elementos, "novoDiagrama", false);
    NovoBotao(cmNovoCodigo, elementos, "novoCodigo", false);
    NovoBotao(cmOrdemExecucao, elementos, "ordemExecucao", false);

    QToolBar* execucao = pagina(QString::fromUtf8("Execução"));
    NovoBotao(cmConectar, execucao, "conectar", false)
        ->setToolTip(QStringLiteral("Conectar ao equipamento e iniciar debug"));
    NovoBotao(cmIniciarDebug, execucao, "iniciarDebug", true);
    NovoBotao(cmRodar, execucao, "rodar", false);
    NovoBotao(cmPausar, execucao, "pausar", false);
    NovoBotao(cmPasso, execucao, "passo", false);
    NovoBotao(cmResetar, execucao, "resetar", false);
    NovoBotao(cmDesconectar, execucao, "desconectar", false);

    auto barraItens = [this](const QString& nome, std::initializer_list<std::pair<const char*, int>> itens) {
        auto* b = new QToolBar(nome, this);
        // The saved layout finds the bar by this name, so renaming it loses its stored place.
        b->setObjectName(nome);
        b->setMovable(false);
        b->setFloatable(false);
        // Hides the entry that would let the user toggle the bar from a menu; the kind of the
        // active project decides which bar shows.
        b->toggleViewAction()->setVisible(false);
        for (const auto& [texto, codigo] : itens) {
            QAction* a = b->addAction(QString::fromUtf8(texto));
            // Copied to a plain variable because a structured binding cannot portably be captured
            // by a lambda.
            const int c = codigo;
            connect(a, &QAction::triggered, this, [this, c] { Item(c); });
        }
        addToolBar(Qt::RightToolBarArea, b);
        // Stays hidden until MostrarBarraItens finds a project of the matching kind.
        b->hide();
        return b;
    };
    barraItensExe_ = barraItens(QString::fromUtf8("Itens do executável"),
                                {{"Conector", 1}, {"Label", 2}, {"Grupo", 3}, {"Texto", 5}});
    barraItensBloco_ = barraItens(QStringLiteral("Itens do bloco"), {{"Bloco", 4},
                                                                     {"Texto", 5},
                                                                     {"Link", 6},
                                                                     {"Círculo", 7},
                                                                     {"Triângulo", 8},
                                                                     {"", 9},
                                                                     {"Linha", 10},
                                                                     {"Arco", 11},
                                                                     {"Curva", 12}});
    // Positions count from zero, so 5 is the entry with code 9. An entry added before it would
    // move the tooltip and icon to the wrong item.
    barraItensBloco_->actions().at(5)->setToolTip(QStringLiteral("Imagem"));
    barraItensBloco_->actions().at(5)->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
}

void TMainForm::Item(int codigo) {
    // A pending insertion in an open drawing is dropped first.
    for (TFormMDIBase* f : formsAbertos)
        if (auto* d = dynamic_cast<TFormDiagramaBase*>(f))
            d->CancelarInsercao();
    // Set after the cancelling, so whatever that does to the value, the newly chosen item stands.
    itemInsercao = codigo;
}

// Menu entries are separate actions made from the same command ids as the buttons. Both come from
// comandos_, so one refresh covers them together.
void TMainForm::CriarMenus() {
    auto* barra = new QMenuBar(this);
    auto ativo = [this] { return AlvoAtivo(); };
    auto entrada = [this, ativo](QMenu* menu, const char* id, const char* texto = nullptr) {
        QAction* a = comandos_->Porta(id, menu, ativo, texto ? QString::fromUtf8(texto) : QString());
        menu->addAction(a);
        return a;
    };

    QMenu* arquivo = barra->addMenu(QStringLiteral("Arquivo"));
    entrada(arquivo, "novo");
    entrada(arquivo, "carregar", "Abrir...");
    entrada(arquivo, "salvar");
    entrada(arquivo, "salvarComo");
    entrada(arquivo, "imprimirTudo");
    QMenu* exportar = arquivo->addMenu(QStringLiteral("Exportar diagrama como imagem"));
    for (const char* f : {"exportarBMP", "exportarPNG", "exportarJPG"})
        exportar->addAction(comandos_->Porta(f, exportar, ativo, {}, false));
    entrada(arquivo, "opcoesIDE");
    miSair = entrada(arquivo, "sair");

    QMenu* projeto = barra->addMenu(QStringLiteral("Projeto"));
    entrada(projeto, "opcoesProjeto", "Opções...");
    entrada(projeto, "compilar");
    entrada(projeto, "novoDiagrama");
    entrada(projeto, "ordemExecucao", "Ordem de execução...");
    entrada(projeto, "rodar");
    entrada(projeto, "pausar");
    entrada(projeto, "passo");
    entrada(projeto, "desconectar", "Parar");

    QMenu* visualizar = barra->addMenu(QStringLiteral("Visualizar"));
    entrada(visualizar, "mostrarProjetos");
    entrada(visualizar, "mostrarBiblioteca");
    entrada(visualizar, "mostrarCompilacao");
    visualizar->addSeparator();
    miCascata = entrada(visualizar, "cascata");
    miHorizontal = entrada(visualizar, "horizontal");
    miVertical = entrada(visualizar, "vertical");
    miMostrarAbas = entrada(visualizar, "mostrarAbas");
    // A user's toggle both switches the view and stores the choice. showEvent blocks this signal
    // when it only shows the stored value.
    connect(miMostrarAbas, &QAction::toggled, this, [this](bool ativo) {
        AplicarMostrarAbas(ativo);
        opcoesGlobais->SetMostrarAbas(ativo);
    });

    miManuais = barra->addMenu(QStringLiteral("Manuais"));
    barra->addMenu(QStringLiteral("Linguagem"))->setEnabled(false);
    entrada(barra->addMenu(QStringLiteral("Ajuda")), "sobre");

    // The window's own menu bar (what menuBar() answers), the tabbed tool bar below it.
    setMenuBar(barra);
    // The tabbed strip is a widget, so a fixed toolbar carries it in the top area, under the menu
    // bar.
    auto* topo = new QToolBar(QStringLiteral("Faixa"), this);
    topo->setObjectName(QStringLiteral("Faixa"));
    topo->setMovable(false);
    topo->setFloatable(false);
    topo->toggleViewAction()->setVisible(false);
    topo->addWidget(faixa);
    addToolBar(Qt::TopToolBarArea, topo);
}

void TMainForm::CriarPaineis() {
    auto painel = [this](const QString& titulo, const QString& nome, Qt::DockWidgetArea lado,
                         QWidget* conteudo) {
        auto* d = new QDockWidget(titulo, this);
        // saveState and restoreState identify docks by object name; a changed name would no longer
        // match a saved layout.
        d->setObjectName(nome);
        d->setWidget(conteudo);
        addDockWidget(lado, d);
        return d;
    };
    // The panel creates, loads and at the end deletes the process's block library.
    fBiblioteca = new TFrameBiblioteca(this);
    dpBiblioteca = painel(QStringLiteral("Biblioteca"), QStringLiteral("dpBiblioteca"),
                          Qt::LeftDockWidgetArea, fBiblioteca);
    fProjetos = new TFrameProjetos(this, this);
    dpProjeto =
        painel(QStringLiteral("Projeto"), QStringLiteral("dpProjeto"), Qt::RightDockWidgetArea, fProjetos);
    frCompilacao = new TFrameStatusCompilacao(this);
    dpCompilacao = painel(QString::fromUtf8("Compilação"), QStringLiteral("dpCompilacao"),
                          Qt::BottomDockWidgetArea, frCompilacao);
    // A first division of the space. The window has no final size yet, so showEvent repeats it
    // when no layout was restored.
    resizeDocks({dpBiblioteca, dpProjeto}, {kLarguraPainel, kLarguraPainel}, Qt::Horizontal);
    resizeDocks({dpCompilacao}, {140}, Qt::Vertical);
}

void TMainForm::CriarStatus() {
    lbDownload = new QLabel(this);
    progDownload = new QProgressBar(this);
    progDownload->setTextVisible(true);
    progDownload->setFormat(QStringLiteral("%p%"));
    progDownload->setMaximumWidth(200);
    progDownload->hide();
    lbCarregamento = new QLabel(this);
    lbStatus1 = new QLabel(QStringLiteral("Desconectado"), this);
    lbStatus2 = new QLabel(this);
    lbStatus3 = new QLabel(this);
    statusBar()->addWidget(lbDownload);
    statusBar()->addWidget(progDownload);
    statusBar()->addWidget(lbCarregamento, 1);
    statusBar()->addPermanentWidget(lbStatus1);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("|"), this));
    statusBar()->addPermanentWidget(lbStatus2);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("|"), this));
    statusBar()->addPermanentWidget(lbStatus3);
}

void TMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Later shows, such as a return from hidden, keep the sizes and view the user has by then.
    if (mostrado_)
        return;
    mostrado_ = true;
    // The panels' widths only hold once the window has its size.
    if (!layoutRestaurado_) {
        resizeDocks({dpBiblioteca, dpProjeto}, {kLarguraPainel, kLarguraPainel}, Qt::Horizontal);
        resizeDocks({dpCompilacao}, {140}, Qt::Vertical);
    }
    setWindowTitle(kCaption);
    const bool abas = opcoesGlobais->GetMostrarAbas();
    {
        // Shown as the settings say: nothing of them changed, nothing written.
        const QSignalBlocker quieto(miMostrarAbas);
        miMostrarAbas->setChecked(abas);
    }
    // Called directly because the blocked signal above did not switch the view.
    AplicarMostrarAbas(abas);
}

void TMainForm::AplicarMostrarAbas(bool ativo) {
    MDI->setViewMode(ativo ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    if (ativo) {
        // Repeated at each switch to tabs, so the tab bar in use has both properties.
        MDI->setTabsMovable(true);
        MDI->setTabsClosable(true);
        // The tabs' hints follow the documents: asked when shown, as a path changes on a save.
        if (QTabBar* abas = MDI->findChild<QTabBar*>(); abas && abas != barraAbas_) {
            // The area has a tab bar only in tabbed view and may create a new one at the next
            // switch, so it is searched for after the switch. The comparison skips a bar that
            // already has the filter.
            barraAbas_ = abas;
            abas->installEventFilter(this);
        }
    }
    comandos_->Atualizar();
}

QString TMainForm::DicaAba(int indice) const {
    // The tabs follow the windows in the order the area keeps them, moves included.
    const QList<QMdiSubWindow*> janelas = MDI->subWindowList(QMdiArea::CreationOrder);
    // A point beside the tabs gives index -1 and thus no hint.
    if (indice < 0 || indice >= janelas.size())
        return {};
    const auto* janela = dynamic_cast<const TFormMDIBase*>(janelas.at(indice));
    const ComponenteProjeto* doc = janela ? janela->GetComponente() : nullptr;
    // Documents of equipment projects have a hint; others give empty text, which hides the
    // tooltip.
    if (!doc || !doc->GetProjeto() || doc->GetProjeto()->GetTipo() != Projeto::kProjetoExe)
        return {};
    // A saved document shows its full path; a new one shows its name with a note that it is
    // unsaved.
    if (!doc->GetArquivo().isEmpty())
        return QDir::toNativeSeparators(doc->GetArquivo());
    return doc->GetNome() + QString::fromUtf8(" (não salvo)");
}

bool TMainForm::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == barraAbas_.data() && e->type() == QEvent::ToolTip) {
        auto* abas = static_cast<QTabBar*>(objeto);
        auto* ajuda = static_cast<QHelpEvent*>(e);
        const QString dica = DicaAba(abas->tabAt(ajuda->pos()));
        if (dica.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ajuda->globalPos(), dica, abas);
        // Reporting the event as handled keeps the tab bar from showing a tooltip of its own.
        return true;
    }
    return QMainWindow::eventFilter(objeto, e);
}

void TMainForm::LadoALado(bool vertical) {
    QList<QMdiSubWindow*> janelas;
    // Hidden windows take no share of the space; a diagram closed during debugging can be one of
    // them.
    for (QMdiSubWindow* j : MDI->subWindowList())
        if (j->isVisible())
            janelas << j;
    const QRect area = MDI->viewport()->rect();
    // With no visible window the loop does not run, so the divisions by n never meet zero.
    const int n = static_cast<int>(janelas.size());
    // Vertical: side by side, each as high as the area; horizontal: one above the other.
    for (int i = 0; i < n; ++i) {
        QRect r = area;
        if (vertical) {
            // Multiplying before dividing spreads the remainder without gaps. Three windows in a
            // width of 1000 starting at 0 span 0 to 332, 333 to 665 and 666 to 999; the -1 is
            // there because QRect includes its right edge.
            r.setLeft(area.left() + area.width() * i / n);
            r.setRight(area.left() + area.width() * (i + 1) / n - 1);
        } else {
            r.setTop(area.top() + area.height() * i / n);
            r.setBottom(area.top() + area.height() * (i + 1) / n - 1);
        }
        // A maximized window has to return to normal first, or it would not take the geometry as
        // its own.
        janelas[i]->showNormal();
        janelas[i]->setGeometry(r);
    }
}

void TMainForm::closeEvent(QCloseEvent* e) {
    // The questions are asked here, and the group itself is released later, by the destructor.
    if (PodeFecharGrupo())
        e->accept();
    else
        e->ignore();
}

// --- state ---

void TMainForm::AtualizarBotoesProjeto() {
    comandos_->Atualizar();
}

void TMainForm::MostrarBarraItens(Projeto* projeto) {
    if (!projeto)
        return;
    // One of the two bars shows at a time. A null project or one of a third kind leaves both as
    // they are.
    const bool exe = projeto->GetTipo() == Projeto::kProjetoExe;
    if (!exe && projeto->GetTipo() != Projeto::kProjetoBloco)
        return;
    barraItensExe_->setVisible(exe);
    barraItensBloco_->setVisible(!exe);
}

void TMainForm::SetEstadoConectado() {
    comandos_->Atualizar();
    // While connected there is nothing to insert, so both item bars go and the library is
    // disabled. SetEstadoDesconectado brings them back.
    barraItensExe_->hide();
    barraItensBloco_->hide();
    dpBiblioteca->widget()->setEnabled(false);
    SetModoDebugJanelas(true);
}

void TMainForm::SetModoDebugJanelas(bool ligado) {
    const Projeto* ativo = grupoProjetos ? grupoProjetos->GetProjetoAtivo() : nullptr;
    for (TFormMDIBase* f : formsAbertos) {
        auto* d = dynamic_cast<TFormDiagramaExe*>(f);
        // Debug mode belongs to the active project, so diagrams of other projects keep their
        // state. Without an active project no window changes.
        if (d && ativo && d->GetComponente() && d->GetComponente()->GetProjeto() == ativo)
            d->SetModoDebug(ligado);
    }
}

void TMainForm::SetEstadoDesconectado() {
    comandos_->Atualizar();
    fProjetos->setEnabled(true);
    dpBiblioteca->widget()->setEnabled(true);
    // Only the bar that fits the active project returns; with no project both stay hidden.
    if (grupoProjetos && grupoProjetos->GetProjetoAtivo())
        MostrarBarraItens(grupoProjetos->GetProjetoAtivo());
    SetModoDebugJanelas(false);
}

// The group's state holds the session; the controls follow it.
void TMainForm::SetEstadoRodando() {
    comandos_->Atualizar();
}

void TMainForm::SetEstadoParado() {
    comandos_->Atualizar();
}

// The compile button turns into a stop button while a build runs. Starting empties the old
// messages; ending leaves them for reading.
void TMainForm::SetCompilando(bool ativo) {
    // Same size either way: the bar keeps its height.
    botoes_[cmCompilar]->setIcon(ativo ? style()->standardIcon(QStyle::SP_BrowserStop)
                                       : IconeComando(cmCompilar));
    if (ativo) {
        frCompilacao->Limpar();
        // The panel and the group's message list are separate, so both are emptied; otherwise old
        // messages would remain in the list.
        if (grupoProjetos && grupoProjetos->GetMensagens())
            grupoProjetos->GetMensagens()->Limpar();
        dpCompilacao->show();
        dpCompilacao->raise();
    }
}

bool TMainForm::GetCompilando() const {
    // The group is the one source for this answer; the window keeps no flag that could disagree
    // with it.
    return grupoProjetos && grupoProjetos->GetCompilando();
}

void TMainForm::SetStatus(const QString& conexao, const QString& estado) {
    lbStatus1->setText(conexao);
    lbStatus2->setText(estado);
}

void TMainForm::SetStatusCiclos(const QString& texto) {
    lbStatus3->setText(texto);
}

void TMainForm::SetBotoesExecucao(bool, bool) {
    // The two arguments are not used: enabling is worked out again from the command table.
    comandos_->Atualizar();
}

void TMainForm::SetTextoDownload(const QString& texto) {
    lbDownload->setText(texto);
}

void TMainForm::SetProgressoDownload(int percentual) {
    progDownload->setValue(percentual);
}

void TMainForm::MostrarProgressoDownload(bool visivel) {
    // Reset before the bar shows, so the percentage of the previous download does not flash up.
    progDownload->setValue(0);
    progDownload->setVisible(visivel);
}

void TMainForm::MostrarStatusDownload(SequenciaDownload& sequencia) {
    // When this function is set it replaces the modal dialog completely, and nothing waits in
    // exec.
    if (mostrarStatusDownload) {
        mostrarStatusDownload(sequencia);
        return;
    }
    TFormStatusDownload dlg(this, sequencia);
    dlg.exec();
}

void TMainForm::SetTextoCarregamento(const QString& texto) {
    lbCarregamento->setText(texto);
    // Loading keeps the event loop busy, so the label is repainted from here. User input is left
    // out, or a click could start a command in the middle of the load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMainForm::AtualizarProjetos() {
    fProjetos->Atualizar();
    // A project the group made active (an import) gets its buttons and item bar; a session keeps
    // its own enabling.
    Projeto* ativo = grupoProjetos ? grupoProjetos->GetProjetoAtivo() : nullptr;
    if (ativo && !grupoProjetos->GetEstado().Depurando()) {
        AtualizarBotoesProjeto();
        MostrarBarraItens(ativo);
    }
}

// --- clipboard ---

void TMainForm::LimparAreaTransferencia() {
    // The cut mark is taken off only when the whole clipboard is still alive; blocks that may be
    // gone are not touched. The lists are emptied either way.
    std::vector<BlocoProjetoExe*> blocos;
    if (AreaTransferenciaViva(&blocos))
        for (BlocoProjetoExe* b : blocos)
            b->SetRecortado(false);
    blocosCopiados.clear();
    controlesCopiados.clear();
    recortePendente = false;
    diagramaCopiado = nullptr;
}

// Answers whether everything on the clipboard still exists, all or nothing: one freed block or one
// missing shape name makes it false. The optional output lists are written only on success, so a
// caller never gets a partial one.
bool TMainForm::AreaTransferenciaViva(std::vector<BlocoProjetoExe*>* blocos,
                                      std::vector<const dgr::Controle*>* controles) const {
    Diagrama* d = diagramaCopiado.Get();
    const dgr::Desenho* desenho = d ? d->GetDesenho() : nullptr;
    if (!desenho || !grupoProjetos)
        return false;
    // Collected in local lists first, so an early return leaves the caller's lists unchanged.
    std::vector<BlocoProjetoExe*> b;
    for (const RefRemovivel<BlocoProjetoExe>& r : blocosCopiados) {
        if (!r)
            return false;
        b.push_back(r.Get());
    }
    std::vector<const dgr::Controle*> c;
    for (const QString& nome : controlesCopiados) {
        // Loose shapes are remembered by name and looked up again each time, because a kept
        // pointer could outlive its shape.
        const dgr::Controle* controle = desenho->PorNome(nome);
        if (!controle)
            return false;
        c.push_back(controle);
    }
    if (blocos)
        *blocos = std::move(b);
    if (controles)
        *controles = std::move(c);
    return true;
}

QMdiSubWindow* TMainForm::JanelaAtiva() const {
    // The current one also while another top-level window (a floating panel, a dialog just
    // closed) holds the activation.
    return MDI ? MDI->currentSubWindow() : nullptr;
}

void TMainForm::SelecionarTudo() {
    if (auto* j = dynamic_cast<TFormDiagramaBase*>(JanelaAtiva()); j && j->Vista()) {
        j->Vista()->SelecionarTudo();
        j->Repintar();
    }
}

// The kind of the front window chooses the clipboard. The equipment editor is tried before the
// general diagram editor so that its blocks go through CopiarSelecao and not through the drawing's
// own copy.
void TMainForm::Copiar(bool recortar) {
    QMdiSubWindow* ativa = JanelaAtiva();
    if (auto* codigo = dynamic_cast<TFormCodigo*>(ativa)) {
        recortar ? codigo->Recortar() : codigo->Copiar();
    } else if (auto* exe = dynamic_cast<TFormDiagramaExe*>(ativa)) {
        CopiarSelecao(exe, recortar);
    } else if (auto* bloco = dynamic_cast<TFormDiagramaBase*>(ativa); bloco && bloco->Vista()) {
        // A cut needs the changeable drawing before it copies. If that is refused, nothing is
        // copied either, so a cut never turns silently into a copy.
        dgr::Desenho* recorte = recortar ? bloco->Alterar() : nullptr;
        if (recortar && !recorte)
            return;
        // The selection is erased only after it was copied; a failed copy loses nothing.
        if (bloco->Vista()->CopiarSelecao() && recorte)
            recorte->ApagarSelecao();
    }
}

void TMainForm::Colar() {
    // Picks the clipboard by the kind of window in front, in the same order as Copiar.
    QMdiSubWindow* ativa = JanelaAtiva();
    if (auto* codigo = dynamic_cast<TFormCodigo*>(ativa))
        codigo->Colar();
    else if (auto* exe = dynamic_cast<TFormDiagramaExe*>(ativa))
        ColarEquipamento(exe);
    else if (auto* bloco = dynamic_cast<TFormDiagramaBase*>(ativa);
             bloco && bloco->Vista() && bloco->PodeAlterar())
        bloco->Vista()->Colar();
}

// Records the selection instead of copying it: blocks by reference, loose shapes by name. The
// content is read at paste time, so the source has to exist until then.
void TMainForm::CopiarSelecao(TFormDiagramaExe* janela, bool recortar) {
    Diagrama* d = janela ? janela->GetDiagrama() : nullptr;
    if (!d || !d->GetDesenho())
        return;
    // The cut marks its shapes in the drawing the build reads: with the gate's licence.
    dgr::Desenho* recorte = recortar ? janela->Alterar() : nullptr;
    if (recortar && !recorte)
        return;
    // Comes before the two assignments below because it resets both. It also takes the cut mark
    // off blocks of an earlier cut that was never pasted.
    LimparAreaTransferencia();
    recortePendente = recortar;
    diagramaCopiado = d;
    for (const dgr::Controle* c : d->GetDesenho()->Selecionados()) {
        // A selected group stands for a block, and its tag is that block's id. A shape inside a
        // group is skipped, and a loose one is noted by name.
        if (dynamic_cast<const dgr::Grupo*>(c)) {
            if (BlocoProjetoExe* b = d->GetBlocoPorId(c->Tag())) {
                blocosCopiados.emplace_back(b);
                b->SetRecortado(recortar);
            }
        } else if (!c->GrupoMestre()) {
            controlesCopiados.push_back(c->Nome());
            // recorte is null for a plain copy, so only a cut changes how the loose shapes look.
            if (dgr::Controle* marcado = recorte ? recorte->Alteravel(c) : nullptr)
                marcado->SetTransparencia(50);
        }
    }
    if (recortar)
        janela->Repintar();
}

// Pastes into the window's diagram and, after a cut, deletes the originals. All checks and both
// licences come before the first change, so a refusal leaves source and destination as they were.
void TMainForm::ColarEquipamento(TFormDiagramaExe* janela) {
    Diagrama* destino = janela ? janela->GetDiagrama() : nullptr;
    if (!destino || !destino->GetDesenho() || !janela->PodeAlterar())
        return;
    // Lists whose diagram or members went away are dropped, never pasted.
    std::vector<BlocoProjetoExe*> blocos;
    std::vector<const dgr::Controle*> controles;
    if (!AreaTransferenciaViva(&blocos, &controles)) {
        blocosCopiados.clear();
        controlesCopiados.clear();
        recortePendente = false;
        diagramaCopiado = nullptr;
        return;
    }
    // A cut's paste takes the blocks out of their diagram: both documents change.
    const Pedido colar = destino->GetProjeto()->Licenciar(Ato::Editar);
    if (!colar)
        return;
    // After a cut this licenses the source's project. For a plain copy it asks the destination's
    // project again, and the result is not used further.
    const Pedido recortar =
        (recortePendente ? diagramaCopiado->GetProjeto() : destino->GetProjeto())->Licenciar(Ato::Editar);
    if (!recortar)
        return;
    // The paste comes first, while the original blocks and shapes still exist to be read.
    destino->Colar(*colar, controles, blocos);
    if (Projeto* p = destino->GetProjeto())
        p->AtualizarLabels(*colar, nullptr, nullptr);
    if (recortePendente) {
        // The clipboard is emptied before the originals are deleted, so it holds no reference to
        // what is going away; the local lists still carry them. A cut can therefore be pasted
        // once, whereas a copy stays for further pastes.
        recortePendente = false;
        Diagrama* origem = diagramaCopiado.Get();
        blocosCopiados.clear();
        controlesCopiados.clear();
        diagramaCopiado = nullptr;
        origem->ApagarRecortados(*recortar, controles, blocos);
    }
    destino->SetModificado(true);
    janela->Repintar();
}

void TMainForm::VerificarAreaTransferencia(dgr::Controle* controle) {
    // Any removal that touches what the clipboard refers to empties it: nothing stale is pasted.
    if (!controle)
        return;
    // Shapes are compared by name alone, without asking which drawing they are in. For blocks, the
    // group's address or its name is enough.
    const QString nome = controle->Nome();
    bool referido =
        std::find(controlesCopiados.begin(), controlesCopiados.end(), nome) != controlesCopiados.end();
    for (const RefRemovivel<BlocoProjetoExe>& r : blocosCopiados) {
        const BlocoProjetoExe* b = r.Get(); // null once freed, by a reload of its diagram say
        referido =
            referido || !b || (b->GetGrupo() && (b->GetGrupo() == controle || b->GetGrupo()->Nome() == nome));
    }
    // One match empties the whole clipboard, since a paste of the remaining part would not be what
    // the user copied.
    if (referido) {
        blocosCopiados.clear();
        controlesCopiados.clear();
        recortePendente = false;
    }
}

// --- group ---

bool TMainForm::PodeFecharGrupo() {
    // With no group there is nothing to lose.
    if (!grupoProjetos)
        return true;
    if (grupoProjetos->Recusar(Ato::Fechar, nullptr))
        return false;
    // Every editor window is asked first; the documents of those that close are noted, so that a
    // group that stays open gets its windows back.
    std::vector<ComponenteProjeto*> fechados;
    // Runs over a copy because closing a window calls RemoverForm, which erases it from
    // formsAbertos during the loop.
    for (TFormMDIBase* f : std::vector<TFormMDIBase*>(formsAbertos)) {
        // Read before the close, which sets the window's document pointer to null.
        ComponenteProjeto* doc = f->GetComponente();
        f->close();
        if (doc && std::find(formsAbertos.begin(), formsAbertos.end(), f) == formsAbertos.end())
            fechados.push_back(doc);
    }
    // The group counts as changed if it, a project, a diagram or a code document is. The loops
    // stop at the first hit.
    bool alterado = grupoProjetos->GetModificado();
    for (int i = 0; i < grupoProjetos->GetNumProjetos() && !alterado; ++i) {
        const Projeto* p = grupoProjetos->GetProjeto(i);
        alterado = p->GetModificado();
        for (int d = 0; d < p->GetNumDiagramas() && !alterado; ++d)
            alterado = p->GetDiagrama(d)->GetModificado();
        for (int c = 0; c < p->GetNumCodigos() && !alterado; ++c)
            alterado = p->GetCodigo(c)->GetModificado();
    }
    if (!alterado)
        return true;
    TFormAvisoNaoSalvo aviso(this, grupoProjetos->GetNome());
    bool pode = false;
    switch (aviso.exec()) {
    case mrSim:
        // A failed or cancelled save keeps the group: nothing is lost.
        pode = grupoProjetos->Salvar(false);
        break;
    case TFormAvisoNaoSalvo::kNaoSalvar:
        pode = true;
        break;
    // Cancelling the box, or closing it any other way, keeps the group.
    default:
        break;
    }
    if (!pode)
        for (ComponenteProjeto* doc : fechados)
            AbrirComponente(doc);
    return pode;
}

void TMainForm::SoltarBlocosModulos(const Projeto* projeto, bool soltar) {
    TFormModuloMain::SoltarBlocosDoProjeto(projeto, soltar);
}

// Releases the group without asking, so unsaved changes must be settled by then. What points into
// the group lets go first: module windows, message panel, tree and clipboard.
void TMainForm::FecharGrupo() {
    TFormModuloMain::FecharDoProjeto(nullptr);
    frCompilacao->Limpar();
    frCompilacao->SetMensagens(nullptr);
    frCompilacao->SetGrupo(nullptr);
    fProjetos->SetGrupo(nullptr);
    barraItensExe_->hide();
    barraItensBloco_->hide();
    formsAbertos.clear();
    // The clipboard refers to the group's documents.
    blocosCopiados.clear();
    controlesCopiados.clear();
    recortePendente = false;
    diagramaCopiado = nullptr;
    // The panels received a plain pointer to this object; they were given null above and do not
    // meet a freed group.
    grupoProjetos.reset();
    // The commands now find no group and set their enabling accordingly.
    comandos_->Atualizar();
}

// Closes whatever is open before taking the new group. Passing null simply leaves the window
// without one.
void TMainForm::SetGrupo(std::unique_ptr<GrupoJanela> grupo) {
    FecharGrupo();
    grupoProjetos = std::move(grupo);
    if (!grupoProjetos)
        return;
    // What the open reported (a block completed, a name the build refuses) is shown as a build's
    // messages are.
    frCompilacao->SetMensagens(grupoProjetos->GetMensagens());
    // The panel comes forward only if the opening left messages; otherwise the layout stays as the
    // user has it.
    if (grupoProjetos->GetMensagens() && grupoProjetos->GetMensagens()->Quantidade() > 0) {
        dpCompilacao->show();
        dpCompilacao->raise();
    }
    frCompilacao->SetGrupo(grupoProjetos.get());
    fProjetos->SetGrupo(grupoProjetos.get());
    setWindowTitle(grupoProjetos->GetNome() + QStringLiteral(" - Dravik"));
    // Every control follows the group's state as it changes.
    connect(&grupoProjetos->GetEstado(), &EstadoGrupo::Mudou, comandos_, &PortasComandos::Atualizar);
    // The connection covers later changes only, so the first refresh is made by hand.
    comandos_->Atualizar();
    if (grupoProjetos->GetProjetoAtivo())
        MostrarBarraItens(grupoProjetos->GetProjetoAtivo());
}

void TMainForm::Abrir() {
    if (grupoProjetos && grupoProjetos->Recusar(Ato::Abrir, nullptr))
        return;
    // A group file a cut save moved out is not at its name: the open finds it, puts it back or says
    // where it lies, as every door's open does.
    const QString arquivo =
        Dialogos().AbrirArquivoNomeado(this, QStringLiteral("Abrir..."), QString(),
                                       QStringLiteral("Projeto Dravik (*.dvgrupo);;Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return;
    // A name that holds nothing (a typing slip) leaves the open group as it is, unasked.
    if (const QString nada = GrupoProjetos::NadaParaAbrir(arquivo); !nada.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, nada);
        return;
    }
    // The windows and the user are asked last, after the new name was chosen and found to hold
    // something; a cancelled file box thus closes nothing.
    if (!PodeFecharGrupo())
        return;
    FecharGrupo();
    AbrirGrupo(arquivo);
}

// Reads the file before touching the present group, so a failure leaves that one in place. It does
// not ask about unsaved changes; a caller such as Abrir does so first.
bool TMainForm::AbrirGrupo(const QString& arquivo) {
    std::unique_ptr<GrupoJanela> g = GrupoProjetosJanela::Abrir(arquivo);
    if (!g)
        return false;
    SetGrupo(std::move(g));
    return true;
}

void TMainForm::NovoProjeto(bool novoGrupo) {
    // The gate is asked before the dialog opens, with the act that fits: a new group, or a project
    // in the open one.
    if (grupoProjetos && grupoProjetos->Recusar(novoGrupo ? Ato::NovoGrupo : Ato::NovoProjeto, nullptr))
        return;
    // The dialog refuses a name the group it joins holds already.
    TFormNovoProjeto dlg(this, novoGrupo ? nullptr : grupoProjetos.get());
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QString nome = dlg.GetNome();
    // Without an open group, a request for a mere project also starts a new group.
    if (novoGrupo || !grupoProjetos) {
        if (!PodeFecharGrupo())
            return;
        FecharGrupo();
        SetGrupo(std::make_unique<GrupoProjetosJanela>());
        // A fresh group was never written, so the flag makes closing it ask about saving.
        grupoProjetos->SetModificado(true);
    }
    // Type 1 in the dialog is an equipment project and uses the chosen model's index; any other
    // value makes a block project.
    Projeto* p = dlg.GetTipo() == 1 ? grupoProjetos->NovoProjetoExe(nome, dlg.GetIndiceEquipamento())
                                    : grupoProjetos->NovoProjetoBloco(nome);
    // A refused project ends here, but a group created just above stays open without projects.
    if (!p)
        return;
    grupoProjetos->SetProjetoAtivo(p);
    if (novoGrupo)
        fProjetos->SetGrupo(grupoProjetos.get());
    else
        fProjetos->AddProjeto(p);
    MostrarBarraItens(p);
    AtualizarBotoesProjeto();
    grupoProjetos->SetModificado(true);
}

void TMainForm::EditarOpcoesProjeto(Projeto* projeto) {
    // The project's options editor asks the gate before its dialog opens and again before it
    // applies: true only when the options were applied. The dialog runs events, so the project is
    // looked up again after it.
    const RefRemovivel<Projeto> alvo(projeto);
    if (!projeto || !projeto->EditarOpcoes())
        return;
    if (Projeto* p = alvo.Get())
        p->SetModificado(true);
    fProjetos->Atualizar();
}

bool TMainForm::RenomearGrupo(const QString& nome) {
    if (!grupoProjetos || !grupoProjetos->Renomear(nome))
        return false;
    // The name is read back from the group, so the caption shows what was accepted.
    setWindowTitle(grupoProjetos->GetNome() + QStringLiteral(" - Dravik"));
    return true;
}

// --- windows ---

void TMainForm::AbrirComponente(ComponenteProjeto* componente) {
    if (!componente)
        return;
    // An equipment diagram shown while connected registers its live values.
    auto lerValores = [this](ComponenteProjeto* c) {
        // Does nothing unless a session is debugging and the document is a diagram of an equipment
        // project.
        auto* d = dynamic_cast<Diagrama*>(c);
        if (d && grupoProjetos && grupoProjetos->GetEstado().Depurando() && d->GetProjeto() &&
            d->GetProjeto()->GetTipo() == Projeto::kProjetoExe)
            grupoProjetos->CriarLeituraDiagrama(d);
    };
    for (TFormMDIBase* f : formsAbertos)
        if (f->GetComponente() == componente) {
            // A diagram closed while debugging was only hidden, and the session dropped its values.
            const bool oculta = f->isHidden();
            // A document has one window at most: an open one is brought forward instead of making
            // a second.
            f->TrazerParaFrente();
            if (oculta)
                lerValores(componente);
            return;
        }
    TFormMDIBase* janela = criarEditor ? criarEditor(componente) : nullptr;
    if (!janela)
        return;
    // A window whose document failed to load never enters the area or the list, and the document
    // drops its link to it.
    if (janela->property("falhou").toBool()) {
        componente->SetEditor(nullptr);
        return;
    }
    MDI->addSubWindow(janela);
    // Listed before it is shown, so code that runs on showing already finds it among the open
    // windows.
    formsAbertos.push_back(janela);
    janela->show();
    janela->TrazerParaFrente();
    lerValores(componente);
}

// Runs when a window closes and again from its destructor; the second time there is nothing left
// to erase.
void TMainForm::RemoverForm(TFormMDIBase* janela) {
    formsAbertos.erase(std::remove(formsAbertos.begin(), formsAbertos.end(), janela), formsAbertos.end());
    // A document's window deleted with its document (a removed diagram) leaves the area to pick the
    // next one as it likes: behind tabs it fills the area again, once the window is gone.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (MDI->viewMode() != QMdiArea::TabbedView)
                return;
            // Remembered because maximizing the others can change which window is active; it is
            // made active again at the end.
            QMdiSubWindow* ativa = MDI->activeSubWindow();
            for (QMdiSubWindow* s : MDI->subWindowList())
                if (s->isVisible() && !s->isMaximized())
                    s->showMaximized();
            if (ativa)
                MDI->setActiveSubWindow(ativa);
        },
        Qt::QueuedConnection);
}

// Tells the two missing cases apart with their own error boxes. After true, the callers may use
// the group and its active project without further checks.
bool TMainForm::TemGrupoEProjeto() {
    if (!grupoProjetos) {
        MostrarDialogo(TipoDialogo::Erro, QString::fromUtf8("Não existe um projeto ativo."));
        return false;
    }
    if (!grupoProjetos->GetProjetoAtivo()) {
        MostrarDialogo(TipoDialogo::Erro, QString::fromUtf8("Não existe um equipamento ou bloco ativo."));
        return false;
    }
    return true;
}

// Goes through the active project's diagrams and asks a file name for each. Cancelling one name
// skips that diagram, while a diagram that cannot be loaded ends the whole export.
void TMainForm::ExportarDiagramas(const QString& formato) {
    if (!TemGrupoEProjeto())
        return;
    Projeto* p = grupoProjetos->GetProjetoAtivo();
    const QString ext = formato.toLower();
    for (int i = 0; i < p->GetNumDiagramas(); ++i) {
        Diagrama* d = p->GetDiagrama(i);
        if (!d->GetCarregado() && !d->Carregar())
            return;
        const QString destino = Dialogos().SalvarArquivo(
            this, Formatar(QString::fromUtf8("Exportação do diagrama '%s'"), {d->GetNome()}), QString(),
            formato + QStringLiteral(" (*.") + ext + u')');
        if (destino.isEmpty())
            continue;
        // The diagram exported is shown in its window, opened when it has none; the image is the
        // drawing as that window shows it, and the document's file and flag stay.
        if (!d->GetEditor())
            AbrirComponente(d);
        const QImage imagem = ImagemDiagrama(d);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QString erro;
        // The image is encoded in memory first, so the chosen file is written only once the
        // encoding succeeded. The first message covers encoding, the second adds the reason the
        // write failed.
        if (imagem.isNull() || !buffer.open(QIODevice::WriteOnly) ||
            !imagem.save(&buffer, formato.toLatin1().constData()))
            MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kNaoFoiPossivelSalvarImagem, {destino}));
        else if (!GravarArquivoDocumento(destino, bytes, &erro))
            MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kNaoFoiPossivelSalvarImagem, {destino}) +
                                                  QStringLiteral("\r\n") + erro);
    }
}

void TMainForm::ImprimirTudo() {
    if (!TemGrupoEProjeto())
        return;
    // The project is passed whole; the preview picks its diagrams.
    VisualizarImpressaoDiagramas(this, grupoProjetos->GetProjetoAtivo());
}

void TMainForm::MostrarFormatosExportar() {
    QWidget* botao = nullptr;
    // The export button is searched on all bar pages. If its page is not in front it is not
    // visible, and the menu opens at the mouse pointer instead.
    for (QToolBar* b : faixa->findChildren<QToolBar*>())
        if (QWidget* w = b->widgetForAction(botoes_[cmExportarDiagrama]))
            botao = w;
    menuExportar_->popup(botao && botao->isVisible() ? botao->mapToGlobal(QPoint(0, botao->height()))
                                                     : QCursor::pos());
}

void TMainForm::Sobre() {
    TFormSobre s(this);
    s.exec();
}

void TMainForm::MostrarPainel(QDockWidget* painel) {
    painel->show();
    // A dock tabbed with others can be shown and still lie behind them, so it is also raised.
    painel->raise();
    painel->setFocus();
}

void TMainForm::OpcoesIDE() {
    TFormOpcoes f(this, opcoesGlobais);
    // After a cancelled dialog the open editors are left alone.
    if (f.exec() != QDialog::Accepted || !opcoesGlobais)
        return;
    // Open editors take the new display settings.
    for (TFormMDIBase* janela : formsAbertos) {
        if (auto* codigo = dynamic_cast<TFormCodigo*>(janela))
            codigo->AplicarOpcoes(*opcoesGlobais);
        else if (auto* diagrama = dynamic_cast<TFormDiagramaBase*>(janela))
            diagrama->AplicarOpcoes(*opcoesGlobais);
    }
}

// --- manuals ---

void TMainForm::CarregarManuais() {
    // Emptied first, so a second load does not double the entries. A missing or unreadable list
    // leaves the menu empty without a box.
    miManuais->clear();
    const QString arquivo = ProcurarSemCaixa(PastaPrograma(), QStringLiteral("manuais.xml"));
    if (arquivo.isEmpty())
        return;
    pugi::xml_document doc;
    if (!doc.load_file(QFile::encodeName(arquivo).constData()))
        return;
    // An item's text is its file inside the manuals folder and its nome attribute the caption; a
    // text of "-" makes a separator.
    for (pugi::xml_node item : doc.child("menu").children("item")) {
        const QString texto = QString::fromUtf8(item.text().get()).trimmed();
        if (texto == u"-") {
            miManuais->addSeparator()->setToolTip(texto);
            continue;
        }
        QAction* a = miManuais->addAction(QString::fromUtf8(item.attribute("nome").value()));
        a->setToolTip(texto);
        // The text is captured by value because item and texto end with the loop. The file is
        // looked for at the click, so a manual added later is found.
        connect(a, &QAction::triggered, this, [this, texto] { AbrirManual(texto); });
    }
}

// Turns a menu entry into a full path, or empty text when the folder or file is missing or the
// path leads elsewhere.
QString TMainForm::CaminhoManual(const QString& item) {
    const QString pasta = ProcurarSemCaixa(PastaPrograma(), QStringLiteral("Manuais"));
    if (pasta.isEmpty() || item.isEmpty())
        return {};
    // Both paths are made canonical, with links and ".." resolved, before they are compared. The
    // slash added to the root matters: a file in /app/Manuais2 begins with /app/Manuais but not
    // with /app/Manuais/.
    const QString raiz = QFileInfo(pasta).canonicalFilePath();
    const QString achado = ProcurarSemCaixa(pasta, item);
    const QString arquivo = achado.isEmpty() ? QString() : QFileInfo(achado).canonicalFilePath();
    // Only a file inside "Manuais" (links resolved), never a path that climbs out of it.
    if (arquivo.isEmpty() || !arquivo.startsWith(raiz + u'/') || !QFileInfo(arquivo).isFile())
        return {};
    return arquivo;
}

void TMainForm::AbrirManual(const QString& item) {
    const QString arquivo = CaminhoManual(item);
    if (arquivo.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, QString::fromUtf8("Manual não encontrado."));
        return;
    }
    // The file exists by now, so a failure here means that no program took it, and the box says
    // so.
    if (!abrirUrl(QUrl::fromLocalFile(arquivo)))
        MostrarDialogo(TipoDialogo::Erro,
                       Formatar(QString::fromUtf8("Não foi possível abrir o manual '%s': nenhum programa do "
                                                  "sistema abre este tipo de arquivo."),
                                {QDir::toNativeSeparators(arquivo)}));
}

// --- layout ---

QString TMainForm::ArquivoDockPos() {
    // Without a user data folder the path is empty too, instead of pointing at the root.
    const QString pasta = PastaDadosUsuario();
    return pasta.isEmpty() ? QString() : pasta + QStringLiteral("/dock.pos");
}

bool TMainForm::RestaurarLayout() {
    // Read as any file the program did not just write: a FIFO or a device there is no layout.
    QByteArray estado;
    // At most 1 MiB is read. A failure returns false, and showEvent then applies the built-in
    // panel sizes.
    if (!LerArquivoDocumento(ArquivoDockPos(), estado, nullptr, 1024 * 1024))
        return false;
    // Restored for the maximized window it opens as: restored into the hidden window's size, the
    // docks would be scaled as it grows, and the layout shown would not be the one read.
    setWindowState(windowState() | Qt::WindowMaximized);
    // A layout the window does not accept leaves the built one.
    return restoreState(estado);
}

bool TMainForm::SalvarLayout() const {
    const QString arquivo = ArquivoDockPos();
    const QByteArray estado = saveState();
    // The layout as it was read: nothing to write.
    QByteArray lido;
    // Comparing with the file avoids a write when the window closes as it was opened. The read has
    // the same limit as in RestaurarLayout.
    if (LerArquivoDocumento(arquivo, lido, nullptr, 1024 * 1024) && lido == estado)
        return true;
    // The folder may not exist at the first save.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    return GravarArquivoDocumento(arquivo, estado);
}
