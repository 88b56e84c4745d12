#pragma once

// Printing to a file. Qt's print dialog writes the file the user names itself, opened in place:
// a FIFO there stops the program, a full disk leaves a cut file over the user's earlier one. Here
// a PDF is painted into memory and put in place by the one writer (ArquivoComum.h), which
// replaces a regular file the user named and confirmed, never a link, a folder, a FIFO or a
// device; a failure is said. Every print preview of the program and its packages is this one.

#include <functional>

#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace impressao {

// Paints the document on the device given (a printer, the preview, a PDF); false when it could not.
using Pintar = std::function<bool(QPagedPaintDevice&)>;

// How a preview asks the user. Unset: a save dialog for the PDF's name (it confirms replacing a
// file), and the package's message box (MensagemPacote.h).
struct Dialogos {
    std::function<QString(QWidget* dono)> escolherPdf; // empty: cancelled
    std::function<void(QWidget* dono, const QString& texto)> avisar;
};

// Writes the document as a PDF at `arquivo`, laid out as `modelo` is. False when it was not
// written, with `erro` saying why; whatever lay at `arquivo` then stays as it was.
bool SalvarPdf(const QPrinter& modelo, const QString& arquivo, const Pintar& pintar, QString* erro = nullptr);

// The modal print preview over `impressora`. Its "Print" prints on a printer of the system, whose
// dialog offers no file; "Salvar PDF" (and "Print" where the system has no printer) asks for a
// name and writes the PDF as SalvarPdf does, the preview staying open after a failure.
void MostrarPrevia(QPrinter& impressora, QWidget* dono, const QString& titulo, const QString& nomeObjeto,
                   const Pintar& pintar, const Dialogos& dialogos = {});

} // namespace impressao
