/*
 * Lays a titled table out on pages and paints it for printer, PDF and preview through the same
 * Desenhar. Medir turns the page height into rows per page, Paginas turns that into a page count,
 * and Desenhar uses both, so the total in the footer and the rows drawn come from one measure.
 * Heights are kept in points and scaled only when drawn. Configurar must run before a printer's
 * layout is used, since Imprimir takes the page from the device as it finds it.
 */
#include "ListaImpressao.h"

#include "ImpressaoPdf.h"

#include <algorithm>

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPrinter>

namespace kit {

namespace {

// Band heights in points at 72 per inch, the report's pixel sizes at its 96 dpi.
constexpr double kTitulo = 43 * 0.75;
// The 4 extra points hold the rule: the captions end 2 points above the band's bottom, where the
// line is drawn.
constexpr double kCabecalho = 15 * 0.75 + 4;
constexpr double kLinha = 15 * 0.75;
constexpr double kRodape = 16 * 0.75 + 4;

// Point sizes follow the device's resolution by themselves.
QFont Fonte(double pontos, bool negrito) {
    QFont f(QStringLiteral("Carlito"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

} // namespace

struct ListaImpressao::Medidas {
    double escala; // device units per point
    int linhasPrimeira, linhasOutras;
};

ListaImpressao::Medidas ListaImpressao::Medir(QPainter& pintor, const QRectF& pagina) const {
    Medidas m{};
    m.escala = pintor.device()->logicalDpiY() / 72.0;
    // With Configurar's layout the page is 190 mm high, about 538.6 points. Less 15.25 and 16 that
    // leaves 507.3, or 45 rows of 11.25; the title takes 32.25 more, so the first page holds 42.
    // The minimum of 1 keeps Paginas from dividing by zero on a tiny page.
    const double util = pagina.height() / m.escala - kCabecalho - kRodape;
    m.linhasOutras = std::max(1, static_cast<int>(util / kLinha));
    m.linhasPrimeira = std::max(1, static_cast<int>((util - kTitulo) / kLinha));
    return m;
}

int ListaImpressao::Paginas(QPainter& pintor, const QRectF& pagina) const {
    const Medidas m = Medir(pintor, pagina);
    // Rounds up: 100 rows with 42 and 45 per page leave 58, and (58 + 44) / 45 = 2 makes 3 pages.
    // An empty list still has one.
    const int resto = std::max<int>(0, static_cast<int>(linhas.size()) - m.linhasPrimeira);
    return 1 + (resto + m.linhasOutras - 1) / m.linhasOutras;
}

void ListaImpressao::Desenhar(QPainter& p, const QRectF& pagina,
                              const std::function<void()>& novaPagina) const {
    const Medidas m = Medir(p, pagina);
    const int total = Paginas(p, pagina);
    const double e = m.escala;
    double soma = 0;
    for (const Coluna& c : colunas)
        soma += c.largura;
    // Without columns, or with zero shares, the division below would have no divisor.
    if (soma <= 0)
        soma = 1;
    const QColor sombra = QPalette().color(QPalette::Inactive, QPalette::Window).darker(108);

    const auto colunasEm = [&](double y, double altura, const QStringList& textos, bool negrito) {
        p.setFont(Fonte(negrito ? 10 : 9, negrito));
        double x = pagina.left();
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            // Shares 1, 1 and 2 give 25, 25 and 50 percent of the width.
            const double w = pagina.width() * colunas[i].largura / soma;
            const QRectF r(x + 2 * e, y, w - 4 * e, altura);
            p.drawText(r, static_cast<int>(colunas[i].alinhamento | Qt::AlignVCenter) | Qt::TextSingleLine,
                       i < textos.size() ? textos[i] : QString());
            x += w;
        }
    };

    QStringList cabecalhos;
    for (const Coluna& c : colunas)
        cabecalhos << c.titulo;

    // Runs on across pages, so the shading follows a row's place in the list and does not restart
    // on each page.
    qsizetype proxima = 0;
    for (int n = 1; n <= total; ++n) {
        if (n > 1)
            novaPagina();
        p.setPen(Qt::black);
        double y = pagina.top();
        if (n == 1) {
            p.setFont(Fonte(24, false));
            p.drawText(QRectF(pagina.left(), y, pagina.width(), kTitulo * e), Qt::AlignCenter, titulo);
            y += kTitulo * e;
        }
        colunasEm(y, kCabecalho * e - 2 * e, cabecalhos, true);
        y += kCabecalho * e;
        p.setPen(QPen(QColor(192, 192, 192), e));
        p.drawLine(QPointF(pagina.left(), y - 2 * e), QPointF(pagina.right(), y - 2 * e));
        p.setPen(Qt::black);
        const int nesta = n == 1 ? m.linhasPrimeira : m.linhasOutras;
        for (int k = 0; k < nesta && proxima < linhas.size(); ++k, ++proxima) {
            if (proxima % 2 == 1)
                p.fillRect(QRectF(pagina.left(), y, pagina.width(), kLinha * e), sombra);
            colunasEm(y, kLinha * e, linhas[proxima], false);
            y += kLinha * e;
        }
        const double rodape = pagina.bottom() - kRodape * e;
        p.setPen(QPen(QColor(192, 192, 192), e));
        p.drawLine(QPointF(pagina.left(), rodape), QPointF(pagina.right(), rodape));
        p.setPen(Qt::black);
        p.setFont(Fonte(9, false));
        p.drawText(QRectF(pagina.left(), rodape, pagina.width(), kRodape * e), Qt::AlignCenter,
                   QStringLiteral("%1 de %2").arg(n).arg(total));
    }
}

void ListaImpressao::Configurar(QPrinter& impressora) {
    impressora.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

bool ListaImpressao::Imprimir(QPagedPaintDevice& impressora) const {
    QPainter p;
    if (!p.begin(&impressora))
        return false;
    // The painter's origin is already the corner of the printable area, so the rectangle is moved
    // to 0,0; otherwise the margins would be applied twice.
    const QRect util = impressora.pageLayout().paintRectPixels(impressora.logicalDpiX());
    const QRectF pagina = util.translated(-util.topLeft());
    Desenhar(p, pagina, [&] { impressora.newPage(); });
    return p.end();
}

bool ListaImpressao::SalvarPdf(const QString& arquivo, QString* erro) const {
    QPrinter modelo(QPrinter::HighResolution);
    Configurar(modelo);
    return impressao::SalvarPdf(
        modelo, arquivo, [this](QPagedPaintDevice& d) { return Imprimir(d); }, erro);
}

void ListaImpressao::MostrarPrevia(QWidget* dono) const {
    QPrinter impressora(QPrinter::HighResolution);
    Configurar(impressora);
    impressao::MostrarPrevia(impressora, dono, QString(), QStringLiteral("previaImpressao"),
                             [this](QPagedPaintDevice& d) { return Imprimir(d); });
}

} // namespace kit
