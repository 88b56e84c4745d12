#pragma once

// What a user does inside the program's windows, for the journeys: the project tree, the library
// panel, the diagram editor.

#include <QModelIndex>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <utility>

class Diagrama;
class OziLink;
class QAbstractButton;
class QAbstractItemView;
class QWidget;
class TFormDiagramaBase;
class TFormDiagramaExe;
class TFormMDIBase;
class TMainForm;

namespace dgr {
class PontoLigacao;
class VistaDesenho;
} // namespace dgr

namespace jornada {

// The button clicked with the mouse. A click the button did not take (its `clicked` never came,
// and it is still there to take one) is given once more as the button's own click: a box that
// ignored the mouse would otherwise stay open with its answer spent.
void Clicar(QAbstractButton* b);
// The button of that caption in a window clicked (Clicar); a test failure when it is not there.
void ClicarBotao(QWidget* janela, const QString& botao);
// In the Opções dialog `opcoes`: the page Conexões, the interface of that name picked in its list and
// Configurar clicked (its dialog is answered by the next answer given).
void ConfigurarInterface(QWidget* opcoes, const QString& interface);
// Every tab page holding `w` made the shown one, as the user picks the tabs down to it.
void MostrarPaginas(QWidget* w);

// The first node, depth first, whose text is `texto` (all levels shown as the user expands them);
// invalid when none.
QModelIndex No(QAbstractItemView* vista, const QString& texto);
// A double click on the node of that text; false when there is none.
bool DuploClique(QAbstractItemView* vista, const QString& texto);
// The node of that text in the project tree, double-clicked.
bool AbrirNaArvore(TMainForm& w, const QString& texto);

// The equipment diagram of that name opened from the project tree; its window, or null.
TFormDiagramaExe* AbrirDiagrama(TMainForm& w, const QString& nome);

// The context menu of the tree's node of that text, opened as a right click opens it, and its
// entry of that caption chosen; false when the node or the entry is missing.
bool MenuDoNo(TMainForm& w, const QString& no, const QString& entrada);

// The tree's node of that text renamed in place as the user does it: selected, F2, the whole text
// replaced by `nome` typed key by key, Enter. False when the node is missing or no editor opened.
bool RenomearNaArvore(TMainForm& w, const QString& no, const QString& nome);

// The editor window that is active in the main window's document area, or null.
TFormMDIBase* JanelaAtiva(TMainForm& w);

// The library block of that name dragged from the library panel and dropped on the editor at
// `onde` (viewport coordinates): the panel's own drag data, delivered as the drag delivers it.
bool ArrastarDaBiblioteca(TMainForm& w, const QString& bloco, TFormDiagramaBase& editor, QPoint onde);

// An output link of the diagram's first block and an input of its second block with the output's
// value format; null where there is none.
std::pair<const OziLink*, const OziLink*> SaidaEEntrada(const Diagrama& d);

// A line drawn with the mouse from one pin to another in the editor.
void Ligar(dgr::VistaDesenho& vista, const dgr::PontoLigacao* de, const dgr::PontoLigacao* para);

// A tool of the block's item bar chosen, then a click on the drawing at that point of it (drawing
// units): the shape the tool inserts.
void Desenhar(TMainForm& w, TFormDiagramaBase& editor, const QString& ferramenta, QPointF onde);

// A double click in the middle of that area of the drawing (drawing units), scrolled into view
// first, as the mouse gives it.
void DuploCliqueEm(dgr::VistaDesenho& vista, const QRectF& area);

// A click in the middle of that area of the drawing, scrolled into view first: what lies there
// alone is selected and the drawing has the focus.
void ClicarEm(dgr::VistaDesenho& vista, const QRectF& area);
// A drag with the mouse from that point of the drawing, 48 units right and down.
void ArrastarDe(dgr::VistaDesenho& vista, QPointF de);

} // namespace jornada
