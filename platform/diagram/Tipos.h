#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <cstdint>

// Plain value types of the drawing kit. Colours are platform colour values, 0x00BBGGRR; -1 means "none".
namespace dgr {

inline constexpr int CorNenhuma = -1;

// Farthest a coordinate and largest a size a drawing text may give, in drawing units: far beyond any
// real drawing, and still well inside int once zoomed to the most or laid out in fixed-point text units.
inline constexpr double LimiteCoordenada = 1e6;

// Where a line leaves a link point. The numbers are stored in drawings: never renumber.
enum Orientacao : int {
    OrientacaoNenhuma = 0,
    OrientacaoLivre = 1,
    OrientacaoCentro = 2,
    OrientacaoCima = 3,
    OrientacaoBaixo = 4,
    OrientacaoEsquerda = 5,
    OrientacaoDireita = 6,
};

// What the user may not do to a control; a set of these positions. Stored as a bit mask.
enum Restricao : int {
    SemMover = 0,
    SemRedimensionar = 1,
    SemGirar = 2,
    SemEditarTexto = 3,
    SemSelecionar = 4,
    SemApagar = 5,
    SemEspelhar = 6,
    ManterProporcao = 7,
    SemEditarPontos = 8,
};

inline constexpr std::uint32_t BitRestricao(Restricao r) {
    return 1u << static_cast<int>(r);
}

enum EstiloCaneta : int { CanetaSolida = 0, CanetaTracejada = 1, CanetaPontilhada = 2, CanetaNenhuma = 5 };

struct Caneta {
    int cor = 0;
    double largura = 1;
    int estilo = CanetaSolida;
    bool operator==(const Caneta&) const = default;
};

struct Fonte {
    QString nome = QStringLiteral("Segoe UI");
    double tamanho = 9; // points
    int cor = 0;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool operator==(const Fonte&) const = default;
};

// Text alignment flags (combine one horizontal and one vertical).
enum Alinhamento : int {
    AlinharEsquerda = 0x1,
    AlinharDireita = 0x2,
    AlinharCentroH = 0x4,
    AlinharTopo = 0x20,
    AlinharBase = 0x40,
    AlinharCentroV = 0x80,
    AlinharCentro = AlinharCentroH | AlinharCentroV,
};

// A block's outline in its reference frame.
struct Caminho {
    enum Tipo { Poligono, Elipse } tipo = Poligono;
    QVector<QPointF> pontos; // Poligono: corners in order
    QRectF elipse;           // Elipse: the bounding rectangle
};

// Smallest rectangle holding every point (zero-sized rectangles count).
inline QRectF LimitesPontos(const QVector<QPointF>& pontos) {
    if (pontos.isEmpty())
        return {};
    double x0 = pontos[0].x(), x1 = x0, y0 = pontos[0].y(), y1 = y0;
    for (const QPointF& p : pontos) {
        x0 = p.x() < x0 ? p.x() : x0;
        x1 = p.x() > x1 ? p.x() : x1;
        y0 = p.y() < y0 ? p.y() : y0;
        y1 = p.y() > y1 ? p.y() : y1;
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

} // namespace dgr
