#pragma once

#include <functional>
#include <memory>

#include <QPoint>
#include <QRectF>
#include <QStringList>

#include "TFormMDIBase.h"

class BlocoLib;
class Diagrama;
class Equipamento;
class ListaGlobalBPLs;
class Opcoes;
class OziLink;
class Projeto;
class QAction;
class QComboBox;
class QGraphicsView;
class QKeyEvent;
class QMenu;
class QMimeData;
class QPainter;
class QPrinter;

namespace dgr {
class Controle;
class Desenho;
class Linha;
class PontoLigacao;
class VistaDesenho;
} // namespace dgr

// Base of the two diagram editor windows: hosts the document's drawing (which stays the
// document's) and does what both kinds of drawing share: the main window's insertion tool, names
// and snapping of inserted controls, the connection rule, link boxes and names, error markers, the
// zoom box, keys, the shared menu commands and the drop of a library block.
class TFormDiagramaBase : public TFormMDIBase {
public:
    // What the window asks of the main window. An empty entry falls back to the main window, when
    // there is one.
    struct Servicos {
        std::function<int()> itemInsercao;      // the current tool, 0 none
        std::function<void()> cancelarInsercao; // ends the tool in every diagram window
        std::function<bool()> arrastar;         // the pan button is down
        std::function<void()> limparAreaTransferencia;
        std::function<void()> duplicarSelecao; // the main window's Copy, then Paste
        std::function<void(dgr::Controle*)> verificarAreaTransferencia;
    };

    // Insertion tools, as the main window numbers them.
    enum ItemInsercao : int {
        iiNenhum = 0,
        iiConector = 1,
        iiLabel = 2,
        iiGrupo = 3,
        iiBloco = 4,
        iiTexto = 5,
        iiLink = 6,
        iiCirculo = 7,
        iiTriangulo = 8,
        iiImagem = 9,
        iiLinha = 10,
        iiArco = 11,
        iiCurva = 12,
    };

    TFormDiagramaBase(QWidget* dono, Diagrama* diagrama, Servicos servicos = {});
    ~TFormDiagramaBase() override;

    Diagrama* GetDiagrama() const { return diagrama_; }
    Projeto* GetProjeto() const;
    dgr::VistaDesenho* Vista() const { return vista_; }
    // The drawing to read (paint, print, find): edits take it from Alterar, selection goes
    // through the view.
    const dgr::Desenho* GetDesenho() const;
    const dgr::Controle* GetControleContexto() const { return controleContexto_; }

    // JanelaDocumento
    void MostrarArea(const QRectF& area) override;
    void Repintar() override;

    // The display settings of the main window. The drawing's own (grid, page, background) wait
    // while the gate refuses an edit of the project, and come when it allows one.
    void AplicarOpcoes(const Opcoes& opcoes);
    void SetMostrarMapa(bool mostrar);
    // Puts the overview map in the bottom-right corner of the drawing's visible area.
    void PosicionarMapa();
    // The map made to show the whole drawing.
    void AjustarMapa();

    // Rules, apart from the window so they are tested alone.
    static bool InsercaoPermitida(int item, bool equipamento);
    static std::unique_ptr<dgr::Controle> CriarControle(int item);
    // Down to the 8-unit grid, whole units: (37.6, 21.2) gives (32, 16).
    static double AlinharCoordenada(double v);
    static QPointF AlinharPonto(QPointF p) { return {AlinharCoordenada(p.x()), AlinharCoordenada(p.y())}; }
    // A pasted control's name: "_copy" followed by four more characters.
    static bool NomeDeCopia(const QString& nome);
    static bool AceitarLigacao(dgr::Linha* linha, dgr::PontoLigacao* a, dgr::PontoLigacao* b, bool padrao);
    // What a block uses that the equipment does not support: unknown module ids, and the
    // descriptions of loaded modules that are not for the IDE only.
    static QStringList ModulosNaoSuportados(const BlocoLib& bloco, const Equipamento* equipamento,
                                            const ListaGlobalBPLs* modulos);

    // The drawing to edit now, with the gate's licence: null while a session debugs the project,
    // or while a build reads its documents (the gate's one box says why). Every edit of the
    // window, the view's own included, asks once as it begins; PodeAlterar for an edit made by
    // other means.
    dgr::Desenho* Alterar();
    bool PodeAlterar() { return Alterar() != nullptr; }

    // Insertion tool (on every mouse move): starts inserting the tool's control when allowed.
    bool IniciarInsercao();
    void CancelarInsercao();

    // The zoom box: an integer text becomes the zoom, anything else shows the zoom again.
    void AplicarZoom(const QString& texto);

    // Library drop. Accepts only our library's drag type over an equipment diagram.
    bool AceitaArraste(const QMimeData* dados) const;
    // Places the dropped block centred on the point; false when nothing was placed.
    bool Soltar(const QMimeData* dados, QPointF ponto);

    // Menu commands on the context control. Named apart from the window's own TrazerParaFrente,
    // which brings the window forward.
    void miFrenteClick();
    void miTrasClick();
    void EditarTexto();
    void Remover();
    void PreencherLabelsAssociados();
    void SelecionarLabelAssociado(int indice);
    // Merges the selected lines into one polygon.
    void TransformarEmBloco();

    // The document of the drawing the control lies on, among the project's diagrams.
    Diagrama* DiagramaDe(const dgr::Controle* c) const;

    QComboBox* cboxZoom = nullptr;
    QGraphicsView* navegador = nullptr;
    QMenu* pmForma = nullptr;
    QMenu* pmLabel = nullptr;
    QMenu* miLabelsAssociados = nullptr;
    QAction* miPoligono = nullptr;
    QAction* separador = nullptr;
    QAction* miFrente = nullptr;
    QAction* miTras = nullptr;
    QAction* miSep1 = nullptr;
    QAction* miEditarTexto = nullptr;
    QAction* miRemover = nullptr;

protected:
    // Where a link's name is written: the area beside its 6-unit box, and the alignment in it.
    struct AreaTexto {
        QRectF area;
        int alinhamento = 0;
    };
    static AreaTexto AreaNomeLink(const OziLink* link);
    // A shape of the window's own drawing for what the window shows and no build reads (a
    // session's live pens); null when the drawing does not hold it.
    dgr::Controle* FormaDaJanela(const dgr::Controle* forma) const;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    // Drawing events; the derived windows add to them.
    virtual void ControleInserido(dgr::Controle* c);
    virtual void ControleRemovido(dgr::Controle* c);
    virtual bool Tecla(QKeyEvent* e);
    virtual void MenuContexto(dgr::Controle*, QPoint) {}
    virtual void DuploClique(dgr::Controle*) {}
    virtual void AntesRedimensionar(dgr::Controle*) {}
    virtual void DepoisRedimensionar(dgr::Controle*) {}
    virtual void DesenharControle(const dgr::Controle* c, QPainter* p, const std::function<void()>& padrao);
    virtual void AntesPintar(QPainter*, const QRectF&) {}
    virtual void DepoisPintar(QPainter* p, const QRectF& area);
    // Text of that size in points would be readable at the painter's zoom.
    static bool Legivel(const QPainter* p, double pontos);
    // A change of the drawing: error markers cleared, document modified.
    virtual void Modificado();

    // Opens the menu at the screen point (not blocking).
    void AbrirMenu(QMenu* menu, QPoint tela);
    // The close bookkeeping of the MDI base, after the derived window decided to close; the
    // document keeps its modified flag.
    void Fechar(QCloseEvent* e);
    // Takes the drawing out of the window: the view goes, the drawing stays the document's.
    void SoltarDesenho();
    void MarcarModificado();

    const Servicos& GetServicos() const { return servicos_; }
    bool Ativo() const { return ativo_; }
    dgr::Controle* controleContexto_ = nullptr;
    QPoint posicaoMouse_;

private:
    void LigarGanchos();
    void MovimentoMouse(QPointF desenho, QPoint vista);
    void DesenharLink(const dgr::Controle* c, QPainter* p);
    void SincronizarZoom();
    void AplicarOpcoesPendentes();

    Diagrama* diagrama_;
    dgr::Desenho* desenho_ = nullptr;
    dgr::VistaDesenho* vista_ = nullptr;
    Servicos servicos_;
    bool ativo_ = false;
    int zoomCaixa_ = -1;
    // The drawing's display settings not yet applied.
    std::function<void(dgr::Desenho&)> opcoesPendentes_;
};
