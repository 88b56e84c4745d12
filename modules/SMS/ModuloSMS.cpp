/*
 * Holds what the pages and the compiler share: message texts, value lookup, the defaults of a new
 * block and the build entry point. A block's kind comes from the library values "type" and
 * "subtype", which decide the defaults it gets. The build hands the blocks to an SMSCompiler and
 * then saves a copy of the lines it produced.
 */
#include "ModuloSMS.h"

#include <map>

#include "CopiaTabela.h"
#include "SMSCompiler.h"

namespace sms {

// The places %1 to %5 are filled by the callers' arg() calls in order, so reordering them in a
// text means changing its callers. 34012, for one, takes block, value, parameter, minimum and
// maximum.
QString Mensagem(int numero) {
    static const std::map<int, const char*> kTextos = {
        {34000, "Destinatário não pode ficar vazio"},
        {34001, "Mensagem não pode ficar vazia"},
        {34002, "TAG não pode ficar vazio!"},
        {34003, "TAG não pode ficar vazio!"},
        {34004, "Texto para TRUE não pode ficar vazio!"},
        {34005, "Texto para FALSE não pode ficar vazio!"},
        {34006, "Bloco SMS sem tag!"},
        {34007, "Bloco SMS com tag duplicado!"},
        {34008, "Tag não pode usar palavras reservadas!"},
        {34009, "Bloco SMS de tipo desconhecido (%1)!"},
        {34010, "Bloco SMS com valor inválido em '%1' (%2)!"},
        {34011, "Bloco SMS: variável '%1' não existe no bloco!"},
        {34012, "Bloco SMS '%1': o valor '%2' de '%3' está fora da faixa de %4 a %5!"},
        {34013, "O valor '%1' de '%2' está fora da faixa de %3 a %4!"},
    };
    const auto it = kTextos.find(numero);
    return it != kTextos.end() ? QString::fromUtf8(it->second) : QString();
}

// A missing value and a stored empty one both come back as empty text, so callers cannot tell them
// apart.
QString Valor(LeituraEscritaModuloGenerica& bloco, const QString& nome, bool biblioteca) {
    QString valor;
    const QString modulo = QString::fromLatin1(kId);
    const bool tem = biblioteca ? bloco.GetDefaultParamModulo(modulo, nome, valor)
                                : bloco.GetValorParamModulo(modulo, nome, valor);
    return tem ? valor : QString();
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    const QString tipo = Valor(bloco, QStringLiteral("type"), true);
    const QString subtipo = Valor(bloco, QStringLiteral("subtype"), true);
    const QString m = QString::fromLatin1(kId);
    // A type other than msg, send or recv gets no defaults at all.
    if (tipo == QLatin1String("msg")) {
        bloco.SetValorParamModulo(m, QStringLiteral("DEST"), QString());
        bloco.SetValorParamModulo(m, QStringLiteral("MENSAGEM"), QString());
        bloco.SetValorParamModulo(m, QStringLiteral("TEMPO_MIN"), QStringLiteral("0"));
    } else if (tipo == QLatin1String("send")) {
        bloco.SetValorParamModulo(m, QStringLiteral("TAG"), QString());
        // A send block of subtype int falls through both tests and has only its tag.
        if (subtipo == QLatin1String("bool")) {
            bloco.SetValorParamModulo(m, QStringLiteral("TRUE_TEXT"), QStringLiteral("1"));
            bloco.SetValorParamModulo(m, QStringLiteral("FALSE_TEXT"), QStringLiteral("0"));
        } else if (subtipo == QLatin1String("float")) {
            bloco.SetValorParamModulo(m, QStringLiteral("DECIMALS"), QStringLiteral("1"));
        }
    } else if (tipo == QLatin1String("recv")) {
        bloco.SetValorParamModulo(m, QStringLiteral("TAG"), QString());
        // A recv block of subtype bool has no limits, so it too keeps only the tag.
        if (subtipo == QLatin1String("int") || subtipo == QLatin1String("float")) {
            bloco.SetValorParamModulo(m, QStringLiteral("MIN"), QStringLiteral("0"));
            bloco.SetValorParamModulo(m, QStringLiteral("MAX"), QStringLiteral("100"));
        }
    }
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros,
              LeituraEscritaModuloGlobaisGenerica* globais) {
    // Labels go on numbering through the run: a table never meets an earlier one's labels.
    static SMSCompiler::Contadores contadores;
    // A new compiler for each run: it collects the accepted tags in itself, and a reused one would
    // report the tags of the last run as duplicates. Only the counters carry over, so after a run
    // ending at sms1_string_4 the next begins at sms1_string_5.
    SMSCompiler compilador(contadores);
    const bool ok = compilador.Compilar(blocos, codigo, erros);
    // Done even when blocks were refused; the result was fixed before, so it speaks of the blocks
    // and not of the copy.
    kit::SalvarCopiaTabela(globais, QStringLiteral("sms.txt"), codigo, erros);
    return ok;
}

} // namespace sms
