#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "Removivel.h"
#include "ServicoJanelas.h"

class BlocoProjetoExe;
class Diagrama;
class TFormDiagramaExe;
class TFrameBiblioteca;
class ComponenteProjeto;
class GrupoJanela;
class ListaGlobalBPLs;
class ListaGlobalEquips;
class Opcoes;
class Projeto;
class PortasComandos;
struct AlvoComando;
class QAction;
class QIcon;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QTabWidget;
class QToolBar;
class QUrl;
class TFormMDIBase;
class TFrameProjetos;
class TFrameStatusCompilacao;

namespace dgr {
class Controle;
}

// The IDE's one top-level window: host of the editor windows, the menus and the tabbed tool bar,
// the status bar and the three docked panels. It owns the open group and turns commands into calls
// on the group, the projects and the editor windows.
class TMainForm : public QMainWindow, public ServicoJanelas {
public:
    // The commands whose controls follow the state of the group and of the debug session.
    enum Comando : int {
        cmNovo,
        cmCarregar,
        cmSalvar,
        cmSalvarComo,
        cmImprimirTudo,
        cmOpcoesProjeto,
        cmExportarDiagrama,
        cmCompilar,
        cmArrastar,
        cmSelecionarTudo,
        cmCopiar,
        cmRecortar,
        cmColar,
        cmNovoDiagrama,
        cmNovoCodigo,
        cmOrdemExecucao,
        cmConectar,
        cmIniciarDebug,
        cmRodar,
        cmPausar,
        cmPasso,
        cmResetar,
        cmDesconectar,
        kNumComandos
    };

    // Start-up: settings, layout, manuals menu, watch lists, registries.
    explicit TMainForm(QWidget* dono = nullptr);
    // Shut-down: disconnects, closes the group, frees the registries, saves the layout.
    ~TMainForm() override;

    // The tool bar button of a command.
    QAction* Botao(Comando c) const { return botoes_[c]; }
    static QIcon IconeComando(int comando);
    // Every control made from the command table, and the one place that enables and runs them.
    PortasComandos& Comandos() const { return *comandos_; }
    QToolBar* BarraItensExe() const { return barraItensExe_; }
    QToolBar* BarraItensBloco() const { return barraItensBloco_; }

    // ServicoJanelas
    void AbrirComponente(ComponenteProjeto* componente) override;
    void SetTextoCarregamento(const QString& texto) override;
    void AtualizarProjetos() override;

    void RemoverForm(TFormMDIBase* janela);
    const std::vector<TFormMDIBase*>& GetFormsAbertos() const { return formsAbertos; }
    void AtualizarBotoesProjeto();
    void MostrarBarraItens(Projeto* projeto);
    void SetCompilando(bool ativo) override;
    // A build of the group runs (the group's state says).
    bool GetCompilando() const;
    void SetEstadoConectado() override;
    void SetEstadoDesconectado() override;
    void SetEstadoRodando() override;
    void SetEstadoParado() override;
    void SetStatus(const QString& conexao, const QString& estado) override;
    void SetStatusCiclos(const QString& texto) override;
    void SetBotoesExecucao(bool rodar, bool pausar) override;
    void SetTextoDownload(const QString& texto) override;
    void SetProgressoDownload(int percentual) override;
    void MostrarProgressoDownload(bool visivel) override;
    void MostrarStatusDownload(SequenciaDownload& sequencia) override;
    // Shows the download dialog; tests replace it. Null: the modal dialog.
    std::function<void(SequenciaDownload&)> mostrarStatusDownload;
    void LimparAreaTransferencia();
    void VerificarAreaTransferencia(dgr::Controle* controle);
    // The clipboard commands on the active window: code and block drawings use their own,
    // equipment diagrams the main window's lists.
    void SelecionarTudo();
    void Copiar(bool recortar);
    void Colar();
    void CopiarSelecao(TFormDiagramaExe* janela, bool recortar);
    void ColarEquipamento(TFormDiagramaExe* janela);
    // Around a read of a diagram of `projeto` again: the module windows let go of its blocks
    // (`soltar`), then build on the new ones.
    void SoltarBlocosModulos(const Projeto* projeto, bool soltar);
    void NovoProjeto(bool novoGrupo);
    void EditarOpcoesProjeto(Projeto* projeto);
    bool RenomearGrupo(const QString& nome);
    int GetItemInsercao() const { return itemInsercao; }
    void SetItemInsercao(int item) { itemInsercao = item; }

    // Group lifecycle.
    // Replaces the group by the one of that file; false, after telling why, when it is no XML.
    bool AbrirGrupo(const QString& arquivo);
    // Asks the editor windows and, when anything is unsaved, the user; false keeps the group.
    bool PodeFecharGrupo();
    void FecharGrupo();
    // Takes the group (a new or opened one) and shows it.
    void SetGrupo(std::unique_ptr<GrupoJanela> grupo);
    GrupoJanela* GetGrupo() const { return grupoProjetos.get(); }
    // The command "Carregar...".
    void Abrir();

    // The manuals menu from "manuais.xml" of the program's folder.
    void CarregarManuais();
    QMenu* MenuManuais() const { return miManuais; }
    // The manual's file inside "Manuais"; empty when it is missing or lies outside that folder.
    static QString CaminhoManual(const QString& item);
    void AbrirManual(const QString& item);

    // The docking layout's file: "Dravik/dock.pos" under the local application data folder.
    static QString ArquivoDockPos();
    bool RestaurarLayout();
    bool SalvarLayout() const;

    // The pictures of the project tree and the bars, by index.
    static QIcon Figura(int indice);

    // How files and web addresses are opened on the desktop; tests replace it.
    static std::function<bool(const QUrl&)> abrirUrl;
    // Makes the editor window of a document; set by the editors. Null: no window.
    std::function<TFormMDIBase*(ComponenteProjeto*)> criarEditor;

    TFrameBiblioteca* fBiblioteca = nullptr;
    TFrameProjetos* fProjetos = nullptr;
    TFrameStatusCompilacao* frCompilacao = nullptr;
    QDockWidget* dpBiblioteca = nullptr;
    QDockWidget* dpProjeto = nullptr;
    QDockWidget* dpCompilacao = nullptr;
    QMdiArea* MDI = nullptr;
    QTabWidget* faixa = nullptr;
    QLabel* lbStatus1 = nullptr;
    QLabel* lbStatus2 = nullptr;
    QLabel* lbStatus3 = nullptr;
    QLabel* lbDownload = nullptr;
    QProgressBar* progDownload = nullptr;
    QLabel* lbCarregamento = nullptr;
    QMenu* miManuais = nullptr;
    QAction* miMostrarAbas = nullptr;
    QAction* miCascata = nullptr;
    QAction* miHorizontal = nullptr;
    QAction* miVertical = nullptr;
    QAction* miSair = nullptr;

    // The clipboard refers to what a reload, a removal or a closed group frees: blocks and the
    // diagram through references that notice it, shapes by their name in the diagram's drawing.
    std::vector<RefRemovivel<BlocoProjetoExe>> blocosCopiados;
    std::vector<QString> controlesCopiados;
    bool recortePendente = false;
    // The diagram the clipboard lists came from.
    RefRemovivel<Diagrama> diagramaCopiado;

    // "Vertical" puts the editor windows side by side, "Horizontal" one above the other.
    void LadoALado(bool vertical);
    void ExportarDiagramas(const QString& formato);
    // The ribbon's "Exportar diagrama": its formats, below the button.
    void MostrarFormatosExportar();
    void ImprimirTudo();
    void OpcoesIDE();
    void Sobre();
    // A dock panel shown (also when closed) and made the active one.
    static void MostrarPainel(QDockWidget* painel);

    // The hint of the document tab at that index: the document's file, or its name and " (não
    // salvo)"; none for other windows and for documents of block projects.
    QString DicaAba(int indice) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void CriarComandos();
    void CriarMenus();
    void CriarPaineis();
    void CriarStatus();
    // What the ribbon and the menu bar act on: the active project.
    AlvoComando AlvoAtivo() const;
    AlvoComando AlvoJanela() const;
    // A ribbon button of the command `id` on `barra`.
    QAction* NovoBotao(Comando c, QToolBar* barra, const char* id, bool comAtalho);
    void AplicarMostrarAbas(bool ativo);
    QPointer<QObject> barraAbas_;
    // The equipment diagram windows of the active project follow the debug session.
    void SetModoDebugJanelas(bool ligado);
    bool TemGrupoEProjeto();
    // The clipboard's diagram, instances and shapes are all still there; then, when asked, the
    // instances and shapes as they are now.
    bool AreaTransferenciaViva(std::vector<BlocoProjetoExe*>* blocos = nullptr,
                               std::vector<const dgr::Controle*>* controles = nullptr) const;
    QMdiSubWindow* JanelaAtiva() const;
    void Item(int codigo);

    Opcoes* opcoesGlobais = nullptr;
    ListaGlobalEquips* registroEquipamentos = nullptr;
    ListaGlobalBPLs* registroModulos = nullptr;
    std::unique_ptr<GrupoJanela> grupoProjetos;
    std::vector<TFormMDIBase*> formsAbertos;
    int itemInsercao = 0;
    bool mostrado_ = false;
    bool layoutRestaurado_ = false;
    static constexpr int kLarguraPainel = 225;
    QAction* botoes_[kNumComandos] = {};
    PortasComandos* comandos_ = nullptr;
    QMenu* menuExportar_ = nullptr;
    QToolBar* barraItensExe_ = nullptr;
    QToolBar* barraItensBloco_ = nullptr;
    ServicoJanelas* janelasAnterior_ = nullptr;
};

// The main window once it exists; null before and after.
extern TMainForm* MainForm;
