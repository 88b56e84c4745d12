// The printed list: pages drawn onto a device that records every text, to see what each page
// shows, and the same list printed to a PDF file.

#include <gtest/gtest.h>

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include "AplicacaoTeste.h"
#include "ListaImpressao.h"

namespace {

// Keeps the texts drawn, page by page.
class MotorGravador : public QPaintEngine {
public:
    // Declares every feature, so that QPainter has no reason to emulate one and hands the texts to
    // drawTextItem.
    MotorGravador() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // A false result here would leave the painter inactive and nothing would be recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    // Texts go to the last page of the list, which therefore must never be empty.
    void drawTextItem(const QPointF&, const QTextItem& t) override { paginas.back() << t.text(); }
    Type type() const override { return QPaintEngine::User; }
    // Starts with one blank page. The tests' page-break callback appends the next one, so it is
    // needed just between pages.
    QList<QStringList> paginas{{}};
};

// A4 landscape less 10 mm margins, at 96 dpi.
class PaginaGravada : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &motor; }
    // Mutable because paintEngine() is const yet must give out an engine that can be changed.
    mutable MotorGravador motor;

protected:
    // The sizes agree with each other: 297 - 20 = 277 mm and 210 - 20 = 190 mm, and at 96 dots per
    // 25.4 mm these make 1047 and 718 dots.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 1047;
        case PdmHeight:
            return 718;
        case PdmWidthMM:
            return 277;
        case PdmHeightMM:
            return 190;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 1 << 24;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt reads this metric as the pixel ratio multiplied by its own scale factor; for a
            // ratio of 1 that is the factor itself.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

// Each row's first text carries its number, which lets the tests follow the rows across pages and
// check their order.
kit::ListaImpressao Lista(int linhas) {
    kit::ListaImpressao l;
    l.titulo = QStringLiteral("Tabela BACnet");
    l.colunas = {{QStringLiteral("Nome"), 3, Qt::AlignLeft},
                 {QStringLiteral("Tipo"), 1, Qt::AlignHCenter},
                 {QStringLiteral("Descrição"), 3, Qt::AlignRight}};
    for (int i = 0; i < linhas; ++i)
        l.linhas.append(
            {QStringLiteral("Linha %1").arg(i), QStringLiteral("AnalogValue"), QStringLiteral("d")});
    return l;
}

} // namespace

TEST(ListaImpressao, HeaderOnEveryPageTitleOnTheFirstAndPageNumbers) {
    // Drawing text needs a Qt GUI application for its fonts, so this comes before the painter.
    teste::AplicacaoTeste();
    const kit::ListaImpressao lista = Lista(60);
    PaginaGravada pagina;
    QPainter p(&pagina);
    const QRectF area(0, 0, 1047, 718);
    ASSERT_EQ(lista.Paginas(p, area), 2);
    // The callback stands for the printer's new page: with two pages it runs once, and what is
    // drawn afterwards lands in the second list.
    lista.Desenhar(p, area, [&] { pagina.motor.paginas.append(QStringList()); });
    p.end();
    const auto& paginas = pagina.motor.paginas;
    ASSERT_EQ(paginas.size(), 2);
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        for (const char* c : {"Nome", "Tipo", "Descrição"})
            EXPECT_TRUE(paginas[n].contains(QString::fromUtf8(c))) << c;
        EXPECT_TRUE(paginas[n].contains(QStringLiteral("%1 de 2").arg(n + 1)));
    }
    EXPECT_TRUE(paginas[0].contains("Tabela BACnet"));
    EXPECT_FALSE(paginas[1].contains("Tabela BACnet"));
    // Every row once, in order, the first on page 1 and the last on page 2.
    QStringList nomes;
    // The anchored pattern picks the first column's texts out of everything drawn on the page,
    // leaving out headers, other columns and page numbers.
    for (const QStringList& pg : paginas)
        nomes += pg.filter(QRegularExpression("^Linha \\d+$"));
    // A row printed twice or left out at the page break changes this count, and the loop below
    // needs all 60 to index.
    ASSERT_EQ(nomes.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(nomes[i], QStringLiteral("Linha %1").arg(i));
    EXPECT_TRUE(paginas[0].contains("Linha 0"));
    EXPECT_TRUE(paginas[1].contains("Linha 59"));
}

// No rows still make one page, with the column headers and "1 de 1".
TEST(ListaImpressao, AnEmptyListIsOnePageWithItsHeader) {
    teste::AplicacaoTeste();
    PaginaGravada pagina;
    QPainter p(&pagina);
    Lista(0).Desenhar(p, QRectF(0, 0, 1047, 718), [&] { pagina.motor.paginas.append(QStringList()); });
    p.end();
    ASSERT_EQ(pagina.motor.paginas.size(), 1);
    EXPECT_TRUE(pagina.motor.paginas[0].contains("Nome"));
    EXPECT_TRUE(pagina.motor.paginas[0].contains("1 de 1"));
}

TEST(ListaImpressao, TwoPagePdf) {
    teste::AplicacaoTeste();
    const QString arquivo = QStringLiteral(DRAVIK_SAIDA "/lista_duas_paginas.pdf");
    // A file left by an earlier run must not pass for this one's result.
    QFile::remove(arquivo);
    ASSERT_TRUE(Lista(60).SalvarPdf(arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read as Latin-1 below, each byte becomes one character, so the patterns can search a binary
    // file.
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // Page objects, not the page tree.
    const auto paginas = QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page(?!s)"));
    EXPECT_EQ(paginas, 2);
    // Landscape A4: the media box is wider than high.
    const QRegularExpressionMatch caixa =
        QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)")
            .match(QString::fromLatin1(pdf));
    ASSERT_TRUE(caixa.hasMatch());
    // In points of 1/72 inch A4 is 297 / 25.4 * 72 = 841.9 by 210 / 25.4 * 72 = 595.3, hence the
    // tolerance of 1.
    EXPECT_NEAR(caixa.captured(1).toDouble(), 842, 1);
    EXPECT_NEAR(caixa.captured(2).toDouble(), 595, 1);
}
