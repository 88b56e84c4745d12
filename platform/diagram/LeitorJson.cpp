/*
 * Reads typed values out of one JSON object: a getter looks up its key, falls back to the default
 * when the key is absent, and checks the kind before handing the value on. Failures end in Falhar,
 * which throws, so a caller never goes on with a value that was refused. Objeto derives a reader
 * for a nested object and carries the context along, which lets messages name the full path; fonts
 * and pens are read that way.
 */
#include "diagram/LeitorJson.h"

#include <cmath>
#include <limits>

namespace dgr {

QString LeitorJson::Contexto() const {
    QString c = contexto_;
    if (indice_ >= 0)
        c += QStringLiteral(" %1 ('%2')").arg(indice_).arg(nome_);
    if (chave_)
        c += QLatin1Char('.') + QLatin1String(chave_);
    return c;
}

void LeitorJson::Falhar(const QString& motivo) const {
    // Passing both texts to one arg call fills the markers in a single pass, so a percent sign
    // inside a name or reason is not taken for a marker.
    throw ErroTextoDesenho(QStringLiteral("%1: %2").arg(Contexto(), motivo));
}

double LeitorJson::Real(const char* chave, double padrao) const {
    const ValorJson v = o_.Membro(chave);
    if (v.EhIndefinido())
        return padrao;
    // The finite test matters to Coordenada too: NaN compares false with the limit and would slip
    // through there.
    if (!v.EhNumero() || !std::isfinite(v.Numero()))
        Falhar(QStringLiteral("\"%1\" deve ser um número").arg(QLatin1String(chave)));
    return v.Numero();
}

double LeitorJson::Coordenada(const char* chave, double padrao) const {
    // The default passes through the same limit check as a stored value.
    const double d = Real(chave, padrao);
    if (std::abs(d) > LimiteCoordenada)
        ForaDosLimites(chave);
    return d;
}

void LeitorJson::ForaDosLimites(const char* chave) const {
    Falhar(QStringLiteral("\"%1\" fora dos limites do desenho (±%2)")
               .arg(QLatin1String(chave))
               .arg(LimiteCoordenada, 0, 'f', 0));
}

int LeitorJson::Inteiro(const char* chave, int padrao) const {
    const ValorJson v = o_.Membro(chave);
    if (v.EhIndefinido())
        return padrao;
    const double d = v.Numero();
    // The range is tested before the cast because converting a double outside int is undefined.
    // 2.0 is accepted as 2, while 2.5 throws.
    if (!v.EhNumero() || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        Falhar(QStringLiteral("\"%1\" deve ser um número inteiro").arg(QLatin1String(chave)));
    return static_cast<int>(d);
}

bool LeitorJson::Logico(const char* chave, bool padrao) const {
    const ValorJson v = o_.Membro(chave);
    if (v.EhIndefinido())
        return padrao;
    if (!v.EhLogico())
        Falhar(QStringLiteral("\"%1\" deve ser true ou false").arg(QLatin1String(chave)));
    return v.Logico();
}

QString LeitorJson::Texto(const char* chave, const QString& padrao) const {
    const ValorJson v = o_.Membro(chave);
    if (v.EhIndefinido())
        return padrao;
    if (!v.EhTexto())
        Falhar(QStringLiteral("\"%1\" deve ser um texto").arg(QLatin1String(chave)));
    return v.Texto();
}

ValorJson LeitorJson::Lista(const char* chave) const {
    const ValorJson v = o_.Membro(chave);
    if (v.EhIndefinido())
        return {};
    if (!v.EhLista())
        Falhar(QStringLiteral("\"%1\" deve ser uma lista").arg(QLatin1String(chave)));
    return v;
}

LeitorJson LeitorJson::Objeto(const char* chave) const {
    const ValorJson v = o_.Membro(chave);
    // An absent key does not throw here; the reader then wraps the undefined value. LerFonte and
    // LerCaneta ask Tem first.
    if (!v.EhIndefinido() && !v.EhObjeto())
        Falhar(QStringLiteral("\"%1\" deve ser um objeto").arg(QLatin1String(chave)));
    // One level is kept lazily; deeper levels are joined here, which only nested values need.
    LeitorJson r(v, chave_ ? Contexto() : contexto_, chave_ ? -1 : indice_, chave_ ? QString() : nome_);
    // Only the pointer is kept, so the key must outlive the reader, as a string literal does.
    r.chave_ = chave;
    return r;
}

// Takes the value itself because points may sit inside a list; chave serves only the messages.
QPointF LeitorJson::Ponto(const ValorJson& v, const char* chave) const {
    const ValorJson x = v.Elemento(0), y = v.Elemento(1);
    if (!v.EhLista() || v.Tamanho() != 2 || !x.EhNumero() || !y.EhNumero() || !std::isfinite(x.Numero()) ||
        !std::isfinite(y.Numero()))
        Falhar(QStringLiteral("\"%1\" deve ser um ponto [x, y]").arg(QLatin1String(chave)));
    const QPointF p(x.Numero(), y.Numero());
    if (std::abs(p.x()) > LimiteCoordenada || std::abs(p.y()) > LimiteCoordenada)
        ForaDosLimites(chave);
    return p;
}

QRectF LeitorJson::Retangulo(const char* chave, const QRectF& padrao) const {
    const ValorJson v = o_.Membro(chave);
    if (v.EhIndefinido())
        return padrao;
    double a[4] = {};
    bool ok = v.EhLista() && v.Tamanho() == 4;
    int i = 0;
    for (const ValorJson e : v) {
        // Once ok turns false it stays false, and the index test comes before the write, so a is
        // never written past its four slots.
        ok = ok && i < 4 && e.EhNumero() && std::isfinite(e.Numero());
        if (ok)
            a[i++] = e.Numero();
    }
    if (!ok || a[2] < 0 || a[3] < 0)
        Falhar(
            QStringLiteral("\"%1\" deve ser um retângulo [x, y, largura, altura]").arg(QLatin1String(chave)));
    const QRectF r(a[0], a[1], a[2], a[3]);
    // Position and size are limited separately, so the right or bottom edge may reach twice
    // LimiteCoordenada. Unlike in Coordenada, the default is returned without this check.
    if (std::abs(r.x()) > LimiteCoordenada || std::abs(r.y()) > LimiteCoordenada ||
        r.width() > LimiteCoordenada || r.height() > LimiteCoordenada)
        ForaDosLimites(chave);
    return r;
}

Fonte LeitorJson::LerFonte(const char* chave, const Fonte& padrao) const {
    if (!Tem(chave))
        return padrao;
    const LeitorJson f = Objeto(chave);
    Fonte r;
    // Each key missing inside the object falls back to the matching field of padrao, so a font may
    // be stored in part.
    r.nome = f.Texto("nome", padrao.nome);
    r.tamanho = f.Real("tamanho", padrao.tamanho);
    // Zero is refused and 1000 accepted. Failing through f puts the nested key into the message.
    if (r.tamanho <= 0 || r.tamanho > 1000)
        f.Falhar(QStringLiteral("tamanho de fonte fora da faixa"));
    r.cor = f.Inteiro("cor", padrao.cor);
    r.negrito = f.Logico("negrito", padrao.negrito);
    r.italico = f.Logico("italico", padrao.italico);
    r.sublinhado = f.Logico("sublinhado", padrao.sublinhado);
    return r;
}

Caneta LeitorJson::LerCaneta(const char* chave, const Caneta& padrao) const {
    if (!Tem(chave))
        return padrao;
    const LeitorJson c = Objeto(chave);
    Caneta r;
    r.cor = c.Inteiro("cor", padrao.cor);
    r.largura = c.Real("largura", padrao.largura);
    // Unlike a font size, a width of 0 is accepted.
    if (r.largura < 0 || r.largura > 1000)
        c.Falhar(QStringLiteral("largura de caneta fora da faixa"));
    r.estilo = c.Inteiro("estilo", padrao.estilo);
    return r;
}

int LeitorJson::Enumeracao(const char* chave, const QStringList& nomes, int padrao) const {
    if (!Tem(chave))
        return padrao;
    // The position in nomes is the result, so reordering that list changes what stored texts mean.
    // The comparison is case-sensitive.
    const int i = nomes.indexOf(Texto(chave, {}));
    if (i < 0)
        Falhar(QStringLiteral("valor desconhecido em \"%1\"").arg(QLatin1String(chave)));
    return i;
}

} // namespace dgr
