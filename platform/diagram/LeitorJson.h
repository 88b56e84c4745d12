#pragma once

#include "diagram/ArvoreJson.h"
#include "diagram/Tipos.h"

#include <stdexcept>

namespace dgr {

// A text form that cannot be read; the message says where and why.
class ErroTextoDesenho : public std::runtime_error {
public:
    explicit ErroTextoDesenho(const QString& msg) : std::runtime_error(msg.toStdString()), texto(msg) {}
    QString texto;
};

// Typed, checked access to one JSON object of the text form. An absent key gives the default; a
// present key of the wrong kind throws ErroTextoDesenho naming the object and the key.
class LeitorJson {
public:
    LeitorJson(const ValorJson& o, QString contexto) : o_(o), contexto_(std::move(contexto)) {}
    // Context "<contexto> <indice> ('<nome>')", put together only when a message needs it.
    LeitorJson(const ValorJson& o, QString contexto, int indice, QString nome)
        : o_(o), contexto_(std::move(contexto)), indice_(indice), nome_(std::move(nome)) {}

    const ValorJson& Json() const { return o_; }
    QString Contexto() const;
    bool Tem(const char* chave) const { return !o_.Membro(chave).EhIndefinido(); }

    double Real(const char* chave, double padrao) const;
    // A coordinate or length of the drawing: a number within ±LimiteCoordenada.
    double Coordenada(const char* chave, double padrao) const;
    int Inteiro(const char* chave, int padrao) const;
    bool Logico(const char* chave, bool padrao) const;
    QString Texto(const char* chave, const QString& padrao) const;
    // A list, or an empty one when absent.
    ValorJson Lista(const char* chave) const;
    LeitorJson Objeto(const char* chave) const;
    // Coordinates within ±LimiteCoordenada; sizes not negative and at most LimiteCoordenada.
    QPointF Ponto(const ValorJson& v, const char* chave) const;
    QRectF Retangulo(const char* chave, const QRectF& padrao) const;
    Fonte LerFonte(const char* chave, const Fonte& padrao) const;
    Caneta LerCaneta(const char* chave, const Caneta& padrao) const;
    // One of the names, by position; throws for any other text.
    int Enumeracao(const char* chave, const QStringList& nomes, int padrao) const;

    [[noreturn]] void Falhar(const QString& motivo) const;
    [[noreturn]] void ForaDosLimites(const char* chave) const;

private:
    ValorJson o_;
    QString contexto_;
    int indice_ = -1;
    QString nome_;
    const char* chave_ = nullptr; // member object of the context's object
};

} // namespace dgr
