#pragma once

// Reader of one block of the HTTP POST module and its entry of the table. Every fault is an
// error line on the block, and a flagged block lets no table be made.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "ContratoModulo.h"

namespace webs {

// The labels of one table: string and payload entries numbered from 1.
struct ContadoresTabela {
    int strings = 0;
    int payloads = 0;
};

class KyWEBS_BlocoBase {
public:
    KyWEBS_BlocoBase(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros, QString tipo);
    virtual ~KyWEBS_BlocoBase() = default;
    KyWEBS_BlocoBase(const KyWEBS_BlocoBase&) = delete;
    KyWEBS_BlocoBase& operator=(const KyWEBS_BlocoBase&) = delete;

    // Appends the entry to `codigo`, its texts to `strings` and its payload to `payloads`.
    virtual void GerarEntrada(QStringList& codigo, QStringList& strings, QStringList& payloads,
                              ContadoresTabela& contadores) = 0;
    virtual void GerarImports(QStringList& codigo);

    bool Erro() const { return erro_; }
    const QString& Tipo() const { return tipo_; }
    qint64 Versao() const { return versao_; }

protected:
    // ".dd &webs_string_<n>" and the text under that label.
    static void AddString(QStringList& codigo, QStringList& strings, ContadoresTabela& contadores,
                          const QString& texto);
    // ".dd &__module_webs_payload_<m>" and the text's bytes under that label.
    static void AddPayload(QStringList& codigo, QStringList& payloads, ContadoresTabela& contadores,
                           const QString& texto);

    LeituraEscritaModuloGenerica* Bloco() const { return bloco_; }
    void Falha(const QString& texto);
    // Flags the block; called before a reading that may fail, cleared when it all went well.
    void Marcar(bool erro) { erro_ = erro; }
    // The instance's value; absent: the missing-key line.
    bool LerTexto(const char* nome, QString& valor);
    // A decimal number from 0 to 255; absent or anything else is a line too.
    bool LerByte(const char* nome, qint64& valor);

private:
    LeituraEscritaModuloGenerica* bloco_;
    ListaErrosModulo& erros_;
    bool erro_ = false;
    QString tipo_;
    qint64 versao_ = 0;
};

// The line of a value that is no number of its width.
QString ValorInvalido(const QString& nome, const QString& valor);

} // namespace webs
