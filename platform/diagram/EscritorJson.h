#pragma once

#include "diagram/Tipos.h"

#include <QByteArray>

#include <vector>

namespace dgr {

// Streams compact JSON, pure ASCII (other characters as \u escapes), numbers independent of the locale.
class EscritorJson {
public:
    explicit EscritorJson(QByteArray& saida) : s_(saida) {}

    EscritorJson& AbrirObjeto();
    EscritorJson& FecharObjeto();
    EscritorJson& AbrirLista();
    EscritorJson& FecharLista();
    // Inside an object: the key of the next value.
    EscritorJson& Chave(const char* chave);

    EscritorJson& Texto(const QString& t);
    EscritorJson& Numero(double d);
    EscritorJson& Inteiro(long long i);
    EscritorJson& Logico(bool b);
    EscritorJson& Ponto(QPointF p);
    EscritorJson& Retangulo(const QRectF& r);
    EscritorJson& FonteJson(const Fonte& f);
    EscritorJson& CanetaJson(const Caneta& c);

private:
    void Separar();
    QByteArray& s_;
    std::vector<bool> primeiro_;
    bool aposChave_ = false;
};

// A member object written only when something goes into it: "nome":{...}.
class ObjetoOpcional {
public:
    ObjetoOpcional(EscritorJson& w, const char* nome) : w_(w), nome_(nome) {}
    ~ObjetoOpcional() {
        if (aberto_) w_.FecharObjeto();
    }
    ObjetoOpcional(const ObjetoOpcional&) = delete;
    ObjetoOpcional& operator=(const ObjetoOpcional&) = delete;
    EscritorJson& Chave(const char* chave) {
        if (!aberto_) {
            w_.Chave(nome_).AbrirObjeto();
            aberto_ = true;
        }
        return w_.Chave(chave);
    }

private:
    EscritorJson& w_;
    const char* nome_;
    bool aberto_ = false;
};

} // namespace dgr
