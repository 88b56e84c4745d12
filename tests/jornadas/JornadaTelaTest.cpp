// What the screen shows of the sample's diagrams, read back from the screen after the windows painted
// themselves: live values beside their links, the forced frame, the defaults of unconnected inputs
// outside a session and the navigation map. The same checks run offscreen and on an X server.

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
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
#include "GrupoJanela.h"
#include "JornadaDebug.h"
#include "MudarDesenho.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "Projeto.h"
#include "TFormDiagramaExe.h"
#include "TMainForm.h"
#include "TipoVar.h"
#include "VarBloco.h"
#include "diagram/Desenho.h"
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
    // The sample started and a new diagram of its project open; null (a failure said) otherwise.
    TFormDiagramaExe* NovoNaAmostra() {
        IniciarNaAmostra();
        if (!jornada::AbrirNaArvore(*janela(), QStringLiteral("Temperatura"))) {
            ADD_FAILURE() << "the sample shows no Temperatura";
            return nullptr;
        }
        return NovoDiagrama();
    }
    // The diagram opened while debugging, once it shows the values planted in the controller;
    // null (a failure said) otherwise.
    TFormDiagramaExe* AbrirComValores(const QString& nome) {
        TFormDiagramaExe* editor = jornada::AbrirDiagrama(*janela(), nome);
        QString diferenca = QStringLiteral("no window");
        if (editor) {
            PlantarValores(*editor->GetDiagrama(), 4321);
            if (Esperar([&] { return MostraOControlador(*editor, &diferenca); }))
                return editor;
        }
        ADD_FAILURE() << nome.toStdString() << ": " << diferenca.toStdString();
        return nullptr;
    }

    // The value boxes the window laid out, wholly in view and clear of the map, in the viewport's
    // pixels, with the side they grow from (their link's side).
    struct CaixaVista {
        QRect r;
        QColor cor;
        bool saida;
        QString texto;
        const OziLink* link;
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
                caixas.push_back({r, valor.cor, saida, valor.texto, valor.link});
        }
        return caixas;
    }
    // Links of the window's blocks, wholly in view with their values, that show a value; an input
    // fed straight by an output may leave its value to the output's box.
    static int ValoresEsperados(const TFormDiagramaExe& editor) {
        const dgr::VistaDesenho* v = editor.Vista();
        const QRectF visivel = v->mapToScene(v->viewport()->rect()).boundingRect();
        const Diagrama* d = editor.GetDiagrama();
        int n = 0;
        for (int i = 0; i < d->GetNumBlocos(); ++i)
            for (int l = 0; l < d->GetBloco(i)->GetNumLinks(); ++l) {
                const OziLink* link = d->GetBloco(i)->GetLink(l);
                if (dynamic_cast<const OziLink*>(link->GetLinkConectado()) && link->GetVar() &&
                    link->GetVar()->tipo_var_bloco == tvbEntrada)
                    continue;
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
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    for (const char* nome : {"Temperatura", "Ventilacao"}) {
        SCOPED_TRACE(nome);
        const QString diagrama = QString::fromLatin1(nome);
        TFormDiagramaExe* editor = AbrirComValores(diagrama);
        ASSERT_NE(editor, nullptr);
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
                 editor = jornada::AbrirDiagrama(*janela(), diagrama);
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
    EncerrarDepuracao();
}

// The rows of the rectangle that hold pixels of a text's strokes: the height the text takes on the
// screen. Lone pixels (the grid's dots) are no text.
int AlturaTexto(const QImage& img, const QRect& r, const std::function<bool(QRgb)>& doTexto) {
    const auto escuro = [&](int x, int y) { return img.rect().contains(x, y) && doTexto(img.pixel(x, y)); };
    const auto traco = [&](int x, int y) {
        if (!escuro(x, y))
            return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && escuro(x + dx, y + dy))
                    return true;
        return false;
    };
    int primeira = -1, ultima = -1;
    const QRect dentro = r.intersected(img.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x) {
            if (traco(x, y)) {
                if (primeira < 0)
                    primeira = y;
                ultima = y;
                break;
            }
        }
    return primeira < 0 ? 0 : ultima - primeira + 1;
}

// Black text on white.
int AlturaEscura(const QImage& img, const QRect& r) {
    return AlturaTexto(img, r, [](QRgb p) { return qRed(p) < 170 && qGreen(p) < 170 && qBlue(p) < 170; });
}

// The height of the text written at 8 points, at that zoom, on the widget's screen (its dots per
// inch), in an image of that size.
int AlturaA8Pontos(const QWidget* tela, const QString& texto, int zoom, QSize tamanho) {
    QImage referencia(tamanho, QImage::Format_RGB32);
    referencia.setDotsPerMeterX(qRound(tela->logicalDpiX() / 0.0254));
    referencia.setDotsPerMeterY(qRound(tela->logicalDpiY() / 0.0254));
    referencia.fill(Qt::white);
    {
        QPainter q(&referencia);
        q.scale(zoom / 100.0, zoom / 100.0);
        q.setFont(dgr::FonteQt(dgr::Fonte{QStringLiteral("Tahoma"), 8}));
        q.setPen(Qt::black);
        q.drawText(QPointF(2, referencia.height() / 2.0 * 100 / zoom), texto);
    }
    return AlturaEscura(referencia, referencia.rect());
}

// Outside a session, the defaults of unconnected inputs are written beside them at the block's
// own text size (8 points), at every zoom.
TEST_F(Tela, DefaultsOfUnconnectedInputsAreWrittenAtTheBlocksTextSize) {
    // Blocks just placed: nothing feeds their inputs yet.
    TFormDiagramaExe* editor = NovoNaAmostra();
    ASSERT_NE(editor, nullptr);
    const QSize tam = editor->Vista()->viewport()->size();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor,
                                              {tam.width() / 3, tam.height() / 4}));
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Limite"), *editor,
                                              {tam.width() / 3, tam.height() / 2}));
    const QFont oito = dgr::FonteQt(dgr::Fonte{QStringLiteral("Tahoma"), 8});
    for (const int zoom : {100, 75}) {
        SCOPED_TRACE(zoom);
        Zoom(editor, zoom);
        const dgr::VistaDesenho* v = editor->Vista();
        int vistos = 0;
        QString baixo;
        ASSERT_TRUE(Esperar([&] {
            const QImage img = NaTela(v->viewport());
            vistos = 0;
            baixo.clear();
            const Diagrama* d = editor->GetDiagrama();
            for (int i = 0; i < d->GetNumBlocos(); ++i)
                for (int l = 0; l < d->GetBloco(i)->GetNumLinks(); ++l) {
                    const OziLink* link = d->GetBloco(i)->GetLink(l);
                    const VarBloco* var = link->GetVar();
                    if (!var || var->tipo_var_bloco != tvbEntrada || link->temLinha())
                        continue;
                    const QString texto =
                        TFormDiagramaExe::TextoPadrao(var, d->GetBloco(i)->GetVarDefault(var->nome));
                    // The text's box left of the pin, the pin itself left out.
                    QRectF caixa = TFormDiagramaExe::CaixaValor(link, texto, false, oito);
                    caixa.setRight(std::min(caixa.right(), link->Limites().left() - 1));
                    // The box holds the whole line of text.
                    const QRect r = v->mapFromScene(caixa).boundingRect();
                    if (texto.isEmpty() || !v->viewport()->rect().contains(r))
                        continue;
                    // As high as the same text written at 8 points, at this zoom, on this screen
                    // (the screen's hinting may give it a pixel or two more).
                    const int esperada = AlturaA8Pontos(v->viewport(), texto, zoom, r.size() * 3);
                    if (const int altura = AlturaEscura(img, r);
                        altura < esperada - 1 || altura > 2 * esperada)
                        baixo = QStringLiteral("\"%1\" %2 pixels high, %3 at 8 points")
                                    .arg(texto)
                                    .arg(altura)
                                    .arg(esperada);
                    else
                        ++vistos;
                }
            return vistos > 0 && baixo.isEmpty();
        })) << vistos
            << " defaults seen at a readable size; " << baixo.toStdString();
    }
    SairSemSalvar(1, true);
}

// While debugging, the values are written in their boxes at the block's own text size (8 points):
// about 8 pixels high at 100 % on a 96-dpi screen, as tall as the box lets them at every zoom.
TEST_F(Tela, LiveValuesAreWrittenAtTheBlocksTextSize) {
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    for (const char* nome : {"Temperatura", "Ventilacao"}) {
        SCOPED_TRACE(nome);
        TFormDiagramaExe* editor = AbrirComValores(QString::fromLatin1(nome));
        ASSERT_NE(editor, nullptr);
        for (const int zoom : {100, 200}) {
            SCOPED_TRACE(zoom);
            Zoom(editor, zoom);
            ASSERT_TRUE(MostraAsCaixas(*editor));
            const QWidget* vp = editor->Vista()->viewport();
            int vistos = 0;
            QString baixo;
            EXPECT_TRUE(Esperar([&] {
                const std::vector<CaixaVista> caixas = CaixasEmVista(*editor);
                const QImage img = NaTela(vp);
                vistos = 0;
                baixo.clear();
                for (const CaixaVista& c : caixas) {
                    // Boxes of one colour may meet: each text is measured over both.
                    const bool tocada = std::any_of(caixas.begin(), caixas.end(), [&](const CaixaVista& o) {
                        return o.cor != c.cor && o.r.intersects(c.r);
                    });
                    if (c.texto.isEmpty() || tocada)
                        continue;
                    // White strokes over the box's colour; a text taller than the box shows as
                    // high as the box.
                    const QColor cor = c.cor;
                    const auto branco = [cor](QRgb p) {
                        const int px[3] = {qRed(p), qGreen(p), qBlue(p)};
                        const int k[3] = {cor.red(), cor.green(), cor.blue()};
                        for (int i = 0; i < 3; ++i)
                            if (k[i] < 200 && px[i] < (k[i] + 255) / 2)
                                return false;
                        return true;
                    };
                    // The box without its rounded ends (the box's bounds on the screen hold one
                    // row more than it fills).
                    const int ponta = qRound(5 * zoom / 100.0);
                    const QRect dentro = c.r.adjusted(ponta, 0, -ponta, -1);
                    if (Parte(img, dentro, c.cor) < 0.3) {
                        baixo = QStringLiteral("the box of \"%1\" is not on the screen").arg(c.texto);
                        continue;
                    }
                    const int altura = AlturaTexto(img, dentro, branco);
                    const int esperada =
                        std::min(AlturaA8Pontos(vp, c.texto, zoom, c.r.size() * 3), dentro.height());
                    if (altura < esperada - 1)
                        baixo = QStringLiteral("\"%1\" %2 pixels high in a box %3 high, %4 at 8 points")
                                    .arg(c.texto)
                                    .arg(altura)
                                    .arg(c.r.height())
                                    .arg(esperada);
                    else
                        ++vistos;
                }
                return vistos > 0 && baixo.isEmpty();
            })) << vistos
                << " values seen at a readable size; " << baixo.toStdString();
        }
        editor->close();
    }
    EncerrarDepuracao();
}

// At 100 % every value in view reads whole on the screen: its text inside its box, clear of the
// box's top and bottom rows (Bool boxes included), no two boxes meeting (an output's and a facing
// input's default among them), no box over a block.
// Then a real with a decimal and a real of 28 digits as the boxes write them.
TEST_F(Tela, LiveValuesReadWholeInsideTheirBoxes) {
    // What a user reads is what the display shows: the offscreen platform paints through another path.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "read on an X server (jornadas_x11)";
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    const struct {
        std::uint8_t tipo;
        float real;
        const char* texto;
    } plantados[] = {
        {tvFloat, 21.5f, "21,5"},
        {tvFloat, 1.2345678e27f, "1,2345678E+27"},
    };
    bool achados[std::size(plantados)] = {};
    for (const char* nome : {"Temperatura", "Ventilacao"}) {
        SCOPED_TRACE(nome);
        TFormDiagramaExe* editor = AbrirComValores(QString::fromLatin1(nome));
        ASSERT_NE(editor, nullptr);
        Zoom(editor, 100);
        ASSERT_TRUE(MostraAsCaixas(*editor));
        const Diagrama* d = editor->GetDiagrama();
        const dgr::VistaDesenho* v = editor->Vista();
        // The blocks' bodies on the screen, their pins left out.
        std::vector<std::pair<const dgr::Grupo*, QRect>> corpos;
        for (int i = 0; i < d->GetNumBlocos(); ++i) {
            QRectF corpo;
            for (const dgr::Controle* m : d->GetBloco(i)->GetGrupo()->Membros())
                if (!dynamic_cast<const OziLink*>(m))
                    corpo |= m->Limites();
            corpos.push_back({d->GetBloco(i)->GetGrupo(), v->mapFromScene(corpo).boundingRect()});
        }
        int bools = 0, vistos = 0;
        QString falha;
        EXPECT_TRUE(Esperar([&] {
            const QImage img = NaTela(v->viewport());
            const std::vector<CaixaVista> caixas = CaixasEmVista(*editor);
            bools = vistos = 0;
            falha.clear();
            for (const CaixaVista& c : caixas) {
                // No two boxes meet: a clear pixel at least between the pixels each fills (one
                // row and column fewer than its bounds).
                for (const CaixaVista& o : caixas)
                    if (&o < &c && o.r.adjusted(-1, -1, 0, 0).intersects(c.r.adjusted(0, 0, -1, -1)))
                        falha = QStringLiteral("\"%1\" at %3,%4 %5x%6 and \"%2\" at %7,%8 %9x%10 meet")
                                    .arg(c.texto, o.texto)
                                    .arg(c.r.x())
                                    .arg(c.r.y())
                                    .arg(c.r.width())
                                    .arg(c.r.height())
                                    .arg(o.r.x())
                                    .arg(o.r.y())
                                    .arg(o.r.width())
                                    .arg(o.r.height());
                if (c.texto.isEmpty())
                    continue;
                // The box's rows along its top and bottom edges, past its rounded ends: no stroke
                // of the text reaches them.
                const QRect topo(c.r.left() + 5, c.r.top() + 1, c.r.width() - 10, 1);
                const QRect base(c.r.left() + 5, c.r.bottom() - 1, c.r.width() - 10, 1);
                if (Parte(img, topo, c.cor) < 1 || Parte(img, base, c.cor) < 1)
                    falha = QStringLiteral("\"%1\" reaches its box's edge").arg(c.texto);
                for (const auto& [grupo, corpo] : corpos)
                    if (corpo.adjusted(1, 1, -1, -1).intersects(c.r.adjusted(0, 0, -1, -1)))
                        falha = QStringLiteral("\"%1\" at %2,%3 %4x%5 over a block at %6,%7 %8x%9")
                                    .arg(c.texto)
                                    .arg(c.r.x())
                                    .arg(c.r.y())
                                    .arg(c.r.width())
                                    .arg(c.r.height())
                                    .arg(corpo.x())
                                    .arg(corpo.y())
                                    .arg(corpo.width())
                                    .arg(corpo.height());
                bools += c.texto == u"T" || c.texto == u"F";
                ++vistos;
            }
            return bools > 0 && falha.isEmpty();
        })) << vistos
            << " values, " << bools << " Bools; " << falha.toStdString();
        // Then the first outputs of each kind get the values above, written as the dialogs write
        // them, and short.
        std::vector<std::pair<const BlocoProjetoExe*, const OziLink*>> escolhidos;
        for (const auto& p : plantados) {
            const BlocoProjetoExe* bloco = nullptr;
            const OziLink* link = nullptr;
            for (int i = 0; i < d->GetNumBlocos() && !link; ++i)
                for (int l = 0; l < d->GetBloco(i)->GetNumLinks() && !link; ++l) {
                    const OziLink* k = d->GetBloco(i)->GetLink(l);
                    const VarBloco* v = k->GetVar();
                    const bool usado = std::any_of(escolhidos.begin(), escolhidos.end(),
                                                   [&](const auto& e) { return e.second == k; });
                    if (v && v->tipo_var == p.tipo && v->tipo_var_bloco != tvbEntrada &&
                        v->debug_as.isEmpty() && !usado && Endereco(d->GetBloco(i), v->nome)) {
                        bloco = d->GetBloco(i);
                        link = k;
                    }
                }
            escolhidos.push_back({bloco, link});
            if (!link)
                continue;
            const std::uint32_t endereco = *Endereco(bloco, link->GetVar()->nome);
            EscreverFloat(endereco, p.real);
        }
        for (std::size_t i = 0; i < escolhidos.size(); ++i) {
            const BlocoProjetoExe* bloco = escolhidos[i].first;
            const OziLink* link = escolhidos[i].second;
            if (!link)
                continue;
            achados[i] = true;
            const QString texto = Mostrado(QString::fromLatin1(plantados[i].texto));
            EXPECT_TRUE(Esperar([&] { return editor->TextoValorDebug(bloco, link) == texto; }))
                << plantados[i].texto << " shown as "
                << editor->TextoValorDebug(bloco, link).value_or(QString()).toStdString();
        }
        editor->close();
    }
    for (std::size_t i = 0; i < std::size(plantados); ++i)
        EXPECT_TRUE(achados[i]) << "no output of the sample took " << plantados[i].texto;
    EncerrarDepuracao();
}

// What a value's box lies over on the drawing, other than its own block: another block's body, one
// of its link points or one of their names; empty for nothing.
QString SobreOutroBloco(const TFormDiagramaExe& editor, const OziLink* link, const QRectF& caixa) {
    const Diagrama* d = editor.GetDiagrama();
    for (int i = 0; i < d->GetNumBlocos(); ++i) {
        const BlocoProjetoExe* b = d->GetBloco(i);
        if (b->GetGrupo() == link->GrupoMestre())
            continue;
        const QString bloco = b->GetBlocoLib() ? b->GetBlocoLib()->nome : QString();
        QRectF corpo;
        for (const dgr::Controle* m : b->GetGrupo()->Membros())
            if (!dynamic_cast<const OziLink*>(m))
                corpo |= m->Limites();
        if (corpo.intersects(caixa))
            return bloco + QStringLiteral("'s body");
        for (int l = 0; l < b->GetNumLinks(); ++l) {
            const OziLink* outro = b->GetLink(l);
            const QString nome = outro->GetVar() ? outro->GetVar()->nome : QString();
            if (outro->Limites().intersects(caixa))
                return bloco + QStringLiteral("'s link point ") + nome;
            if (TFormDiagramaExe::NomeDoLink(outro).intersects(caixa))
                return bloco + QStringLiteral("'s name ") + nome;
        }
    }
    return {};
}

// Where the screen grab of a failed check goes, beside the test program.
QString Captura(const QString& nome) {
    const QString pasta = QCoreApplication::applicationDirPath() + QStringLiteral("/capturas");
    QDir().mkpath(pasta);
    return pasta + u'/' + nome + QStringLiteral(".png");
}

// Every real output of the sample at 3,3961514E+38 (13 characters): at 100 % and 200 % no value's
// box lies over another block, its link points or their names, and each name still shows on the
// screen; a box without room for the whole number shows fewer of its digits.
TEST_F(Tela, LongRealsKeepOffTheOtherBlocksAtEveryZoom) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "read on an X server (jornadas_x11)";
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    const QString longo = Mostrado(QStringLiteral("3,3961514E+38"));
    for (const char* nome : {"Temperatura", "Ventilacao"}) {
        SCOPED_TRACE(nome);
        TFormDiagramaExe* editor = AbrirComValores(QString::fromLatin1(nome));
        ASSERT_NE(editor, nullptr);
        const Diagrama* d = editor->GetDiagrama();
        std::vector<std::pair<const BlocoProjetoExe*, const OziLink*>> reais;
        for (int i = 0; i < d->GetNumBlocos(); ++i)
            for (int l = 0; l < d->GetBloco(i)->GetNumLinks(); ++l) {
                const OziLink* k = d->GetBloco(i)->GetLink(l);
                const VarBloco* v = k->GetVar();
                if (v && v->tipo_var == tvFloat && v->tipo_var_bloco != tvbEntrada && v->debug_as.isEmpty())
                    if (const auto endereco = Endereco(d->GetBloco(i), v->nome)) {
                        EscreverFloat(*endereco, 3.3961514e38f);
                        reais.push_back({d->GetBloco(i), k});
                    }
            }
        ASSERT_FALSE(reais.empty());
        ASSERT_TRUE(Esperar([&] {
            return std::all_of(reais.begin(), reais.end(),
                               [&](const auto& r) { return editor->TextoValorDebug(r.first, r.second) == longo; });
        }));
        for (const int zoom : {100, 200}) {
            SCOPED_TRACE(zoom);
            Zoom(editor, zoom);
            ASSERT_TRUE(MostraAsCaixas(*editor));
            const dgr::VistaDesenho* v = editor->Vista();
            QString falha;
            int longos = 0;
            const bool limpo = Esperar([&] {
                const QImage img = NaTela(v->viewport());
                falha.clear();
                longos = 0;
                for (const TFormDiagramaExe::ValorEmVista& c : editor->ValoresEmVista()) {
                    if (const QString sobre = SobreOutroBloco(*editor, c.link, c.caixa); !sobre.isEmpty())
                        falha = QStringLiteral("\"%1\" of %2 over %3").arg(c.texto, c.link->GetVar()->nome, sobre);
                    if (MostraOValor(c.texto, longo))
                        ++longos;
                    else if (std::any_of(reais.begin(), reais.end(), [&](const auto& r) { return r.second == c.link; }))
                        falha = QStringLiteral("\"%1\" does not show %2").arg(c.texto, longo);
                }
                // Each link name in view still shows its strokes.
                for (int i = 0; i < d->GetNumBlocos(); ++i)
                    for (int l = 0; l < d->GetBloco(i)->GetNumLinks(); ++l) {
                        const OziLink* k = d->GetBloco(i)->GetLink(l);
                        const QRect r = v->mapFromScene(TFormDiagramaExe::NomeDoLink(k)).boundingRect();
                        if (!r.isEmpty() && v->viewport()->rect().contains(r) && AlturaEscura(img, r) < 3 * zoom / 100)
                            falha = QStringLiteral("the name %1 is hidden").arg(k->GetVar()->nome);
                    }
                return longos > 0 && falha.isEmpty();
            });
            if (!limpo) {
                const QString captura = Captura(QStringLiteral("valores-longos-%1-%2").arg(nome).arg(zoom));
                NaTela(v->viewport()).save(captura);
                ADD_FAILURE() << longos << " long values; " << falha.toStdString() << " (the screen in "
                              << captura.toStdString() << ')';
            }
        }
        editor->close();
    }
    EncerrarDepuracao();
}

// ESCALA's output, 80 units from PI as the sample has it, given values of every width: each is
// shown whole where its box has room before PI's link point, else shorter, and never over PI.
TEST_F(Tela, AValueShowsWholeWhereItFitsElseShorter) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "read on an X server (jornadas_x11)";
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    TFormDiagramaExe* editor = AbrirComValores(QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    const BlocoProjetoExe* escala = Bloco(editor->GetDiagrama(), QStringLiteral("Escala"));
    ASSERT_NE(escala, nullptr);
    const OziLink* s = escala->GetLinkPorVar(QStringLiteral("s"));
    ASSERT_NE(s, nullptr);
    const std::optional<std::uint32_t> endereco = Endereco(escala, QStringLiteral("s"));
    ASSERT_TRUE(endereco);
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float valor;
        const char* texto; // as read, with a comma
        bool inteiro;      // shown whole
    } casos[] = {
        {21.5f, "21,5", true},
        {-4321.5f, "-4321,5", true},
        {-123456.5f, "-123456,5", false},
        {-1234567.5f, "-1234567,5", false},
        {3478081280.0f, "3478081280,0", false},
        {1.3979697e10f, "1,3979697E+10", false},
        {3.3961514e38f, "3,3961514E+38", false},
        {-3.3961514e38f, "-3,3961514E+38", false},
        {std::numeric_limits<float>::quiet_NaN(), "nan", true},
        {-inf, "-inf", true},
    };
    Zoom(editor, 100);
    for (const auto& c : casos) {
        const QString texto = Mostrado(QString::fromLatin1(c.texto));
        SCOPED_TRACE(texto.toStdString());
        EscreverFloat(*endereco, c.valor);
        ASSERT_TRUE(Esperar([&] { return editor->TextoValorDebug(escala, s) == texto; }));
        QString mostrado, sobre;
        EXPECT_TRUE(Esperar([&] {
            for (const TFormDiagramaExe::ValorEmVista& v : editor->ValoresEmVista())
                if (v.link == s && MostraOValor(v.texto, texto)) {
                    mostrado = v.texto;
                    sobre = SobreOutroBloco(*editor, s, v.caixa);
                    return true;
                }
            return false;
        })) << "nothing shows it";
        EXPECT_EQ(mostrado == texto, c.inteiro) << "shown as " << mostrado.toStdString();
        EXPECT_TRUE(sobre.isEmpty()) << mostrado.toStdString() << " over " << sobre.toStdString();
    }
    EncerrarDepuracao();
}

// Outside a session, an unconnected input's default stands left of its name where the name is
// written on that side: "1,5" and "x" apart, not "1,5x", on the screen.
TEST_F(Tela, TheDefaultOfAnInputStandsOffItsName) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "read on an X server (jornadas_x11)";
    TFormDiagramaExe* editor = NovoNaAmostra();
    ASSERT_NE(editor, nullptr);
    const QSize tam = editor->Vista()->viewport()->size();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor,
                                              {tam.width() / 2, tam.height() / 3}));
    BlocoProjetoExe* soma = editor->GetDiagrama()->GetBloco(0);
    ASSERT_NE(soma, nullptr);
    const OziLink* a = nullptr;
    for (int l = 0; l < soma->GetNumLinks(); ++l)
        if (soma->GetLink(l)->GetVar() && soma->GetLink(l)->GetVar()->tipo_var_bloco == tvbEntrada)
            a = soma->GetLink(l);
    ASSERT_NE(a, nullptr);
    // A block drawn with its inputs' names outside, as a new pin is drawn.
    MudarForma(editor->GetDiagrama(), a)->SetPosTexto(ptxEsquerda);
    editor->Repintar();
    const QString padrao = TFormDiagramaExe::TextoPadrao(a->GetVar(), soma->GetVarDefault(a->GetVar()->nome));
    ASSERT_FALSE(padrao.isEmpty());
    const dgr::VistaDesenho* v = editor->Vista();
    for (const int zoom : {100, 200}) {
        SCOPED_TRACE(zoom);
        Zoom(editor, zoom);
        const QRect nome = v->mapFromScene(TFormDiagramaExe::NomeDoLink(a)).boundingRect();
        // The row of the name, and left of it as far as the default reaches.
        const QRect linha(nome.left() - 80 * zoom / 100, nome.top(), 80 * zoom / 100 + nome.width(), nome.height());
        ASSERT_TRUE(v->viewport()->rect().contains(linha));
        // Just left of the name, clear columns; further left, the default's strokes.
        const int folga = 2 * zoom / 100;
        int escuras = 0, padraoVisto = 0;
        EXPECT_TRUE(Esperar([&] {
            const QImage img = NaTela(v->viewport());
            escuras = padraoVisto = 0;
            for (int x = nome.left() - folga; x < nome.left(); ++x)
                escuras += AlturaEscura(img, QRect(x, linha.top(), 1, linha.height())) > 0;
            for (int x = linha.left(); x < nome.left() - folga; ++x)
                padraoVisto += AlturaEscura(img, QRect(x, linha.top(), 1, linha.height())) > 0;
            return escuras == 0 && padraoVisto > 0;
        })) << escuras << " dark columns just left of the name, " << padraoVisto << " of the default further left";
    }
    SairSemSalvar(1, true);
}

// On the sample's block drawing, a circle dropped at (37, 21) lands on the grid point up-left of
// it, (32, 16), not the nearest one.
TEST_F(Tela, AnInsertedShapeGoesDownToTheGrid) {
    IniciarNaAmostra();
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Desenho do bloco")));
    auto* desenho = dynamic_cast<TFormDiagramaBase*>(jornada::JanelaAtiva(*janela()));
    ASSERT_NE(desenho, nullptr);
    Zoom(desenho, 100);
    const dgr::Desenho* w = desenho->GetDesenho();
    const int antes = w->NumControles();
    jornada::Desenhar(*janela(), *desenho, QString::fromUtf8("Círculo"), {37, 21});
    ASSERT_EQ(w->NumControles(), antes + 1);
    EXPECT_EQ(w->ControleIndice(antes)->Limites().topLeft(), QPointF(32, 16));
    ResponderBotao(QString::fromUtf8("Não")); // the block drawing's question
    EXPECT_TRUE(Sair());
    EXPECT_TRUE(Respondido());
}

// A line is drawn between two placed blocks with the hand's aim: pressed a few pixels beside the
// output's box and let go a few pixels off the input, at every zoom, it joins them.
TEST_F(Tela, ALineDrawnBesideTheLinkBoxesJoinsThem) {
    TFormDiagramaExe* editor = NovoNaAmostra();
    ASSERT_NE(editor, nullptr);
    Zoom(editor, 100);
    const QSize tam = editor->Vista()->viewport()->size();
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor,
                                              {tam.width() / 4, tam.height() / 3}));
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor,
                                              {tam.width() / 2, tam.height() / 3}));
    const Diagrama* d = editor->GetDiagrama();
    ASSERT_EQ(d->GetNumBlocos(), 2);
    const auto [saida, entrada] = jornada::SaidaEEntrada(*d);
    ASSERT_TRUE(saida && entrada);
    dgr::VistaDesenho* v = editor->Vista();
    for (const int zoom : {100, 200, 50}) {
        SCOPED_TRACE(zoom);
        Zoom(editor, zoom);
        v->centerOn(QRectF(saida->Limites()).united(entrada->Limites()).center());
        QApplication::processEvents();
        const double z = zoom / 100.0;
        const QPointF de = saida->GetLinkPoint()->PosicaoDesenho();
        const QPointF para = entrada->GetLinkPoint()->PosicaoDesenho();
        // 4 pixels right of the output's box (3 units each side of its point), 5 left of the input.
        const QPoint inicio = v->ParaVista(de) + QPoint(qRound(3 * z) + 4, 0);

        const std::size_t antes = d->GetLinhas().size();
        const QPointF lugar = saida->GrupoMestre()->Limites().topLeft();
        QTest::mousePress(v->viewport(), Qt::LeftButton, {}, inicio);
        QApplication::processEvents();
        // Aimed at the input where the screen shows it once the line has begun.
        const QPoint fim = v->ParaVista(para) - QPoint(5, 0);
        QTest::mouseMove(v->viewport(), (inicio + fim) / 2);
        QTest::mouseMove(v->viewport(), fim);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, fim);
        ASSERT_EQ(d->GetLinhas().size(), antes + 1) << "no line drawn";
        const OziLinha* linha = d->GetLinhas().back();
        EXPECT_EQ(linha->ControleAncorado(dgr::ExtremoOrigem), saida);
        EXPECT_EQ(linha->ControleAncorado(dgr::ExtremoDestino), entrada)
            << "end at " << linha->PontoExtremo(dgr::ExtremoDestino).x() << ","
            << linha->PontoExtremo(dgr::ExtremoDestino).y() << ", input at " << para.x() << "," << para.y()
            << ", dropped at " << v->ParaDesenho(fim).x() << "," << v->ParaDesenho(fim).y();
        EXPECT_EQ(saida->GrupoMestre()->Limites().topLeft(), lugar) << "the block moved";
        // Taken away for the next zoom: the input takes one line.
        editor->Vista()->DesselecionarTudo();
        editor->Vista()->Selecionar(linha);
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Delete);
        ASSERT_EQ(d->GetLinhas().size(), antes);
    }
    SairSemSalvar(1, true);
}

// A forced block is framed on its body, the frame's edges on the body's edges.
TEST_F(Tela, TheForcedFrameSitsOnTheBlocksBody) {
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    TFormDiagramaExe* editor = jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    const BlocoProjetoExe* ai = Bloco(editor->GetDiagrama(), QStringLiteral("EntradaAnalogica"));
    ASSERT_NE(ai, nullptr);
    Responder(QStringLiteral("Forçar AI"), [](QWidget* m) {
        auto* val = m->findChild<QDoubleSpinBox*>();
        auto* verdadeiro = m->findChild<QRadioButton*>(QStringLiteral("radioTrue"));
        ASSERT_TRUE(val && verdadeiro);
        val->setFocus();
        val->selectAll();
        QTest::keyClicks(val, QStringLiteral("12"));
        QStyleOptionButton opcao;
        opcao.initFrom(verdadeiro);
        opcao.text = verdadeiro->text();
        QTest::mouseClick(verdadeiro, Qt::LeftButton, {},
                          verdadeiro->style()
                              ->subElementRect(QStyle::SE_RadioButtonIndicator, &opcao, verdadeiro)
                              .center());
        jornada::ClicarBotao(m, QString::fromUtf8("FORÇAR"));
    });
    DuploCliqueNoBloco(*editor, ai);
    ASSERT_TRUE(Respondido());
    ASSERT_TRUE(ai->GetForcado());
    QRectF corpo;
    for (const dgr::Controle* m : ai->GetGrupo()->Membros())
        if (!dynamic_cast<const OziLink*>(m))
            corpo |= m->Limites();
    const dgr::VistaDesenho* v = editor->Vista();
    const QRect r = v->mapFromScene(corpo).boundingRect();
    const auto vermelho = [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; };
    // Each edge's middle, and whether the frame's red lies within two pixels across it.
    const struct {
        const char* lado;
        QPoint meio;
        QPoint passo;
    } lados[] = {
        {"left", {r.left(), r.center().y()}, {1, 0}},
        {"right", {r.right(), r.center().y()}, {1, 0}},
        {"top", {r.center().x(), r.top()}, {0, 1}},
        {"bottom", {r.center().x(), r.bottom()}, {0, 1}},
    };
    QString fora;
    EXPECT_TRUE(Esperar([&] {
        const QImage img = NaTela(v->viewport());
        for (const auto& l : lados) {
            bool achou = false;
            for (int k = -2; k <= 2 && !achou; ++k)
                achou =
                    img.rect().contains(l.meio + l.passo * k) && vermelho(img.pixel(l.meio + l.passo * k));
            if (!achou) {
                fora = QString::fromLatin1(l.lado);
                return false;
            }
        }
        return true;
    })) << "no frame on the body's "
        << fora.toStdString() << " edge";
    // Given back once the session has read the forced value, as the dialog offers AUTO then.
    const OziLink* valor = nullptr;
    for (int l = 0; l < ai->GetNumLinks(); ++l)
        if (ai->GetLink(l)->GetVar() && ai->GetLink(l)->GetVar()->nome == u"valor")
            valor = ai->GetLink(l);
    ASSERT_NE(valor, nullptr);
    EXPECT_TRUE(Esperar([&] { return editor->TextoValorDebug(ai, valor) == Mostrado(QStringLiteral("12,0")); }));
    Responder(QStringLiteral("Forçar AI"),
              [](QWidget* m) { jornada::ClicarBotao(m, QStringLiteral("AUTO")); });
    DuploCliqueNoBloco(*editor, ai);
    ASSERT_TRUE(Respondido());
    EncerrarDepuracao();
}

// A new diagram's map shows the whole drawing as blocks come in, not a corner of it.
TEST_F(Tela, TheMapOfANewDiagramShowsTheWholeDrawingAsItGrows) {
    IniciarNaAmostra();
    const auto inteiro = [](TFormDiagramaExe* editor) -> ::testing::AssertionResult {
        const QRectF desenho = editor->GetDiagrama()->GetDesenho()->LimitesTotais();
        const QRectF mostrado =
            editor->navegador->mapToScene(editor->navegador->viewport()->rect()).boundingRect();
        if (mostrado.contains(desenho))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the map shows " << mostrado.width() << "x" << mostrado.height() << " at " << mostrado.x()
               << "," << mostrado.y() << " of a drawing of " << desenho.width() << "x" << desenho.height()
               << " at " << desenho.x() << "," << desenho.y();
    };
    // The sample's diagrams as they open.
    for (const char* nome : {"Temperatura", "Ventilacao"}) {
        TFormDiagramaExe* aberto = jornada::AbrirDiagrama(*janela(), QString::fromLatin1(nome));
        ASSERT_NE(aberto, nullptr);
        EXPECT_TRUE(Esperar([&] { return bool(inteiro(aberto)); }, 3000)) << inteiro(aberto).message();
    }
    ASSERT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Temperatura")));
    TFormDiagramaExe* editor = NovoDiagrama();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->navegador->isVisible());
    const QSize tam = editor->Vista()->viewport()->size();
    const QPoint pontos[] = {{tam.width() / 4, tam.height() / 4}, {tam.width() / 2, tam.height() / 2}};
    for (const QPoint& ponto : pontos) {
        ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor, ponto));
        QApplication::processEvents();
        EXPECT_TRUE(inteiro(editor));
    }
    SairSemSalvar(1, true);
}

// The property dialog of a shipped block with a long name is wide enough for its whole title beside
// the title bar's buttons.
TEST_F(Tela, TheBlockPropertyDialogIsAsWideAsItsTitle) {
    TFormDiagramaExe* editor = NovoNaAmostra();
    ASSERT_NE(editor, nullptr);
    const struct {
        const char* nome;
        double altura; // where it is placed, a share of the view's height
    } blocos[] = {{"MestreLeituraInteiro", 0.25}, {"RegistroReal", 0.6}};
    for (const auto& [nome, altura] : blocos) {
        SCOPED_TRACE(nome);
        const QSize tam = editor->Vista()->viewport()->size();
        ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QString::fromLatin1(nome), *editor,
                                                  {tam.width() / 4, qRound(tam.height() * altura)}));
        const Diagrama* d = editor->GetDiagrama();
        const BlocoProjetoExe* bloco = d->GetBloco(d->GetNumBlocos() - 1);
        ASSERT_EQ(bloco->GetBlocoLib()->nome, QString::fromLatin1(nome));
        QString titulo;
        int largura = 0;
        Responder(QStringLiteral("Propriedades do bloco"), [&](QWidget* m) {
            titulo = m->windowTitle();
            largura = m->width();
            jornada::ClicarBotao(m, QStringLiteral("Cancelar"));
        });
        DuploCliqueNoBloco(*editor, bloco);
        ASSERT_TRUE(Respondido());
        EXPECT_EQ(titulo, QStringLiteral("Propriedades do bloco ") + QString::fromLatin1(nome));
        EXPECT_GE(largura, QFontMetrics(QApplication::font()).horizontalAdvance(titulo) + 120)
            << titulo.toStdString();
    }
    SairSemSalvar(1, true);
}

// Each diagram's print preview opens over the screen, not as a small window in its middle.
TEST_F(Tela, PrintPreviewsTakeTheScreen) {
    IniciarNaAmostra();
    Projeto* p = janela()->GetGrupo()->GetProjetoAtivo();
    ASSERT_NE(p, nullptr);
    QStringList vistas;
    for (int i = 0; i < p->GetNumDiagramas(); ++i)
        Responder(QString(), [&](QWidget* m) {
            const QRect tela = m->screen()->availableGeometry();
            // The window manager may take a moment to lay it out.
            QSize tamanho;
            for (int vez = 0; vez < 100; ++vez) {
                tamanho = m->frameGeometry().size();
                if (tamanho.width() >= tela.width() * 0.9 && tamanho.height() >= tela.height() * 0.9)
                    break;
                QTest::qWait(30);
            }
            vistas << QStringLiteral("%1 %2x%3 on %4x%5")
                          .arg(m->windowTitle())
                          .arg(tamanho.width())
                          .arg(tamanho.height())
                          .arg(tela.width())
                          .arg(tela.height());
            EXPECT_GE(tamanho.width(), tela.width() * 0.9) << vistas.back().toStdString();
            EXPECT_GE(tamanho.height(), tela.height() * 0.9) << vistas.back().toStdString();
            static_cast<QDialog*>(m)->reject();
        });
    ASSERT_TRUE(Clicar({"Arquivo", "Imprimir tudo"}));
    ASSERT_TRUE(Respondido());
    EXPECT_EQ(vistas.size(), p->GetNumDiagramas());
    EXPECT_TRUE(Sair());
}

// A selected block's dashed frame keeps to the block: its right side on the last column of pixels
// the block covers (here its output pins), not past it.
TEST_F(Tela, TheSelectionFrameKeepsToTheBlocksRightEdge) {
    IniciarNaAmostra();
    TFormDiagramaExe* editor = jornada::AbrirDiagrama(*janela(), QStringLiteral("Ventilacao"));
    ASSERT_NE(editor, nullptr);
    Zoom(editor, 100);
    const Diagrama* d = editor->GetDiagrama();
    dgr::VistaDesenho* v = editor->Vista();
    // The blocks whose pins stand out on the right: there the frame lies on the grid's white.
    std::vector<QRect> blocos;
    for (int i = 0; i < d->GetNumBlocos(); ++i) {
        const dgr::Grupo* g = d->GetBloco(i)->GetGrupo();
        QRectF corpo;
        for (const dgr::Controle* m : g->Membros())
            if (!dynamic_cast<const OziLink*>(m))
                corpo |= m->Limites();
        const QRect r(v->ParaVista(g->Limites().topLeft()), v->ParaVista(g->Limites().bottomRight()));
        if (g->Limites().right() > corpo.right() && v->viewport()->rect().contains(r.adjusted(-2, -2, 2, 2)))
            blocos.push_back(r);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          v->ParaVista(g->Limites().center()));
    }
    ASSERT_EQ(d->GetDesenho()->NumSelecionados(), d->GetNumBlocos());
    ASSERT_FALSE(blocos.empty());
    const auto escuro = [](QRgb p) { return qGray(p) < 200; };
    QString fora;
    EXPECT_TRUE(Esperar([&] {
        const QImage img = NaTela(v->viewport());
        for (const QRect& r : blocos) {
            // The rows above the pins; r.right() is the first column past the block.
            int dentro = 0, alem = 0;
            for (int y = r.top() + 2; y < r.top() + 16; ++y) {
                dentro += escuro(img.pixel(r.right() - 1, y));
                alem += escuro(img.pixel(r.right(), y));
            }
            if (dentro == 0 || alem > 0) {
                fora =
                    QStringLiteral("the block at %1,%2 to %3: %4 frame pixels on its last column, %5 past it")
                        .arg(r.left())
                        .arg(r.top())
                        .arg(r.right())
                        .arg(dentro)
                        .arg(alem);
                return false;
            }
        }
        return true;
    })) << fora.toStdString();
    EXPECT_TRUE(Sair());
}

} // namespace
