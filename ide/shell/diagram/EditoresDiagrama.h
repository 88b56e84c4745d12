#pragma once

class ComponenteProjeto;
class QImage;
class Diagrama;
class Projeto;
class QPagedPaintDevice;
class QWidget;
class TFormMDIBase;

// The editor window of a diagram: the equipment diagram window for an equipment project, the block
// drawing window for a block project (already in debug mode while its project is). The document
// holds the window as its editor. Null for any other document.
TFormMDIBase* CriarEditorDiagrama(ComponenteProjeto* componente);

// The diagram's drawing on the printer's page (or a PDF's), as its window shows it when it has one.
// False when the device cannot paint or the diagram has no drawing.
bool ImprimirDiagrama(Diagrama* diagrama, QPagedPaintDevice* impressora);

// The diagram's drawing as an image for the export, as its window shows it when it has one (link
// boxes and names included). The document's file and modified flag are left alone. A null image
// when there is no drawing or it is too large.
QImage ImagemDiagrama(Diagrama* diagrama);

// "Imprimir tudo...": for each diagram of the project, its window opened and its drawing loaded,
// a print preview, printed or saved as a PDF (its name asked, and a failure said, through the
// dialog service). A diagram that does not load ends the command.
void VisualizarImpressaoDiagramas(QWidget* dono, Projeto* projeto);
