#pragma once

// Reader of one MQTT block: what it names, what it holds, and its entry of the table. Every fault
// is an error line on the block; the block stays flagged until all of it was read.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"

namespace mqtt {

class KyBlocoMQTT_Base {
public:
    KyBlocoMQTT_Base(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros);
    virtual ~KyBlocoMQTT_Base() = default;

    // Appends the entry to `codigo`, its texts under labels from `contador` to `strings`.
    virtual void GerarEntrada(QStringList& codigo, QStringList& strings, int& contador) = 0;
    virtual QString GetTipo() const = 0;

    bool Erro() const { return erro_; }
    const QString& NomeVM() const { return nomeVM_; }
    LeituraEscritaModuloGenerica* Bloco() const { return bloco_; }

protected:
    // ".dd &mqtt_string_<n>" and the text under that label.
    static void AddString(QStringList& codigo, QStringList& strings, int& contador, const QString& texto);
    void Falha(const QString& texto);
    // The library's value; absent: the line `semValor` and false.
    bool LerBiblioteca(const char* nome, QString& valor, const char* semValor);
    // The instance's value; absent: the usual line and `extra` when given.
    bool LerTexto(const char* nome, QString& valor, const char* extra = nullptr);
    // A decimal number within limits; no number or outside them is a line too.
    bool LerNumero(const char* nome, qint64 minimo, qint64 maximo, qint64& valor,
                   const char* extra = nullptr);
    bool LerVersao(qint64& versao);
    // The variable the block names was found.
    bool VariavelOk() const { return variavelOk_; }
    void Concluir(bool ok) { erro_ = !(ok && variavelOk_); }

private:
    LeituraEscritaModuloGenerica* bloco_;
    ListaErrosModulo& erros_;
    bool erro_ = true;
    bool variavelOk_ = false;
    QString nomeVM_;
};

} // namespace mqtt
