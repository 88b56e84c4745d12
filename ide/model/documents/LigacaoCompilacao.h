#pragma once

#include <cstdint>

#include <QString>

// Where one input of a placed block takes its value from.
class LigacaoCompilacao {
public:
    enum Tipo : std::uint8_t { kVar = 0, kDefault = 1, kLabel = 2 };

    // A float value is kept in its stored real form.
    LigacaoCompilacao(const QString& bloco, const QString& variavel, const QString& valor,
                      std::uint8_t tipoElemento, std::uint8_t tipoLigacao);

    // "Var", "Default", "Label (var externa)"; empty for another kind.
    QString GetNomeLigacao() const;
    // "bit" to "float"; empty for another code.
    QString GetNomeTipo() const;

    QString bloco;    // instance name: library block name, "_", instance id
    QString variavel; // the input
    std::uint8_t tipoLigacao;
    std::uint8_t tipoElemento;
    QString valor; // kinds 0 and 2: the source variable's symbol; kind 1: the constant
};
