/*
 * Holds the rules shared by the WebIO build and its defaults: the table of point types, the values
 * a new block starts with and the number limits. A type text is looked up in kTipos, and FamiliaDe
 * turns the entry's code into the family that decides which values exist. EscreverValoresPadrao
 * and the build both branch on that family, so they must agree on it. New ids come from a counter
 * kept in the project's globals.
 */
#include "ModuloWIO.h"

#include <array>
#include <limits>

#include "CompiladorWIO.h"
#include "NumerosModulo.h"

namespace wio {

namespace {

const QString kModulo = QString::fromLatin1(kId);

// In the order the kind texts are compared.
constexpr std::array<TipoPonto, 9> kTipos = {{
    {"bi", 0, "bit", 16, "bi_"},
    {"bi_cfg", 6, "bit", 16, "bi_"},
    {"aif", 1, "float", 24, "ai_"},
    {"aif_cfg", 7, "float", 24, "ai_"},
    {"aii", 2, "s32", 23, "ai_"},
    {"aii_cfg", 8, "s32", 23, "ai_"},
    {"bo", 3, "bit", 23, "bo_"},
    {"aof", 4, "float", 16, "ao_"},
    {"aoi", 5, "s32", 15, "ao_"},
}};

} // namespace

// The match is exact, case included. The result points into a constant table, so callers may keep
// it.
const TipoPonto* TipoPorTexto(const QString& texto) {
    for (const TipoPonto& t : kTipos)
        if (texto == QLatin1String(t.texto))
            return &t;
    return nullptr;
}

// The "_cfg" types have codes of their own but share a family with the plain ones, as 0 and 6 do.
// A new code without a case here would be treated as AOI.
Familia FamiliaDe(const TipoPonto& tipo) {
    switch (tipo.codigo) {
    case 0:
    case 6:
        return Familia::BI;
    case 1:
    case 7:
        return Familia::AIF;
    case 2:
    case 8:
        return Familia::AII;
    case 3:
        return Familia::BO;
    case 4:
        return Familia::AOF;
    default:
        return Familia::AOI;
    }
}

// Null covers both a block without a type and one whose type is unknown.
const TipoPonto* TipoDoBloco(LeituraEscritaModuloGenerica& bloco) {
    QString texto;
    if (!bloco.GetDefaultParamModulo(kModulo, QStringLiteral("type"), texto))
        return nullptr;
    return TipoPorTexto(texto);
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco,
                           LeituraEscritaModuloGlobaisGenerica* globais) {
    QString texto = QStringLiteral("0");
    if (globais != nullptr)
        globais->GetGlobal(kModulo, QStringLiteral("global_id"), texto);
    // A counter that is no number starts again; the build reports a repeated id.
    qint64 contador = 0;
    if (!kit::TextoParaInteiroEntre(texto, 0, 0xFFFFFFFFLL, contador))
        contador = 0;
    const TipoPonto* tipo = TipoDoBloco(bloco);
    if (tipo != nullptr) {
        // Raised before use, so the counter holds the last id given: with 41 stored, a new "aif"
        // gets id 42 and tag "ai_42", and 42 is stored. Without globals the id is 1.
        ++contador;
        const auto escrever = [&](const char* nome, const QString& valor) {
            bloco.SetValorParamModulo(kModulo, QString::fromLatin1(nome), valor);
        };
        escrever("id", QString::number(contador));
        escrever("tag", QString::fromLatin1(tipo->prefixoTag) + QString::number(contador));
        switch (FamiliaDe(*tipo)) {
        case Familia::BI:
            escrever("mode", QStringLiteral("0"));
            break;
        case Familia::AIF:
            escrever("decimals", QStringLiteral("1"));
            escrever("min", QStringLiteral("0"));
            escrever("max", QStringLiteral("100"));
            break;
        case Familia::AII:
            escrever("min", QStringLiteral("0"));
            escrever("max", QStringLiteral("100"));
            break;
        case Familia::BO:
            escrever("text_on", QStringLiteral("Ligado"));
            escrever("text_off", QStringLiteral("Desligado"));
            break;
        case Familia::AOF:
            escrever("decimals", QStringLiteral("1"));
            break;
        case Familia::AOI:
            break;
        }
    }
    // Runs for a block of unknown type too: nothing is written to the block, and the counter goes
    // back unraised, or as 0 if it was no number.
    if (globais != nullptr)
        globais->SetGlobal(kModulo, QStringLiteral("global_id"), QString::number(contador));
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    // The compiler object lives for this one call, so no points carry over to the next build.
    return CompiladorWIO(erros).Compilar(blocos, codigo);
}

// On failure valor is left as it was, as in LimiteInteiro.
bool LimiteFloat(const QString& texto, float& valor) {
    float v = 0;
    if (!kit::TextoParaFloat(texto, v) || kit::TextoFloatGeral(v).contains(u'E'))
        return false;
    valor = v;
    return true;
}

bool LimiteInteiro(const QString& texto, qint32& valor) {
    qint64 v = 0;
    // The range is checked in 64 bits before the cast, so 2147483648 is refused instead of
    // wrapping to a negative number.
    if (!kit::TextoParaInteiroEntre(texto, std::numeric_limits<qint32>::min(),
                                    std::numeric_limits<qint32>::max(), v))
        return false;
    valor = static_cast<qint32>(v);
    return true;
}

} // namespace wio
