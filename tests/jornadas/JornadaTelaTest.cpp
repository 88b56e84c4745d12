// What the screen shows of the sample's diagrams, read back from the screen after the windows painted
// themselves: live values beside their links, the forced frame, the defaults of unconnected inputs
// outside a session and the navigation map. The same checks run offscreen and on an X server.

#include <functional>
#include <optional>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "Acoes.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "JornadaDebug.h"
#include "OziLink.h"
#include "TFormDiagramaExe.h"
#include "TMainForm.h"
#include "TipoVar.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"
#include "diagram/TelaQt.h"
#include "diagram/VistaDesenho.h"

namespace {

using C = TMainForm;

// What the screen shows of the widget now: its window's pixels as the display holds them, not a
// new paint of the widget.
QImage NaTela(const QWidget* w) {
    const QWidget* topo = w->window();
    const QPoint canto = w->mapTo(topo, QPoint(0, 0));
    QScreen* tela = topo->screen();
    return tela->grabWindow(topo->winId(), canto.x(), canto.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The box's colour, or the white text written over it blended into it at its edges, never the
// white background.
bool DaCaixa(QRgb a, QColor cor) {
    const int px[3] = {qRed(a), qGreen(a), qBlue(a)};
    const int c[3] = {cor.red(), cor.green(), cor.blue()};
    if (px[0] > 235 && px[1] > 235 && px[2] > 235)
        return false;
    std::optional<double> t;
    for (int i = 0; i < 3; ++i) {
        if (c[i] > 235) {
            if (px[i] < c[i] - 40)
                return false;
            continue;
        }
        const double ti = double(px[i] - c[i]) / (255 - c[i]);
        if (ti < -0.15 || ti > 1)
            return false;
        if (t && std::abs(*t - ti) > 0.2)
            return false;
        t = t.value_or(ti);
    }
    return true;
}

// The share of the rectangle's pixels that belong to a box of that colour.
double Parte(const QImage& img, const QRect& r, QColor cor) {
    const QRect dentro = r.intersected(img.rect());
    if (dentro.isEmpty())
        return 0;
    int sim = 0;
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x)
            sim += DaCaixa(img.pixel(x, y), cor);
    return double(sim) / (dentro.width() * dentro.height());
}

struct Tela : jornada::Depuracao {
    TFormDiagramaExe* Abrir(const QString& nome) {
        if (!jornada::AbrirNaArvore(*janela(), nome))
            return nullptr;
        return dynamic_cast<TFormDiagramaExe*>(jornada::JanelaAtiva(*janela()));
    }
    void Zoom(TFormDiagramaExe* editor, int zoom) {
        QLineEdit* caixa = editor->cboxZoom->lineEdit();
        QTest::mouseClick(caixa, Qt::LeftButton);
        caixa->selectAll();
        Digitar(QString::number(zoom));
        Tecla(Qt::Key_Return);
    }

    // The value boxes the window laid out, wholly in view and clear of the map, in the viewport's
    // pixels, with the side they grow from (their link's side).
    struct CaixaVista {
        QRect r;
        QColor cor;
        bool saida;
        QString texto;
    };
    static std::vector<CaixaVista> CaixasEmVista(const TFormDiagramaExe& editor) {
        std::vector<CaixaVista> caixas;
        const dgr::VistaDesenho* v = editor.Vista();
        // The part of the drawing area the window shows: a window larger than the document area
        // is cut by it.
        const QRegion area = v->viewport()->visibleRegion();
        const QRect mapa =
            editor.navegador->isVisible()
                ? QRect(v->viewport()->mapFrom(v, editor.navegador->pos()), editor.navegador->size())
                : QRect();
        for (const TFormDiagramaExe::ValorEmVista& valor : editor.ValoresEmVista()) {
            const QRect r = v->mapFromScene(valor.caixa).boundingRect();
            const bool saida = valor.caixa.center().x() > valor.link->Limites().center().x();
            if ((area.intersected(r) == QRegion(r)) && !r.intersects(mapa))
                caixas.push_back({r, valor.cor, saida, valor.texto});
        }
        return caixas;
    }
    // Links of the window's blocks, wholly in view with their values, that show a value.
    static int ValoresEsperados(const TFormDiagramaExe& editor) {
        const dgr::VistaDesenho* v = editor.Vista();
        const QRectF visivel = v->mapToScene(v->viewport()->rect()).boundingRect();
        const Diagrama* d = editor.GetDiagrama();
        int n = 0;
        for (int i = 0; i < d->GetNumBlocos(); ++i)
            for (int l = 0; l < d->GetBloco(i)->GetNumLinks(); ++l) {
                const OziLink* link = d->GetBloco(i)->GetLink(l);
                const auto texto =
                    link->GetVar() ? editor.TextoValorDebug(d->GetBloco(i), link) : std::nullopt;
                n += texto && !texto->isEmpty() && visivel.contains(link->Limites());
            }
        return n;
    }
    // Each box in view shows its colour on the screen next to its link (the far end may be
    // shortened where two boxes meet); the first box missing in `falta`.
    static bool CaixasNaTela(const TFormDiagramaExe& editor, QString* falta, int* vistas) {
        const std::vector<CaixaVista> caixas = CaixasEmVista(editor);
        *vistas = static_cast<int>(caixas.size());
        const int esperados = ValoresEsperados(editor);
        if (esperados == 0 || editor.ValoresEmVista().size() < static_cast<std::size_t>(esperados)) {
            *falta = QStringLiteral("%1 values laid out for %2 links with values in view")
                         .arg(editor.ValoresEmVista().size())
                         .arg(esperados);
            return false;
        }
        const QImage img = NaTela(editor.Vista()->viewport());
        const double escala = editor.Vista()->transform().m11();
        for (const CaixaVista& c : caixas) {
            // A strip near the side the box grows from, where its rounded end is already full
            // height and the text centred in the box has not begun; its middle rows.
            const int dentro = escala < 1 ? 1 : qRound(0.6 * 5 * escala);
            const int x = c.saida ? c.r.left() + dentro : c.r.right() - dentro - 1;
            const QRect faixa(x, c.r.top() + c.r.height() / 4, 2, std::max(1, c.r.height() / 2));
            if (Parte(img, faixa, c.cor) < 0.7) {
                *falta = QStringLiteral("the box of \"%1\" at %2,%3 %4x%5 is not on the screen")
                             .arg(c.texto)
                             .arg(c.r.x())
                             .arg(c.r.y())
                             .arg(c.r.width())
                             .arg(c.r.height());
                return false;
            }
        }
        return true;
    }
    ::testing::AssertionResult MostraAsCaixas(const TFormDiagramaExe& editor, int ms = 10000) {
        QString falta;
        int vistas = 0;
        if (Esperar([&] { return CaixasNaTela(editor, &falta, &vistas); }, ms))
            return ::testing::AssertionSuccess() << vistas << " boxes";
        return ::testing::AssertionFailure() << falta.toStdString() << " (" << vistas << " boxes in view)";
    }
};

TEST_F(Tela, LiveValuesShowOnTheScreenAtEveryZoomAfterScrollsResizesAndReopening) {
    const std::uint16_t porta = Sim().porta;
    IniciarNaAmostra();
    ConfigurarGateway(porta);
    ASSERT_TRUE(Botao(QStringLiteral("Iniciar debug")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmDesconectar); }, 60000)) << Estado().toStdString();
    for (const char* nome : {"Temperatura", "Ventilacao"}) {
        SCOPED_TRACE(nome);
        TFormDiagramaExe* editor = Abrir(QString::fromLatin1(nome));
        ASSERT_NE(editor, nullptr);
        const QString diagrama = QString::fromLatin1(nome);
        PlantarValores(*editor->GetDiagrama(), 4321);
        QString diferenca;
        ASSERT_TRUE(Esperar([&] { return MostraOControlador(*editor, &diferenca); }))
            << diferenca.toStdString();
        const struct {
            const char* quando;
            std::function<void()> fazer;
        } passos[] = {
            {"as opened", nullptr},
            {"at 100 %", [&] { Zoom(editor, 100); }},
            {"at 200 %", [&] { Zoom(editor, 200); }},
            {"at 50 %", [&] { Zoom(editor, 50); }},
            {"scrolled",
             [&] {
                 Zoom(editor, 100);
                 QScrollBar* barra = editor->Vista()->verticalScrollBar();
                 barra->setValue(barra->value() + barra->pageStep() / 2);
             }},
            {"the program's window made smaller", [&] { janela()->resize(janela()->minimumSize()); }},
            {"and larger again", [&] { janela()->resize(1000, 800); }},
            {"closed and opened again",
             [&] {
                 editor->close();
                 QApplication::processEvents();
                 editor = Abrir(diagrama);
             }},
            {"after the next values", [&] { PlantarValores(*editor->GetDiagrama(), 98765); }},
        };
        for (const auto& passo : passos) {
            SCOPED_TRACE(passo.quando);
            if (passo.fazer)
                passo.fazer();
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(MostraAsCaixas(*editor));
        }
        editor->close();
    }
    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }, 10000));
    EXPECT_TRUE(Sair());
}

} // namespace
