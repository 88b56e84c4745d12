/*
 * Appends JSON tokens straight to the caller's byte array as the calls arrive, with no tree in
 * between. Values and keys first pass through Separar, which decides on a comma from a stack
 * holding one flag per open object or list and from a mark left by the last key. Callers pair each
 * opening with its closing and give a value after each key. Points, fonts and pens are composed
 * from the same basic calls.
 */
#include "diagram/EscritorJson.h"

#include <QLocale>

#include <cmath>

namespace dgr {

void EscritorJson::Separar() {
    // The value after a key takes no comma, since the key already wrote its own; the mark is used
    // up here.
    if (aposChave_) {
        aposChave_ = false;
        return;
    }
    if (!primeiro_.empty()) {
        if (!primeiro_.back()) s_.append(',');
        primeiro_.back() = false;
    }
}

EscritorJson& EscritorJson::AbrirObjeto() {
    Separar();
    s_.append('{');
    // Pushed after Separar, so the comma belongs to the outer level; true means this level is
    // still empty.
    primeiro_.push_back(true);
    return *this;
}

EscritorJson& EscritorJson::FecharObjeto() {
    s_.append('}');
    primeiro_.pop_back();
    return *this;
}

EscritorJson& EscritorJson::AbrirLista() {
    Separar();
    s_.append('[');
    primeiro_.push_back(true);
    return *this;
}

EscritorJson& EscritorJson::FecharLista() {
    s_.append(']');
    primeiro_.pop_back();
    return *this;
}

EscritorJson& EscritorJson::Chave(const char* chave) {
    Separar();
    // The key is written unescaped, so it must be ASCII without quotes, backslashes or control
    // characters.
    s_.append('"').append(chave).append("\":");
    aposChave_ = true;
    return *this;
}

EscritorJson& EscritorJson::Texto(const QString& t) {
    Separar();
    static const char hex[] = "0123456789abcdef";
    s_.append('"');
    for (QChar ch : t) {
        const char16_t u = ch.unicode();
        if (u == '"' || u == '\\') {
            s_.append('\\').append(static_cast<char>(u));
        } else if (u >= 0x20 && u < 0x7F) {
            s_.append(static_cast<char>(u));
        } else {
            // Works on UTF-16 units: U+00E9 becomes 00e9, and a character beyond U+FFFF becomes
            // two escapes, its surrogate pair.
            const char esc[6] = {
                '\\', 'u', hex[(u >> 12) & 0xF], hex[(u >> 8) & 0xF], hex[(u >> 4) & 0xF], hex[u & 0xF]};
            s_.append(esc, 6);
        }
    }
    s_.append('"');
    return *this;
}

EscritorJson& EscritorJson::Numero(double d) {
    Separar();
    if (!std::isfinite(d)) d = 0; // JSON has no room for them; the model never holds them
    // Below 1e15 a whole double converts exactly to long long and prints without an exponent, so
    // 3.0 gives 3.
    if (d == std::floor(d) && std::abs(d) < 1e15)
        s_.append(QByteArray::number(static_cast<long long>(d)));
    else
        s_.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
    return *this;
}

EscritorJson& EscritorJson::Inteiro(long long i) {
    Separar();
    s_.append(QByteArray::number(i));
    return *this;
}

EscritorJson& EscritorJson::Logico(bool b) {
    Separar();
    s_.append(b ? "true" : "false");
    return *this;
}

EscritorJson& EscritorJson::Ponto(QPointF p) {
    return AbrirLista().Numero(p.x()).Numero(p.y()).FecharLista();
}

EscritorJson& EscritorJson::Retangulo(const QRectF& r) {
    return AbrirLista().Numero(r.x()).Numero(r.y()).Numero(r.width()).Numero(r.height()).FecharLista();
}

EscritorJson& EscritorJson::FonteJson(const Fonte& f) {
    AbrirObjeto().Chave("nome").Texto(f.nome).Chave("tamanho").Numero(f.tamanho).Chave("cor").Inteiro(f.cor);
    Chave("negrito")
        .Logico(f.negrito)
        .Chave("italico")
        .Logico(f.italico)
        .Chave("sublinhado")
        .Logico(f.sublinhado);
    return FecharObjeto();
}

EscritorJson& EscritorJson::CanetaJson(const Caneta& c) {
    return AbrirObjeto()
        .Chave("cor")
        .Inteiro(c.cor)
        .Chave("largura")
        .Numero(c.largura)
        .Chave("estilo")
        .Inteiro(c.estilo)
        .FecharObjeto();
}

} // namespace dgr
