/*
 * Turns a paint callback into a PDF on disk or into printed pages, reached through a modal
 * preview. SalvarPdf paints into a memory buffer and passes the bytes to GravarArquivoComum only
 * once the document is complete, so a failed painting never touches the target name. MostrarPrevia
 * uses one callback for the screen, the printer and the PDF, and routes both its added toolbar
 * action and, in some cases, the preview's own print action through SalvarPdf. Failures come back
 * as one sentence built by Falha.
 */
#include "ImpressaoPdf.h"

#include <cerrno>
#include <filesystem>
#include <string_view>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

#include "ArquivoComum.h"
#include "ArquivoNaoComum.h"
#include "MensagemPacote.h"
#include "MotivoSistema.h"

namespace impressao {

namespace {

QString Falha(const QString& arquivo, const QString& motivo) {
    return QStringLiteral("Não foi possível salvar o arquivo '%1': %2")
        .arg(QDir::toNativeSeparators(arquivo), motivo);
}

QString EscolherPdf(QWidget* dono) {
    QFileDialog dialogo(dono, QStringLiteral("Salvar PDF"), QString(), QStringLiteral("PDF (*.pdf)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no suffix: "lista" is returned as "lista.pdf".
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

} // namespace

bool SalvarPdf(const QPrinter& modelo, const QString& arquivo, const Pintar& pintar, QString* erro) {
    // Declared outside the block because the buffer writes into it through a pointer and the bytes
    // are still needed after the writer is gone.
    QByteArray pdf;
    {
        QBuffer memoria(&pdf);
        memoria.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&memoria);
        // Resolution and page layout come from the printer, so a callback that draws in device
        // units finds the same page here as on paper.
        escritor.setResolution(modelo.resolution());
        escritor.setPageLayout(modelo.pageLayout());
        escritor.setTitle(modelo.docName());
        escritor.setCreator(modelo.creator());
        // The check below runs while the writer still exists, so the callback itself has to end
        // its QPainter before returning true: that is what writes the closing %%EOF. An empty
        // callback counts as a failed painting.
        const bool pintado = pintar && pintar(escritor);
        // A document the painter left unfinished is no PDF.
        if (!pintado || !pdf.trimmed().endsWith("%%EOF")) {
            if (erro)
                *erro = Falha(arquivo, QStringLiteral("o documento não pôde ser impresso."));
            return false;
        }
    }
    // Cleared so that a value left by some earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    const arquivo::Gravacao g =
        arquivo::GravarArquivoComum(std::filesystem::path(QFile::encodeName(arquivo).toStdString()),
                                    std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    // Kept at once, since the string and Qt calls below may change errno before the default case
    // reads it.
    const int sistema = errno;
    if (g == arquivo::Gravacao::Gravado)
        return true;
    if (erro) {
        // NaoComum and Alheio are refusals with their own wording; any other failure is explained
        // by the saved errno.
        switch (g) {
        case arquivo::Gravacao::NaoComum:
            *erro = Falha(
                arquivo, QString::fromStdString(
                             arquivo::MotivoNaoComumMantido(QFile::encodeName(arquivo).toStdString()) + '.'));
            break;
        case arquivo::Gravacao::Alheio:
            *erro =
                Falha(arquivo, QStringLiteral("outro arquivo surgiu nesse lugar enquanto era gravado e foi "
                                              "mantido."));
            break;
        default:
            *erro = Falha(arquivo, QString::fromStdString(sistema::Motivo(sistema)));
            break;
        }
    }
    return false;
}

// The lambdas below hold references to the parameters and to the local dialog. That holds because
// exec() returns only after the preview closes, so none of them outlives this call.
void MostrarPrevia(QPrinter& impressora, QWidget* dono, const QString& titulo, const QString& nomeObjeto,
                   const Pintar& pintar, const Dialogos& dialogos) {
    QPrintPreviewDialog previa(&impressora, dono);
    previa.setObjectName(nomeObjeto);
    if (!titulo.isEmpty())
        previa.setWindowTitle(titulo);
    // A page is read, not glimpsed: the preview takes the screen.
    previa.setWindowState(previa.windowState() | Qt::WindowMaximized);
    // Qt emits this again whenever the preview has to be redrawn, such as after a change of
    // orientation, so the callback must be able to paint the same document repeatedly.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa, [&pintar](QPrinter* p) {
        if (p != nullptr && pintar)
            pintar(*p);
    });

    // An empty name means the user cancelled, and the preview stays open without a message. Only a
    // written PDF closes it.
    const auto salvar = [&] {
        const QString arquivo = dialogos.escolherPdf ? dialogos.escolherPdf(&previa) : EscolherPdf(&previa);
        if (arquivo.isEmpty())
            return;
        QString erro;
        if (SalvarPdf(impressora, arquivo, pintar, &erro)) {
            previa.accept();
            return;
        }
        if (dialogos.avisar)
            dialogos.avisar(&previa, erro);
        else
            ponte_dialogos::MostrarMensagemPacote(&previa, ponte_dialogos::Icone::Erro, previa.windowTitle(),
                                                  erro);
    };
    // The preview's own "Print" hands the printer to a dialog that opens the file it names in place:
    // it is taken over, its dialog offering the system's printers alone.
    for (QAction* a : previa.findChildren<QAction*>()) {
        // disconnect returns true only where that connection existed, which picks out the print
        // action without relying on its translated text. It depends on the name of a private Qt
        // slot.
        if (!QObject::disconnect(a, SIGNAL(triggered(bool)), &previa, SLOT(_q_print())))
            continue;
        QObject::connect(a, &QAction::triggered, &previa, [&impressora, &previa, &pintar, salvar] {
            if (QPrinterInfo::availablePrinterNames().isEmpty()) {
                salvar();
                return;
            }
            QPrintDialog dialogo(&impressora, &previa);
            dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
            if (dialogo.exec() != QDialog::Accepted)
                return;
            // A printer that carries an output file name would write that file itself, so the job
            // goes through SalvarPdf, which asks for a name again.
            if (!impressora.outputFileName().isEmpty()) {
                salvar();
                return;
            }
            if (pintar)
                pintar(impressora);
            previa.accept();
        });
    }
    if (auto* barra = previa.findChild<QToolBar*>()) {
        QAction* pdf = barra->addAction(QStringLiteral("Salvar PDF"));
        pdf->setObjectName(QStringLiteral("salvarPdf"));
        pdf->setToolTip(QStringLiteral("Salvar PDF..."));
        QObject::connect(pdf, &QAction::triggered, &previa, salvar);
    }
    previa.exec();
}

} // namespace impressao
