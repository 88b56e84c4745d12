#pragma once

class ComponenteProjeto;
class Diagrama;
class Projeto;
class QPrinter;
class QWidget;
class TFormMDIBase;

// The editor window of a diagram: the equipment diagram window for an equipment project, the block
// drawing window for a block project (already in debug mode while its project is). The document
// holds the window as its editor. Null for any other document.
TFormMDIBase* CriarEditorDiagrama(ComponenteProjeto* componente);

// The diagram's drawing on the printer's page, as its window shows it when it has one. False when
// the printer cannot paint or the diagram has no drawing.
bool ImprimirDiagrama(Diagrama* diagrama, QPrinter* impressora);

// "Imprimir tudo...": for each diagram of the project, its window opened and its drawing loaded,
// a print preview. A diagram that does not load ends the command.
void VisualizarImpressaoDiagramas(QWidget* dono, Projeto* projeto);
