#pragma once

// The printed list of the module main editors: A4 landscape, 10 mm margins, a title on the first
// page, a header band with the column captions and a rule repeated on every page, one line per
// row with every other row shaded, and "n de m" centred at the foot of each page. Shown in a print
// preview, from which the user prints or saves a PDF.

#include <functional>

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace kit {

class ListaImpressao {
public:
    struct Coluna {
        QString titulo;
        // Share of the page width (the columns' shares are summed).
        double largura = 1;
        Qt::Alignment alinhamento = Qt::AlignHCenter;
    };

    QString titulo;
    QList<Coluna> colunas;
    // Each row holds one text per column.
    QList<QStringList> linhas;

    // How many rows fit on the first page and on each page after it, for the painter's page size.
    int Paginas(QPainter& pintor, const QRectF& pagina) const;
    // Draws every page; `novaPagina` is called between pages.
    void Desenhar(QPainter& pintor, const QRectF& pagina, const std::function<void()>& novaPagina) const;
    // Lays the printer out as the list wants it (A4 landscape, 10 mm margins).
    static void Configurar(QPrinter& impressora);
    // Prints on the device as it is laid out; false when it cannot paint.
    bool Imprimir(QPagedPaintDevice& impressora) const;
    // Writes the list as a PDF file; false when the file cannot be written (`erro` says why).
    bool SalvarPdf(const QString& arquivo, QString* erro = nullptr) const;
    // The print preview, modal: printed, or saved as a PDF through the one writer.
    void MostrarPrevia(QWidget* dono) const;

private:
    struct Medidas;
    Medidas Medir(QPainter& pintor, const QRectF& pagina) const;
};

} // namespace kit
