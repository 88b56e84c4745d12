/*
 * Picks the editor window that fits a diagram and puts the diagram's drawing on a printed page or
 * into an image. Printing and image export both prefer the scene of the window the diagram already
 * has, because that window's painting hooks add to the plain drawing. Without one, printing uses a
 * bare scene, while the image export opens a temporary editor and drops it again. The batch
 * preview loops over a project's diagrams and reaches the printing code through a callback.
 */
#include "EditoresDiagrama.h"

#include <memory>

#include <QImage>
#include <QPrinter>

#include "Diagrama.h"
#include "ImpressaoPdf.h"
#include "Projeto.h"
#include "ServicoDialogos.h"
#include "ServicoJanelas.h"
#include "TFormAjuda.h"
#include "TFormDiagramaBloco.h"
#include "TFormDiagramaExe.h"
#include "TFormPropBlocoLib.h"
#include "diagram/CenaDesenho.h"
#include "diagram/VistaDesenho.h"

TFormMDIBase* CriarEditorDiagrama(ComponenteProjeto* componente) {
    auto* d = dynamic_cast<Diagrama*>(componente);
    if (!d || !d->GetProjeto())
        return nullptr;
    TFormDiagramaBase* janela = nullptr;
    if (d->EhDeEquipamento()) {
        auto* exe = new TFormDiagramaExe(nullptr, d);
        exe->editarBloco = [exe](BlocoProjetoExe* b) { return EditarPropriedadesBloco(exe, b); };
        exe->mostrarAjuda = [](const QByteArray& ajuda) {
            TFormAjuda f(nullptr, ajuda);
            f.exec();
        };
        // Debug mode goes only to a window that opened: one whose Falhou() is true is still handed
        // over below, but left as it is.
        if (!exe->Falhou() && d->GetProjeto()->GetModoDebug())
            exe->SetModoDebug(true);
        janela = exe;
    } else {
        janela = new TFormDiagramaBloco(nullptr, d);
    }
    // The document takes ownership here, so the returned pointer is borrowed and goes bad once the
    // document's editor is replaced or cleared.
    d->SetEditor(std::unique_ptr<JanelaDocumento>(janela));
    return janela;
}

bool ImprimirDiagrama(Diagrama* diagrama, QPagedPaintDevice* impressora) {
    if (!diagrama || !diagrama->GetDesenho())
        return false;
    // The window's scene draws the link boxes, names and values too.
    if (auto* j = dynamic_cast<TFormDiagramaBase*>(diagrama->GetEditor()); j && j->Vista())
        return j->Vista()->Cena()->Imprimir(impressora);
    // A scene made here has no window hooks, so it paints just what the drawing's controls paint
    // themselves.
    dgr::CenaDesenho cena(diagrama->GetDesenho());
    return cena.Imprimir(impressora);
}

QImage ImagemDiagrama(Diagrama* diagrama) {
    if (!diagrama || !diagrama->GetDesenho())
        return {};
    if (auto* j = dynamic_cast<TFormDiagramaBase*>(diagrama->GetEditor()); j && j->Vista())
        return j->Vista()->Cena()->RenderizarImagem();
    // Link names, link boxes and default values are the window's drawing: a hidden window of its
    // own draws them, and goes with the image. The document's flag stays as it was.
    const bool modificado = diagrama->GetModificado();
    TFormMDIBase* janela = CriarEditorDiagrama(diagrama);
    auto* j = dynamic_cast<TFormDiagramaBase*>(janela);
    QImage imagem;
    if (j && !j->Falhou() && j->Vista())
        imagem = j->Vista()->Cena()->RenderizarImagem();
    else {
        dgr::CenaDesenho cena(diagrama->GetDesenho());
        imagem = cena.RenderizarImagem();
    }
    // Clearing the editor destroys the hidden window, and its scene with it, so this has to follow
    // the rendering.
    if (janela)
        diagrama->SetEditor(nullptr);
    // Restored last, so that nothing done while opening, painting or dropping the window shows in
    // the flag.
    diagrama->SetModificado(modificado);
    return imagem;
}

void VisualizarImpressaoDiagramas(QWidget* dono, Projeto* projeto) {
    if (!projeto)
        return;
    for (int i = 0; i < projeto->GetNumDiagramas(); ++i) {
        Diagrama* d = projeto->GetDiagrama(i);
        if (!d->GetEditor())
            Janelas().AbrirComponente(d);
        // Opening the window may already have loaded the drawing; Carregar is called only if it
        // has not.
        if (!d->GetCarregado() && !d->Carregar())
            return;
        d->DesselecionarTudo();
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setDocName(d->GetNome());
        impressao::Dialogos dialogos;
        dialogos.escolherPdf = [](QWidget* previa) {
            return Dialogos().SalvarArquivo(previa, QStringLiteral("Salvar PDF"), QString(),
                                            QStringLiteral("PDF (*.pdf)"));
        };
        dialogos.avisar = [](QWidget*, const QString& texto) { MostrarDialogo(TipoDialogo::Erro, texto); };
        // The callback paints through ImprimirDiagrama when the preview asks for it, so it uses
        // the window opened above if there is one.
        impressao::MostrarPrevia(
            impressora, dono, d->GetNome(), QStringLiteral("previaDiagrama"),
            [d](QPagedPaintDevice& p) { return ImprimirDiagrama(d, &p); }, dialogos);
    }
}
