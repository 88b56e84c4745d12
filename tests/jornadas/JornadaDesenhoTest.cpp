// A diagram as the program shows it: the print preview of "Imprimir tudo" draws the blocks' texts
// at the diagram's size, live values at 100 % zoom stay inside their boxes and clear of each other,
// and the navigation map keeps to its corner, clear of the first block, as the window is resized.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>
#include <QTextItem>

#include "Acoes.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "JornadaDebug.h"
#include "OziLink.h"
#include "Projeto.h"
#include "TFormDiagramaExe.h"
#include "TMainForm.h"
#include "diagram/CenaDesenho.h"
#include "diagram/Grupo.h"
#include "diagram/TelaQt.h"
#include "diagram/VistaDesenho.h"

namespace {

using C = TMainForm;

// What a painter does, played onto an image: a page of the printer below, or a record of where
// texts and filled shapes went.
class MotorImagem : public QPaintEngine {
public:
    struct Forma {
        QRectF limites;
        QColor preenchimento;
    };
    struct Texto {
        QString texto;
        QRectF limites;
        QColor cor;
    };
    // Everything painted, in order: a shape, or a text.
    struct Passo {
        std::optional<Forma> forma;
        std::optional<Texto> texto;
    };

    explicit MotorImagem(QImage* imagem) : QPaintEngine(AllFeatures), imagem_(imagem) {}

    std::vector<Passo> passos;

    bool begin(QPaintDevice*) override { return p_.begin(imagem_); }
    bool end() override { return p_.end(); }
    void updateState(const QPaintEngineState& s) override {
        const DirtyFlags f = s.state();
        if (f & DirtyTransform)
            p_.setTransform(s.transform());
        if (f & DirtyPen)
            p_.setPen(s.pen());
        if (f & DirtyBrush)
            p_.setBrush(s.brush());
        if (f & DirtyBrushOrigin)
            p_.setBrushOrigin(s.brushOrigin());
        if (f & DirtyFont)
            p_.setFont(s.font());
        if (f & DirtyBackground)
            p_.setBackground(s.backgroundBrush());
        if (f & DirtyBackgroundMode)
            p_.setBackgroundMode(s.backgroundMode());
        if (f & DirtyHints)
            p_.setRenderHints(s.renderHints());
        if (f & DirtyCompositionMode)
            p_.setCompositionMode(s.compositionMode());
        if (f & DirtyOpacity)
            p_.setOpacity(s.opacity());
        if (f & DirtyClipEnabled)
            p_.setClipping(s.isClipEnabled());
        if (f & DirtyClipRegion)
            p_.setClipRegion(s.clipRegion(), s.clipOperation());
        if (f & DirtyClipPath)
            p_.setClipPath(s.clipPath(), s.clipOperation());
    }
    void drawPath(const QPainterPath& c) override {
        if (p_.brush().style() != Qt::NoBrush)
            passos.push_back({Forma{p_.transform().mapRect(c.boundingRect()), p_.brush().color()}, {}});
        p_.drawPath(c);
    }
    void drawPolygon(const QPointF* pontos, int n, PolygonDrawMode modo) override {
        if (modo == PolylineMode)
            p_.drawPolyline(pontos, n);
        else
            p_.drawPolygon(pontos, n, modo == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawPolygon(const QPoint* pontos, int n, PolygonDrawMode modo) override {
        QPolygonF f;
        for (int i = 0; i < n; ++i)
            f << pontos[i];
        drawPolygon(f.constData(), n, modo);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        p_.drawPixmap(r, pm, sr);
    }
    void drawImage(const QRectF& r, const QImage& img, const QRectF& sr,
                   Qt::ImageConversionFlags f) override {
        p_.drawImage(r, img, sr, f);
    }
    void drawTextItem(const QPointF& pos, const QTextItem& t) override {
        const QRectF r(pos.x(), pos.y() - t.ascent(), t.width(), t.ascent() + t.descent());
        passos.push_back({{}, Texto{t.text(), p_.transform().mapRect(r), p_.pen().color()}});
        p_.drawTextItem(pos, t);
    }
    Type type() const override { return QPaintEngine::User; }

private:
    QImage* imagem_;
    QPainter p_;
};

// The one thing the machine lacks: a printer. Its page is a picture of the page's size and
// resolution; the program paints on it as on any printer.
class Impressora : public QPrinter {
public:
    static constexpr int kDpi = 600;
    Impressora() : QPrinter(QPrinter::HighResolution), pagina(3000, 2000, QImage::Format_RGB32) {
        pagina.fill(Qt::white);
    }
    QPaintEngine* paintEngine() const override { return &motor_; }

    QImage pagina;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return pagina.width();
        case PdmHeight:
            return pagina.height();
        case PdmWidthMM:
            return qRound(pagina.width() * 25.4 / kDpi);
        case PdmHeightMM:
            return qRound(pagina.height() * 25.4 / kDpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kDpi;
        default:
            return QPrinter::metric(m);
        }
    }

private:
    mutable MotorImagem motor_{&pagina};
};

// A paint device that only records: the texts and filled shapes a drawing paints, where it paints
// them.
class Gravador : public QPaintDevice {
public:
    // Nothing is kept of the painting itself: its picture is one pixel.
    Gravador() : imagem_(1, 1, QImage::Format_RGB32) {}
    QPaintEngine* paintEngine() const override { return &motor_; }
    const std::vector<MotorImagem::Passo>& Passos() const { return motor_.passos; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmWidthMM:
        case PdmHeightMM:
            return qRound(4000 * 25.4 / 96);
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QImage imagem_;
    mutable MotorImagem motor_{&imagem_};
};

// For each area of a picture filled with that colour (a block's body), the share of its height
// that its text takes: the rows inside it that hold dark pixels. In reading order.
std::vector<double> AlturasDeTexto(const QImage& imagem, QColor cor) {
    const QImage img = imagem.convertToFormat(QImage::Format_RGB32);
    const auto pixel = [&img](int x, int y) {
        return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x];
    };
    const auto igual = [&](int x, int y) {
        const QRgb c = pixel(x, y);
        return std::abs(qRed(c) - cor.red()) <= 6 && std::abs(qGreen(c) - cor.green()) <= 6 &&
               std::abs(qBlue(c) - cor.blue()) <= 6;
    };
    std::vector<char> visto(static_cast<std::size_t>(img.width()) * img.height(), 0);
    std::vector<std::pair<QRect, double>> areas;
    for (int y0 = 0; y0 < img.height(); ++y0)
        for (int x0 = 0; x0 < img.width(); ++x0) {
            if (visto[static_cast<std::size_t>(y0) * img.width() + x0] || !igual(x0, y0))
                continue;
            QRect r(x0, y0, 1, 1);
            int pixels = 0;
            std::deque<QPoint> fila{{x0, y0}};
            visto[static_cast<std::size_t>(y0) * img.width() + x0] = 1;
            while (!fila.empty()) {
                const QPoint p = fila.front();
                fila.pop_front();
                ++pixels;
                r = r.united(QRect(p, QSize(1, 1)));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!img.rect().contains(q))
                        continue;
                    char& v = visto[static_cast<std::size_t>(q.y()) * img.width() + q.x()];
                    if (!v && igual(q.x(), q.y())) {
                        v = 1;
                        fila.push_back(q);
                    }
                }
            }
            if (pixels < 100)
                continue;
            const QRect dentro = r.adjusted(2, 2, -2, -2);
            int primeira = -1, ultima = -1;
            for (int y = dentro.top(); y <= dentro.bottom(); ++y)
                for (int x = dentro.left(); x <= dentro.right(); ++x)
                    if (qGray(pixel(x, y)) < 100) {
                        if (primeira < 0)
                            primeira = y;
                        ultima = y;
                        break;
                    }
            if (primeira >= 0)
                areas.push_back({r, double(ultima - primeira + 1) / r.height()});
        }
    std::sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) {
        return std::pair(a.first.top(), a.first.left()) < std::pair(b.first.top(), b.first.left());
    });
    std::vector<double> r;
    for (const auto& a : areas)
        r.push_back(a.second);
    return r;
}

// The fill colour of a placed block's body.
QColor CorDoBloco(const BlocoProjetoExe* b) {
    for (const dgr::Controle* m : b->GetGrupo()->Membros())
        if (!dynamic_cast<const OziLink*>(m) && !dynamic_cast<const dgr::Grupo*>(m))
            return dgr::CorQt(m->Cor());
    return {};
}

struct Visualizacao : jornada::Depuracao {
    // The diagram of that name opened from the tree, shown at 100 % as the zoom box sets it.
    TFormDiagramaExe* Abrir100(const QString& nome) {
        TFormDiagramaExe* editor = jornada::AbrirDiagrama(*janela(), nome);
        if (!editor)
            return nullptr;
        Zoom(editor, 100);
        EXPECT_EQ(editor->Vista()->Zoom(), 100);
        return editor;
    }
};

TEST_F(Visualizacao, PrintPreviewDrawsBlockTextsAtTheDiagramsSize) {
    IniciarNaAmostra();
    TFormDiagramaExe* editor = Abrir100(QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    const QColor cor = CorDoBloco(editor->GetDiagrama()->GetBloco(0));
    dgr::VistaDesenho* v = editor->Vista();
    v->ensureVisible(editor->GetDiagrama()->GetBloco(0)->GetGrupo()->Limites());
    const std::vector<double> tela = AlturasDeTexto(v->viewport()->grab().toImage(), cor);
    ASSERT_FALSE(tela.empty()) << "no block of the first one's colour on the screen";

    // Each diagram of the project in its preview; the preview's page painted on the printer.
    std::map<QString, QImage> paginas;
    for (int i = 0; i < editor->GetProjeto()->GetNumDiagramas(); ++i)
        Responder(QString(), [&paginas](QWidget* m) {
            auto* previa = qobject_cast<QPrintPreviewDialog*>(m);
            ASSERT_NE(previa, nullptr) << jornada::TextoDe(m).toStdString();
            Impressora impressora;
            emit previa->paintRequested(&impressora);
            paginas[previa->windowTitle()] = impressora.pagina;
            previa->reject();
        });
    ASSERT_TRUE(Clicar({"Arquivo", "Imprimir tudo"}));
    ASSERT_TRUE(Respondido());
    ASSERT_TRUE(paginas.count(QStringLiteral("Temperatura")));
    // Blocks of one colour have texts of one font: each takes on the page the share of its block's
    // height that the first block's text takes on the screen.
    const double referencia = tela.front();
    EXPECT_GT(referencia, 0.1);
    EXPECT_LT(referencia, 0.8);
    const std::vector<double> pagina = AlturasDeTexto(paginas[QStringLiteral("Temperatura")], cor);
    ASSERT_FALSE(pagina.empty()) << "no block of that colour on the page";
    for (std::size_t i = 0; i < pagina.size(); ++i)
        EXPECT_NEAR(pagina[i], referencia, referencia * 0.3)
            << "block " << i << ": its text takes " << pagina[i] << " of its height on the page, "
            << referencia << " on the screen";
    EXPECT_TRUE(Sair());
}

TEST_F(Visualizacao, LiveValuesAtFullSizeKeepTheirSizeAndTheWidthOfTheirBoxes) {
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    for (const char* nome : {"Temperatura", "Ventilacao"}) {
        SCOPED_TRACE(nome);
        TFormDiagramaExe* editor = Abrir100(QString::fromLatin1(nome));
        ASSERT_NE(editor, nullptr);
        const Diagrama* d = editor->GetDiagrama();
        // Values as wide as the controller's numbers make them.
        PlantarValores(*d, 1234567);
        QString diferenca;
        ASSERT_TRUE(Esperar([&] { return MostraOControlador(*editor, &diferenca); }))
            << diferenca.toStdString();
        QStringList esperados;
        for (int i = 0; i < d->GetNumBlocos(); ++i)
            for (int l = 0; l < d->GetBloco(i)->GetNumLinks(); ++l)
                if (const auto t = editor->TextoValorDebug(d->GetBloco(i), d->GetBloco(i)->GetLink(l));
                    t && !t->isEmpty())
                    esperados << *t;
        ASSERT_FALSE(esperados.isEmpty());

        // The whole drawing painted at 100 %; each value is the white text over the box painted
        // just before it.
        Gravador g;
        {
            QPainter p(&g);
            dgr::CenaDesenho* cena = editor->Vista()->Cena();
            const QRectF desenho = cena->itemsBoundingRect().adjusted(-200, -50, 200, 50);
            cena->render(&p, QRectF(QPointF(0, 0), desenho.size()), desenho);
        }
        std::vector<std::pair<QRectF, MotorImagem::Texto>> valores;
        std::optional<QRectF> caixa;
        for (const MotorImagem::Passo& passo : g.Passos()) {
            if (passo.forma)
                caixa = passo.forma->limites;
            else if (passo.texto && passo.texto->cor == Qt::white && caixa &&
                     std::any_of(esperados.begin(), esperados.end(),
                                 [&](const QString& e) { return MostraOValor(passo.texto->texto, e); }))
                valores.push_back({*caixa, *passo.texto});
        }
        // Every value painted (an input fed straight by an output may leave it to the output's box;
        // a box without room for the whole number shows fewer of its digits).
        for (const QString& e : esperados)
            EXPECT_TRUE(std::any_of(valores.begin(), valores.end(),
                                    [&](const auto& v) { return MostraOValor(v.second.texto, e); }))
                << '"' << e.toStdString() << "\" not painted";
        // Each box as wide and as tall as its text; the text at the block's own size, never made
        // smaller to fit.
        const double linha = QFontMetricsF(dgr::FonteQt(dgr::Fonte{QStringLiteral("Tahoma"), 8})).height();
        for (const auto& [r, texto] : valores) {
            EXPECT_TRUE(r.left() - 0.5 <= texto.limites.left() && texto.limites.right() <= r.right() + 0.5)
                << '"' << texto.texto.toStdString() << "\" is wider than its box";
            EXPECT_TRUE(r.top() - 0.5 <= texto.limites.top() && texto.limites.bottom() <= r.bottom() + 0.5)
                << '"' << texto.texto.toStdString() << "\" is taller than its box";
            EXPECT_GE(texto.limites.height(), 0.8 * linha)
                << '"' << texto.texto.toStdString() << "\" made smaller";
        }
    }
    EncerrarDepuracao();
}

// The map sits in the drawing's bottom-right corner, clear of the first block, whatever size the
// window is given.
TEST_F(Visualizacao, NavigationMapKeepsToItsCornerClearOfTheFirstBlock) {
    IniciarNaAmostra();
    TFormDiagramaExe* editor = Abrir100(QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    QGraphicsView* mapa = editor->navegador;
    dgr::VistaDesenho* v = editor->Vista();
    const dgr::Grupo* primeiro = editor->GetDiagrama()->GetBloco(0)->GetGrupo();
    // The drawing's area and the map, in the coordinates of the view that holds both.
    const auto noCanto = [&] {
        const QRect area = v->viewport()->geometry();
        const QRect m = mapa->geometry();
        return mapa->isVisible() && area.contains(m) && area.right() - m.right() <= 2 &&
               area.bottom() - m.bottom() <= 2;
    };
    const struct {
        const char* quando;
        std::function<void()> fazer;
    } tamanhos[] = {
        {"as opened", nullptr},
        {"restored and made smaller",
         [&] {
             editor->showNormal();
             editor->resize(janela()->MDI->viewport()->size() * 0.6);
         }},
        {"maximized again", [&] { editor->showMaximized(); }},
    };
    for (const auto& t : tamanhos) {
        SCOPED_TRACE(t.quando);
        if (t.fazer) {
            const QSize antes = v->viewport()->size();
            t.fazer();
            EXPECT_TRUE(Esperar([&] { return v->viewport()->size() != antes; }, 3000))
                << "the window kept its size";
        }
        EXPECT_TRUE(noCanto()) << "map at " << mapa->x() << "," << mapa->y() << ", the drawing area ends at "
                               << v->viewport()->geometry().right() << ","
                               << v->viewport()->geometry().bottom();
        const QRect bloco = v->mapFromScene(primeiro->Limites())
                                .boundingRect()
                                .translated(v->viewport()->geometry().topLeft());
        EXPECT_TRUE(v->viewport()->geometry().contains(bloco))
            << "the first block is not shown: at " << bloco.x() << "," << bloco.y()
            << " in a drawing area of " << v->viewport()->width() << "x" << v->viewport()->height();
        EXPECT_FALSE(bloco.intersects(mapa->geometry())) << "the map hides the first block";
    }
    EXPECT_TRUE(Sair());
}

} // namespace
