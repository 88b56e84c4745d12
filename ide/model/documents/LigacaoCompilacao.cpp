/*
 * Holds one resolved input of a block and names its kind and element type for the connection
 * listing; codes outside the known ranges give an empty name.
 */
#include "LigacaoCompilacao.h"

#include "Biblioteca.h"
#include "TipoVar.h"

// The float test looks at the element type and not at the kind of link, and it reads the
// parameter, so member order does not matter.
LigacaoCompilacao::LigacaoCompilacao(const QString& bloco, const QString& variavel, const QString& valor,
                                     std::uint8_t tipoElemento, std::uint8_t tipoLigacao)
    : bloco(bloco), variavel(variavel), tipoLigacao(tipoLigacao), tipoElemento(tipoElemento),
      valor(tipoElemento == tvFloat ? Biblioteca::AjustarValorFloat(valor) : valor) {}

QString LigacaoCompilacao::GetNomeLigacao() const {
    switch (tipoLigacao) {
    case kVar:
        return QStringLiteral("Var");
    case kDefault:
        return QStringLiteral("Default");
    case kLabel:
        return QStringLiteral("Label (var externa)");
    default:
        return QString();
    }
}

QString LigacaoCompilacao::GetNomeTipo() const {
    static const char* const kNomes[] = {"bit", "u8", "s8", "s16", "u16", "u32", "s32", "float"};
    // The type code is the index into kNomes, so the table must keep the order of the tv codes up
    // to tvFloat.
    return tipoElemento <= tvFloat ? QString::fromLatin1(kNomes[tipoElemento]) : QString();
}
