#pragma once

// Base of the SMS module's block objects: the tag, the bound variable, and the table entry.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"

namespace sms {

// Where one table is being written, with the label counters of the run.
struct SaidaTabela {
    QStringList& codigo;
    QStringList& strings;
    QStringList& params;
    int& contadorString;
    int& contadorParam;
    ListaErrosModulo& erros;
};

class KyBloco_Base {
public:
    virtual ~KyBloco_Base() = default;

    // Reads the block's values; a missing value stays empty.
    virtual bool Ler(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros);
    // Appends the entry; false (with an error line on the block) for a value that is no number.
    virtual bool GerarEntrada(SaidaTabela& saida) = 0;

    const QString& Tag() const { return tag_; }
    const QString& NomeVM() const { return nomeVM_; }

protected:
    // Reads the class's own values, after the tag and the variable.
    virtual void LerProprios() {}
    QString Valor(const char* nome) const;
    // ".dd &sms1_string_<n>" into `linhas`, the text under that label into the string list.
    void AddString(SaidaTabela& saida, QStringList& linhas, const QString& texto) const;
    // The parameter block's label line, written to the parameter list; ".dd &" it in the entry.
    void AbrirParametros(SaidaTabela& saida) const;
    // An error line on the block about a value that is no number.
    bool Invalido(SaidaTabela& saida, const char* nome, const QString& valor) const;
    // An error line naming the block, the value and the range it lies outside.
    bool ForaDaFaixa(SaidaTabela& saida, const char* nome, const QString& valor, int minimo,
                     int maximo) const;
    // The first three lines of a tag entry.
    void CabecalhoTag(SaidaTabela& saida, int codigo) const;

    LeituraEscritaModuloGenerica* bloco_ = nullptr;
    QString tag_;
    QString nomeVM_;
};

} // namespace sms
