#pragma once

#include "diagram/CenaDesenho.h"

#include <QGraphicsView>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>

#include <functional>
#include <memory>

namespace dgr {

class Bloco;
class Linha;

// Hooks of the windows that edit a drawing.
struct GanchosVista {
    std::function<void(Controle*)> duploClique;
    // The control under the mouse (or none), the point on the screen.
    std::function<void(Controle*, QPoint)> menuContexto;
    // True when the window handled the key; the kit then does nothing with it.
    std::function<bool(QKeyEvent*)> tecla;
    std::function<void(QPointF desenho, QPoint vista)> movimentoMouse;
    std::function<bool(QDragMoveEvent*)> aceitarArraste;
    std::function<void(QDropEvent*, QPointF desenho)> soltar;
    std::function<void(const std::vector<Controle*>&)> antesMover;
    std::function<void(const std::vector<Controle*>&)> depoisMover;
    std::function<void(Controle*)> antesRedimensionar;
    std::function<void(Controle*)> depoisRedimensionar;
    // A line drawn from a link point (after the drawing's `inserido`).
    std::function<void(Linha*)> linhaInserida;
    // The zoom changed (keys, wheel, fitting).
    std::function<void(int)> zoomAlterado;
    // Asked once as each edit of the view begins, before anything in the drawing changes (a drag
    // that moves or stretches, the press that starts a line from a link point or an insertion, a
    // delete, cut or paste, a key move, the start and the end of an in-place text edit): the drawing
    // to change, or null when the window refuses the edit now (it tells the user why) and the
    // edit does nothing. Unset: the view's drawing.
    std::function<Desenho*()> alterar;
};

// The editing view of a drawing: selection, moving with the grid, stretch handles, insertion, lines
// from link points, zoom, panning, clipboard, in-place text editing, image and print.
class VistaDesenho : public QGraphicsView {
public:
    static constexpr const char* TipoMime = "application/x-dravik-desenho";
    // Zoom range, in percent.
    static constexpr int ZoomMinimo = 5;
    static constexpr int ZoomMaximo = 3200;

    // A view over its own drawing, or over one that stays with its owner.
    explicit VistaDesenho(QWidget* pai = nullptr);
    explicit VistaDesenho(Desenho* desenho, QWidget* pai = nullptr);
    ~VistaDesenho() override;

    // The view hands its drawing out const: each of its edits asks `ganchos.alterar` first.
    // Selection is no change of what a build reads, so the view selects in it itself.
    const Desenho* Modelo() const { return desenho_; }
    void Selecionar(const Controle* c, bool sim = true);
    void SelecionarTudo();
    void DesselecionarTudo();
    CenaDesenho* Cena() const { return cena_.get(); }
    GanchosVista ganchos;

    // Each press selects the control under it alone, never adds to the selection: a view where the
    // user picks one control to look at (a debug session). Its edits still ask the window.
    void SetSelecaoUnica(bool s) { selecaoUnica_ = s; }
    bool SelecaoUnica() const { return selecaoUnica_; }

    // The next click places the control (a line: press and release give its ends).
    void IniciarInsercao(std::unique_ptr<Controle> prototipo);
    void CancelarInsercao();
    bool Inserindo() const { return prototipo_ != nullptr; }
    // Class of the lines drawn from link points; empty: link points only select.
    void SetClasseLinhaConexao(const QString& classe) { classeLinha_ = classe; }
    const QString& ClasseLinhaConexao() const { return classeLinha_; }

    int Zoom() const { return zoom_; }
    void SetZoom(int percent);
    // Zooms so the rectangle fills the view, within the zoom range (centred on it where the range ends).
    void AproximarRetangulo(const QRectF& r);
    // Brings the rectangle into view, keeping the zoom.
    void AfastarRetangulo(const QRectF& r);
    void AjustarTudo();
    void SetZoomRoda(bool z) { zoomRoda_ = z; }

    void IniciarArrasto();
    void CancelarArrasto();
    bool Arrastando() const { return dragMode() == QGraphicsView::ScrollHandDrag; }

    bool CopiarSelecao(); // false when nothing could be copied
    void RecortarSelecao();
    // Pastes the clipboard's drawing text 16 units right of and below where it was; the drawing's
    // `inserido` hook hears of each pasted control.
    bool Colar();

    // Edits the first text cell in place; Enter (without Shift) or leaving ends, Esc cancels.
    void EditarTexto(Bloco* b);
    bool EditandoTexto() const { return editor_ != nullptr; }
    void TerminarEdicao(bool aceitar);

    QPointF ParaDesenho(QPoint vista) const { return mapToScene(vista); }
    QPoint ParaVista(QPointF desenho) const { return mapFromScene(desenho); }

    // Keeps an image of the drawing as last painted (background and controls), so what the window
    // paints over them can be repainted alone (the live values of a debug session).
    void SetCamadaFixa(bool ligada);
    bool CamadaFixa() const { return camadaFixa_; }
    // Repaints the region (viewport coordinates) for what is painted over the drawing alone, the
    // drawing under it being unchanged. A change of the drawing, the view or anything else to paint
    // meanwhile repaints the whole as usual.
    void AtualizarPrimeiroPlano(const QRegion& regiao);

protected:
    void paintEvent(QPaintEvent* e) override;
    void drawForeground(QPainter* p, const QRectF& r) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The first time it shows, the view starts at the drawing's top-left, where its first controls
    // are; later shows keep where the user left it.
    void showEvent(QShowEvent* e) override;

private:
    // Recusado: the window refused the drag's edit; the rest of the drag does nothing.
    enum class Modo { Nada, Movendo, Esticando, Linha, Inserindo, Laco, Recusado };
    void Iniciar();
    // The hook's answer: the drawing to change now, or null.
    Desenho* PedirAlteracao();
    // Whether the drag went far enough from the press to be a move, not a shaking click; the
    // first time it has, the edit is asked for. False once refused.
    bool ArrasteConcedido(QPoint vista);
    double Tolerancia() const { return 4.0 * 100 / zoom_; }
    // How far from a link point a press starts a line and a line's end anchors: the windows draw a
    // point as a box 3 units each side of it, and a hand lands a few pixels off it at any zoom.
    double AlcancePonto() const { return 3 + 6.0 * 100 / zoom_; }
    // The handle of a selected control under the point: the control and the handle's number.
    std::pair<Controle*, int> AlcaEm(QPointF p) const;
    void Esticar(QPointF p);
    void TerminarLinha(Desenho* d, QPointF p);
    void InserirEm(Desenho* d, QPointF p, QPointF fim);

    std::unique_ptr<Desenho> proprio_;
    Desenho* desenho_;
    std::unique_ptr<CenaDesenho> cena_;
    bool selecaoUnica_ = false;
    std::unique_ptr<Controle> prototipo_;
    QString classeLinha_;
    int zoom_ = 100;
    bool zoomRoda_ = true;
    bool mostrada_ = false;

    Modo modo_ = Modo::Nada;
    // The drawing the drag in progress changes, once granted; the press, in the viewport.
    Desenho* alterando_ = nullptr;
    QPoint pressao_;
    QPointF inicio_;
    QPointF ultimo_;
    std::vector<Controle*> movendo_;
    QPointF origemPrincipal_;
    Controle* alvo_ = nullptr;
    int alca_ = -1;
    QRectF limitesIniciais_;
    Linha* linhaNova_ = nullptr;
    PontoLigacao* pontoInicial_ = nullptr;
    QGraphicsRectItem* laco_ = nullptr;
    QPointer<QPlainTextEdit> editor_;
    Bloco* editado_ = nullptr;

    // What the kept image shows: the drawing's version under that view.
    struct EstadoCamada {
        quint64 versao = 0;
        QTransform transformacao;
        QSize tamanho;
        double razao = 0;
        bool operator==(const EstadoCamada&) const = default;
    };
    EstadoCamada EstadoAtual() const;
    void RenderizarCamada();
    bool camadaFixa_ = false;
    QPixmap camada_;
    EstadoCamada estadoCamada_;
    bool renderizandoCamada_ = false;
    QRegion regiaoPrimeiroPlano_;
};

} // namespace dgr
